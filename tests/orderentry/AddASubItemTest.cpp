/*
 * Drives the wizard's items step through its real widgets and compares what the rows, buttons and
 * messages show with what the order holds. A test sets its settings and modes, obtains the form
 * from Step, puts products in with Pick or AddItem, moves the selection with SelectRow and reads
 * the order through Order(). Dialog answers are queued before the click that opens the dialog,
 * because the click does not return until the dialog has closed. The order outlives the form:
 * tables of cases therefore reset the form and, where items were added, clear those too before the
 * next case.
 */
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "ItemsStepFixture.h"
#include "LaptopScreen.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uOrderItemRows.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uProductsTree.h"

#include <functional>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <vector>

// The items half of the wizard's items step: adding, updating and removing items, their
// prices and taxes, the buttons and the list's selection.
namespace {

// Columns counted from the text column at 0. In row 0 these cells hold the headings, in the rows
// below it an item's amounts, so one constant serves both kinds of check.
constexpr int PriceColumn = 1;
constexpr int Tax1AmountColumn = 6;
constexpr int Tax2AmountColumn = 7;

// The whole text is compared, line breaks included, for adding as well as for updating, so a
// change of wording has to be made here once for both.
const QString CurrencyMismatch =
    "The Currency of the Order Item you have selected does not match the Order "
    "Currency.\r\n\r\nPlease change the Order Item Currency to match the Order "
    "Currency.\r\n\r\nIf you would like to use a different Currency for your order, please "
    "remove all Order Items and select the correct Order Currency when adding the first Order "
    "Item.";

using AddASubItemTest = ItemsStepTest;

// Update, Remove and Edit Selected Item Price are enabled together or not at all.
bool ItemButtonsEnabled(const TfrmAddASubItem& Step)
{
    // Update's state is the reference for the other two. A button that disagrees fails its own
    // expectation and the caller still gets a value, so a test may read the result as the state of
    // all three.
    const bool update = Step.elbtnUpdateSubitem->isEnabled();
    EXPECT_EQ(Step.btnRemoveItem->isEnabled(), update);
    EXPECT_EQ(Step.btnEditSelectedItemPrice->isEnabled(), update);
    return update;
}

// The cells of an items list, its text column aside, whose text or control needs more width
// than the cell has, as "column: text".
QStringList CutCells(const QTreeWidget& List)
{
    // The tree is walked through its model since indexWidget and visualRect take indexes, not tree
    // items.
    const QAbstractItemModel& model = *List.model();
    // Outside painting no view fills in these options. Without the list's own font the delegate
    // would measure the text in another one and the widths would not match what is drawn.
    QStyleOptionViewItem option;
    option.font = List.font();
    option.widget = &List;
    QStringList cut;
    // A std::function, because the lambda calls itself for the children of each row and an auto
    // variable cannot be named inside its own initialiser.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& Parent) {
        for (int row = 0; row < model.rowCount(Parent); ++row) {
            for (int column = ItemColumn::Price; column < ItemColumn::Count; ++column) {
                const QModelIndex cell = model.index(row, column, Parent);
                const QWidget* control = List.indexWidget(cell);
                // A tick box or rate button laid over a cell decides the width needed there; a
                // plain cell is measured by the delegate that paints it.
                const int needed = control ? control->sizeHint().width()
                                           : List.itemDelegate()->sizeHint(option, cell).width();
                // A hidden column has no width, so without the first test its cells would all be
                // reported as cut.
                if (!List.isColumnHidden(column) && needed > List.visualRect(cell).width())
                    cut << QString("%1: %2").arg(column).arg(cell.data().toString());
            }
            // In a tree widget child rows hang from column 0 of their parent, so the descent goes
            // through that cell whichever columns were measured.
            walk(model.index(row, 0, Parent));
        }
    };
    // An invalid index stands for the invisible root, so the walk begins with the top-level rows.
    walk({});
    return cut;
}

TEST_F(AddASubItemTest, TheFirstShowingNamesTheStepByItsMode)
{
    // Modes add up: a copy is also an edit, and a conversion is an edit and a copy. The texts show
    // which one wins, Convert over Copy and Copy over Edit, while QuotationMode swaps the order
    // wording for the quotation wording.
    const struct {
        const char* name;
        TWizardModes modes;
        const char* heading;
        const char* caption;
        bool next;
    } cases[] = {
        {"new order", {}, "Add a new Order: Add Order Items", "Add a new Order", false},
        {"new quotation",
         {.QuotationMode = true},
         "Add a new Quotation: Add Items",
         "Add a new Quotation",
         false},
        {"edit",
         {.EditMode = true},
         "Edit an existing Order: Order Items",
         "Edit an existing Order",
         true},
        {"edit a quotation",
         {.EditMode = true, .QuotationMode = true},
         "Edit an existing Quotation: Items",
         "Edit an existing Quotation",
         true},
        {"copy",
         {.EditMode = true, .CopyMode = true},
         "Edit a Copied Order: Order Items",
         "Edit a Copied Order",
         true},
        {"copy a quotation",
         {.EditMode = true, .CopyMode = true, .QuotationMode = true},
         "Edit a Copied Quotation: Items",
         "Edit a Copied Quotation",
         true},
        {"convert",
         {.EditMode = true, .CopyMode = true, .ConvertMode = true},
         "Convert Quotation to Customer Order: Items",
         "Convert Quotation to Customer Order",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the previous case's form, so that the next one is built and shown for the first
        // time with this case's modes.
        run_->frmAddASubItem.reset();
        TfrmAddASubItem& step = Step(c.modes);
        EXPECT_EQ(step.lblFormCaption->text(), c.heading);
        EXPECT_EQ(step.windowTitle(), c.caption);
        // The order has no items in any of these cases. Next starts disabled for the two new ones
        // and enabled wherever EditMode is set.
        EXPECT_EQ(step.btnNext->isEnabled(), c.next);
        EXPECT_TRUE(step.elbtnAddNewSubitem->isEnabled());
        EXPECT_FALSE(ItemButtonsEnabled(step));
        EXPECT_TRUE(step.PagePrepared);
        EXPECT_EQ(step.ItemsCurrency, "£");
        EXPECT_EQ(step.lblAdvancePaymentCurrency->text(), "£");
        EXPECT_TRUE(step.edProductQuantity->text().isEmpty());
        EXPECT_TRUE(step.lblCurrentStockLevel->isHidden());
    }
    // Read from the last case's form. Row 0 is the order's own row: the customer in its text cell
    // and the column headings in the others, with the tax names taken from the settings.
    EXPECT_EQ(RowText(0, 0), "<html>Ann Oak<br><font color=clGray>Oak Ltd,  </font><font "
                             "color=\"clNavy\">C-7</font>");
    EXPECT_EQ(RowText(0, PriceColumn), "<html><font color=\"#404040\">Price</font>");
    EXPECT_EQ(RowText(0, 3), "<html><font color=\"#404040\">VAT<br>Rate</font>");
    EXPECT_EQ(RowText(0, Tax2AmountColumn), "<html><font color=\"#404040\">Levy<br>amount</font>");
}

// An empty quantity gets two lines, since it is both missing and not a number; the other bad ones
// get the second line alone. Zero and negative whole numbers are accepted, and blanks around a
// number are ignored, so " 7 " is stored as 7.
TEST_F(AddASubItemTest, AddItemRefusesABadQuantityWithOneMessageOfItsLines)
{
    const QString intro =
        "Please check the following information before adding your Subitem:\r\n\r\n\r\n";
    const struct {
        const char* quantity;
        QString message; // empty: added
        int added;
    } cases[] = {
        {"",
         intro +
             "Please enter the Product Quantity.\r\nThe Product Quantity must be a number (e.g. "
             "9).\r\n",
         0},
        {"9x", intro + "The Product Quantity must be a number (e.g. 9).\r\n", 0},
        {"2.5", intro + "The Product Quantity must be a number (e.g. 9).\r\n", 0},
        {"0", "", 0},
        {"-3", "", -3},
        {" 7 ", "", 7},
    };
    TfrmAddASubItem& step = Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        // The accepted cases pile up in the same order, so a refusal is measured against the count
        // just before it and not against zero.
        const std::size_t items = Order().Items.size();
        if (c.message.isEmpty()) {
            AddItem(envelope_, 0.35, c.quantity);
            EXPECT_EQ(Order().Items.back()->Quantity, c.added);
        } else {
            Pick(envelope_, 0.35, c.quantity);
            EXPECT_EQ(MessageOf([&] { step.elbtnAddNewSubitem->click(); }), c.message);
            EXPECT_EQ(Order().Items.size(), items);
        }
    }
}

TEST_F(AddASubItemTest, AddItemWithoutAPriceRowAddsNothing)
{
    TfrmAddASubItem& step = Step();
    // A valid quantity, so that the missing price row is the one thing left to stop the add.
    step.edProductQuantity->setText("1");
    EXPECT_EQ(MessageOf([&] { step.elbtnAddNewSubitem->click(); }),
              "Please select a Category, Product and Price before continuing.");
    EXPECT_TRUE(Order().Items.empty());
}

// The products' price rows differ in currency: the ream costs 20 in $ but 12.5 in £. The first add
// therefore turns the £ order into a $ one, and the second pick, in £, no longer fits.
TEST_F(AddASubItemTest, TheFirstItemFixesTheCurrencyAndAnotherCurrencyIsRefused)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 20, "1"); // priced in $ on an order in £
    EXPECT_EQ(Order().OrderCurrency, "$");
    EXPECT_EQ(step.ItemsCurrency, "$");
    EXPECT_EQ(step.lblAdvancePaymentCurrency->text(), "$");
    EXPECT_EQ(RowText(1, PriceColumn), "<html><font color=\"clNavy\">$20.00</font>");

    Pick(ream_, 12.5, "1");
    EXPECT_EQ(MessageOf([&] { step.elbtnAddNewSubitem->click(); }), CurrencyMismatch);
    // An assertion, because the steps after it select and remove the one item that has to be
    // there.
    ASSERT_EQ(Order().Items.size(), 1u);
    EXPECT_EQ(Order().OrderCurrency, "$");

    // With every item gone the next one fixes the currency again.
    SelectRow(1);
    step.btnRemoveItem->click();
    ASSERT_TRUE(Order().Items.empty());
    AddItem(ream_, 12.5, "1");
    EXPECT_EQ(Order().OrderCurrency, "£");
    EXPECT_EQ(step.ItemsCurrency, "£");
}

TEST_F(AddASubItemTest, AnAddedItemTakesTheProductThePriceAsStoredAndTheTaxOptions)
{
    // Set before the item is added, since the item takes over the option as its own
    // ItemCompoundTax, checked below.
    settings_.CompoundTax = true;
    TfrmAddASubItem& step = Step();
    AddItem(toner_, 1234567.891, "2");
    const TOrderItem& item = *Order().Items.front();
    EXPECT_EQ(item.Price, 1234567.891);
    EXPECT_EQ(item.Quantity, 2);
    EXPECT_EQ(item.ProductID, toner_);
    EXPECT_EQ(item.OrderCode, "I-TON");
    EXPECT_EQ(item.Description, "Black Toner");
    EXPECT_EQ(item.CategoryName, "Ink");
    EXPECT_EQ(item.CategoryID, ink_);
    // An added item bears 0 here, whereas items already stored carry their own ID; the edit-mode
    // tests tell the two apart by it.
    EXPECT_EQ(item.OrderItemsID, 0);
    EXPECT_EQ(item.StatesID, 0);
    EXPECT_EQ(item.Tax1Rate, 20);
    EXPECT_TRUE(item.Tax1Used);
    EXPECT_EQ(item.Tax2Rate, 5);
    EXPECT_FALSE(item.Tax2Used);
    EXPECT_TRUE(item.ItemCompoundTax);
    EXPECT_TRUE(item.Changed);
    EXPECT_FALSE(item.ChartLoaded);
    EXPECT_DOUBLE_EQ(item.NetTotal, 2469135.782);

    EXPECT_EQ(RowText(1, 0), "<html><font color=\"clGray\">2 x Black Toner</font>");
    EXPECT_EQ(RowText(1, PriceColumn), "<html><font color=\"clNavy\">$2,469,135.78</font>");
    EXPECT_EQ(RowText(1, Tax1AmountColumn), "<html><font color=\"clNavy\">$493,827.16</font>");
    EXPECT_EQ(RowText(1, 8), "0");
    EXPECT_EQ(RowText(1, 9), "1");
    // Stops the test here if the row has no tick box, as the next lines dereference it.
    ASSERT_NE(TaxBox(1, 1), nullptr);
    EXPECT_TRUE(TaxBox(1, 1)->isChecked());
    EXPECT_FALSE(TaxBox(1, 2)->isChecked());
    EXPECT_EQ(RateButton(1, 1)->text(), "20.0%");
    EXPECT_EQ(RateButton(1, 2)->text(), "5.0%");
    EXPECT_TRUE(step.btnNext->isEnabled());
    EXPECT_TRUE(step.edProductQuantity->text().isEmpty());
    // The step cleared the quantity field itself, and that must not count as a change by the user,
    // or the next selection would ask about it.
    EXPECT_FALSE(step.PendingItemChange);
    EXPECT_TRUE(step.ItemChangeLog.isEmpty()); // a new order keeps no log
}

// Row 0 is the order, rows from 1 are its items and -1 means no selection. The three item buttons
// need an item row; Next and Add do not depend on the selection.
TEST_F(AddASubItemTest, TheButtonsFollowTheListAndTheItems)
{
    TfrmAddASubItem& step = Step();
    EXPECT_FALSE(step.btnNext->isEnabled());
    AddItem(envelope_, 0.35, "4");
    AddItem(ream_, 60, "1");
    EXPECT_FALSE(ItemButtonsEnabled(step));
    EXPECT_TRUE(step.btnNext->isEnabled());

    SelectRow(1);
    EXPECT_TRUE(ItemButtonsEnabled(step));
    SelectRow(0);
    EXPECT_FALSE(ItemButtonsEnabled(step));
    SelectRow(2);
    EXPECT_TRUE(ItemButtonsEnabled(step));
    SelectRow(-1);
    EXPECT_FALSE(ItemButtonsEnabled(step));
    EXPECT_EQ(step.SelectedRowIndex, -1);

    SelectRow(2);
    // The 12.5 price is in £ like the rest of the order, so the update goes through. Afterwards
    // the buttons are off again until a row is selected anew.
    Pick(ream_, 12.5, "3");
    step.elbtnUpdateSubitem->click();
    EXPECT_FALSE(ItemButtonsEnabled(step));

    SelectRow(1);
    step.btnRemoveItem->click();
    EXPECT_FALSE(ItemButtonsEnabled(step));
    EXPECT_TRUE(step.btnNext->isEnabled()); // Next itself refuses an order without items
    EXPECT_TRUE(step.elbtnAddNewSubitem->isEnabled());
}

TEST_F(AddASubItemTest, UpdateItemChangesTheSelectedItemOnly)
{
    // Edit mode is the one that keeps a change log, so an empty log further down shows that an
    // update is not logged, not merely that logging was off.
    TfrmAddASubItem& step = Step({.EditMode = true});
    AddItem(envelope_, 0.35, "4");
    TOrderItem& item = *Order().Items.front();
    // Makes the item look stored, with an ID and a rate that differ from what a fresh item gets (0
    // and 20), so that an update which replaced the whole item would be noticed.
    item.OrderItemsID = 9;
    item.Tax1Rate = 7;
    // Drops the entry written by the add above, leaving the log to show just what the updates do.
    step.ItemChangeLog.clear();

    // The root row stands for the order.
    SelectRow(0);
    Pick(ream_, 60, "3");
    // The handler is called directly because the button is disabled on this row, and click() on a
    // disabled button does nothing.
    step.elbtnUpdateSubitemClick();
    EXPECT_EQ(item.ProductID, envelope_);
    EXPECT_EQ(item.Quantity, 4);

    SelectRow(1);
    Pick(ream_, 60, "3");
    step.elbtnUpdateSubitem->click();
    EXPECT_EQ(item.ProductID, ream_);
    EXPECT_EQ(item.Description, "A4 Paper");
    EXPECT_EQ(item.OrderCode, "P-A4");
    EXPECT_EQ(item.CategoryName, "Paper");
    EXPECT_EQ(item.CategoryID, paper_);
    EXPECT_EQ(item.Price, 60);
    EXPECT_EQ(item.Quantity, 3);
    // An update replaces product, price and quantity but keeps the item's identity and its own tax
    // rate, 7 here and not the default 20.
    EXPECT_EQ(item.OrderItemsID, 9);
    EXPECT_EQ(item.Tax1Rate, 7);
    EXPECT_TRUE(item.Changed);
    EXPECT_EQ(RowText(1, 0), "<html><font color=\"clGray\">3 x A4 Paper</font>");
    EXPECT_TRUE(step.ItemChangeLog.isEmpty());
    EXPECT_FALSE(step.PendingItemChange);
    EXPECT_TRUE(step.edProductQuantity->text().isEmpty());

    // Refusals leave the item as it is.
    SelectRow(1);
    // The ream's 20 is a $ price and the order is in £, so the currency check refuses it although
    // product and quantity are fine.
    Pick(ream_, 20, "5");
    EXPECT_EQ(MessageOf([&] { step.elbtnUpdateSubitem->click(); }), CurrencyMismatch);
    SelectRow(1);
    Pick(ream_, 12.5, "five");
    // Just the line itself: an update's message comes without the introduction that a refused add
    // puts in front.
    EXPECT_EQ(MessageOf([&] { step.elbtnUpdateSubitem->click(); }),
              "The Product Quantity must be a number (e.g. 9).");
    SelectRow(-1);
    Pick(ream_, 12.5, "5");
    EXPECT_EQ(MessageOf([&] { step.elbtnUpdateSubitemClick(); }), "Please select an Order Item.");
    EXPECT_EQ(item.Price, 60);
    EXPECT_EQ(item.Quantity, 3);
}

// The same pick gives different results by mode. In an order the item takes the new price, so 2 at
// 60 make 120; in a quotation the price drops to 0 and the line total with it, although adding
// kept 12.5 in both.
TEST_F(AddASubItemTest, AnUpdatedQuotationItemWaitsForItsPrice)
{
    const struct {
        const char* name;
        TWizardModes modes;
        double added, updated;
    } cases[] = {
        {"order", {}, 12.5, 60},
        {"quotation", {.QuotationMode = true}, 12.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_->frmAddASubItem.reset();
        // The items belong to the order and survive the form's reset, so they are cleared
        // separately; otherwise front() would still be the previous case's item.
        Order().Items.clear();
        TfrmAddASubItem& step = Step(c.modes);
        AddItem(ream_, 12.5, "2");
        EXPECT_EQ(Order().Items.front()->Price, c.added);
        SelectRow(1);
        Pick(ream_, 60, "2");
        step.elbtnUpdateSubitem->click();
        EXPECT_EQ(Order().Items.front()->Price, c.updated);
        EXPECT_EQ(Order().Items.front()->LineTotal, 2 * c.updated);
    }
}

// Stored items 15, 16 and 17 take indexes 0 to 2, so the two adds are logged at 3 and 4. Removing
// row 3, which is index 2, takes out 17 and moves the added items to 2 and 3, but the log keeps
// the indexes they had when added.
TEST_F(AddASubItemTest, EditModeLogsEachAddAndRemoveWithTheIndexOfTheTime)
{
    for (const int id : {15, 16, 17}) {
        TOrderItem& stored = AddOrderItem(Order());
        stored.OrderItemsID = id;
        stored.ProductID = envelope_;
        stored.Quantity = 1;
        stored.Price = 0.35;
    }
    TfrmAddASubItem& step = Step({.EditMode = true});
    AddItem(envelope_, 0.35, "1");
    AddItem(ream_, 12.5, "1");
    SelectRow(3);
    step.btnRemoveItem->click();
    EXPECT_EQ(step.ItemChangeLog,
              QStringList({"Add OrderItem in OrderItemList at: 3",
                           "Add OrderItem in OrderItemList at: 4", "Remove OrderItemID: 17"}));
    // An assertion, because the next lines index into the list.
    ASSERT_EQ(Order().Items.size(), 4u);
    EXPECT_EQ(Order().Items[1]->OrderItemsID, 16);
    EXPECT_EQ(Order().Items[2]->OrderItemsID, 0);
    EXPECT_EQ(Order().Items[3]->Price, 12.5);

    // The removal left no item selected, so the handler asks for one. On the order's row, checked
    // next, it does nothing at all: no item goes and no log line is added.
    EXPECT_EQ(MessageOf([&] { step.btnRemoveItemClick(); }), "Please select an Order Item.");
    SelectRow(0); // the root row removes nothing
    step.btnRemoveItemClick();
    EXPECT_EQ(Order().Items.size(), 4u);
    EXPECT_EQ(step.ItemChangeLog.size(), 3);
}

TEST_F(AddASubItemTest, EditSelectedItemPriceTakesAPositivePriceOrRefuses)
{
    const struct {
        const char* decimal;
        const char* thousands;
        const char* typed;
        bool accept;
        std::optional<double> price; // nothing: the message, the price kept
        const char* shown;           // the price offered in the dialog
    } cases[] = {
        {".", ",", "-12.5", true, 12.5, "1,234.50"},
        {".", ",", "7", true, 7, "1,234.50"},
        {".", ",", "", true, 0, "1,234.50"},
        {".", ",", "1,234.50", true, 1234.5, "1,234.50"},
        {".", ",", "12,5", true, std::nullopt, "1,234.50"},
        {".", ",", "abc", true, std::nullopt, "1,234.50"},
        {".", ",", "99", false, 1234.5, "1,234.50"},
        {",", ".", "1.234,50", true, 1234.5, "1.234,50"},
        {",", ".", "-0,5", true, 0.5, "1.234,50"},
        {",", ".", "0.5", true, std::nullopt, "1.234,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.decimal) + " " + c.typed);
        settings_.DecimalSeparator = c.decimal;
        settings_.ThousandSeparator = c.thousands;
        run_->frmAddASubItem.reset();
        Order().Items.clear();
        TfrmAddASubItem& step = Step();
        AddItem(ream_, 12.5, "2");
        // Written straight into the item so that each case is offered the same price, long enough
        // to show both separators. It is also the value that must remain after a refusal or a
        // cancel.
        Order().Items.front()->Price = 1234.5;
        SelectRow(1);
        AnswerInput(c.typed, c.accept);
        // An accepted or cancelled input shows no message. For a refused one the message box needs
        // its own answer queued before the click, or nothing would close it.
        if (c.price || !c.accept) {
            step.btnEditSelectedItemPrice->click();
        } else {
            answerer_.Answer(mrOK);
            step.btnEditSelectedItemPrice->click();
            EXPECT_EQ(answerer_.Shown().constLast(), "Please enter a valid Per-Product Price.");
        }
        EXPECT_EQ(asked_.Title, "Edit Order Item Per-Product Price");
        EXPECT_EQ(asked_.Prompt, "Per-Product Price will be changed to:");
        EXPECT_EQ(asked_.Value, c.shown);
        const TOrderItem& item = *Order().Items.front();
        EXPECT_EQ(item.Price, c.price.value_or(1234.5));
        if (c.accept && c.price) {
            // Compared just where the dialog set the price, for instance 2 at 7 make 14. In the
            // other cases 1234.5 was put into the field directly, past the code that computes
            // totals.
            EXPECT_DOUBLE_EQ(item.LineTotal, 2 * item.Price);
        }
        // An answer left over would mean that a dialog this case counts on did not appear.
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

// 12.125 is offered as "12.13". Accepting that very text means no change, so the third decimal
// must survive; storing what was typed would turn 12.125 into 12.13 by merely opening and
// confirming the dialog.
TEST_F(AddASubItemTest, APriceLeftAsShownKeepsThePlacesTheFormatHides)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    Order().Items.front()->Price = 12.125;
    SelectRow(1);
    AnswerInput("12.13");
    step.btnEditSelectedItemPrice->click();
    EXPECT_EQ(asked_.Value, "12.13");
    EXPECT_EQ(Order().Items.front()->Price, 12.125);
}

TEST_F(AddASubItemTest, EditSelectedItemPriceNeedsAnItemRow)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    // Neither no selection nor the order's row has a price to edit. Both give the message, unlike
    // Remove, which stays silent on the order's row.
    for (const int row : {-1, 0}) {
        SelectRow(row);
        EXPECT_EQ(MessageOf([&] { step.btnEditSelectedItemPriceClick(); }),
                  "Please select an Order Item.");
    }
}

// Two at 12.5 are 25 net; VAT at 20% adds 5 and makes 30. Unticked, the total is 25 again, and
// ticking the 5% levy adds 1.25 for 26.25. An unused tax shows £0.00 with two places even though
// the tax format asks for three.
TEST_F(AddASubItemTest, UntickingAnItemTaxShowsZeroAndChangesTheTotals)
{
    settings_.TaxDP = 3;
    settings_.TaxFormat = "#,##0.000";
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    EXPECT_EQ(RowText(1, Tax1AmountColumn), "<html><font color=\"clNavy\">£5.000</font>");
    EXPECT_EQ(step.lblOrderTotal->text(), "£30.00");

    TaxBox(1, 1)->click();
    EXPECT_FALSE(Order().Items.front()->Tax1Used);
    EXPECT_EQ(RowText(1, Tax1AmountColumn), "<html><font color=\"clNavy\">£0.00</font>");
    EXPECT_EQ(step.lblOrderTotal->text(), "£25.00");

    TaxBox(1, 2)->click();
    EXPECT_TRUE(Order().Items.front()->Tax2Used);
    EXPECT_EQ(RowText(1, Tax2AmountColumn), "<html><font color=\"clNavy\">£1.250</font>");
    EXPECT_EQ(step.lblOrderTotal->text(), "£26.25");
}

// A cut amount reads as another number: every amount and tax name of the items shows whole,
// on the items step and on the summary, for an everyday amount and for the largest an item
// reaches (99999 x 99999.99), also once a tax is ticked on.
TEST_F(AddASubItemTest, OnALaptopScreenEveryAmountAndTaxNameOfTheItemsShowsWhole)
{
    // On a smaller screen the columns may lack the room this test demands, so a result there would
    // say nothing about a laptop.
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    // A longer tax name than the fixture's Levy, to make the name cells need more width too.
    settings_.TaxRate2Name = "Timber Levy";
    const int desk = AddTestProduct("DESK", {{"Description", "Oak Desk"},
                                             {"CategoryID", ink_},
                                             {"Price", 1197},
                                             {"PriceCurrency1", "$"}});
    const int mill = AddTestProduct("MILL", {{"Description", "Saw Mill"},
                                             {"CategoryID", ink_},
                                             {"Price", 99999.99},
                                             {"PriceCurrency1", "$"}});
    TfrmAddASubItem& step = Step();
    AddItem(desk, 1197);
    AddItem(mill, 99999.99, "99999");
    TaxBox(2, 2)->click();
    // Proves that the large figure is in place before any width is measured: 99999 x 99999.99 is
    // 9,999,899,000.01, and 5% of it rounds to 499,994,950.00. With the tax still off the cell
    // would be short and fit easily.
    ASSERT_EQ(RowText(2, Tax2AmountColumn), "<html><font color=\"clNavy\">$499,994,950.00</font>");
    run_->frmCompleteOrder = std::make_unique<TfrmCompleteOrder>(*run_);
    run_->frmCompleteOrder->show();

    for (const QTreeWidget* list :
         {step.treePurchaseOrders, run_->frmCompleteOrder->treePurchaseOrder}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Compared with an empty list rather than by count, so a failure prints the columns and
        // texts that are cut.
        EXPECT_EQ(CutCells(*list), QStringList());
        EXPECT_TRUE(WholeOnItsScreen(*list->window()));
    }
}

// With compound tax the levy is charged on net plus VAT: 5% of 25 + 5 is 1.50. Without VAT it
// falls to 5% of 25, or 1.25. A click on the first tax's box must therefore redraw the second
// tax's cell as well as its own.
TEST_F(AddASubItemTest, WithCompoundTaxTickingTax1RedrawsTheRowsTax2Amount)
{
    settings_.CompoundTax = true;
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    TaxBox(1, 2)->click();
    EXPECT_EQ(RowText(1, Tax2AmountColumn), "<html><font color=\"clNavy\">£1.50</font>");

    TaxBox(1, 1)->click();
    EXPECT_EQ(RowText(1, Tax1AmountColumn), "<html><font color=\"clNavy\">£0.00</font>");
    EXPECT_EQ(RowText(1, Tax2AmountColumn), "<html><font color=\"clNavy\">£1.25</font>");
    EXPECT_EQ(step.lblOrderTotal->text(), "£26.25");

    TaxBox(1, 1)->click();
    EXPECT_EQ(RowText(1, Tax1AmountColumn), "<html><font color=\"clNavy\">£5.00</font>");
    EXPECT_EQ(RowText(1, Tax2AmountColumn), "<html><font color=\"clNavy\">£1.50</font>");
    EXPECT_EQ(step.lblOrderTotal->text(), "£31.50");
}

TEST_F(AddASubItemTest, AnItemTaxRateIsAPercentageFromZeroToAHundred)
{
    const struct {
        const char* typed;
        std::optional<double> rate; // nothing: refused with the message
        const char* message;
    } cases[] = {
        {"100", 100, nullptr},
        {"0", 0, nullptr},
        {"17.5", 17.5, nullptr},
        {"100.01", std::nullopt, "Please enter a Tax Rate that is between 0 and 100."},
        {"-1", std::nullopt, "Please enter a Tax Rate that is between 0 and 100."},
        {"abc", std::nullopt, "Please enter a valid Tax Rate, e.g. 17.5."},
        {"", std::nullopt, "Please enter a valid Tax Rate, e.g. 17.5."},
    };
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the rate back to 20 for each case without telling the form. The button still shows
        // the last accepted rate, while the dialog offers 20.0, which shows that it reads the item
        // and not the button's caption.
        Order().Items.front()->Tax1Rate = 20;
        const QString caption = RateButton(1, 1)->text();
        AnswerInput(c.typed);
        if (c.message)
            answerer_.Answer(mrOK);
        RateButton(1, 1)->click();
        EXPECT_EQ(asked_.Title, "Enter VAT Rate");
        EXPECT_EQ(asked_.Prompt, "VAT Rate:");
        EXPECT_EQ(asked_.Value, "20.0");
        if (c.message) {
            EXPECT_EQ(answerer_.Shown().constLast(), c.message);
        }
        EXPECT_EQ(Order().Items.front()->Tax1Rate, c.rate.value_or(20));
        // An accepted rate is shown with one decimal, so 100 becomes "100.0%". A refused one must
        // leave the caption as it was before the click.
        EXPECT_EQ(RateButton(1, 1)->text(),
                  c.rate ? QString::number(*c.rate, 'f', 1) + "%" : caption);
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
    // 17.5% of 12.5 is 2.1875, the tax at the last accepted rate. The refusals after it did not
    // recompute anything, or the rate of 20 put back each time would give 2.50.
    EXPECT_EQ(step.lblTax1Subtotal->text(), "£2.19");

    // Cancel keeps the rate; a tax without a name is asked for by its number.
    settings_.TaxRate2Name.clear();
    AnswerInput("50", false);
    RateButton(1, 2)->click();
    EXPECT_EQ(asked_.Title, "Enter Tax 2 Rate");
    EXPECT_EQ(asked_.Prompt, "Tax 2 Rate:");
    EXPECT_EQ(Order().Items.front()->Tax2Rate, 5);
}

// 8.875 is offered as "8.88". Typing the same text back keeps 8.875, while "8.9" differs from the
// offer and replaces it. The item's rate and the delivery's rate follow the same rule.
TEST_F(AddASubItemTest, ARateLeftAsItsWindowShowsItKeepsEveryPlace)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "1");
    TOrder& order = Order();
    // A rate of three places, shown with two: "8.88" is the window's own text.
    const struct {
        bool delivery;
        const char* typed;
        double held;
    } cases[] = {
        {false, "8.88", 8.875},
        {false, "8.9", 8.9},
        {true, "8.88", 8.875},
        {true, "8.9", 8.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.delivery ? "delivery " : "item ") + c.typed);
        // A reference, so the same lines set and check whichever of the two rates this case is
        // about.
        double& rate = c.delivery ? order.DeliveryTax1 : order.Items.front()->Tax1Rate;
        rate = 8.875;
        AnswerInput(c.typed);
        (c.delivery ? step.btnDeliveryTax1 : RateButton(1, 1))->click();
        EXPECT_EQ(asked_.Value, "8.88");
        EXPECT_EQ(rate, c.held);
        EXPECT_EQ(answerer_.Unanswered(), 0);
    }
}

TEST_F(AddASubItemTest, SelectingAnItemLoadsItsProductPriceAndQuantity)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 60, "3");
    AddItem(envelope_, 0.35, "8");
    SelectRow(1);
    std::optional<TSelectedProductPrice> picked = step.ProductsTree->GetSelectedProductPrice();
    // The optional is dereferenced next, so the test stops here when no price row is selected.
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->ProductID, ream_);
    EXPECT_EQ(picked->Price, 60); // the Box row, not the first price row
    EXPECT_EQ(step.edProductQuantity->text(), "3");
    EXPECT_FALSE(step.PendingItemChange);
    EXPECT_EQ(step.SelectedRowIndex, 1);

    // A price no price row has exactly selects the product row.
    Order().Items.front()->Price = 60.001;
    // Moving away and back makes the step load the item again, now with the changed price. With
    // 60.001 no price row matches exactly, so just the product is selected and asking for a price
    // gives the message; the quantity loads regardless.
    SelectRow(2);
    SelectRow(1);
    EXPECT_EQ(MessageOf([&] { step.ProductsTree->GetSelectedProductPrice(); }),
              "Please select a Category, Product and Price before continuing.");
    EXPECT_EQ(step.edProductQuantity->text(), "3");
}

TEST_F(AddASubItemTest, LeavingAChangedItemAsksAndNoPutsThePreviousRowBack)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 60, "3");
    AddItem(envelope_, 0.35, "8");

    // Looking from item to item is no change.
    SelectRow(1);
    SelectRow(2);
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // From here the step holds something the order does not, so the next move to another row has
    // to ask first.
    step.edProductQuantity->setText("5");
    EXPECT_TRUE(step.PendingItemChange);
    answerer_.Answer(mrNo);
    SelectRow(1);
    EXPECT_EQ(answerer_.Shown().constLast(),
              "Selecting a new item will cancel your changes which have not \r\nyet been applied.  "
              "Do you want to cancel the pending changes?");
    // No keeps everything: the selection returns to the second item, child(1), and the typed 5
    // stays in the field, still pending.
    EXPECT_EQ(step.treePurchaseOrders->currentItem(),
              step.treePurchaseOrders->topLevelItem(0)->child(1));
    EXPECT_EQ(step.edProductQuantity->text(), "5");
    EXPECT_TRUE(step.PendingItemChange);

    answerer_.Answer(mrYes);
    SelectRow(1);
    EXPECT_EQ(step.edProductQuantity->text(), "3");
    EXPECT_FALSE(step.PendingItemChange);
    // One question for each attempt to leave. Putting the row back after No is a selection change
    // too, and must not ask a second time.
    EXPECT_EQ(answerer_.Shown().size(), 2);

    // A new pick in the products tree is a change too.
    step.ProductsTree->SelectProductPrice(envelope_, 0.35);
    EXPECT_TRUE(step.PendingItemChange);
}

TEST_F(AddASubItemTest, AConversionStartsWithItsFirstItemLoadedAndItsFirstItemFixesNoCurrency)
{
    TOrderItem& first = AddOrderItem(Order());
    first.ProductID = ream_;
    first.Quantity = 6;
    first.Price = 12.5;
    // The reference to the first item stays valid although the list grows, because the list holds
    // pointers to its items.
    AddOrderItem(Order()).ProductID = envelope_;
    // Without a currency the order has nothing to compare the first price with; the update below
    // can then bring in $.
    Order().OrderCurrency.clear();
    TfrmAddASubItem& step = Step({.EditMode = true, .CopyMode = true, .ConvertMode = true});
    // In a conversion the first item is already selected when the step shows, its quantity loaded
    // and its buttons on, without any click.
    EXPECT_EQ(step.SelectedRowIndex, 1);
    EXPECT_EQ(step.edProductQuantity->text(), "6");
    EXPECT_TRUE(ItemButtonsEnabled(step));

    // Enter updates in a conversion; the order without a currency takes the price's.
    step.ProductsTree->SelectProductPrice(ream_, 20);
    step.edProductQuantity->setText("7");
    // Emits the signal directly, so the test needs no keyboard focus. The count stays at 2, which
    // tells that Enter updated the selected item and did not add one.
    emit step.edProductQuantity->returnPressed();
    EXPECT_EQ(Order().Items.size(), 2u);
    EXPECT_EQ(first.Quantity, 7);
    EXPECT_EQ(first.Price, 20);
    EXPECT_EQ(Order().OrderCurrency, "$");

    // From now on the currency holds.
    SelectRow(2);
    Pick(envelope_, 0.35, "1");
    EXPECT_EQ(MessageOf([&] { step.elbtnUpdateSubitem->click(); }), CurrencyMismatch);
}

TEST_F(AddASubItemTest, ShowingTheStepAgainKeepsItsStateButShowsTheOrdersDiscount)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 60, "2");
    AddItem(envelope_, 0.35, "1");
    step.txtSupplierDiscount->setValue(10);
    SelectRow(1);
    // Typed but not applied. The field must still show 4 after the step comes back, while the item
    // keeps 2, as its price of 90.00 below confirms.
    step.edProductQuantity->setText("4");
    step.hide();

    // Step 1 chose another customer, with another discount.
    Order().OrderDiscount = 25;
    Order().FullName = "Bo Elm";
    step.show();
    // The order's 25 replaces the 10 left in the field. Net is 2 x 60 + 0.35 = 120.35, and less
    // 25% that is 90.2625, shown as £90.26; the first row goes from 120 to 90.
    EXPECT_EQ(step.txtSupplierDiscount->value(), 25);
    EXPECT_EQ(Order().OrderDiscount, 25);
    EXPECT_EQ(step.lblItemSubtotal->text(), "£90.26");
    EXPECT_EQ(RowText(1, PriceColumn), "<html><font color=\"clNavy\">£90.00</font>");
    EXPECT_TRUE(RowText(0, 0).startsWith("<html>Bo Elm<br>"));
    EXPECT_EQ(step.edProductQuantity->text(), "4");
    EXPECT_EQ(step.treePurchaseOrders->currentItem(),
              step.treePurchaseOrders->topLevelItem(0)->child(0));
    EXPECT_EQ(Order().Items.size(), 2u);

    // A customer whose row has gone leaves no discount; a discount the field cannot show
    // is not kept behind it.
    for (const auto& [held, shown] : {std::pair{-1.0, 0.0}, {12.3456, 12.35}, {-4.0, 0.0}}) {
        // Each held value is written behind the hidden form. On showing, -1 and -4 become 0 and
        // 12.3456 becomes 12.35, and the order gets the same number as the field, so totals agree
        // with what is seen.
        step.hide();
        Order().OrderDiscount = held;
        step.show();
        EXPECT_EQ(step.txtSupplierDiscount->value(), shown);
        EXPECT_EQ(Order().OrderDiscount, shown);
    }
    // Hiding and showing the step is not leaving the item, so the pending quantity raised no
    // question.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// One key or one click never drops the order being built: Escape is bound to nothing on this
// step, and the window manager's close (Alt+F4, a close box it draws) is refused.
TEST_F(AddASubItemTest, EscapeAndTheWindowManagersCloseKeepTheStepOpenWithItsItem)
{
    const struct {
        const char* Name;
        TWizardModes Modes;
    } orders[] = {{"a new order", {}}, {"an edited order", {.EditMode = true}}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.Name);
        TfrmAddASubItem& step = Step(o.Modes);
        AddItem(ream_, 12.5, "2");
        step.setResult(0);
        // The key goes to the dialog and also to the widget with the focus, since a child may
        // handle Escape itself or pass it up.
        for (QWidget* target : {static_cast<QWidget*>(&step), step.focusWidget()}) {
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        QCloseEvent close;
        // Sent to the native window, the way a window manager's request arrives. The event starts
        // out accepted, so it reads as refused only if the step ignored it.
        QCoreApplication::sendEvent(step.windowHandle(), &close);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_FALSE(step.close());
        // Visibility is what tells a refused close from an ordinary reject, whose result is 0 as
        // well.
        EXPECT_TRUE(step.isVisible());
        EXPECT_EQ(step.result(), 0);
        ASSERT_EQ(Order().Items.size(), 1u);
        EXPECT_EQ(Order().Items[0]->Quantity, 2);
        run_->frmAddASubItem.reset();
        Order().Items.clear();
    }
}

} // namespace
