#include "core/uClasses.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "reports/uClassicOrderReport.h"
#include "reports/uOrderDocuments.h"
#include "reports/uReportOrderDetails.h"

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

} // namespace
