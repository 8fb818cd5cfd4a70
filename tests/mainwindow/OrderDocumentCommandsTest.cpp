/*
 * Drives the main window's view, print and show-PDF commands against a small database holding an
 * order, a quotation and a cancelled order, then checks what was displayed, what was locked and
 * which files exist. A test selects an order, queues its answers and then runs a command, because
 * the commands act on the selection and open dialogs that wait for a reply. A queued handler runs
 * while its dialog is open, so page text and lock state can be read in the middle of a command.
 * The findings come back through the fixture's fields, the list of dialogs shown and the list of
 * opened paths.
 */
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderDocumentCommands.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "PdfTools.h"
#include "Printers.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uOrderDocuments.h"
#include "reports/uReportOrderDetails.h"
#include "reports/uReportPurchaseOrders.h"
#include "SharedMainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidget>

// Viewing and printing the documents of the selected order, and opening their PDF copies.
namespace {

class OrderDocumentCommandsTest : public SharedMainWindowFixture {
protected:
    // The three orders are inserted before the window starts and loads, so the tree built here
    // already holds them. A fixed default printer name keeps the tests independent of the printers
    // on the machine that runs them.
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddDocumentOrder(customer, {{"InternalOrderNo", "W-00001"}});
        quote_ = AddDocumentOrder(
            customer, {{"Quote", true}, {"QuoteNumber", "Q-00001"}, {"QuoteDate", 46090}});
        cancelled_ =
            AddDocumentOrder(customer, {{"InternalOrderNo", "W-00002"}, {"OrderCancelled", true}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->LoadOrders(false));
        window_->BuildOrderTree();
        Printers::SetDefaultPrinterNameForTesting(QString("Office"));
    }
    void TearDown() override
    {
        // The name is set without any object, so it has to be withdrawn here or it would outlast
        // the test. std::nullopt is not the same as an empty name, which a test below uses to
        // stand for having no default printer.
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        SharedMainWindowFixture::TearDown();
    }

    // Inserts an order with enough to fill a document: its own one-stage chart, dates, a currency
    // and one item of quantity 2 at price 10. Returns the new order's key.
    static int AddDocumentOrder(int Customer, QVariantMap Columns)
    {
        const int chart = InsertRow("States", {{"State1Text", "Make"}});
        // Inserting a map into a map replaces the values of keys they share, so these four columns
        // win over whatever the caller passed. Dates count days from 30 December 1899: 46091 is
        // 10-Mar-2026, the date in the order file names expected below, and 46090 is the day
        // before, used for quotations.
        Columns.insert({{"MasterStatesID", chart},
                        {"OrderCreationDate", 46091},
                        {"OrderDueDate", 46200},
                        {"OrderCurrency", "$"}});
        const int order = AddTestOrder(Customer, Columns);
        AddTestItem(order, AddTestProduct("P-1", {{"Description", "Widget"}}),
                    {{"Quantity", 2}, {"Price", 10}});
        return order;
    }

    // The captions depend on whether an order or a quotation is selected, so they are brought up
    // to date straight after the selection changes.
    void Select(int OrderID) const
    {
        OrderTreeRows::Select(*window_, OrderTreeRows::Of(*window_, OrderID));
        window_->UpdateViewPrintMenuCaptions();
    }

    // Answers the next preview: notes what it shows and the lock held meanwhile.
    void AnswerPreview()
    {
        // The handler is stored now and runs later, when the command opens its dialog. It leaves
        // its findings in fields because the test can look at them only after the command has
        // returned.
        answerer_.AnswerWith([this](QDialog& Dialog) {
            auto* preview = qobject_cast<TCustomQRPreview*>(&Dialog);
            // An EXPECT does not stop the handler, so the pointer is still tested before the pages
            // are read.
            EXPECT_NE(preview, nullptr);
            previewTexts_.clear();
            if (preview)
                for (const ReportPage& page : preview->Pages().pages)
                    for (const ReportDrawOp& op : page.ops)
                        previewTexts_ << op.text;
            // Read from the lock file itself while the preview is still open. Once the command has
            // returned the lock is gone, and this text could no longer be seen.
            lockDuringPreview_ = IniFile(LockFile()).readString("Lock", "Action");
            return int(QDialog::Rejected);
        });
    }

    // Answers the next printer set-up: prints to a PDF file, or cancels.
    void AnswerPrinterSetup(bool Accept, const QString& PdfPath = {})
    {
        // Both values are captured by copy, since the handler outlives this call.
        answerer_.AnswerWith([Accept, PdfPath](QDialog& Dialog) {
            EXPECT_EQ(Dialog.objectName(), "PrinterSetupDialog1");
            // Sending the output to a PDF file lets a test read back what was printed, with no
            // printer involved.
            if (auto* print = qobject_cast<QPrintDialog*>(&Dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(PdfPath);
            }
            return int(Accept ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    // Checks both sides of the lock: the window's own nesting count and the file that other users
    // see.
    void ExpectLockFree() const
    {
        EXPECT_EQ(window_->LockDepth(), 0);
        EXPECT_FALSE(QFile::exists(LockFile()));
    }

    int order_ = 0;
    int quote_ = 0;
    int cancelled_ = 0;
    QStringList previewTexts_;
    QString lockDuringPreview_;
};

TEST_F(OrderDocumentCommandsTest, ViewItemsPreviewEachDocumentUnderTheLock)
{
    ShareDatabase();
    const struct {
        // Points at a fixture field holding an order's key, which is read when the case runs.
        int* record;
        const char* item;
        QString title;
        QString lock;
        QString footer;
    } cases[] = {
        {&order_, "tbiMenuViewOrder1", "Customer Order", "View an Order - W-00001",
         "W-00001-10-Mar-2026-Oak Ltd-Customer Order-1.pdf"},
        {&order_, "tbsRightMenuViewOrder2", "Packing List", "View an Order - W-00001",
         "W-00001-10-Mar-2026-Oak Ltd-Packing List-1.pdf"},
        {&order_, "tbiMenuViewOrder3", "Invoice", "View an Order - W-00001",
         "W-00001-10-Mar-2026-Oak Ltd-Invoice-1.pdf"},
        {&quote_, "tbsRightMenuViewOrder1", "Quotation", "View a Quotation - Q-00001",
         "Q-00001-09-Mar-2026-Oak Ltd-Quotation-1.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Select(*c.record);
        AnswerPreview();
        Run(c.item);
        // The list must hold a text equal to the whole title or footer; a drawn text that merely
        // includes it would not count. The "-1" ending the footer is the copy number, with no
        // earlier copy put in the PDF folder.
        EXPECT_TRUE(previewTexts_.contains(c.title));
        EXPECT_TRUE(previewTexts_.contains(c.footer));
        EXPECT_EQ(lockDuringPreview_, c.lock);
        EXPECT_EQ(NoticedAction(), "") << "viewing changes nothing";
        ExpectLockFree();
    }
}

TEST_F(OrderDocumentCommandsTest, QuotationsOfferOnlyTheirOneDocument)
{
    Select(quote_);
    // The arrays count from 0 while the item names count from 1, so index 2 here and
    // "tbiMenuPrintOrder3" both mean the invoice. A quotation keeps index 0, with its caption
    // changed, and hides the others.
    EXPECT_EQ(window_->tbiMenuViewOrder[0]->text(), "View (Quotation)...");
    EXPECT_FALSE(window_->tbiMenuViewOrder[1]->isVisible());
    EXPECT_FALSE(window_->tbiPopupPrintOrder[2]->isVisible());
    Select(order_);
    EXPECT_EQ(window_->tbiPopupPrintOrder[2]->text(), "Print (Invoice)...");
    EXPECT_TRUE(window_->tbiPopupPrintOrder[2]->isVisible());
    EXPECT_TRUE(window_->MenuItem("tbiMenuPrintOrder3")->isEnabled());
}

TEST_F(OrderDocumentCommandsTest, InvoicePrintsWithTheNumberOfItsSavedCopy)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "the poppler tools are not installed";
    ShareDatabase();
    Select(order_);
    // Copy 2 is the one in the PDF folder after the second save.
    ASSERT_TRUE(QDir().mkpath(PdfFolder));
    // The file's name is what counts here, as it carries the copy number the printed invoice has
    // to show.
    WriteFile(PdfFolder + "W-00001-10-Mar-2026-Oak Ltd-Invoice-2.pdf", "%PDF-1.4");
    const QString printed = TempPath("printed.pdf");
    // Answers are queued in the order the dialogs appear: the printer set-up first, then the
    // notice that printing has begun.
    AnswerPrinterSetup(true, printed);
    answerer_.Answer(mrOK); // "The Report is now being Printed."
    Run("tbiMenuPrintOrder3");
    const QString text = PdfToolOutput("pdftotext", {"-layout", printed, "-"});
    // Copy 2 is what makes this check tell something. The file name begins "W-00001-10-Mar", so a
    // search for "W-00001-1" would succeed on the name alone, while "W-00001-2" has to come from
    // the invoice number.
    EXPECT_TRUE(text.contains("W-00001-2"));
    EXPECT_TRUE(text.contains("W-00001-10-Mar-2026-Oak Ltd-Invoice-2.pdf"));
    EXPECT_TRUE(answerer_.Shown().last().contains("now being Printed"));
    ExpectLockFree();
}

TEST_F(OrderDocumentCommandsTest, CommandsThatStopBeforeTheDocument)
{
    // No selection.
    OrderTreeRows::Unselect(*window_);
    window_->treePurchaseOrdersAfterSelectionChange();
    answerer_.Answer(mrOK);
    tbiMenuViewOrderClick(*window_, 1);
    EXPECT_EQ(answerer_.Shown().last(), "Please select an Order first.");

    // A cancelled order, for both commands.
    Select(cancelled_);
    // Viewing and printing have the same signature, so one loop covers both. The argument 1 picks
    // the first document, the Customer Order.
    for (const auto run : {tbiMenuViewOrderClick, tbiMenuPrintOrderClick}) {
        answerer_.Answer(mrOK);
        run(*window_, 1);
        EXPECT_TRUE(answerer_.Shown().last().startsWith(
            "You cannot Print Customer Orders/Quotations that have been Cancelled."));
        ExpectLockFree();
    }

    // The printer set-up cancelled: nothing printed.
    Select(order_);
    // The set-up is the one dialog answered here; no reply is queued for a printing notice, since
    // none should follow.
    AnswerPrinterSetup(false);
    tbiMenuPrintOrderClick(*window_, 1);
    ExpectLockFree();

    // No default printer: printing is refused, viewing still works.
    Printers::SetDefaultPrinterNameForTesting(QString());
    answerer_.Answer(mrOK);
    tbiMenuPrintOrderClick(*window_, 1);
    EXPECT_TRUE(answerer_.Shown().last().contains("unable to detect a Default Printer"));
    AnswerPreview();
    tbiMenuViewOrderClick(*window_, 1);
    EXPECT_TRUE(previewTexts_.contains("Customer Order"));
}

TEST_F(OrderDocumentCommandsTest, AColleaguesLockRefusesViewAndPrint)
{
    ShareDatabase();
    // Bob's lock has to be taken before the commands run, and its action text is what the in-use
    // window must quote.
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    Select(order_);
    for (const auto run : {tbiMenuViewOrderClick, tbiMenuPrintOrderClick}) {
        answerer_.Answer(mrOK); // the in-use window, and no other
        run(*window_, 1);
        EXPECT_TRUE(answerer_.Shown().last().contains("Bob\nEdit an Order"));
        // Just the window's own count is checked, because the lock file rightly exists: it is
        // Bob's.
        EXPECT_EQ(window_->LockDepth(), 0);
    }
    // The refused commands must leave Bob's lock as it was, so it still names him and he can
    // release it himself.
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

TEST_F(OrderDocumentCommandsTest, ViewPdfOpensTheNewestCopyOrOffersOne)
{
    ASSERT_TRUE(QDir().mkpath(PdfFolder));
    const QString invoice2 = PdfFolder + "W-00001-10-Mar-2026-Oak Ltd-Invoice-2.pdf";
    WriteFile(PdfFolder + "W-00001-10-Mar-2026-Oak Ltd-Invoice-1.pdf", "%PDF");
    WriteFile(invoice2, "%PDF");
    Select(order_);

    // Found: opened in the desktop's viewer.
    btnShowOrderDocumentPDFClick(*window_, 3);
    // Copies 1 and 2 are both present, and the command must choose copy 2.
    EXPECT_EQ(opened_, QStringList{invoice2});

    // The viewer fails to start.
    openerFails_ = true;
    answerer_.Answer(mrOK);
    btnShowOrderDocumentPDFClick(*window_, 3);
    EXPECT_TRUE(answerer_.Shown().last().startsWith("Unable to start the default PDF Viewer"));
    openerFails_ = false;

    // None yet: declined, then accepted, which writes the copies and opens the new one.
    answerer_.Answer(mrNo);
    btnShowOrderDocumentPDFClick(*window_, 1);
    EXPECT_TRUE(answerer_.Shown().last().contains(
        "unable to locate the Customer Order PDF for this Order."));
    // The two entries are the successful opening and the attempt that failed to start, which is
    // recorded as well. Declining the offer adds none.
    EXPECT_EQ(opened_.size(), 2);
    answerer_.Answer(mrYes);
    btnShowOrderDocumentPDFClick(*window_, 1);
    // Copies are numbered separately for each document: two invoices exist, yet the first Customer
    // Order copy gets number 1.
    EXPECT_EQ(opened_.last(), PdfFolder + "W-00001-10-Mar-2026-Oak Ltd-Customer Order-1.pdf");
    EXPECT_TRUE(QFile::exists(opened_.last()));

    // A quotation has no order documents to make.
    Select(quote_);
    answerer_.Answer(mrOK);
    btnShowOrderDocumentPDFClick(*window_, 2);
    EXPECT_TRUE(answerer_.Shown().last().contains("as you have a Quotation selected"));

    // Its own document is offered, and an order cannot make one.
    answerer_.Answer(mrYes);
    btnShowQuotePDFClick(*window_);
    EXPECT_EQ(opened_.last(), PdfFolder + "Q-00001-09-Mar-2026-Oak Ltd-Quotation-1.pdf");
    Select(order_);
    answerer_.Answer(mrOK);
    btnShowQuotePDFClick(*window_);
    EXPECT_TRUE(answerer_.Shown().last().contains("as you have a Customer Order selected"));

    // Cancelled orders are refused.
    Select(cancelled_);
    answerer_.Answer(mrOK);
    btnShowOrderDocumentPDFClick(*window_, 3);
    EXPECT_TRUE(answerer_.Shown().last().startsWith("You cannot view the Invoice PDF"));
}

TEST_F(OrderDocumentCommandsTest, QuotationPdfPaths)
{
    ASSERT_TRUE(QDir().mkpath(PdfFolder));
    const int customer = AddTestCustomer("Bea Elm", "Elm Ltd");
    const int cancelledQuote = AddDocumentOrder(
        customer, {{"Quote", true}, {"QuoteNumber", "Q-00002"}, {"OrderCancelled", true}});
    // A quotation whose item is listed, so that the summary shows it.
    const int quote =
        AddTestOrder(customer, {{"Quote", true},
                                {"QuoteNumber", "Q-00003"},
                                {"QuoteDate", 46090},
                                {"MasterStatesID", InsertRow("States", {{"State1Text", "Make"}})},
                                {"OrderCurrency", "$"}});
    AddTestItem(
        quote,
        AddTestProduct("P-2", {{"Description", "Loaf"}, {"CategoryID", AddTestCategory("Bread")}}),
        {{"Quantity", 1}, {"Price", 4}});
    // These orders were added after the fixture loaded its list, so the list and tree are read
    // again before anything can be selected.
    ASSERT_TRUE(window_->LoadOrders(false));
    window_->BuildOrderTree();
    // The label is read afresh at each call, because its text changes as copies are written.
    const auto quoteLabel = [this] {
        return window_->findChild<QLabel*>("lblQuoteFilename")->text();
    };

    // A cancelled quotation is refused.
    Select(cancelledQuote);
    answerer_.Answer(mrOK);
    btnShowQuotePDFClick(*window_);
    EXPECT_EQ(answerer_.Shown().last(),
              "You cannot view the Quotation PDF for Quotations/Customer Orders that have been "
              "Cancelled.  Please restore this order first by selecting 'Restore this Order...' "
              "from the Orders menu.");

    // None found: declined, nothing is written.
    Select(quote);
    EXPECT_EQ(quoteLabel(), "None Found");
    answerer_.Answer(mrNo);
    btnShowQuotePDFClick(*window_);
    EXPECT_EQ(answerer_.Shown().last(),
              "Quillmark was unable to locate a PDF for this Quotation.  \r\n\r\nWould you like "
              "to create and view a new PDF for this Order?");
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(QDir(PdfFolder).isEmpty(QDir::Files));

    // Accepted while no copies are saved: still none.
    window_->AutoSaveOrderPDF = false;
    // Two dialogs follow: the offer, accepted, and then the notice that no PDF could be made. With
    // saving of copies switched off there is no file to open.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    btnShowQuotePDFClick(*window_);
    EXPECT_EQ(answerer_.Shown().last(),
              "Quillmark was unable to create a PDF for this Quotation.  Please contact Support "
              "if this problem reoccurs.");
    EXPECT_TRUE(opened_.isEmpty());

    // Accepted: the copy is written, listed on the summary and opened.
    window_->AutoSaveOrderPDF = true;
    // The date comes from QuoteDate 46090, and the number is 1 because neither attempt above wrote
    // a file.
    const QString copy = PdfFolder + "Q-00003-09-Mar-2026-Elm Ltd-Quotation-1.pdf";
    answerer_.Answer(mrYes);
    btnShowQuotePDFClick(*window_);
    EXPECT_EQ(opened_, QStringList{copy});
    EXPECT_EQ(quoteLabel(), QFileInfo(copy).fileName());

    // Found: opened without a question.
    const qsizetype shown = answerer_.Shown().size();
    btnShowQuotePDFClick(*window_);
    // The extra parentheses keep the comma in the braces from being read as separating macro
    // arguments.
    EXPECT_EQ(opened_, (QStringList{copy, copy}));
    EXPECT_EQ(answerer_.Shown().size(), shown);
}

TEST_F(OrderDocumentCommandsTest, PrintSetupAppliesThePaperSizeWhateverTheDialogReturned)
{
    window_->EnableCommands(true);
    // The expected paper alternates between Letter and A4, so from the second case on the set-up
    // must change what the case before left behind. The last case shows that this happens after a
    // cancelled dialog too.
    const struct {
        bool accepted;
        int paperSize;
        ReportPaper paper;
    } cases[] = {{false, 1, ReportPaper::Letter},
                 {true, 0, ReportPaper::A4},
                 {true, 1, ReportPaper::Letter},
                 {false, 2, ReportPaper::A4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paperSize);
        window_->PaperSize = c.paperSize;
        AnswerPrinterSetup(c.accepted);
        Run("tbiPrintSetup");
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(window_->OrderDocuments->frmReportOrderDetails->Document.setup.paper, c.paper);
        EXPECT_EQ(window_->frmReportPurchaseOrders->Document.setup.paper, c.paper);
    }
}

TEST_F(OrderDocumentCommandsTest, PrintSetupIsConfirmedWithOKAndPrintsNothing)
{
    window_->EnableCommands(true);
    const QString target = TempPath("printed.pdf");
    QString confirm;
    answerer_.AnswerWith([&](QDialog& Dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&Dialog);
        EXPECT_NE(print, nullptr);
        if (print) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(target);
        }
        // Finds the caption of the accepting button by its role, so a button labelled "Print"
        // would be caught here.
        for (QDialogButtonBox* box : Dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    confirm = button->text();
        return int(QDialog::Accepted);
    });
    Run("tbiPrintSetup");
    EXPECT_EQ(confirm.toStdString(), "OK");
    // The set-up dialog itself is the one entry.
    EXPECT_EQ(answerer_.Shown().size(), 1) << "no notice of printing";
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
