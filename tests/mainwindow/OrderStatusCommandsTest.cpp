/*
 * Runs the main window's order commands through their menu items and compares what each leaves
 * behind: the database row, the order in memory, the tree entry, the audit rows and the notice to
 * colleagues. Row and object are turned into the same one-line text, so one string comparison
 * covers seven status columns. A test adds and selects an order, clears old traces, queues answers
 * for the dialogs to come and then runs the command; the queue must be filled first, since the
 * dialogs open while the command runs. SQL triggers provide the refused writes.
 */
#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "reports/uSendMail.h"
#include "SharedMainWindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <string>

// The commands that delete, cancel, restore, hold and release the selected order, and its
// reminder box: each on the shared database with Bob, the status e-mail answered here.
namespace {

// The standings print this day as "earlier" and the present as "now", so a date that a command
// must leave alone is told apart from one it has just set.
constexpr TDateTime Earlier = EarlierDay;
const char NotSelected[] = "Please select an Order first.";
const char StatusFailure[] = "Error updating Order Information";
const char DeleteFailure[] = "An error occurred while Deleting the Order.";

// The starting state of a test's order. The number is what a failure's trace prints, so "of kind
// 4" means OnHold.
enum class Kind { Order, Quotation, Completed, Cancelled, OnHold };

// The status columns the commands change, as one line: "cancelled=1@now mailed=0@0 ...".
std::string Standing(bool Cancelled, TDateTime CancelledOn, bool Mailed, TDateTime MailedOn,
                     bool OnHold, TDateTime HeldSince, bool HideReminder)
{
    // Each arg fills the lowest-numbered marker still left, so the calls must stay in the order of
    // the text. The flags are cast to int to print as 1 or 0.
    return QStringLiteral("cancelled=%1@%2 mailed=%3@%4 hold=%5@%6 reminder=%7")
        .arg(int(Cancelled))
        .arg(DateText(CancelledOn))
        .arg(int(Mailed))
        .arg(DateText(MailedOn))
        .arg(int(OnHold))
        .arg(DateText(HeldSince))
        .arg(HideReminder ? "hidden" : "shown")
        .toStdString();
}
// Takes the fields in the same order as the select in StoredStanding. A status column added to one
// must be added to the other, or the row and the object can no longer be compared.
std::string Standing(const TOrder& Order)
{
    return Standing(Order.OrderCancelled, Order.OrderCancelledDate, Order.OrderCancelEmailSent,
                    Order.OrderCancelEmailDate, Order.OrderOnHold, Order.OrderOnHoldDate,
                    Order.HideReminder);
}

// The standing of an order whose status columns were not set: no flag, no date, and the reminder
// shown because HideReminder is false.
const std::string Open = "cancelled=0@0 mailed=0@0 hold=0@0 reminder=shown";
const std::string OpenHidden = "cancelled=0@0 mailed=0@0 hold=0@0 reminder=hidden";
// What Columns(Kind::Cancelled) stores, so a command that refuses a cancelled order must leave
// exactly this text.
const std::string Cancelled = "cancelled=1@earlier mailed=1@earlier hold=0@0 reminder=shown";
const std::string Held = "cancelled=0@0 mailed=0@0 hold=1@earlier reminder=shown";
// Cannot be mistaken for a standing, since those begin with "cancelled=". Row and object both give
// it when missing, so a finished delete compares equal on either side.
const std::string Gone = "gone";

// Adds to the shared fixture one customer, one order that no command is aimed at by default, and
// the scripted reply to the status e-mail.
class OrderStatusCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        // The rows are written before the base class starts the window, so the first load already
        // finds them.
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        // Its number, W-00009, is used by none of the kinds in Columns, so an audit text or notice
        // naming it could not be confused with the order under test.
        bystander_ = AddTestOrder(customer_,
                                  {{"InternalOrderNo", "W-00009"}, {"OrderCreationDate", Earlier}});
        MainWindowFixture::StartWindow();
        // Calls the load directly instead of waiting for the timer. A failed assertion leaves this
        // function at once, so the mail settings below are set only after a successful load.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->SMTPServer1 = "mail.example.com";
        window_->YourEmail1 = "me@example.com";
        window_->UserName1 = "Me";
    }

    // The next window is the status e-mail: its subject and text are kept, and it is sent
    // (6) when emailAnswer_ is 1, else closed with "Don't Send Email" (7).
    void AnswerEmail()
    {
        // The function runs when the dialog opens, not when it is queued, so emailAnswer_ counts
        // as it stands at that moment.
        answerer_.AnswerWith([this](QDialog& Dialog) {
            auto* mail = qobject_cast<TfrmSendMail*>(&Dialog);
            EXPECT_NE(mail, nullptr);
            // EXPECT_NE records the failure but carries on, so this check keeps a different dialog
            // from being read through a null pointer; the returned result still closes that
            // dialog.
            if (!mail)
                return 2;
            // Joined as "subject: text", which the tests search for a part or compare whole.
            emails_ << mail->txtEmailSubject->text() + ": " + mail->memEmail->toPlainText();
            return emailAnswer_ == 1 ? 6 : 7;
        });
    }

    // Each kind has its own number, so the audit text, such as "Cancel an Order - W-00002", also
    // shows which order the command worked on.
    static QVariantMap Columns(Kind Of)
    {
        switch (Of) {
        case Kind::Order:
            return {{"InternalOrderNo", "W-00001"}};
        case Kind::Quotation:
            return {{"Quote", 1}, {"QuoteNumber", "Q-00001"}, {"InternalOrderNo", "W-00008"}};
        case Kind::Completed:
            return {{"InternalOrderNo", "W-00002"},
                    {"OrderCompleted", 1},
                    {"OrderCompletionDate", Earlier}};
        case Kind::Cancelled:
            return {{"InternalOrderNo", "W-00003"},
                    {"OrderCancelled", 1},
                    {"OrderCancelledDate", Earlier},
                    {"OrderCancelEmailSent", 1},
                    {"OrderCancelEmailDate", Earlier}};
        case Kind::OnHold:
            return {
                {"InternalOrderNo", "W-00004"}, {"OrderOnHold", 1}, {"OrderOnHoldDate", Earlier}};
        }
        // Reached only by a value outside the enum; it gives every path a return value.
        return {};
    }

    // A new order of that kind, listed (the list read again) and selected.
    int AddSelected(Kind Of, QVariantMap More = {})
    {
        // On a key present in both maps the inserted one wins, so More can add columns but not
        // replace those of the kind: an InternalOrderNo passed with Kind::Order still ends as
        // W-00001.
        More.insert(Columns(Of));
        More.insert("OrderCreationDate", Now());
        const int order = AddTestOrder(customer_, More);
        // The row went straight into the database, so the window does not know it until the list
        // is read again; only then can it be selected.
        window_->ReloadOrders();
        SelectOrder(order);
        return order;
    }

    // Reads the row past the window, so it shows what was really written, whatever the object in
    // memory says.
    static std::string StoredStanding(int OrderID)
    {
        // The columns stand in the order of Standing's parameters and are read by position. A
        // column that is null converts to false or 0 and so prints like one that was never set.
        QSqlQuery row = Exec("select OrderCancelled, OrderCancelledDate, OrderCancelEmailSent, "
                             "OrderCancelEmailDate, OrderOnHold, OrderOnHoldDate, HideReminder "
                             "from Quillmark where OrderID=:id",
                             {{"id", OrderID}});
        if (!row.next())
            return Gone;
        return Standing(row.value(0).toBool(), row.value(1).toDouble(), row.value(2).toBool(),
                        row.value(3).toDouble(), row.value(4).toBool(), row.value(5).toDouble(),
                        row.value(6).toBool());
    }
    // A missing order gives the same word as a missing row, which lets one comparison of memory
    // with storage serve the deletes as well.
    std::string MemoryStanding(int OrderID) const
    {
        const TOrder* order = window_->OrderByID(OrderID);
        return order ? Standing(*order) : Gone;
    }

    // Oldest first. The tests compare the whole list, so a second lock taken by the same command
    // would show as an extra entry.
    static QStringList AuditActions()
    {
        QStringList actions;
        QSqlQuery query = Exec("select Detail from Audit order by AuditID");
        while (query.next())
            actions << query.value(0).toString();
        return actions;
    }

    // Every row of the tables an order's delete touches, to show that nothing changed.
    static QString Rows()
    {
        return TableRows({"Quillmark", "OrderItems", "States", "Tasks", "EmailStore"});
    }

    // Starts the next command afresh: no notice, no audit rows, no e-mails offered.
    void Forget()
    {
        // Run after the order is added and before the command. A notice left by the previous
        // command would otherwise be read as this one's; removing a file that is not there merely
        // returns false.
        QFile::remove(NoticeFile());
        Exec("delete from Audit");
        emails_.clear();
    }

    int NodePicture(int OrderID) const
    {
        // Looks the order up in the tree by its ID, because several orders in one test can carry
        // the same number. An order without a row gives -1.
        const QModelIndex row = OrderTreeRows::Of(*window_, OrderID);
        return row.isValid() ? row.data(StatusPictureRole).toInt() : -1;
    }

    int customer_ = 0;
    int bystander_ = 0;
    QStringList emails_;
    // Read when the e-mail window opens. The starting value, like any other than 1, closes it
    // without sending.
    int emailAnswer_ = -1;
};

} // namespace

// Runs each table row twice: through the main menu with Yes, and through the context menu with No.
// That covers both items and shows that a No changes nothing.
TEST_F(OrderStatusCommandsTest, EachCommandRefusesAsksAndStoresByTheOrdersStanding)
{
    ShareDatabase();
    // Shared by the delete and cancel questions; the cancel question ends with a line break that
    // the delete question lacks.
    const char* const orderQ = "the Complete Order with Ann Oak, Oak Ltd?";
    const struct {
        const char* items[2]; // the main menu's item answers Yes, the context menu's No
        Kind subject;
        QString refusal;      // empty: the question is asked
        QString text;         // the question
        // A refusal may come after the lock or before it. Cancelling a cancelled order is logged
        // and then refused, while putting a quotation on hold is refused with no audit row at all.
        QString action;       // the lock's, empty when none is taken
        std::string afterYes; // the stored standing once Yes is answered
        QString email;        // the subject of the e-mail offered on Yes
    } cases[] = {
        {{"tbiDeleteOrder", "tbiDeleteOrderPopup"},
         Kind::Order,
         {},
         QString("Are you sure you want to Delete ") + orderQ,
         "Delete an Order - W-00001",
         Gone,
         "Cancel Customer Order"},
        {{"tbiDeleteOrder", "tbiDeleteOrderPopup"},
         Kind::Quotation,
         {},
         "Are you sure you want to Delete the Quotation with Ann Oak, Oak Ltd?",
         "Delete a Quotation - Q-00001",
         Gone,
         "Cancel Quotation"},
        {{"tbiDeleteOrder", "tbiDeleteOrderPopup"},
         Kind::Cancelled,
         {},
         QString("Are you sure you want to Delete ") + orderQ,
         "Delete an Order - W-00003",
         Gone,
         "Cancel Customer Order"},

        {{"tbiCancelOrder2", "tbiCancelOrder"},
         Kind::Order,
         {},
         QString("Are you sure you want to Cancel ") + orderQ + "\r\n",
         "Cancel an Order - W-00001",
         "cancelled=1@now mailed=0@0 hold=0@0 reminder=shown",
         "Cancel Customer Order"},
        {{"tbiCancelOrder2", "tbiCancelOrder"},
         Kind::Quotation,
         {},
         "Are you sure you want to Cancel the Quotation with Ann Oak, Oak Ltd?\r\n",
         "Cancel a Quotation - Q-00001",
         "cancelled=1@now mailed=0@0 hold=0@0 reminder=shown",
         "Cancel Quotation"},
        {{"tbiCancelOrder2", "tbiCancelOrder"},
         Kind::Completed,
         {},
         QString("Are you sure you want to Cancel ") + orderQ + "\r\n",
         "Cancel an Order - W-00002",
         "cancelled=1@now mailed=0@0 hold=0@0 reminder=shown",
         "Cancel Customer Order"},
        {{"tbiCancelOrder2", "tbiCancelOrder"},
         Kind::Cancelled,
         "This Order has already been Cancelled.",
         {},
         "Cancel an Order - W-00003",
         Cancelled,
         {}},
        // The hold ends; its date stays.
        {{"tbiCancelOrder2", "tbiCancelOrder"},
         Kind::OnHold,
         {},
         QString("Are you sure you want to Cancel ") + orderQ + "\r\n",
         "Cancel an Order - W-00004",
         "cancelled=1@now mailed=0@0 hold=0@earlier reminder=shown",
         "Cancel Customer Order"},

        {{"tbiRestoreOrder2", "tbiRestoreOrder"},
         Kind::Order,
         "You can only restore Cancelled Orders.",
         {},
         "Restore an Order - W-00001",
         Open,
         {}},
        {{"tbiRestoreOrder2", "tbiRestoreOrder"},
         Kind::Quotation,
         "You can only restore Cancelled Quotations.",
         {},
         "Restore a Quotation - Q-00001",
         Open,
         {}},
        // The cancellation's date and e-mail record stay.
        {{"tbiRestoreOrder2", "tbiRestoreOrder"},
         Kind::Cancelled,
         {},
         "Are you sure you want to Restore the Complete Order from Ann Oak, Oak Ltd?",
         "Restore an Order - W-00003",
         "cancelled=0@earlier mailed=1@earlier hold=0@0 "
         "reminder=shown",
         "Reinstate Customer Order"},
        {{"tbiRestoreOrder2", "tbiRestoreOrder"},
         Kind::OnHold,
         "You can only restore Cancelled Orders.",
         {},
         "Restore an Order - W-00004",
         Held,
         {}},

        {{"tbiMenuOrderOnHold", "tbiOrderOnHold"},
         Kind::Order,
         {},
         "Are you sure you want to place the Order with Ann Oak, Oak Ltd On-Hold?\r\n",
         "Place Order On-Hold - W-00001",
         "cancelled=0@0 mailed=0@0 hold=1@now reminder=shown",
         {}},
        {{"tbiMenuOrderOnHold", "tbiOrderOnHold"},
         Kind::Quotation,
         "Quotations cannot be placed On-Hold.",
         {},
         {},
         Open,
         {}},
        {{"tbiMenuOrderOnHold", "tbiOrderOnHold"},
         Kind::Completed,
         "This Order has already been Completed, so cannot be placed On-Hold.",
         {},
         {},
         Open,
         {}},
        {{"tbiMenuOrderOnHold", "tbiOrderOnHold"},
         Kind::Cancelled,
         "This Order has already been cancelled, so cannot be placed On-Hold.",
         {},
         {},
         Cancelled,
         {}},
        {{"tbiMenuOrderOnHold", "tbiOrderOnHold"},
         Kind::OnHold,
         "This Order has already been placed On-Hold.",
         {},
         "Place Order On-Hold - W-00004",
         Held,
         {}},

        {{"tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"},
         Kind::Order,
         "This Order is not On-Hold.",
         {},
         "Remove Order from On-Hold - W-00001",
         Open,
         {}},
        {{"tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"},
         Kind::Quotation,
         "Quotations cannot be placed On-Hold.",
         {},
         {},
         Open,
         {}},
        {{"tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"},
         Kind::Completed,
         "This Order has already been Completed, so cannot be placed On-Hold.",
         {},
         {},
         Open,
         {}},
        {{"tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"},
         Kind::Cancelled,
         "This Order has already been cancelled, so cannot be placed On-Hold.",
         {},
         {},
         Cancelled,
         {}},
        {{"tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"},
         Kind::OnHold,
         {},
         "Are you sure you want to remove the On-Hold status for the Order from Ann Oak, Oak "
         "Ltd?",
         "Remove Order from On-Hold - W-00004",
         "cancelled=0@0 mailed=0@0 hold=0@earlier reminder=shown",
         {}},
    };
    for (const auto& c : cases) {
        for (const int answer : {mrYes, mrNo}) {
            const char* item = c.items[answer == mrYes ? 0 : 1];
            SCOPED_TRACE(QString("%1 of kind %2").arg(item).arg(int(c.subject)).toStdString());
            // A fresh order for each run, as a Yes changes or deletes it. Orders from earlier runs
            // stay in the list under the same number, so the checks below go by ID.
            const int order = AddSelected(c.subject);
            // Read from the row instead of taken from the table, so refusals and a No are held
            // against what was there a moment ago.
            const std::string before = StoredStanding(order);
            Forget();
            // Something is stored only if the question was asked and answered Yes; the e-mail, the
            // new standing and the notice all hang on this.
            const bool changed = c.refusal.isEmpty() && answer == mrYes;
            const bool emailed = changed && !c.email.isEmpty();
            // A refusal is a message with nothing to decide, so it gets OK. The answers are used
            // in order: this one first, then the e-mail window's.
            answerer_.Answer(c.refusal.isEmpty() ? answer : mrOK);
            if (emailed)
                AnswerEmail();
            // The answerer keeps its record across the whole loop, so the count before the command
            // marks where this run's dialogs begin.
            const qsizetype shown = answerer_.Shown().size();

            Run(item);

            EXPECT_EQ(answerer_.Unanswered(), 0);
            QStringList expected(c.refusal.isEmpty() ? c.text : c.refusal);
            if (emailed)
                expected << "Send Email";
            EXPECT_EQ(answerer_.Shown().mid(shown), expected);
            // The same with Yes and No: the lock is taken and logged before the question is
            // answered.
            EXPECT_EQ(AuditActions(), c.action.isEmpty() ? QStringList() : QStringList(c.action));
            // With a No or a refusal the row must equal its earlier text, dates included.
            EXPECT_EQ(StoredStanding(order), changed ? c.afterYes : before);
            EXPECT_EQ(MemoryStanding(order), StoredStanding(order));
            EXPECT_EQ(emails_.size(), emailed ? 1 : 0);
            if (emailed) {
                EXPECT_TRUE(emails_[0].contains(" - " + c.email + " - "))
                    << emails_[0].toStdString();
            }
            // Colleagues are told only of a change. A No leaves an audit row but no notice.
            EXPECT_EQ(NoticedAction(), changed ? c.action : QString());
            ExpectReleased();
        }
    }
}

TEST_F(OrderStatusCommandsTest, WithoutASelectionOrAfterAColleaguesChangeNothingIsLocked)
{
    ShareDatabase();
    // Both lists of the window are left without a selection, so no command can fall back on an
    // order chosen in the other.
    window_->treePurchaseOrders->clearSelection();
    OrderTreeRows::Unselect(*window_);
    const char* const items[] = {
        "tbiDeleteOrder",           "tbiDeleteOrderPopup", "tbiCancelOrder2",    "tbiCancelOrder",
        "tbiRestoreOrder2",         "tbiRestoreOrder",     "tbiMenuOrderOnHold", "tbiOrderOnHold",
        "tbiMenuRemoveOrderOnHold", "tbiRemoveOrderOnHold"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        answerer_.Answer(mrOK);
        Run(item);
        EXPECT_EQ(answerer_.Shown().last(), NotSelected);
    }
    answerer_.Answer(mrOK);
    // Ticking the box fires its handler just as a click does. The handler reports the missing
    // selection and puts the box back.
    window_->chkQuoteReminder->setChecked(true);
    // Ten menu items and the box make eleven. Putting the box back must not bring up a twelfth
    // message.
    EXPECT_EQ(answerer_.Shown().size(), 11);
    EXPECT_EQ(answerer_.Shown().last(), NotSelected);
    EXPECT_FALSE(window_->chkQuoteReminder->isChecked());

    // Bob changed the database: the list is read again and the command stops there.
    SelectOrder(bystander_);
    // Moves the last load back in time, so that the change made next counts as newer than the list
    // even when both fall in the same instant.
    window_->LastOrdersLoadTime -= 1;
    ASSERT_TRUE(bob_->link.LockDatabase(false, "Edit an Order", false, false));
    // Released with true, which leaves the notice that the end of this test still finds; the
    // reminder test releases with false.
    bob_->link.UnlockDatabase(true);
    answerer_.Answer(mrOK);
    Run("tbiDeleteOrder");
    // One more dialog, the message, and no question after it, so the delete was not even offered.
    EXPECT_EQ(answerer_.Shown().size(), 12);
    EXPECT_NE(StoredStanding(bystander_), Gone);

    EXPECT_EQ(answerer_.Unanswered(), 0);
    // Still empty after all twelve attempts: none of them got as far as a lock of its own.
    EXPECT_TRUE(AuditActions().isEmpty());
    EXPECT_EQ(NoticedAction(), "Edit an Order"); // Bob's
    ExpectReleased();
}

TEST_F(OrderStatusCommandsTest, CancelRecordsTheEmailOnlyWhenItWasSent)
{
    ShareDatabase();
    // This setting supplies the text of the cancellation e-mail for a quotation, as the expected
    // message below shows.
    window_->SupplierQuoteEmail1 = "Please cancel it.";
    const struct {
        const char* name;
        int sent;
        std::string standing;
    } cases[] = {
        {"sent", 1, "cancelled=1@now mailed=1@now hold=0@0 reminder=shown"},
        {"not sent", -1, "cancelled=1@now mailed=0@0 hold=0@0 reminder=shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int quote = AddSelected(Kind::Quotation);
        Forget();
        emailAnswer_ = c.sent;
        answerer_.Answer(mrYes);
        AnswerEmail();

        Run("tbiCancelOrder");

        // An assertion, not an expectation, because the next line reads the first entry and must
        // not run on an empty list.
        ASSERT_EQ(emails_.size(), 1);
        // The customer has no account number, so the subject ends in "Account Number: " and the ":
        // " added by AnswerEmail follows directly.
        EXPECT_EQ(emails_[0], "Quotation: Q-00001 - Cancel Quotation - Account Number: : "
                              "Please cancel it.\n\n\nTess Tester\nTest Ltd");
        EXPECT_EQ(StoredStanding(quote), c.standing);
        // The object must carry the same e-mail flag and date as the row, or a later save from
        // memory would write the old values back.
        EXPECT_EQ(MemoryStanding(quote), c.standing);
        EXPECT_EQ(NodePicture(quote), 8); // a cancelled quotation
        EXPECT_TRUE(window_->isEnabled());
        ExpectReleased();
    }
}

// A sent e-mail is logged, so colleagues are told of it even when the delete fails.
TEST_F(OrderStatusCommandsTest, AFailedDeleteLeavesEveryRowAndTheListEntry)
{
    ShareDatabase();
    const int product = AddTestProduct("P-1", {{"CategoryID", AddTestCategory("Parts")}});
    // The order gets a chart of its own, an item with another chart and a task, so a delete has
    // rows in several tables to take away and, on failure, to keep.
    const int order = AddSelected(Kind::Order, {{"MasterStatesID", InsertRow("States", {})}});
    AddTestItem(order, product, {{"StatesID", InsertRow("States", {})}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Chase"}});
    // The item and task were added after AddSelected had read the list, so it is read once more
    // before the order is selected.
    window_->ReloadOrders();
    SelectOrder(order);
    const TOrder* selected = window_->CurrentOrder;
    ASSERT_EQ(selected->Items.size(), 1u);
    // The abort undoes only the statement that hit the trigger. Rows deleted by earlier statements
    // come back only if the whole delete is rolled back, which comparing all the tables shows.
    Exec("create trigger refuse before delete on OrderItems "
         "begin select raise(abort, 'refused'); end");
    const QString before = Rows();
    const std::size_t listed = window_->Orders.size();

    // The second pass can use the same order because the first must have left it whole.
    for (const int sent : {-1, 1}) {
        SCOPED_TRACE(sent);
        Forget();
        emailAnswer_ = sent;
        answerer_.Answer(mrYes);
        AnswerEmail();
        // The third answer, for the error message that follows the question and the e-mail window.
        answerer_.Answer(mrOK);

        Run("tbiDeleteOrderPopup");

        EXPECT_EQ(answerer_.Shown().last(), DeleteFailure);
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(window_->Orders.size(), listed);
        // The same pointer as before: the entry was neither dropped nor replaced by a newly loaded
        // one.
        EXPECT_EQ(window_->OrderByID(order), selected);
        EXPECT_EQ(OrderTreeRows::Count(*window_), int(listed));
        EXPECT_EQ(NoticedAction(), sent == 1 ? "Delete an Order - W-00001" : "");
        ExpectReleased();
    }
}

TEST_F(OrderStatusCommandsTest, DeleteRemovesTheOrdersRowsAndRebuildsTheTreeFromTheList)
{
    ShareDatabase();
    const int product = AddTestProduct("P-1", {{"CategoryID", AddTestCategory("Parts")}});
    // Counted before this test adds charts. The order's own, one for each of two items and one for
    // the late item make four more, and all four must be gone afterwards.
    const int charts = RowCount("States");
    const int chart = InsertRow("States", {{"State1Text", "Make"}});
    const int order = AddTestOrder(
        customer_,
        {{"InternalOrderNo", "W-00001"}, {"MasterStatesID", chart}, {"OrderCreationDate", Now()}});
    for (int i = 0; i < 2; ++i)
        AddTestItem(order, product, {{"StatesID", InsertRow("States", {{"State1Text", "Cut"}})}});
    InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Chase"}});
    InsertRow("EmailStore", {{"OrderID", order}, {"Title", "Sent"}});
    window_->ReloadOrders();
    SelectOrder(order);
    ASSERT_EQ(window_->CurrentOrder->Items.size(), 2u);
    // An item added behind the window's back is not loaded; its rows go all the same.
    AddTestItem(order, product, {{"StatesID", InsertRow("States", {})}});
    // The address of the order that stays, to show later that the list kept this very object.
    const TOrder* kept = window_->OrderByID(bystander_);
    // Written behind the window's back: only a reload would show it.
    Exec("update Quillmark set OrderName='Renamed' where OrderID=:id", {{"id", bystander_}});
    answerer_.Answer(mrYes);
    AnswerEmail();

    Run("tbiDeleteOrder");

    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(RowCount("OrderItems"), 0);
    EXPECT_EQ(RowCount("States"), charts);
    // The task and the stored e-mail outlive the order they belonged to; only the order, its items
    // and their charts go.
    EXPECT_EQ(RowCount("Tasks"), 1);
    EXPECT_EQ(RowCount("EmailStore"), 1);
    ASSERT_EQ(window_->Orders.size(), 1u);
    EXPECT_EQ(window_->Orders[0].get(), kept);
    // Still the old name although the row now says "Renamed", so the tree was rebuilt from the
    // list in memory and not from the database.
    EXPECT_EQ(kept->OrderName, "");
    EXPECT_EQ(OrderTreeRows::Count(*window_), 1);
    // With the deleted order gone, the selection has moved to the one that is left.
    EXPECT_EQ(window_->CurrentOrder, kept);
    EXPECT_EQ(NoticedAction(), "Delete an Order - W-00001");
    ExpectReleased();

    // The last order: nothing is left to select.
    answerer_.Answer(mrYes);
    // Nothing is selected by the test here: the command works on the order that the window chose
    // after the first delete.
    AnswerEmail();
    Run("tbiDeleteOrder");
    EXPECT_TRUE(window_->Orders.empty());
    EXPECT_EQ(OrderTreeRows::Count(*window_), 0);
    EXPECT_EQ(window_->CurrentOrder, nullptr);
    EXPECT_EQ(RowCount("Quillmark"), 0);
    ExpectReleased();
}

// What the database refused is neither shown nor written by a later status save.
TEST_F(OrderStatusCommandsTest, AStatusTheDatabaseRefusedLeavesTheOrderAsItsRow)
{
    ShareDatabase();
    const int order = AddSelected(Kind::OnHold);
    // The trigger stops updates only, so the loop can still insert new orders of other kinds while
    // it is in place.
    Exec("create trigger refuse before update on Quillmark "
         "begin select raise(abort, 'refused'); end");
    const struct {
        const char* item;
        Kind subject;
        bool offered; // a status e-mail is offered
        int sent;
    } cases[] = {
        {"tbiCancelOrder", Kind::OnHold, true, 1},
        {"tbiRemoveOrderOnHold", Kind::OnHold, false, -1},
        {"tbiOrderOnHold", Kind::Order, false, -1},
        {"tbiRestoreOrder", Kind::Cancelled, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The order on hold serves two cases in turn, which works only if the first refused change
        // left no trace in it.
        const int subject = c.subject == Kind::OnHold ? order : AddSelected(c.subject);
        SelectOrder(subject);
        const std::string before = StoredStanding(subject);
        const int picture = NodePicture(subject);
        Forget();
        emailAnswer_ = c.sent;
        answerer_.Answer(mrYes);
        if (c.offered)
            AnswerEmail();
        // Follows the question and, where one is offered, the e-mail window, and closes the error
        // message.
        answerer_.Answer(mrOK);

        Run(c.item);

        EXPECT_EQ(answerer_.Shown().last(), StatusFailure);
        EXPECT_EQ(StoredStanding(subject), before);
        EXPECT_EQ(MemoryStanding(subject), before);
        // The tree must keep its picture too, not just the object its text.
        EXPECT_EQ(NodePicture(subject), picture);
        // Only the e-mail, which was logged, is news to colleagues.
        EXPECT_EQ(NoticedAction(), c.sent == 1 ? "Cancel an Order - W-00004" : "");
        ExpectReleased();
    }

    Exec("drop trigger refuse");
    SelectOrder(order);
    // With the flag up the tick is not stored. It is needed because clearing a box that is already
    // clear fires no signal, and the next line relies on that signal to save.
    window_->UpdatingReminderCheckBox = true;
    window_->chkQuoteReminder->setChecked(true);
    window_->UpdatingReminderCheckBox = false;
    window_->chkQuoteReminder->setChecked(false);
    // Only the reminder differs. Had the refused cancel or release stayed in memory, this save
    // would have written hold=0 as well.
    EXPECT_EQ(StoredStanding(order), "cancelled=0@0 mailed=0@0 hold=1@earlier reminder=hidden");
}

TEST_F(OrderStatusCommandsTest, TheReminderIsStoredAtOnceOrTheBoxShowsTheStoredValueAgain)
{
    ShareDatabase();
    const int quote = AddSelected(Kind::Quotation);
    QCheckBox* box = window_->chkQuoteReminder;
    // The quotation has no items, so the summary tab leaves its box hidden; a hidden box still
    // fires its signal when set by code.
    EXPECT_TRUE(box->isHidden());
    // As the summary tab sets it: nothing is stored.
    window_->UpdatingReminderCheckBox = true;
    box->setChecked(true);
    window_->UpdatingReminderCheckBox = false;
    EXPECT_TRUE(AuditActions().isEmpty());

    // Cleared, then ticked again: each stored at once, without a question or a notice.
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        Forget();
        // The first pass clears the box ticked above and the second ticks it again, so each is a
        // real change and fires the handler.
        box->setChecked(ticked);
        // Ticked means the reminder is shown, so the stored HideReminder is the opposite of the
        // box.
        EXPECT_EQ(StoredStanding(quote), ticked ? Open : OpenHidden);
        EXPECT_EQ(MemoryStanding(quote), StoredStanding(quote));
        EXPECT_EQ(AuditActions(), QStringList("Edit Quotation Reminder - Q-00001"));
        EXPECT_FALSE(QFile::exists(NoticeFile()));
        ExpectReleased();
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // Bob holds the lock, then the database refuses the row: the box shows what is stored.
    ASSERT_TRUE(bob_->link.LockDatabase(false, "Options", false, false));
    answerer_.Answer(mrOK);
    // The loop ended with the box ticked and stored as shown, so the refused change has to return
    // to ticked.
    box->setChecked(false);
    EXPECT_TRUE(box->isChecked());
    // The release succeeds, so the refused attempt did not take the lock away from its holder.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);

    Exec("create trigger refuse before update on Quillmark "
         "begin select raise(abort, 'refused'); end");
    answerer_.Answer(mrOK);
    box->setChecked(false);
    EXPECT_EQ(answerer_.Shown().last(), StatusFailure);
    EXPECT_TRUE(box->isChecked());
    // Row and object still agree after both failures, so a later save cannot bring the refused
    // value back.
    EXPECT_EQ(StoredStanding(quote), Open);
    EXPECT_EQ(MemoryStanding(quote), Open);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}
