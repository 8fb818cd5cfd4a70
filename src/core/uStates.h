#pragma once

#include "DateTimeUtils.h"

#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

class QFont;
class QImage;
class TGraphicalStateChart;

// The family drawn when a font the chart names (Tahoma) is not installed, as on most Linux
// desktops: the setting FallbackFontFamily, "DejaVu Sans" until set or when set empty.
QString StateChartFallbackFontFamily();
void SetStateChartFallbackFontFamily(const QString& Family);
// Tahoma, else the fallback family, at the pixel size the point size has on a 96-dpi canvas:
// charts look the same whatever the screen.
QFont StateChartFont(int PointSize, bool Bold);

// The stage pictures: 0 envelope, 1 small tick (e-mail sent), 2 large tick (stage
// completed), 3 envelope under the pointer, 4 red cross (e-mail not sent). A null image for
// any other index.
const QImage& StagePicture(int Index);

// Breaks a stage name into lines for a chart of Width pixels (in the stage font): a name
// narrower than Width - 120 stays one line; otherwise every blank starts a new line, and a
// word wider than Width - 72 (what a box of such a chart holds) is broken into pieces ending
// in "-". An empty name gives no lines.
void WrapStageText(const QString& Text, QStringList& Lines, int Width);

// One stage of a progress chart: its name, e-mail text and state, and where it was drawn.
class TGraphicalState {
public:
    TGraphicalState(TGraphicalStateChart* Chart, const QString& Text, bool Completed,
                    bool EmailPrompt, bool Emailed, bool Overdue, bool IsLast, bool Current,
                    const QString& EmailText, TDateTime EmailedDate, TDateTime CompletedDate);

    // The height of the box plus the spacing below it; wraps Text at Width when there are no
    // lines yet.
    int MeasureHeight(int Width);
    // Draws the box centred on CentreX with its top at Top onto the chart's canvas and returns
    // the top of the next box. Without a canvas only the rectangles are laid out.
    int DrawStage(int CentreX, int Top, int Width);
    // The e-mail's look: no envelope or ticks, and no minimum height.
    int DrawStageCompact(int CentreX, int Top, int Width);
    // The look under the pointer, of the box at Rect and/or of its e-mail icon.
    void DrawHover(const QRect& Rect, bool Box, bool Icon);

    // Body, border and text colours of the normal look.
    QRgb FillColor() const;
    QRgb BorderColor() const;
    QRgb TextColor() const;

    TGraphicalStateChart* Chart; // not owned
    QString Text;
    QString EmailText; // may hold merge tokens such as "[SALUTATION]"
    bool Completed;
    bool Current; // the open stage next in line
    bool Overdue; // the order's due date has passed
    bool EmailPrompt;
    bool Emailed;
    bool IsLast; // no arrow below
    bool Highlighted = false;
    TDateTime EmailedDate;   // 0: none
    TDateTime CompletedDate; // 0: none

    // Caches of the last wrap and the last drawing; hit tests use the rectangles, so a stage
    // never drawn cannot be hit.
    QStringList Lines;
    QRect BoxRect;
    QRect EmailIconRect;
    int BoxHeight = 0;

private:
    int Draw(int CentreX, int Top, int Width, bool Compact);
    void PaintBox(QImage& Canvas, int CentreX, int Top, int Half, bool Compact) const;
};
