/*
 * Draws the ops of prepared pages with a QPainter, either one page into a rectangle or a range of
 * pages onto a paged device. Both entry points first scale the painter so that report units cover
 * the target, then build the fonts for that device and hand each page to the same drawing routine.
 * For a printer writing a PDF file, the character maps are corrected once painting has ended.
 */
#include "ReportRender.h"

#include "PdfTextMaps.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

// Holds one entry per font of the report in the same order, so an op's font index is used
// directly, without a range check.
class FontCache {
public:
    // Metrics taken on the device itself are in report units.
    FontCache(const PreparedReport& report, QPaintDevice* device)
    {
        // Without a device the fonts are made for 96 dpi, where a report unit is one pixel.
        const double dpi = device ? device->logicalDpiY() : ReportUnits::PerInch;
        fonts_.reserve(report.fonts.size());
        for (const ReportFont& f : report.fonts) {
            QFont font = ReportDeviceFont(report.fontFamily, f, dpi);
            fonts_.push_back({font, device ? QFontMetricsF(font, device) : QFontMetricsF(font)});
        }
    }
    const QFont& font(int index) const { return fonts_[index].font; }
    const QFontMetricsF& metrics(int index) const { return fonts_[index].metrics; }

private:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<Entry> fonts_;
};

// Draws a page in report units on a painter already mapping them onto the device.
void DrawPage(QPainter& painter, const PreparedReport& report, const ReportPage& page,
              const FontCache& fonts)
{
    // Every line runs left to right, as the report is laid out, whatever letter it starts
    // with: the numbers beside a user's text set off as a run of its own keep their places.
    painter.setLayoutDirection(Qt::LeftToRight);
    // No op can have the index -1, and an invalid colour differs from a valid one, so the first
    // text sets both font and pen. After that they are set only when they change.
    int currentFont = -1;
    QColor currentColor;
    for (const ReportDrawOp& op : page.ops) {
        switch (op.kind) {
        case ReportDrawOp::Kind::Text: {
            if (op.font != currentFont) {
                currentFont = op.font;
                painter.setFont(fonts.font(currentFont));
            }
            if (op.color != currentColor) {
                currentColor = op.color;
                painter.setPen(currentColor);
            }
            const QFontMetricsF& metrics = fonts.metrics(currentFont);
            double x = op.rect.left();
            if (op.align != ReportAlign::Left) {
                // In a rect 100 wide, a text 60 wide leaves 40: it moves 20 when centred and 40
                // when right aligned. A text wider than its rect gives a negative value and starts
                // left of it.
                const double spare = op.rect.width() - metrics.horizontalAdvance(op.text);
                x += op.align == ReportAlign::Right ? spare : spare / 2;
            }
            // drawText() takes the baseline, while the rect gives the top of the line, so the
            // ascent is added.
            const QPointF baseline(x, op.rect.top() + metrics.ascent());
            if (op.clip) {
                painter.save();
                // Intersecting keeps a clip the caller has set, such as the page's edge in
                // RenderReportPage.
                painter.setClipRect(op.rect, Qt::IntersectClip);
                painter.drawText(baseline, op.text);
                painter.restore();
            } else {
                painter.drawText(baseline, op.text);
            }
            break;
        }
        case ReportDrawOp::Kind::Line:
        case ReportDrawOp::Kind::Frame: {
            QPen pen(op.color, op.pen);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (op.kind == ReportDrawOp::Kind::Line)
                painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            else
                painter.drawRect(op.rect);
            // The painter now holds the pen of the line, so the remembered text colour is dropped;
            // otherwise a following text of the same colour as before would be drawn with this
            // pen.
            currentColor = QColor();
            break;
        }
        case ReportDrawOp::Kind::Image:
            // An index outside the list, including the default -1, draws nothing.
            if (op.image >= 0 && op.image < static_cast<int>(report.images.size()))
                painter.drawImage(op.rect, report.images[op.image]);
            break;
        }
    }
}

} // namespace

void RenderReportPage(QPainter& painter, const PreparedReport& report, int index,
                      const QRectF& target)
{
    if (index < 0 || index >= report.pageCount() || target.isEmpty())
        return;
    const QSizeF page = report.setup.pageSize();
    painter.save();
    // Moved before scaling, because the target's corner is in the painter's own coordinates; the
    // clip after it is in report units.
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width(), target.height() / page.height());
    painter.setClipRect(QRectF(QPointF(0, 0), page), Qt::IntersectClip);
    DrawPage(painter, report, report.pages[index], FontCache(report, painter.device()));
    painter.restore();
}

QString PrintReportPages(const PreparedReport& report, QPagedPaintDevice& device, int first,
                         int last)
{
    // Pages count from 1, and a negative or too large last means up to the final page.
    if (last < 0 || last > report.pageCount())
        last = report.pageCount();
    first = std::max(first, 1);
    // The layout has no margins, so the printer's origin has to be the corner of the paper. Both
    // are set before the painter begins, as the layout of a page cannot change while it is being
    // drawn.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    if (!device.setPageLayout(report.setup.fullPageLayout()))
        return QStringLiteral("The device does not take the report's paper.");
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The output could not be opened for drawing.");
    // The device's page is the paper, so nothing needs clipping, and one mapping and one set
    // of fonts serve every page.
    const QSizeF paper = report.setup.pageSize();
    painter.scale(device.width() / paper.width(), device.height() / paper.height());
    const FontCache fonts(report, &device);
    for (int page = first; page <= last; ++page) {
        // begin() already opened the first page, so a new one is requested only from the second
        // on.
        if (page > first && !device.newPage()) {
            painter.end();
            return QStringLiteral("A new page could not be started.");
        }
        DrawPage(painter, report, report.pages[page - 1], fonts);
    }
    // The output is complete only after end(), so the file is corrected below this point and not
    // earlier.
    if (!painter.end())
        return QStringLiteral("The output could not be finished.");
    // Other devices are left to their callers: ExportReportPdf, for one, corrects the bytes it
    // draws into memory itself.
    if (const auto* printer = dynamic_cast<QPrinter*>(&device);
        printer && printer->outputFormat() == QPrinter::PdfFormat &&
        !printer->outputFileName().isEmpty())
        return CorrectPdfFileTextMaps(printer->outputFileName());
    return {};
}
