/*
 * Prints the order listings, the overviews and the customer list from sample data and checks the
 * prepared pages in two ways. Everyday data must give, line for line, the drawing stored in
 * listings/everyday.txt; overlong names, codes and addresses must appear complete and cover
 * nothing else. A TListingRun describes one report, AddEverydayOrders builds the orders for it,
 * and Print turns both into the PreparedReport that the checks read. The orders must be rebuilt
 * before a run is printed, because Quotations changes what they contain.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "data/uCustomerStore.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "ReportFitChecks.h"
#include "reports/uCustomerReport.h"
#include "reports/uReportInvoicingSummary.h"
#include "reports/uReportPurchaseOrders.h"

#include <QStringList>

// The listings, the overviews and the customer list keep every text whole, and everyday ones
// keep the drawing they had.
namespace {

// Describes one report to print. Overview picks the report object, Quotations the kind of orders.
// The runs use designated initializers, so they must name the members in the order declared here.
struct TListingRun {
    QString Name;
    QString Title;
    bool Quotations = false;
    bool Overview = false;
    bool ItemInformation = true;
    QString SelectionCaption{};
    QString SelectionValue{};
};

// The order and names of these runs are part of the golden text, since each name is written as a
// heading before its drawing.
const TListingRun EverydayRuns[] = {
    {.Name = "full listing", .Title = "Full Customer Order Listing"},
    {.Name = "department code report",
     .Title = "Department Code Report",
     .ItemInformation = false,
     .SelectionCaption = "Department Code:",
     .SelectionValue = "DEP-3"},
    {.Name = "customer report",
     .Title = "Customer Report",
     .SelectionCaption = "Customer:",
     .SelectionValue = "Oak & Elm Ltd, ACC-42, Ann Oak"},
    {.Name = "quotation listing", .Title = "Full Quotation Listing", .Quotations = true},
    {.Name = "order overview", .Title = "Order Overview Report", .Overview = true},
    {.Name = "quotation overview",
     .Title = "Quotation Overview Report",
     .Quotations = true,
     .Overview = true},
};

const QString Harbourside = "Harbourside Audio Visual Pty Ltd";
const QString LongName = RepeatedTo("Harbourside Audio Visual Pty Ltd ", 255);
const QString Description40 = "Conference AV hire, Level 3 ballroom, x2";
// Holds no space, so wrapping between words would not be enough to fit it.
const QString LongCode = RepeatedTo("DEPARTMENT-3-", 255);

// The golden drawing contains these values, so a change here calls for a new expected text too.
// The long-name test starts from them and overwrites some.
TCustomer EverydayCustomer()
{
    TCustomer c;
    c.CompanyName = "Oak & Elm Ltd";
    c.FullName = "Ann Oak";
    c.AccountNumber = "ACC-42";
    c.Salutation = "Dear Ann";
    c.EmailAddress = "ann@oak.example";
    c.Discount = 5;
    c.WorkPhone = "0113 496 0000";
    c.MobilePhone = "07700 900 123";
    c.Notes = "Deliveries before noon.";
    c.Address1 = "12 High Street";
    c.City = "Leeds";
    c.Region = "West Yorkshire";
    c.PostalCode = "LS1 2AB";
    c.Country = "United Kingdom";
    c.InvoiceAddress1 = "PO Box 7";
    c.InvoiceCity = "York";
    c.WebSite = "www.oak.example";
    c.VATNumber = "GB 987 6543 21";
    return c;
}

class ListingFitTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
        settings_.YourName = "Ann Writer";
        settings_.YourCompany = "Quill & Sons Ltd";
    }

    // An everyday period: an open order with items, a completed one in euros and a
    // cancelled one; or two quotations, one of them expired.
    void AddEverydayOrders(bool Quotations)
    {
        orders_.clear();
        for (int n = 0; n < 3; ++n) {
            // Three orders are made in either mode, with 3, 2 and 1 items for n = 0, 1 and 2.
            auto order = MakeDocumentOrder({.Items = 3 - n, .Quote = Quotations});
            order->OrderDueDate = EncodeDate(2026, 4, 1);
            if (n == 1) {
                order->OrderCurrency = QString::fromUtf8("\u20ac");
                order->OrderCompleted = true;
                order->OrderDueDate = EncodeDate(2026, 3, 1);
            }
            order->OrderCancelled = n == 2 && !Quotations;
            // Totals are worked out once the items, currency and state are set, and before the
            // order goes into the list that the reports print.
            CalculateOrderTotals(*order);
            orders_.push_back(std::move(order));
        }
    }

    // Prints for a fixed period, February 2026. The report objects are members and serve several
    // runs in a row, so nothing of one run may show in the next.
    PreparedReport Print(const TListingRun& Listing)
    {
        TReportRun run;
        run.Title = Listing.Title;
        run.StartDate = EncodeDate(2026, 2, 1);
        run.EndDate = EncodeDate(2026, 2, 28);
        run.Quotations = Listing.Quotations;
        run.ItemInformation = Listing.ItemInformation;
        run.SelectionCaption = Listing.SelectionCaption;
        run.SelectionValue = Listing.SelectionValue;
        return PrepareReport(Listing.Overview ? *overview_.Run(orders_, run)
                                              : *listing_.Run(orders_, run));
    }

    // The report exists just until this returns, so the PreparedReport has to stand without it.
    PreparedReport PrintCustomers(const std::vector<TCustomer>& Customers)
    {
        TfrmCustomerReport report(settings_);
        return PrepareReport(*report.Run(Customers));
    }

    // Declared before the two reports because both are constructed from it. That happens before
    // SetUp and the tests fill in the names, so the reports must pick up later changes when they
    // print.
    TSettings settings_;
    TOrderList orders_;
    TfrmReportPurchaseOrders listing_{settings_};
    TfrmReportInvoicingSummary overview_{settings_};
};

TEST_F(ListingFitTest, EverydayListingsKeepTheirDrawing)
{
    QString drawn;
    for (const TListingRun& listing : EverydayRuns) {
        AddEverydayOrders(listing.Quotations);
        drawn += "== " + listing.Name + "\n" + DrawingList(Print(listing));
    }
    drawn += "== customer list\n" + DrawingList(PrintCustomers({EverydayCustomer()}));
    const QStringList expected =
        QString::fromUtf8(ReadFile(TestDataPath("listings/everyday.txt"))).split('\n');
    const QStringList lines = drawn.split('\n');
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i)
        ASSERT_EQ(lines.value(i, "(none)"), expected.value(i, "(none)")) << "line " << i + 1;
}

TEST_F(ListingFitTest, LongNamesShowWholeAndCoverNothing)
{
    settings_.YourName = RepeatedTo("Annabel Oakley-Featherstonehaugh ", 100);
    settings_.YourCompany = RepeatedTo("Quill & Sons Fine Stationery ", 100);
    const QString customerCaption = Harbourside + ", ACC-42, Annabel Oakley-Featherstonehaugh";
    const TListingRun runs[] = {
        {.Name = "full listing", .Title = "Full Customer Order Listing"},
        {.Name = "department code report",
         .Title = "Department Code Report",
         .ItemInformation = false,
         .SelectionCaption = "Department Code:",
         .SelectionValue = LongCode},
        {.Name = "customer report",
         .Title = "Customer Report",
         .SelectionCaption = "Customer:",
         .SelectionValue = customerCaption},
        {.Name = "quotation listing", .Title = "Full Quotation Listing", .Quotations = true},
        {.Name = "order overview", .Title = "Order Overview Report", .Overview = true},
        {.Name = "quotation overview",
         .Title = "Quotation Overview Report",
         .Quotations = true,
         .Overview = true},
    };
    for (const TListingRun& run : runs) {
        SCOPED_TRACE(run.Name.toStdString());
        AddEverydayOrders(run.Quotations);
        // Has to follow AddEverydayOrders, which replaces the orders on each pass. The third order
        // keeps its usual company name.
        orders_[0]->CompanyName = Harbourside;
        orders_[1]->CompanyName = LongName;
        for (const auto& order : orders_)
            order->OrderName = Description40;
        const PreparedReport prepared = Print(run);
        ExpectNothingCutOrCovered(prepared);
        QStringList values{settings_.YourName, settings_.YourCompany, run.SelectionValue};
        // An overview is not searched for company names or descriptions; its caption is looked for
        // instead.
        if (run.Overview)
            values << (run.Quotations ? "Quotations:" : "Orders:");
        else
            values << Harbourside << LongName << Description40;
        for (const QString& value : values)
            EXPECT_TRUE(DrawnWhole(prepared, value)) << value.toStdString();
    }

    TCustomer customer = EverydayCustomer();
    customer.CompanyName = LongName;
    customer.FullName = RepeatedTo("Annabel Oakley-Featherstonehaugh ", 255);
    // This address and the web site below hold no spaces, so they cannot be wrapped between words.
    customer.EmailAddress = RepeatedTo("accounts.payable@", 100) + ".example";
    customer.Address1 = RepeatedTo("Unit 4, Harbour Industrial Estate ", 255);
    customer.InvoiceAddress1 = RepeatedTo("Accounts Payable, PO Box 7 ", 255);
    customer.WebSite = RepeatedTo("www.harbourside-audio-visual.example/", 255);
    SCOPED_TRACE("customer list");
    // The everyday customer follows the overlong one, so a record that grows must push the next
    // one down rather than run over it.
    const PreparedReport list = PrintCustomers({customer, EverydayCustomer()});
    ExpectNothingCutOrCovered(list);
    for (const QString& value :
         {settings_.YourName, settings_.YourCompany, customer.CompanyName, customer.FullName,
          customer.EmailAddress, customer.Address1, customer.InvoiceAddress1, customer.WebSite})
        EXPECT_TRUE(DrawnWhole(list, value)) << value.toStdString();
}

} // namespace
