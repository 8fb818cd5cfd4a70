/*
 * Checks the printed order, quotation and invoice by laying out sample orders and reading back the
 * drawing operations. Prepare hands an order and the document choices to the layout, runs it and
 * turns the result into pages of placed texts, lines and frames. The helpers then find texts by
 * their left edge, so a grid column is known by its x offset within the band: 16 holds quantities,
 * 144 descriptions, 504 and 576 the two taxes, 648 the row totals. The last test reads an exported
 * PDF back with outside tools.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"
#include "ReportExport.h"
#include "ReportFitChecks.h"
#include "reports/uClassicOrderReport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The bands start 10 mm in from the left edge of the paper; the title band at the top margin.
const double BandLeft = ReportUnits::FromMm(10);
const double BandTop = ReportUnits::FromMm(10);
// Grid rows on the first page start this far below BandTop; text above that belongs to the title
// band even when its x and font match a column's.
constexpr double TitleBandHeight = 534;
constexpr double Near = 0.01;

const QString DeliveryText = "Next day (Road Runner)";

// What varies between printed copies of one order. The defaults describe a priced customer order,
// and a test overrides just the fields it cares about with designated initialisers, which must
// keep the order of declaration.
struct TDocument {
    QString Title = "Customer Order";
    bool Prices = true;
    QString PdfFileName = "W-00012-Customer Order-1.pdf";
    bool InvoiceDate = false;
};

bool IsText(const ReportDrawOp& op)
{
    return op.kind == ReportDrawOp::Kind::Text;
}

// The cells of the grid's column that starts at x, in order, with their pages: the rows' 8 point
// texts below the title band.
std::vector<std::pair<int, const ReportDrawOp*>> Cells(const PreparedReport& prepared, double x)
{
    std::vector<std::pair<int, const ReportDrawOp*>> cells;
    // A cell must match the column's left edge within Near and the 8 point font, and on the first
    // page it must also lie below the title band. The pointers lead into prepared.pages, so the
    // prepared report must outlive the result and stay unchanged.
    for (int p = 0; p < prepared.pageCount(); ++p)
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (IsText(op) && qAbs(op.rect.left() - (BandLeft + x)) < Near &&
                prepared.fonts[op.font] == ReportFont{.points = 8} &&
                (p > 0 || op.rect.top() >= BandTop + TitleBandHeight))
                cells.emplace_back(p, &op);
    return cells;
}

QStringList Column(const PreparedReport& prepared, double x)
{
    QStringList texts;
    for (const auto& [page, op] : Cells(prepared, x))
        texts << DrawnText(*op);
    return texts;
}

// The page and op of the one text op equal to text.
std::pair<int, const ReportDrawOp*> Find(const PreparedReport& prepared, const QString& text)
{
    for (int p = 0; p < prepared.pageCount(); ++p)
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (IsText(op) && DrawnText(op) == text)
                return {p, &op};
    return {-1, nullptr};
}

// Whether a vertical rule or the side of a box at x runs past the text's top and bottom.
bool RuledAlongside(const ReportPage& page, double x, const ReportDrawOp& text)
{
    x += BandLeft;
    for (const ReportDrawOp& op : page.ops) {
        // A line counts when both its ends lie at x, which rules out horizontal ones; a frame
        // counts when either its left or its right side does.
        const bool vertical = op.kind == ReportDrawOp::Kind::Line &&
                              qAbs(op.rect.left() - x) < Near && qAbs(op.rect.right() - x) < Near;
        const bool side = op.kind == ReportDrawOp::Kind::Frame &&
                          (qAbs(op.rect.left() - x) < Near || qAbs(op.rect.right() - x) < Near);
        if ((vertical || side) && op.rect.top() <= text.rect.top() &&
            op.rect.bottom() >= text.rect.bottom())
            return true;
    }
    return false;
}

// The box of the grid's first three columns that holds the text.
const ReportDrawOp* RowBoxAround(const ReportPage& page, const ReportDrawOp& text)
{
    for (const ReportDrawOp& op : page.ops)
        if (op.kind == ReportDrawOp::Kind::Frame && qAbs(op.rect.left() - (BandLeft + 7)) < Near &&
            op.rect.top() <= text.rect.top() && op.rect.bottom() >= text.rect.bottom())
            return &op;
    return nullptr;
}

// Compares each text of a page with those after it. Rectangles that merely touch or miss each
// other intersect with zero area, and a sliver of less than one square unit, such as 100 by 0.005,
// is let through as rounding.
void ExpectNothingOverlapsOrIsCut(const PreparedReport& prepared, const char* what)
{
    const QRectF area = prepared.setup.bandArea();
    for (int p = 0; p < prepared.pageCount(); ++p) {
        std::vector<const ReportDrawOp*> texts;
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (IsText(op))
                texts.push_back(&op);
        for (size_t i = 0; i < texts.size(); ++i) {
            const ReportDrawOp& a = *texts[i];
            EXPECT_FALSE(a.clip) << what << ": cut " << a.text.toStdString();
            EXPECT_TRUE(area.contains(a.rect)) << what << ": outside " << a.text.toStdString();
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = a.rect.intersected(texts[j]->rect);
                EXPECT_LT(both.width() * both.height(), 1.0)
                    << what << ", page " << p + 1 << ": " << a.text.toStdString() << " over "
                    << texts[j]->text.toStdString();
            }
        }
    }
}

} // namespace

class ClassicOrderReportTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
    }

    // Sets the layout's inputs afresh on each call, because layout_ lives for the whole test and
    // would otherwise carry over earlier values. A null report is noted with EXPECT_NE, as
    // ASSERT_NE cannot be used in a function that returns a value.
    PreparedReport Prepare(const TOrder& order, const TDocument& document = {})
    {
        layout_.Order = &order;
        layout_.ReportTitle = document.Title;
        layout_.PrintPricesAndTotals = document.Prices;
        layout_.PdfFileName = document.PdfFileName;
        layout_.PrintInvoiceDate = document.InvoiceDate;
        Report* report = layout_.Run();
        EXPECT_NE(report, nullptr);
        return report ? PrepareReport(*report) : PreparedReport();
    }
    PreparedReport Prepare(const TDocumentOrderOptions& options, const TDocument& document = {})
    {
        // The order is a temporary that lives to the end of this statement, long enough for both
        // the run and the preparation. layout_.Order points at a destroyed order afterwards, so
        // another run has to go through Prepare.
        return Prepare(*MakeDocumentOrder(options), document);
    }

    // layout_ is built from settings_, so settings_ has to be declared first.
    TSettings settings_;
    TfrmClassicOrderReport layout_{settings_};
};

TEST_F(ClassicOrderReportTest, TheDeliveryRowAlwaysFollowsTheItems)
{
    // The quantities are those of the items followed by a 1 for the delivery. A free delivery and
    // an order without items still get the row. The delivery total is 12.50 with 2.50 and 0.25 of
    // tax, 15.25.
    const struct {
        int items;
        double deliveryCost;
        QStringList quantities;
        QString deliveryTotal;
    } cases[] = {
        {3, 12.5, {"1", "2", "3", "1"}, QString::fromUtf8("£15.25")},
        {3, 0, {"1", "2", "3", "1"}, QString::fromUtf8("£0.00")},
        {0, 12.5, {"1"}, QString::fromUtf8("£15.25")},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TOrder> order = MakeDocumentOrder({.Items = c.items});
        order->DeliveryCost = c.deliveryCost;
        CalculateOrderTotals(*order);
        const PreparedReport prepared = Prepare(*order);
        // Destroying the order here shows that the prepared pages hold their own texts, since the
        // checks below run without it.
        order.reset();
        EXPECT_EQ(Column(prepared, 16), c.quantities) << c.items;
        const QStringList descriptions = Column(prepared, 144);
        ASSERT_EQ(descriptions.size(), c.items + 1);
        EXPECT_EQ(descriptions.constLast(), DeliveryText);
        EXPECT_EQ(Column(prepared, 648).constLast(), c.deliveryTotal);
        EXPECT_EQ(prepared.pageCount(), 1);

        // The preview prepares the report again after the order has gone.
        const PreparedReport again = PrepareReport(layout_.Document);
        EXPECT_EQ(PageTexts(again, 0), PageTexts(prepared, 0)) << c.items;
    }
}

TEST_F(ClassicOrderReportTest, AmountsTakeTheirMasksAndColumnsOnlyWhenPricesPrint)
{
    const auto money = [](const char* amount) {
        return QString::fromUtf8("£") + amount;
    };
    const PreparedReport priced = Prepare(TDocumentOrderOptions{});
    // The first item's price through the price mask, the delivery's through the totals mask.
    const struct {
        QString text;
        double x;
    } cells[] = {
        {money("11.250"), 432}, {money("2.250"), 504}, {money("13.50"), 648},
        {money("12.50"), 432},  {money("2.500"), 504}, {money("0.250"), 576},
        {money("15.25"), 648},  {money("0.825"), 576}, {money("90.00"), 520},
        {money("109.08"), 520}, {"VAT", 503},          {"Levy", 574},
    };
    // Looked up by text and then checked by place, so an amount in the wrong column fails. The
    // first item's 11.250 and 2.250 give 13.50, and the delivery's 12.50, 2.500 and 0.250 give
    // 15.25: the taxes keep three decimals and the totals two.
    for (const auto& cell : cells) {
        const ReportDrawOp* op = FindDrawnText(priced, cell.text);
        ASSERT_NE(op, nullptr) << cell.text.toStdString();
        EXPECT_NEAR(op->rect.left(), BandLeft + cell.x, Near) << cell.text.toStdString();
    }
    // The outstanding amount is the order total less the advance: 109.08 - 50.00 = 59.08.
    EXPECT_NE(FindDrawnText(priced, "Payment Method: Bank transfer, Advance Payment: " +
                                        money("50.00") + ", Outstanding Amount: " + money("59.08")),
              nullptr);

    // Without prices the amounts, their heads and the advance go; captions and rows stay.
    const PreparedReport plain = Prepare(TDocumentOrderOptions{}, {.Prices = false});
    for (int p = 0; p < plain.pageCount(); ++p)
        for (const QString& text : PageTexts(plain, p))
            EXPECT_FALSE(text.contains(money(""))) << text.toStdString();
    for (const char* gone : {"VAT", "Levy"})
        EXPECT_EQ(FindDrawnText(plain, gone), nullptr) << gone;
    for (const char* kept :
         {"Description", "Net Item(s) Subtotal:", "Order Total:", "Payment Method: Bank transfer"})
        EXPECT_NE(FindDrawnText(plain, kept), nullptr) << kept;
    EXPECT_EQ(Column(plain, 16), QStringList({"1", "2", "3", "1"}));
    EXPECT_EQ(Column(plain, 144).constLast(), DeliveryText);
}

TEST_F(ClassicOrderReportTest, ATaxNothingUsesLeavesItsHeadAndCellsEmpty)
{
    // Three items and the delivery make four rows. Use by the delivery alone is enough to fill the
    // second tax's column on all four; with no use at all the column and its head are both empty.
    const struct {
        bool deliveryUsesTax2;
        int tax2Cells;
    } cases[] = {{false, 0}, {true, 4}};
    for (const auto& c : cases) {
        const PreparedReport prepared =
            Prepare({.ItemsUseTax2 = false, .DeliveryUsesTax2 = c.deliveryUsesTax2});
        EXPECT_EQ(FindDrawnText(prepared, "Levy") != nullptr, c.tax2Cells > 0);
        EXPECT_EQ(Column(prepared, 576).size(), c.tax2Cells);
        EXPECT_NE(FindDrawnText(prepared, "VAT"), nullptr);
        EXPECT_EQ(Column(prepared, 504).size(), 4);
    }

    // An unnamed tax keeps the colon of its fallback head.
    settings_.TaxRate1Name.clear();
    // Only the settings have changed, so the layout must read the tax name during the run and not
    // keep it from its construction.
    EXPECT_NE(FindDrawnText(Prepare(TDocumentOrderOptions{}), "Tax 1:"), nullptr);
}

TEST_F(ClassicOrderReportTest, QuotationsAndOrdersPlaceTheirNumbers)
{
    // An order puts its own number on the right at 368 and the quotation and customer order
    // numbers on the left at 8. On a quotation the quotation number moves to the right, and the
    // customer's reference takes the left.
    const struct {
        bool quote;
        // Caption, its value, and the caption's x.
        std::vector<std::tuple<QString, QString, double>> lines;
        QStringList absent;
    } cases[] = {
        {false,
         {{"Internal Order No:", "W-00012", 368},
          {"Quotation No:", "Q-00007", 8},
          {"Customer Order No:", "PO-5521", 8}},
         {"Customer Ref:", "REF-88"}},
        {true,
         {{"Quotation No:", "Q-00007", 368}, {"Customer Ref:", "REF-88", 8}},
         {"Internal Order No:", "Customer Order No:", "PO-5521"}},
    };
    for (const auto& c : cases) {
        const PreparedReport prepared = Prepare({.Quote = c.quote});
        for (const auto& [caption, value, x] : c.lines) {
            // A count of exactly one rules out a number printed twice, and asserting it stops the
            // test before the pointers below are used for a text that was not drawn.
            ASSERT_EQ(CountDrawnText(prepared, caption), 1) << caption.toStdString();
            ASSERT_EQ(CountDrawnText(prepared, value), 1) << value.toStdString();
            const ReportDrawOp* captionOp = FindDrawnText(prepared, caption);
            const ReportDrawOp* valueOp = FindDrawnText(prepared, value);
            EXPECT_NEAR(captionOp->rect.left(), BandLeft + x, Near) << caption.toStdString();
            // Values stand 136 units right of their caption on the same line: a caption at 8 has
            // its value at 144, one at 368 at 504.
            EXPECT_NEAR(valueOp->rect.left(), BandLeft + x + 136, Near) << value.toStdString();
            EXPECT_NEAR(valueOp->rect.top(), captionOp->rect.top(), Near) << value.toStdString();
        }
        for (const QString& text : c.absent)
            EXPECT_EQ(FindDrawnText(prepared, text), nullptr) << text.toStdString();
    }
}

TEST_F(ClassicOrderReportTest, TheInvoiceNumberComesFromTheCopyName)
{
    // The invoice number joins the order number to the copy number that ends the file name:
    // W-00012 and the 4 of W-00012-Invoice-4.pdf give W-00012-4. Without a file name the copy
    // counts as 1, and a customer order prints no invoice number even though its name ends in 2.
    const struct {
        TDocument document;
        QString invoiceNumber; // empty: no invoice number at all
        QString invoiceDate;
    } cases[] = {
        {{.Title = "Invoice", .PdfFileName = "W-00012-Invoice-4.pdf"}, "W-00012-4", {}},
        {{.Title = "Invoice", .PdfFileName = {}, .InvoiceDate = true}, "W-00012-1", "15 Mar 2026"},
        {{.Title = "Customer Order", .PdfFileName = "W-00012-Customer Order-2.pdf"}, {}, {}},
    };
    for (const auto& c : cases) {
        const PreparedReport prepared = Prepare(TDocumentOrderOptions{}, c.document);
        const std::string what = c.document.PdfFileName.toStdString();
        // Empty text counts as not shown, so an empty table entry stands for something that must
        // be absent.
        const auto shown = [&prepared](const QString& text) {
            return !text.isEmpty() && FindDrawnText(prepared, text) != nullptr;
        };
        EXPECT_TRUE(shown(c.document.Title)) << what;
        EXPECT_EQ(shown("Invoice No.:"), !c.invoiceNumber.isEmpty()) << what;
        EXPECT_EQ(shown(c.invoiceNumber), !c.invoiceNumber.isEmpty()) << what;
        EXPECT_EQ(shown("Invoice Date:"), !c.invoiceDate.isEmpty()) << what;
        EXPECT_EQ(shown(c.invoiceDate), !c.invoiceDate.isEmpty()) << what;
        // The footer names the copy.
        EXPECT_EQ(shown(c.document.PdfFileName), !c.document.PdfFileName.isEmpty()) << what;
    }
}

TEST_F(ClassicOrderReportTest, ALongOrderNumbersEveryPageAndRulesFollowWrappedRows)
{
    const PreparedReport prepared =
        Prepare({.Items = 60, .LongDescriptions = true}, {.PdfFileName = "W-00012-Order-1.pdf"});
    ASSERT_GE(prepared.pageCount(), 3);
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const QStringList texts = PageTexts(prepared, p);
        EXPECT_EQ(texts.count(QString("Page %1").arg(p + 1)), 1) << p;
        EXPECT_EQ(texts.count("W-00012-Order-1.pdf"), 1) << p;
    }

    // Every fifth description wraps; the grid's rules run beside each of its lines, and its
    // row's box leaves room below the last one.
    const auto descriptions = Cells(prepared, 144);
    // Sixty items and the delivery make 61 rows. Twelve of the items wrap, and two further lines
    // for each bring the least number of lines to 61 + 24 = 85.
    EXPECT_GE(descriptions.size(), 61u + 12 * 2);
    for (const auto& [page, op] : descriptions) {
        for (const double x : {7, 136, 415, 711})
            EXPECT_TRUE(RuledAlongside(prepared.pages[page], x, *op))
                << x << ": " << op->text.toStdString();
        const ReportDrawOp* box = RowBoxAround(prepared.pages[page], *op);
        ASSERT_NE(box, nullptr) << op->text.toStdString();
        EXPECT_GE(box->rect.bottom() - op->rect.bottom(), 8) << op->text.toStdString();
    }
}

TEST_F(ClassicOrderReportTest, NothingOverlapsOrIsCut)
{
    const struct {
        const char* what;
        TDocumentOrderOptions options;
    } cases[] = {
        {"three items", {}},
        {"a quotation", {.Quote = true}},
        {"sixty items", {.Items = 60, .LongDescriptions = true}},
    };
    for (const auto& c : cases) {
        const PreparedReport prepared =
            Prepare(c.options, {.Title = "Invoice", .InvoiceDate = true});
        ExpectNothingOverlapsOrIsCut(prepared, c.what);

        // The delivery row follows the last item's last line, and the totals the delivery row.
        const auto descriptions = Cells(prepared, 144);
        ASSERT_GE(descriptions.size(), 2u) << c.what;
        // The delivery takes one line and comes last, so the entry before it is the last line of
        // the last item, wrapped or not.
        const auto& [itemPage, lastItemLine] = descriptions[descriptions.size() - 2];
        const auto& [deliveryPage, delivery] = descriptions.back();
        const auto totals = Find(prepared, "Net Item(s) Subtotal:");
        ASSERT_EQ(DrawnText(*delivery), DeliveryText) << c.what;
        ASSERT_NE(totals.second, nullptr) << c.what;
        // Pairs compare by page first and by height only on the same page. A delivery at the top
        // of page 3 thus follows an item ending low on page 2, though its y is smaller.
        EXPECT_GT(std::pair(deliveryPage, delivery->rect.top()),
                  std::pair(itemPage, lastItemLine->rect.bottom()))
            << c.what;
        EXPECT_GT(std::pair(totals.first, totals.second->rect.top()),
                  std::pair(deliveryPage, delivery->rect.bottom()))
            << c.what;
    }
}

TEST_F(ClassicOrderReportTest, ALongInvoiceExportsToPdf)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const PreparedReport prepared =
        Prepare({.Items = 60, .LongDescriptions = true},
                {.Title = "Invoice", .PdfFileName = "W-00012-Invoice-2.pdf"});
    const QString path = TempPath("W-00012-Invoice-2.pdf");
    ASSERT_EQ(ExportReport(prepared, ReportFormat::Pdf, path), QString());
    EXPECT_EQ(PdfInfoField(path, "Pages").toInt(), prepared.pageCount());
    const QString text = PdfToolOutput("pdftotext", {"-layout", path, "-"});
    for (const QString& expected :
         {QString("QUILL & SONS"), QString("Invoice No.:"), QString("W-00012-2"),
          QString("Ream of paper 60"), DeliveryText, QString("Order Total:"),
          QString("Payment Method: Bank transfer"), QString("Dispatched By:"), QString("Page 1"),
          QString("Page %1").arg(prepared.pageCount())})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}
