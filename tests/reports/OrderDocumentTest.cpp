/*
 * Checks what the order documents say and where they say it. Text builders such as MoneyText,
 * InvoiceToLines and PaymentLine are called directly, while the page tests build an order, change
 * it or settings_, run the modern layout through Print and search the prepared pages for drawn
 * texts. The layout shares settings_ with the fixture, so a test can alter a setting between two
 * prints of the same layout. The last tests export long documents to PDF and put both layouts
 * through the same inputs.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DocumentTestOrders.h"
#include "IsolatedText.h"
#include "OrderBuilders.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"
#include "ReportExport.h"
#include "ReportFitChecks.h"
#include "ReportRender.h"
#include "reports/uClassicOrderReport.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderDocumentTexts.h"
#include "reports/uReportOrderDetails.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

// The modern layout of the order documents, and the texts both layouts share.
namespace {

// The lines as a reader copies them.
std::array<QString, 7> Unmarked(std::array<QString, 7> Lines)
{
    // The marks are invisible characters around a value, so a plain literal equals the text only
    // once they are gone. The array came in by value; the caller's lines keep their marks.
    for (QString& line : Lines)
        line = WithoutIsolateMarks(line);
    return Lines;
}

// Text drawn in Op's font as the documents draw it, ending at the right edge of an otherwise
// empty page of one unit a pixel; the strip of it that Ending, drawn alone, would cover.
QImage DrawnEnding(const PreparedReport& Prepared, const ReportDrawOp& Op, const QString& Text,
                   const QString& Ending)
{
    // A report of its own with the same paper and fonts, so that the single line is drawn just as
    // it is on the real page but with nothing around it.
    PreparedReport line;
    line.setup = Prepared.setup;
    line.fontFamily = Prepared.fontFamily;
    line.fonts = Prepared.fonts;
    const QSizeF paper = line.setup.pageSize();
    ReportDrawOp op = Op;
    op.text = Text;
    // With the text against the right edge, an ending sits at the same place whether it is drawn
    // alone or after other text, which lets two images be compared pixel by pixel.
    op.align = ReportAlign::Right;
    // Without clipping, a text wider than its box is not cut off.
    op.clip = false;
    // The width is rounded down to a whole pixel so that the right edge falls on a pixel border.
    op.rect = QRectF(0, 0, std::floor(paper.width()), Op.rect.height());
    line.pages.push_back({{op}});
    QImage image(paper.toSize(), QImage::Format_RGB32);
    // Converts units per inch to the dots per metre that QImage wants; an inch is 0.0254 m.
    const int dotsPerMeter = qRound(ReportUnits::PerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&image);
        RenderReportPage(painter, line, 0, QRectF(QPointF(0, 0), paper));
    }
    // Measured for the image, so the width is in the same pixels as the drawing.
    const QFontMetricsF metrics(
        ReportDeviceFont(line.fontFamily, line.fonts[op.font], ReportUnits::PerInch), &image);
    // A pixel or two off its left edge, where the glyph before it may reach.
    const int width = static_cast<int>(metrics.horizontalAdvance(Ending)) - 2;
    // Cuts the strip from the right edge leftwards. An ending 40.6 pixels wide gives 40 less 2, a
    // strip of 38.
    return image.copy(static_cast<int>(op.rect.right()) - width, 0, width,
                      static_cast<int>(op.rect.height()));
}

// Each test gets freshly filled settings and one modern layout that reads them. Tests of plain
// text functions use only settings_; the others go through Print.
class OrderDocumentTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
    }

    // Runs the layout for Order as the given document and prepares its pages.
    PreparedReport Print(const TOrder& Order, const QString& Title, bool Prices = true,
                         const QString& PdfFileName = {}, bool InvoiceDate = false)
    {
        layout_.Order = &Order;
        layout_.ReportTitle = Title;
        layout_.PrintPricesAndTotals = Prices;
        layout_.PdfFileName = PdfFileName;
        layout_.PrintInvoiceDate = InvoiceDate;
        // Order is only lent: the pointer is cleared by the run, so it has to be set again before
        // the next one.
        Report* report = layout_.Run();
        // An EXPECT, since the ASSERT macros return without a value and can't stand in a method
        // that returns one.
        EXPECT_NE(report, nullptr);
        EXPECT_EQ(layout_.Order, nullptr) << "the run lets go of the order";
        return PrepareReport(*report);
    }

    bool Drawn(const PreparedReport& Prepared, const QString& Text)
    {
        return FindDrawnText(Prepared, Text) != nullptr;
    }

    // Declared before layout_, which is built from it.
    TSettings settings_;
    TfrmReportOrderDetails layout_{settings_};
};

TEST_F(OrderDocumentTest, MoneyIsTheCurrencyAndTheMaskedAmount)
{
    auto order = MakeDocumentOrder({.Items = 0});
    struct Case {
        double amount;
        QString mask;
        QString decimal;
        QString thousands;
        QString expected;
    };
    // The mask is written with a comma and a point in each case; the characters that print come
    // from the settings, so 1234567.891 becomes 1.234.567,89 in the last row. Halves go up, 17.675
    // to 17.68. A minus sign stands after the currency, and -0.001 rounds to zero and loses its
    // sign.
    const Case cases[] = {
        {1234.5, "#,##0.00", ".", ",", QString::fromUtf8("\u00a31,234.50")},
        {17.675, "#,##0.00", ".", ",", QString::fromUtf8("\u00a317.68")},
        {2.5, "#,##0.000", ".", ",", QString::fromUtf8("\u00a32.500")},
        {-0.001, "#,##0.00", ".", ",", QString::fromUtf8("\u00a30.00")},
        {-12.5, "#,##0.00", ".", ",", QString::fromUtf8("\u00a3-12.50")},
        {1234567.891, "#,##0.00", ",", ".", QString::fromUtf8("\u00a31.234.567,89")},
    };
    for (const Case& c : cases) {
        settings_.DecimalSeparator = c.decimal;
        settings_.ThousandSeparator = c.thousands;
        EXPECT_EQ(MoneyText(*order, c.amount, c.mask, settings_), c.expected) << c.amount;
    }
}

TEST_F(OrderDocumentTest, AddressBlocks)
{
    // The comma appears only between two filled parts.
    const struct {
        QString region, postalCode, expected;
    } regions[] = {{"Kent", "CT1 1AA", "Kent, CT1 1AA"},
                   {"", "CT1 1AA", "CT1 1AA"},
                   {"Kent", "", "Kent"},
                   {"", "", ""}};
    for (const auto& r : regions)
        EXPECT_EQ(WithoutIsolateMarks(RegionLine(r.region, r.postalCode)), r.expected);

    auto order = MakeDocumentOrder({.Items = 0});
    // The seven places are fixed: company, three address lines, city, region with postal code,
    // country. An empty field leaves its place empty and the lines below do not move up.
    EXPECT_EQ(Unmarked(InvoiceToLines(*order)),
              (std::array<QString, 7>{"Oak & Elm Ltd", "PO Box 7", "", "", "York", "YO1 9ZZ", ""}));
    // These three are the invoice address fields this order has filled, so clearing them leaves no
    // invoice address.
    order->InvoiceAddress1.clear();
    order->InvoiceCity.clear();
    order->InvoicePostalCode.clear();
    EXPECT_EQ(InvoiceToLines(*order), DeliverToLines(*order)) << "no invoice address";
    // A single invoice field switches the fallback off. The other places then stay empty and are
    // not filled from the delivery address, which would mix two addresses.
    order->InvoiceCountry = "France";
    EXPECT_EQ(InvoiceToLines(*order),
              (std::array<QString, 7>{"Oak & Elm Ltd", "", "", "", "", "", "France"}))
        << "one invoice field is enough";
    EXPECT_EQ(WithoutIsolateMarks(DeliverToLines(*order)[5]), "West Yorkshire, LS1 2AB");
}

TEST_F(OrderDocumentTest, InvoiceNumberComesFromTheCopyName)
{
    auto order = MakeDocumentOrder({.Items = 0});
    // The number is the internal order number, a dash and what stands between the last dash of the
    // file name and its extension: W-00012 and 4 give W-00012-4. With no name, no dash or nothing
    // after the dash it ends in 1. The title is compared with its case, so "invoice" gets neither
    // caption nor number.
    const struct {
        QString title, fileName, caption, number;
    } cases[] = {
        {"Invoice", "W-00012-03-Mar-2025-Oak Elm-Invoice-4.pdf", "Invoice No.:", "W-00012-4"},
        {"Invoice", "", "Invoice No.:", "W-00012-1"},
        {"Invoice", "nodash.pdf", "Invoice No.:", "W-00012-1"},
        {"Invoice", "ends-.pdf", "Invoice No.:", "W-00012-1"},
        {"invoice", "a-4.pdf", "", ""},
        {"Packing List", "a-4.pdf", "", ""},
    };
    for (const auto& c : cases) {
        const TCaptionedText text = InvoiceNumberText(*order, settings_, c.title, c.fileName);
        EXPECT_EQ(text.Caption, c.caption) << c.title.toStdString() << c.fileName.toStdString();
        EXPECT_EQ(WithoutIsolateMarks(text.Value), c.number)
            << c.title.toStdString() << c.fileName.toStdString();
    }
    // The function is given no order, so this date can't be the order's own. With the flag off
    // even the caption is empty.
    EXPECT_EQ(InvoiceDateText(settings_, true).Value, "15 Mar 2026");
    EXPECT_EQ(InvoiceDateText(settings_, false).Caption, "");
}

TEST_F(OrderDocumentTest, ArabicTextsLeaveTheNumbersAndAmountsBesideThemInTheFirmsForm)
{
    auto order = MakeDocumentOrder({.Items = 1});
    // Right-to-left text is put directly before numbers and amounts. Under the Unicode
    // bidirectional rules a number after Arabic letters joins their direction and would be drawn
    // on their left, unless the value is kept apart from what follows.
    order->Region = QString::fromUtf8("القاهرة");
    order->PostalCode = "11511";
    order->Items[0]->Description = QString::fromUtf8("ورق أبيض");
    order->Items[0]->OrderCode = "4711";
    order->InternalOrderNo = QString::fromUtf8("طلب-004");
    order->PaymentMethod = QString::fromUtf8("تحويل بنكي");
    settings_.PaymentMethodLabel = QString::fromUtf8("طريقة الدفع:");
    // The outstanding amount below is read from the totals, so they are worked out after the last
    // change to the order.
    CalculateOrderTotals(*order);
    const PreparedReport prepared =
        Print(*order, "Invoice", true, "W-03-Mar-2025-Oak & Elm Ltd-Invoice-4.pdf");
    // Made with the same functions as the page, because the amount depends on the totals and not
    // on this test.
    const QString outstanding =
        MoneyText(*order, GrossOutstanding(*order), settings_.TotalsFormat, settings_);
    // The first text finds the line on the page; the second is the part after the last Arabic
    // value, which must be drawn last and in the usual order.
    const struct {
        QString drawn, ending;
    } cases[] = {
        {QString::fromUtf8("القاهرة, 11511"), ", 11511"},
        {QString::fromUtf8("Paper, ورق أبيض, 4711"), ", 4711"},
        {QString::fromUtf8("طلب-004-4"), "-4"},
        {QString::fromUtf8("طريقة الدفع: تحويل بنكي, Advance Payment: £50.00, Outstanding "
                           "Amount: ") +
             outstanding,
         QString::fromUtf8(", Advance Payment: £50.00, Outstanding Amount: ") + outstanding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn.toStdString());
        const ReportDrawOp* op = FindDrawnText(prepared, c.drawn);
        ASSERT_NE(op, nullptr);
        // Draws the op's own text with its marks, since they decide the order on the page, and
        // compares its right end with the ending drawn alone. If a number had moved to the left of
        // the Arabic, the pixels would differ.
        EXPECT_EQ(DrawnEnding(prepared, *op, op->text, c.ending),
                  DrawnEnding(prepared, *op, c.ending, c.ending));
    }
}

TEST_F(OrderDocumentTest, SenderBlockLines)
{
    // The lines are name, street, town, telephone and fax, email, web and tax numbers, each in a
    // fixed place.
    EXPECT_EQ(SenderLines(settings_),
              (std::array<QString, 7>{"Quill & Sons Ltd", "4 Mill Lane, Eastgate",
                                      "Norwich, Norfolk, NR1 4AB, United Kingdom",
                                      "Tel: 01603 555 010, Fax: 01603 555 011",
                                      "Email: sales@quill.example", "Web: www.quill.example",
                                      "VAT Number: GB 123 4567 89 , Levy Number: L-778"}));
    // With no data the email and web lines are empty, but the telephone line keeps its caption and
    // loses only the fax part. One tax number alone prints without the comma that joins two.
    settings_.CompanyTel.clear();
    settings_.CompanyFax.clear();
    settings_.CompanyEmail.clear();
    settings_.CompanyWeb.clear();
    settings_.TaxNumber1.clear();
    const std::array<QString, 7> sparse = SenderLines(settings_);
    EXPECT_EQ(sparse[3], "Tel: ");
    EXPECT_EQ(sparse[4], "");
    EXPECT_EQ(sparse[5], "");
    EXPECT_EQ(sparse[6], "Levy Number: L-778");
    // The switch empties all seven lines, including the company's name.
    settings_.PrintCompanyDetailsOnReport = false;
    EXPECT_EQ(SenderLines(settings_), (std::array<QString, 7>{}));
}

TEST_F(OrderDocumentTest, PaymentLineAddsTheAdvanceWhenPricesPrint)
{
    auto order = MakeDocumentOrder({.Items = 0});
    // With no items and no tax on the delivery the gross total is exactly 150, which keeps the
    // expected amounts easy to follow.
    order->DeliveryCost = 150;
    order->DeliveryTax1Used = order->DeliveryTax2Used = false;
    CalculateOrderTotals(*order);
    // The outstanding amounts in the table all start from 150, so a different total stops the test
    // here.
    ASSERT_DOUBLE_EQ(order->GrossTotal, 150);
    const QString pound = QString::fromUtf8("\u00a3");
    // An advance of 50 leaves 150 - 50 = 100, and one of -50 gives 150 + 50 = 200. An advance of
    // zero, or prices switched off, leaves only the payment method.
    const struct {
        double advance;
        bool prices;
        QString expected;
    } cases[] = {
        {50, true,
         "Payment Method: Bank transfer, Advance Payment: " + pound +
             "50.00, Outstanding Amount: " + pound + "100.00"},
        {-50, true,
         "Payment Method: Bank transfer, Advance Payment: " + pound +
             "-50.00, Outstanding Amount: " + pound + "200.00"},
        {0, true, "Payment Method: Bank transfer"},
        {50, false, "Payment Method: Bank transfer"},
    };
    for (const auto& c : cases) {
        // The totals are not calculated again: the line subtracts the advance at the moment it is
        // made.
        order->AdvancePayment = c.advance;
        EXPECT_EQ(WithoutIsolateMarks(PaymentLine(*order, settings_, c.prices)), c.expected);
    }
}

TEST_F(OrderDocumentTest, OrderPrintsItsDetailsItemsAndTotals)
{
    auto order = MakeDocumentOrder({.Items = 3});
    const PreparedReport page = Print(*order, "Customer Order");
    ASSERT_EQ(page.pageCount(), 1);
    const QString pound = QString::fromUtf8("\u00a3");
    // In the first item row 11.250 and the tax of 2.250 add up to 13.50; price and tax print three
    // decimals, totals two. The delivery row shows the description with the courier in brackets.
    for (const QString& text :
         {QString("Customer Order"), QString("Internal Order No: W-00012"),
          QString("Quill & Sons Ltd"), QString("Invoice To:"), QString("PO Box 7"),
          QString("YO1 9ZZ"), QString("Deliver To:"), QString("West Yorkshire, LS1 2AB"),
          QString("GB 987 6543 21"), QString("Customer Order No:"), QString("PO-5521"),
          QString("Order Date:"), QString("03 Mar 2025"), QString("Estimated Completion:"),
          QString("17 Mar 2025"), QString("Spring stock"), QString("Q-00007"), QString("Ann Oak"),
          QString("0113 496 0000"), QString("ACC-42"), QString("Bob Seller"), QString("Carol Boss"),
          QString("DEP-3"), QString("Deliver to the side door."), QString("Order Detail"),
          // the item rows: number, description, quantity and amounts
          QString("1"), QString("Paper, Ream of paper 1, P-001"), QString("1 unit(s)"),
          pound + "11.250", pound + "2.250", pound + "13.50", QString("3 unit(s)"), pound + "0.825",
          QString("Next day (Road Runner)"), pound + "12.50", QString("VAT:"), QString("Levy:"),
          QString("VAT Total:"), QString("Levy Total:"), QString("Order Total:"),
          QString("Page 1")}) {
        // An EXPECT in a loop, so one run reports all the texts that are missing.
        EXPECT_TRUE(Drawn(page, text)) << text.toStdString();
    }
    EXPECT_FALSE(Drawn(page, "Invoice No.:")) << "only the invoice has a number";
    // Amounts are right-aligned in their cells.
    EXPECT_EQ(FindDrawnText(page, pound + "13.50")->align, ReportAlign::Right);
}

TEST_F(OrderDocumentTest, TaxColumnsShowOnlyForTaxesInUse)
{
    // The second tax gets its column and its total as soon as either the items or the delivery
    // uses it.
    struct Case {
        bool itemsUseTax2;
        bool deliveryUsesTax2;
        bool tax2Shown;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        auto order = MakeDocumentOrder(
            {.Items = 3, .ItemsUseTax2 = c.itemsUseTax2, .DeliveryUsesTax2 = c.deliveryUsesTax2});
        const PreparedReport page = Print(*order, "Customer Order");
        EXPECT_TRUE(Drawn(page, "VAT:"));
        EXPECT_TRUE(Drawn(page, "VAT Total:"));
        EXPECT_EQ(Drawn(page, "Levy:"), c.tax2Shown);
        EXPECT_EQ(Drawn(page, "Levy Total:"), c.tax2Shown);
    }
    // A tax without a name still needs a heading, so the captions fall back to "Tax 1".
    settings_.TaxRate1Name.clear();
    auto order = MakeDocumentOrder({.Items = 1});
    const PreparedReport unnamed = Print(*order, "Customer Order");
    EXPECT_TRUE(Drawn(unnamed, "Tax 1:"));
    EXPECT_TRUE(Drawn(unnamed, "Tax 1 Total:"));
}

TEST_F(OrderDocumentTest, PricesOffLeaveOnlyTheQuantitiesAndTheDelivery)
{
    auto order = MakeDocumentOrder({.Items = 2});
    const PreparedReport page = Print(*order, "Packing List", false);
    for (const QString& text : {QString("Paper, Ream of paper 2, P-002"), QString("2 unit(s)"),
                                QString("Next day (Road Runner)"), QString("Qty:")})
        EXPECT_TRUE(Drawn(page, text)) << text.toStdString();
    // Headings of price columns and totals have to go as well as the figures under them.
    for (const QString& text :
         {QString("Price:"), QString("VAT:"), QString("Item Total:"), QString("Order Total:"),
          QString("Net Item(s) Subtotal:"), QString("VAT Total:")})
        EXPECT_FALSE(Drawn(page, text)) << text.toStdString();
    // Looking for the pound sign in each text of the page also finds an amount printed without one
    // of the captions above.
    for (const QString& text : PageTexts(page, 0)) {
        EXPECT_FALSE(text.contains(QString::fromUtf8("\u00a3"))) << text.toStdString();
        // The whole payment line is dropped here, although PaymentLine itself still returns the
        // method when prices are off.
        EXPECT_FALSE(text.startsWith("Payment Method:")) << text.toStdString();
    }
}

TEST_F(OrderDocumentTest, InvoiceCarriesItsNumberAndDate)
{
    auto order = MakeDocumentOrder({.Items = 1});
    // The 2 at the end of the file name becomes the end of the invoice number, and the name itself
    // is printed on the page too.
    const PreparedReport page =
        Print(*order, "Invoice", true, "W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-2.pdf", true);
    for (const QString& text :
         {QString("Invoice No.:"), QString("W-00012-2"), QString("Invoice Date:"),
          QString("15 Mar 2026"), QString("W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-2.pdf")})
        EXPECT_TRUE(Drawn(page, text)) << text.toStdString();
}

TEST_F(OrderDocumentTest, QuotationCaptionsAndFooters)
{
    // 3 sets the text to the right, while 0 leaves the box with the alignment it was designed
    // with.
    settings_.ExtraQuoteInfoTextAlignment = 3;
    settings_.QuoteFooterTextAlignment = 0;
    auto quote = MakeDocumentOrder({.Items = 1, .Quote = true});
    const PreparedReport page = Print(*quote, "Quotation");
    for (const QString& text :
         {QString("Quotation No: Q-00007"), QString("Customer Ref:"), QString("REF-88"),
          QString("Quotation Date:"), QString("20 Feb 2025"), QString("Valid Until:"),
          QString("Description:"), QString("Notes:"), QString("Detail"), QString("Quote extra one"),
          QString("Prices held for thirty days.")})
        EXPECT_TRUE(Drawn(page, text)) << text.toStdString();
    // A quotation has its own caption, extra text and footer in place of those of an order, so
    // none of the order's may appear.
    for (const QString& text : {QString("Customer Order No:"), QString("Order extra one"),
                                QString("Thank you for your order.")})
        EXPECT_FALSE(Drawn(page, text)) << text.toStdString();
    EXPECT_EQ(FindDrawnText(page, "Quote extra one")->align, ReportAlign::Right);
    EXPECT_EQ(FindDrawnText(page, "Prices held for thirty days.")->align, ReportAlign::Centre)
        << "an alignment of 0 keeps the box centred";

    // An order goes through the layout that has just printed a quotation, so captions and extra
    // texts left over from that run would be noticed.
    auto order = MakeDocumentOrder({.Items = 1});
    settings_.PrintReportFooter = false;
    const PreparedReport orderPage = Print(*order, "Customer Order");
    EXPECT_TRUE(Drawn(orderPage, "Order extra one"));
    EXPECT_FALSE(Drawn(orderPage, "Order extra two")) << "not ticked to print";
    EXPECT_FALSE(Drawn(orderPage, "Thank you for your order."));
    EXPECT_FALSE(Drawn(orderPage, "Quote extra one"));
}

TEST_F(OrderDocumentTest, OrderWithoutItemsStillPrints)
{
    auto order = MakeDocumentOrder({.Items = 0});
    const PreparedReport page = Print(*order, "Customer Order");
    ASSERT_EQ(page.pageCount(), 1);
    // Delivery and totals don't depend on an item row being there.
    for (const QString& text : {QString("Customer Order"), QString("Order Total:"),
                                QString("Next day (Road Runner)"), QString("Page 1")})
        EXPECT_TRUE(Drawn(page, text)) << text.toStdString();
}

TEST_F(OrderDocumentTest, LongOrderPagesWithTheFooterOnEveryPage)
{
    auto order = MakeDocumentOrder({.Items = 60, .LongDescriptions = true});
    const PreparedReport pages = Print(*order, "Invoice", true, "W-00012-x-Invoice-1.pdf");
    // With fewer pages there would be no middle page, neither first nor last, to check.
    ASSERT_GE(pages.pageCount(), 3);
    // The footer takes the last 160 units of the band area; the number has to follow the layout if
    // the footer's height changes.
    const double footerTop = pages.setup.bandArea().bottom() - 160;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QStringList texts = PageTexts(pages, p);
        EXPECT_TRUE(texts.contains(QString("Page %1").arg(p + 1))) << p;
        EXPECT_TRUE(texts.contains("W-00012-x-Invoice-1.pdf")) << p;
        EXPECT_TRUE(texts.contains("Thank you for your order.")) << p;
        // Nothing of the body runs into the footer.
        for (const ReportDrawOp& op : pages.pages[p].ops) {
            // Item descriptions begin with "Paper,", which picks out the rows of the body.
            // DrawnText is used for the comparison, as the op's raw text may carry isolate marks.
            if (op.kind == ReportDrawOp::Kind::Text && DrawnText(op).startsWith("Paper,")) {
                EXPECT_LE(op.rect.bottom(), footerTop + 0.01) << op.text.toStdString();
            }
        }
    }
    // Item n has the quantity n, so each quantity text occurs once; a count of 0 or 2 would mean a
    // row lost or repeated at a page break. Whole texts are counted, so "1 unit(s)" does not also
    // match "11 unit(s)".
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(CountDrawnText(pages, QString("%1 unit(s)").arg(n)), 1) << n;
    // The totals belong to the end of the order and must not come back on each page as the footer
    // does.
    EXPECT_EQ(CountDrawnText(pages, "Order Total:"), 1);
}

TEST_F(OrderDocumentTest, DataTextsPrintAsWritten)
{
    auto order = MakeDocumentOrder({.Items = 1});
    // Qt can take such a text for rich text. Data typed by a user has to come out with its tags
    // and ampersand as they stand.
    order->OrderName = "<b>Bold</b> & Co";
    order->Items[0]->Description = "<i>x</i>";
    const PreparedReport page = Print(*order, "Customer Order");
    EXPECT_TRUE(Drawn(page, "<b>Bold</b> & Co"));
    EXPECT_TRUE(Drawn(page, "Paper, <i>x</i>, P-001"));
}

TEST_F(OrderDocumentTest, RunWithoutAnOrderDoesNothing)
{
    // No order has been given to this new layout, so there is nothing to run and null comes back.
    // Callers have to set Order before they use the result.
    EXPECT_EQ(layout_.Run(), nullptr);
}

TEST_F(OrderDocumentTest, CompanyLogo)
{
    const QString logoPath = TempPath("logo.png");
    // Four times as wide as high, unlike the logo's box, so stretching and keeping the proportions
    // give different results.
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(logoPath));
    auto order = MakeDocumentOrder({.Items = 1});
    // Returns the place of the first image on the first page, or nothing if no image was drawn.
    // The logo is the only picture expected there.
    const auto logoRect = [](const PreparedReport& Prepared) -> std::optional<QRectF> {
        for (const ReportDrawOp& op : Prepared.pages[0].ops)
            if (op.kind == ReportDrawOp::Kind::Image)
                return op.rect;
        return std::nullopt;
    };

    settings_.UseCustomCompanyLogo = true;
    settings_.CustomCompanyLogoPath = logoPath;
    settings_.StretchCompanyLogo = true;
    const auto stretched = logoRect(Print(*order, "Invoice"));
    ASSERT_TRUE(stretched);
    // Stretched, the logo fills its box of 200 by 100 units, and its 4 to 1 shape becomes 2 to 1.
    EXPECT_NEAR(stretched->width(), 200, 0.01);
    EXPECT_NEAR(stretched->height(), 100, 0.01);

    settings_.StretchCompanyLogo = false;
    const auto kept = logoRect(Print(*order, "Invoice"));
    ASSERT_TRUE(kept);
    // Only the ratio is checked, not the size: 200 by 50 would pass, for example.
    EXPECT_NEAR(kept->width() / kept->height(), 4, 0.01) << "keeps its proportions";

    // A file that doesn't exist brings no message: none is answered here, and the count at the end
    // allows only the one for the broken file.
    settings_.CustomCompanyLogoPath = TempPath("missing.png");
    EXPECT_FALSE(logoRect(Print(*order, "Invoice"))) << "a missing logo leaves the space empty";

    // This file exists but can't be read as a picture, which is reported to the user, unlike a
    // missing one.
    WriteFile(TempPath("broken.png"), "not a picture");
    settings_.CustomCompanyLogoPath = TempPath("broken.png");
    // The answer has to be lined up before Print, because the message appears while the layout
    // runs.
    answerer_.Answer(mrOK);
    const PreparedReport broken = Print(*order, "Invoice");
    EXPECT_FALSE(logoRect(broken));
    EXPECT_TRUE(Drawn(broken, "Order Total:")) << "the document prints without it";
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(
        answerer_.Shown()[0].contains("An error occurred while accessing the Company Logo."));
}

} // namespace

namespace {

TEST_F(OrderDocumentTest, LongInvoiceAndQuotationAsPdf)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "the poppler tools are not installed";
    // Both orders are named variables so that they outlive the table, which only points at them.
    auto order = MakeDocumentOrder({.Items = 60, .LongDescriptions = true});
    auto quote = MakeDocumentOrder({.Items = 60, .Quote = true, .LongDescriptions = true});
    const struct {
        const TOrder* order;
        QString title;
        QString file;
        // Item 59 stands near the end of sixty, so finding it shows that the later pages reached
        // the PDF too.
        QStringList texts;
    } documents[] = {
        {order.get(),
         "Invoice",
         "W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-3.pdf",
         {"Invoice No.:", "W-00012-3", "Paper, Ream of paper 59, P-059", "Order Total:"}},
        {quote.get(),
         "Quotation",
         "Q-00007-20-Feb-2025-Oak & Elm Ltd-Quotation-1.pdf",
         {"Quotation No: Q-00007", "Valid Until:", "Paper, Ream of paper 59, P-059"}},
    };
    for (const auto& d : documents) {
        const PreparedReport pages = Print(*d.order, d.title, true, d.file, true);
        const QString path = TempPath(d.file);
        // Export returns an error text, and an empty one means success. Without the file the
        // checks below would have nothing to read, so the test stops here.
        ASSERT_EQ(ExportReport(pages, ReportFormat::Pdf, path), "");
        // The dash sends the text to standard output, and -layout keeps words that share a line
        // together.
        const QString text = PdfToolOutput("pdftotext", {"-layout", path, "-"});
        for (const QString& expected : d.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        // The PDF must break into the same pages as the prepared report.
        EXPECT_EQ(PdfInfoField(path, "Pages").toInt(), pages.pageCount());
        EXPECT_EQ(PdfInfoField(path, "Title"), d.title);
        // A lower bound that only rules out an almost empty file.
        EXPECT_GE(QFileInfo(path).size(), 2048);
        // pdffonts lists the fonts the PDF uses, so the report's font has to resolve to a
        // Liberation font where this test runs.
        EXPECT_TRUE(PdfToolOutput("pdffonts", {path}).contains("Liberation"));
    }
}

} // namespace

namespace {

TEST_F(OrderDocumentTest, BothLayoutsTakeTheSameInputs)
{
    TOrderDocuments documents(settings_);
    auto order = MakeDocumentOrder({.Items = 60, .LongDescriptions = true});
    auto empty = MakeDocumentOrder({.Items = 0});
    const QString file = "W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-4.pdf";
    for (const int layoutTemplate : {0, 1}) {
        SCOPED_TRACE(layoutTemplate);
        settings_.OrderPrintoutTemplate = layoutTemplate;
        TOrderDocumentLayout& layout = documents.Chosen();
        // The casts give both branches the common base type, which the conditional operator needs.
        // Template 0 stands for the modern layout, the other value for the classic one.
        EXPECT_EQ(&layout, layoutTemplate == 0 ? static_cast<TOrderDocumentLayout*>(
                                                     documents.frmReportOrderDetails.get())
                                               : documents.frmClassicOrderReport.get());

        // Derives title, prices and date flag from the order and the settings. It comes before the
        // values set by hand below, which it would otherwise overwrite.
        documents.SetReportTitles(*order);
        EXPECT_EQ(layout.ReportTitle, "Customer Order");
        EXPECT_TRUE(layout.PrintPricesAndTotals);
        EXPECT_FALSE(layout.PrintInvoiceDate);

        // The long invoice: its number from the copy's name, the name and page on every page.
        layout.Order = order.get();
        layout.ReportTitle = "Invoice";
        layout.PdfFileName = file;
        const PreparedReport pages = PrepareReport(*layout.Run());
        EXPECT_NE(FindDrawnText(pages, "W-00012-4"), nullptr);
        ASSERT_GE(pages.pageCount(), 3);
        for (int p = 0; p < pages.pageCount(); ++p) {
            EXPECT_TRUE(PageTexts(pages, p).contains(file)) << p;
            EXPECT_TRUE(PageTexts(pages, p).contains(QString("Page %1").arg(p + 1))) << p;
        }

        // Prices off: no amount anywhere; an order without items still prints.
        layout.Order = empty.get();
        // PdfFileName is not set again for this run; the title alone must keep the invoice number
        // off the page, as checked below.
        layout.ReportTitle = "Packing List";
        layout.PrintPricesAndTotals = false;
        const PreparedReport packing = PrepareReport(*layout.Run());
        EXPECT_EQ(packing.pageCount(), 1);
        EXPECT_NE(FindDrawnText(packing, "Next day (Road Runner)"), nullptr);
        EXPECT_EQ(FindDrawnText(packing, "W-00012-4"), nullptr);
        for (const QString& text : PageTexts(packing, 0))
            EXPECT_FALSE(text.contains(QString::fromUtf8("\u00a3"))) << text.toStdString();
    }

    // SetReportTitles is called once and has to reach both layouts, not only the one chosen at the
    // moment. For a quotation the price switch is a setting of its own.
    auto quote = MakeDocumentOrder({.Items = 1, .Quote = true});
    settings_.PrintQuotePricesAndTotals = false;
    documents.SetReportTitles(*quote);
    for (TOrderDocumentLayout* layout :
         {static_cast<TOrderDocumentLayout*>(documents.frmReportOrderDetails.get()),
          static_cast<TOrderDocumentLayout*>(documents.frmClassicOrderReport.get())}) {
        EXPECT_EQ(layout->ReportTitle, "Quotation");
        EXPECT_FALSE(layout->PrintPricesAndTotals);
    }

    // Only 1 means Letter; 0 and the unlisted 2 both give A4. Letter comes first, so that going
    // back to A4 is a real change.
    for (const auto& [paperSize, paper] :
         {std::pair{1, ReportPaper::Letter}, std::pair{0, ReportPaper::A4},
          std::pair{2, ReportPaper::A4}}) {
        settings_.PaperSize = paperSize;
        // The setting alone changes nothing in the two documents; this call writes the paper into
        // both.
        documents.ApplyPaperSize();
        EXPECT_EQ(documents.frmReportOrderDetails->Document.setup.paper, paper);
        EXPECT_EQ(documents.frmClassicOrderReport->Document.setup.paper, paper);
    }
}

} // namespace
