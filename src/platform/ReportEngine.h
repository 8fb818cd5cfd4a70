#pragma once

#include "ReportPage.h"

#include <functional>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

// How a text cell lays out its text. Texts are always plain: "<b>" and "&" print as such.
struct ReportTextStyle {
    ReportFont font{};
    ReportAlign align = ReportAlign::Left;
    bool wordWrap = false; // break lines at the cell's width
    // The cell grows downwards to hold all its lines, and its band grows with it, keeping the
    // space the band has below the cell; otherwise
    // lines below the cell's height are cut (a cell of height 0 holds one line).
    bool grows = false;
    // "{page}" and "{pages}" in the text become the page number and the page count.
    bool pageNumbers = false;
    // A text wider than its cell, or whose lines do not fit the cell's height, is drawn
    // smaller in quarter points, down to this size in points, until it fits; one that still
    // does not fit wraps at that size. A word-wrapped text fits when no word is broken and its
    // lines fit the height (a cell that grows has no limit of height). 0 keeps every text at
    // the font's size.
    double shrinkToPoints = 0;
    // Never wrapped; drawn smaller than shrinkToPoints where it must be to fit its box whole.
    bool oneLine = false;
    // The lines a cell needs beyond its first open its band there: what starts below that line
    // moves down, frames and rules across it stretch, and the band grows by as much.
    bool opensBand = false;
};

// One thing a band draws; positions in units from the band's top left corner.
struct ReportElement {
    enum class Kind { Text, Image, Line, Frame };
    Kind kind = Kind::Text;
    QRectF rect; // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    ReportTextStyle style;
    QImage image;
    bool stretch = false; // the image fills its rect; otherwise drawn at its size, cut to the rect
    double pen = 1;
    QColor color = Qt::black;
    bool visible = true;
    // A line or frame whose bottom moves down as far as growing cells make its band grow
    // (the rules between the columns of a row).
    bool growsWithBand = false;
};

// A band: a strip of the page as wide as the band area. Its elements are declared once;
// the handlers change their texts before each print.
class ReportBand {
public:
    ReportBand() = default;
    explicit ReportBand(double height)
        : height(height)
    {
    }

    // Each returns the element's id for setText() and element().
    int addText(const QRectF& rect, const QString& text = {}, const ReportTextStyle& style = {});
    int addImage(const QRectF& rect, const QImage& image, bool stretch = false);
    int addLine(QPointF from, QPointF to, double pen = 1, const QColor& color = Qt::black);
    int addFrame(const QRectF& rect, double pen = 1, const QColor& color = Qt::black);

    void setText(int id, const QString& text) { elements[id].text = text; }
    ReportElement& element(int id) { return elements[id]; }
    const ReportElement& element(int id) const { return elements[id]; }

    // A band of height 0 (after beforePrint) prints nothing, nor do its children.
    double height = 0;
    std::vector<ReportElement> elements;
    // Runs each time just before the band prints; may change texts, visibility and height.
    std::function<void(ReportBand&)> beforePrint;
    // Print after this band each time it prints (child bands).
    std::vector<ReportBand> children;
};

// A band report. Each page: the page header, on the first page the title, the column header,
// then the rows, and the page footer at the bottom of every page. After the last row: the
// summary.
//
// Rows: nextRow fills the detail band for the next row and returns false when none is left.
// After each detail row (and its children) nextSubRow is asked for the row's sub-rows in the
// same way, then groupEnds says whether the group footer follows the row.
class Report {
public:
    QString title; // the PDF's document title
    ReportPageSetup setup;
    QString fontFamily = QStringLiteral("Tahoma");
    // Used when fontFamily is not installed; empty leaves the choice to the desktop.
    QString fallbackFontFamily;

    ReportBand pageHeader;
    ReportBand titleBand;
    ReportBand columnHeader;
    ReportBand detail;
    ReportBand subDetail;
    ReportBand groupFooter;
    ReportBand summary;
    ReportBand pageFooter;

    std::function<void()> onStart;
    std::function<bool()> nextRow;
    std::function<bool()> nextSubRow;
    std::function<bool()> groupEnds;
};

// The family a report's texts are laid out with: the preferred one when installed, else the
// fallback when installed, else the desktop's general font.
QString ResolveReportFontFamily(const QString& preferred, const QString& fallback);

// Runs the report's handlers and lays its bands out into pages. Always ends: a band taller
// than the space of a page is split across fresh pages. There is always at least one page.
PreparedReport PrepareReport(Report& report);
