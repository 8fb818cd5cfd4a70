/*
 * Prints lists of sample customers and checks which text lands in which column. Each test starts
 * from the fully filled customer of OakAndElm, changes the fields it is about and passes the list
 * to Print, which lays it out with the fixture's settings. Column then reads the first page by
 * left edge: 16 holds the captions, 152 their values, 408 the delivery block and 680 the invoice
 * block. Tests that change a setting must do so before Print.
 */
#include "core/uSettings.h"
#include "data/uCustomerStore.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "ReportFitChecks.h"
#include "reports/uCustomerReport.h"

#include <gtest/gtest.h>

// The customer list: every customer with its names, numbers and both addresses.
namespace {

const double BandLeft = ReportUnits::FromMm(10);

TCustomer OakAndElm()
{
    TCustomer c;
    c.CompanyName = "Oak & Elm Ltd";
    c.FullName = "Ann Oak";
    c.AccountNumber = "ACC-42";
    c.Salutation = "Dear Ann";
    c.EmailAddress = "ann@oak.example";
    c.Discount = 5;
    c.WorkPhone = "0113 496 0000";
    c.WorkExtension = "214";
    c.FaxNumber = "0113 496 0001";
    c.MobilePhone = "07700 900 123";
    c.HomePhone = "0113 496 0999";
    c.Notes = "Deliveries before noon.";
    c.Address1 = "12 High Street";
    c.Address2 = "Unit 4";
    c.City = "Leeds";
    c.Region = "West Yorkshire";
    c.PostalCode = "LS1 2AB";
    c.Country = "United Kingdom";
    c.InvoiceAddress1 = "PO Box 7";
    c.InvoiceCity = "York";
    c.InvoicePostalCode = "YO1 9ZZ";
    c.WebSite = "www.oak.example";
    c.VATNumber = "GB 987 6543 21";
    return c;
}

class CustomerReportTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        settings_.YourName = "Ann Writer";
        settings_.YourCompany = "Quill & Sons Ltd";
        settings_.DisplayDateFormat = "dd mmm yyyy";
    }

    PreparedReport Print(const std::vector<TCustomer>& Customers)
    {
        // The layout is gone once this function returns, so the prepared report has to stand on
        // its own without it. A new layout for each print also keeps one list from leaving
        // anything behind for the next.
        TfrmCustomerReport report(settings_);
        return PrepareReport(*report.Run(Customers));
    }

    // The texts drawn in the column whose cells start Left units into the band, top down.
    static QStringList Column(const PreparedReport& Prepared, double Left)
    {
        // Reads page 0 only, so a list that runs on to further pages needs the whole-report
        // helpers instead.
        QStringList texts;
        for (const ReportDrawOp& op : Prepared.pages[0].ops)
            if (op.kind == ReportDrawOp::Kind::Text &&
                qAbs(op.rect.left() - BandLeft - Left) < 0.01)
                texts << DrawnText(op);
        return texts;
    }

    TSettings settings_;
};

TEST_F(CustomerReportTest, EveryFieldInItsColumn)
{
    const PreparedReport list = Print({OakAndElm()});
    ASSERT_EQ(list.pageCount(), 1);
    EXPECT_EQ(list.title, "Customer List");
    // The list's heading and the customer's captions share this left edge, so both come back in
    // one run and "Company:" appears twice: first for the user's company, then for the customer's.
    EXPECT_EQ(Column(list, 16),
              (QStringList{"Customer List", "Name:", "Company:", "Report Created:", "Company:",
                           "Full Name:", "Account Number:", "Salutation:", "Email Address:",
                           "Discount:", "Work Phone Number:", "Work Extension:", "Work Fax Number:",
                           "Mobile Fax Number:", "Home Phone Number:", "Notes:"}));
    EXPECT_EQ(Column(list, 152),
              (QStringList{"Oak & Elm Ltd", "Ann Oak", "ACC-42", "Dear Ann", "ann@oak.example",
                           "05%", "0113 496 0000", "214", "0113 496 0001", "07700 900 123",
                           "0113 496 0999", "Deliveries before noon."}));
    EXPECT_TRUE(list.fonts[FindDrawnText(list, "Oak & Elm Ltd")->font].bold);
    EXPECT_EQ(
        Column(list, 408),
        (QStringList{"Delivery Address:", "Oak & Elm Ltd", "12 High Street", "Unit 4", "Leeds",
                     "West Yorkshire, LS1 2AB", "United Kingdom", "Web Site:", "VAT/Tax Number:"}));
    EXPECT_EQ(Column(list, 544), (QStringList{"www.oak.example", "GB 987 6543 21"}));
    // Empty invoice fields leave no blank text and no stray comma: the delivery block joins region
    // and postal code as "West Yorkshire, LS1 2AB", while here the postal code stands alone.
    EXPECT_EQ(Column(list, 680),
              (QStringList{"Invoice Address:", "Oak & Elm Ltd", "PO Box 7", "York", "YO1 9ZZ"}));
    // The creation date follows the DisplayDateFormat given in SetUp and holds only while the date
    // the report takes as today is 15 March 2026.
    EXPECT_EQ(Column(list, 136), (QStringList{"Ann Writer", "Quill & Sons Ltd", "15 Mar 2026"}));
    EXPECT_TRUE(PageTexts(list, 0).contains("Page 1"));
}

TEST_F(CustomerReportTest, DiscountPrintsWithTwoDigitsAndAtMostTwoDecimals)
{
    // The whole part is padded to two digits, so 5 gives 05 and 0 gives 00, while 100 keeps its
    // three. Decimals appear only as needed, and 7.125 rounds up to 07.13. The separator comes
    // from the settings, so 12.5 can print as 12,5.
    const struct {
        double percent;
        QString decimal;
        QString expected;
    } cases[] = {{5, ".", "05%"},    {12.5, ".", "12.5%"},   {0, ".", "00%"},
                 {100, ".", "100%"}, {7.125, ".", "07.13%"}, {12.5, ",", "12,5%"}};
    for (const auto& c : cases) {
        settings_.DecimalSeparator = c.decimal;
        TCustomer customer = OakAndElm();
        customer.Discount = c.percent;
        // The discount is the sixth value of the column, index 5. QStringList::value gives an
        // empty string when the column is too short, so the case fails without reading out of
        // range.
        EXPECT_EQ(Column(Print({customer}), 152).value(5), c.expected) << c.percent;
    }
}

TEST_F(CustomerReportTest, InvoiceBlockFallsBackToTheDeliveryAddress)
{
    TCustomer countryOnly = OakAndElm();
    countryOnly.InvoiceAddress1.clear();
    countryOnly.InvoiceCity.clear();
    countryOnly.InvoicePostalCode.clear();
    // A country alone is enough to count as an invoice address and to keep the delivery address
    // out.
    countryOnly.InvoiceCountry = "France";
    const PreparedReport countryList = Print({countryOnly});
    EXPECT_EQ(Column(countryList, 680),
              (QStringList{"Invoice Address:", "Oak & Elm Ltd", "France"}));
    const ReportDrawOp* france = FindDrawnText(countryList, "France");
    const ReportDrawOp* company = FindDrawnText(countryList, "Invoice Address:");
    // The cleared lines leave their space empty and the country does not move up: it stays 24
    // units and six lines of 16, 120 in all, below the heading. The variable named company holds
    // that heading.
    EXPECT_NEAR(france->rect.top() - company->rect.top(), 24 + 6 * 16, 0.01)
        << "the country keeps the last line";

    TCustomer noInvoice = countryOnly;
    noInvoice.InvoiceCountry.clear();
    const PreparedReport list = Print({noInvoice});
    // Skips the heading "Delivery Address:" and takes the six address lines, leaving out the web
    // site and tax captions that share the column.
    QStringList delivery = Column(list, 408).mid(1, 6);
    EXPECT_EQ(Column(list, 680), QStringList{"Invoice Address:"} + delivery);
}

TEST_F(CustomerReportTest, ManyCustomersPageInListOrder)
{
    std::vector<TCustomer> customers;
    for (int n = 1; n <= 9; ++n) {
        TCustomer c = OakAndElm();
        c.CompanyName = QString("Customer %1").arg(n);
        c.Notes = n == 2 ? QString("A long note. ").repeated(40) : QString();
        customers.push_back(c);
    }
    settings_.PaperSize = 0;
    const PreparedReport list = Print(customers);
    ASSERT_GE(list.pageCount(), 3);
    EXPECT_EQ(list.setup.paper, ReportPaper::A4);
    EXPECT_EQ(list.setup.orientation, ReportOrientation::Landscape);
    QStringList names;
    for (int n = 1; n <= 9; ++n)
        names << QString("Customer %1").arg(n);
    EXPECT_EQ(FirstOutOfOrder(list, names), "");
    for (int p = 0; p < list.pageCount(); ++p)
        EXPECT_TRUE(PageTexts(list, p).contains(QString("Page %1").arg(p + 1))) << p;
    // The long note wraps within its width and pushes the next customer down.
    const auto [notePage, noteBottom] = [&] {
        // Ends up with the page and bottom edge of the last matching piece of the note, or page -1
        // when none was drawn, which the assertion below catches before the page is used.
        std::pair<int, double> last{-1, 0};
        for (int p = 0; p < list.pageCount(); ++p)
            for (const ReportDrawOp& op : list.pages[p].ops)
                if (op.kind == ReportDrawOp::Kind::Text && op.text.startsWith("A long note.")) {
                    EXPECT_FALSE(op.clip);
                    EXPECT_LE(op.rect.right(), BandLeft + 152 + 785 + 0.01);
                    last = {p, op.rect.bottom()};
                }
        return last;
    }();
    ASSERT_GE(notePage, 0);
    // The next customer may have moved to another page; its position is compared only when it
    // shares the note's page.
    EXPECT_TRUE(!PageTexts(list, notePage).contains("Customer 3") ||
                noteBottom <= FindDrawnText(list, "Customer 3")->rect.top());
    EXPECT_EQ(CountDrawnText(list, "Mobile Fax Number:"), 9);
}

} // namespace
