#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "ReportExport.h"
#include "reports/uReportOrderDetails.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

// A 50-item invoice in the modern layout to PDF (the run, preparing and writing), against a
// plain QPdfWriter that draws the same texts, rules and logo at the same places, taken once
// from the engine's pages. Both run in every iteration, one after the other.
namespace {

std::unique_ptr<TOrder> FiftyItemOrder()
{
    auto order = std::make_unique<TOrder>();
    TOrder& o = *order;
    o.InternalOrderNo = "W-00012";
    o.CustomerOrderNo = "PO-5521";
    o.OrderName = "Spring stock";
    o.OrderCreationDate = EncodeDate(2025, 3, 3);
    o.OrderDueDate = EncodeDate(2025, 3, 17);
    o.CompanyName = "Oak & Elm Ltd";
    o.FullName = "Ann Oak";
    o.Address1 = "12 High Street";
    o.City = "Leeds";
    o.PostalCode = "LS1 2AB";
    o.OrderCurrency = QString::fromUtf8("\u00a3");
    o.DeliveryPriceDescription = "Next day";
    o.DeliveryCost = 12.5;
    o.DeliveryTax1 = 20;
    o.DeliveryTax1Used = true;
    o.PaymentMethod = "Bank transfer";
    o.AdvancePayment = 50;
    for (int n = 1; n <= 50; ++n) {
        o.Items.push_back(std::make_unique<TOrderItem>(&o));
        TOrderItem& item = *o.Items.back();
        item.Quantity = n;
        item.Price = 10 + n * 1.25;
        item.CategoryName = "Paper";
        item.OrderCode = QString("P-%1").arg(n, 3, 10, QLatin1Char('0'));
        item.Description = QString("Ream of paper %1, acid-free, 100 gsm, bright white, for "
                                   "laser and inkjet printers alike")
                               .arg(n);
        item.Tax1Rate = 20;
        item.Tax1Used = true;
        item.Tax2Rate = 2;
        item.Tax2Used = n % 2 == 0;
    }
    CalculateOrderTotals(o);
    return order;
}

TSettings InvoiceSettings(const QString& LogoPath)
{
    TSettings settings;
    settings.OrderPrintoutCompanyName = "Quill & Sons Ltd";
    settings.CompanyAddress1 = "4 Mill Lane";
    settings.CompanyCity = "Norwich";
    settings.CompanyTel = "01603 555 010";
    settings.TaxNumber1 = "GB 123 4567 89";
    settings.TaxRate1Name = "VAT";
    settings.TaxRate2Name = "Levy";
    settings.ReportFooterLines = {"Goods remain ours until paid in full."};
    settings.UseCustomCompanyLogo = true;
    settings.CustomCompanyLogoPath = LogoPath;
    return settings;
}

double RunDocument(TfrmReportOrderDetails& Layout, const TOrder& Order, const QString& Path,
                   PreparedReport* Pages)
{
    const auto start = std::chrono::steady_clock::now();
    Layout.Order = &Order;
    Layout.ReportTitle = "Invoice";
    Layout.PdfFileName = "W-00012-03-Mar-2025-Oak Elm-Invoice-1.pdf";
    Layout.PrintPricesAndTotals = true;
    Layout.PrintInvoiceDate = true;
    *Pages = PrepareReport(*Layout.Run());
    if (!ExportReport(*Pages, ReportFormat::Pdf, Path).isEmpty())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The engine's pages drawn directly: each text at its place in its font, each rule, the logo.
double RunPlain(const PreparedReport& Pages, const QString& Path)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(Path);
    writer.setTitle(Pages.title);
    writer.setCreator("Quillmark");
    writer.setPageLayout(Pages.setup.fullPageLayout());
    QPainter painter(&writer);
    const double dpi = writer.logicalDpiY();
    painter.scale(dpi / ReportUnits::PerInch, dpi / ReportUnits::PerInch);
    std::vector<QFont> fonts;
    for (const ReportFont& font : Pages.fonts)
        fonts.push_back(ReportDeviceFont(Pages.fontFamily, font, dpi));
    for (int page = 0; page < Pages.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const ReportDrawOp& op : Pages.pages[page].ops) {
            switch (op.kind) {
            case ReportDrawOp::Kind::Text:
                painter.setFont(fonts[op.font]);
                painter.setPen(op.color);
                painter.drawText(op.rect,
                                 op.align == ReportAlign::Right    ? Qt::AlignRight
                                 : op.align == ReportAlign::Centre ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft,
                                 op.text);
                break;
            case ReportDrawOp::Kind::Line:
                painter.setPen(QPen(op.color, op.pen));
                painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
                break;
            case ReportDrawOp::Kind::Frame:
                painter.setPen(QPen(op.color, op.pen));
                painter.drawRect(op.rect);
                break;
            case ReportDrawOp::Kind::Image:
                painter.drawImage(op.rect, Pages.images[op.image]);
                break;
            }
        }
    }
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OrderInvoiceToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    QImage logo(400, 200, QImage::Format_RGB32);
    logo.fill(QColor(0x2B, 0x57, 0x9A));
    const QString logoPath = folder.filePath("logo.png");
    logo.save(logoPath);
    const TSettings settings = InvoiceSettings(logoPath);
    const auto order = FiftyItemOrder();
    TfrmReportOrderDetails layout(settings);
    PreparedReport pages;
    const QString enginePath = folder.filePath("engine.pdf");
    const QString plainPath = folder.filePath("plain.pdf");
    // Both warm up once: whichever runs first pays for the fonts and the heap.
    RunDocument(layout, *order, enginePath, &pages);
    RunPlain(pages, plainPath);
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        const double engine = RunDocument(layout, *order, enginePath, &pages);
        if (engine < 0) {
            state.SkipWithError("the invoice could not be written");
            return;
        }
        const double plain = RunPlain(pages, plainPath);
        engineTime += engine;
        plainTime += plain;
        state.SetIterationTime(engine);
    }
    const double runs = double(state.iterations());
    state.counters["pages"] = pages.pageCount();
    state.counters["engine_ms"] = engineTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = engineTime / plainTime;
}
BENCHMARK(BM_OrderInvoiceToPdf)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
