/*
 * Drives the main window's ACT! order command against a real test database, with a fake link in
 * ACT!'s place and queued answers in place of the dialogs. StartWindow fills the database and the
 * fake contact. A test then queues its answers and calls Fire, which runs the timer's handler
 * directly, so nothing waits for a timeout. The queued answers run while the command is still
 * going and note in the fixture's fields what the wizard was given; the test compares those with
 * the database afterwards. Answers must be queued before Fire, in the order the dialogs appear.
 */
#include "core/uClasses.h"
#include "core/uStartup.h"
#include "core/uTarnwellShow.h"
#include "FakeActLink.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainTimers.h"
#include "OrderBuilders.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "SharedMainWindowFixture.h"
#include "SingleInstance.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <stdexcept>

// A new order for ACT!'s current contact: the hand-over, the contact read, the customer
// found or added under the lock, and the wizard run by the New Order command's driver.
namespace {

// Compared as a whole with the message shown, so any change of wording or line break in the
// program has to be made here too. Both the fake link with Installed off and the shipped
// implementation must give it.
const QString NotInstalled =
    "Quillmark links with ACT!, which does not appear to be installed on this computer.  To "
    "enable this functionality, if ACT! is installed at a later date, choose the Menu Option "
    "\"Re-Register ACT! Link\".\r\n\r\nPlease note that Quillmark is not currently compatible "
    "with ACT! 7/2005/Premium.";

// Every field the contact gives, with the column it fills.
const struct {
    // The key under which StartWindow puts the value into the fake contact. Each number appears
    // once in the table, which lets a test find a field's usual value again by its number.
    int fieldId;
    // Pasted into the select statement as it stands, so it must be a real column of Customers.
    const char* column;
    const char* value;
} ContactFields[] = {
    {26, "FullName", "Kay Act"},
    {25, "CompanyName", "Act Ltd"},
    {200, "EmailAddress", "kay@act.test"},
    {201, "Notes", "Met at the fair"},
    {36, "FaxNumber", "01 36"},
    {38, "MobilePhone", "07 38"},
    {37, "HomePhone", "01 37"},
    {80, "WorkExtension", "80"},
    {35, "WorkPhone", "01 35"},
    {33, "Country", "Wales"},
    {31, "Region", "Powys"},
    {32, "PostalCode", "SY1 2AB"},
    {30, "City", "Welshpool"},
    {27, "Address1", "1 High St"},
    {28, "Address2", "Upper Floor"},
    {29, "Address3", "Rear"},
    {79, "LastName", "Act"},
    {78, "FirstName", "Kay"},
    {46, "Title", "Ms"},
    {89, "SpouseName", "Lee"},
    {67, "Hometown", "Newtown"},
    {94, "WebSite", "act.test"},
};

class ActNewOrderTest : public SharedMainWindowFixture {
protected:
    // The rows go in before the base class starts the window, so that they are there when it loads
    // its data. The orders are then loaded by calling the deferred start's handler directly rather
    // than waiting for its timer.
    void StartWindow() override
    {
        existing_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        InsertRow("Currencies", {{"CurrencySymbol", "£"}, {"CurrencyDefault", 1}});
        AddTestOrder(existing_, {{"InternalOrderNo", "W-00001"}, {"OrderCreationDate", 46090}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->CompanyTel = "01632 960000"; // no question about the firm's details
        for (const auto& field : ContactFields)
            fake_.Contact[field.fieldId] = field.value;
        // From here on the command talks to the fake; a test changes the contact or makes a call
        // fail through fake_ without touching the window.
        window_->ActAutomation = fake_.Automation();
        window_->SortItems[0]->setChecked(true);
    }

    // The timer's run, as its firing makes it.
    void Fire()
    {
        // The timer is started first so that the check below means something: the handler itself
        // has to stop it, or the command would run again at the next timeout. The pending flag
        // must be cleared too, even when the command refuses to start. If the handler throws,
        // neither check is reached.
        window_->tmrNewOrderFromACT->start();
        tmrNewOrderFromACTTimer(*window_);
        EXPECT_FALSE(window_->tmrNewOrderFromACT->isActive());
        EXPECT_FALSE(window_->ActOrderPending);
    }

    // The basics step: the customer it was given, as its showing puts it into the order.
    void AnswerBasics(int Result)
    {
        // Queues the answer and returns; the body runs later, inside Fire, when the command opens
        // its first dialog. That is the one moment at which the lock and the half-made order can
        // be seen, so they are copied into fields for the test to check.
        answerer_.AnswerWith([this, Result](QDialog& Dialog) {
            auto* basics = qobject_cast<TfrmMainAddAnOrder*>(&Dialog);
            EXPECT_NE(basics, nullptr);
            // Without the right dialog the wizard is closed, so that a wrong first step fails the
            // test instead of dereferencing null.
            if (!basics)
                return mrStepClosed;
            // Called by hand because the answer stands in for showing the dialog. The selected
            // customer and the working order are read after it, since it fills them in.
            basics->FormShow();
            // 0 stands for a step that was not opened for an ACT! contact, so a comparison with a
            // real CustomerID then fails.
            chosen_ = basics->FromAct ? basics->ActCustomerID : 0;
            selected_ = basics->SelectedCustomerID();
            orderCustomer_ = basics->WorkingOrder() ? basics->WorkingOrder()->CustomerID : 0;
            locked_ = window_->LockDepth() > 0;
            return Result;
        });
    }

    // The steps answered with Results; Store: the last stores the order with a chart.
    void AnswerSteps(const std::vector<int>& Results)
    {
        // Results must hold at least one entry, as the first always goes to the basics step.
        // {mrStepNext, mrStepClosed} thus passes the basics step and closes the second.
        AnswerBasics(Results.front());
        for (size_t n = 1; n < Results.size(); ++n) {
            if (Results[n] != Store) {
                answerer_.Answer(Results[n]);
                continue;
            }
            // Runs when the final step opens, by which time the basics step has set chosen_. The
            // order is inserted straight into the database and its number handed to the wizard,
            // which then finds a stored order to finish with. The cast is unchecked, so Store may
            // stand only where TfrmCompleteOrder is shown.
            answerer_.AnswerWith([this](QDialog& Dialog) {
                TOrderWizardRun& run = qobject_cast<TfrmCompleteOrder*>(&Dialog)->Run();
                if (!run.frmMainAddAnOrder->WorkingSet)
                    run.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
                // The order's chart points at this row, and its text is what the question about
                // completing the first stage later names.
                const int states = InsertRow("States", {{"State1Text", "Pack"}});
                stored_ = AddTestOrder(chosen_, {{"InternalOrderNo", "W-00002"},
                                                 {"OrderCreationDate", 46100},
                                                 {"MasterStatesID", states}});
                run.WizardOrder()->OrderID = stored_;
                return mrStepNext;
            });
        }
    }

    // Counts by the company name in ContactFields; the customer added by StartWindow belongs to
    // another company and is left out.
    int ContactCustomers() const
    {
        return Scalar("select count(*) from Customers where CompanyName='Act Ltd'").toInt();
    }

    // The leading % lets the audit text carry something before the action's name.
    int AuditRows() const
    {
        return Scalar("select count(*) from Audit where Detail like '%Add an Order'").toInt();
    }

    // A mark for AnswerSteps and not a dialog result: the step so marked answers mrStepNext after
    // storing the order.
    static constexpr int Store = -1;

    FakeActLink fake_;
    int existing_ = 0;
    int chosen_ = 0;
    int selected_ = 0;
    int orderCustomer_ = 0;
    int stored_ = 0;
    bool locked_ = false;
};

// Covers both ways in: the word passed on by a second start to the running window, and the pending
// flag met by the first start.
TEST_F(ActNewOrderTest, ActorderStartsTheTimerFromASecondStartAndAtTheFirst)
{
    SingleInstance running(TempPath("instance"));
    ASSERT_TRUE(running.Listen());
    QObject::connect(&running, &SingleInstance::MessageReceived, window_.get(),
                     [this](const QString& Text) { window_->WMCopyData(Text); });
    // Only whether the timer runs is looked at: on a busy machine its second could pass
    // before the check and open the wizard.
    window_->tmrNewOrderFromACT->setInterval(3600 * 1000);
    for (const bool modalOpen : {false, true}) {
        SCOPED_TRACE(modalOpen ? "a modal window open" : "no modal window");
        window_->tmrNewOrderFromACT->stop();
        std::unique_ptr<TModalFormScope> modal;
        if (modalOpen)
            modal = std::make_unique<TModalFormScope>();
        SingleInstance second(running.ServerName());

        // False means that this start is not to go on as a program of its own, since another
        // instance is listening. The word reaches the window through the event loop, hence
        // processEvents before the check.
        EXPECT_FALSE(StartAsSingleInstance("actorder", second));
        QCoreApplication::processEvents();

        EXPECT_EQ(window_->tmrNewOrderFromACT->isActive(), !modalOpen);
    }
    window_->tmrNewOrderFromACT->stop();

    // The first start: the deferred start starts it at its end.
    window_.reset();
    CreateAndShow();
    // Set before the deferred start runs, because that is what looks at the flag and starts the
    // timer.
    window_->ActOrderPending = true;
    ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    EXPECT_TRUE(window_->tmrNewOrderFromACT->isActive());
    window_->tmrNewOrderFromACT->stop();
}

TEST_F(ActNewOrderTest, NothingStartsWithAModalWindowOpenOrWithoutActOrItsDatabase)
{
    ShareDatabase();
    {
        // With a modal window open the request is dropped, not kept for later: Fire expects the
        // pending flag to be cleared, and no call reaches ACT!.
        const TModalFormScope modal;
        window_->ActOrderPending = true;
        Fire();
    }
    EXPECT_TRUE(fake_.Calls.isEmpty());
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    const struct {
        const char* name;
        bool installed;
        bool databaseOpen;
        QString message;
    } cases[] = {
        {"ACT! not installed", false, true, NotInstalled},
        {"no database open in ACT!", true, false, "The ACT! DB is not open - aborting."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.Installed = c.installed;
        fake_.DatabaseOpen = c.databaseOpen;
        answerer_.Answer(mrOK);
        // Shown keeps growing over the cases; mid(before) cuts out what this run showed, which
        // must be the one message and nothing else.
        const qsizetype before = answerer_.Shown().size();

        Fire();

        EXPECT_EQ(answerer_.Shown().mid(before), QStringList(c.message));
        EXPECT_TRUE(fake_.CallsOf("GetField").isEmpty());
    }
    // The shipped implementation.
    window_->ActAutomation = NotInstalledActAutomation();
    answerer_.Answer(mrOK);
    Fire();
    EXPECT_EQ(answerer_.Shown().back(), NotInstalled);

    EXPECT_EQ(ContactCustomers(), 0);
    // No audit row and no notice to colleagues: the command gave up before it did anything on the
    // shared database.
    EXPECT_EQ(AuditRows(), 0);
    EXPECT_EQ(NoticedAction(), "");
    ExpectReleased();
}

TEST_F(ActNewOrderTest, AFailingCallOfActReachesTheErrorHandlerBeforeTheLock)
{
    ShareDatabase();
    for (const char* member : {"CreateApplication", "IsDBOpen", "GetView", "GetField"}) {
        SCOPED_TRACE(member);
        // GetField fails at its fifth call, so the read breaks off with part of the contact
        // already taken. The comparison goes through std::string because two const char pointers
        // would compare addresses.
        fake_.Fail(member, member == std::string("GetField") ? 5 : 1);

        EXPECT_THROW(Fire(), std::runtime_error);

        // Shows that the planned failure really happened, and that the exception did not come from
        // somewhere else.
        EXPECT_EQ(fake_.PendingFailures(), 0);
        EXPECT_EQ(ContactCustomers(), 0);
        EXPECT_EQ(AuditRows(), 0);
        ExpectReleased();
    }
}

// A match needs name, company and e-mail address together, with case ignored. Each case changes
// one field of the contact and puts it back, so the cases don't build on each other.
TEST_F(ActNewOrderTest, TheContactsCustomerIsFoundOrAddedWithEveryFieldAndChosenInStepOne)
{
    ShareDatabase();
    const int kay = AddTestCustomer("Kay Act", "Act Ltd", {{"EmailAddress", "kay@act.test"}});
    const struct {
        const char* name;
        int fieldId;
        const char* value;
        bool added;
    } cases[] = {
        {"name, company and e-mail address match", 26, "KAY ACT", false},
        {"another name", 26, "Kay Acton", true},
        {"another company", 25, "Act Ltd.", true},
        {"another e-mail address", 200, "kay@act.example", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.Contact[c.fieldId] = c.value;
        const int before = RowCount("Customers");
        // Closing the first step is enough here, as the customer has been found or added by the
        // time it opens.
        AnswerSteps({mrStepClosed});

        Fire();

        EXPECT_EQ(RowCount("Customers"), before + (c.added ? 1 : 0));
        // A customer just added has the highest CustomerID; for a match it must be the row
        // inserted at the start of the test.
        const int expected =
            c.added ? Scalar("select max(CustomerID) from Customers").toInt() : kay;
        EXPECT_EQ(chosen_, expected);
        EXPECT_EQ(selected_, expected);
        EXPECT_EQ(orderCustomer_, expected);
        EXPECT_TRUE(locked_);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        ExpectReleased();
        fake_.Contact[c.fieldId] =
            std::find_if(std::begin(ContactFields), std::end(ContactFields), [&](const auto& f) {
                return f.fieldId == c.fieldId;
            })->value;
    }

    // A new customer's row: every field, the name also as the salutation, the rest empty.
    Exec("delete from Customers where CustomerID<>:id", {{"id", existing_}});
    AnswerSteps({mrStepClosed});
    Fire();
    const QVariant added = Scalar("select max(CustomerID) from Customers");
    for (const auto& field : ContactFields)
        EXPECT_EQ(Scalar(QString("select %1 from Customers where CustomerID=:id").arg(field.column),
                         {{"id", added}})
                      .toString(),
                  field.value)
            << field.column;
    EXPECT_EQ(
        Scalar("select Salutation from Customers where CustomerID=:id", {{"id", added}}).toString(),
        "Kay Act");
    // coalesce makes a null column and an empty text pass alike.
    for (const char* column : {"AccountNumber", "VATNumber", "InvoiceAddress1", "InvoiceCity"})
        EXPECT_EQ(
            Scalar(
                QString("select coalesce(%1, '') from Customers where CustomerID=:id").arg(column),
                {{"id", added}})
                .toString(),
            "")
            << column;
    EXPECT_EQ(
        Scalar("select Discount from Customers where CustomerID=:id", {{"id", added}}).toDouble(),
        0);
}

TEST_F(ActNewOrderTest, TheFinishedWizardsOrderIsSelectedAndItsFirstStageOffered)
{
    ShareDatabase();
    // Four steps, then the question answered with No, which makes the five dialogs counted below.
    AnswerSteps({mrStepNext, mrStepNext, mrStepNext, Store});
    answerer_.Answer(mrNo);
    const qsizetype before = answerer_.Shown().size();

    Fire();

    EXPECT_EQ(answerer_.Shown().size() - before, 5);
    EXPECT_EQ(answerer_.Shown().back(),
              "Would you like to automatically complete the Pack Stage of your order?");
    ASSERT_NE(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->CurrentOrder->OrderID, stored_);
    EXPECT_EQ(window_->CurrentOrder->CustomerID, chosen_);
    // The chart on display must be the current order's own object, not an equal copy.
    EXPECT_EQ(window_->OrderChart, window_->CurrentOrder->Chart.get());
    EXPECT_EQ(AuditRows(), 1);
    EXPECT_EQ(NoticedAction(), "Add an Order");
    ExpectReleased();
}

// The customer is added before the first step opens, so cancelling leaves it behind. That is why
// each run is still audited and told to colleagues, including the later ones that merely find the
// customer.
TEST_F(ActNewOrderTest, CancellingAtAnyStepStoresNothingAsksNothingAndKeepsTheCustomer)
{
    const struct {
        const char* name;
        std::vector<int> results;
    } cases[] = {
        {"Cancel on the first step", {mrStepBack}},
        {"the first step closed", {mrStepClosed}},
        {"the second step closed", {mrStepNext, mrStepClosed}},
        {"the third step closed", {mrStepNext, mrStepNext, mrStepClosed}},
        {"the last step closed", {mrStepNext, mrStepNext, mrStepNext, mrStepClosed}},
    };
    ShareDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the notice of the run before, so that the one read below must come from this
        // run.
        QFile::remove(NoticeFile());
        const int orders = RowCount("Quillmark");
        const int audits = AuditRows();
        AnswerSteps(c.results);
        const qsizetype before = answerer_.Shown().size();

        Fire();

        // One dialog for each result: after the cancelled step nothing more is opened or asked.
        EXPECT_EQ(answerer_.Shown().size() - before, qsizetype(c.results.size()));
        EXPECT_EQ(RowCount("Quillmark"), orders);
        EXPECT_EQ(ContactCustomers(), 1); // added by the first run, found since
        EXPECT_EQ(AuditRows(), audits + 1);
        EXPECT_EQ(NoticedAction(), "Add an Order");
        ExpectReleased();
    }
}

TEST_F(ActNewOrderTest, ACustomerThatCannotBeAddedEndsTheCommandAfterItsMessage)
{
    ShareDatabase();
    // Makes SQLite refuse any new customer, which brings about a failing insert without touching
    // the program.
    Exec("create trigger NoCustomers before insert on Customers begin select raise(abort, "
         "'refused'); end");
    answerer_.Answer(mrOK);

    Fire();

    // The message is the only dialog, so the wizard was never opened. The lock had been taken by
    // then, and it must be released with the notice written as after a normal run.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(
        answerer_.Shown().front().startsWith("An Error occurred while adding the New Customer."));
    EXPECT_EQ(ContactCustomers(), 0);
    EXPECT_EQ(NoticedAction(), "Add an Order");
    ExpectReleased();
}

} // namespace
