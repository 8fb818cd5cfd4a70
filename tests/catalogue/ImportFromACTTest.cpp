/*
 * Runs the contact import window against FakeActDatabase and a customer table, checking what the
 * user is told, which customers are written and when the window may close. The fixture hands the
 * same login and duplicate dialogs to each TfrmImportFromACT it makes. Dialogs come up while a
 * click is still being handled, so a test must queue its answers on answerer_ beforehand, in the
 * order the dialogs will appear. Import then sets the contacts, opens the database, queues the
 * answer to the closing message and presses Finish. Tests afterwards read the Customers table, the
 * texts shown and the calls the fake recorded.
 */
#include "catalogue/uActDatabaseLogin.h"
#include "catalogue/uDuplicateContactFound.h"
#include "catalogue/uImportFromACT.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "FakeActDatabase.h"
#include "OrderBuilders.h"

#include <functional>
#include <memory>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// These texts are compared whole, so wording, double spaces and \r\n breaks must match the
// window's messages exactly.
const char NotInstalledText[] =
    "Quillmark links with ACT!, which does not appear to be installed on this computer.  To "
    "enable this functionality, if ACT! is installed at a later date, choose the Menu Option "
    "\"Re-Register ACT! Link\".\r\n\r\nPlease note that Quillmark is not currently compatible "
    "with ACT! 7/2005/Premium.";
// Expected when the database declines to open, and equally when CreateDatabase, Open or
// RecordCount fails.
const char CannotBeOpenedText[] =
    "Your ACT! Database cannot be opened.  This may be due to:-\r\n\r\nYour Database may have "
    "been created using an incompatible version of ACT!.\r\n\r\nYour Database may have been "
    "Locked by its Administrator.\r\n\r\nYour Database may be in use by another copy of ACT!.  "
    "Please close down any copies of ACT! that are using this Database.";
const char NotDbfText[] =
    "Your selected file does not seem to be a valid ACT! database.\r\n\r\nThe selected file's "
    "extension is not \".dbf\"\r\n\r\nPlease select a different file to import.";
// Follows a cancelled login; LoginRefusedText follows a name and password that were tried and
// turned down.
const char LoginNeededText[] =
    "The selected ACT! Database requires a User name and Password before it can be "
    "imported.\r\n\r\nPlease try to open the Database again and enter your User name and "
    "Password.";
const char LoginRefusedText[] =
    "The User name and Password provided are not valid for this ACT! Database.\r\n\r\nPlease "
    "try to open the Database again and re-enter your User name and Password.";
const char ImportedText[] = "Your ACT! Database has now been imported.";

// Every field the import reads and the column it fills.
const std::pair<int, const char*> FieldColumns[] = {
    {25, "CompanyName"},   {26, "FullName"},      {27, "Address1"},   {28, "Address2"},
    {29, "Address3"},      {30, "City"},          {31, "Region"},     {32, "PostalCode"},
    {33, "Country"},       {35, "WorkPhone"},     {36, "FaxNumber"},  {37, "HomePhone"},
    {38, "MobilePhone"},   {46, "Title"},         {67, "Hometown"},   {78, "FirstName"},
    {79, "LastName"},      {80, "WorkExtension"}, {89, "SpouseName"}, {94, "WebSite"},
    {200, "EmailAddress"}, {201, "Notes"},
};

// A Name or Email left out is still stored, as an empty string. That differs from a field missing
// from the map and from one holding std::nullopt, which the defaults test covers.
FakeActDatabase::TContact Contact(const QString& Company, const QString& Name = {},
                                  const QString& Email = {})
{
    return {{25, Company}, {26, Name}, {200, Email}};
}

class ImportFromACTTest : public DatabaseTest {
protected:
    // The base class is set up first, and the automation is taken from act_ before MakeForm passes
    // it on.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        automation_ = act_.Automation();
        MakeForm();
    }

    // Replaces any earlier window but keeps automation_, login_ and duplicate_, so state left in
    // the two dialogs would be seen by the next window. The new window is built before the old one
    // is destroyed.
    void MakeForm()
    {
        form_ = std::make_unique<TfrmImportFromACT>(automation_, login_, duplicate_);
        form_->show();
    }

    // The open dialog will choose File (written first).
    void AnswerFile(const QString& File)
    {
        WriteFile(File, "ACT!");
        answerer_.AnswerWith([File](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            // EXPECT_NE records the failure but carries on, and the ASSERT macros cannot be used
            // in a lambda that returns a value. Rejecting here avoids using a null pointer.
            if (!files)
                return int(QDialog::Rejected);
            EXPECT_EQ(files->windowTitle(), "Select an ACT! database to Import");
            files->selectFile(File);
            return int(QDialog::Accepted);
        });
    }

    // Chooses File in the open dialog; the window then opens it.
    void Browse(const QString& File)
    {
        AnswerFile(File);
        form_->ElSpeedButton1->click();
    }

    // Queues the answer to the login dialog. The dynamic_cast to a reference throws std::bad_cast
    // if some other dialog turns up in its place.
    void LogIn(const QString& UserName, const QString& Password)
    {
        answerer_.AnswerWith([UserName, Password](QDialog& Dialog) {
            auto& login = dynamic_cast<TfrmActDatabaseLogin&>(Dialog);
            // Showing the dialog empties both boxes, so the texts have to be set after this call
            // or they would be lost.
            login.show();
            login.txtUsername->setText(UserName);
            login.txtPassword->setText(Password);
            login.btnOK->click();
            return login.result();
        });
    }

    // The duplicate dialog closes by the button of that name.
    void Choose(const char* Button)
    {
        // Button is an object name and is kept as a bare pointer, so pass a string literal: the
        // lambda runs long after Choose has returned.
        answerer_.AnswerWith([Button](QDialog& Dialog) {
            Dialog.findChild<QPushButton*>(Button)->click();
            return Dialog.result();
        });
    }

    // Opens a database of those contacts and imports it, the answers queued before going to
    // the duplicates; the window's result.
    int Import(std::vector<FakeActDatabase::TContact> Contacts)
    {
        // The window already exists at this point, so contacts set on act_ now must still reach it
        // through the automation it was given.
        act_.Contacts = std::move(Contacts);
        // Fills in the path and opens directly, so no file dialog appears and no answer is needed
        // for one.
        form_->ElEdit1->setText(TempPath("Contacts.dbf"));
        EXPECT_TRUE(form_->OpenActDatabase());
        // A click on a disabled button does nothing in Qt, so without this check a failed opening
        // would only show up later as a puzzling result.
        EXPECT_TRUE(form_->btnFinish->isEnabled());
        // Queued last because it answers the final message, whether that reports success or where
        // the import stopped. Answers for duplicates must already be ahead of it.
        answerer_.Answer(mrOK);
        form_->btnFinish->click();
        return form_->result();
    }

    QVariant Column(int CustomerID, const QString& Name)
    {
        // A column name cannot be a bound parameter, so it is pasted into the statement; the ID is
        // bound.
        return Scalar(QString("select %1 from Customers where CustomerID = :id").arg(Name),
                      {{"id", CustomerID}});
    }

    // Relies on later customers getting higher IDs. With an empty table max() is null and the
    // result is 0.
    int NewestCustomer() { return Scalar("select max(CustomerID) from Customers").toInt(); }

    // Members are destroyed in reverse order, so form_ must stay last: the window then goes before
    // the dialogs and the automation it was constructed with.
    FakeActDatabase act_;
    TActAutomation automation_;
    TfrmActDatabaseLogin login_;
    TfrmDuplicateContactFound duplicate_;
    std::unique_ptr<TfrmImportFromACT> form_;
};

// Each case queues the file choice, then a login if there is one, then the answer to a message if
// one is due, and presses the browse button once. "Contacts.DBF" and "Contacts.txt" both decline
// to open, so the extension alone picks the message, and upper case counts as .dbf. Those two
// still show the version labels, while a login not accepted, a missing installation or a failing
// call leaves them blank.
TEST_F(ImportFromACTTest, OpeningShowsTheDatabaseOrSaysWhyNot)
{
    enum class TLogin { None, Accepted, Cancelled, Refused };
    struct TCase {
        const char* Name;
        std::function<void(FakeActDatabase&, TActAutomation&)> Prepare;
        const char* File;
        TLogin Login;
        bool Opened;
        const char* Message; // nullptr: none
        const char* Count;
        const char* ActVersion;
    } cases[] = {
        {"single user", {}, "Contacts.dbf", TLogin::None, true, nullptr, "2", "6.0"},
        {"login accepted", [](auto& Act, auto&) { Act.MultiUser = true; }, "Contacts.dbf",
         TLogin::Accepted, true, nullptr, "2", "6.0"},
        {"login cancelled", [](auto& Act, auto&) { Act.MultiUser = true; }, "Contacts.dbf",
         TLogin::Cancelled, false, LoginNeededText, "", ""},
        {"login refused", [](auto& Act, auto&) { Act.MultiUser = true; }, "Contacts.dbf",
         TLogin::Refused, false, LoginRefusedText, "", ""},
        {"does not open", [](auto& Act, auto&) { Act.Opens = false; }, "Contacts.DBF", TLogin::None,
         false, CannotBeOpenedText, "", "6.0"},
        {"not a .dbf", [](auto& Act, auto&) { Act.Opens = false; }, "Contacts.txt", TLogin::None,
         false, NotDbfText, "", "6.0"},
        {"not installed (shipped)",
         [](auto&, auto& Automation) { Automation = NotInstalledActAutomation(); }, "Contacts.dbf",
         TLogin::None, false, NotInstalledText, "", ""},
        {"not installed (fake)", [](auto& Act, auto&) { Act.Installed = false; }, "Contacts.dbf",
         TLogin::None, false, NotInstalledText, "", ""},
        {"creating fails", [](auto& Act, auto&) { Act.FailAt("CreateDatabase"); }, "Contacts.dbf",
         TLogin::None, false, CannotBeOpenedText, "", ""},
        {"Open fails", [](auto& Act, auto&) { Act.FailAt("Open"); }, "Contacts.dbf", TLogin::None,
         false, CannotBeOpenedText, "", ""},
        {"RecordCount fails", [](auto& Act, auto&) { Act.FailAt("RecordCount"); }, "Contacts.dbf",
         TLogin::None, false, CannotBeOpenedText, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh fake drops the failures set up and the calls recorded by the previous case.
        act_ = FakeActDatabase();
        act_.Contacts = {Contact("Acme"), Contact("Beta")};
        automation_ = act_.Automation();
        // Calling an empty std::function would throw, and "single user" has none. This must follow
        // the renewal of automation_, which would otherwise overwrite the replacement made by "not
        // installed (shipped)".
        if (c.Prepare)
            c.Prepare(act_, automation_);
        MakeForm();
        // Shown() keeps growing through the loop, so the case looks only at entries past this
        // count.
        const int shownBefore = answerer_.Shown().size();
        AnswerFile(TempPath(c.File));
        if (c.Login == TLogin::Accepted)
            LogIn("ann", "secret");
        else if (c.Login == TLogin::Refused)
            LogIn("ann", "guess");
        else if (c.Login == TLogin::Cancelled)
            answerer_.Answer(mrCancel);
        if (c.Message)
            answerer_.Answer(mrOK);

        form_->ElSpeedButton1->click();

        EXPECT_EQ(form_->btnFinish->isEnabled(), c.Opened);
        // A failed opening also clears the path box.
        EXPECT_EQ(form_->ElEdit1->text().isEmpty(), !c.Opened);
        EXPECT_EQ(form_->lblStatus->text(), c.Opened ? "Checking..." : "Failed to Open");
        EXPECT_EQ(form_->lblSuppliersCount->text(), c.Count);
        EXPECT_EQ(form_->lblACTVersion->text(), c.ActVersion);
        // Tests the first character, so "" means that all three version labels are blank;
        // ActVersion must never be nullptr.
        EXPECT_EQ(form_->lblACTOLEVersion->text(), *c.ActVersion ? "1.2" : "");
        EXPECT_EQ(form_->lblDatabaseVersion->text(), *c.ActVersion ? "6.0.1" : "");
        const QStringList shown = answerer_.Shown().mid(shownBefore);
        // One file dialog, plus the login and the message where they apply: a refused login gives
        // 1 + 1 + 1 = 3, the single user case just 1.
        EXPECT_EQ(shown.size(), 1 + (c.Login != TLogin::None) + (c.Message != nullptr));
        if (c.Message) {
            EXPECT_EQ(shown.last(), c.Message);
        }
        const QString validated = c.Login == TLogin::Accepted  ? "ValidateUser ann secret"
                                  : c.Login == TLogin::Refused ? "ValidateUser ann guess"
                                                               : "";
        // The lists must be equal, so a login is validated exactly once with the typed values, and
        // a cancelled one not at all.
        EXPECT_EQ(act_.Calls.filter("ValidateUser"),
                  validated.isEmpty() ? QStringList() : QStringList{validated});
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

TEST_F(ImportFromACTTest, TheLoginAsksForAUserNameAndEnterMovesOn)
{
    // Leftover text proves that showing the dialog clears it, which matters because one login
    // dialog serves several windows.
    login_.txtUsername->setText("old");
    login_.txtPassword->setText("old");
    login_.show();
    EXPECT_EQ(login_.txtUsername->text(), "");
    EXPECT_EQ(login_.txtPassword->text(), "");
    // focusWidget() gives the child that holds focus within the dialog, even if the window system
    // has not made the dialog active.
    EXPECT_EQ(login_.focusWidget(), login_.txtUsername);
    EXPECT_EQ(login_.txtPassword->echoMode(), QLineEdit::Password);

    // Answers the complaint about the empty user name, raised by Return in the password box. The
    // dialog must then stay open for another try.
    answerer_.Answer(mrOK);
    QTest::keyClick(login_.txtUsername, Qt::Key_Return);
    EXPECT_EQ(login_.focusWidget(), login_.txtPassword);
    QTest::keyClick(login_.txtPassword, Qt::Key_Return);
    EXPECT_EQ(answerer_.Shown(), QStringList{"Please enter your Username to continue."});
    EXPECT_TRUE(login_.isVisible());

    login_.txtUsername->setText("ann");
    QTest::keyClick(login_.txtUsername, Qt::Key_Return);
    QTest::keyClick(login_.txtPassword, Qt::Key_Return);
    EXPECT_FALSE(login_.isVisible());
    EXPECT_EQ(login_.result(), mrOK);

    // Escape is bound to no button: only Cancel cancels.
    login_.show();
    // Clears the mrOK left from the login above, so the result checked at the end comes from this
    // showing.
    login_.setResult(0);
    QTest::keyClick(&login_, Qt::Key_Escape);
    EXPECT_TRUE(login_.isVisible());
    login_.btnCancel->click();
    EXPECT_EQ(login_.result(), mrCancel);
}

TEST_F(ImportFromACTTest, EveryFieldFillsItsColumnOnInsertAndOnReplace)
{
    // Each value names its own column, such as "City-30", so two swapped fields would be caught.
    FakeActDatabase::TContact all;
    for (const auto& [field, column] : FieldColumns)
        all[field] = QString("%1-%2").arg(column).arg(field);
    // The company stays "Acme" in both imports, since that is what makes the second one meet a
    // duplicate.
    all[25] = "Acme";
    ASSERT_EQ(Import({all}), mrOK);
    const int added = NewestCustomer();
    // FixedNow() gives the tests a constant time, so the stored dates can be compared with it
    // directly.
    const TDateTime now = DateTimeToDays(FixedNow());
    for (const auto& [field, column] : FieldColumns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Column(added, column).toString(), all[field].value());
    }
    EXPECT_EQ(Column(added, "AccountNumber").toString(), ".");
    EXPECT_DOUBLE_EQ(Column(added, "CreationDate").toDouble(), now);
    EXPECT_DOUBLE_EQ(Column(added, "EditDate").toDouble(), now);
    EXPECT_EQ(answerer_.Shown().last(), ImportedText);

    // Replaced later: every field again, the account number emptied, the VAT number kept.
    Exec("update Customers set VATNumber = 'GB 123', AccountNumber = 'A-1', Salutation = 'Ms',"
         " CreationDate = 40000, EditDate = 40000");
    // Other values than the first time, so a column the replacement skipped would still hold its
    // old text.
    for (const auto& [field, column] : FieldColumns)
        all[field] = QString("new %1").arg(column);
    all[25] = "Acme";
    MakeForm();
    Choose("btnReplaceExistingSupplier");
    ASSERT_EQ(Import({all}), mrOK);
    // The row is updated in place: there is still one customer, and it is found under the ID it
    // got when inserted.
    EXPECT_EQ(RowCount("Customers"), 1);
    for (const auto& [field, column] : FieldColumns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Column(added, column).toString(), all[field].value());
    }
    // Inserting writes "." as the account number, but replacing leaves it empty.
    EXPECT_EQ(Column(added, "AccountNumber").toString(), "");
    EXPECT_EQ(Column(added, "VATNumber").toString(), "GB 123");
    EXPECT_EQ(Column(added, "Salutation").toString(), "Ms");
    // Both dates were set to 40000 above, so finding now shows that a replacement rewrites the
    // creation date as well as the edit date.
    EXPECT_DOUBLE_EQ(Column(added, "CreationDate").toDouble(), now);
    EXPECT_DOUBLE_EQ(Column(added, "EditDate").toDouble(), now);
}

TEST_F(ImportFromACTTest, EmptyValuesGetTheNewCustomersDefaultsAndLongOnesAreCut)
{
    const QString longText = QString(300, 'x');
    // The first contact has no fields at all; the second has a null name and texts of 300 and 301
    // characters, which are cut to 255.
    ASSERT_EQ(Import({{}, {{25, longText}, {26, std::nullopt}, {201, longText + "y"}}}), mrOK);
    // The two contacts are inserted one after the other, so their IDs are adjacent.
    const int first = NewestCustomer() - 1;
    EXPECT_EQ(Column(first, "CompanyName").toString(), ".");
    EXPECT_EQ(Column(first, "FullName").toString(), "Sales");
    EXPECT_EQ(Column(first, "AccountNumber").toString(), ".");
    EXPECT_EQ(Column(first, "EmailAddress").toString(), "");
    const int second = NewestCustomer();
    EXPECT_EQ(Column(second, "CompanyName").toString(), longText.left(255));
    EXPECT_EQ(Column(second, "Notes").toString(), longText.left(255));
    EXPECT_EQ(Column(second, "FullName").toString(), "Sales");
}

// The first run has three answers for four duplicates. ACME is replaced, Beta is added as new, and
// Core is replaced with "always", so Delta is replaced without a question. Zulu matches nobody and
// is simply added.
TEST_F(ImportFromACTTest, TheDuplicateChoicesAndTheirAlwaysModesLastOneRun)
{
    const int acme = AddTestCustomer("Ann", "Acme", {{"EmailAddress", "ann@acme.test"}});
    const int beta = AddTestCustomer("Bob", "Beta");
    const int core = AddTestCustomer("Cy", "Core");
    const int delta = AddTestCustomer("Di", "Delta");

    QStringList labels;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        for (const char* name :
             {"lblExistingCompany", "lblExistingFullName", "lblExistingEmailAddress",
              "lblNewCompany", "lblNewFullName", "lblNewEmailAddress"})
            labels << Dialog.findChild<QLabel*>(name)->text();
        Dialog.findChild<QPushButton*>("btnReplaceExistingSupplier")->click();
        return Dialog.result();
    });
    Choose("btnCreateNewSupplier");
    Choose("btnAlwaysReplaceExistingSupplier");
    ASSERT_EQ(Import({Contact("ACME", "Ann Two", "two@acme.test"), Contact("Beta", "Bea"),
                      Contact("Core", "Cat"), Contact("Delta", "Dan"), Contact("Zulu", "Zed")}),
              mrOK);
    // "ACME" finds the customer "Acme", so companies match regardless of case, and the existing
    // side shows the contact's spelling.
    EXPECT_EQ(labels,
              QStringList({"ACME", "Ann", "ann@acme.test", "ACME", "Ann Two", "two@acme.test"}));
    EXPECT_EQ(answerer_.Shown().size(), 4); // three duplicates, done
    EXPECT_EQ(Column(acme, "FullName").toString(), "Ann Two");
    EXPECT_EQ(Column(beta, "FullName").toString(), "Bob");
    EXPECT_EQ(Column(core, "FullName").toString(), "Cat");
    EXPECT_EQ(Column(delta, "FullName").toString(), "Dan");
    // Customers past delta are the ones this run added: Beta's second entry and Zulu.
    EXPECT_EQ(Scalar("select group_concat(FullName, ',') from Customers where CustomerID > :d",
                     {{"d", delta}})
                  .toString(),
              "Bea,Zed");

    // The next run asks again; "always create new" then adds without looking up.
    MakeForm();
    Choose("btnAlwaysCreateNewSupplier");
    ASSERT_EQ(Import({Contact("Acme", "Al"), Contact("Beta", "Ben"), Contact("Yak", "Yo")}), mrOK);
    EXPECT_EQ(Column(acme, "FullName").toString(), "Ann Two");
    EXPECT_EQ(Column(beta, "FullName").toString(), "Bob");
    // Four customers to start with, two added by the first run and three by the second.
    EXPECT_EQ(RowCount("Customers"), 9);
    // The second run shows one duplicate dialog, for Acme, and the closing message; Beta raises no
    // question.
    EXPECT_EQ(answerer_.Shown().size(), 4 + 2);
}

TEST_F(ImportFromACTTest, TheNewestCustomerOfACompanyIsTheOneShownAndReplaced)
{
    // Two customers share the company, and only the one with the higher ID may be offered and
    // changed.
    const int older = AddTestCustomer("Ann", "Acme");
    const int newer = AddTestCustomer("Amy", "Acme");
    QString shownName;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        auto& duplicate = dynamic_cast<TfrmDuplicateContactFound&>(Dialog);
        shownName = duplicate.lblExistingFullName->text();
        duplicate.btnReplaceExistingSupplier->click();
        return duplicate.result();
    });
    ASSERT_EQ(Import({Contact("Acme", "Abe")}), mrOK);
    EXPECT_EQ(shownName, "Amy");
    EXPECT_EQ(Column(newer, "FullName").toString(), "Abe");
    EXPECT_EQ(Column(older, "FullName").toString(), "Ann");
}

TEST_F(ImportFromACTTest, OnlyItsFourButtonsCloseTheDuplicateDialog)
{
    duplicate_.show();
    QTest::keyClick(&duplicate_, Qt::Key_Escape);
    // close() returns false when the dialog turns the request down, so code as well as the user
    // has to go through a button.
    EXPECT_FALSE(duplicate_.close());
    EXPECT_TRUE(duplicate_.isVisible());
    EXPECT_FALSE(duplicate_.windowFlags() & Qt::WindowCloseButtonHint);
    duplicate_.btnAlwaysCreateNewSupplier->click();
    EXPECT_FALSE(duplicate_.isVisible());
    EXPECT_EQ(duplicate_.Choice, TfrmDuplicateContactFound::AlwaysCreateNew);
}

TEST_F(ImportFromACTTest, TheWindowCannotBeClosedWhileItImports)
{
    AddTestCustomer("Ann", "Acme");
    bool stayedOpen = false;
    // The duplicate dialog is a moment when the import is certainly under way, so the attempts to
    // close the window are made from inside its answer.
    answerer_.AnswerWith([&](QDialog& Dialog) {
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        form_->close();
        // Noted here because the window has closed by the time Import returns. The visible
        // progress bar confirms that the import was running.
        stayedOpen = form_->isVisible() && form_->pbar1->isVisible();
        Dialog.findChild<QPushButton*>("btnCreateNewSupplier")->click();
        return Dialog.result();
    });
    ASSERT_EQ(Import({Contact("Acme")}), mrOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(form_->pbar1->isVisible());
    EXPECT_TRUE(form_->ElSpeedButton1->isEnabled());
}

TEST_F(ImportFromACTTest, AFailurePartWaySaysWhereItStoppedAndKeepsWhatWasWritten)
{
    // One contact takes one Data call per entry in FieldColumns, 22 in all, so failing call 23
    // hits the first field of the second contact. A field added to the import must be added to
    // that table too, or this case fails in the wrong place.
    const int fieldsPerContact = std::size(FieldColumns);
    // StoppedAt is the contact number in the message, and Written the customers left in the table.
    // They differ by one in each case: a failure in the second MoveNext comes after two contacts
    // are stored, so the import stops at 3 with 2 written. The second Contact call fails before
    // anything is stored, yet must come after the opening, which Import expects to succeed.
    struct TCase {
        const char* Name;
        std::function<void(FakeActDatabase&)> Fail;
        int StoppedAt;
        int Written;
    } cases[] = {
        {"reading the second contact",
         [&](FakeActDatabase& Act) { Act.FailAt("Data", fieldsPerContact + 1); }, 2, 1},
        {"moving past the second contact", [](FakeActDatabase& Act) { Act.FailAt("MoveNext", 2); },
         3, 2},
        {"testing for the end", [](FakeActDatabase& Act) { Act.FailAt("IsEOF", 1); }, 1, 0},
        {"taking the contacts", [](FakeActDatabase& Act) { Act.FailAt("Contact", 2); }, 1, 0},
        {"writing the second customer",
         [](FakeActDatabase&) {
             // In SQLite, abort undoes only the refused insert, so the Acme row written before it
             // remains.
             Exec("create trigger refuse before insert on Customers when new.CompanyName = "
                  "'Beta' begin select raise(abort, 'refused'); end");
         },
         2, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Customers from the previous case would count as duplicates and use up the one answer
        // that Import queues for the final message.
        Exec("delete from Customers");
        act_ = FakeActDatabase();
        automation_ = act_.Automation();
        c.Fail(act_);
        MakeForm();
        const int shownBefore = answerer_.Shown().size();
        // The result is mrOK even though the import stopped early; only the message tells the
        // difference.
        EXPECT_EQ(Import({Contact("Acme"), Contact("Beta"), Contact("Core")}), mrOK);
        EXPECT_EQ(RowCount("Customers"), c.Written);
        EXPECT_EQ(answerer_.Shown().mid(shownBefore).last(),
                  QString("An error occurred while importing contact %1 of 3 from your ACT! "
                          "Database, and the import stopped there.\r\n\r\nThe contacts before "
                          "it have been imported.")
                      .arg(c.StoppedAt));
        // The database has to be closed after a failure too, not just after a full import.
        EXPECT_TRUE(act_.Closed);
        EXPECT_FALSE(form_->pbar1->isVisible());
        // Left in place, the trigger would refuse Beta in any case that followed. Only one case
        // creates it, hence "if exists".
        Exec("drop trigger if exists refuse");
    }
}

TEST_F(ImportFromACTTest, ADatabaseWithoutContactsImportsNothing)
{
    EXPECT_EQ(Import({}), mrOK);
    EXPECT_EQ(RowCount("Customers"), 0);
    EXPECT_EQ(answerer_.Shown().last(), ImportedText);
    // Calls are recorded with their arguments, so "Data 25" would be an attempt to read the
    // company of a contact that is not there.
    EXPECT_FALSE(act_.Calls.contains("Data 25"));
    EXPECT_TRUE(act_.Closed);
}

TEST_F(ImportFromACTTest, CancelClosesWithTwoAndImportsNothing)
{
    // Set before Browse, which opens the database at once.
    act_.Contacts = {Contact("Acme")};
    Browse(TempPath("Contacts.dbf"));
    // Taken after the opening, so the last check shows that neither Cancel, Escape nor replacing
    // the window makes a further call to the database.
    const int calls = act_.Calls.size();
    form_->btnCancel->click();
    EXPECT_EQ(form_->result(), mrCancel);
    MakeForm();
    // A new window has nothing opened, so Finish is disabled until a database has been chosen.
    EXPECT_FALSE(form_->btnFinish->isEnabled());
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    EXPECT_EQ(form_->result(), mrCancel);
    EXPECT_EQ(RowCount("Customers"), 0);
    EXPECT_EQ(act_.Calls.size(), calls);
}

} // namespace
