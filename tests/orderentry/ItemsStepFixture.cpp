/*
 * Prepares a database, settings and a new order for tests of the wizard's items step, and gives
 * them short ways to work its window. SetUp fills the tables and builds the run and its order but
 * no window: Step() does that on first use, so a test can still change settings_ or the order. The
 * helpers then act on that one window, and the dialogs it opens are answered through answerer_.
 */
#include "ItemsStepFixture.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uProductsTree.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

void ItemsStepTest::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // inserts below would run on a database that was not set up.
    if (HasFatalFailure())
        return;
    paper_ = AddTestCategory("Paper");
    ink_ = AddTestCategory("Ink");
    archive_ = AddTestCategory("Archive");
    // Three prices in two currencies, so the price a test passes to AddItem also settles the
    // currency: 12.5 and 60 are in "£", 20 is in "$".
    ream_ = AddTestProduct("P-A4", {{"Description", "A4 Paper"},
                                    {"CategoryID", paper_},
                                    {"Price", 12.5},
                                    {"PriceCurrency1", "£"},
                                    {"PriceLabel1", "Ream"},
                                    {"Price2", 60},
                                    {"PriceCurrency2", "£"},
                                    {"PriceLabel2", "Box"},
                                    {"Price3", 20},
                                    {"PriceCurrency3", "$"},
                                    {"PriceLabel3", "US Ream"},
                                    {"TrackStock", 1},
                                    {"StockLevel", 40}});
    envelope_ = AddTestProduct("P-ENV", {{"Description", "Envelope"},
                                         {"CategoryID", paper_},
                                         {"Price", 0.35},
                                         {"PriceCurrency1", "£"}});
    toner_ = AddTestProduct("I-TON", {{"Description", "Black Toner"},
                                      {"CategoryID", ink_},
                                      {"Price", 1234567.891},
                                      {"PriceCurrency1", "$"}});
    hidden_ = AddTestProduct("A-OLD", {{"Description", "Old Folder"},
                                       {"CategoryID", archive_},
                                       {"Price", 1},
                                       {"PriceCurrency1", "£"},
                                       {"HideProduct", 1}});
    // The first element names the tuple type and the braces after it take that type. The rows are
    // deliberately not in price order, so a sorted list can be told from an unsorted one.
    for (const auto& [description, currency, price] :
         {std::tuple{"Courier", "£", 1234.5}, {"Post", "£", 4.99}, {"Air", "$", 25.0}})
        InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", description},
                                     {"DeliveryPriceCurrency", currency},
                                     {"DeliveryPrice", price}});
    // Two carriers are marked as default, as are two payment methods below, so tests can tell
    // which of several wins. Ida's empty company name covers a carrier known only by its contact.
    for (const auto& [company, contact, isDefault] : {std::tuple{"Van Co", "Sam", 0},
                                                      {"Fast Ltd", "Kim", 1},
                                                      {"Zoom", "Lee", 1},
                                                      {"", "Ida", 0}})
        InsertRow(
            "Carriers",
            {{"CompanyName", company}, {"ContactName", contact}, {"CarrierDefault", isDefault}});
    for (const auto& [description, isDefault] :
         {std::pair{"Cash", 0}, {"Account", 1}, {"Cheque", 1}})
        InsertRow("PaymentMethod",
                  {{"PaymentMethodDescription", description}, {"PaymentMethodDefault", isDefault}});

    settings_.TaxRate1Name = "VAT";
    settings_.TaxRate1 = 20;
    settings_.UseTaxRate1 = true;
    settings_.TaxRate2Name = "Levy";
    settings_.TaxRate2 = 5;
    settings_.UseTaxRate2 = false;
    settings_.CompoundTax = false;
    settings_.PriceFormat = "#,##0.00";
    settings_.TaxFormat = "#,##0.00";
    settings_.TotalsFormat = "#,##0.00";
    settings_.DecimalSeparator = ".";
    settings_.ThousandSeparator = ",";

    run_ = std::make_unique<TOrderWizardRun>(settings_, nullptr);
    run_->frmMainAddAnOrder = std::make_unique<TfrmMainAddAnOrder>(settings_, nullptr);
    // The working set goes in before the first call of Order(), which dereferences what
    // WizardOrder returns without checking it.
    run_->frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
    TOrder& order = Order();
    order.CustomerID = AddTestCustomer("Ann Oak", "Oak Ltd");
    order.FullName = "Ann Oak";
    order.CompanyName = "Oak Ltd";
    order.CustomerOrderNo = "C-7";
    order.OrderCurrency = "£";
    order.PaymentMethodID = -1;
    order.OrderDiscount = -1;
    // The order carries delivery tax rates of its own, set here to match the settings. The tests
    // change these and not the settings' rates.
    order.DeliveryTax1 = 20;
    order.DeliveryTax1Used = true;
    order.DeliveryTax2 = 5;
    order.DeliveryTax2Used = false;
    order.DeliveryPriceDescription = "Delivery:";
}

void ItemsStepTest::TearDown()
{
    // The windows go while the database is still there, before the base class takes it down.
    run_.reset();
    DatabaseTest::TearDown();
}

TfrmAddASubItem& ItemsStepTest::Step(const TWizardModes& Modes)
{
    if (!run_->frmAddASubItem) {
        run_->frmAddASubItem = std::make_unique<TfrmAddASubItem>(*run_, nullptr);
        // Modes count only when the window is built here. A later call with other modes gets the
        // open window unchanged, unless frmAddASubItem is reset first.
        run_->frmAddASubItem->SetModes(Modes);
        run_->frmAddASubItem->show();
    }
    return *run_->frmAddASubItem;
}

TOrder& ItemsStepTest::Order() const
{
    return *run_->WizardOrder();
}

void ItemsStepTest::Pick(int ProductID, double Price, const QString& Quantity)
{
    TfrmAddASubItem& step = Step();
    // The price chooses among the product's prices, so it has to be one the product has.
    ASSERT_TRUE(step.ProductsTree->SelectProductPrice(ProductID, Price));
    step.edProductQuantity->setText(Quantity);
}

void ItemsStepTest::AddItem(int ProductID, double Price, const QString& Quantity)
{
    const qsizetype shown = answerer_.Shown().size();
    const std::size_t items = Order().Items.size();
    Pick(ProductID, Price, Quantity);
    Step().elbtnAddNewSubitem->click();
    // For additions that must succeed: any message fails the helper, which then prints its text. A
    // refused addition has to go through Pick and MessageOf.
    ASSERT_EQ(answerer_.Shown().size(), shown) << answerer_.Shown().constLast().toStdString();
    ASSERT_EQ(Order().Items.size(), items + 1);
}

void ItemsStepTest::SelectRow(int Row)
{
    QTreeWidget* list = Step().treePurchaseOrders;
    // A negative row clears the selection, 0 is the top line, and n is the item at child n - 1.
    if (Row < 0) {
        list->clearSelection();
        return;
    }
    QTreeWidgetItem* root = list->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* row = Row == 0 ? root : root->child(Row - 1);
    ASSERT_NE(row, nullptr);
    list->setCurrentItem(row);
}

namespace {
QTreeWidgetItem* ListRow(QTreeWidget* List, int Row)
{
    QTreeWidgetItem* root = List->topLevelItem(0);
    // Null when the list is empty, and child() also gives null for a row past the end, which
    // RowText turns into "(no row)".
    return !root || Row == 0 ? root : root->child(Row - 1);
}
} // namespace

QString ItemsStepTest::RowText(int Row, int Column) const
{
    QTreeWidgetItem* row = ListRow(run_->frmAddASubItem->treePurchaseOrders, Row);
    return row ? row->text(Column) : QString("(no row)");
}

QCheckBox* ItemsStepTest::TaxBox(int Row, int Tax) const
{
    QTreeWidget* list = run_->frmAddASubItem->treePurchaseOrders;
    // Tax 1 has its box in column 2 and its rate in column 3, tax 2 in columns 4 and 5. The box
    // sits inside a cell widget and must be searched for, while the rate button is itself the
    // cell's widget.
    QWidget* cell = list->itemWidget(ListRow(list, Row), Tax == 1 ? 2 : 4);
    return cell ? cell->findChild<QCheckBox*>() : nullptr;
}

QPushButton* ItemsStepTest::RateButton(int Row, int Tax) const
{
    QTreeWidget* list = run_->frmAddASubItem->treePurchaseOrders;
    return qobject_cast<QPushButton*>(list->itemWidget(ListRow(list, Row), Tax == 1 ? 3 : 5));
}

void ItemsStepTest::AnswerInput(const QString& Text, bool Accept)
{
    answerer_.AnswerWith([this, Text, Accept](QDialog& Dialog) {
        auto* box = qobject_cast<QInputDialog*>(&Dialog);
        // Another kind of dialog is rejected and asked_ stays as it was, so a test's checks on the
        // title and prompt will show it.
        if (!box)
            return int(QDialog::Rejected);
        // Recorded before the text is replaced, so Value is what the box offered and not what the
        // test typed.
        asked_ = {box->windowTitle(), box->labelText(), box->textValue()};
        box->setTextValue(Text);
        return int(Accept ? QDialog::Accepted : QDialog::Rejected);
    });
}

QString ItemsStepTest::MessageOf(const std::function<void()>& Action)
{
    const qsizetype before = answerer_.Shown().size();
    // The answer must be queued before the action, since the message opens while the action runs.
    // Exactly one message is expected, and with none the result is an empty string, not an older
    // message.
    answerer_.Answer(mrOK);
    Action();
    EXPECT_EQ(answerer_.Shown().size(), before + 1);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    return answerer_.Shown().size() > before ? answerer_.Shown().constLast() : QString();
}
