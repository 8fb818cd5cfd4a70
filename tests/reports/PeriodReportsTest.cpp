/*
 * Checks two reports made from the same orders: a listing with a row for an order and a total for
 * a currency, and an overview that counts and sums the orders by state. A test adds orders to the
 * fixture's list, changes flags or settings, runs a report and lays it out as pages of draw
 * operations. It then looks up the drawn text by line or position and compares it with literal
 * figures or with sums of the rows. Both report objects share the fixture's settings and are kept
 * across runs, so some tests run them twice to show that nothing carries over.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"
#include "ReportExport.h"
#include "ReportFitChecks.h"
#include "reports/uOrderDocumentTexts.h"
#include "reports/uReportInvoicingSummary.h"
#include "reports/uReportPurchaseOrders.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// The listing and the overview of a period's orders or quotations. The clock stands at
// 15 March 2026 10:30.
namespace {

// The compiler must encode the escape as UTF-8 in the literal, since fromUtf8 reads it back as
// such.
const QString Pound = QString::fromUtf8("\u00a3");
const QString Euro = QString::fromUtf8("\u20ac");
const double BandLeft = ReportUnits::FromMm(10);

// An aggregate for designated initialisers, so a test names just what differs from a £100 order.
// The names must come in the order declared here: {.Currency = Euro, .Net = 10} compiles, the
// reverse does not.
struct TListed {
    QString Currency = Pound;
    double Net = 100;
    int Items = 0;
    bool Quote = false;
};

// Order W-00012 (or quotation Q-00007) of Oak & Elm Ltd with a delivery of Net taxed at 20%
// and the items asked for, due on 1 April 2026; totals computed. Without items its gross
// total is 1.2 × Net.
std::unique_ptr<TOrder> Listed(const TListed& Options = {})
{
    auto order = MakeDocumentOrder({.Items = Options.Items, .Quote = Options.Quote});
    order->OrderCurrency = Options.Currency;
    // Without items the delivery is the one amount in the order, so a test can pick a net total
    // directly: Net 100 gives 100.00 net and 120.00 gross.
    order->DeliveryCost = Options.Net;
    // A second tax on the delivery would break the 1.2 ratio that the expected gross figures rely
    // on.
    order->DeliveryTax2Used = false;
    // The date lies after the tests' clock, so an order counts as incomplete, and a quotation as
    // live, until a test changes a flag or the date.
    order->OrderDueDate = EncodeDate(2026, 4, 1);
    // Comes last because it works from the amounts set above. A test that alters an amount later
    // has to call it again; flags and due dates are changed without it.
    CalculateOrderTotals(*order);
    return order;
}

// One string for a whole row lets a failed comparison print both rows in full.
std::string Joined(const QStringList& Texts)
{
    return Texts.join(" | ").toStdString();
}

// A missing text is recorded as a failure and gives -1, so the caller goes on without touching a
// null pointer. A smaller value is higher up the page; which page the text is on is not told.
double TopOf(const PreparedReport& Prepared, const QString& Text)
{
    const ReportDrawOp* op = FindDrawnText(Prepared, Text);
    EXPECT_NE(op, nullptr) << Text.toStdString();
    return op ? op->rect.top() : -1;
}

class PeriodReportsTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // The name and company come after the general settings, so that the header test finds
        // exactly these values.
        FillDocumentSettings(settings_);
        settings_.YourName = "Ann Writer";
        settings_.YourCompany = "Quill & Sons Ltd";
    }

    // Hands back the order itself, which orders_ owns through a unique_ptr. The reference stays
    // good while more orders are added, since growing the list moves the pointers and not the
    // orders, but it ends with orders_.clear().
    TOrder& Add(const TListed& Options = {})
    {
        orders_.push_back(Listed(Options));
        return *orders_.back();
    }

    // The dates go into the header and do not pick the orders: the sample order is dated 3 March
    // 2025, outside February 2026, and still gets its row. Static, so that it can serve as a
    // default argument of Listing.
    static TReportRun Period(bool Quotations = false)
    {
        TReportRun run;
        run.Title = Quotations ? "Full Quotation Listing" : "Full Customer Order Listing";
        run.StartDate = EncodeDate(2026, 2, 1);
        run.EndDate = EncodeDate(2026, 2, 28);
        run.Quotations = Quotations;
        return run;
    }

    // Runs the one report object over whatever orders_ holds now, so Run has to start its totals
    // afresh at each call.
    PreparedReport Listing(const TReportRun& Run = Period())
    {
        return PrepareReport(*listing_.Run(orders_, Run));
    }

    PreparedReport Overview(bool Quotations = false)
    {
        TReportRun run = Period(Quotations);
        run.Title = Quotations ? "Quotation Overview Report" : "Order Overview Report";
        return PrepareReport(*overview_.Run(orders_, run));
    }

    // Declared before the reports because their constructors take it. Tests change it after
    // construction and expect the next run to follow.
    TSettings settings_;
    TOrderList orders_;
    TfrmReportPurchaseOrders listing_{settings_};
    TfrmReportInvoicingSummary overview_{settings_};
};

TEST_F(PeriodReportsTest, ListingRowStatusFirstMatchWins)
{
    const TDateTime now = EncodeDate(2026, 3, 15) + EncodeTime(10, 30, 0, 0);
    // The first cases leave lower-ranked states on to show which one wins: with all three flags
    // set the row says Cancelled, and without the first flag Completed. The time of day counts
    // too: due on 15 March at midnight is already past at 10:30 and beats On-Hold, while due
    // exactly now is not overdue.
    const struct Case {
        bool quote, cancelled, completed, onHold;
        TDateTime due;
        const char* status;
    } cases[] = {
        {false, true, true, true, now - 1, "Cancelled"},
        {false, false, true, true, now - 1, "Completed"},
        {false, false, false, true, EncodeDate(2026, 3, 15), "Overdue"},
        {true, false, false, true, now - 1, "Expired"},
        {false, false, false, true, now, "On-Hold"},
        {false, false, false, false, now, "Incomplete"},
        {true, false, false, false, now + 1, "Live"},
    };
    for (const Case& c : cases) {
        // The cases reuse the same numbers, so an earlier order left in the list could be the one
        // whose line is found.
        orders_.clear();
        TOrder& order = Add({.Quote = c.quote});
        order.OrderCancelled = c.cancelled;
        order.OrderCompleted = c.completed;
        order.OrderOnHold = c.onHold;
        order.OrderDueDate = c.due;
        const PreparedReport listing = Listing(Period(c.quote));
        // Column 4 is the status. value() gives an empty text when the row is missing or short, so
        // that shows as a failed comparison and not as a read past the end.
        EXPECT_EQ(LineOf(listing, c.quote ? "Q-00007" : "W-00012").value(4), c.status) << c.status;
    }
}

TEST_F(PeriodReportsTest, OrdersAndQuotationsHaveTheirOwnHeadsNumbersAndDates)
{
    Add({.Quote = false});
    const PreparedReport orders = Listing(Period(false));
    EXPECT_EQ(LineOf(orders, "Internal Order No:"),
              (QStringList{"Internal Order No:", "Order Date:", "Customer:", "Order Description",
                           "Status:", "Net Cost:", "Gross Cost:"}));
    EXPECT_EQ(LineOf(orders, "W-00012"),
              (QStringList{"W-00012", "03 Mar 2025", "Oak & Elm Ltd", "Spring stock", "Incomplete",
                           Pound + "100.00", Pound + "120.00"}));
    EXPECT_NE(FindDrawnText(orders, "Customer Order Totals:"), nullptr);

    orders_.clear();
    Add({.Quote = true});
    const PreparedReport quotations = Listing(Period(true));
    EXPECT_EQ(LineOf(quotations, "Quotation Number:").mid(0, 4),
              (QStringList{"Quotation Number:", "Valid Until:", "Customer:", "Description:"}));
    // The second column changes with the kind: an order shows its order date, a quotation the due
    // date that Listed sets.
    EXPECT_EQ(LineOf(quotations, "Q-00007").mid(0, 2), (QStringList{"Q-00007", "01 Apr 2026"}));
    EXPECT_NE(FindDrawnText(quotations, "Quotation Totals"), nullptr);
    // The wording for orders must be gone from a quotation run, not merely joined by the wording
    // for quotations.
    for (const char* text : {"Internal Order No:", "Order Date:", "Customer Order Totals:"})
        EXPECT_EQ(FindDrawnText(quotations, text), nullptr) << text;

    // Amounts line up on the right of their heads.
    const ReportDrawOp* head = FindDrawnText(quotations, "Gross Cost:");
    const ReportDrawOp* amount = FindDrawnText(quotations, Pound + "120.00");
    EXPECT_EQ(amount->align, ReportAlign::Right);
    EXPECT_DOUBLE_EQ(amount->rect.right(), head->rect.right());
}

TEST_F(PeriodReportsTest, ListingTotalsPerCurrencyInOrderOfFirstAppearance)
{
    // Pounds come first and last in the list: 100 + 20 gives 120.00 net and, with 20% tax, 144.00
    // gross, on the line that the first order opened.
    Add({.Currency = Pound, .Net = 100});
    // The flag is set after the totals were computed, so the order still holds 50 net; it is the
    // report that has to leave the amount out.
    Add({.Currency = "$", .Net = 50}).OrderCancelled = true;
    Add({.Currency = Euro, .Net = 10});
    Add({.Currency = Pound, .Net = 20});
    const PreparedReport listing = Listing();
    EXPECT_EQ(LineOf(listing, Pound), (QStringList{Pound, Pound + "120.00", Pound + "144.00"}));
    EXPECT_EQ(LineOf(listing, "$"), (QStringList{"$", "$0.00", "$0.00"}))
        << "a cancelled order shows its currency with nothing added";
    EXPECT_EQ(LineOf(listing, Euro), (QStringList{Euro, Euro + "10.00", Euro + "12.00"}));
    EXPECT_LT(TopOf(listing, Pound), TopOf(listing, "$"));
    EXPECT_LT(TopOf(listing, "$"), TopOf(listing, Euro));

    // Running again counts afresh.
    orders_.erase(orders_.begin(), orders_.begin() + 2);
    // Euros now come before pounds in the list. Totals kept from the first run would show here,
    // for instance pounds at 140.00 in place of 20.00, and a kept dollar line would be found.
    const PreparedReport again = Listing();
    EXPECT_EQ(LineOf(again, Euro), (QStringList{Euro, Euro + "10.00", Euro + "12.00"}));
    EXPECT_EQ(LineOf(again, Pound), (QStringList{Pound, Pound + "20.00", Pound + "24.00"}));
    EXPECT_EQ(FindDrawnText(again, "$"), nullptr);
}

TEST_F(PeriodReportsTest, ItemRowsFollowTheirOrderOnlyWhileShown)
{
    Add({.Items = 2});
    TOrder& second = Add({.Items = 1});
    // Both orders start with the same number and the same first item code. Distinct ones let the
    // position checks tell the second order's rows from the first's.
    second.InternalOrderNo = "W-00013";
    second.Items[0]->OrderCode = "X-9";
    const TOrderItem& item = *orders_[0]->Items[1];

    const PreparedReport shown = Listing();
    // The item heads are repeated under both orders, unlike the heads of the order rows.
    EXPECT_EQ(CountDrawnText(shown, "Item Order Code:"), 2);
    EXPECT_EQ(LineOf(shown, "Item Order Code:"),
              (QStringList{"Item Order Code:", "Item Category/Description:", "Quantity:",
                           "Net Item Cost:", "Gross Item Cost:"}));
    // The item amounts come from the sample data, so the expected text is formatted from the
    // item's own totals.
    EXPECT_EQ(LineOf(shown, "P-002"),
              (QStringList{"P-002", "Paper, Ream of paper 2", "2",
                           MoneyText(*orders_[0], item.NetTotal, "#,##0.00", settings_),
                           MoneyText(*orders_[0], item.ItemTotal, "#,##0.00", settings_)}));
    // Taken together, the three checks give the order down the page: first order, its items,
    // second order, its item.
    EXPECT_LT(TopOf(shown, "W-00012"), TopOf(shown, "P-001"));
    EXPECT_LT(TopOf(shown, "P-002"), TopOf(shown, "W-00013"));
    EXPECT_LT(TopOf(shown, "W-00013"), TopOf(shown, "X-9"));

    TReportRun withoutItems = Period();
    withoutItems.ItemInformation = false;
    const PreparedReport hidden = Listing(withoutItems);
    for (const char* text : {"Item Order Code:", "P-001", "X-9", "Paper, Ream of paper 1"})
        EXPECT_EQ(FindDrawnText(hidden, text), nullptr) << text;
    // Neighbouring order rows lie 26 units apart, top to top. A larger gap would mean that the
    // hidden item rows still take up room.
    EXPECT_NEAR(TopOf(hidden, "W-00013") - TopOf(hidden, "W-00012"), 26, 0.01)
        << "the order rows follow each other directly";
}

TEST_F(PeriodReportsTest, AnItemsNetCostIsAfterTheOrdersDiscountAndIsWhatItsGrossIsTaxedOn)
{
    TOrder& order = Add({.Items = 1});
    TOrderItem& cables = *order.Items[0];
    // Worked figures: 7 × 12.50 is 87.50, less the 5% order discount 83.125, shown as 83.13. The
    // first tax adds 20%, giving 99.75, and the second is compound, so its 5% is taken on that:
    // 104.7375, shown as 104.74. Without the discount the gross would be 110.25.
    cables.Quantity = 7;
    cables.Price = 12.5;
    cables.Tax1Rate = 20;
    cables.Tax2Rate = 5;
    cables.Tax1Used = true;
    cables.Tax2Used = true;
    cables.ItemCompoundTax = true;
    order.OrderDiscount = 5;
    // Listed computed the totals from the sample's values, so they must be worked out again after
    // these changes.
    CalculateOrderTotals(order);

    EXPECT_EQ(LineOf(Listing(), "P-001").mid(2),
              (QStringList{"7", Pound + "83.13", Pound + "104.74"}));
}

TEST_F(PeriodReportsTest, HeaderShowsTheRunAndTheSelection)
{
    Add();
    TReportRun run = Period();
    const PreparedReport plain = Listing(run);
    EXPECT_EQ(LineOf(plain, "Name:"),
              (QStringList{"Name:", "Ann Writer", "Report Start Date:", "01 Feb 2026"}));
    EXPECT_EQ(LineOf(plain, "Company:"),
              (QStringList{"Company:", "Quill & Sons Ltd", "Report End Date:", "28 Feb 2026"}));
    EXPECT_EQ(LineOf(plain, "Report Created:"), (QStringList{"Report Created:", "15 Mar 2026"}))
        << "no selection without a customer or code";
    EXPECT_NE(FindDrawnText(plain, "Full Customer Order Listing"), nullptr);
    EXPECT_EQ(plain.title, "Full Customer Order Listing");

    const struct {
        QString caption, value;
    } selections[] = {{"Customer:", "Oak & Elm Ltd, ACC-42"}, {"Department Code:", "sales"}};
    for (const auto& selection : selections) {
        // Caption and value share the line of the creation date and turn its two texts into four.
        // The run is reused, so the plain case has to come before this loop.
        run.SelectionCaption = selection.caption;
        run.SelectionValue = selection.value;
        EXPECT_EQ(
            LineOf(Listing(run), "Report Created:"),
            (QStringList{"Report Created:", "15 Mar 2026", selection.caption, selection.value}));
    }
}

TEST_F(PeriodReportsTest, LongListingRepeatsHeaderAndFooterOnEveryPage)
{
    // The numbers run from W-00000 to W-00039, padded to five digits, with three items to an
    // order: 120 item rows in all.
    for (int n = 0; n < 40; ++n)
        Add({.Items = 3}).InternalOrderNo = QString("W-%1").arg(n, 5, 10, QLatin1Char('0'));
    const PreparedReport listing = Listing();
    ASSERT_GE(listing.pageCount(), 3);
    // The footer takes the last 24 units of the band area, and item text must end above it.
    const double footerTop = listing.setup.bandArea().bottom() - 24;
    for (int p = 0; p < listing.pageCount(); ++p) {
        const QStringList texts = PageTexts(listing, p);
        EXPECT_TRUE(texts.contains(QString("Page %1").arg(p + 1))) << p;
        EXPECT_TRUE(texts.contains("Full Customer Order Listing")) << p;
        EXPECT_TRUE(texts.contains("Report Start Date:")) << p;
        EXPECT_EQ(texts.contains("Internal Order No:"), p == 0) << "column heads open the listing";
        for (const ReportDrawOp& op : listing.pages[p].ops) {
            if (op.kind == ReportDrawOp::Kind::Text && DrawnText(op).startsWith("Paper,")) {
                EXPECT_LE(op.rect.bottom(), footerTop + 0.01) << p;
            }
        }
    }
    // Exactly one of each number shows that a page break neither drops a row nor draws it again on
    // the next page.
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(CountDrawnText(listing, QString("W-%1").arg(n, 5, 10, QLatin1Char('0'))), 1);
    EXPECT_EQ(CountDrawnText(listing, "P-003"), 40);
}

TEST_F(PeriodReportsTest, RunStartFollowsTheSettings)
{
    Add();
    const auto lines = [](const PreparedReport& Prepared) {
        return std::count_if(
            Prepared.pages[0].ops.begin(), Prepared.pages[0].ops.end(),
            [](const ReportDrawOp& op) { return op.kind == ReportDrawOp::Kind::Line; });
    };
    EXPECT_EQ(lines(Listing()), 2) << "below the header and above the page number";
    EXPECT_EQ(lines(Overview()), 2);

    // The reports were built before these changes, so the checks below pass only if a run reads
    // the settings anew.
    settings_.DisplayBlueLineSeparator = false;
    settings_.TopReportMargin = 25;
    settings_.BottomReportMargin = 5;
    // The file exists but does not decode as an image, so a test for existence would not catch it.
    WriteFile(TempPath("broken.png"), "not a picture");
    settings_.UseCustomCompanyLogo = true;
    settings_.CustomCompanyLogoPath = TempPath("broken.png");
    // Paper 1 is Letter and 0 is A4. The orientation belongs to the report: landscape for the
    // listing, portrait for the overview.
    listing_.SetPaper(1);
    overview_.SetPaper(0);
    for (const PreparedReport& report : {Listing(), Overview()}) {
        EXPECT_EQ(lines(report), 0);
        EXPECT_DOUBLE_EQ(report.setup.marginsMm.top(), 25);
        EXPECT_DOUBLE_EQ(report.setup.marginsMm.bottom(), 5);
        EXPECT_TRUE(report.images.empty());
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty()) << "a logo that cannot be read is passed over";
    EXPECT_EQ(listing_.Document.setup.paper, ReportPaper::Letter);
    EXPECT_EQ(listing_.Document.setup.orientation, ReportOrientation::Landscape);
    EXPECT_EQ(overview_.Document.setup.paper, ReportPaper::A4);
    EXPECT_EQ(overview_.Document.setup.orientation, ReportOrientation::Portrait);
    // On Letter the page number still ends at the band's right edge.
    const PreparedReport letter = Listing();
    // Landscape Letter is about 279 mm wide against 297 mm for A4, so a page number placed for A4
    // would end some 18 mm too far right.
    EXPECT_NEAR(FindDrawnText(letter, "Page 1")->rect.right(), letter.setup.bandArea().right(),
                0.01);
}

TEST_F(PeriodReportsTest, OverviewCountsAndSumsEachCurrencyByState)
{
    Add({.Net = 100}).OrderCompleted = true;
    TOrder& invoiced = Add({.Net = 200});
    // An invoiced order is completed too, yet it counts in the invoiced row alone: the dispatched
    // row shows 1 order and 100.00, not 2 and 300.00.
    invoiced.OrderCompleted = invoiced.OrderInvoiced = true;
    Add({.Net = 40});
    Add({.Net = 10}).OrderDueDate = EncodeDate(2026, 3, 1);
    // The cancelled order is counted but adds no money: the total says 5 orders, though the four
    // state rows add up to 4, and 350.00 is 100 + 200 + 40 + 10.
    Add({.Net = 1000}).OrderCancelled = true;
    Add({.Currency = "$", .Net = 5});
    for (int run = 0; run < 2; ++run) {
        const PreparedReport overview = Overview();
        // The last argument picks the occurrence: 0 is the block for pounds, 1 the block for
        // dollars.
        EXPECT_EQ(LineOf(overview, "Currency:", 0), (QStringList{"Currency:", Pound}));
        EXPECT_EQ(LineOf(overview, "Currency:", 1), (QStringList{"Currency:", "$"}));
        EXPECT_EQ(LineOf(overview, "Orders:"),
                  (QStringList{"Orders:", "Net Costs:", "Gross Costs:"}));
        const struct {
            const char* caption;
            QStringList figures;
        } rows[] = {
            {"Total Orders:", {"5", Pound + "350.00", Pound + "420.00"}},
            {"Orders Completed (Dispatched):", {"1", Pound + "100.00", Pound + "120.00"}},
            {"Orders Completed (Invoiced):", {"1", Pound + "200.00", Pound + "240.00"}},
            {"Orders In Progress:", {"1", Pound + "40.00", Pound + "48.00"}},
            {"Orders Overdue to Dispatch:", {"1", Pound + "10.00", Pound + "12.00"}},
        };
        for (const auto& row : rows)
            EXPECT_EQ(LineOf(overview, row.caption), QStringList{row.caption} + row.figures)
                << row.caption << " run " << run;
        EXPECT_EQ(LineOf(overview, "Orders In Progress:", 1),
                  (QStringList{"Orders In Progress:", "1", "$5.00", "$6.00"}));
        EXPECT_EQ(LineOf(overview, "Total Orders:", 1),
                  (QStringList{"Total Orders:", "1", "$5.00", "$6.00"}));
        EXPECT_EQ(overview.pageCount(), 1);
        EXPECT_TRUE(PageTexts(overview, 0).contains("Page 1"));
    }
}

TEST_F(PeriodReportsTest, QuotationOverviewLeavesTheInvoicedRowEmpty)
{
    Add({.Net = 100, .Quote = true}).OrderCompleted = true;
    Add({.Net = 40, .Quote = true});
    Add({.Net = 10, .Quote = true}).OrderDueDate = EncodeDate(2026, 3, 1);
    const PreparedReport overview = Overview(true);
    EXPECT_NE(FindDrawnText(overview, "Quotation Overview Report"), nullptr);
    EXPECT_EQ(LineOf(overview, "Quotations:"),
              (QStringList{"Quotations:", "Net Costs:", "Gross Costs:"}));
    EXPECT_EQ(LineOf(overview, "Total Quotations:"),
              (QStringList{"Total Quotations:", "3", Pound + "150.00", Pound + "180.00"}));
    EXPECT_EQ(LineOf(overview, "Quotations Completed:"),
              (QStringList{"Quotations Completed:", "1", Pound + "100.00", Pound + "120.00"}));
    EXPECT_EQ(LineOf(overview, "Live Quotations:"),
              (QStringList{"Live Quotations:", "1", Pound + "40.00", Pound + "48.00"}));
    EXPECT_EQ(LineOf(overview, "Expired Quotations:"),
              (QStringList{"Expired Quotations:", "1", Pound + "10.00", Pound + "12.00"}));
    // The row must be blank, not show a zero count. An empty row has no caption to look for, so
    // the check goes by height and refuses text whose top lies within 1 unit of the row's.
    const double invoicedTop = ReportUnits::FromMm(10) + 187 + 176;
    for (const ReportDrawOp& op : overview.pages[0].ops)
        EXPECT_FALSE(op.kind == ReportDrawOp::Kind::Text && qAbs(op.rect.top() - invoicedTop) < 1)
            << op.text.toStdString();
    for (const char* text : {"Orders:", "Total Orders:", "Orders Completed (Invoiced):"})
        EXPECT_EQ(FindDrawnText(overview, text), nullptr) << text;
}

// A reader adds the amounts the rows show; the totals must read the same. Orders take the
// states in turn, so the overview's state rows share them out.
TEST_F(PeriodReportsTest, TotalsAddTheAmountsTheRowsShow)
{
    // Reads a shown amount back as a number: "£1,527.12" becomes 1527.12. Text that is not a
    // number gives 0 and so adds nothing to the sum.
    const auto amountOf = [](const QString& Text) {
        return QString(Text).remove(Pound).remove(u',').toDouble();
    };
    // Adds the amounts as shown and formats the sum again, which also rounds off the tiny error of
    // adding doubles.
    const auto sumOf = [&](const QStringList& Texts) {
        double sum = 0;
        for (const QString& text : Texts)
            sum += amountOf(text);
        return MoneyText(Pound, sum, "#,##0.00", settings_);
    };
    // Rounding the rows and rounding the sum give different nets here. 109.075 shows as 109.08,
    // and fourteen of those make 1,527.12, where the unrounded sum is 1,527.05. Three of 0.005
    // show 0.01 apiece and 0.004 shows 0.00, making 0.03. As a double 2.675 is slightly less than
    // it reads, yet it must still show as 2.68.
    const struct Case {
        const char* name;
        std::vector<double> nets;
        QString net, gross;
    } cases[] = {
        {"fourteen half pennies up", std::vector<double>(14, 109.075), "1,527.12", "1,832.46"},
        {"amounts below a penny", {0.005, 0.005, 0.005, 0.004}, "0.03", "0.03"},
        {"halves stored just below", {2.675, 1.005, 17.675}, "21.37", "25.63"},
    };
    for (const bool quotes : {false, true}) {
        const QString number = quotes ? "Q-00007" : "W-00012";
        // The order of the captions matters: the loop below uses the index as the state, and the
        // last caption has to be the one for a date gone by.
        const std::vector<const char*> stateRows =
            quotes ? std::vector<const char*>{"Live Quotations:", "Quotations Completed:",
                                              "Expired Quotations:"}
                   : std::vector<const char*>{
                         "Orders In Progress:", "Orders Completed (Dispatched):",
                         "Orders Completed (Invoiced):", "Orders Overdue to Dispatch:"};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (quotes ? ", quotations" : ", orders"));
            orders_.clear();
            for (size_t n = 0; n < c.nets.size(); ++n) {
                TOrder& order = Add({.Net = c.nets[n], .Quote = quotes});
                // Fourteen orders over four rows share out as 4, 4, 3, 3; quotations over three
                // rows as 5, 5, 4. State 2 means invoiced for an order but expired for a
                // quotation.
                const size_t state = n % stateRows.size();
                order.OrderCompleted = state == 1 || (!quotes && state == 2);
                order.OrderInvoiced = !quotes && state == 2;
                if (state + 1 == stateRows.size())
                    order.OrderDueDate = EncodeDate(2026, 3, 1);
            }

            const PreparedReport listing = Listing(Period(quotes));
            QStringList netRows, grossRows;
            for (int n = 0; n < int(c.nets.size()); ++n) {
                // The orders of a case share one number, so n picks the nth row that carries it.
                const QStringList row = LineOf(listing, number, n);
                netRows << row.value(5);
                grossRows << row.value(6);
            }
            const std::string totals = Joined(LineOf(listing, Pound).mid(1));
            // Checked against worked figures first and then against the printed rows; the rows
            // alone would not reveal an error that they share with the total.
            EXPECT_EQ(totals, Joined({Pound + c.net, Pound + c.gross}));
            EXPECT_EQ(totals, Joined({sumOf(netRows), sumOf(grossRows)}));

            const PreparedReport overview = Overview(quotes);
            netRows.clear();
            grossRows.clear();
            for (const char* caption : stateRows) {
                // Column 1 is the count, so the amounts start at 2. With three orders nothing is
                // overdue, and that row adds nothing.
                const QStringList row = LineOf(overview, caption);
                netRows << row.value(2);
                grossRows << row.value(3);
            }
            const std::string overall =
                Joined(LineOf(overview, quotes ? "Total Quotations:" : "Total Orders:").mid(2));
            EXPECT_EQ(overall, Joined({Pound + c.net, Pound + c.gross}));
            EXPECT_EQ(overall, Joined({sumOf(netRows), sumOf(grossRows)}));
        }
    }
}

TEST_F(PeriodReportsTest, ListingAsPdf)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "the poppler tools are not installed";
    double euroNet = 0;
    for (int n = 0; n < 30; ++n) {
        // Every third order, from the first, is in euros: 10 of the 30.
        const TOrder& order = Add({.Currency = n % 3 ? Pound : Euro, .Items = 2});
        euroNet += order.OrderCurrency == Euro ? order.NetTotal : 0;
    }
    const PreparedReport listing = Listing();
    const QString path = TempPath("listing.pdf");
    ASSERT_EQ(ExportReport(listing, ReportFormat::Pdf, path), "");
    // The dash sends the text to standard output, and -layout keeps the columns as they stand on
    // the page.
    const QString text = PdfToolOutput("pdftotext", {"-layout", path, "-"});
    for (const QString& expected :
         {QString("Full Customer Order Listing"), QString("Report Start Date:"),
          QString("Paper, Ream of paper 2"), QString("Customer Order Totals:"),
          MoneyText(Euro, euroNet, "#,##0.00", settings_)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_EQ(PdfInfoField(path, "Pages").toInt(), listing.pageCount());
    EXPECT_EQ(PdfInfoField(path, "Title"), "Full Customer Order Listing");
    // A4 in points with the long side first, as the listing is landscape.
    EXPECT_TRUE(PdfInfoField(path, "Page size").startsWith("842 x 595"))
        << PdfInfoField(path, "Page size").toStdString();
}

} // namespace
