#include "ReportRender.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

class FontCache {
public:
    // Metrics taken on the device itself are in report units.
    FontCache(const PreparedReport& report, QPaintDevice* device)
    {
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

} // namespace

void RenderReportPage(QPainter& painter, const PreparedReport& report, int index,
                      const QRectF& target)
{
    if (index < 0 || index >= report.pageCount() || target.isEmpty())
        return;
    const QSizeF page = report.setup.pageSize();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width(), target.height() / page.height());
    painter.setClipRect(QRectF(QPointF(0, 0), page), Qt::IntersectClip);

    const FontCache fonts(report, painter.device());
    int currentFont = -1;
    QColor currentColor;
    for (const ReportDrawOp& op : report.pages[index].ops) {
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
                const double spare = op.rect.width() - metrics.horizontalAdvance(op.text);
                x += op.align == ReportAlign::Right ? spare : spare / 2;
            }
            const QPointF baseline(x, op.rect.top() + metrics.ascent());
            if (op.clip) {
                painter.save();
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
            currentColor = QColor();
            break;
        }
        case ReportDrawOp::Kind::Image:
            if (op.image >= 0 && op.image < static_cast<int>(report.images.size()))
                painter.drawImage(op.rect, report.images[op.image]);
            break;
        }
    }
    painter.restore();
}

QString PrintReportPages(const PreparedReport& report, QPagedPaintDevice& device, int first,
                         int last)
{
    if (last < 0 || last > report.pageCount())
        last = report.pageCount();
    first = std::max(first, 1);
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    if (!device.setPageLayout(report.setup.fullPageLayout()))
        return QStringLiteral("The device does not take the report's paper.");
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The output could not be opened for drawing.");
    const QRectF target(0, 0, device.width(), device.height());
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            return QStringLiteral("A new page could not be started.");
        }
        RenderReportPage(painter, report, page - 1, target);
    }
    if (!painter.end())
        return QStringLiteral("The output could not be finished.");
    return {};
}
