/*
 * Drives the order wizard from its menu items to the database, with scripted handlers standing in
 * for the user. Each test first queues one handler per dialog, in the order the dialogs will open,
 * then calls Run, which uses them up while the wizard is running. The helpers queue the usual
 * steps; a test that needs something special queues its own lambda. Results are then checked in
 * the stored rows and in the window's CurrentOrder, and Unanswered() must be 0, since a leftover
 * handler means that a step never opened.
 */
#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uProductsTree.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"
#include "orderentry/uStageTabs.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

// A new order and a new quotation entered through the menu items and the four real steps,
// as a user fills them in, then listed, selected and their first stage ticked.
namespace {

class OrderWizardEndToEndTest : public SharedMainWindowFixture {
protected:
    // The rows go in before the base StartWindow, so the window starts on a database that already
    // has them. One row of each kind is flagged as default, with separate default templates for
    // orders and quotations, because the helpers press Next without choosing any of these.
    void StartWindow() override
    {
        InsertRow("Currencies", {{"CurrencySymbol", "$"}, {"CurrencyDefault", true}});
        InsertRow("Carriers", {{"CompanyName", "Normal Delivery"}, {"CarrierDefault", true}});
        InsertRow("PaymentMethod",
                  {{"PaymentMethodDescription", "Account"}, {"PaymentMethodDefault", true}});
        InsertRow("Authorisers", {{"AuthoriserName", "Tess Tester"}, {"AuthoriserDefault", true}});
        InsertRow("OrderTemplates", {{"OrderTemplateName", "Workshop"},
                                     {"State1Text", "Confirm"},
                                     {"State2Text", "Make"},
                                     {"OrderTemplateDefault", true}});
        InsertRow("OrderTemplates", {{"OrderTemplateName", "Offer"},
                                     {"State1Text", "Send Quotation"},
                                     {"QuoteTemplate", true},
                                     {"QuoteTemplateDefault", true}});
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        product_ = AddTestProduct("F-810", {{"Description", "Oak table"},
                                            {"Price", 640},
                                            {"PriceCurrency1", "$"},
                                            {"CategoryID", AddTestCategory("Furniture")}});
        MainWindowFixture::StartWindow();
        // A failed ASSERT returns from this function at once, so the settings below would stay
        // unset.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->CompanyTel = "01632 960000";
        window_->PreviewOrderPrintout = false;
        window_->AutoSaveOrderPDF = false;
    }

    // The basics: the customer, a description and the customer's number; Next.
    void FillBasics(const QString& Description)
    {
        // Description is captured by value: the handler runs later, inside Run, when a temporary
        // made from a literal such as "Dining set" is already gone.
        answerer_.AnswerWith([Description](QDialog& Dialog) {
            // A cast to a reference throws std::bad_cast if another dialog opens here, so a step
            // out of order can't pass unnoticed.
            auto& step = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
            step.show();
            // Takes the first row of the list, which the tests expect to be customer_, even where
            // a second customer exists.
            step.treeContactList->setCurrentItem(step.treeContactList->topLevelItem(0));
            step.edOrderName->setText(Description);
            step.txtCustomerOrderNo->setText("PO-7781");
            step.btnNextClick();
            step.hide();
            return step.result();
        });
    }

    enum class ThenPress { Next, Back };

    // Two of the product at its price; then Next, or Back.
    void FillItems(ThenPress Then = ThenPress::Next)
    {
        // The price given here must match the 640 stored for the product in StartWindow, or the
        // selection fails.
        answerer_.AnswerWith([this, Then](QDialog& Dialog) {
            auto& step = dynamic_cast<TfrmAddASubItem&>(Dialog);
            step.show();
            // EXPECT rather than ASSERT, because ASSERT's bare return doesn't compile in a lambda
            // that returns a value.
            EXPECT_TRUE(step.ProductsTree->SelectProductPrice(product_, 640));
            step.edProductQuantity->setText("2");
            // The typed quantity becomes an order line only through this click, so it comes before
            // either way of leaving the step.
            step.elbtnAddNewSubitemClick();
            if (Then == ThenPress::Back)
                step.btnBack->click();
            else
                step.nClick();
            step.hide();
            return step.result();
        });
    }

    // The default template; Next.
    void TakeDefaultTemplate()
    {
        // One helper serves both kinds: a new order ends up with the Workshop stages and a new
        // quotation with those of Offer, as the closing question's wording shows.
        answerer_.AnswerWith([](QDialog& Dialog) {
            auto& step = dynamic_cast<TfrmSelectOrderTemplate&>(Dialog);
            step.show();
            step.btnNextClick();
            step.hide();
            return step.result();
        });
    }

    void Finish()
    {
        answerer_.AnswerWith([](QDialog& Dialog) {
            auto& step = dynamic_cast<TfrmCompleteOrder&>(Dialog);
            step.show();
            step.btnFinishClick();
            step.hide();
            return step.result();
        });
    }

    // The loaded basics with the customer's new number; Next.
    void KeepBasics(const QString& CustomerOrderNo)
    {
        // Only the customer's number is typed. The customer, description and other basics must
        // come from the order being copied or converted.
        answerer_.AnswerWith([CustomerOrderNo](QDialog& Dialog) {
            auto& step = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
            step.show();
            step.txtCustomerOrderNo->setText(CustomerOrderNo);
            step.btnNextClick();
            step.hide();
            return step.result();
        });
    }

    // Any step whose Next is all it needs.
    template <typename Step> void Next()
    {
        // Step appears only in the body, so callers have to name it, as in
        // Next<TfrmAddASubItem>(). click() does nothing on a disabled button, so this also needs
        // the step to have enabled Next by itself.
        answerer_.AnswerWith([](QDialog& Dialog) {
            auto& step = dynamic_cast<Step&>(Dialog);
            step.show();
            step.btnNext->click();
            step.hide();
            return step.result();
        });
    }

    // An order (W-00100, PO-1) or a quotation (Q-00100) as stored by an earlier run, ready
    // for every step's Next.
    int StoredOrder(bool Quote, const QString& Description, int MasterStatesID) const
    {
        // The id is looked up because it is assigned on insertion; the order carries both the
        // method's name and its id.
        const int payment = Scalar("select min(PaymentMethodID) from PaymentMethod").toInt();
        QVariantMap columns = {
            {"AuthorisedBy", "Tess Tester"}, {"OrderName", Description},
            {"OrderCurrency", "$"},          {"DeliveryCourier", "Normal Delivery"},
            {"PaymentMethod", "Account"},    {"PaymentMethodID", payment},
            {"OrderCreationDate", 46000.0},  {"MasterStatesID", MasterStatesID}};
        // These numbers stay clear of W-00001 and W-00002, which the copy and the conversion are
        // expected to receive.
        if (Quote) {
            columns.insert({{"Quote", true}, {"QuoteNumber", "Q-00100"}});
        } else {
            columns.insert({{"InternalOrderNo", "W-00100"}, {"CustomerOrderNo", "PO-1"}});
        }
        return AddTestOrder(customer_, columns);
    }

    int StageCompleted(int OrderID, int Stage) const
    {
        // The stage number is put into the text because a column name can't be bound as a
        // parameter: stage 2 reads State2Completed. A null also turns into 0, so 0 means "not
        // ticked" rather than "stored as false".
        return Scalar(QStringLiteral("select State%1Completed from States where StateID = "
                                     "(select MasterStatesID from Quillmark where OrderID=:id)")
                          .arg(Stage),
                      {{"id", OrderID}})
            .toInt();
    }

    int customer_ = 0;
    int product_ = 0;
};

} // namespace

TEST_F(OrderWizardEndToEndTest, ANewOrderAndANewQuotationAreListedSelectedAndTicked)
{
    ShareDatabase();
    const struct {
        const char* item;
        QString description;
        QString number;
        QString question;
    } cases[] = {
        {"tbiAddOrder", "Dining set", "W-00001",
         "Would you like to automatically complete the Confirm Stage of your order?"},
        {"tbiNewQuoteRequest", "Dining set offer", "Q-00001",
         "Would you like to automatically complete the Send Quotation Stage of your "
         "Quotation?"},
    };
    // The queue follows the wizard: basics, items, template, finish, then Yes to the question
    // about the first stage. Both cases run in the same window, so the second starts from whatever
    // the first left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        FillBasics(c.description);
        FillItems();
        TakeDefaultTemplate();
        Finish();
        answerer_.Answer(mrYes);

        Run(c.item);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(answerer_.Shown().last(), c.question);
        // The newest row has the highest OrderID, which makes it the one this pass stored.
        const int stored = Scalar("select max(OrderID) from Quillmark").toInt();
        // CurrentOrder is dereferenced from here on, so a null has to end the test; the size check
        // below guards Items[0] in the same way.
        ASSERT_NE(window_->CurrentOrder, nullptr);
        EXPECT_EQ(window_->CurrentOrder->OrderID, stored);
        EXPECT_EQ(window_->CurrentOrder->OrderName, c.description);
        EXPECT_EQ(window_->CurrentOrder->Quote ? window_->CurrentOrder->QuoteNumber
                                               : window_->CurrentOrder->InternalOrderNo,
                  c.number);
        EXPECT_EQ(window_->CurrentOrder->CustomerID, customer_);
        ASSERT_EQ(window_->CurrentOrder->Items.size(), 1u);
        EXPECT_EQ(window_->CurrentOrder->Items[0]->ProductID, product_);
        EXPECT_EQ(window_->CurrentOrder->Items[0]->Quantity, 2);
        // Yes ticks the first stage and no other. The Offer template names no second stage, so
        // there the 0 merely shows that nothing was set.
        EXPECT_EQ(StageCompleted(stored, 1), 1);
        EXPECT_EQ(StageCompleted(stored, 2), 0);
        // The wizard must give back any lock it took, leaving neither a depth nor a file for the
        // next case.
        EXPECT_EQ(window_->LockDepth(), 0);
        EXPECT_FALSE(QFile::exists(LockFile()));
    }
    // Orders and quotations count separately: each used its number 1, so both counters stand at 2
    // rather than one of them at 3.
    EXPECT_EQ(window_->NextInternalOrderNo, 2);
    EXPECT_EQ(window_->NextQuoteNo, 2);
    EXPECT_EQ(RowCount("Quillmark"), 2);
}

// Back from the items to the basics, whose customer list is locked by then: a search that
// hides the chosen customer must not leave the order without one, nor lose the items typed.
TEST_F(OrderWizardEndToEndTest, ASearchAfterBackKeepsTheOrdersCustomerAndItems)
{
    // "pine" matches this customer but not Ann Oak of Oak Ltd, so the search hides the one already
    // chosen.
    AddTestCustomer("Bo Pine", "Pine plc");
    FillBasics("Dining set");
    FillItems(ThenPress::Back);
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& step = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
        step.show();
        // Keys arrive one at a time, so the search passes through "p", "pi" and "pin" as it would
        // for a user.
        QTest::keyClicks(step.txtSupplierSearch, "pine");
        step.btnNext->click();
        step.hide();
        return step.result();
    });
    // Back makes the basics and the items open twice, hence two handlers for each. This second
    // visit adds nothing, so the single line of quantity 2 checked below must come from the first.
    Next<TfrmAddASubItem>();
    TakeDefaultTemplate();
    Finish();
    answerer_.Answer(mrNo);

    Run("tbiAddOrder");

    EXPECT_EQ(answerer_.Unanswered(), 0);
    // filter() matches substrings, so the message is caught even inside a longer text.
    EXPECT_TRUE(answerer_.Shown().filter("Please select a Customer.").isEmpty());
    EXPECT_EQ(Scalar("select CustomerID from Quillmark where OrderName='Dining set'").toInt(),
              customer_);
    EXPECT_EQ(RowCount("OrderItems"), 1);
    EXPECT_EQ(Scalar("select Quantity from OrderItems").toInt(), 2);
}

TEST_F(OrderWizardEndToEndTest, ACopyAndAConversionAreStoredAsNewRowsBesideTheirSources)
{
    ShareDatabase();
    // The source's stage is ticked on purpose: the copy's 0 further down then proves a reset, not
    // just an untouched default.
    const int chart = InsertRow("States", {{"State1Text", "Make"}, {"State1Completed", true}});
    const int order = StoredOrder(false, "Oak tables", chart);
    const int orderItem = AddTestItem(order, product_, {{"Price", 640}, {"Quantity", 3}});
    const int quotation =
        StoredOrder(true, "Oak offer", InsertRow("States", {{"State1Text", "Offer"}}));
    AddTestItem(quotation, product_, {{"Price", 600}, {"Quantity", 1}});
    InsertRow("Tasks", {{"OrderID", quotation}, {"TaskShort", "Ring back"}});
    // The rows above were inserted behind the running window's back, so it must reload and rebuild
    // the tree before SelectOrder can find them.
    window_->LoadOrders(false);
    window_->BuildOrderTree();

    // A copy goes through the stages step, as it brings its own chart, whereas the conversion
    // below picks a template.
    SelectOrder(order);
    KeepBasics("PO-2");
    Next<TfrmAddASubItem>();
    Next<TfrmSetupProcessChartStages>();
    Finish();
    answerer_.Answer(mrNo);
    Run("tbiCopyOrder1");

    const int copy = Scalar("select max(OrderID) from Quillmark").toInt();
    EXPECT_EQ(Scalar("select InternalOrderNo from Quillmark where OrderID=:id", {{"id", copy}}),
              "W-00001");
    EXPECT_EQ(Scalar("select CustomerOrderNo from Quillmark where OrderID=:id", {{"id", copy}}),
              "PO-2");
    // The copy needs a States row of its own; with a shared one, ticking a stage of either order
    // would tick it for both.
    EXPECT_NE(Scalar("select MasterStatesID from Quillmark where OrderID=:id", {{"id", copy}}),
              chart);
    EXPECT_EQ(Scalar("select State1Text from States where StateID=(select MasterStatesID from "
                     "Quillmark where OrderID=:id)",
                     {{"id", copy}}),
              "Make");
    EXPECT_EQ(StageCompleted(copy, 1), 0);
    // Leaving out the source's item id makes the count cover only a newly written line with the
    // same product and quantity.
    EXPECT_EQ(Scalar("select count(*) from OrderItems where QuillmarkID=:id and ProductID=:p and "
                     "Quantity=3 and OrderItemsID<>:item",
                     {{"id", copy}, {"p", product_}, {"item", orderItem}}),
              1);
    EXPECT_EQ(Scalar("select CustomerOrderNo from Quillmark where OrderID=:id", {{"id", order}}),
              "PO-1");

    SelectOrder(quotation);
    KeepBasics("PO-3");
    Next<TfrmAddASubItem>();
    TakeDefaultTemplate();
    Finish();
    answerer_.Answer(mrNo);
    Run("tbiConvertQuotationToCustomerOrder");

    const int converted = Scalar("select max(OrderID) from Quillmark").toInt();
    // Without a new row, max(OrderID) would still return the copy, and the checks below would read
    // the wrong order.
    EXPECT_GT(converted, copy);
    EXPECT_EQ(Scalar("select Quote from Quillmark where OrderID=:id", {{"id", converted}}), 0);
    // The new numbers are checked on the quotation's own row: W-00002 follows the copy's W-00001,
    // and PO-3 is what KeepBasics typed. The row is still a quotation.
    EXPECT_EQ(
        Scalar("select InternalOrderNo from Quillmark where OrderID=:id", {{"id", quotation}}),
        "W-00002");
    EXPECT_EQ(
        Scalar("select CustomerOrderNo from Quillmark where OrderID=:id", {{"id", quotation}}),
        "PO-3");
    EXPECT_EQ(Scalar("select Quote from Quillmark where OrderID=:id", {{"id", quotation}}), 1);
    // The task was stored under the quotation's id and must now be found under the new order's.
    EXPECT_EQ(Scalar("select TaskShort from Tasks where OrderID=:id", {{"id", converted}}),
              "Ring back");
    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_EQ(window_->LockDepth(), 0);
    // Two stored orders, one copy and one conversion make 4, so neither source was replaced.
    EXPECT_EQ(RowCount("Quillmark"), 4);
}

TEST_F(OrderWizardEndToEndTest, AnEditIsWrittenBackAndTheOrderShownAgain)
{
    ShareDatabase();
    // Five stages with two ticked, so the edit can drop the last one while the ticks have to
    // survive.
    const int chart = InsertRow("States", {{"State1Text", "Confirm"},
                                           {"State1Completed", true},
                                           {"State2Text", "Make"},
                                           {"State2Completed", true},
                                           {"State3Text", "Polish"},
                                           {"State4Text", "Pack"},
                                           {"State5Text", "Ship"}});
    const int order = StoredOrder(false, "Oak tables", chart);
    const int kept = AddTestItem(order, product_, {{"Price", 640}, {"Quantity", 3}});
    window_->LoadOrders(false);
    window_->BuildOrderTree();
    SelectOrder(order);

    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& step = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
        step.show();
        step.edOrderName->setText("Oak tables, oiled");
        step.btnNextClick();
        step.hide();
        return step.result();
    });
    // Adds a second line for the same product instead of changing the stored one, so quantities 3
    // and 1 must stay on separate rows.
    answerer_.AnswerWith([this](QDialog& Dialog) {
        auto& step = dynamic_cast<TfrmAddASubItem&>(Dialog);
        step.show();
        EXPECT_TRUE(step.ProductsTree->SelectProductPrice(product_, 640));
        step.edProductQuantity->setText("1");
        step.elbtnAddNewSubitemClick();
        step.nClick();
        step.hide();
        return step.result();
    });
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& step = dynamic_cast<TfrmSetupProcessChartStages&>(Dialog);
        step.show();
        // Going from five stages to four drops "Ship" and keeps "Pack" as the last.
        step.StageTabs->seNumStages->setValue(4);
        step.btnNext->click();
        step.hide();
        return step.result();
    });
    // Captured by reference, as the list lives until after Run has called the handler that fills
    // it.
    QStringList changes;
    answerer_.AnswerWith([&changes](QDialog& Dialog) {
        auto& step = dynamic_cast<TfrmCompleteOrder&>(Dialog);
        step.show();
        // The iterator visits a parent before its children, and the customer tree comes first,
        // which fixes the order of the texts compared below. They are read before Finish closes
        // the step.
        for (QTreeWidget* tree : {step.treeCustomer, step.treeProducts})
            for (QTreeWidgetItemIterator node(tree); *node; ++node)
                changes << (*node)->text(0);
        step.btnFinishClick();
        step.hide();
        return step.result();
    });
    Run("tbiEditOrder");

    EXPECT_EQ(answerer_.Unanswered(), 0);
    // Only what changed is listed: the description, and one addition for the new line. The kept
    // line and the customer's number don't appear.
    EXPECT_EQ(changes, QStringList({"<html>Order Basics: <font color=clRed>Changed</font>",
                                    "<html><font color=\"clRed\">Order Description </font><font "
                                    "color=\"clGray\">Oak tables, oiled</font>",
                                    "<html>Order Items: <font color=clRed>Changed</font>",
                                    "<html>Additions: <font color=\"clRed\">1</font>"}));
    EXPECT_EQ(Scalar("select OrderName from Quillmark where OrderID=:id", {{"id", order}}),
              "Oak tables, oiled");
    EXPECT_EQ(Scalar("select count(*) from OrderItems where QuillmarkID=:id", {{"id", order}}), 2);
    // Finding the old line under its old id shows that the edit didn't delete and reinsert it.
    EXPECT_EQ(Scalar("select Quantity from OrderItems where OrderItemsID=:id", {{"id", kept}}), 3);
    // Joined as stage 4's text, stage 5's text and stage 2's tick. In SQL, joining with a null
    // gives null, so "Pack||1" also requires the dropped stage's text to be empty rather than
    // null. The id is still the original chart's, so the row was updated in place.
    EXPECT_EQ(Scalar("select State4Text || '|' || State5Text || '|' || State2Completed from "
                     "States where StateID=:id",
                     {{"id", chart}}),
              "Pack||1");
    // The window must show the edited order again with fresh data: both lines, and a chart cut to
    // four stages.
    ASSERT_NE(window_->CurrentOrder, nullptr);
    EXPECT_EQ(window_->CurrentOrder->OrderID, order);
    EXPECT_EQ(window_->CurrentOrder->OrderName, "Oak tables, oiled");
    EXPECT_EQ(window_->CurrentOrder->Items.size(), 2u);
    EXPECT_EQ(window_->OrderChart->Stages.size(), 4u);
    EXPECT_EQ(window_->LockDepth(), 0);
}
