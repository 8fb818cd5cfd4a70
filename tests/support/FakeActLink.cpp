/*
 * Answers ACT! calls from memory, so code can register commands, place them in views and read a
 * contact without ACT!. The objects that Automation's factories make hold a reference to one
 * FakeActLink, so they share its commands, answers and call log, and it must outlive them. Each of
 * their calls goes through Call, which logs it and decides whether it fails; a failed call leaves
 * the commands as they were.
 */
#include "FakeActLink.h"

#include "FakeActAnswer.h"

#include <algorithm>

namespace {

using TCommand = FakeActLink::TCommand;

TActStatus Failed(const QString& Member)
{
    return {.Failure = TActStatus::TFailure::CallFailed, .Error = Member + " failed"};
}

class FakeCommands : public TActCommands {
public:
    explicit FakeCommands(FakeActLink& Fake)
        : Fake_(Fake)
    {
    }

    TActResult<bool> AuxCommandExists(const QString& Name) override
    {
        return FakeActAnswer(Fake_.Call("AuxCommandExists", {Name}), Fake_.Find(Name) != nullptr);
    }

    TActStatus AddAuxCommand(const QString& Name, const QString& CommandLine,
                             const QString& WorkingFolder, const QString& FirstText,
                             const QString& SecondText, const QString& SmallIcon,
                             const QString& LargeIcon, int Flags) override
    {
        const TActStatus status =
            Fake_.Call("AddAuxCommand", {Name, CommandLine, WorkingFolder, FirstText, SecondText,
                                         SmallIcon, LargeIcon, QString::number(Flags)});
        // A name already registered still succeeds, but the earlier command keeps its texts, icons
        // and views and no second entry is added.
        if (status.Ok() && !Fake_.Find(Name))
            Fake_.Commands.push_back({Name,
                                      CommandLine,
                                      WorkingFolder,
                                      FirstText,
                                      SecondText,
                                      SmallIcon,
                                      LargeIcon,
                                      Flags,
                                      {},
                                      {}});
        return status;
    }

    TActResult<int> AddAuxCommandToToolbar(int View, const QString& Name) override
    {
        return AddToView(&TCommand::ToolbarViews, Fake_.ToolbarAnswers, "AddAuxCommandToToolbar",
                         View, Name);
    }

    TActResult<int> AddAuxCommandToToolsMenu(int View, const QString& Name) override
    {
        return AddToView(&TCommand::MenuViews, Fake_.MenuAnswers, "AddAuxCommandToToolsMenu", View,
                         Name);
    }

    TActStatus RemoveAuxCommandFromToolbar(int View, const QString& Name) override
    {
        return RemoveFromView(&TCommand::ToolbarViews, "RemoveAuxCommandFromToolbar", View, Name);
    }

    TActStatus RemoveAuxCommandFromToolsMenu(int View, const QString& Name) override
    {
        return RemoveFromView(&TCommand::MenuViews, "RemoveAuxCommandFromToolsMenu", View, Name);
    }

    // Takes the next answer queued for the name and removes the command when it is 0. With
    // DeleteAnswers of {2}, the first deletion returns 2 and keeps the command; the second finds
    // the queue empty, returns 0 and erases it.
    TActResult<int> DeleteAuxCommand(const QString& Name) override
    {
        const TActStatus status = Fake_.Call("DeleteAuxCommand", {Name});
        int answer = 0;
        std::deque<int>& answers = Fake_.DeleteAnswers[Name];
        // A failed call leaves the queue alone, so the answer waits for the next call that goes
        // through.
        if (status.Ok() && !answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (status.Ok() && answer == 0)
            std::erase_if(Fake_.Commands, [&](const TCommand& c) { return c.Name == Name; });
        return FakeActAnswer(status, answer);
    }

private:
    // The cast drops a const that Find added, as Fake_ is a non-const reference. The pointer is
    // for use at once, before Commands changes.
    TCommand* Command(const QString& Name) { return const_cast<TCommand*>(Fake_.Find(Name)); }

    // Views picks the set to change, so toolbar and menu share this code. With Answers of {3: 5},
    // adding to view 3 returns 5 and changes nothing; view 4 has no entry, so it is inserted and 0
    // returned.
    TActResult<int> AddToView(std::set<int> TCommand::*Views, const std::map<int, int>& Answers,
                              const char* Member, int View, const QString& Name)
    {
        const TActStatus status = Fake_.Call(Member, {QString::number(View), Name});
        const auto chosen = Answers.find(View);
        const int answer = chosen == Answers.end() ? 0 : chosen->second;
        TCommand* command = Command(Name);
        if (status.Ok() && answer == 0 && command)
            (command->*Views).insert(View);
        // An unregistered name is answered 1, whatever answer was chosen for the view.
        return FakeActAnswer(status, command ? answer : 1);
    }

    TActStatus RemoveFromView(std::set<int> TCommand::*Views, const char* Member, int View,
                              const QString& Name)
    {
        const TActStatus status = Fake_.Call(Member, {QString::number(View), Name});
        if (TCommand* command = Command(Name); status.Ok() && command)
            (command->*Views).erase(View);
        return status;
    }

    FakeActLink& Fake_;
};

class FakeView : public TActView {
public:
    explicit FakeView(FakeActLink& Fake)
        : Fake_(Fake)
    {
    }

    TActResult<QString> GetField(int FieldId) override
    {
        // A field the contact lacks gives a null QString, not a failure.
        const auto field = Fake_.Contact.find(FieldId);
        return FakeActAnswer(Fake_.Call("GetField", {QString::number(FieldId)}),
                             field == Fake_.Contact.end() ? QString() : field->second);
    }

private:
    FakeActLink& Fake_;
};

class FakeApplication : public TActApplication {
public:
    explicit FakeApplication(FakeActLink& Fake)
        : Fake_(Fake)
    {
    }

    TActResult<bool> IsDBOpen() override
    {
        return FakeActAnswer(Fake_.Call("IsDBOpen"), Fake_.DatabaseOpen);
    }

    TActResult<std::unique_ptr<TActView>> GetView(int View) override
    {
        return FakeActAnswer<std::unique_ptr<TActView>>(
            Fake_.Call("GetView", {QString::number(View)}), std::make_unique<FakeView>(Fake_));
    }

private:
    FakeActLink& Fake_;
};

// Goes through Call first, so the attempt is logged and counted even when Installed is false, and
// a failure chosen for it is reported rather than NotInstalled.
template <typename T, typename Object>
TActResult<std::unique_ptr<T>> Made(FakeActLink& Fake, const char* Member)
{
    TActStatus status = Fake.Call(Member);
    if (status.Ok() && !Fake.Installed)
        status = {.Failure = TActStatus::TFailure::NotInstalled, .Error = "not installed"};
    return FakeActAnswer<std::unique_ptr<T>>(status, std::make_unique<Object>(Fake));
}

} // namespace

TActAutomation FakeActLink::Automation()
{
    return {.CreateDatabase = {},
            .CreateCommands =
                [this] { return Made<TActCommands, FakeCommands>(*this, "CreateCommands"); },
            .CreateApplication =
                [this] {
                    return Made<TActApplication, FakeApplication>(*this, "CreateApplication");
                }};
}

// The pointer goes into Commands, so adding or erasing commands may leave it dangling. Null when
// no command has the name.
const FakeActLink::TCommand* FakeActLink::Find(const QString& Name) const
{
    const auto found = std::find_if(Commands.begin(), Commands.end(),
                                    [&](const TCommand& c) { return c.Name == Name; });
    return found == Commands.end() ? nullptr : &*found;
}

// Bypasses Call, so this setup is neither logged nor counted. The name is not checked for
// duplicates; Find returns the earliest.
void FakeActLink::Have(const QString& Name, std::set<int> ToolbarViews, std::set<int> MenuViews)
{
    TCommand command;
    command.Name = Name;
    command.ToolbarViews = std::move(ToolbarViews);
    command.MenuViews = std::move(MenuViews);
    Commands.push_back(std::move(command));
}

void FakeActLink::Fail(const QString& Member, int Occurrence)
{
    // Kept as an absolute call number: after 2 calls of Member, Occurrence 1 is stored as 3.
    Failing_[Member].insert(Counts_[Member] + Occurrence);
}

int FakeActLink::PendingFailures() const
{
    int pending = 0;
    for (const auto& [member, calls] : Failing_) {
        const auto made = Counts_.find(member);
        const int count = made == Counts_.end() ? 0 : made->second;
        // Numbers up to the count are used up: with failures at 2 and 5 and 3 calls made, 1 is
        // pending.
        pending += int(std::count_if(calls.begin(), calls.end(), [&](int n) { return n > count; }));
    }
    return pending;
}

QStringList FakeActLink::CallsOf(const QString& Member) const
{
    QStringList calls;
    for (const QString& call : Calls)
        if (call.startsWith(Member + "("))
            calls << call;
    return calls;
}

TActStatus FakeActLink::Call(const QString& Member, const QStringList& Arguments)
{
    Calls << Member + "(" + Arguments.join(", ") + ")";
    // Counted before the look-up, so the first call is number 1, as Fail numbers them.
    const int count = ++Counts_[Member];
    return Failing_[Member].contains(count) ? Failed(Member) : TActStatus{};
}
