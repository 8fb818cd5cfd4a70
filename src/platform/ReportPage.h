#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <vector>

// Report geometry is in units of 1/96 inch from the top left corner of the paper.
namespace ReportUnits {
constexpr double PerInch = 96.0;
constexpr double FromMm(double mm)
{
    return mm * PerInch / 25.4;
}
constexpr double FromPoints(double points)
{
    return points * PerInch / 72.0;
}
} // namespace ReportUnits

enum class ReportPaper { A4, Letter };
enum class ReportOrientation { Portrait, Landscape };
enum class ReportAlign : unsigned char { Left, Centre, Right };

struct ReportPageSetup {
    ReportPaper paper = ReportPaper::A4;
    ReportOrientation orientation = ReportOrientation::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10}; // left, top, right, bottom

    // The paper in units, turned for the orientation.
    QSizeF pageSize() const;
    // The paper less the margins, in units: where the bands go.
    QRectF bandArea() const;
    // The paper with no margins: a drawing list positions everything itself.
    QPageLayout fullPageLayout() const;
};

struct ReportFont {
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const ReportFont&) const = default;
};

// One drawing step of a prepared page, in page units.
struct ReportDrawOp {
    enum class Kind : unsigned char { Text, Line, Frame, Image };
    Kind kind = Kind::Text;
    ReportAlign align = ReportAlign::Left; // of a text line inside its rect
    bool clip = false;                     // the text is wider than its rect
    unsigned short font = 0;               // index into PreparedReport::fonts
    int image = -1;                        // index into PreparedReport::images
    QRectF rect;                           // a line runs from topLeft to bottomRight
    QString text;                          // one line of plain text
    double pen = 1;
    QColor color = Qt::black;
};

struct ReportPage {
    std::vector<ReportDrawOp> ops;
};

// A report prepared into pages: everything the renderer and the exports need, no handlers.
struct PreparedReport {
    QString title;
    ReportPageSetup setup;
    QString fontFamily; // the family the pages were laid out with
    std::vector<ReportFont> fonts;
    std::vector<QImage> images;
    std::vector<ReportPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

// The font that draws f at its size in report units on a device of the given dots per inch
// whose painter maps report units onto it. Hinting is off, so widths scale with the size and
// lines laid out at one resolution fit at another.
QFont ReportDeviceFont(const QString& family, const ReportFont& f, double deviceDpi);
