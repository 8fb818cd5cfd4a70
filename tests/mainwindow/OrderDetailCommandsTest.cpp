/*
 * Drives the two commands btnNotesClick and btnEditInvoicesClick on a main window whose dialogs
 * are answered by scripted functions. A test shares the database, selects an order, queues the
 * dialog's script and then the answers to any messages in the order they will be asked, and calls
 * the command. The outcome is compared in several places that must agree: the stored row, the
 * order in memory, the audit rows, the notice file and, for notes, the PDF copies. ExpectReleased
 * closes the checks after a command.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderDetailCommands.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "OrderBuilders.h"
#include "orderentry/uInvoicesAndPayments.h"
#include "orderentry/uOrdersNotes.h"
#include "OrderTreeRows.h"
#include "PdfTools.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <string>

// The note editor and the invoiced and paid dialog of the selected order, each on the shared
// database with Bob, their windows answered here as the user fills them in.
namespace {

const char SaveFailure[] = "Unable to save the Notes for this Order.";
const char StatusFailure[] = "Error updating Order Information";
const char PaidNotInvoiced[] = "You have indicated that payment has been received for your "
                               "Order but no Invoice has been sent.  Do you wish to continue?";
const char Cancelled[] = "You cannot edit orders that have been Cancelled.  Please restore "
                         "this order first by selecting 'Restore this Order...' from the "
                         "Orders menu.";
const char NotSelected[] = "Please select an Order first.";

// The flags as one line: "invoiced=1@now paid=0@earlier".
std::string Invoicing(bool Invoiced, TDateTime InvoicedOn, bool Paid, TDateTime PaidOn)
{
    return QStringLiteral("invoiced=%1@%2 paid=%3@%4")
        .arg(int(Invoiced))
        .arg(DateText(InvoicedOn))
        .arg(int(Paid))
        .arg(DateText(PaidOn))
        .toStdString();
}

// These three serve as expected results and also as starting states:
// FinishStoresAndDatesWhatTheBoxesChanged compares against them to work out which flags to store
// first.
const std::string Neither = "invoiced=0@0 paid=0@0";
const std::string Both = "invoiced=1@earlier paid=1@earlier";
const std::string PaidOnly = "invoiced=0@0 paid=1@earlier";

using TNoteEdit = std::function<void(TfrmOrdersNotes&)>;
using TInvoicingEdit = std::function<void(TfrmInvoicesAndPayments&)>;

// Sets up an order, a quotation and a cancelled order for one customer, and offers scripts for the
// two dialogs together with readers for what was stored and what the window holds.
class OrderDetailCommandsTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int ann = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(ann, {{"InternalOrderNo", "W-00001"},
                                    {"CustomerOrderNo", "PO-1"},
                                    {"OrderNoteEntry", "Ring first"},
                                    {"OrderCreationDate", 46090}});
        quote_ = AddTestOrder(ann, {{"Quote", 1},
                                    {"QuoteNumber", "Q-00001"},
                                    {"CustomerReference", "REF-1"},
                                    {"OrderNoteEntry", "Ring first"},
                                    {"OrderCreationDate", 46091}});
        cancelled_ = AddTestOrder(
            ann,
            {{"InternalOrderNo", "W-00002"}, {"OrderCancelled", 1}, {"OrderCreationDate", 46092}});
        // The summary shows orders with items only.
        const int chair = AddTestProduct("CH-1", {{"CategoryID", AddTestCategory("Chairs")}});
        AddTestItem(order_, chair);
        AddTestItem(quote_, chair);
        // The rows above are inserted before the window starts, so they are there for the load
        // that follows.
        MainWindowFixture::StartWindow();
        // The load is called directly instead of waiting for the timer to fire.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        // Off by default here; the note tests turn it on again to see whether copies are written.
        window_->AutoSaveOrderPDF = false;
    }

    // The editor as it opened (caption and note), then Edit, which presses its buttons.
    void AnswerNotes(TNoteEdit Edit)
    {
        // The script runs later, inside the command, so Edit is captured by value. The cast to a
        // reference throws if some other dialog opens, which keeps a script from acting on the
        // wrong window.
        answerer_.AnswerWith([this, Edit](QDialog& Dialog) {
            auto& editor = dynamic_cast<TfrmOrdersNotes&>(Dialog);
            // Shown for real, so that a script can use isVisible() to tell whether a button left
            // the editor open.
            editor.show();
            openedAs_ = editor.lblFormCaption->text() + "|" + editor.txtOrderNoteEntry->text();
            Edit(editor);
            editor.hide();
            // The command receives the result the pressed button has set, as it would from a user.
            return editor.result();
        });
    }

    // The boxes as the dialog opened, then Edit, which presses its buttons.
    void AnswerInvoicing(TInvoicingEdit Edit)
    {
        answerer_.AnswerWith([this, Edit](QDialog& Dialog) {
            auto& dialog = dynamic_cast<TfrmInvoicesAndPayments&>(Dialog);
            dialog.show();
            openedAs_ = QStringLiteral("invoiced=%1 paid=%2")
                            .arg(int(dialog.cbInvoiced->isChecked()))
                            .arg(int(dialog.cbPaid->isChecked()));
            Edit(dialog);
            dialog.hide();
            return dialog.result();
        });
    }

    static QString StoredNote(int OrderID)
    {
        return Scalar("select OrderNoteEntry from Quillmark where OrderID=:id", {{"id", OrderID}})
            .toString();
    }
    // The order is looked up anew on each call, so the value is that of the object now in the
    // window's list. The order must be in that list.
    QString MemoryNote(int OrderID) const { return window_->OrderByID(OrderID)->OrderNoteEntry; }

    // Stores the flags of the order and reads the list again, the order selected.
    void SetInvoicing(int OrderID, bool Invoiced, TDateTime InvoicedOn, bool Paid, TDateTime PaidOn)
    {
        Exec("update Quillmark set OrderInvoiced=:isInvoiced, OrderInvoicedDate=:invoiceDate, "
             "OrderPaid=:isPaid, OrderPaidDate=:paymentDate where OrderID=:orderId",
             {{"isInvoiced", int(Invoiced)},
              {"invoiceDate", InvoicedOn},
              {"isPaid", int(Paid)},
              {"paymentDate", PaidOn},
              {"orderId", OrderID}});
        // The update went past the window, so the list is read again to bring memory in line with
        // the row before the command runs.
        window_->ReloadOrders();
        SelectOrder(OrderID);
    }
    static std::string StoredInvoicing(int OrderID)
    {
        QSqlQuery row = Exec("select OrderInvoiced, OrderInvoicedDate, OrderPaid, OrderPaidDate "
                             "from Quillmark where OrderID=:id",
                             {{"id", OrderID}});
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing row is
        // reported and the test goes on.
        EXPECT_TRUE(row.next());
        return Invoicing(row.value(0).toBool(), row.value(1).toDouble(), row.value(2).toBool(),
                         row.value(3).toDouble());
    }
    std::string MemoryInvoicing(int OrderID) const
    {
        const TOrder& order = *window_->OrderByID(OrderID);
        return Invoicing(order.OrderInvoiced, order.OrderInvoicedDate, order.OrderPaid,
                         order.OrderPaidDate);
    }

    // The PDF copies written so far; an older copy goes into the archive folder.
    static int PdfCount()
    {
        qsizetype count = 0;
        for (const QString& folder : {PdfFolder, PdfFolder + "Archive/"})
            count += QDir(folder).entryList({"*.pdf"}, QDir::Files).size();
        return int(count);
    }
    // The text of the newest copies of the order's documents.
    static QString NewestCopiesText()
    {
        // The archive is left out, so text from an older copy cannot satisfy the check for the new
        // note.
        QString text;
        for (const QString& name : QDir(PdfFolder).entryList({"*.pdf"}, QDir::Files))
            text += PdfToolOutput("pdftotext", {PdfFolder + name, "-"});
        return text;
    }

    // Starts the next command afresh: no notice, no audit rows.
    void Forget() const
    {
        QFile::remove(NoticeFile());
        Exec("delete from Audit");
    }
    static QString AuditActions()
    {
        // Joining all rows makes an unexpected second action visible in the comparison. With no
        // rows group_concat gives NULL, which reads as an empty string.
        return Scalar("select group_concat(Detail, '|') from Audit").toString();
    }

    int order_ = 0;
    int quote_ = 0;
    int cancelled_ = 0;
    // What the last scripted dialog showed when it opened, taken before its script changed
    // anything.
    QString openedAs_;
};

} // namespace

TEST_F(OrderDetailCommandsTest, TheNoteIsStoredAsTypedAndShownInMemoryAndTheNewCopies)
{
    ShareDatabase();
    window_->AutoSaveOrderPDF = true;
    // The typed notes contain both kinds of quotation mark, which would upset a statement put
    // together as text, and the empty ones clear the note. The caption follows
    // UseInternalOrderNumber, while the action names the order's own number either way: the second
    // case shows PO-1 but is logged as W-00001.
    const struct {
        const char* name;
        int* order;
        bool internalNumbers;
        QString typed;
        QString caption;
        QString action;
    } cases[] = {
        {"an order by its own number", &order_, true, R"(It's the "big" one)", "Notes for W-00001",
         "Edit Order Notes - W-00001"},
        {"an order by the customer's number", &order_, false, "", "Notes for PO-1",
         "Edit Order Notes - W-00001"},
        {"a quotation by its own number", &quote_, true, "Call 'Bo' \"now\"", "Notes for Q-00001",
         "Edit Quotation Notes - Q-00001"},
        // A quotation has a reference, no customer order number.
        {"a quotation by the customer's number", &quote_, false, "", "Notes for ",
         "Edit Quotation Notes - Q-00001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = *c.order;
        // Two cases share each order, so the note is put back and the list read again; otherwise
        // the second editor would open with what the first one stored.
        Exec("update Quillmark set OrderNoteEntry='Ring first' where OrderID=:id", {{"id", order}});
        window_->ReloadOrders();
        SelectOrder(order);
        window_->UseInternalOrderNumber = c.internalNumbers;
        Forget();
        // Counted before the command, as copies from earlier cases are still in the folders.
        const int pdfs = PdfCount();
        AnswerNotes([&c](TfrmOrdersNotes& Editor) {
            Editor.txtOrderNoteEntry->setText(c.typed);
            Editor.btnFinish->click();
        });

        btnNotesClick(*window_);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(openedAs_, c.caption + "|Ring first");
        EXPECT_EQ(StoredNote(order), c.typed);
        EXPECT_EQ(MemoryNote(order), c.typed);
        EXPECT_EQ(window_->tabOrderSummary->lblNotesNone->text(),
                  c.typed.isEmpty() ? "Notes - No" : "Notes - Yes");
        EXPECT_GT(PdfCount(), pdfs);
        // Reading a PDF needs an external tool, so the check is skipped where it is not available.
        // An empty note is left out because any text contains the empty string.
        if (HavePdfTools() && !c.typed.isEmpty()) {
            EXPECT_TRUE(NewestCopiesText().contains(c.typed));
        }
        EXPECT_EQ(AuditActions(), c.action);
        EXPECT_EQ(NoticedAction(), c.action);
        ExpectReleased();
    }
    // One "Notes" entry for each of the four cases and nothing else, so no message came up on the
    // way.
    EXPECT_EQ(answerer_.Shown(), QStringList(std::size(cases), "Notes"));
}

// The editor stays open after a note the database refused, until it is cancelled.
TEST_F(OrderDetailCommandsTest, CancelOrARefusedNoteKeepsTheStoredNote)
{
    ShareDatabase();
    window_->AutoSaveOrderPDF = true;
    SelectOrder(order_);
    // The plain cancel comes first, because the trigger made for the refused pass is not dropped
    // again.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "cancelled");
        if (refused)
            Exec("create trigger refuse before update of OrderNoteEntry on Quillmark "
                 "begin select raise(abort, 'refused'); end");
        Forget();
        AnswerNotes([refused](TfrmOrdersNotes& Editor) {
            Editor.txtOrderNoteEntry->setText("Leave at the gate");
            if (refused) {
                Editor.btnFinish->click();
                // A result of 0 and a visible window mean that Finish has not closed the editor;
                // the Cancel below does that in both passes.
                EXPECT_EQ(Editor.result(), 0);
                EXPECT_TRUE(Editor.isVisible());
            }
            Editor.btnCancel->click();
        });
        // Queued after the editor's script, because the message appears while that script is
        // running.
        if (refused)
            answerer_.Answer(mrOK);
        const qsizetype shown = answerer_.Shown().size();

        btnNotesClick(*window_);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        // The extra 1 skips the editor itself, which leaves the messages: one when refused, none
        // when cancelled.
        const QStringList messages = answerer_.Shown().mid(shown + 1);
        ASSERT_EQ(messages.size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(messages[0].startsWith(SaveFailure)) << messages[0].toStdString();
        }
        EXPECT_EQ(StoredNote(order_), "Ring first");
        EXPECT_EQ(MemoryNote(order_), "Ring first");
        // Saving copies is switched on, so the count of 0 shows that without a stored note no copy
        // is written.
        EXPECT_EQ(PdfCount(), 0);
        // Released as a change all the same.
        EXPECT_EQ(NoticedAction(), "Edit Order Notes - W-00001");
        ExpectReleased();
    }
}

TEST_F(OrderDetailCommandsTest, ANoteThatCannotBeReadOpensAnEmptyEditor)
{
    ShareDatabase();
    window_->UseInternalOrderNumber = true;
    SelectOrder(order_);
    // The note can no longer be read from the database, while the order in memory keeps its text.
    // The empty editor below shows that it is filled from the row and not from memory, and the
    // number in the caption is missing as well.
    Exec("alter table Quillmark rename column OrderNoteEntry to Note");
    AnswerNotes([](TfrmOrdersNotes& Editor) { Editor.btnCancel->click(); });

    btnNotesClick(*window_);

    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_EQ(openedAs_, "Notes for |");
    EXPECT_EQ(MemoryNote(order_), "Ring first");
    ExpectReleased();
}

TEST_F(OrderDetailCommandsTest, FinishStoresAndDatesWhatTheBoxesChanged)
{
    ShareDatabase();
    // Next sets a date to now just for a box that differs from the stored flag when it is ticked.
    // Starting from PaidOnly the dialog ticks invoiced by itself, so that date becomes now while
    // the payment keeps its earlier one. Clearing a box leaves its old date in place. Invoiced may
    // be cleared with paid still ticked, but only after the question is answered with Yes.
    const struct {
        const char* name;
        std::string stored;
        TInvoicingEdit edit;
        std::vector<int> answers; // to the question, each time it is asked
        QString opened;
        std::string after;
    } cases[] = {
        {"ticking paid ticks invoiced",
         Neither,
         [](TfrmInvoicesAndPayments& Dialog) {
             Dialog.cbPaid->click();
             EXPECT_TRUE(Dialog.cbInvoiced->isChecked());
             Dialog.btnNext->click();
         },
         {},
         "invoiced=0 paid=0",
         "invoiced=1@now paid=1@now"},
        {"paid but not invoiced opens with both ticked",
         PaidOnly,
         [](TfrmInvoicesAndPayments& Dialog) { Dialog.btnNext->click(); },
         {},
         "invoiced=1 paid=1",
         "invoiced=1@now paid=1@earlier"},
        {"clearing invoiced asks, No stays open, Yes stores",
         Both,
         [](TfrmInvoicesAndPayments& Dialog) {
             Dialog.cbInvoiced->click();
             Dialog.btnNext->click();
             EXPECT_EQ(Dialog.result(), 0);
             EXPECT_TRUE(Dialog.isVisible());
             EXPECT_FALSE(Dialog.cbInvoiced->isChecked());
             Dialog.btnNext->click();
         },
         {mrNo, mrYes},
         "invoiced=1 paid=1",
         "invoiced=0@earlier paid=1@earlier"},
        {"clearing paid keeps its date",
         Both,
         [](TfrmInvoicesAndPayments& Dialog) {
             Dialog.cbPaid->click();
             Dialog.btnNext->click();
         },
         {},
         "invoiced=1 paid=1",
         "invoiced=1@earlier paid=0@earlier"},
        {"cancel",
         Neither,
         [](TfrmInvoicesAndPayments& Dialog) {
             Dialog.cbPaid->click();
             Dialog.btnCancel->click();
         },
         {},
         "invoiced=0 paid=0",
         Neither},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the starting text back into flags: Both gives invoiced and paid, PaidOnly gives
        // paid alone, and Neither gives none. A flag that is off gets the date 0.
        const bool invoiced = c.stored == Both;
        const bool paid = c.stored != Neither;
        SetInvoicing(order_, invoiced, invoiced ? EarlierDay : 0, paid, paid ? EarlierDay : 0);
        Forget();
        AnswerInvoicing(c.edit);
        // Queued behind the dialog's script, which uses them up as it presses Next: first No, then
        // Yes in the case that asks twice.
        for (const int answer : c.answers)
            answerer_.Answer(answer);
        const qsizetype shown = answerer_.Shown().size();

        btnEditInvoicesClick(*window_);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        // The question must appear as often as answers were given, twice in one case and not at
        // all in the others.
        EXPECT_EQ(answerer_.Shown().mid(shown + 1),
                  QStringList(qsizetype(c.answers.size()), PaidNotInvoiced));
        EXPECT_EQ(openedAs_, c.opened);
        EXPECT_EQ(StoredInvoicing(order_), c.after);
        EXPECT_EQ(MemoryInvoicing(order_), c.after);
        // The notice is left after Cancel too, although that case changes nothing.
        EXPECT_EQ(NoticedAction(), "Update Invoices and Payments - W-00001");
        ExpectReleased();
    }
}

TEST_F(OrderDetailCommandsTest, AStatusTheDatabaseRefusedLeavesTheOrderAsItsRow)
{
    ShareDatabase();
    SelectOrder(order_);
    // raise(abort) undoes the whole statement, so the invoiced flag written along with paid is not
    // stored either.
    Exec("create trigger refuse before update of OrderPaid on Quillmark "
         "begin select raise(abort, 'refused'); end");
    AnswerInvoicing([](TfrmInvoicesAndPayments& Dialog) {
        Dialog.cbPaid->click();
        Dialog.btnNext->click();
    });
    answerer_.Answer(mrOK);

    btnEditInvoicesClick(*window_);

    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_EQ(answerer_.Shown().last(), StatusFailure);
    EXPECT_EQ(StoredInvoicing(order_), Neither);
    // The dialog had both boxes ticked; after the refusal the order in memory must not keep them.
    EXPECT_EQ(MemoryInvoicing(order_), Neither);
    EXPECT_EQ(NoticedAction(), "Update Invoices and Payments - W-00001");
    ExpectReleased();
}

TEST_F(OrderDetailCommandsTest, ACancelledOrderOrNoSelectionOpensNoDialog)
{
    ShareDatabase();
    SelectOrder(cancelled_);
    answerer_.Answer(mrOK);

    btnEditInvoicesClick(*window_);

    // The whole list is compared, so this message is the only window and the dialog was not
    // opened.
    EXPECT_EQ(answerer_.Shown(), QStringList(Cancelled));
    // Refused under the lock, which goes without the update notice.
    EXPECT_EQ(AuditActions(), "Update Invoices and Payments - W-00002");
    EXPECT_FALSE(QFile::exists(NoticeFile()));
    ExpectReleased();

    OrderTreeRows::Unselect(*window_);
    // Both commands have the same signature, so one loop can check that each refuses when nothing
    // is selected.
    for (const auto command : {btnNotesClick, btnEditInvoicesClick}) {
        answerer_.Answer(mrOK);
        command(*window_);
        EXPECT_EQ(answerer_.Shown().last(), NotSelected);
    }
    EXPECT_EQ(answerer_.Unanswered(), 0);
    // Still the single row from the cancelled order: without a selection neither command gets as
    // far as the audit.
    EXPECT_EQ(AuditActions(), "Update Invoices and Payments - W-00002");
    ExpectReleased();
}
