/*
 * Tests the wizard's last step, which shows an order's items, totals and changes to the catalogue
 * and on Finish stores it, writes PDF copies and offers a preview. NewRun builds a wizard run
 * around a known order, Step makes and shows the form once per run, and the tests press its real
 * buttons. Results are read from the trees, the database, the settings' next numbers and the PDF
 * folder. Dialog answers must be queued before the call that opens the dialog. A case that needs a
 * fresh form calls NewRun first, because Step otherwise returns the one it already made.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderItemRows.h"
#include "orderentry/uOrderWizardRun.h"
#include "PdfTools.h"
#include "Printers.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uOrderDocuments.h"

#include <memory>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <vector>

// The summary step of a new order, quotation, copy or conversion, and its Finish.
namespace {

// Ann Lee of Oak Ltd orders two hammers of the catalogue and a saw it lacks, sent by
// courier; the basics step proposed the number the order bears.
class CompleteOrderTest : public DatabaseTest {
protected:
    // The order matters: the database comes first, then the category whose ID the hammer needs,
    // then the customer and documents that NewRun refers to. After a fatal failure of the base
    // there is no database to insert into, hence the early return.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        settings_.TaxRate1Name = "VAT";
        settings_.TaxRate2Name = "Levy";
        settings_.PriceFormat = "#,##0.00";
        settings_.TaxFormat = "#,##0.00";
        settings_.TotalsFormat = "#,##0.00";
        settings_.DecimalSeparator = ".";
        settings_.ThousandSeparator = ",";
        // Off, so that Finish asks nothing unless a test turns the offer on; an unexpected
        // question would need an answer.
        settings_.PreviewOrderPrintout = false;
        tools_ = AddTestCategory("Tools");
        hammer_ = AddTestProduct("HAM-1", {{"Description", "Hammer"}, {"CategoryID", tools_}});
        customer_ = AddTestCustomer("Ann Lee", "Oak Ltd", {{"Salutation", "Ann"}});
        documents_ = std::make_unique<TOrderDocuments>(settings_);
        NewRun();
    }
    void TearDown() override
    {
        // The run goes first, since its forms work on the database that the base tears down and it
        // points to documents_. The printer name is shared by the whole process, so an override
        // has to be lifted here or it would reach later tests.
        run_.reset();
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        DatabaseTest::TearDown();
    }

    // A fresh wizard run whose order is a quotation when Quote is set.
    void NewRun(bool Quote = false)
    {
        run_ = std::make_unique<TOrderWizardRun>(settings_, nullptr);
        // The run gets a plain pointer; documents_ stays the owner and must outlive the run.
        run_->Documents = documents_.get();
        run_->frmMainAddAnOrder = std::make_unique<TfrmMainAddAnOrder>(settings_, nullptr);
        // The wizard's order lives in the basics form's working set, so this has to exist before
        // Order() is used below.
        run_->frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
        // As the basics step would have read them from the numbering file.
        settings_.NextInternalOrderNo = 5;
        // The next numbers match the numbers the order bears, 5 with W-00005 and 8 with Q-00008.
        // Setting them anew also undoes what a Finish in an earlier case advanced.
        settings_.NextQuoteNo = 8;
        TOrder& order = Order();
        order.CustomerID = customer_;
        order.FullName = "Ann Lee";
        order.CompanyName = "Oak Ltd";
        order.Salutation = "Ann";
        order.Quote = Quote;
        order.InternalOrderNo = Quote ? "" : "W-00005";
        order.QuoteNumber = Quote ? "Q-00008" : "";
        // Equal to the order's own number, which is how a proposal counts as kept; a test that
        // types another number changes the order and leaves this alone.
        run_->frmMainAddAnOrder->ProposedNumber = Quote ? "Q-00008" : "W-00005";
        // Dates are day counts: 46091 is 10 March 2026, the date that appears in the PDF's file
        // name.
        order.OrderCreationDate = 46091;
        order.QuoteDate = 46091;
        order.OrderDueDate = 46120;
        order.OrderCurrency = "£";
        // The ampersand here and in the saw's description shows whether text is escaped for the
        // HTML rows and left plain in the PDF.
        order.DeliveryPriceDescription = "Courier & Post";
        order.DeliveryCost = 5;
        order.Chart->AddStage("Ordered", false, false, false, false, false, "", 0, 0);
        order.Chart->AddStage("Dispatched", false, false, false, false, false, "", 0, 0);
        // The hammer has a product ID and the first tax ticked; the saw has ID 0, which makes it a
        // product the catalogue lacks. Net these are 20 and 1234.50.
        AddItem(hammer_, "HAM-1", "Hammer", "Tools", 10, 2).Tax1Used = true;
        AddItem(0, "SAW-1", "Saw & Blade", "Garden", 1234.5, 1);
    }

    // Fills in both tax rates but ticks neither tax. The returned reference is to the item in the
    // order, so a caller can go on to set its flags.
    TOrderItem& AddItem(int ProductID, const QString& Code, const QString& Description,
                        const QString& Category, double Price, int Quantity)
    {
        TOrderItem& item = AddOrderItem(Order());
        item.ProductID = ProductID;
        item.OrderCode = Code;
        item.Description = Description;
        item.CategoryName = Category;
        item.Price = Price;
        item.Quantity = Quantity;
        item.Tax1Rate = 20;
        item.Tax2Rate = 5;
        return item;
    }

    // Looks the order up in the current run at each call. A reference taken before NewRun refers
    // to the run that was replaced and must not be used after it.
    TOrder& Order() const { return *run_->WizardOrder(); }

    // The step, made once with Modes and shown.
    TfrmCompleteOrder& Step(const TWizardModes& Modes = {})
    {
        // Modes count just when the form is made. Later calls return the same form, even hidden
        // after Finish, so its result can still be read through Step().
        if (!run_->frmCompleteOrder) {
            run_->frmCompleteOrder = std::make_unique<TfrmCompleteOrder>(*run_, nullptr);
            run_->frmCompleteOrder->SetModes(Modes);
            run_->frmCompleteOrder->show();
        }
        return *run_->frmCompleteOrder;
    }

    // Back to step 3 and on to this step again.
    void ShowAgain()
    {
        TfrmCompleteOrder& step = Step();
        step.btnCancel->click();
        // Stops this helper alone if Back did not leave the step; the calling test goes on.
        ASSERT_EQ(step.result(), mrStepBack);
        step.show();
    }

    // The texts of a column of the summary's rows: the order row, its items, the totals.
    static QStringList Column(QTreeWidget* Tree, int Column)
    {
        // Each top-level row is followed by its children. With two items, entries 0 to 2 are the
        // order row and its items, and the totals begin at 3.
        QStringList texts;
        for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = Tree->topLevelItem(i);
            texts << row->text(Column);
            for (int c = 0; c < row->childCount(); ++c)
                texts << row->child(c)->text(Column);
        }
        return texts;
    }

    // Lists just the files at the top of the folder. A folder that does not exist gives an empty
    // list, so "no copies" needs no special case.
    static QStringList PdfCopies() { return QDir(PdfFolder).entryList({"*.pdf"}, QDir::Files); }

    // Members are destroyed from the last to the first, so the run goes before the documents and
    // settings it refers to.
    TSettings settings_;
    std::unique_ptr<TOrderDocuments> documents_;
    std::unique_ptr<TOrderWizardRun> run_;
    int tools_ = -1;
    int hammer_ = -1;
    int customer_ = -1;
};

// The items step itself supplies the expected rows, so the two lists cannot drift apart unnoticed.
// With 10% off, the hammers come to 18.00 and the saw to 1,111.05, together 1,129.05; delivery at
// 5.00, which is not discounted, makes 1,134.05.
TEST_F(CompleteOrderTest, TheItemRowsAreTheItemsStepsAndTheTotalsFollow)
{
    Order().OrderDiscount = 10;
    run_->frmAddASubItem = std::make_unique<TfrmAddASubItem>(*run_, nullptr);
    run_->frmAddASubItem->show();
    QTreeWidget* items = run_->frmAddASubItem->treePurchaseOrders;
    TfrmCompleteOrder& step = Step();
    QTreeWidget* summary = step.treePurchaseOrder;

    for (const int column : {ItemColumn::Text, ItemColumn::Price, ItemColumn::Tax1Amount,
                             ItemColumn::Tax2Amount, ItemColumn::Number}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Column(summary, column).mid(0, 3), Column(items, column));
    }
    QTreeWidgetItem* saw = summary->topLevelItem(0)->child(1);
    EXPECT_EQ(saw->text(ItemColumn::Text),
              "<html><font color=\"clGray\">1 x Saw &amp; Blade</font>");
    EXPECT_EQ(saw->text(ItemColumn::Price), "<html><font color=\"clNavy\">£1,111.05</font>");
    // The taxes as the items step set them, read-only here.
    QTreeWidgetItem* hammer = summary->topLevelItem(0)->child(0);
    EXPECT_EQ(hammer->checkState(ItemColumn::Tax1Used), Qt::Checked);
    EXPECT_EQ(saw->checkState(ItemColumn::Tax1Used), Qt::Unchecked);
    // The tick is shown as a state of the row, but the user must not be able to change it on the
    // summary.
    EXPECT_FALSE(hammer->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(hammer->text(ItemColumn::Tax1Rate), "20.0%");

    // The order row and three rows of totals; the items are children of the first.
    ASSERT_EQ(summary->topLevelItemCount(), 4);
    EXPECT_EQ(Column(summary, ItemColumn::Text).mid(3),
              QStringList({"<html>Net Subtotal:", "<html>Courier &amp; Post", "<html>Net Total:"}));
    const auto amount = [](const char* Text) {
        return QString("<html><strong><font color=\"clNavy\">£%1</font></strong>").arg(Text);
    };
    EXPECT_EQ(Column(summary, ItemColumn::Price).mid(3),
              QStringList({amount("1,129.05"), amount("5.00"), amount("1,134.05")}));
}

// A known customer whose salutation differs from the stored "Ann" shows that one change. With ID
// -1 the same person counts as new and gets three child rows.
TEST_F(CompleteOrderTest, TheChangeTreesShowTheCustomerAndTheProductsTheCatalogueLacks)
{
    const struct {
        const char* name;
        bool knownCustomer;
        int children;
    } cases[] = {{"existing customer, new salutation", true, 1}, {"new customer", false, 3}};
    std::vector<QImage> customerIcons;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        Order().Salutation = "Mrs Lee";
        if (!c.knownCustomer)
            Order().CustomerID = -1;
        TfrmCompleteOrder& step = Step();

        // An assertion, because the facts are dereferenced next and mean nothing if reading them
        // failed.
        ASSERT_TRUE(step.Facts() && step.Facts()->Ok());
        const TNewOrderFacts& facts = *step.Facts();
        EXPECT_EQ(facts.Customer.NewCustomer, !c.knownCustomer);
        ASSERT_EQ(step.treeCustomer->topLevelItemCount(), 1);
        QTreeWidgetItem* customer = step.treeCustomer->topLevelItem(0);
        EXPECT_EQ(customer->text(0), facts.CustomerNode.Text);
        EXPECT_TRUE(customer->isExpanded());
        ASSERT_EQ(customer->childCount(), c.children);
        for (int i = 0; i < c.children; ++i)
            EXPECT_EQ(customer->child(i)->text(0), facts.CustomerNode.Children[i]);
        EXPECT_TRUE(customer->child(0)->icon(0).isNull());
        ASSERT_FALSE(customer->icon(0).isNull());
        // Icons cannot be compared with each other, so they are rendered to images. The two cases
        // are compared after the loop: a new customer and a changed one must look different.
        customerIcons.push_back(customer->icon(0).pixmap(28, 24).toImage());

        // The hammer is known, the saw is queued as new.
        ASSERT_EQ(step.treeProducts->topLevelItemCount(), 2);
        EXPECT_EQ(step.treeProducts->topLevelItem(0)->text(0),
                  "<html>Tools, Hammer, HAM-1<br><font color=clGray>£10.00</font>");
        EXPECT_TRUE(step.treeProducts->topLevelItem(1)->text(0).startsWith(
            "<html><font color=clNavy><b>New </b></font>Garden, Saw &amp; Blade, SAW-1"));
        const QImage known = step.treeProducts->topLevelItem(0)->icon(0).pixmap(28, 24).toImage();
        const QImage added = step.treeProducts->topLevelItem(1)->icon(0).pixmap(28, 24).toImage();
        EXPECT_FALSE(known.isNull());
        // The known hammer and the queued saw need different icons, as the icon is part of how a
        // new product is told from an old one.
        EXPECT_NE(known, added);
        ASSERT_EQ(facts.NewProducts.size(), 1u);
        EXPECT_EQ(facts.NewProducts[0].OrderCode, "SAW-1");
    }
    ASSERT_EQ(customerIcons.size(), 2u);
    EXPECT_NE(customerIcons[0], customerIcons[1]);
}

TEST_F(CompleteOrderTest, TheCaptionsNameTheModeAndBackOrClosingLeaveTheStep)
{
    const struct {
        TWizardModes modes;
        const char* heading;
        const char* caption;
    } cases[] = {
        {{}, "Add a new Order: Summary", "Add a new Order"},
        {{.QuotationMode = true}, "Add a new Quotation: Summary", "Add a new Quotation"},
        {{.CopyMode = true}, "Edit a Copied Order: Summary", "Edit a Copied Order"},
        {{.CopyMode = true, .QuotationMode = true},
         "Edit a Copied Quotation: Summary",
         "Edit a Copied Quotation"},
        {{.CopyMode = true, .ConvertMode = true},
         "Convert Quotation to Customer Order: Summary",
         "Convert Quotation to Customer Order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        // The order has to be a quotation whenever the mode says so, since the number and the
        // form's wording belong together.
        NewRun(c.modes.QuotationMode);
        TfrmCompleteOrder& step = Step(c.modes);
        EXPECT_EQ(step.lblFormCaption->text(), c.heading);
        EXPECT_EQ(step.windowTitle(), c.caption);
        EXPECT_TRUE(step.btnFinish->isEnabled());
        EXPECT_EQ(step.treeProducts->topLevelItemCount(), 2);
    }
    TfrmCompleteOrder& step = Step();
    EXPECT_EQ(step.btnCancel->text(), "<< Back");
    step.btnCancel->click();
    EXPECT_EQ(step.result(), mrStepBack);
    step.show();
    // Clears the result left by the Back click, so that the next check can only be satisfied by
    // Escape itself.
    step.setResult(0);
    QTest::keyClick(&step, Qt::Key_Escape);
    EXPECT_EQ(step.result(), mrStepBack);
    step.show();
    // Escape acts as Back, but rejecting the dialog gives a result of its own, so the wizard can
    // tell going back from closing. None of the three ways out stores an order.
    step.reject();
    EXPECT_EQ(step.result(), mrStepClosed);
    EXPECT_EQ(RowCount("Quillmark"), 0);
}

TEST_F(CompleteOrderTest, ThePreviewDrawsTheOrdersChartOnItsOwnBackground)
{
    // A background other than the preview's, and a highlighted stage, to show what drawing the
    // preview changes in the order's chart and what it leaves.
    Order().Chart->BackgroundColor = 0xFFDAE2F4;
    Order().Chart->Stages.front()->Highlighted = true;
    TfrmCompleteOrder& step = Step();

    const QImage drawn = step.PreviewImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixel(0, 0), TfrmCompleteOrder::PreviewColour);
    QSet<QRgb> colours;
    // Every second pixel in both directions is enough to find more than two colours, which a bare
    // background would not have.
    for (int y = 0; y < drawn.height(); y += 2)
        for (int x = 0; x < drawn.width(); x += 2)
            colours << drawn.pixel(x, y);
    EXPECT_GT(colours.size(), 2); // the stages are drawn
    // The pixmap's image may come back in another pixel format, so it is converted before the
    // comparison.
    EXPECT_EQ(step.imgChart->pixmap().toImage().convertToFormat(drawn.format()), drawn);
    // The preview draws with the order's own chart, not a copy. Its background must be back and
    // its canvas released afterwards, while the highlight stays cleared.
    EXPECT_EQ(Order().Chart->BackgroundColor, 0xFFDAE2F4u);
    EXPECT_EQ(Order().Chart->Canvas, nullptr);
    EXPECT_FALSE(Order().Chart->Stages.front()->Highlighted);
    EXPECT_EQ(step.treePurchaseOrder->currentItem(), step.treePurchaseOrder->topLevelItem(0));
}

TEST_F(CompleteOrderTest, AfterBackTheSummaryShowsAndStoresWhatTheOrderNowHolds)
{
    TfrmCompleteOrder& step = Step();
    ASSERT_EQ(step.treePurchaseOrder->topLevelItem(0)->childCount(), 2);

    // Back in the items step the saw, queued as new, went and a chisel came.
    Order().Items.erase(Order().Items.begin() + 1);
    // Replaces the saw, already read as new at the first showing, by another product with ID 0.
    // The net is now 2 x 10 + 3 x 7 = 41.
    AddItem(0, "CHI-1", "Chisel", "Tools", 7, 3);
    ShowAgain();

    QTreeWidgetItem* root = step.treePurchaseOrder->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(1)->text(ItemColumn::Text),
              "<html><font color=\"clGray\">3 x Chisel</font>");
    EXPECT_EQ(step.treePurchaseOrder->topLevelItem(1)->text(ItemColumn::Price),
              "<html><strong><font color=\"clNavy\">£41.00</font></strong>");
    ASSERT_EQ(step.treeProducts->topLevelItemCount(), 2);
    EXPECT_TRUE(step.treeProducts->topLevelItem(1)->text(0).contains("Tools, Chisel, CHI-1"));

    step.btnFinish->click();
    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_EQ(RowCount("OrderItems"), 2);
    // The list of new products must have been read again on the second showing. Storing the first
    // one would add a saw that is no longer ordered.
    EXPECT_EQ(Scalar("select count(*) from Products where OrderCode='SAW-1'").toInt(), 0);
    EXPECT_EQ(Scalar("select count(*) from Products where OrderCode='CHI-1'").toInt(), 1);
}

// Finish advances just the series the number came from, and only if the proposal was kept: an
// order moves 5 to 6, a quotation 8 to 9. A typed number uses up nothing, so both stay.
TEST_F(CompleteOrderTest, FinishStoresTheOrderAndAdvancesTheSeriesOfAKeptProposal)
{
    const struct {
        const char* name;
        bool quote;
        bool keepNumber;
        int nextOrder, nextQuote;
    } cases[] = {
        {"order, proposal kept", false, true, 6, 8},
        {"order, number typed over", false, false, 5, 8},
        {"quotation, proposal kept", true, true, 5, 9},
        {"quotation, number typed over", true, false, 5, 8},
    };
    // The database is kept between the cases, so each Finish must bring the table to exactly one
    // row more.
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun(c.quote);
        if (!c.keepNumber)
            (c.quote ? Order().QuoteNumber : Order().InternalOrderNo) = "MINE-1";
        TfrmCompleteOrder& step = Step({.QuotationMode = c.quote});

        step.btnFinish->click();

        EXPECT_EQ(step.result(), mrStepNext);
        EXPECT_FALSE(step.isVisible());
        // Finish stays off after a successful store, so a second click cannot store the order
        // again.
        EXPECT_FALSE(step.btnFinish->isEnabled());
        EXPECT_EQ(RowCount("Quillmark"), ++stored);
        EXPECT_EQ(Scalar("select Quote from Quillmark where OrderID=:id", {{"id", Order().OrderID}})
                      .toInt(),
                  c.quote ? 1 : 0);
        EXPECT_EQ(settings_.NextInternalOrderNo, c.nextOrder);
        EXPECT_EQ(settings_.NextQuoteNo, c.nextQuote);
        EXPECT_EQ(answerer_.Shown(), QStringList());
    }
}

TEST_F(CompleteOrderTest, TheStoredOrdersPdfCopiesAreWritten)
{
    // The report's title becomes part of the file name expected below, after number, date and
    // company.
    settings_.CustomerOrderReportTitle1 = "Invoice";
    Step().btnFinish->click();
    ASSERT_EQ(Step().result(), mrStepNext);

    const QStringList copies = PdfCopies();
    ASSERT_FALSE(copies.isEmpty());
    const QString invoice = "W-00005-10-Mar-2026-Oak Ltd-Invoice-1.pdf";
    ASSERT_TRUE(copies.contains(invoice)) << copies.join(", ").toStdString();
    // That the file exists has been checked by now; only reading its text needs the external tool.
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = PdfToolOutput("pdftotext", {"-layout", PdfFolder + invoice, "-"});
    EXPECT_TRUE(text.contains("W-00005")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hammer"));
    // The ampersand is plain here, whereas the summary's rows carry it as an HTML entity.
    EXPECT_TRUE(text.contains("Saw & Blade"));
}

TEST_F(CompleteOrderTest, APreviewIsOfferedPerKindAndSettingAndNeedsNoPrinter)
{
    // An empty name stands for a machine without a default printer; nullopt, set again in
    // TearDown, ends the override instead.
    Printers::SetDefaultPrinterNameForTesting(QString());
    const struct {
        const char* name;
        bool quote;
        bool offer;
        int answer;
        const char* question;
        const char* title;
    } cases[] = {
        {"quotation, yes", true, true, mrYes, "Would you like to Preview your Quotation?",
         "Quotation"},
        {"order, yes", false, true, mrYes, "Would you like to Preview your Customer Order?",
         "Customer Order"},
        {"order, no", false, true, mrNo, "Would you like to Preview your Customer Order?", ""},
        {"not offered", false, false, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.PreviewOrderPrintout = c.offer;
        NewRun(c.quote);
        TfrmCompleteOrder& step = Step({.QuotationMode = c.quote});
        // The list of shown dialogs grows over all the cases, so each looks only at what came
        // after this point.
        const qsizetype before = answerer_.Shown().size();
        if (c.offer)
            answerer_.Answer(c.answer);
        QStringList previewed;
        if (c.answer == mrYes)
            answerer_.AnswerWith([&previewed](QDialog& Dialog) {
                auto* preview = qobject_cast<TCustomQRPreview*>(&Dialog);
                EXPECT_NE(preview, nullptr);
                if (preview)
                    for (const ReportPage& page : preview->Pages().pages)
                        for (const ReportDrawOp& op : page.ops)
                            previewed << op.text;
                return int(QDialog::Rejected);
            });

        step.btnFinish->click();

        // The order is stored and the step left whatever the answer was; the preview comes on top
        // of that.
        EXPECT_EQ(step.result(), mrStepNext);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        const QStringList shown = answerer_.Shown().mid(before);
        if (c.offer) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.first(), c.question);
        }
        // Yes brings two dialogs, the question and the preview; No brings one, and without the
        // offer there is none.
        EXPECT_EQ(shown.size(), (c.offer ? 1 : 0) + (c.answer == mrYes ? 1 : 0))
            << shown.join(" | ").toStdString();
        if (c.answer == mrYes) {
            EXPECT_TRUE(previewed.contains(c.title)) << previewed.join(" | ").toStdString();
            EXPECT_TRUE(previewed.join(" ").contains(c.quote ? "Q-00008" : "W-00005"));
        }
    }
}

// A trigger makes the insert of the order fail midway. Customers and products must then be as
// before, the order in memory must still look unsaved, no number may be used up and no PDF
// written, so that a second Finish can start from the same state.
TEST_F(CompleteOrderTest, ARefusedStoreKeepsTheStepOpenAndFinishAgainStoresOnce)
{
    TfrmCompleteOrder& step = Step();
    const int customers = RowCount("Customers");
    const int products = RowCount("Products");
    Exec("create trigger refuse before insert on Quillmark begin select raise(abort, 'refused "
         "here'); end");
    answerer_.Answer(mrOK);

    step.btnFinish->click();

    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("The Order could not be saved"));
    EXPECT_TRUE(step.isVisible());
    EXPECT_EQ(step.result(), 0);
    EXPECT_TRUE(step.btnFinish->isEnabled());
    EXPECT_EQ(RowCount("Quillmark"), 0);
    EXPECT_EQ(RowCount("Customers"), customers);
    EXPECT_EQ(RowCount("Products"), products);
    EXPECT_EQ(Order().OrderID, -1);
    EXPECT_EQ(Order().Items.size(), 2u);
    // Still 0, so the next attempt adds the saw to the catalogue again. An ID kept from the failed
    // attempt would point to a row that was not stored.
    EXPECT_EQ(Order().Items[1]->ProductID, 0);
    EXPECT_EQ(settings_.NextInternalOrderNo, 5);
    EXPECT_EQ(PdfCopies(), QStringList());

    Exec("drop trigger refuse");
    step.btnFinish->click();

    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(RowCount("OrderItems"), 2);
    // One more product, the saw, in spite of two attempts.
    EXPECT_EQ(RowCount("Products"), products + 1);
    EXPECT_EQ(settings_.NextInternalOrderNo, 6);
    EXPECT_FALSE(PdfCopies().isEmpty());
    step.btnFinish->click(); // disabled now
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(answerer_.Shown().size(), 1);
}

TEST_F(CompleteOrderTest, UnreadFactsAreReadAgainByFinishAndNeverStored)
{
    // With the table renamed, reading the facts fails as soon as the step shows. That is why the
    // answer is queued before the form is made.
    Exec("alter table Products rename to Products_gone");
    answerer_.Answer(mrOK);
    TfrmCompleteOrder& step = Step();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    const QString unreadable = "An error occurred while reading the Customer and Product details "
                               "of the Summary.";
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(unreadable));
    EXPECT_FALSE(step.Facts()->Ok());

    // Still unreadable: told again, nothing stored.
    answerer_.Answer(mrOK);
    // Finish reads the facts again before storing anything. As this fails too, the message returns
    // and the step stays open for another try.
    step.btnFinish->click();
    ASSERT_EQ(answerer_.Shown().size(), 2);
    EXPECT_TRUE(answerer_.Shown()[1].startsWith(unreadable));
    EXPECT_TRUE(step.isVisible());
    EXPECT_TRUE(step.btnFinish->isEnabled());

    // Readable again: the summary shows the facts first, the next Finish stores them.
    Exec("alter table Products_gone rename to Products");
    // This click only fills in the summary, so that the user sees what will be stored before
    // agreeing to it; the click after it does the storing.
    step.btnFinish->click();
    EXPECT_TRUE(step.Facts()->Ok());
    EXPECT_EQ(step.treeProducts->topLevelItemCount(), 2);
    EXPECT_EQ(RowCount("Quillmark"), 0);
    step.btnFinish->click();
    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(answerer_.Shown().size(), 2);
}

} // namespace
