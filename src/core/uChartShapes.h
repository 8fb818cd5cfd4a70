#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRgb>
#include <QString>

class QFontMetrics;
class QPainter;

// Shapes with circular rounded corners and text shortened to fit, drawn with Qt's painter.
// Colours are 32-bit ARGB, alpha first; they blend over what is already there.

// Flag bits of DrawPolylines and DrawRoundedPolygons.
enum TShapeFlags : int {
    sfAntialiased = 1,
    sfSubpixel = 2, // with sfAntialiased: no difference for Qt's painter
    sfFilled = 4,
    sfOutlined = 8, // with all three above: a plain fill and an anti-aliased outline
};

// How overlapping contours of a filled shape combine.
enum TFillMode : int {
    fmAlternate = 0,
    fmWinding = 1,
};

// A Bezier path P0, P1, ..., P3k: segment j runs from P3j through the control points P3j+1
// and P3j+2 to P3j+3; straight pieces repeat their end points as control points. Every
// corner of Points becomes an arc of Radius. A closed path is left for the filler to close,
// so a closed rectangle gives 22 points (four arcs and three straight pieces). Fewer than
// two points give an empty path.
QList<QPointF> BuildRoundedPath(const QPolygonF& Points, double Radius, bool Closed);

// Draws each polygon with its corners rounded to Radius pixels.
void DrawRoundedPolygons(QPainter& Painter, const QList<QPolygonF>& Polygons, double Radius,
                         QRgb Color, int Flags, bool Closed, int FillMode);
// Draws each polyline as it is: filled, outlined or both by Flags.
void DrawPolylines(QPainter& Painter, const QList<QPolygonF>& Polylines, QRgb Color, int Flags,
                   bool Closed, int FillMode);

// Keeps the length of S and ends it in dots: "ab" stays, "abc" gives "ab.", "abcd" "ab..",
// and five or more characters keep all but the last three and add "...".
QString AddEllipsis(const QString& S);
// The longest beginning of Text, ended by AddEllipsis, narrower than MaxWidth. An empty text
// or no room (MaxWidth of 0 or less) gives an empty text.
QString FitText(const QFontMetrics& Metrics, int MaxWidth, const QString& Text);
// Draws Text in the painter's font with its top left at (X, Y), shortened with FitText when
// it would pass the device's width less RightMargin. False, drawing nothing, when the text
// would reach below the device's height less BottomMargin. AALevel 0 draws without
// anti-aliasing.
bool DrawTextToFit(QPainter& Painter, int RightMargin, int BottomMargin, int X, int Y,
                   const QString& Text, int AALevel, QRgb Color);
