/*
 * Drives the items step through its controls and checks both what the window shows and what it
 * leaves in the order behind it. Each test opens the window with Step(), which hands back one that
 * is already open, so a pass that needs other settings, modes or order values first resets
 * frmAddASubItem and then calls Step() again. The order outlives the window, and in several tables
 * of cases a later case starts from what an earlier one left. Messages and input boxes are
 * answered by answerer_, whose answers must be queued before the click that opens them.
 */
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "ItemsStepFixture.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uOrderWizardRun.h"
#include "TypedAmounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// The lower half of the wizard's items step: the delivery charge and its taxes, the delivery
// and payment methods, the discount, the totals and what Next checks and stores.
namespace {

using ItemsStepDeliveryTest = ItemsStepTest;

// Compared word for word, CR LF breaks included. New orders and conversions are both refused with
// this text.
const QString DeliveryCurrencyMismatch =
    "The Currency of the Delivery Price you have selected does not match the Order "
    "Currency.\r\n\r\nPlease choose another Delivery Price which has a Currency to match the "
    "Order Currency.\r\n\r\nIf you would like to use a different Currency for your order, please "
    "remove all Order Items and select the correct Order Currency when adding the first Order "
    "Item.";

// The separator and "Edit this list." come back as ordinary entries, so an expected list has to
// name them too.
QStringList Entries(const QComboBox* Combo)
{
    QStringList entries;
    for (int i = 0; i < Combo->count(); ++i)
        entries.append(Combo->itemText(i));
    return entries;
}

// Chooses the entry as the user does.
void Choose(QComboBox* Combo, const QString& Entry)
{
    const int index = Combo->findText(Entry);
    // A missing entry gives -1. The ASSERT leaves only this helper, not the calling test, but it
    // keeps -1 from reaching setCurrentIndex, where it would clear the choice.
    ASSERT_GE(index, 0) << Entry.toStdString();
    Combo->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand with the same index.
    emit Combo->activated(index);
}

TEST_F(ItemsStepDeliveryTest, TheListsAreReadInTheirOrderAndEndWithTheirTwoEntries)
{
    TfrmAddASubItem& step = Step();
    // The fixture inserts Courier, Post, Air. They come out by rising price, whatever their
    // currency: 4.99, 25, 1234.5.
    EXPECT_EQ(Entries(step.comboDelivery),
              QStringList({"[£4.99] Post", "[$25.00] Air", "[£1,234.50] Courier", "---------------",
                           "Edit this list."}));
    // No charge is preselected, unlike the carrier and the payment method, which a new order takes
    // by default.
    EXPECT_EQ(step.comboDelivery->currentIndex(), -1);
    // Both lists run parallel to the combo's indexes, so the separator and "Edit this list." need
    // places of their own, "" and 0. Index 2, for example, is the Courier: "£" and 1234.5.
    EXPECT_EQ(step.DeliveryPriceCurrencies, QStringList({"£", "$", "£", "", ""}));
    EXPECT_EQ(step.DeliveryPriceValues, std::vector<double>({4.99, 25, 1234.5, 0, 0}));
    // Ida has no company name and so sorts first, which makes her the entry that the choice
    // without defaults has to pass over.
    EXPECT_EQ(Entries(step.comboCarrier),
              QStringList({"[] Ida", "[Fast Ltd] Kim", "[Van Co] Sam", "[Zoom] Lee",
                           "---------------", "Edit this list."}));
    EXPECT_EQ(Entries(step.ComboPaymentMethod),
              QStringList({"Account", "Cash", "Cheque", "---------------", "Edit this list."}));
}

TEST_F(ItemsStepDeliveryTest, ANewOrderTakesTheLastDefaultsAndAnEditedOneKeepsItsOwn)
{
    const int zoom = Scalar("select CarrierID from Carriers where CompanyName='Zoom'").toInt();
    const int fast = Scalar("select CarrierID from Carriers where CompanyName='Fast Ltd'").toInt();
    const int cheque =
        Scalar("select PaymentMethodID from PaymentMethod where PaymentMethodDescription='Cheque'")
            .toInt();
    const int account =
        Scalar("select PaymentMethodID from PaymentMethod where PaymentMethodDescription='Account'")
            .toInt();
    // In the first case each table has two defaults, and the later one in list order wins: Zoom
    // over Fast Ltd, Cheque over Account. Without defaults the carrier is the first with a company
    // name, so Ida is skipped for Fast Ltd, while the payment method is simply the first, Account.
    const struct {
        const char* name;
        bool defaults;
        TWizardModes modes;
        QString carrier, payment;
        int carrierID, paymentID;
    } cases[] = {
        {"the last defaults", true, {}, "Zoom", "Cheque", zoom, cheque},
        {"no defaults: the first entries, the first with a company name",
         false,
         {},
         "Fast Ltd",
         "Account",
         fast,
         account},
        {"edit", true, {.EditMode = true}, "Own Van", "Invoice", 31, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison yields 1 or 0 for every row, so this one update both sets and clears, and
        // no pass inherits defaults from the pass before.
        Exec(c.defaults ? "update Carriers set CarrierDefault=(CompanyName in ('Fast Ltd', 'Zoom'))"
                        : "update Carriers set CarrierDefault=0");
        Exec(c.defaults ? "update PaymentMethod set PaymentMethodDefault=(PaymentMethodDescription "
                          "in ('Account', 'Cheque'))"
                        : "update PaymentMethod set PaymentMethodDefault=0");
        // These names and keys are not in the tables. A new order must replace them all, and an
        // edited one must keep them, keys 31 and 32 included.
        Order().DeliveryCourier = "Own Van";
        Order().CarrierID = 31;
        Order().PaymentMethod = "Invoice";
        Order().PaymentMethodID = 32;
        // Without the reset Step() would return the previous pass's window and ignore c.modes.
        run_->frmAddASubItem.reset();
        TfrmAddASubItem& step = Step(c.modes);
        EXPECT_EQ(step.lblCarrierChosen->text(), c.carrier);
        EXPECT_EQ(Order().DeliveryCourier, c.carrier);
        EXPECT_EQ(Order().CarrierID, c.carrierID);
        EXPECT_EQ(step.lblPaymentMethod->text(), c.payment);
        EXPECT_EQ(Order().PaymentMethod, c.payment);
        EXPECT_EQ(Order().PaymentMethodID, c.paymentID);
    }
    // A new order shows no payment method of its own.
    Order().PaymentMethodID = -1;
    // PaymentMethod still holds "Invoice" from the last pass, so the empty label comes from the
    // key of -1 and not from an empty name.
    run_->frmAddASubItem.reset();
    EXPECT_TRUE(Step({.EditMode = true}).lblPaymentMethod->text().isEmpty());
}

TEST_F(ItemsStepDeliveryTest, ChoosingACarrierOrPaymentMethodTakesItsKey)
{
    // Edit mode keeps the step from choosing defaults, so the values checked below come from the
    // choices made here.
    TfrmAddASubItem& step = Step({.EditMode = true});
    Choose(step.comboCarrier, "[Van Co] Sam");
    EXPECT_EQ(step.lblCarrierChosen->text(), "Van Co");
    EXPECT_EQ(Order().DeliveryCourier, "Van Co");
    EXPECT_EQ(Order().CarrierID,
              Scalar("select CarrierID from Carriers where CompanyName='Van Co'").toInt());
    Choose(step.ComboPaymentMethod, "Cash");
    EXPECT_EQ(step.lblPaymentMethod->text(), "Cash");
    EXPECT_EQ(Order().PaymentMethodID, Scalar("select PaymentMethodID from PaymentMethod where "
                                              "PaymentMethodDescription='Cash'")
                                           .toInt());

    // The separator changes nothing; "Edit this list." shows the list's window and reads the
    // list again.
    Choose(step.comboCarrier, "---------------");
    EXPECT_EQ(Order().DeliveryCourier, "Van Co");
    // Barge is given no contact name, so its carrier entry ends with the space that follows the
    // bracket.
    const struct {
        QComboBox* combo;
        const char* table;
        QVariantMap row;
        QString entry;
    } lists[] = {
        {step.comboCarrier, "Carriers", {{"CompanyName", "Barge"}}, "[Barge] "},
        {step.comboDelivery,
         "DeliveryPrices",
         {{"DeliveryPriceDescription", "Barge"},
          {"DeliveryPrice", 9},
          {"DeliveryPriceCurrency", "£"}},
         "[£9.00] Barge"},
        {step.ComboPaymentMethod,
         "PaymentMethod",
         {{"PaymentMethodDescription", "Barter"}},
         "Barter"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.table);
        // The row is inserted while the list's window is being answered, as if the user had added
        // it there. The combo can offer it afterwards only if it reads its table again once that
        // window closes. The lambda captures by reference, which holds because it runs inside the
        // Choose below.
        answerer_.AnswerWith([&](QDialog&) {
            InsertRow(list.table, list.row);
            return mrStepClosed;
        });
        Choose(list.combo, "Edit this list.");
        EXPECT_GE(list.combo->findText(list.entry), 0);
    }
    EXPECT_EQ(answerer_.Shown(), QStringList({"Manage Delivery Method", "Manage Delivery Charges",
                                              "Manage Payment Methods"}));
    EXPECT_EQ(Order().DeliveryCourier, "Van Co"); // an edited order chooses no default
}

TEST_F(ItemsStepDeliveryTest, AChargeNeedsAnItemAndTheOrdersCurrency)
{
    TfrmAddASubItem& step = Step();
    // The order already has "£" and Post is priced in "£", so the currency cannot be the reason:
    // the missing item alone refuses the charge.
    EXPECT_EQ(MessageOf([&] { Choose(step.comboDelivery, "[£4.99] Post"); }),
              "Please add an Order Item to your Order before selecting the Delivery Price.");
    EXPECT_EQ(Order().DeliveryCost, 0);

    AddItem(ream_, 12.5, "2");
    EXPECT_EQ(MessageOf([&] { Choose(step.comboDelivery, "[$25.00] Air"); }),
              DeliveryCurrencyMismatch);
    EXPECT_EQ(Order().DeliveryCost, 0);
    EXPECT_EQ(Order().OrderCurrency, "£");

    Choose(step.comboDelivery, "[£4.99] Post");
    EXPECT_EQ(Order().DeliveryCost, 4.99);
    EXPECT_EQ(step.edDeliveryCharge->text(), "£4.99");
    EXPECT_EQ(step.lblDeliveryChargeName->text(), "Post");
    // 20% of 4.99 is 0.998, shown as £1.00. The delivery total below it leaves this tax out.
    EXPECT_EQ(step.lblDeliveryChargeTax1Amount->text(), "£1.00");
    EXPECT_EQ(step.lblDeliveryTotal->text(), "£4.99");
    // Two reams at 12.50 make 25.00 plus 5.00 tax, and the delivery adds 4.99 plus 1.00 tax:
    // 35.99.
    EXPECT_EQ(step.lblOrderTotal->text(), "£35.99");

    // The charge stays when the items go.
    SelectRow(1);
    step.btnRemoveItem->click();
    EXPECT_EQ(Order().DeliveryCost, 4.99);
}

TEST_F(ItemsStepDeliveryTest, TheChargeCostsItsStoredPriceWhateverItsTextShows)
{
    // The mask "#,##0." shows 1234.5 as 1,235, or as 1.235 where the point groups thousands. An
    // amount read back from either text would be wrong, so the cost has to come from the stored
    // price of the chosen entry, and it is 1234.5 in every case.
    const struct {
        const char* decimal;
        const char* thousands;
        const char* mask;
        const char* entry;
        const char* charge;
    } cases[] = {
        {".", ",", "#,##0.", "[£1,235] Courier", "£1,235"},
        {",", ".", "#,##0.", "[£1.235] Courier", "£1.235"},
        {",", ".", "#,##0.00", "[£1.234,50] Courier", "£1.234,50"},
        {".", ",", "#,##0.0", "[£1,234.5] Courier", "£1,234.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        settings_.DecimalSeparator = c.decimal;
        settings_.ThousandSeparator = c.thousands;
        settings_.TotalsFormat = c.mask;
        run_->frmAddASubItem.reset();
        // The order survives the window's reset, and a cost left from the previous pass would
        // satisfy the check below without any choice being made.
        Order().Items.clear();
        Order().DeliveryCost = 0;
        TfrmAddASubItem& step = Step();
        AddItem(envelope_, 0.35, "1");
        Choose(step.comboDelivery, c.entry);
        EXPECT_EQ(Order().DeliveryCost, 1234.5);
        EXPECT_EQ(step.edDeliveryCharge->text(), c.charge);
    }
}

TEST_F(ItemsStepDeliveryTest, AConversionsChargeFixesOnlyAMissingCurrency)
{
    // The value in after is checked against the order and against the window's ItemsCurrency,
    // which have to agree. A refused charge leaves both as they were.
    const struct {
        const char* name;
        QString currency;
        bool items;
        const char* entry;
        QString message; // empty: taken
        QString after;
    } cases[] = {
        {"no currency: the charge's", "", true, "[$25.00] Air", "", "$"},
        {"the order's currency matches", "£", true, "[£4.99] Post", "", "£"},
        {"another currency is refused", "£", true, "[$25.00] Air", DeliveryCurrencyMismatch, "£"},
        {"no items", "", false, "[$25.00] Air",
         "Please add an Order Item to your Order before selecting the Delivery Price.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_->frmAddASubItem.reset();
        Order().Items.clear();
        Order().DeliveryCost = 0;
        Order().OrderCurrency = c.currency;
        if (c.items) {
            // The item goes straight into the order because adding one through the window can set
            // the order's currency, and the first case needs an order with an item but no
            // currency.
            TOrderItem& item = AddOrderItem(Order());
            item.ProductID = envelope_;
            item.Quantity = 1;
            item.Price = 0.35;
        }
        TfrmAddASubItem& step = Step({.EditMode = true, .CopyMode = true, .ConvertMode = true});
        if (c.message.isEmpty()) {
            Choose(step.comboDelivery, c.entry);
            EXPECT_NE(Order().DeliveryCost, 0);
        } else {
            EXPECT_EQ(MessageOf([&] { Choose(step.comboDelivery, c.entry); }), c.message);
            EXPECT_EQ(Order().DeliveryCost, 0);
        }
        EXPECT_EQ(Order().OrderCurrency, c.after);
        EXPECT_EQ(step.ItemsCurrency, c.after);
    }
}

TEST_F(ItemsStepDeliveryTest, AChargeWithoutACurrencyIsChargedInTheOrders)
{
    // The starter charges of a new database carry no currency.
    InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", "Carriage"}, {"DeliveryPrice", 5.0}});
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    // With no currency stored, the brackets hold the amount alone. The charge box then shows it
    // with the order's own "£".
    Choose(step.comboDelivery, "[5.00] Carriage");
    EXPECT_EQ(Order().DeliveryCost, 5.0);
    EXPECT_EQ(step.edDeliveryCharge->text(), "£5.00");
    EXPECT_EQ(Order().OrderCurrency, "£");

    // Nor does it give a conversion without a currency an empty one.
    run_->frmAddASubItem.reset();
    Order().Items.clear();
    Order().DeliveryCost = 0;
    Order().OrderCurrency.clear();
    TOrderItem& item = AddOrderItem(Order());
    item.ProductID = envelope_;
    item.Quantity = 1;
    TfrmAddASubItem& converting = Step({.EditMode = true, .CopyMode = true, .ConvertMode = true});
    // The currency must stay open after this choice. Had the charge settled it, Air could no
    // longer bring in "$" two steps further down.
    Choose(converting.comboDelivery, "[5.00] Carriage");
    EXPECT_EQ(Order().DeliveryCost, 5.0);
    EXPECT_EQ(converting.ItemsCurrency, "");
    Choose(converting.comboDelivery, "[$25.00] Air");
    EXPECT_EQ(Order().OrderCurrency, "$");
}

TEST_F(ItemsStepDeliveryTest, ATaxsNameShowsOnItsDeliveryBoxAsTyped)
{
    settings_.TaxRate1Name = "Sales & Use";
    TfrmAddASubItem& step = Step();
    // Doubled, so the box shows the "&" instead of taking it for a shortcut mark.
    EXPECT_EQ(step.chkDeliveryUseTax1->text(), "Sales && Use");
}

TEST_F(ItemsStepDeliveryTest, ATaxWithoutANameHidesItsDeliveryBoxButNotItsRate)
{
    // Only the name is cleared and the fixture's rate of 5 stays, so the rate button remains
    // visible while the box and the amount are hidden.
    settings_.TaxRate2Name.clear();
    TfrmAddASubItem& step = Step();
    EXPECT_FALSE(step.chkDeliveryUseTax1->isHidden());
    EXPECT_FALSE(step.lblDeliveryChargeTax1Amount->isHidden());
    EXPECT_TRUE(step.chkDeliveryUseTax2->isHidden());
    EXPECT_TRUE(step.lblDeliveryChargeTax2Amount->isHidden());
    EXPECT_FALSE(step.btnDeliveryTax2->isHidden());
    EXPECT_EQ(step.btnDeliveryTax1->text(), "20.0%");
    EXPECT_EQ(step.btnDeliveryTax2->text(), "5.0%");
    EXPECT_EQ(step.lblTax1SubtotalCaption->text(), "VAT Subtotal");
    // The caption is the tax's name followed by " Subtotal", so an empty name leaves the leading
    // space.
    EXPECT_EQ(step.lblTax2SubtotalCaption->text(), " Subtotal");
    EXPECT_EQ(step.lblDeliveryChargeLabel->text(), "Delivery:");
}

TEST_F(ItemsStepDeliveryTest, TheDeliveryTaxesFollowTheirBoxesAndRates)
{
    TfrmAddASubItem& step = Step();
    AddItem(envelope_, 0.35, "1");
    Choose(step.comboDelivery, "[£1,234.50] Courier");
    EXPECT_EQ(step.lblDeliveryChargeTax1Amount->text(), "£246.90");

    // The fixture's order starts with tax 1 used and tax 2 unused, so one click on each box
    // reverses it.
    step.chkDeliveryUseTax1->click();
    EXPECT_FALSE(Order().DeliveryTax1Used);
    EXPECT_EQ(step.lblDeliveryChargeTax1Amount->text(), "£0.00");
    step.chkDeliveryUseTax2->click();
    EXPECT_TRUE(Order().DeliveryTax2Used);
    // 5% of 1,234.50 is 61.725, shown as 61.73. The tax 2 subtotal is the same amount, since the
    // envelope adds no tax 2 of its own.
    EXPECT_EQ(step.lblDeliveryChargeTax2Amount->text(), "£61.73");
    EXPECT_EQ(step.lblTax2Subtotal->text(), "£61.73");

    // The limits 0 and 100 are themselves accepted. The cases build on each other: tax 2 goes to
    // 100 and then 0, tax 1 to 12.5, and the refused entries leave those values alone. The button
    // texts checked after the loop rely on this order.
    const struct {
        int tax;
        const char* typed;
        std::optional<double> rate;
        const char* message;
    } cases[] = {
        {2, "100", 100, nullptr},
        {2, "0", 0, nullptr},
        {1, "12.5", 12.5, nullptr},
        {1, "100.5", std::nullopt, "Please enter a Tax Rate that is between 0 and 100."},
        {2, "-0.5", std::nullopt, "Please enter a Tax Rate that is between 0 and 100."},
        {2, "5%", std::nullopt, "Please enter a valid Tax Rate, e.g. 17.5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A reference into the order, so it shows what the click changes, while before is a copy
        // taken ahead of the click for the refused cases.
        double& rate = c.tax == 1 ? Order().DeliveryTax1 : Order().DeliveryTax2;
        const double before = rate;
        // Answers are queued in the order the dialogs open: first the input box, then the message
        // that a refused rate brings up.
        AnswerInput(c.typed);
        if (c.message)
            answerer_.Answer(mrOK);
        (c.tax == 1 ? step.btnDeliveryTax1 : step.btnDeliveryTax2)->click();
        if (c.message) {
            EXPECT_EQ(answerer_.Shown().constLast(), c.message);
        }
        EXPECT_EQ(rate, c.rate.value_or(before));
        EXPECT_EQ(asked_.Title,
                  c.tax == 1 ? "Enter VAT Rate for Delivery:" : "Enter Levy Rate for Delivery:");
        EXPECT_EQ(asked_.Prompt, c.tax == 1 ? "VAT Rate for Delivery:" : "Levy Rate for Delivery:");
    }
    EXPECT_EQ(step.btnDeliveryTax1->text(), "12.5%");
    EXPECT_EQ(step.btnDeliveryTax2->text(), "0.0%");
    // The tax 2 box is still ticked, so this zero comes from the rate.
    EXPECT_EQ(step.lblDeliveryChargeTax2Amount->text(), "£0.00");

    // The window stays open here, so the title is made from the name as it is at the click, with
    // "Tax 1" standing in for an empty one. Cancelling discards the typed 1, and the box had
    // offered the current rate without a percent sign.
    settings_.TaxRate1Name.clear();
    AnswerInput("1", false);
    step.btnDeliveryTax1->click();
    EXPECT_EQ(asked_.Title, "Enter Tax 1 Rate for Delivery:");
    EXPECT_EQ(asked_.Prompt, "Tax 1 Rate for Delivery:");
    EXPECT_EQ(asked_.Value, "12.5");
    EXPECT_EQ(Order().DeliveryTax1, 12.5);
}

TEST_F(ItemsStepDeliveryTest, TheTotalsPanelShowsTheDiscountWhenThereIsOne)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    // The price is changed directly in the order to get round figures, so the panel has to be told
    // to work out its totals again.
    Order().Items.front()->Price = 100;
    step.UpdateTotalsPanel();
    EXPECT_EQ(step.lblItemSubtotal->text(), "£200.00");
    EXPECT_EQ(step.lblDiscount->text(), "(No Discount)");

    step.txtSupplierDiscount->setValue(10);
    EXPECT_EQ(Order().OrderDiscount, 10);
    // The item subtotal is shown after the discount: 200 less 10% is 180. Tax is charged on what
    // remains, 20% of 180 being 36, which makes an order total of 216.
    EXPECT_EQ(step.lblItemSubtotal->text(), "£180.00");
    EXPECT_EQ(step.lblDiscount->text(), "(Discount of £20.00)");
    EXPECT_EQ(step.lblDeliveryTotal->text(), "£0.00");
    EXPECT_EQ(step.lblTax1Subtotal->text(), "£36.00");
    EXPECT_EQ(step.lblTax2Subtotal->text(), "£0.00");
    EXPECT_EQ(step.lblOrderTotal->text(), "£216.00");
}

TEST_F(ItemsStepDeliveryTest, ADiscountChangeRebuildsTheListAndKeepsItsRow)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 60, "2");
    AddItem(envelope_, 0.35, "10");
    // Row 0 is the order's own line, so row 2 is the second item, the envelope, found below as
    // child(1).
    SelectRow(2);
    step.txtSupplierDiscount->setValue(50);
    EXPECT_EQ(step.treePurchaseOrders->topLevelItem(0)->child(0)->text(1),
              "<html><font color=\"clNavy\">£60.00</font>");
    // The rows are rebuilt by the change, so the item is fetched from the tree again instead of
    // being compared with a pointer kept from before.
    EXPECT_EQ(step.treePurchaseOrders->currentItem(),
              step.treePurchaseOrders->topLevelItem(0)->child(1));
    // The tree's current item, SelectedRowIndex and the quantity box must all still mean the
    // envelope's row, and Reselecting must be down again when the change is over.
    EXPECT_EQ(step.SelectedRowIndex, 2);
    EXPECT_EQ(step.edProductQuantity->text(), "10");
    EXPECT_TRUE(step.elbtnUpdateSubitem->isEnabled());
    EXPECT_FALSE(step.Reselecting);
}

TEST_F(ItemsStepDeliveryTest, NextChecksThePageInOrderAndKeepsTheStepOpen)
{
    // Each case mends what the one before was refused for and leaves the rest wrong, so the
    // message shows which check comes first. The first case has all four wrong and hears only
    // about the advance payment. The last has everything but an amount: an empty text is refused,
    // not read as zero.
    const struct {
        const char* name;
        const char* advance;
        bool carrier, payment, items;
        const char* message;
    } cases[] = {
        {"advance payment", "abc", false, false, false,
         "The Advance Payment must be a valid number (format 4,500.99)."},
        {"carrier", "0.00", false, false, false,
         "Please choose your Delivery Method before continuing."},
        {"payment method", "0.00", true, false, false,
         "Please choose your Payment Method before continuing."},
        {"items", "0.00", true, true, false, "You must add one Item to your Order"},
        {"empty advance payment", "", true, true, true,
         "The Advance Payment must be a valid number (format 4,500.99)."},
    };
    TfrmAddASubItem& step = Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        step.txtAdvancePayment->setText(c.advance);
        // The order still holds Zoom and Cheque, the defaults it took when the window opened. A
        // blank label is refused all the same, so Next goes by what the labels show.
        step.lblCarrierChosen->setText(c.carrier ? "Zoom" : "");
        step.lblPaymentMethod->setText(c.payment ? "Cheque" : "");
        if (c.items && Order().Items.empty())
            AddItem(envelope_, 0.35, "1");
        step.setResult(0);
        EXPECT_EQ(MessageOf([&] { step.nClick(); }), c.message);
        EXPECT_EQ(step.result(), 0);
        EXPECT_TRUE(step.isVisible());
        EXPECT_EQ(Order().AdvancePayment, 0);
    }
}

TEST_F(ItemsStepDeliveryTest, NextStoresThePageInTheOrder)
{
    // "1,50" is refused because the comma groups thousands here and needs three digits after it,
    // as in "1,500.00". The example amount in the message follows the separators in use.
    const struct {
        const char* decimal;
        const char* thousands;
        const char* advance;
        double stored;
        const char* refusal;
    } cases[] = {
        {".", ",", "1,500.00", 1500, nullptr},
        {".", ",", "12.5", 12.5, nullptr},
        {".", ",", "1,50", 0, "The Advance Payment must be a valid number (format 4,500.99)."},
        {",", ".", "1.500,25", 1500.25, nullptr},
        {",", ".", "abc", 0, "The Advance Payment must be a valid number (format 4.500,99)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advance);
        settings_.DecimalSeparator = c.decimal;
        settings_.ThousandSeparator = c.thousands;
        run_->frmAddASubItem.reset();
        Order().Items.clear();
        Order().AdvancePayment = 0;
        // An accepted pass leaves its note and "$" in the order, so both are put back before the
        // next one.
        Order().OrderNoteEntry.clear();
        Order().OrderCurrency = "£";
        TfrmAddASubItem& step = Step();
        // Turning one side into a QString makes this compare the characters and not the addresses
        // of two literals.
        EXPECT_EQ(step.txtAdvancePayment->text(), c.decimal == QString(".") ? "0.00" : "0,00");
        AddItem(ream_, 20, "2"); // the first item's currency, $
        step.txtAdvancePayment->setText(c.advance);
        step.txtOrderNoteEntry->setText("Leave at the back door");
        step.setResult(0);
        if (c.refusal) {
            EXPECT_EQ(MessageOf([&] { step.btnNext->click(); }), c.refusal);
            EXPECT_EQ(step.result(), 0);
            // A refusal stores nothing from the page, not even the note, which had nothing wrong
            // with it.
            EXPECT_TRUE(Order().OrderNoteEntry.isEmpty());
            continue;
        }
        step.btnNext->click();
        EXPECT_EQ(step.result(), mrStepNext);
        EXPECT_EQ(Order().AdvancePayment, c.stored);
        EXPECT_EQ(Order().OrderNoteEntry, "Leave at the back door");
        EXPECT_EQ(Order().DeliveryCourier, "Zoom");
        EXPECT_EQ(Order().OrderCurrency, "$");
        // Two at 20 make 40, and 20% tax adds 8. No delivery charge was chosen.
        EXPECT_EQ(Order().GrossTotal, 48);
    }
}

TEST_F(ItemsStepDeliveryTest, TheAdvancePaymentIsReadOnlyAsTheFirmWritesAmounts)
{
    for (const TAmountConvention& convention : CommaConventions) {
        settings_.DecimalSeparator = convention.DecimalSeparator;
        settings_.ThousandSeparator = convention.ThousandSeparator;
        run_->frmAddASubItem.reset();
        Order().Items.clear();
        TfrmAddASubItem& step = Step();
        // Next refuses an order without items, so each convention needs one before its amounts can
        // be tried.
        AddItem(envelope_, 0.35, "1");
        for (const TTypedAmount& amount : TypedAmounts) {
            SCOPED_TRACE(std::string(convention.Name) + " \"" + amount.Text + "\"");
            // A value put back before each amount, so a refused text can be seen to leave the
            // order's amount alone instead of setting it to zero.
            Order().AdvancePayment = 7;
            step.txtAdvancePayment->setText(amount.Typed());
            step.setResult(0);
            if (const std::optional<double> reading = amount.Reading(convention)) {
                step.btnNext->click();
                EXPECT_EQ(step.result(), mrStepNext);
                EXPECT_EQ(Order().AdvancePayment, *reading);
                // An accepted Next closes the window, and the next amount needs it open again.
                step.show();
                continue;
            }
            EXPECT_EQ(MessageOf([&] { step.btnNext->click(); }),
                      QString("The Advance Payment must be a valid number (format %1).")
                          .arg(convention.Example));
            EXPECT_EQ(step.result(), 0);
            EXPECT_EQ(Order().AdvancePayment, 7);
        }
    }
}

TEST_F(ItemsStepDeliveryTest, AnAdvancePaymentLeftAsShownKeepsThePlacesTheFormatHides)
{
    // Set before the window is built, because that is when the box takes its text. The box shows
    // 12.13, and reading that back would replace 12.125, so a text nobody changed must leave the
    // order's amount as it is.
    Order().AdvancePayment = 12.125;
    TfrmAddASubItem& step = Step();
    AddItem(envelope_, 0.35, "1");
    EXPECT_EQ(step.txtAdvancePayment->text(), "12.13");
    step.btnNext->click();
    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_EQ(Order().AdvancePayment, 12.125);
}

TEST_F(ItemsStepDeliveryTest, TheDiscountIsReadAsTheFirmWritesAmounts)
{
    settings_.DecimalSeparator = ",";
    settings_.ThousandSeparator = ".";
    TfrmAddASubItem& step = Step();
    AddItem(envelope_, 0.35, "1");
    TAmountBox* box = step.txtSupplierDiscount;
    // After the first case each refusal falls back on 2.5, the last value taken. "7.5" is refused
    // because the point groups thousands here, while "1.000.000" is well formed but too large. The
    // last, 12,345, is held with two places as 12.35.
    const struct {
        const char* typed;
        double held;
        const char* message; // none: taken
    } cases[] = {
        {"2,5", 2.5, nullptr},
        {"7.5", 2.5, "Please enter a valid Discount (format 4.500,99)."},
        {"", 2.5, "Please enter a valid Discount (format 4.500,99)."},
        {"-1", 2.5, "Please enter a Discount that is between 0 and 999999,99."},
        {"1.000.000", 2.5, "Please enter a Discount that is between 0 and 999999,99."},
        {"12,345", 12.35, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Counts the messages so far, so that mid(shown) below gives only those of this case.
        const qsizetype shown = answerer_.Shown().size();
        if (c.message)
            answerer_.Answer(mrOK);
        box->selectAll();
        // The empty case types no keys, so the old text has to be removed explicitly.
        QTest::keyClick(box, Qt::Key_Delete);
        TypeKeys(box, c.typed);
        LeaveField(box);
        EXPECT_EQ(Order().OrderDiscount, c.held);
        // A refused text is replaced by the value still held, written with two places and a comma.
        EXPECT_EQ(box->text(), QString::number(c.held, 'f', 2).replace('.', ','));
        EXPECT_EQ(answerer_.Shown().mid(shown), c.message ? QStringList{c.message} : QStringList());
    }

    // Enter and then leaving finish the same edit: one message.
    answerer_.Answer(mrOK);
    box->selectAll();
    TypeKeys(box, "3.5");
    // Return already reports "3.5" as refused, so leaving the field must not report it again. Only
    // one answer has been queued.
    QTest::keyClick(box, Qt::Key_Return);
    LeaveField(box);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    EXPECT_EQ(Order().OrderDiscount, 12.35);

    // A window closed with a refused text left in it says nothing.
    const qsizetype shown = answerer_.Shown().size();
    box->selectAll();
    TypeKeys(box, "3.5");
    step.hide();
    LeaveField(box);
    EXPECT_EQ(answerer_.Shown().size(), shown);
    EXPECT_EQ(Order().OrderDiscount, 12.35);
}

// The order is priced with the discount the box shows, not with places it hides.
TEST_F(ItemsStepDeliveryTest, ADiscountTypedWithMorePlacesThanShownIsHeldAsShown)
{
    TfrmAddASubItem& step = Step();
    AddItem(ream_, 12.5, "2");
    Order().Items.front()->Price = 100;
    step.txtSupplierDiscount->selectAll();
    TypeKeys(step.txtSupplierDiscount, "2.555");
    LeaveField(step.txtSupplierDiscount);
    EXPECT_EQ(step.txtSupplierDiscount->text(), "2.56");
    EXPECT_EQ(Order().OrderDiscount, 2.56);
    // 2.56% of 200 is 5.12, whereas the typed 2.555% would give 5.11, so the label tells which of
    // the two priced the order.
    EXPECT_EQ(step.lblDiscount->text(), "(Discount of £5.12)");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(ItemsStepDeliveryTest, BackLeavesTheStepWithoutChecks)
{
    TfrmAddASubItem& step = Step();
    // Next refuses this text, so an empty list of messages shows that Back does not look at it.
    step.txtAdvancePayment->setText("abc");
    step.btnBack->click();
    EXPECT_EQ(step.result(), mrStepBack);
    EXPECT_EQ(step.btnBack->text(), "<< Back ");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

} // namespace
