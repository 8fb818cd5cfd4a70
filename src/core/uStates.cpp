/*
 * Lays out the stages of a progress chart and paints them on the chart's canvas. Drawing runs from
 * top to bottom: a draw call wraps the name if needed, sets the rectangles, paints and returns the
 * top for the next stage. Lines, BoxHeight and the rectangles stay in the stage, and DrawHover
 * later paints over the same place using that BoxHeight, so a stage has to be measured or drawn
 * before it is hovered. Wrapping and painting share the font made by StateChartFont, or the breaks
 * would not fit the drawn text.
 */
#include "uStates.h"

#include "uChartShapes.h"
#include "uStateCharts.h"

#include <array>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

constexpr int LineHeight = 20;
// The gap under a box holds 3 pixels of its own border, the rest of the arrow and 3 pixels of the
// next box's border. The arrow's stem ends at 11 (14 - 3), where the next stage starts to erase,
// so this number and those in PaintBox have to change together.
constexpr int StageSpacing = 14;
constexpr int OuterRadius = 7;
constexpr int InnerRadius = 5;
// A chart of width W draws boxes W - 66 wide in the full layout (W - 28 in the compact one);
// a few pixels more keep a word off the rounded corners.
constexpr int WordAllowance = 72;

constexpr QRgb HoverBorderColor = 0xFFA13B45;
constexpr QRgb HoverCompletedFill = 0xFFC0C0C0;
constexpr QRgb HoverTextColor = 0xFF060606;
constexpr double HoverTickOpacity = 100.0 / 255.0;

// Must stand before FallbackFamily, which copies it: variables of one source file are initialised
// in the order they are written.
const QString DefaultFallbackFamily = QStringLiteral("DejaVu Sans");
QString FallbackFamily = DefaultFallbackFamily;

QPolygonF Rectangle(int Left, int Top, int Right, int Bottom)
{
    return QPolygonF(
        {QPointF(Left, Top), QPointF(Right, Top), QPointF(Right, Bottom), QPointF(Left, Bottom)});
}

void FillRounded(QPainter& Painter, int Left, int Top, int Right, int Bottom, int Radius,
                 QRgb Color)
{
    DrawRoundedPolygons(Painter, {Rectangle(Left, Top, Right, Bottom)}, Radius, Color,
                        sfAntialiased | sfSubpixel | sfFilled, true, fmWinding);
}

// Pixels set, not blended: whatever was drawn there before is gone.
void Erase(QPainter& Painter, const QRect& Rect, QRgb Color)
{
    Painter.save();
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(Rect, QColor::fromRgba(Color));
    Painter.restore();
}

// Right and Bottom lie just outside the rectangle: Corners(10, 0, 30, 20) is 20 wide and its
// right() is 29. QRect's constructor from two points would include the last pixel and come out one
// larger each way.
QRect Corners(int Left, int Top, int Right, int Bottom)
{
    return QRect(QPoint(Left, Top), QSize(Right - Left, Bottom - Top));
}

// Lines centred on CentreX: one line in the middle of the box, several spread over it.
void DrawLines(QPainter& Painter, const QStringList& Lines, int CentreX, int Top, int BoxHeight,
               QRgb Color)
{
    const qsizetype count = Lines.size();
    if (count == 0)
        return;
    QFont font = StateChartFont(10, true);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    // Two lines in a box of 40 give a step of (40 - 10) / 2 = 15, so their middles lie 15 and 30
    // below Top. The return above keeps a count of 0 from dividing here.
    const int step = (BoxHeight - 10) / int(count);
    Painter.save();
    Painter.setFont(font);
    Painter.setPen(QColor::fromRgba(Color));
    for (qsizetype j = 0; j < count; ++j) {
        const int x = CentreX - metrics.horizontalAdvance(Lines[j]) / 2;
        const int y = count == 1 ? Top + BoxHeight / 2 - textHeight / 2
                                 : Top + (int(j) + 1) * step - textHeight / 2;
        // drawText takes the baseline, while y is the top of the line: hence the ascent.
        Painter.drawText(QPoint(x, y + metrics.ascent()), Lines[j]);
    }
    Painter.restore();
}

void DrawPicture(QPainter& Painter, int Index, int Left, int Top, double Opacity = 1.0)
{
    const QImage& picture = StagePicture(Index);
    if (picture.isNull())
        return;
    Painter.save();
    Painter.setOpacity(Opacity);
    Painter.drawImage(QPoint(Left, Top), picture);
    Painter.restore();
}

// The envelope's mark: a small tick once the e-mail was sent, a red cross when a completed
// stage's e-mail was not.
void DrawEmailMark(QPainter& Painter, const TGraphicalState& Stage, const QRect& Icon)
{
    // Emailed is asked first, so a completed stage whose e-mail was sent gets the tick; an open
    // stage with nothing sent gets no mark.
    if (Stage.Emailed)
        DrawPicture(Painter, 1, Icon.left() + 2, Icon.top() - 2);
    else if (Stage.Completed)
        DrawPicture(Painter, 4, Icon.left() + 1, Icon.top() + 3);
}

} // namespace

QString StateChartFallbackFontFamily()
{
    return FallbackFamily;
}

void SetStateChartFallbackFontFamily(const QString& Family)
{
    // Blanks alone count as empty and bring the default back. Only fonts made after this call use
    // the new family; lines a stage has already wrapped keep their breaks.
    const QString family = Family.trimmed();
    FallbackFamily = family.isEmpty() ? DefaultFallbackFamily : family;
}

QFont StateChartFont(int PointSize, bool Bold)
{
    // Asked once, on the first call, which therefore needs a QGuiApplication. FallbackFamily is
    // read anew on each call that falls back, so a changed setting works at once.
    static const bool tahomaInstalled = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
    QFont font(tahomaInstalled ? QStringLiteral("Tahoma") : FallbackFamily);
    // 10 points give 10 * 96 / 72 = 13.33, rounded to 13 pixels.
    font.setPixelSize(qRound(PointSize * 96 / 72.0));
    font.setBold(Bold);
    return font;
}

const QImage& StagePicture(int Index)
{
    // Loaded on the first call and kept until the program ends, so the returned reference stays
    // valid. The place in the list is the index the drawing code passes; a picture that fails to
    // load stays null, and DrawPicture skips it.
    static const std::array<QImage, 5> pictures = [] {
        const std::array<const char*, 5> names = {
            ":/pictures/stage_envelope.png", ":/pictures/stage_emailed_tick.png",
            ":/pictures/stage_completed_tick.png", ":/pictures/stage_envelope_hover.png",
            ":/pictures/stage_not_emailed_cross.png"};
        std::array<QImage, 5> loaded;
        for (std::size_t i = 0; i < names.size(); ++i)
            loaded[i] = QImage(QString::fromLatin1(names[i]))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return loaded;
    }();
    static const QImage none;
    if (Index < 0 || Index >= int(pictures.size()))
        return none;
    return pictures[std::size_t(Index)];
}

void WrapStageText(const QString& Text, QStringList& Lines, int Width)
{
    Lines.clear();
    if (Text.isEmpty())
        return;
    const QFontMetrics metrics(StateChartFont(10, true));
    // In a chart 300 wide, a name under 180 pixels stays whole, blanks included; a longer one is
    // split, with 228 pixels of room for each word.
    if (metrics.horizontalAdvance(Text) < Width - 120) {
        Lines.append(Text);
        return;
    }
    // Charts wrap at their own width, but their boxes are narrower by the margins and the
    // icon column: a word must fit the box, or it runs over the icons and off the picture.
    const int room = Width - WordAllowance;
    // Two blanks in a row give an empty word, which is kept as an empty line.
    for (const QString& word : Text.split(u' ')) {
        QString rest = word;
        // A word too wide goes on in the next line after a hyphen; every piece holds at least
        // one character, so even no room at all ends.
        while (true) {
            if (rest.size() <= 1 || metrics.horizontalAdvance(rest) <= room) {
                Lines.append(rest);
                break;
            }
            qsizetype count = 1;
            // Measures with the hyphen on and leaves at least one character for the next piece.
            // With no room at all, "abc" becomes "a-", "b-" and "c".
            while (count + 1 < rest.size() &&
                   metrics.horizontalAdvance(rest.left(count + 1) + u'-') <= room)
                ++count;
            Lines.append(rest.left(count) + u'-');
            rest = rest.mid(count);
        }
    }
}

// Lines stays empty and the rectangles null until MeasureHeight or a draw call fills them.
TGraphicalState::TGraphicalState(TGraphicalStateChart* Chart, const QString& Text, bool Completed,
                                 bool EmailPrompt, bool Emailed, bool Overdue, bool IsLast,
                                 bool Current, const QString& EmailText, TDateTime EmailedDate,
                                 TDateTime CompletedDate)
    : Chart(Chart)
    , Text(Text)
    , EmailText(EmailText)
    , Completed(Completed)
    , Current(Current)
    , Overdue(Overdue)
    , EmailPrompt(EmailPrompt)
    , Emailed(Emailed)
    , IsLast(IsLast)
    , EmailedDate(EmailedDate)
    , CompletedDate(CompletedDate)
{
}

// Completed is asked first, so a completed stage looks the same whether or not it is current or
// overdue.
QRgb TGraphicalState::FillColor() const
{
    if (Completed)
        return 0xFFEBE3D2;
    if (Current)
        return Overdue ? 0xFFF39DA5 : 0xFFA9BCE7;
    return Overdue ? 0xFFFCE4E6 : 0xFFE7ECF8;
}

// The alpha 0x4F (79 of 255) leaves a completed stage's border about 31 % opaque, so what lies
// underneath shows through.
QRgb TGraphicalState::BorderColor() const
{
    return Completed ? 0x4F4B5B5A : 0xFF4B5B5A;
}

QRgb TGraphicalState::TextColor() const
{
    return Completed ? 0x4F060606 : 0xFF060606;
}

// Three lines give a box of 60 and a result of 74; an empty name counts as one line and gives 20
// and 34. Lines already there are kept whatever Width is, so a new wrap needs them cleared first.
int TGraphicalState::MeasureHeight(int Width)
{
    if (Lines.isEmpty())
        WrapStageText(Text, Lines, Width);
    BoxHeight = std::max(LineHeight * int(Lines.size()), LineHeight);
    return BoxHeight + StageSpacing;
}

int TGraphicalState::DrawStage(int CentreX, int Top, int Width)
{
    return Draw(CentreX, Top, Width, false);
}

int TGraphicalState::DrawStageCompact(int CentreX, int Top, int Width)
{
    return Draw(CentreX, Top, Width, true);
}

int TGraphicalState::Draw(int CentreX, int Top, int Width, bool Compact)
{
    // A chart too narrow for a box gets empty boxes that nothing can hit.
    const int half = std::max(Width / 2, 0);
    if (Lines.isEmpty())
        WrapStageText(Text, Lines, Width);
    // An empty name has no lines and so a height of 0, which the full layout raises to one line of
    // 20.
    BoxHeight = LineHeight * int(Lines.size());
    if (!Compact)
        BoxHeight = std::max(BoxHeight, LineHeight);
    // Halving drops the odd pixel: a Width of 101 gives a box 100 wide, with CentreX exactly in
    // the middle.
    BoxRect = Corners(CentreX - half, Top, CentreX + half, Top + BoxHeight);
    if (!Compact) {
        // A stage that no longer prompts must not leave a clickable icon behind.
        EmailIconRect = EmailPrompt ? Corners(CentreX + half + 20, Top + BoxHeight / 2 - 8,
                                              CentreX + half + 38, Top + BoxHeight / 2 + 7)
                                    : QRect();
    }
    if (Chart && Chart->Canvas && !Chart->Canvas->isNull())
        PaintBox(*Chart->Canvas, CentreX, Top, half, Compact);
    // Cleared here and set at the end of DrawHover, with or without a canvas: the flag tells which
    // look came last.
    Highlighted = false;
    return Top + BoxHeight + StageSpacing;
}

void TGraphicalState::PaintBox(QImage& Canvas, int CentreX, int Top, int Half, bool Compact) const
{
    const int x = CentreX;
    const int y = Top;
    const QRgb background = Chart->BackgroundColor;
    QPainter painter(&Canvas);
    // A completed stage's border and text are see-through, so without erasing, each redraw would
    // make them darker. The full layout clears 43 pixels on the right, past the icon column that
    // ends at 38, so an envelope no longer wanted goes too.
    if (Compact)
        Erase(painter, Corners(x - Half - 4, y - 3, x + Half + 4, y + BoxHeight + 3), background);
    else
        Erase(painter, Corners(x - Half - 10, y - 3, x + Half + 43, y + BoxHeight + 3), background);
    FillRounded(painter, x - Half - 3, y - 3, x + Half + 3, y + BoxHeight + 3, OuterRadius,
                BorderColor());
    // Covers all but a 3-pixel rim of the shape below, and that rim is the border.
    FillRounded(painter, x - Half, y, x + Half, y + BoxHeight, InnerRadius, FillColor());

    if (!IsLast) {
        // Laid on the background first, so a faint arrow looks the same however often drawn.
        const int bottom = y + BoxHeight;
        const QRect stem = Corners(x - 1, bottom, x + 1, bottom + 11);
        const QPolygonF head(
            {QPointF(x, bottom + 10), QPointF(x + 5, bottom + 6), QPointF(x - 5, bottom + 6)});
        for (const QRgb color : {background, BorderColor()}) {
            painter.fillRect(stem, QColor::fromRgba(color));
            DrawPolylines(painter, {head}, color, sfAntialiased | sfSubpixel | sfFilled, true,
                          fmWinding);
        }
    }

    DrawLines(painter, Lines, x, y, BoxHeight, TextColor());
    if (Completed)
        DrawPicture(painter, 2, x + Half - 18, y + BoxHeight / 2 - 7);
    if (!Compact && EmailPrompt) {
        DrawPicture(painter, 0, EmailIconRect.left(), EmailIconRect.top());
        DrawEmailMark(painter, *this, EmailIconRect);
    }
}

// Rect's height sets the background, but text, tick and icon are placed by BoxHeight, so both must
// come from the same layout. The arrow beyond the border is left as it was drawn.
void TGraphicalState::DrawHover(const QRect& Rect, bool Box, bool Icon)
{
    const int left = Rect.left();
    const int top = Rect.top();
    const int right = left + Rect.width();
    const int bottom = top + Rect.height();
    const int half = Rect.width() / 2;
    QImage* canvas = Chart ? Chart->Canvas : nullptr;
    const bool paint = canvas && !canvas->isNull();

    if (Box) {
        if (Lines.isEmpty())
            WrapStageText(Text, Lines, Rect.width());
        if (paint) {
            QPainter painter(canvas);
            // The place PaintBox gives the tick: left + 2 * half is the box's right edge.
            const QRect tick(left + 2 * half - 18, top + BoxHeight / 2 - 7, StagePicture(2).width(),
                             StagePicture(2).height());
            Erase(painter, Corners(left - 3, top - 3, right + 3, bottom + 3),
                  Chart->BackgroundColor);
            // The tick reaches past the border: the faint one must not lie over the full one.
            if (Completed)
                Erase(painter, tick, Chart->BackgroundColor);
            FillRounded(painter, left - 3, top - 3, right + 3, bottom + 3, OuterRadius,
                        HoverBorderColor);
            FillRounded(painter, left, top, right, bottom, InnerRadius,
                        Completed ? HoverCompletedFill : FillColor());
            DrawLines(painter, Lines, left + half, top, BoxHeight, HoverTextColor);
            if (Completed)
                DrawPicture(painter, 2, tick.left(), tick.top(), HoverTickOpacity);
        }
    }
    if (Icon && EmailPrompt) {
        // The icon rectangle of Draw again, 18 by 15, reckoned from the box's left edge instead of
        // its centre.
        EmailIconRect = QRect(left + 2 * half + 20, top + BoxHeight / 2 - 8, 18, 15);
        if (paint) {
            QPainter painter(canvas);
            DrawPicture(painter, 3, EmailIconRect.left(), EmailIconRect.top());
            DrawEmailMark(painter, *this, EmailIconRect);
        }
    }
    Highlighted = true;
}
