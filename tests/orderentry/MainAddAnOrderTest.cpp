/*
 * Tests the first step of the order wizard, from the set-up of a new, copied, converted or edited
 * order or quotation to leaving the step by Next, Cancel or Escape. A test first puts settings,
 * numbering and database rows in place, because the form reads them while it is shown. It then
 * drives the widgets as a user would and compares the working order, the captions, the summary row
 * and the form's result. Message boxes and dialogs go through answerer_: the reply is queued
 * before the action that opens the box, and the texts shown are checked afterwards. Orders and
 * quotations share the same form, so many tests run a table of cases over both.
 */
#include "BasicsStepFixture.h"
#include "core/uAmountBox.h"
#include "core/uTarnwellShow.h"
#include "DateTyping.h"
#include "OrderBuilders.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Compared letter for letter, line breaks included: three CR LF pairs leave two blank lines before
// the first missing field.
const QString MissingHeader =
    "Please enter the following information before continuing with your Order:\r\n\r\n\r\n";

// Gives the tests' clock, 15 March 2026 10:30, as a day count whose fraction is the time: 10:30
// adds 0.4375. Days are added on the calendar before the conversion, so the time of day stays:
// FixedNowDays(14) is 29 March 10:30.
TDateTime FixedNowDays(int DaysLater = 0)
{
    return DateTimeToDays(QDateTime(QDate(2026, 3, 15), QTime(10, 30)).addDays(DaysLater));
}

// Adds to the base fixture one stored customer and the helpers that bring the page to a state in
// which Next can pass.
class MainAddAnOrderTest : public BasicsStepTest {
protected:
    // Every field Next asks for, with the customer chosen and the number typed (numbering off).
    void FillPage(TfrmMainAddAnOrder& Form, const QString& Number)
    {
        Choose(Form, customer_);
        Form.edOrderName->setText("Shelving");
        Form.txtAuthorisedBy->setText("Ann");
        Form.txtCustomerOrderNo->setText("PO-1");
        // The same box serves both kinds: on a quotation form this text ends up in QuoteNumber
        // instead of InternalOrderNo.
        Form.txtInternalOrderNo->setText(Number);
    }

    // Call this before the form is made. Setting the two switches changes just the copy in memory;
    // SaveNumbering stores them where the form reads them at its next showing.
    void NumberingOff()
    {
        settings_.GenerateInternalOrderNo = false;
        settings_.GenerateQuoteNo = false;
        SaveNumbering();
    }

    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here; otherwise the customer would be added to a fixture that is not ready.
        BasicsStepTest::SetUp();
        if (HasFatalFailure())
            return;
        // The discount of 10 is what the discount tests expect once this customer is chosen.
        customer_ = AddTestCustomer("Ann Buyer", "Acme", {{"Discount", 10}});
    }

    // Holds -1 until SetUp has stored the customer, the same value a new order carries while no
    // customer is chosen.
    int customer_ = -1;
};

TEST_F(MainAddAnOrderTest, TheFirstShowingSetsUpANewOrderOrQuotation)
{
    // The values differ on purpose, so that a mix-up shows: 14 days for an order against 21 for a
    // quotation, and tax 1 at 20 switched off against tax 2 at 5 switched on.
    settings_.DefaultLeadTimeDays = 14;
    settings_.QuotationValidityPeriod = 21;
    settings_.TaxRate1 = 20;
    settings_.UseTaxRate1 = false;
    settings_.TaxRate2 = 5;
    settings_.UseTaxRate2 = true;
    settings_.CompoundTax = true;
    settings_.DeliveryPriceDescription = "Carriage:";

    const struct {
        bool Quote;
        int Days;
        const char* Heading;
        const char* Caption;
        QStringList Labels; // number, description, date, customer number
    } cases[] = {
        {false,
         14,
         "Add a new Order: Basics",
         "Add a new Order",
         {"Internal Order No", "Order Description", "Estimated Completion", "Customer Order No"}},
        {true,
         21,
         "Add a new Quotation: Basics",
         "Add a new Quotation",
         {"Quotation No", "Description", "Valid Until", "Customer Reference"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto form = ShownForm({.QuotationMode = c.Quote});
        ASSERT_TRUE(form->OrderPrepared);
        const TOrder& order = *form->WorkingOrder();

        // Dates are floating-point day counts, so they are compared with a tolerance: 1e-6 of a
        // day is about 0.09 seconds.
        EXPECT_NEAR(order.OrderDueDate, FixedNowDays(c.Days), 1e-6); // the time of day kept
        EXPECT_EQ(order.OrderCurrency, "£");
        EXPECT_EQ(order.PaymentMethodID, -1);
        EXPECT_EQ(order.PaymentMethod, "");
        EXPECT_EQ(order.AdvancePayment, 0);
        EXPECT_EQ(order.OrderNoteEntry, "");
        // The discount stays at -1 until a customer is chosen, which keeps "none taken yet" apart
        // from a real discount of 0.
        EXPECT_EQ(order.OrderDiscount, -1);
        EXPECT_EQ(order.CustomerID, -1);
        // The rate is copied even when its tax is switched off; the Used flag beside it carries
        // the switch.
        EXPECT_EQ(order.DeliveryTax1, 20);
        EXPECT_FALSE(order.DeliveryTax1Used);
        EXPECT_EQ(order.DeliveryTax2, 5);
        EXPECT_TRUE(order.DeliveryTax2Used);
        EXPECT_TRUE(order.DeliveryCompoundTax);
        EXPECT_EQ(order.SellerName, "Pat Seller");
        EXPECT_EQ(order.SellerID,
                  Scalar("select SellerID from Sellers where SellerName='Pat Seller'").toInt());
        EXPECT_EQ(order.Quote, c.Quote);
        EXPECT_NEAR(order.OrderCreationDate, FixedNowDays(), 1e-6);
        // One of these two dates is set and the other stays 0, depending on the kind: a quotation
        // has its quote date, an order its customer order date.
        EXPECT_NEAR(order.QuoteDate, c.Quote ? FixedNowDays() : 0, 1e-6);
        EXPECT_NEAR(order.CustomerOrderDate, c.Quote ? 0 : FixedNowDays(), 1e-6);
        EXPECT_EQ(order.DeliveryPriceDescription, "Carriage:");
        EXPECT_EQ(order.QuoteProbability, 100);

        EXPECT_EQ(form->lblFormCaption->text(), c.Heading);
        EXPECT_EQ(form->windowTitle(), c.Caption);
        EXPECT_EQ(QStringList({form->lblInternalOrderNo->text(), form->lblOrderName->text(),
                               form->lblEstimatedCompletionDate->text(),
                               form->lblCustomerOrderNo->text()}),
                  c.Labels);
        // isHidden tells whether the widget itself was hidden. isVisible would also depend on the
        // window around it being on screen.
        EXPECT_EQ(form->txtQuoteProbability->isHidden(), !c.Quote);
        EXPECT_EQ(form->lblQuoteProbability->isHidden(), !c.Quote);
    }
    // One seller of the name, however often it is set up.
    EXPECT_EQ(RowCount("Sellers"), 1);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(MainAddAnOrderTest, WithoutADefaultCurrencyTheUserIsToldAndTheCurrencyStaysEmpty)
{
    // With no currency row left there is no default symbol to find. The set-up reports this during
    // the showing, so the answer has to be queued before the form is made.
    Exec("delete from Currencies");
    answerer_.Answer(mrOK);
    auto form = ShownForm();
    EXPECT_EQ(form->WorkingOrder()->OrderCurrency, "");
    EXPECT_EQ(answerer_.Shown(), QStringList({"Unable to find a Default Currency Symbol."}));
}

TEST_F(MainAddAnOrderTest, CopyAndConvertReplaceTheCaptionsOfTheSetUp)
{
    // The modes overlap, and the last case fixes which wins: a conversion also has EditMode and
    // CopyMode set, yet shows the caption of the conversion. QuotationMode is off there, since the
    // result is an order.
    const struct {
        TWizardModes Modes;
        const char* Heading;
        const char* Caption;
    } cases[] = {
        {{.EditMode = true, .CopyMode = true},
         "Edit a Copied Order: Basics",
         "Edit a Copied Order"},
        {{.EditMode = true, .CopyMode = true, .QuotationMode = true},
         "Edit a Copied Quotation: Basics",
         "Edit a Copied Quotation"},
        {{.EditMode = true, .CopyMode = true, .ConvertMode = true},
         "Convert Quotation to Customer Order: Basics",
         "Convert Quotation to Customer Order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        auto form = ShownForm(c.Modes);
        EXPECT_EQ(form->lblFormCaption->text(), c.Heading);
        EXPECT_EQ(form->windowTitle(), c.Caption);
    }
}

TEST_F(MainAddAnOrderTest, ANumberAStoredOrderHoldsIsNeverProposedAgain)
{
    // A program killed after storing W-00007 but before its counter moved on, and a colleague
    // who typed w-00008 by hand: both numbers are taken.
    settings_.NextInternalOrderNo = 7;
    // Each kind has a counter of its own, so both are set to a number that is already taken.
    settings_.NextQuoteNo = 12;
    SaveNumbering();
    AddTestOrder(customer_, {{"InternalOrderNo", "W-00007"}});
    AddTestOrder(customer_, {{"InternalOrderNo", "w-00008"}});
    AddTestOrder(customer_, {{"Quote", 1}, {"QuoteNumber", "Q-00012"}});
    // The other kind's number does not count.
    AddTestOrder(customer_, {{"InternalOrderNo", "Q-00013"}});

    // The search starts at the counter and steps past taken numbers: 7 is stored as W-00007, 8 as
    // w-00008, which counts despite its small letter, so 9 is proposed. For quotations 12 is taken
    // and 13 is free, because Q-00013 stands in an order's internal number.
    EXPECT_EQ(ShownForm()->ProposedNumber, "W-00009");
    EXPECT_EQ(ShownForm({.QuotationMode = true})->ProposedNumber, "Q-00013");
}

TEST_F(MainAddAnOrderTest, TheGeneratedNumberIsProposedReadOnlyAtEveryShowing)
{
    settings_.NextInternalOrderNo = 7;
    settings_.NextQuoteNo = 12;
    SaveNumbering();

    auto form = ShownForm();
    // The counter is padded to five digits, so 7 becomes W-00007. A longer one is not cut: 123456
    // further down gives W-123456.
    EXPECT_EQ(form->txtInternalOrderNo->text(), "W-00007");
    EXPECT_EQ(form->ProposedNumber, "W-00007");
    EXPECT_EQ(form->WorkingOrder()->InternalOrderNo, "W-00007");
    EXPECT_TRUE(form->txtInternalOrderNo->isReadOnly());
    EXPECT_FALSE(form->txtInternalOrderNo->isEnabled());

    // Another user took numbers meanwhile: the next showing reads the file again.
    settings_.NextInternalOrderNo = 123456;
    SaveNumbering();
    // Clearing the value in memory after the save proves the point: W-123456 can now come from the
    // stored numbering alone.
    settings_.NextInternalOrderNo = 0;
    form->FormShow();
    EXPECT_EQ(form->txtInternalOrderNo->text(), "W-123456");
    EXPECT_EQ(form->WorkingOrder()->InternalOrderNo, "W-123456");

    auto quotation = ShownForm({.QuotationMode = true});
    EXPECT_EQ(quotation->txtInternalOrderNo->text(), "Q-00012");
    EXPECT_EQ(quotation->WorkingOrder()->QuoteNumber, "Q-00012");

    // A copy gets a number of its own too; an edited order keeps its number read-only.
    auto copy = ShownForm({.EditMode = true, .CopyMode = true});
    // The copy is offered the number the first form already shows, because proposing a number does
    // not use it up.
    EXPECT_EQ(copy->ProposedNumber, "W-123456");
    auto edited = ShownForm({.EditMode = true});
    // No order is loaded into this form, so the box is empty; what matters is that no new number
    // is proposed for an edit.
    EXPECT_EQ(edited->ProposedNumber, "");
    EXPECT_EQ(edited->txtInternalOrderNo->text(), "");
    EXPECT_TRUE(edited->txtInternalOrderNo->isReadOnly());
}

TEST_F(MainAddAnOrderTest, WithGenerationOffTheNumberIsTypedAndKeptAcrossShowings)
{
    NumberingOff();
    auto form = ShownForm();
    EXPECT_EQ(form->txtInternalOrderNo->text(), "");
    EXPECT_FALSE(form->txtInternalOrderNo->isReadOnly());
    EXPECT_TRUE(form->txtInternalOrderNo->isEnabled());

    form->txtInternalOrderNo->setText("MY-1");
    // Calling FormShow again stands for coming back to the step. With generation off it must leave
    // the typed number in both the box and the order.
    form->FormShow();
    EXPECT_EQ(form->txtInternalOrderNo->text(), "MY-1");
    EXPECT_EQ(form->ProposedNumber, "");
    EXPECT_EQ(form->WorkingOrder()->InternalOrderNo, "MY-1");
}

TEST_F(MainAddAnOrderTest, EveryFieldIsCopiedIntoTheOrderAndTheSummaryRow)
{
    NumberingOff();
    // Makes the summary row show the quotation's own number, Q-9, rather than the customer's
    // reference, REF-2.
    settings_.UseInternalOrderNumber = true;
    auto form = ShownForm({.QuotationMode = true});
    Choose(*form, customer_);
    // The ampersand and the angle brackets must reach the order unchanged but be escaped in the
    // summary row, whose text is HTML.
    form->edOrderName->setText("Racking & <bays>");
    form->txtInternalOrderNo->setText("Q-9");
    form->txtCustomerOrderNo->setText("REF-2");
    form->txtAuthorisedBy->setText("Ann");
    form->txtDepartmentCode->setText("Sales");
    form->txtQuoteProbability->setValue(62.5);
    // This is the day before the test clock's date, hence the -1 in the due text at the end.
    form->dtpEstimatedCompletionDate->setDateTime(QDateTime(QDate(2026, 3, 14), QTime(9, 15)));

    const TOrder& order = *form->WorkingOrder();
    EXPECT_EQ(order.OrderName, "Racking & <bays>");
    EXPECT_EQ(order.QuoteNumber, "Q-9");
    EXPECT_EQ(order.CustomerReference, "REF-2");
    // A quotation fills QuoteNumber and CustomerReference; the matching pair for orders has to
    // stay empty although the same boxes were typed into.
    EXPECT_EQ(order.InternalOrderNo, "");
    EXPECT_EQ(order.CustomerOrderNo, "");
    EXPECT_EQ(order.AuthorisedBy, "Ann");
    EXPECT_EQ(order.DepartmentCode, "Sales");
    EXPECT_EQ(order.QuoteProbability, 62);
    EXPECT_NEAR(order.OrderDueDate, EncodeDate(2026, 3, 14) + EncodeTime(9, 15, 0, 0), 1e-6);
    EXPECT_EQ(order.CompanyName, "Acme");

    QTreeWidgetItem* row = form->treePurchaseOrder->topLevelItem(0);
    // Stops the test here when the row is missing, since the lines below dereference it.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(form->treePurchaseOrder->topLevelItemCount(), 1);
    EXPECT_EQ(row->text(0), "<html>Racking &amp; &lt;bays&gt;<br><font color=clGray>Acme</font>");
    EXPECT_EQ(row->text(1), "<html><font color=\"clNavy\">Q-9</font>");
    EXPECT_EQ(row->text(2), "0");
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_EQ(form->lblDueDays->text(), "Quotation Due in -1 Days");
}

TEST_F(MainAddAnOrderTest, ProbabilitiesRoundHalvesToTheEvenNeighbour)
{
    const struct {
        double Percent;
        int Whole;
    } cases[] = {{62.5, 62}, {63.5, 64}, {0.5, 0}, {99.6, 100}, {40.4, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeProbability(c.Percent), c.Whole) << c.Percent;
}

TEST_F(MainAddAnOrderTest, TheSummaryRowShowsTheOwnNumberOnlyWhenTheOptionSaysSo)
{
    // All four numbers are filled at once, with different texts, so picking the wrong one for a
    // kind or option cannot go unnoticed.
    TOrder order;
    order.InternalOrderNo = "W-1";
    order.CustomerOrderNo = "PO-1";
    order.QuoteNumber = "Q-1";
    order.CustomerReference = "REF-1";
    const struct {
        bool Quote;
        bool UseInternal;
        const char* Number;
    } cases[] = {
        {false, true, "W-1"},
        {false, false, "PO-1"},
        {true, true, "Q-1"},
        {true, false, "REF-1"},
    };
    for (const auto& c : cases) {
        order.Quote = c.Quote;
        EXPECT_EQ(OrderSummaryTexts(order, c.UseInternal)[1],
                  QString("<html><font color=\"clNavy\">%1</font>").arg(c.Number))
            << c.Quote << c.UseInternal;
    }
}

TEST_F(MainAddAnOrderTest, DueDaysCountCalendarDaysFromToday)
{
    // Whole dates are compared, not elapsed hours. With now at 10:30, 08:00 today is already past
    // but still counts as 0, and 01:00 tomorrow is 14.5 hours away but counts as 1.
    const TDateTime now = FixedNowDays();
    const struct {
        bool Quote;
        TDateTime Due;
        const char* Text;
    } cases[] = {
        {false, now - 1, "Order Due in -1 Days"},
        {false, EncodeDate(2026, 3, 15) + EncodeTime(8, 0, 0, 0), "Order Due in 0 Days"},
        {false, EncodeDate(2026, 3, 16) + EncodeTime(1, 0, 0, 0), "Order Due in 1 Days"},
        {true, now + 30, "Quotation Due in 30 Days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DueDaysText(c.Quote, c.Due, now), c.Text);
}

// The two drop-downs behave alike over their own tables.
struct TDropDownCase {
    const char* Table;
    const char* Column;
    // The column that marks a row as the default for an empty field.
    const char* Flag;
    // The widgets and the handler are pointers to members, not to objects, so one case can be
    // applied to each form a test makes.
    QComboBox* TfrmMainAddAnOrder::*Combo;
    QLineEdit* TfrmMainAddAnOrder::*Field;
    void (TfrmMainAddAnOrder::*Choose)(int);
    // The entry that takes the place of the rows while the table is empty.
    const char* NoRows;
    // The text answerer_ records for the dialog that "Edit this list." opens.
    const char* Manager;
};

const TDropDownCase DropDowns[] = {
    {"Authorisers", "AuthoriserName", "AuthoriserDefault", &TfrmMainAddAnOrder::comboAuthorisedBy,
     &TfrmMainAddAnOrder::txtAuthorisedBy, &TfrmMainAddAnOrder::comboAuthorisedByChange,
     "No Authorisers Found.", "Manage Authorisers"},
    {"DepartmentCode", "DepartmentCode", "DepartmentCodeDefault",
     &TfrmMainAddAnOrder::cboDepartmentCode, &TfrmMainAddAnOrder::txtDepartmentCode,
     &TfrmMainAddAnOrder::cboDepartmentCodeChange, "No Department/Project Codes Found.",
     "Manage Department/Project Codes"},
};

// Returns the complete list, with the separator and the edit entry, so that a comparison also
// checks their order.
QStringList Entries(const QComboBox* Combo)
{
    QStringList entries;
    for (int i = 0; i < Combo->count(); ++i)
        entries << Combo->itemText(i);
    return entries;
}

TEST_F(MainAddAnOrderTest, DropDownsOfferTheirRowsAndFillOnlyAnEmptyFieldWithTheDefault)
{
    for (const TDropDownCase& c : DropDowns) {
        SCOPED_TRACE(c.Table);
        auto add = [&c](const QString& Text, bool IsDefault) {
            InsertRow(c.Table, {{c.Column, Text}, {c.Flag, IsDefault ? 1 : 0}});
        };
        {
            auto empty = ShownForm();
            EXPECT_EQ(Entries((*empty).*c.Combo),
                      QStringList({c.NoRows, "---------------", "Edit this list."}));
            EXPECT_EQ(((*empty).*c.Field)->text(), "");
        }

        // The rows go in unsorted while the drop-down lists them by name. Cy is stored first but
        // listed last, so the check on two defaults depends on the list's order, not on the order
        // of insertion.
        add("Cy", true);
        add("Ann", true);
        add("Bob", false);
        auto form = ShownForm();
        QComboBox* combo = (*form).*c.Combo;
        QLineEdit* field = (*form).*c.Field;
        EXPECT_EQ(Entries(combo),
                  QStringList({"Ann", "Bob", "Cy", "---------------", "Edit this list."}));
        // Of two defaults, the later in the list wins.
        EXPECT_EQ(field->text(), "Cy");
        EXPECT_EQ(combo->currentText(), "Cy");

        // Coming back keeps what the user typed, and fills the field again once emptied.
        field->setText("Dee");
        // The field still holds "Dee" at this showing, so the default is not applied. After the
        // clear below the same call writes "Cy" again.
        form->FormShow();
        EXPECT_EQ(field->text(), "Dee");
        field->clear();
        form->FormShow();
        EXPECT_EQ(field->text(), "Cy");

        // Choosing a row writes it; the separator changes nothing.
        (*form.*c.Choose)(combo->findText("Bob"));
        EXPECT_EQ(field->text(), "Bob");
        (*form.*c.Choose)(combo->findText("---------------"));
        EXPECT_EQ(field->text(), "Bob");

        // The manager's changes show at once.
        answerer_.AnswerWith([&add](QDialog&) {
            // The row is added while the manager is open, so the drop-down has to be filled again
            // after the dialog closes for Eve to appear.
            add("Eve", false);
            return 1;
        });
        (*form.*c.Choose)(combo->findText("Edit this list."));
        // Both drop-downs run through the same answerer_, so the last text is checked rather than
        // the whole list.
        EXPECT_EQ(answerer_.Shown().last(), c.Manager);
        EXPECT_TRUE(Entries(combo).contains("Eve"));
        // Filling the list again must not bring the default back: Cy is still marked as default,
        // but the field already holds a value.
        EXPECT_EQ(field->text(), "Bob");

        // An edit shows the order's own values: no default is chosen for it.
        auto edited = ShownForm({.EditMode = true});
        EXPECT_EQ(((*edited).*c.Field)->text(), "");
    }
}

TEST_F(MainAddAnOrderTest, UnreadableDepartmentCodesAreToldAndTheDropDownKeepsItsEntries)
{
    // This row gets into the drop-down at the showing. Renaming the table afterwards makes the
    // next read fail, and the entries from the first read must still be there.
    InsertRow("DepartmentCode", {{"DepartmentCode", "Sales"}});
    auto form = ShownForm();
    Exec("alter table DepartmentCode rename to Elsewhere");
    answerer_.Answer(mrOK);
    form->FillDepartmentCodes();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "An error occurred while retrieving the Department/Project Codes."));
    EXPECT_EQ(Entries(form->cboDepartmentCode),
              QStringList({"Sales", "---------------", "Edit this list."}));
}

TEST_F(MainAddAnOrderTest, NextListsEveryMissingFieldAndStays)
{
    NumberingOff();
    const struct {
        bool Quote;
        // The message names all gaps at once, in this order. The quotation's list is one line
        // shorter, because its customer reference may stay empty.
        QString Lines;
    } cases[] = {
        {false, "Please select a Customer.\r\n"
                "Please enter your Description.\r\n"
                "Please enter who has Authorised your Order.\r\n"
                "Please enter your Customer's Order Number.\r\n"
                "Please enter your Internal Order Number.\r\n"},
        {true, "Please select a Customer.\r\n"
               "Please enter your Description.\r\n"
               "Please enter who has Authorised your Order.\r\n"
               "Please enter your Quotation Number.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Quote);
        auto form = ShownForm({.QuotationMode = c.Quote});
        answerer_.Answer(mrOK);
        form->btnNextClick();
        EXPECT_EQ(answerer_.Shown().last(), MissingHeader + c.Lines);
        EXPECT_NE(form->result(), mrStepNext);
        // After a refusal the page must be usable again, so that the user can fill the gaps and
        // press Next once more.
        EXPECT_TRUE(form->btnNext->isEnabled());
        EXPECT_TRUE(form->treeContactList->isEnabled());
    }
}

TEST_F(MainAddAnOrderTest, NextRefusesANumberAnotherOrderOfTheSameKindHas)
{
    NumberingOff();
    // The stored quotation also carries an internal number, W-00002. This lets the cases below
    // tell whether the check respects the kind or merely looks for the text in any row.
    AddTestOrder(customer_, {{"InternalOrderNo", "W-00001"}, {"Quote", 0}});
    AddTestOrder(customer_,
                 {{"QuoteNumber", "Q-00007"}, {"InternalOrderNo", "W-00002"}, {"Quote", 1}});
    const QString orderRefused = "Quillmark has detected that the Internal Order Number you have "
                                 "entered has been used for another Order.";
    const QString quoteRefused = "Quillmark has detected that the Quotation Number you have "
                                 "entered has been used for another Quotation.";

    const struct {
        const char* Name;
        TWizardModes Modes;
        const char* Number;
        // The expected start of the message. Three cases pass: W-00002 belongs to a quotation,
        // W-00001 is no quotation's number, and a copy may keep its source's number even though it
        // is stored.
        QString Refusal; // empty: Next passes
    } cases[] = {
        {"an order's number", {}, "W-00001", orderRefused},
        {"in another letter case", {}, "w-00001", orderRefused},
        {"a quotation's internal number", {}, "W-00002", {}},
        {"a quotation's number", {.QuotationMode = true}, "Q-00007", quoteRefused},
        {"an order's number for a quotation", {.QuotationMode = true}, "W-00001", {}},
        {"a copy keeping its source's number", {.EditMode = true, .CopyMode = true}, "W-00001", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = ShownForm(c.Modes);
        FillPage(*form, c.Number);
        if (c.Modes.QuotationMode)
            form->txtCustomerOrderNo->clear(); // a quotation needs no customer reference
        // The count before the click lets the passing cases prove that no message was added, as
        // earlier cases have already left theirs in the list.
        const int shown = int(answerer_.Shown().size());
        if (!c.Refusal.isEmpty())
            answerer_.Answer(mrOK);
        form->btnNextClick();
        if (c.Refusal.isEmpty()) {
            EXPECT_EQ(form->result(), mrStepNext);
            EXPECT_EQ(answerer_.Shown().size(), shown);
        } else {
            EXPECT_NE(form->result(), mrStepNext);
            EXPECT_TRUE(answerer_.Shown().last().startsWith(c.Refusal));
        }
    }
}

TEST_F(MainAddAnOrderTest, ADatabaseErrorInTheNumberCheckIsToldAndNextStays)
{
    NumberingOff();
    auto form = ShownForm();
    FillPage(*form, "W-00001");
    // Renamed after the showing, so that the form opens normally and the number check in Next is
    // what meets the error.
    Exec("alter table Quillmark rename to Elsewhere");
    answerer_.Answer(mrOK);
    form->btnNextClick();
    EXPECT_NE(form->result(), mrStepNext);
    // Exactly one message: the failed check must not be followed by the refusal for a number
    // already used.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("An error occurred while checking whether the "
                                                "Internal Order Number has been used before."));
    EXPECT_TRUE(form->treeContactList->isEnabled());
}

TEST_F(MainAddAnOrderTest, TheCustomersDiscountComesWithTheCustomerAndALaterOneSurvivesNext)
{
    NumberingOff();
    const int other = AddTestCustomer("Bo Buyer", "Bolt", {{"Discount", 2.5}});
    auto form = ShownForm();
    // The reference is used across later showings, which relies on the form keeping the same
    // working order instead of building a new one.
    TOrder& order = *form->WorkingOrder();
    Choose(*form, customer_);
    EXPECT_EQ(order.OrderDiscount, 10);
    Choose(*form, other);
    EXPECT_EQ(order.OrderDiscount, 2.5);

    FillPage(*form, "W-5");
    // FillPage has just chosen the first customer again, so the other one must be chosen once more
    // to bring the discount back to 2.5.
    Choose(*form, other);
    form->btnNextClick();
    ASSERT_EQ(form->result(), mrStepNext);

    // Step 2 sets a discount; Back and Next again keep it.
    order.OrderDiscount = 3;
    // The customer is the same at this showing and at Next, so neither may read the discount again
    // and turn the 3 back into 2.5.
    form->FormShow();
    form->btnNextClick();
    ASSERT_EQ(form->result(), mrStepNext);
    EXPECT_EQ(order.OrderDiscount, 3);
}

TEST_F(MainAddAnOrderTest, AnEditedOrderKeepsItsDiscountUnlessTheCustomerChanges)
{
    const int other = AddTestCustomer("Bo Buyer", "Bolt", {{"Discount", 5}});
    // MakeForm is used here because the order needs its customer and discount before the first
    // FormShow, which is called by hand further down.
    auto form = MakeForm({.EditMode = true});
    form->SetupNewOrder();
    TOrder& order = *form->WorkingOrder();
    order.CustomerID = customer_;
    // Differs from the customer's own 10, so a discount read again from the customer would show
    // up.
    order.OrderDiscount = 7;
    // As the loaded order's customer is selected before the first showing.
    Choose(*form, customer_);
    form->FormShow();
    EXPECT_EQ(order.OrderDiscount, 7);
    EXPECT_EQ(order.CompanyName, ""); // the same customer's block is not read again
    Choose(*form, other);
    EXPECT_EQ(order.OrderDiscount, 5);
}

TEST_F(MainAddAnOrderTest, TheCompletionDateKeepsTheDayAndYearTypedAndItsWeekdayFollows)
{
    // The clock stands at Sunday 15 March 2026 10:30.
    const struct {
        // The weekday is part of the long date text and may no longer fit once a year or day is
        // typed. 2 January is a Friday in 2026 but a Saturday in 2021 and 2027, so the cases cover
        // a changing and an unchanged weekday.
        const char* Name;
        QDate Shown;
        QDateTimeEdit::Section Section;
        const char* Keys;
        QDate Kept;
        // Counted from 15 March 2026: 2 January 2027 is 293 days ahead, and 15 January 2026 lies
        // 59 days back.
        const char* DueDays;
    } cases[] = {
        {"year, Friday becomes Saturday",
         {2026, 1, 2},
         QDateTimeEdit::YearSection,
         "2027",
         {2027, 1, 2},
         "Order Due in 293 Days"},
        {"year, Saturday stays",
         {2021, 1, 2},
         QDateTimeEdit::YearSection,
         "2027",
         {2027, 1, 2},
         "Order Due in 293 Days"},
        {"day",
         {2026, 1, 2},
         QDateTimeEdit::DaySection,
         "15",
         {2026, 1, 15},
         "Order Due in -59 Days"},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        // Has to outlive the checks in the loop, because QLocale() below must give the same locale
        // the field was built with.
        const TDesktopLocale desktop(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ", " + c.Name);
            auto form = ShownForm();
            form->show();
            QDateTimeEdit& field = *form->dtpEstimatedCompletionDate;
            field.setDateTime(QDateTime(c.Shown, QTime(10, 30)));

            RetypeDateSection(field, c.Section, c.Keys);
            EXPECT_NEAR(form->WorkingOrder()->OrderDueDate,
                        DateTimeToDays(QDateTime(c.Kept, QTime(10, 30))), 1e-6);
            EXPECT_EQ(field.text(), QLocale().toString(c.Kept, QLocale::LongFormat));
            EXPECT_EQ(form->lblDueDays->text(), c.DueDays);
        }
    }
}

TEST_F(MainAddAnOrderTest, EnterMovesToTheNextFieldUnlessTheFieldIsEmpty)
{
    struct TCase {
        const char* Name;
        bool Quote;
        // With generation on the number box is disabled, so Enter in the description has to go
        // past it to the next usable field.
        bool Generate;
        const char* Field;
        // Null for the probability, which is no line edit and so never reaches setText below.
        const char* Text;
        // The object name of the field that should hold the focus afterwards; it equals Field
        // where an empty text keeps the user in place.
        const char* Next;
    };
    const TCase cases[] = {
        {"authoriser", false, true, "txtAuthorisedBy", "Ann", "edOrderName"},
        {"empty authoriser", false, true, "txtAuthorisedBy", "", "txtAuthorisedBy"},
        {"description, number typed", false, false, "edOrderName", "X", "txtInternalOrderNo"},
        {"description, number generated", false, true, "edOrderName", "X", "txtCustomerOrderNo"},
        {"quotation description", true, true, "edOrderName", "X", "txtQuoteProbability"},
        {"empty description", false, false, "edOrderName", "", "edOrderName"},
        {"number", false, false, "txtInternalOrderNo", "N", "txtCustomerOrderNo"},
        {"quotation number", true, false, "txtInternalOrderNo", "N", "txtQuoteProbability"},
        {"empty number", false, false, "txtInternalOrderNo", "", "txtInternalOrderNo"},
        {"probability", true, true, "txtQuoteProbability", nullptr, "txtCustomerOrderNo"},
        {"customer number", false, true, "txtCustomerOrderNo", "C", "txtDepartmentCode"},
        {"empty customer number", false, true, "txtCustomerOrderNo", "", "txtCustomerOrderNo"},
        {"department code", false, true, "txtDepartmentCode", "D", "dtpEstimatedCompletionDate"},
        {"empty department code", false, true, "txtDepartmentCode", "", "txtDepartmentCode"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        settings_.GenerateInternalOrderNo = c.Generate;
        settings_.GenerateQuoteNo = c.Generate;
        SaveNumbering();
        auto form = MakeForm({.QuotationMode = c.Quote});
        form->show();
        // Fields are looked up by object name, so renaming a widget in the form means changing the
        // table as well.
        auto* field = form->findChild<QWidget*>(c.Field);
        ASSERT_NE(field, nullptr);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->setText(c.Text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // The form's own focusWidget is asked because it also answers when the window is not the
        // active one.
        ASSERT_NE(form->focusWidget(), nullptr);
        EXPECT_EQ(form->focusWidget()->objectName(), c.Next);
    }

    // Enter in the date field presses Next.
    auto form = MakeForm();
    form->show();
    // The page is empty, so Next must complain. That message is the proof that Enter in the date
    // field reached Next. The keypad's Enter is used here, while the loop above uses Return.
    answerer_.Answer(mrOK);
    QTest::keyClick(form->dtpEstimatedCompletionDate, Qt::Key_Enter);
    ASSERT_FALSE(answerer_.Shown().isEmpty());
    EXPECT_TRUE(answerer_.Shown().last().startsWith(MissingHeader));
}

TEST_F(MainAddAnOrderTest, EnterOnTheFocusedNextPressesIt)
{
    NumberingOff();
    auto form = MakeForm();
    form->show();
    FillPage(*form, "W-1");
    form->btnNext->setFocus();
    QTest::keyClick(form->btnNext, Qt::Key_Return);
    EXPECT_EQ(form->result(), mrStepNext);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(answerer_.Shown(), QStringList());
}

// The step watches Enter in the date field to press Next: the date typed is read first, and
// a text that reads as no date stops Next.
TEST_F(MainAddAnOrderTest, EnterAfterADateTypedWholeGoesOnWithThatDate)
{
    const TDesktopLocale desktop("de_DE");
    // November has 30 days, so "31.11.2026" is no date and the due date must stay at this one. The
    // typed texts hold no time, so 10:30 has to survive in both cases.
    const QDateTime shown(QDate(2026, 11, 30), QTime(10, 30));
    const struct {
        const char* Typed;
        bool GoesOn;
        QDateTime Due;
    } cases[] = {
        {"31.12.2026", true, {QDate(2026, 12, 31), QTime(10, 30)}},
        {"31.11.2026", false, shown},
    };
    NumberingOff();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        auto form = MakeForm();
        form->show();
        // Fills everything else Next asks for, so the typed date alone decides whether the step
        // goes on.
        FillPage(*form, "W-1");
        DateField& field = *form->dtpEstimatedCompletionDate;
        field.setDateTime(shown);
        field.setFocus();
        // Qt sends a focus event after setFocus only once the window is active, so one is
        // delivered by hand to make the field behave as if it was entered with Tab.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &in);
        // Selects the whole text, so that the keys replace the complete date and not a single
        // section.
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, c.Typed);
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(form->isVisible(), !c.GoesOn);
        EXPECT_NEAR(form->WorkingOrder()->OrderDueDate, DateTimeToDays(c.Due), 1e-6);
    }
}

TEST_F(MainAddAnOrderTest, CancelAndEscapeGoBackWhileTheWindowManagersCloseIsRefused)
{
    const struct {
        const char* Name;
        std::function<void(TfrmMainAddAnOrder&)> Act;
    } cases[] = {
        {"Cancel",
         [](TfrmMainAddAnOrder& Form) {
             Form.btnCancel->click();
         }},
        {"Escape",
         [](TfrmMainAddAnOrder& Form) {
             QTest::keyClick(&Form, Qt::Key_Escape);
         }},
        {"Escape in a field",
         [](TfrmMainAddAnOrder& Form) {
             // The key goes to the line edit and has to travel on to the form, which then leaves
             // just as it does for Cancel.
             QTest::keyClick(Form.edOrderName, Qt::Key_Escape);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = MakeForm();
        form->show();
        c.Act(*form);
        EXPECT_EQ(form->result(), mrStepBack);
        EXPECT_FALSE(form->isVisible());
    }
    auto form = MakeForm();
    form->show();
    form->edOrderName->setText("Typed");
    // close() returns false when the window refuses the close event. The form must then stay on
    // screen with the typed text intact.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edOrderName->text(), "Typed");
}

} // namespace
