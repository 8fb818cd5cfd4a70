#include "BenchPdf.h"

#include <chrono>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

double DrawPagesToPdf(const PreparedReport& Pages, const QString& Path)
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
