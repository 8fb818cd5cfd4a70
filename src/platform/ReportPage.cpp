/*
 * Turns the paper, orientation and margins of a report into sizes in report units and into a Qt
 * page layout, and makes the fonts that match those units on a given device. Layout and drawing
 * share these results, so both work on the same paper.
 */
#include "ReportPage.h"

#include <QFont>
#include <QPageSize>

namespace {
QPageSize::PageSizeId PageSizeId(ReportPaper paper)
{
    return paper == ReportPaper::Letter ? QPageSize::Letter : QPageSize::A4;
}
} // namespace

QSizeF ReportPageSetup::pageSize() const
{
    // Millimetres are exact for both papers; Qt rounds the inches.
    const QSizeF mm = QPageSize(PageSizeId(paper)).size(QPageSize::Millimeter);
    const QSizeF portrait(ReportUnits::FromMm(mm.width()), ReportUnits::FromMm(mm.height()));
    return orientation == ReportOrientation::Landscape ? portrait.transposed() : portrait;
}

QRectF ReportPageSetup::bandArea() const
{
    // With margins of 10 mm, A4 portrait leaves a width of 190 mm, or about 718 units.
    const QMarginsF units(
        ReportUnits::FromMm(marginsMm.left()), ReportUnits::FromMm(marginsMm.top()),
        ReportUnits::FromMm(marginsMm.right()), ReportUnits::FromMm(marginsMm.bottom()));
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(units);
}

QPageLayout ReportPageSetup::fullPageLayout() const
{
    return QPageLayout(QPageSize(PageSizeId(paper)),
                       orientation == ReportOrientation::Landscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QFont ReportDeviceFont(const QString& family, const ReportFont& f, double deviceDpi)
{
    QFont font(family);
    // The painter's scale enlarges the font again. At 1200 dpi, 10 points become 0.8, and the
    // scale of 1200 / 96 = 12.5 brings them back to 10.
    font.setPointSizeF(f.points * ReportUnits::PerInch / deviceDpi);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}
