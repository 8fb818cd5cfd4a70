/*
 * Turns polygons into Bezier paths with circular corners, paints them, and shortens text to a
 * given width. BuildRoundedPath walks the points and has AddRoundedCorner append each corner: the
 * end of the straight piece before it, the arc from AddArc and, if asked, the first control point
 * of the next straight piece. ToPainterPath accepts only lists made of whole segments, so a change
 * to what one helper appends must be matched in the others. Rounded and plain shapes meet in
 * DrawPaths, which chooses between fill and outline. Painter settings are restored after drawing.
 */
#include "uChartShapes.h"

#include <cmath>
#include <numbers>
#include <QColor>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double Pi = std::numbers::pi;
// Arcs shorter than this (angle times the sum of the radii, in pixels) are not worth drawing.
constexpr double ArcSkipThreshold = 100.0 / 65536.0;

struct TRoundedCorner {
    QPointF Start;  // tangent point on the edge towards the previous point
    QPointF End;    // tangent point on the edge towards the next point
    QPointF Centre; // of the arc
    double StartAngle = 0;
    double EndAngle = 0;
};

// Angles are measured with y pointing up, so they read like a textbook drawing even though
// the screen's y points down.
double DirectionAngle(const QPointF& From, const QPointF& To)
{
    // The y difference is taken the other way round to make up point up: a target straight above
    // gives Pi / 2. Negative results are shifted, so the angle runs from 0 to 2 * Pi.
    const double angle = std::atan2(From.y() - To.y(), To.x() - From.x());
    return angle < 0 ? angle + 2 * Pi : angle;
}

QPointF Polar(const QPointF& Origin, double Distance, double Angle)
{
    return Origin + QPointF(Distance * std::cos(Angle), -Distance * std::sin(Angle));
}

TRoundedCorner ComputeRoundedCorner(const QPointF& Prev, const QPointF& Corner, const QPointF& Next,
                                    double Radius)
{
    // The fallback puts both tangent points and the centre on the corner with equal angles, so
    // AddArc adds nothing and the corner stays sharp.
    TRoundedCorner result{Corner, Corner, Corner, 0, 0};
    if (Prev == Corner || Corner == Next || Prev == Next)
        return result;
    const double a = DirectionAngle(Corner, Prev);
    const double b = DirectionAngle(Corner, Next);
    const double d = a - b;
    const double s = d > 0 ? 1 : (d < 0 ? -1 : 0);
    const double m = std::abs(d);
    // The mean of the two directions halves the angle between the edges only if they differ by
    // less than half a turn. Directions of 350 and 30 degrees give 190, which points away from the
    // corner's inside; turning by 180 gives the right 10.
    double c = (a + b) / 2;
    if (m > Pi)
        c += c < Pi ? Pi : -Pi;
    const double sine = std::sin(c - b);
    // Edges that fold back onto each other have no arc that touches both.
    if (std::abs(sine) < 1e-12)
        return result;
    // At a right angle the half angle is 45 degrees, so a Radius of 10 puts the tangent points 10
    // from the corner and the centre about 14.1.
    const double tangent = std::abs(Radius * std::cos(c - b) / sine);
    result.Start = Polar(Corner, tangent, a);
    result.End = Polar(Corner, tangent, b);
    result.Centre = Polar(Corner, std::abs(Radius / sine), c);
    // A radius meets its edge at a right angle. With Prev straight above and Next to the right, a
    // is 90 degrees and b is 0, so the arc runs from 180 to 270 degrees around the centre. Past
    // half a turn the signs swap, and the arc runs the other way.
    result.StartAngle = m < Pi ? a + s * Pi / 2 : a - s * Pi / 2;
    result.EndAngle = result.StartAngle + s * (Pi - m);
    return result;
}

void AddArc(const QPointF& C, double RX, double RY, double Start, double End, QList<QPointF>& Path)
{
    const double theta = End - Start;
    // This also stops an angle of 0, which would divide 0 by 0 in k below.
    if (std::abs(theta) * (RX + RY) < ArcSkipThreshold)
        return;
    // One cubic segment stays close to a circle only up to about half a turn.
    if (std::abs(theta) >= Pi) {
        // The first half leaves its end in Path, and the second half continues from there.
        AddArc(C, RX, RY, Start, Start + theta / 2, Path);
        AddArc(C, RX, RY, Start + theta / 2, End, Path);
        return;
    }
    // This equals 4/3 * tan(theta / 4), about 0.5523 for a quarter turn. It takes the sign of
    // theta, so arcs in either direction use the same formulas.
    const double k = 4.0 / 3.0 * (1 - std::cos(theta / 2)) / std::sin(theta / 2);
    const double cs = std::cos(Start), ss = std::sin(Start);
    const double ce = std::cos(End), se = std::sin(End);
    if (Path.isEmpty())
        Path.append(QPointF(C.x() + RX * cs, C.y() - RY * ss));
    Path.append(QPointF(C.x() + RX * (cs - k * ss), C.y() - RY * (ss + k * cs)));
    Path.append(QPointF(C.x() + RX * (ce + k * se), C.y() - RY * (se - k * ce)));
    Path.append(QPointF(C.x() + RX * ce, C.y() - RY * se));
}

void AddRoundedCorner(const QPointF& Prev, const QPointF& Corner, const QPointF& Next, bool AddEnd,
                      QList<QPointF>& Path, double Radius)
{
    // An inner point given twice in an open path adds two points through the branch below and then
    // one here, together as many as a corner without an arc, so the segment count still fits.
    if (Prev == Corner) {
        Path.append(Corner);
        return;
    }
    if (Corner == Next) {
        Path.append(Corner);
        Path.append(Corner);
        return;
    }
    const TRoundedCorner corner = ComputeRoundedCorner(Prev, Corner, Next, Radius);
    // In a path already begun, Start is needed twice: as second control point and as end of the
    // straight piece. In an empty path the single Start is P0.
    if (!Path.isEmpty())
        Path.append(corner.Start);
    Path.append(corner.Start);
    AddArc(corner.Centre, Radius, Radius, corner.StartAngle, corner.EndAngle, Path);
    if (AddEnd)
        Path.append(corner.End);
}

bool Usable(const QList<QPointF>& Path)
{
    // One start point plus three for each segment: 4 points make one segment, 22 make seven.
    return Path.size() > 1 && (Path.size() - 1) % 3 == 0;
}

QPainterPath ToPainterPath(const QList<QPointF>& Path, bool Closed)
{
    QPainterPath result;
    if (!Usable(Path))
        return result;
    result.moveTo(Path[0]);
    for (qsizetype i = 1; i + 2 < Path.size(); i += 3)
        result.cubicTo(Path[i], Path[i + 1], Path[i + 2]);
    if (Closed)
        result.closeSubpath();
    return result;
}

void DrawPaths(QPainter& Painter, const QList<QPainterPath>& Paths, QRgb Color, int Flags,
               int FillMode)
{
    const QColor color = QColor::fromRgba(Color);
    const Qt::FillRule rule = FillMode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill;
    // The contours are joined into one path so that the fill rule applies across them and a
    // translucent colour is not blended twice where they overlap.
    QPainterPath all;
    all.setFillRule(rule);
    for (const QPainterPath& path : Paths)
        all.addPath(path);
    all.setFillRule(rule);

    Painter.save();
    const bool filled = Flags & sfFilled;
    const bool antialiased = Flags & sfAntialiased;
    if (filled) {
        // Only all four flag bits together add an outline to a fill; sfFilled with sfOutlined
        // alone just fills. The fill is then left unsmoothed, since the outline smooths the edge.
        // Without sfFilled the shape is outlined whether or not sfOutlined is set.
        const bool plusOutline = (Flags & 15) == 15;
        Painter.setRenderHint(QPainter::Antialiasing, antialiased && !plusOutline);
        Painter.fillPath(all, color);
        if (plusOutline) {
            Painter.setRenderHint(QPainter::Antialiasing, true);
            Painter.strokePath(all, QPen(color, 1));
        }
    } else {
        Painter.setRenderHint(QPainter::Antialiasing, antialiased);
        Painter.strokePath(all, QPen(color, 1));
    }
    Painter.restore();
}

} // namespace

QList<QPointF> BuildRoundedPath(const QPolygonF& Points, double Radius, bool Closed)
{
    QList<QPointF> path;
    const qsizetype n = Points.size();
    if (n < 2)
        return path;
    // Two points have no corner to round, so they give one straight segment, even when Closed.
    if (n == 2) {
        path << Points[0] << Points[0] << Points[1] << Points[1];
        return path;
    }
    // The first point serves as start and first control point; the first corner supplies the rest
    // of that straight piece.
    if (!Closed)
        path << Points[0] << Points[0];
    // This rounds Points[1] to Points[n - 2]; a closed figure still needs the two corners that
    // wrap around its ends.
    for (qsizetype k = 0; k + 2 < n; ++k)
        AddRoundedCorner(Points[k], Points[k + 1], Points[k + 2], true, path, Radius);
    if (Closed) {
        AddRoundedCorner(Points[n - 2], Points[n - 1], Points[0], true, path, Radius);
        // The filler closes the figure, so the last corner needs no end point.
        if (Points[n - 1] != Points[0])
            AddRoundedCorner(Points[n - 1], Points[0], Points[1], false, path, Radius);
    } else {
        path << Points[n - 1] << Points[n - 1];
    }
    return path;
}

void DrawRoundedPolygons(QPainter& Painter, const QList<QPolygonF>& Polygons, double Radius,
                         QRgb Color, int Flags, bool Closed, int FillMode)
{
    QList<QPainterPath> paths;
    for (const QPolygonF& polygon : Polygons)
        paths.append(ToPainterPath(BuildRoundedPath(polygon, Radius, Closed), Closed));
    DrawPaths(Painter, paths, Color, Flags, FillMode);
}

void DrawPolylines(QPainter& Painter, const QList<QPolygonF>& Polylines, QRgb Color, int Flags,
                   bool Closed, int FillMode)
{
    QList<QPainterPath> paths;
    for (const QPolygonF& polyline : Polylines) {
        QPainterPath path;
        if (!polyline.isEmpty()) {
            path.addPolygon(polyline);
            if (Closed)
                path.closeSubpath();
        }
        paths.append(path);
    }
    DrawPaths(Painter, paths, Color, Flags, FillMode);
}

QString AddEllipsis(const QString& S)
{
    switch (S.size()) {
    case 0:
    case 1:
    case 2:
        return S;
    case 3:
        return S.left(2) + QStringLiteral(".");
    case 4:
        return S.left(2) + QStringLiteral("..");
    default:
        return S.left(S.size() - 3) + QStringLiteral("...");
    }
}

QString FitText(const QFontMetrics& Metrics, int MaxWidth, const QString& Text)
{
    if (Text.isEmpty() || MaxWidth <= 0)
        return QString();
    const qsizetype length = Text.size();
    auto candidate = [&](qsizetype count) {
        return AddEllipsis(Text.left(count));
    };
    auto width = [&](qsizetype count) {
        return Metrics.horizontalAdvance(candidate(count));
    };

    // Start from the count an average character width suggests, then step to the exact one.
    const double average = double(Metrics.horizontalAdvance(Text)) / double(length);
    // A text of 10 characters and 100 pixels with a MaxWidth of 55 starts at 5. The loops then
    // measure real candidates, dots included, because characters differ in width.
    qsizetype n = length;
    if (average > 0)
        n = std::min<qsizetype>(length, qsizetype(MaxWidth / average));
    if (width(n) < MaxWidth) {
        while (n + 1 <= length && width(n + 1) < MaxWidth)
            ++n;
    } else {
        while (n > 0 && width(n) >= MaxWidth)
            --n;
    }
    return candidate(n);
}

bool DrawTextToFit(QPainter& Painter, int RightMargin, int BottomMargin, int X, int Y,
                   const QString& Text, int AALevel, QRgb Color)
{
    QPaintDevice* device = Painter.device();
    if (!device)
        return false;
    QFont font = Painter.font();
    font.setStyleStrategy(AALevel > 0 ? QFont::PreferAntialias : QFont::NoAntialias);
    // Measured with the same font and smoothing strategy that draws the text, so the fit holds for
    // what is painted.
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    if (device->height() - BottomMargin < Y + textHeight)
        return false;
    QString shown = Text;
    // FitText puts dots even on a text that has room, so it is called only for one that is too
    // wide.
    if (device->width() - RightMargin < X + metrics.horizontalAdvance(Text))
        shown = FitText(metrics, device->width() - RightMargin - X, Text);
    // No room across still counts as success; only a missing device or too little height gives
    // false.
    if (shown.isEmpty())
        return true;
    Painter.save();
    Painter.setFont(font);
    Painter.setPen(QColor::fromRgba(Color));
    // drawText places the baseline, so the ascent is added to make Y the top.
    Painter.drawText(QPoint(X, Y + metrics.ascent()), shown);
    Painter.restore();
    return true;
}
