/*
 * Stands in for the ACT! automation with a scripted database held in memory. Automation hands out
 * a factory, the factory makes a FakeDatabase, and that makes FakeContacts; both keep only a
 * reference to the FakeActDatabase, which must outlive them. Their calls pass through Record,
 * which logs them and decides whether they fail, and FakeActAnswer drops the value of a failed
 * call. The contact position and the login are shared state, reset when a new database is created.
 */
#include "FakeActDatabase.h"

#include "FakeActAnswer.h"

#include <memory>

namespace {

class FakeContacts : public TActContacts {
public:
    explicit FakeContacts(FakeActDatabase& State)
        : State_(State)
    {
    }

    TActResult<int> RecordCount() override
    {
        return FakeActAnswer(State_.Record("RecordCount"), int(State_.Contacts.size()));
    }
    TActStatus MoveFirst() override
    {
        const TActStatus status = State_.Record("MoveFirst");
        if (status.Ok())
            State_.Current = 0;
        return status;
    }
    TActStatus MoveNext() override
    {
        // A failed move leaves the position where it was. The position may run past the last
        // contact, which IsEOF and Data allow for.
        const TActStatus status = State_.Record("MoveNext");
        if (status.Ok())
            ++State_.Current;
        return status;
    }
    TActResult<bool> IsEOF() override
    {
        return FakeActAnswer(State_.Record("IsEOF"), State_.Current >= int(State_.Contacts.size()));
    }
    TActResult<QString> Data(int FieldId) override
    {
        // The call is recorded before the position is checked, so a read past the end is logged
        // too. Such a read, an absent field and a field without a value all give empty text, not a
        // failure.
        const TActStatus status = State_.Record("Data", QString::number(FieldId));
        if (State_.Current >= int(State_.Contacts.size()))
            return FakeActAnswer(status, QString());
        const FakeActDatabase::TContact& contact = State_.Contacts[State_.Current];
        const auto field = contact.find(FieldId);
        return FakeActAnswer(status,
                             field == contact.end() ? QString() : field->second.value_or(""));
    }

private:
    FakeActDatabase& State_;
};

class FakeDatabase : public TActDatabase {
public:
    explicit FakeDatabase(FakeActDatabase& State)
        : State_(State)
    {
    }

    TActStatus Open(const QString& FileName) override { return State_.Record("Open", FileName); }
    TActResult<bool> IsMultiUser() override
    {
        return FakeActAnswer(State_.Record("IsMultiUser"), State_.MultiUser);
    }
    TActStatus ValidateUser(const QString& UserName, const QString& Password) override
    {
        const TActStatus status = State_.Record("ValidateUser", UserName + " " + Password);
        // A wrong name or password does not fail the call; it shows afterwards, when Error answers
        // true. Each successful call sets the result anew, so a wrong login after a right one
        // cancels it.
        if (status.Ok())
            State_.Validated = UserName == State_.UserName && Password == State_.Password;
        return status;
    }
    TActResult<bool> Error() override
    {
        return FakeActAnswer(State_.Record("Error"), !State_.Validated);
    }
    TActResult<bool> IsOpen() override
    {
        // A multi-user database counts as open only after a valid login; a single-user one needs
        // just Opens.
        const bool open = State_.Opens && (!State_.MultiUser || State_.Validated);
        return FakeActAnswer(State_.Record("IsOpen"), open);
    }
    TActResult<QString> ActVersion() override
    {
        return FakeActAnswer(State_.Record("ActVersion"), State_.ActVersion);
    }
    TActResult<QString> Version() override
    {
        return FakeActAnswer(State_.Record("Version"), State_.Version);
    }
    TActResult<QString> DatabaseVersion() override
    {
        return FakeActAnswer(State_.Record("DatabaseVersion"), State_.DatabaseVersion);
    }
    TActResult<std::unique_ptr<TActContacts>> Contact() override
    {
        // The new object does not rewind: it goes on from the shared position until MoveFirst is
        // called.
        return FakeActAnswer<std::unique_ptr<TActContacts>>(State_.Record("Contact"),
                                                            std::make_unique<FakeContacts>(State_));
    }
    TActStatus Close() override
    {
        const TActStatus status = State_.Record("Close");
        // Once closed, the flag stays set even if a later Close fails.
        State_.Closed = State_.Closed || status.Ok();
        return status;
    }

private:
    FakeActDatabase& State_;
};

template <typename T> TActResult<std::unique_ptr<T>> NotInstalled()
{
    TActResult<std::unique_ptr<T>> result;
    result.Status = {TActStatus::TFailure::NotInstalled, "ACT! is not installed"};
    return result;
}

} // namespace

// Occurrence counts from 1, and only that call fails: FailAt("MoveNext", 2) lets the first and
// third through. A second FailAt for the same name replaces the first. Calls made earlier count as
// well.
void FakeActDatabase::FailAt(const QString& Call, int Occurrence)
{
    Failures_[Call] = Occurrence;
}

TActStatus FakeActDatabase::Record(const QString& Call, const QString& Arguments)
{
    // The log holds the name and any arguments, such as "Data 7", while counting and failing go by
    // the name alone.
    Calls << (Arguments.isEmpty() ? Call : Call + " " + Arguments);
    const int count = ++Counts_[Call];
    const auto failure = Failures_.find(Call);
    if (failure != Failures_.end() && failure->second == count)
        return {TActStatus::TFailure::CallFailed, Call + " failed"};
    return {};
}

TActAutomation FakeActDatabase::Automation()
{
    // Starting from the not-installed automation means that only the database factory is replaced.
    TActAutomation automation = NotInstalledActAutomation();
    automation.CreateDatabase = [this]() -> TActResult<std::unique_ptr<TActDatabase>> {
        if (!Installed) {
            // This is logged without Record, so it neither raises the count nor meets a failure
            // set by FailAt.
            Calls << "CreateDatabase";
            return NotInstalled<TActDatabase>();
        }
        // The log and the call counts are kept, so occurrences run on across several databases.
        Validated = false;
        Closed = false;
        Current = 0;
        return FakeActAnswer<std::unique_ptr<TActDatabase>>(Record("CreateDatabase"),
                                                            std::make_unique<FakeDatabase>(*this));
    };
    return automation;
}
