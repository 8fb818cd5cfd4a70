#include "core/uClasses.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "reports/uClassicOrderReport.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderDocumentTexts.h"
#include "reports/uReportOrderDetails.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

// The order documents of both layouts keep every value whole, and an everyday order's
// documents keep the drawing they had.
namespace {

struct TDocument {
    QString Name;
    QString Title;
    bool Quote = false;
    bool Prices = true;
    QString PdfFileName;
    bool InvoiceDate = false;
    int Items = 3;
    bool LongDescriptions = false;
};

const TDocument EverydayDocuments[] = {
    {"order", "Customer Order", false, true,
     "W-00012-03-Mar-2025-Oak & Elm Ltd-Customer Order-1.pdf"},
    {"invoice", "Invoice", false, true, "W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-2.pdf", true},
    {"packing list", "Packing List", false, false,
     "W-00012-03-Mar-2025-Oak & Elm Ltd-Packing List-1.pdf"},
    {"quotation", "Quotation", true, true, "Q-00007-20-Feb-2025-Oak & Elm Ltd-Quotation-1.pdf"},
    {"long invoice", "Invoice", false, true, "W-00012-x-Invoice-1.pdf", true, 60, true},
};

// Text repeated to the given length: the longest the program's windows take.
QString Long(const QString& Text, int Length)
{
    return Text.repeated(Length / Text.size() + 1).left(Length);
}

// An order whose every printed value is as long as its window takes it.
void MakeValuesLong(TOrder& Order)
{
    TOrder& o = Order;
    o.OrderName = Long(QString::fromUtf8("Fête lights, \"Noël\" kit, phase 2 "), 40);
    o.AuthorisedBy = Long("Carol Boss-Whitmore ", 40);
    o.OrderNoteEntry = Long("Deliver to the side door before noon; ring the bell twice. ", 255);
    o.CompanyName = Long("Oak & Elm Furniture Restoration ", 255);
    o.Address1 = Long("Unit 4, Harbour Industrial Estate ", 255);
    o.City = Long("Kingston upon Hull ", 255);
    o.InvoiceAddress1 = Long("Accounts Payable, PO Box 7 ", 255);
    o.InvoiceCountry = Long("United Kingdom of Great Britain ", 255);
    o.CustomerOrderNo = Long("PO-5521-2025-WINTER-", 255);
    o.CustomerReference = Long("REF-88-WINTER-", 255);
    o.FullName = Long("Annabel Oakley-Featherstonehaugh ", 255);
    o.WorkPhone = Long("+44 113 496 0000 ", 255);
    o.FaxNumber = Long("+44 113 496 0001 ", 255);
    o.AccountNumber = Long("ACC-42-", 255);
    o.VATNumber = Long("GB 987 6543 21 ", 255);
    o.DepartmentCode = Long("DEPARTMENT-3-", 255);
    o.SellerName = Long("Bob Seller-Worthington ", 50);
    o.PaymentMethod = Long("Bank transfer within thirty days ", 50);
    o.DeliveryPriceDescription = Long("Next day before noon, signed ", 50);
    o.DeliveryCourier = Long("Road Runner Logistics ", 50);
}

QString WithoutSpaces(QString Text)
{
    Text.remove(' ');
    return Text;
}

// Whether Text is drawn whole: on one line, or on lines that follow one another in its column
// and font.
bool DrawnWhole(const PreparedReport& Prepared, const QString& Text)
{
    std::vector<const ReportDrawOp*> texts;
    for (const ReportPage& page : Prepared.pages)
        for (const ReportDrawOp& op : page.ops)
            if (op.kind == ReportDrawOp::Kind::Text)
                texts.push_back(&op);
    const QString wanted = WithoutSpaces(Text);
    for (size_t first = 0; first < texts.size(); ++first) {
        QString run;
        for (size_t i = first; i < texts.size(); ++i)
            if (texts[i]->rect.left() == texts[first]->rect.left() &&
                texts[i]->font == texts[first]->font)
                run += WithoutSpaces(texts[i]->text);
        if (run.startsWith(wanted))
            return true;
    }
    return false;
}

// Where each text is drawn, from the left of its first glyph to the right of its last.
QRectF Inked(const PreparedReport& Prepared, const ReportDrawOp& Op)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(ReportUnits::PerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    const QFontMetricsF metrics(
        ReportDeviceFont(Prepared.fontFamily, Prepared.fonts[Op.font], ReportUnits::PerInch),
        &device);
    const double width = metrics.horizontalAdvance(Op.text);
    double left = Op.rect.left();
    if (Op.align == ReportAlign::Right)
        left = Op.rect.right() - width;
    else if (Op.align == ReportAlign::Centre)
        left += (Op.rect.width() - width) / 2;
    return QRectF(left, Op.rect.top(), width, Op.rect.height());
}

// Nothing cut at its box, nothing drawn over another text, nothing under 7 points.
void ExpectNothingCutOrCovered(const PreparedReport& Prepared)
{
    for (const ReportFont& font : Prepared.fonts)
        EXPECT_GE(font.points, 7);
    for (const ReportPage& page : Prepared.pages) {
        std::vector<std::pair<const ReportDrawOp*, QRectF>> inked;
        for (const ReportDrawOp& op : page.ops) {
            if (op.kind != ReportDrawOp::Kind::Text)
                continue;
            EXPECT_FALSE(op.clip) << "cut: " << op.text.toStdString();
            inked.emplace_back(&op, Inked(Prepared, op));
        }
        for (size_t a = 0; a < inked.size(); ++a)
            for (size_t b = a + 1; b < inked.size(); ++b) {
                const QRectF both = inked[a].second.intersected(inked[b].second);
                EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5)
                    << inked[a].first->text.toStdString() << " | "
                    << inked[b].first->text.toStdString();
            }
    }
}

class OrderDocumentFitTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
    }

    PreparedReport Print(int LayoutTemplate, const TOrder& Order, const TDocument& Document)
    {
        settings_.OrderPrintoutTemplate = LayoutTemplate;
        TOrderDocumentLayout& layout = documents_.Chosen();
        layout.Order = &Order;
        layout.ReportTitle = Document.Title;
        layout.PrintPricesAndTotals = Document.Prices;
        layout.PdfFileName = Document.PdfFileName;
        layout.PrintInvoiceDate = Document.InvoiceDate;
        return PrepareReport(*layout.Run());
    }

    PreparedReport Print(int LayoutTemplate, const TDocument& Document)
    {
        const auto order = MakeDocumentOrder({.Items = Document.Items,
                                              .Quote = Document.Quote,
                                              .LongDescriptions = Document.LongDescriptions});
        return Print(LayoutTemplate, *order, Document);
    }

    TSettings settings_;
    TOrderDocuments documents_{settings_};
};

TEST_F(OrderDocumentFitTest, EverydayDocumentsKeepTheirDrawing)
{
    for (const auto& [layoutTemplate, name] :
         {std::pair{0, QString("modern")}, std::pair{1, QString("classic")}}) {
        QString drawn;
        for (const TDocument& document : EverydayDocuments)
            drawn += "== " + document.Name + "\n" + DrawingList(Print(layoutTemplate, document));
        const QStringList expected =
            QString::fromUtf8(ReadFile(TestDataPath("order-documents/everyday-" + name + ".txt")))
                .split('\n');
        const QStringList lines = drawn.split('\n');
        for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i) {
            const QString line = lines.value(i, "(none)");
            const QString want = expected.value(i, "(none)");
            ASSERT_EQ(line, want) << name.toStdString() << " line " << i + 1;
        }
    }
}

TEST_F(OrderDocumentFitTest, LongValuesShowWholeAndCoverNothing)
{
    const TDocument documents[] = {
        {"order", "Customer Order", false, true, "W-00012-Customer Order-1.pdf"},
        {"invoice", "Invoice", false, true, "W-00012-Invoice-2.pdf", true},
        {"quotation", "Quotation", true, true, "Q-00007-Quotation-1.pdf"},
    };
    for (const int layoutTemplate : {0, 1}) {
        for (const TDocument& document : documents) {
            SCOPED_TRACE((QString::number(layoutTemplate) + " " + document.Name).toStdString());
            auto order = MakeDocumentOrder({.Items = 3, .Quote = document.Quote});
            MakeValuesLong(*order);
            const TOrder& o = *order;
            const PreparedReport prepared = Print(layoutTemplate, o, document);
            ExpectNothingCutOrCovered(prepared);

            QStringList values{o.Quote ? o.CustomerReference : o.CustomerOrderNo,
                               o.AccountNumber,
                               o.AuthorisedBy,
                               o.SellerName,
                               o.OrderNoteEntry,
                               o.CompanyName,
                               o.Address1,
                               o.City,
                               o.InvoiceAddress1,
                               o.InvoiceCountry,
                               PaymentLine(o, settings_, true),
                               document.PdfFileName};
            if (!o.Quote)
                values << o.DepartmentCode;
            if (layoutTemplate == 0)
                values << o.OrderName << o.FaxNumber << o.WorkPhone << o.VATNumber << o.FullName
                       << o.DepartmentCode << DeliveryDescription(o);
            else
                values << "FAO: " + o.FullName;
            for (const QString& value : values)
                EXPECT_TRUE(DrawnWhole(prepared, value)) << value.toStdString();
        }
    }
}

} // namespace
