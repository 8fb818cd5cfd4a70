/*
 * Checks how a wizard form takes over an existing order when its basics are edited, its customer
 * is changed, it is copied, or a quotation is converted. StoredOrder builds the source in memory
 * with telling values, and Loaded makes the form calls of one set-up on it. The tests then compare
 * the form's working order, its originals and its controls with the source. Charts are read from
 * the database by key, so their rows are inserted in SetUp, while the source order itself is not
 * stored. Tests of captions, locks, numbering and the discount also call FormShow, after the order
 * is loaded.
 */
#include "BasicsStepFixture.h"
#include "core/uAmountBox.h"
#include "core/uStateCharts.h"
#include "OrderBuilders.h"

#include <algorithm>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

namespace {

// Seconds and milliseconds too: the date field must give back exactly what was stored.
const TDateTime DueDate = DateTimeToDays(QDateTime(QDate(2025, 12, 19), QTime(18, 7, 33, 421)));

// EditBasics and SelectCustomer have set-up methods of their own on the form, while Copy and
// Convert call LoadOrder directly and differ in its second argument.
enum class TSetUp { EditBasics, SelectCustomer, Copy, Convert };

class LoadOrderTest : public BasicsStepTest {
protected:
    void SetUp() override
    {
        BasicsStepTest::SetUp();
        // A fatal failure in the base set-up does not stop this method by itself, and the inserts
        // below need the database it prepares.
        if (HasFatalFailure())
            return;
        // The row's block differs from the order's: a loaded order keeps its own.
        customer_ = AddTestCustomer("Ann Buyer", "Acme Ltd (renamed)", {{"Discount", 10}});
        // The three discounts differ on purpose: 10 in the order's customer row, 5 here and 7 on
        // the order, so a test can tell where a discount came from.
        other_ = AddTestCustomer("Bo Buyer", "Bolt", {{"Discount", 5}});
        // All three stages are completed, so a loaded chart with none completed must have been
        // reset. The second stage carries an email prompt and text, which have to survive that
        // reset.
        masterStates_ = InsertRow("States", {{"State1Text", "Ordered"},
                                             {"State1Completed", 1},
                                             {"State1CompletedDate", 46000.25},
                                             {"State2Text", "Made"},
                                             {"State2Completed", 1},
                                             {"State2EmailPrompt", 1},
                                             {"State2EmailText", "It is made"},
                                             {"State3Text", "Shipped"},
                                             {"State3Completed", 1}});
        // One stage done and one open, so the reset can be seen on an item's chart as well.
        itemStates_ = InsertRow(
            "States", {{"State1Text", "Cut"}, {"State1Completed", 1}, {"State2Text", "Glue"}});
    }

    // An order as the main window holds it: every column set, its chart read and completed,
    // two items, the second with a chart row that is gone.
    std::unique_ptr<TOrder> StoredOrder(bool Quote)
    {
        auto order = std::make_unique<TOrder>();
        order->OrderID = 41;
        order->CustomerID = customer_;
        order->Quote = Quote;
        // Both pairs of numbers are filled whatever the kind, so a test can see which pair the
        // form picks: Q-00012 with REF-3 for a quotation, W-00041 with PO-77 for an order.
        order->QuoteNumber = "Q-00012";
        order->QuoteDate = 45990.5;
        order->InternalOrderNo = "W-00041";
        order->CustomerReference = "REF-3";
        order->CustomerOrderNo = "PO-77";
        order->QuoteProbability = 60;
        order->FullName = "Ann Buyer";
        order->Salutation = "Dear Ann";
        order->AccountNumber = "AC-1";
        order->CompanyName = "Acme";
        order->EmailAddress = "ann@acme.test";
        order->Title = "Ms";
        order->City = "Leeds";
        order->InvoiceCity = "York";
        order->VATNumber = "GB1";
        order->OrderDueDate = DueDate;
        order->OrderName = "Shelving";
        order->AuthorisedBy = "Ann";
        order->DepartmentCode = "D-9";
        order->CarrierID = 3;
        order->DeliveryCost = 12.5;
        order->PaymentMethodID = 4;
        order->PaymentMethod = "Cheque";
        order->AdvancePayment = 20;
        order->OrderNoteEntry = "Ring first";
        order->OrderDiscount = 7;
        order->MasterStatesID = masterStates_;
        order->OrderCurrency = "$";
        order->OrderCreationDate = 45980.5;
        order->CustomerOrderDate = 45981.5;
        order->DeliveryCourier = "Vans";
        order->DeliveryLabelID = 8;
        order->DeliveryPriceDescription = "Carriage:";
        // Both delivery taxes are in use, whereas the first item uses just its first, so mixing up
        // the two sets would show.
        order->DeliveryTax1 = 17.5;
        order->DeliveryTax1Used = true;
        order->DeliveryTax2 = 2;
        order->DeliveryTax2Used = true;
        order->DeliveryCompoundTax = true;
        order->SellerName = "Sam Seller";
        order->SellerID = 6;

        // No real order would be completed, paid, cancelled and on hold at once. The flags and
        // dates are all set so that the loading test can show each of them being dropped.
        order->OrderCompleted = order->OrderInvoiced = order->OrderPaid = true;
        order->OrderCancelled = order->OrderOnHold = order->OrderCancelEmailSent = true;
        order->OrderCompletionDate = order->OrderInvoicedDate = order->OrderPaidDate = 46001;
        order->OrderCancelledDate = order->OrderOnHoldDate = order->OrderCancelEmailDate = 46002;
        order->TrackingNumber = "TRK-1";
        order->HideReminder = true;
        order->Valid = 1;
        order->CreationDate = order->EditDate = 45900;

        // Read from the row made in SetUp, so the source holds three completed stages. The tests
        // later check that it still has them after a form was loaded from it.
        order->Chart->LoadFromStates(masterStates_, 0);
        order->ChartLoaded = true;

        TOrderItem& first = AddOrderItem(*order);
        first.OrderItemsID = 501;
        first.ProductID = 11;
        first.CategoryID = 2;
        first.CategoryName = "Wood";
        first.Quantity = 3;
        first.Price = 9.5;
        first.StatesID = itemStates_;
        first.OrderCode = "SH-1";
        first.Description = "Shelf";
        first.Tax1Rate = 17.5;
        first.Tax1Used = true;
        first.Tax2Rate = 2;
        first.Tax2Used = false;
        first.ItemCompoundTax = true;
        first.StockDecremented = true;
        // Quantity 3 times Price 9.5, without tax or discount.
        first.LineTotal = 28.5;
        TOrderItem& second = AddOrderItem(*order);
        second.OrderItemsID = 502;
        second.Description = "Bracket";
        second.StatesID = 9999;
        return order;
    }

    // A conversion counts as a copy too, and its result is no longer a quotation: Convert with
    // Quote true gives CopyMode and ConvertMode true but QuotationMode false. EditBasics and
    // SelectCustomer get equal modes, and just the method called in Loaded tells them apart.
    static TWizardModes ModesOf(TSetUp SetUp, bool Quote)
    {
        return {.EditMode = true,
                .CopyMode = SetUp == TSetUp::Copy || SetUp == TSetUp::Convert,
                .QuotationMode = Quote && SetUp != TSetUp::Convert,
                .ConvertMode = SetUp == TSetUp::Convert};
    }

    // The form as the driver prepares it before the first showing (LoadOrder itself sets
    // EditMode, so the form starts without it).
    std::unique_ptr<TfrmMainAddAnOrder> Loaded(TSetUp SetUp, const TOrder& Source)
    {
        TWizardModes modes = ModesOf(SetUp, Source.Quote);
        modes.EditMode = false;
        auto form = MakeForm(modes);
        switch (SetUp) {
        case TSetUp::EditBasics:
            form->SetupEditBasics(Source);
            break;
        case TSetUp::SelectCustomer:
            form->SetupSelectCustomer(Source);
            break;
        case TSetUp::Copy:
            form->LoadOrder(Source, false);
            form->LockCustomerSelection();
            break;
        case TSetUp::Convert:
            // The true turns the working order into a customer order, where a plain copy keeps the
            // source's kind.
            form->LoadOrder(Source, true);
            // Has to follow LoadOrder, since it writes the tax options onto the items already
            // loaded.
            form->ApplyDefaultItemTaxes();
            form->LockCustomerSelection();
            break;
        }
        return form;
    }

    // The texts come back in chart order, so comparing the lists checks the order of the stages as
    // well as their names.
    static QStringList StageTexts(const TGraphicalStateChart& Chart)
    {
        QStringList texts;
        for (const auto& stage : Chart.Stages)
            texts << stage->Text;
        return texts;
    }

    // Tells a reset chart from a copied one: the master chart gives 3 on the source and must give
    // 0 on the working order.
    static int CompletedStages(const TGraphicalStateChart& Chart)
    {
        return int(std::count_if(Chart.Stages.begin(), Chart.Stages.end(),
                                 [](const auto& Stage) { return Stage->Completed; }));
    }

    // Keys of the rows made in SetUp, at -1 until then.
    int customer_ = -1;
    int other_ = -1;
    int masterStates_ = -1;
    int itemStates_ = -1;
};

// Loads each case without calling FormShow, so the field texts and the selected customer checked
// here come from loading alone.
TEST_F(LoadOrderTest, EverySetUpCopiesTheOrderWithItsOriginalsAndLeavesTheStatusNew)
{
    // Quote is the kind of the source and WorkingQuote the kind after loading; they differ for the
    // conversion alone. Number and CustomerNumber follow the working kind, so the converted
    // quotation is expected to show W-00041 and PO-77 and not Q-00012 and REF-3.
    const struct {
        const char* Name;
        TSetUp SetUp;
        bool Quote;
        bool WorkingQuote;
        QString Number;
        QString CustomerNumber;
    } cases[] = {
        {"edit order", TSetUp::EditBasics, false, false, "W-00041", "PO-77"},
        {"edit quotation", TSetUp::EditBasics, true, true, "Q-00012", "REF-3"},
        {"change customer", TSetUp::SelectCustomer, false, false, "W-00041", "PO-77"},
        {"copy order", TSetUp::Copy, false, false, "W-00041", "PO-77"},
        {"copy quotation", TSetUp::Copy, true, true, "Q-00012", "REF-3"},
        {"convert", TSetUp::Convert, true, false, "W-00041", "PO-77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto source = StoredOrder(c.Quote);
        auto form = Loaded(c.SetUp, *source);
        const TOrder& order = *form->WorkingOrder();
        const TOrderOriginals& originals = form->Originals;

        // Loaded made the form with this mode off, so it is the loading that turned it on.
        EXPECT_TRUE(form->EditMode);
        EXPECT_TRUE(form->OrderPrepared);
        EXPECT_EQ(order.Quote, c.WorkingQuote);
        EXPECT_EQ(order.OrderID, 41);
        // The working order keeps both pairs of numbers whatever its kind, so a conversion does
        // not lose the quotation's number or reference.
        EXPECT_EQ(order.QuoteNumber, "Q-00012");
        EXPECT_EQ(order.InternalOrderNo, "W-00041");
        EXPECT_EQ(order.CustomerReference, "REF-3");
        EXPECT_EQ(order.CustomerOrderNo, "PO-77");
        EXPECT_EQ(order.QuoteDate, 45990.5);
        EXPECT_EQ(order.QuoteProbability, 60);
        // The fields and the originals hold one pair only, the one that belongs to the working
        // kind.
        EXPECT_EQ(form->txtInternalOrderNo->text(), c.Number);
        EXPECT_EQ(form->txtCustomerOrderNo->text(), c.CustomerNumber);
        EXPECT_EQ(originals.Number, c.Number);
        EXPECT_EQ(originals.CustomerNumber, c.CustomerNumber);

        // Kept with the originals.
        EXPECT_EQ(order.CustomerID, customer_);
        EXPECT_EQ(originals.CustomerID, customer_);
        using TKept = std::tuple<QString, QString, const char*>;
        // Each entry ties the working value and the original to the one text both must equal. The
        // list's type is spelled out because nested braces alone give the loop nothing to deduce
        // it from.
        for (const auto& [loaded, kept, stored] : std::initializer_list<TKept>{
                 {order.FullName, originals.FullName, "Ann Buyer"},
                 {order.Salutation, originals.Salutation, "Dear Ann"},
                 {order.AccountNumber, originals.AccountNumber, "AC-1"},
                 {order.CompanyName, originals.CompanyName, "Acme"},
                 {order.EmailAddress, originals.EmailAddress, "ann@acme.test"},
                 {order.OrderName, originals.OrderName, "Shelving"},
                 {order.AuthorisedBy, originals.AuthorisedBy, "Ann"},
                 {order.DepartmentCode, originals.DepartmentCode, "D-9"},
                 {order.OrderNoteEntry, originals.OrderNoteEntry, "Ring first"},
                 {order.OrderCurrency, originals.OrderCurrency, "$"}}) {
            EXPECT_EQ(loaded, stored);
            EXPECT_EQ(kept, stored);
        }
        EXPECT_EQ(order.OrderDueDate, DueDate);
        EXPECT_EQ(originals.OrderDueDate, DueDate);
        // The field works with a date and time while the order holds days as a number, so this
        // also checks the conversion between the two.
        EXPECT_EQ(form->dtpEstimatedCompletionDate->dateTime(), DaysToDateTime(DueDate));
        EXPECT_EQ(form->edOrderName->text(), "Shelving");
        EXPECT_EQ(form->txtAuthorisedBy->text(), "Ann");
        EXPECT_EQ(form->txtDepartmentCode->text(), "D-9");
        EXPECT_EQ(form->txtQuoteProbability->value(), 60);
        EXPECT_EQ(std::tuple(order.CarrierID, order.PaymentMethodID, order.MasterStatesID),
                  std::tuple(3, 4, masterStates_));
        EXPECT_EQ(
            std::tuple(originals.CarrierID, originals.PaymentMethodID, originals.MasterStatesID),
            std::tuple(3, 4, masterStates_));
        EXPECT_EQ(std::tuple(order.DeliveryCost, order.AdvancePayment, order.OrderDiscount),
                  std::tuple(12.5, 20.0, 7.0));
        EXPECT_EQ(
            std::tuple(originals.DeliveryCost, originals.AdvancePayment, originals.OrderDiscount),
            std::tuple(12.5, 20.0, 7.0));

        // Copied without originals.
        EXPECT_EQ(std::tuple(order.OrderCreationDate, order.CustomerOrderDate),
                  std::tuple(45980.5, 45981.5));
        EXPECT_EQ(std::tuple(order.DeliveryCourier, order.DeliveryLabelID,
                             order.DeliveryPriceDescription, order.PaymentMethod),
                  std::tuple(QString("Vans"), 8, QString("Carriage:"), QString("Cheque")));
        EXPECT_EQ(std::tuple(order.DeliveryTax1, order.DeliveryTax1Used, order.DeliveryTax2,
                             order.DeliveryTax2Used, order.DeliveryCompoundTax),
                  std::tuple(17.5, true, 2.0, true, true));
        EXPECT_EQ(std::tuple(order.Title, order.City, order.InvoiceCity, order.VATNumber),
                  std::tuple(QString("Ms"), QString("Leeds"), QString("York"), QString("GB1")));
        EXPECT_EQ(std::tuple(order.SellerName, order.SellerID),
                  std::tuple(QString("Sam Seller"), 6));

        // Not copied: the order starts open, as a new one does.
        const TOrder fresh;
        // The source has each of these flags set, so false here means that loading left them out.
        EXPECT_EQ(std::tuple(order.OrderCompleted, order.OrderInvoiced, order.OrderPaid,
                             order.OrderCancelled, order.OrderOnHold, order.OrderCancelEmailSent,
                             order.HideReminder),
                  std::tuple(false, false, false, false, false, false, false));
        EXPECT_EQ(std::tuple(order.OrderCompletionDate, order.OrderInvoicedDate,
                             order.OrderPaidDate, order.OrderCancelledDate, order.OrderOnHoldDate,
                             order.OrderCancelEmailDate),
                  std::tuple(0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
        EXPECT_EQ(order.TrackingNumber, "");
        // Compared with a fresh order and not with literals, so the test follows whatever defaults
        // TOrder has.
        EXPECT_EQ(std::tuple(order.Valid, order.CreationDate, order.EditDate),
                  std::tuple(fresh.Valid, fresh.CreationDate, fresh.EditDate));

        EXPECT_EQ(form->SelectedCustomerID(), customer_);
        EXPECT_TRUE(answerer_.Shown().isEmpty());
    }
}

// Checks that the copy is deep: the working order has items and charts of its own, whose back
// pointers lead to the copy. Completed stages are reopened while texts, email settings and keys
// stay.
TEST_F(LoadOrderTest, ItemsAndChartsAreOpenCopiesKeepingTheirKeysAndTheSourceStaysAsItWas)
{
    const auto source = StoredOrder(false);
    auto form = Loaded(TSetUp::EditBasics, *source);
    const TOrder& order = *form->WorkingOrder();

    ASSERT_NE(&order, source.get());
    EXPECT_EQ(StageTexts(*order.Chart), QStringList({"Ordered", "Made", "Shipped"}));
    EXPECT_EQ(CompletedStages(*order.Chart), 0);
    EXPECT_EQ(order.Chart->StatesID, masterStates_);
    // A pointer left on the source would make changes to this chart reach the main window's order,
    // and would dangle once that order is gone.
    EXPECT_EQ(order.Chart->Owner, &order);
    EXPECT_TRUE(order.Chart->Stages[1]->EmailPrompt);
    EXPECT_EQ(order.Chart->Stages[1]->EmailText, "It is made");
    EXPECT_TRUE(order.ChartLoaded);

    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(order.Items.size(), 2u);
    const TOrderItem& first = *order.Items[0];
    EXPECT_EQ(std::tuple(first.OrderItemsID, first.ProductID, first.CategoryID, first.Quantity,
                         first.StatesID),
              std::tuple(501, 11, 2, 3, itemStates_));
    EXPECT_EQ(std::tuple(first.CategoryName, first.OrderCode, first.Description),
              std::tuple(QString("Wood"), QString("SH-1"), QString("Shelf")));
    EXPECT_EQ(std::tuple(first.Price, first.Tax1Rate, first.Tax1Used, first.Tax2Rate,
                         first.Tax2Used, first.ItemCompoundTax, first.LineTotal),
              std::tuple(9.5, 17.5, true, 2.0, false, true, 28.5));
    // Unlike the completed stages, the record that stock was already taken for the item is carried
    // over.
    EXPECT_TRUE(first.StockDecremented);
    EXPECT_EQ(StageTexts(*first.Chart), QStringList({"Cut", "Glue"}));
    EXPECT_EQ(CompletedStages(*first.Chart), 0);
    EXPECT_EQ(first.Chart->StatesID, itemStates_);
    // An item's chart points at two things: Owner is the order that holds the item, and Item is
    // the item itself. Both must be the copies.
    EXPECT_EQ(first.Chart->Owner, &order);
    EXPECT_EQ(first.Chart->Item, &first);
    EXPECT_TRUE(first.ChartLoaded);

    // A chart row that cannot be read gives no stages, and no message here.
    const TOrderItem& second = *order.Items[1];
    EXPECT_EQ(std::tuple(second.OrderItemsID, second.Description, second.StatesID),
              std::tuple(502, QString("Bracket"), 9999));
    EXPECT_TRUE(second.Chart->Stages.empty());
    // A chart whose row was not found still counts as loaded, so the flag alone does not promise
    // any stages.
    EXPECT_TRUE(second.ChartLoaded);
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // The main window's order is untouched.
    EXPECT_EQ(CompletedStages(*source->Chart), 3);
    EXPECT_EQ(source->Chart->Owner, source.get());
    ASSERT_EQ(source->Items.size(), 2u);
    EXPECT_EQ(source->Items[0]->Chart->Item, source->Items[0].get());
    EXPECT_TRUE(source->OrderCompleted);
    EXPECT_EQ(source->TrackingNumber, "TRK-1");
}

TEST_F(LoadOrderTest, AnOrderWhoseChartRowIsGoneLoadsWithoutStages)
{
    auto source = StoredOrder(false);
    // The key changes after StoredOrder has read the chart, so the source object still holds three
    // stages while 9998 leads to no row. That the working chart is empty shows that the stages are
    // read from the database and not copied from the source.
    source->MasterStatesID = 9998;
    auto form = Loaded(TSetUp::Copy, *source);
    EXPECT_TRUE(form->WorkingOrder()->Chart->Stages.empty());
    EXPECT_TRUE(form->WorkingOrder()->ChartLoaded);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(LoadOrderTest, AConversionTakesTheItemTaxesFromTheOptionsAndKeepsTheDeliveryTaxes)
{
    // The options contradict the first item in every value: 20 unused, 5 used and not compound,
    // against its 17.5 used, 2 unused and compound. They are set before Loaded, which applies
    // them.
    settings_.TaxRate1 = 20;
    settings_.UseTaxRate1 = false;
    settings_.TaxRate2 = 5;
    settings_.UseTaxRate2 = true;
    settings_.CompoundTax = false;
    const auto source = StoredOrder(true);
    auto form = Loaded(TSetUp::Convert, *source);
    const TOrder& order = *form->WorkingOrder();

    EXPECT_FALSE(order.Quote);
    // Both items must take the options, the second too, for which StoredOrder set no taxes.
    // Changed stays off, so replacing the taxes does not count as a change to the item.
    for (const auto& item : order.Items) {
        SCOPED_TRACE(item->Description.toStdString());
        EXPECT_EQ(std::tuple(item->Tax1Rate, item->Tax1Used, item->Tax2Rate, item->Tax2Used,
                             item->ItemCompoundTax, item->Changed),
                  std::tuple(20.0, false, 5.0, true, false, false));
    }
    // These are still the source's values; had the options reached the delivery, they would read
    // 20, false, 5, true and false.
    EXPECT_EQ(std::tuple(order.DeliveryTax1, order.DeliveryTax1Used, order.DeliveryTax2,
                         order.DeliveryTax2Used, order.DeliveryCompoundTax),
              std::tuple(17.5, true, 2.0, true, true));
    // The items keep their keys; storing the conversion makes them new rows.
    EXPECT_EQ(order.Items[0]->OrderItemsID, 501);
    // The working item now has 20, so the 17.5 here shows that the taxes were written to a copy.
    EXPECT_EQ(source->Items[0]->Tax1Rate, 17.5);
}

TEST_F(LoadOrderTest, CaptionsFollowTheSetUpAndTheKindOfOrder)
{
    // The captions of the number, the customer's number and the date follow the working kind, so a
    // converted quotation is labelled as an order. The heading is the window caption with the
    // step's name added. The two edits end on this step with Finish, while a copy and a conversion
    // go on with Next.
    const struct {
        const char* Name;
        TSetUp SetUp;
        bool Quote;
        const char* Heading;
        const char* Caption;
        const char* NumberCaption;
        const char* CustomerNumberCaption;
        const char* DateCaption;
        const char* Next;
    } cases[] = {
        {"edit order", TSetUp::EditBasics, false, "Edit an existing Order: Basics",
         "Edit an existing Order", "Internal Order No", "Customer Order No", "Estimated Completion",
         "Finish"},
        {"edit quotation", TSetUp::EditBasics, true, "Edit an existing Quotation: Basics",
         "Edit an existing Quotation", "Quotation No", "Customer Reference", "Valid Until",
         "Finish"},
        {"change customer of an order", TSetUp::SelectCustomer, false,
         "Edit an existing Order: Select Customer", "Edit an existing Order", "Internal Order No",
         "Customer Order No", "Estimated Completion", "Finish"},
        {"change customer of a quotation", TSetUp::SelectCustomer, true,
         "Edit an existing Quotation: Select Customer", "Edit an existing Quotation",
         "Quotation No", "Customer Reference", "Valid Until", "Finish"},
        {"copy quotation", TSetUp::Copy, true, "Edit a Copied Quotation: Basics",
         "Edit a Copied Quotation", "Quotation No", "Customer Reference", "Valid Until", "Next >>"},
        {"convert", TSetUp::Convert, true, "Convert Quotation to Customer Order: Basics",
         "Convert Quotation to Customer Order", "Internal Order No", "Customer Order No",
         "Estimated Completion", "Next >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto source = StoredOrder(c.Quote);
        auto form = Loaded(c.SetUp, *source);
        form->FormShow();
        EXPECT_EQ(form->lblFormCaption->text(), c.Heading);
        EXPECT_EQ(form->windowTitle(), c.Caption);
        EXPECT_EQ(form->lblInternalOrderNo->text(), c.NumberCaption);
        EXPECT_EQ(form->lblCustomerOrderNo->text(), c.CustomerNumberCaption);
        EXPECT_EQ(form->lblEstimatedCompletionDate->text(), c.DateCaption);
        // isVisibleTo tells whether the field would appear when the form does, so the answer does
        // not depend on the window being on screen. The probability belongs to quotations, and a
        // conversion hides it though its source is one.
        EXPECT_EQ(form->txtQuoteProbability->isVisibleTo(form.get()),
                  c.Quote && c.SetUp != TSetUp::Convert);
        EXPECT_EQ(form->btnNext->text(), c.Next);
        EXPECT_EQ(form->btnCancel->text(), "Cancel");
        EXPECT_TRUE(form->treePurchaseOrder->isHeaderHidden());
        // The days are counted between whole day numbers with the time of day dropped: due at
        // 18:07 tomorrow and asked at 09:00 today gives 1, not 1.4. They are worked out from
        // Now(), as the due date is fixed and the number changes with the day of the run.
        EXPECT_EQ(form->lblDueDays->text(),
                  QString(c.SetUp == TSetUp::Convert || !c.Quote ? "Order" : "Quotation") +
                      " Due in " + QString::number(int(DueDate) - int(Now())) + " Days");
    }
}

TEST_F(LoadOrderTest, EditingTheBasicsLocksTheCustomerWhileChangingTheCustomerLocksTheFields)
{
    // With automatic numbering off, the read-only number field checked below is not the result of
    // generated numbers. The settings are saved before the form is made.
    settings_.GenerateInternalOrderNo = false;
    SaveNumbering();
    const auto source = StoredOrder(false);

    auto basics = Loaded(TSetUp::EditBasics, *source);
    basics->FormShow();
    // The controls are of different classes, so the list names their common base QWidget. The
    // object name in the message tells which one failed.
    for (QWidget* control : std::initializer_list<QWidget*>{
             basics->treeContactList, basics->btnNewCustomer, basics->btnEditCustomer,
             basics->btnManageCustomers, basics->txtSupplierSearch, basics->btnSupplierSearch})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (QWidget* field : std::initializer_list<QWidget*>{
             basics->dtpEstimatedCompletionDate, basics->edOrderName, basics->txtAuthorisedBy,
             basics->txtDepartmentCode, basics->txtCustomerOrderNo})
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    // Read-only is a state of its own in Qt, apart from enabled, so the number field is checked
    // separately from the fields above.
    EXPECT_TRUE(basics->txtInternalOrderNo->isReadOnly());

    auto customer = Loaded(TSetUp::SelectCustomer, *source);
    customer->FormShow();
    // The reverse of the first form: the order's own fields are disabled, the two combo boxes
    // included, and the customer controls stay usable.
    for (QWidget* field : std::initializer_list<QWidget*>{
             customer->dtpEstimatedCompletionDate, customer->txtInternalOrderNo,
             customer->txtCustomerOrderNo, customer->txtAuthorisedBy, customer->comboAuthorisedBy,
             customer->txtDepartmentCode, customer->cboDepartmentCode, customer->edOrderName})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    for (QWidget* control :
         std::initializer_list<QWidget*>{customer->treeContactList, customer->btnNewCustomer,
                                         customer->btnEditCustomer, customer->btnManageCustomers,
                                         customer->txtSupplierSearch, customer->btnSupplierSearch})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(LoadOrderTest, ShowingALoadedOrderSetsUpNothingNewAndProposesANumberOnlyForCopies)
{
    // A number is the prefix followed by the counter padded to five digits, so N- and 7 give
    // N-00007.
    settings_.GenerateInternalOrderNo = true;
    settings_.InternalOrderPrefix = "N-";
    settings_.NextInternalOrderNo = 7;
    SaveNumbering();
    // A default authoriser that would be filled in on a new order; the loaded order must keep Ann.
    InsertRow("Authorisers", {{"AuthoriserName", "Boss"}, {"AuthoriserDefault", 1}});
    // Number is what the working order holds after showing, and Proposed what the form remembers
    // as its own proposal, empty when it made none.
    const struct {
        const char* Name;
        TSetUp SetUp;
        QString Number;
        QString Proposed;
    } cases[] = {
        {"edit", TSetUp::EditBasics, "W-00041", ""},
        {"change customer", TSetUp::SelectCustomer, "W-00041", ""},
        {"copy", TSetUp::Copy, "N-00007", "N-00007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto source = StoredOrder(false);
        auto form = Loaded(c.SetUp, *source);
        form->FormShow();
        // The second showing must change nothing: a copy keeps N-00007 and does not move on to
        // N-00008.
        form->FormShow(); // as after Back from the items step
        const TOrder& order = *form->WorkingOrder();
        EXPECT_EQ(form->ProposedNumber, c.Proposed);
        EXPECT_EQ(order.InternalOrderNo, c.Number);
        // Not a new order's defaults: the currency, seller, discount and fields stay.
        EXPECT_EQ(order.OrderCurrency, "$");
        EXPECT_EQ(order.SellerName, "Sam Seller");
        EXPECT_EQ(order.OrderDiscount, 7);
        EXPECT_EQ(order.AuthorisedBy, "Ann");
        EXPECT_EQ(order.OrderDueDate, form->Originals.OrderDueDate);
        EXPECT_EQ(order.CompanyName, "Acme");
        // A copy gets a new number of its own but keeps the number the customer gave.
        EXPECT_EQ(order.CustomerOrderNo, "PO-77");
        EXPECT_EQ(order.Items.size(), 2u);
    }
}

TEST_F(LoadOrderTest, TheStoredDiscountStaysUntilAnotherCustomerIsChosen)
{
    const auto source = StoredOrder(false);
    auto form = Loaded(TSetUp::SelectCustomer, *source);
    form->FormShow();
    TOrder& order = *form->WorkingOrder();
    // The customer's row offers 10, so 7 shows that displaying the form with that customer
    // selected does not fetch the discount again.
    EXPECT_EQ(order.OrderDiscount, 7);
    EXPECT_EQ(form->Originals.OrderDiscount, 7);

    // Choosing a customer replaces the key, the company details and the discount together, the 5
    // coming from Bolt's row.
    Choose(*form, other_);
    EXPECT_EQ(order.CustomerID, other_);
    EXPECT_EQ(order.CompanyName, "Bolt");
    EXPECT_EQ(order.OrderDiscount, 5);
    // What was loaded stays for the edit's summary.
    EXPECT_EQ(form->Originals.CustomerID, customer_);
    EXPECT_EQ(form->Originals.CompanyName, "Acme");
    EXPECT_EQ(form->Originals.OrderDiscount, 7);
}

} // namespace
