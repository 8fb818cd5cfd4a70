/*
 * Draws seven small tutorial sketches with QPainter, in fixed coordinates on a canvas of 200 by
 * 160. TutorialPicture takes a page number from 1, looks up the drawing function in a table,
 * prepares a white image with a rounded grey frame and hands its painter over. The drawing
 * functions build their sketch from shared helpers for pages, stage boxes, arrows and plus signs.
 * The helpers set pen and brush without restoring them, so whatever is drawn next must set its own
 * or live with what was left. Later shapes cover earlier ones, so the order of calls matters.
 */
#include "uTutorialPictures.h"

#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
// The sketches use absolute coordinates that fit this size, so changing it moves the frame and the
// centring in DrawStages but scales nothing.
constexpr int Width = 200;
constexpr int Height = 160;

const QColor Navy(0x1f, 0x3a, 0x68);
const QColor Blue(0x2f, 0x6f, 0xd0);
const QColor LightBlue(0xdc, 0xe8, 0xfa);
const QColor Grey(0xb8, 0xbe, 0xc8);
const QColor LightGrey(0xee, 0xf0, 0xf3);
const QColor Green(0x3a, 0x9a, 0x4a);
const QColor Red(0xc8, 0x32, 0x2e);

// Inside this function the parameter Width hides the canvas constant of the same name.
QPen Outline(const QColor& Colour, qreal Width = 1.5)
{
    return QPen(Colour, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with a folded corner and grey text lines; Band colours a strip across its top.
void Document(QPainter& Painter, const QRectF& Page, const QColor& Band = Qt::transparent)
{
    // The folded corner is a quarter of the page's width: 15 on a page 60 wide.
    const qreal fold = Page.width() / 4;
    QPainterPath sheet;
    sheet.moveTo(Page.topLeft());
    sheet.lineTo(Page.right() - fold, Page.top());
    sheet.lineTo(Page.right(), Page.top() + fold);
    sheet.lineTo(Page.bottomRight());
    sheet.lineTo(Page.bottomLeft());
    sheet.closeSubpath();
    Painter.setPen(Outline(Navy));
    Painter.setBrush(Qt::white);
    Painter.drawPath(sheet);
    // The crease is an open polyline, so it is not filled and leaves the sheet as it is.
    Painter.drawPolyline(QPolygonF({QPointF(Page.right() - fold, Page.top()),
                                    QPointF(Page.right() - fold, Page.top() + fold),
                                    QPointF(Page.right(), Page.top() + fold)}));
    // Transparent stands for no band. The strip is inset by 1 at both sides to keep the outline
    // visible, and its 10 units end 6 above the first text line.
    if (Band != Qt::transparent)
        Painter.fillRect(QRectF(Page.left() + 1, Page.top() + fold + 4, Page.width() - 2, 10),
                         Band);
    Painter.setPen(Outline(Grey, 2));
    // A page 60 by 100 with its top at 28 gets lines from y = 63 in steps of 9 up to 117, seven in
    // all; the next, 126, would pass the limit of 122.
    for (qreal y = Page.top() + fold + 20; y < Page.bottom() - 6; y += 9)
        Painter.drawLine(QPointF(Page.left() + 6, y), QPointF(Page.right() - 6, y));
}

// A rounded stage box: done (grey with a tick), current (blue) or still to come (white).
enum class TStage { Done, Current, ToCome };

void Stage(QPainter& Painter, const QRectF& Box, TStage State)
{
    Painter.setPen(Outline(State == TStage::Current ? Navy : Grey));
    Painter.setBrush(State == TStage::Done      ? LightGrey
                     : State == TStage::Current ? Blue
                                                : QColor(Qt::white));
    Painter.drawRoundedRect(Box, 4, 4);
    // The tick has a fixed size, 13 wide and 11 high around the centre, and does not shrink with
    // the box.
    if (State == TStage::Done) {
        Painter.setPen(Outline(Green, 2.5));
        const QPointF c = Box.center();
        Painter.drawPolyline(
            QPolygonF({c + QPointF(-6, 0), c + QPointF(-2, 5), c + QPointF(7, -6)}));
    }
}

// The head of an arrow arriving at To from the direction of From; short arrows get a
// smaller one.
void ArrowHead(QPainter& Painter, const QPointF& From, const QPointF& To)
{
    // The line starts at the tip, and QLineF keeps the start point when length or angle change, so
    // both wings stay fixed to To.
    const QLineF back(To, From);
    QLineF wing = back;
    // An arrow 28 long gets wings of 7, since 60 percent would be 16.8; one 5 long gets wings of
    // 3.
    wing.setLength(std::min(7.0, back.length() * 0.6));
    for (const qreal turn : {30.0, -30.0}) {
        // The turn counts from back, not from the wing drawn before, so the wings lie 30 degrees
        // to either side of the shaft.
        wing.setAngle(back.angle() + turn);
        Painter.drawLine(wing);
    }
}

void Arrow(QPainter& Painter, const QPointF& From, const QPointF& To)
{
    Painter.setPen(Outline(Navy, 2));
    Painter.drawLine(From, To);
    ArrowHead(Painter, From, To);
}

// Size is half the length of a bar: 14 gives bars 28 long and a pen about 4.7 wide.
void Plus(QPainter& Painter, const QPointF& Centre, qreal Size, const QColor& Colour)
{
    Painter.setPen(Outline(Colour, Size / 3));
    Painter.drawLine(Centre - QPointF(Size, 0), Centre + QPointF(Size, 0));
    Painter.drawLine(Centre - QPointF(0, Size), Centre + QPointF(0, Size));
}

// The main window: order tree on the left, an order's chart on the right.
void DrawWelcome(QPainter& Painter)
{
    const QRectF window(14, 18, 172, 124);
    Painter.setPen(Outline(Navy));
    Painter.setBrush(Qt::white);
    Painter.drawRect(window);
    Painter.fillRect(QRectF(window.left(), window.top(), window.width(), 14), Navy);
    // The tree's background starts under the title bar of 14 and stays 1 inside the left and
    // bottom edges, so the window's outline shows there.
    Painter.fillRect(QRectF(window.left() + 1, window.top() + 14, 54, window.height() - 15),
                     LightBlue);
    for (int row = 0; row < 7; ++row) {
        const qreal y = window.top() + 24 + row * 13;
        // Rows 0, 3 and 6 are the outer nodes, navy and less indented; the two rows after 0 and 3
        // are their blue children.
        Painter.fillRect(QRectF(window.left() + (row % 3 ? 14 : 6), y, 6, 6),
                         row % 3 ? Blue : Navy);
        Painter.setPen(Outline(Grey, 2));
        Painter.drawLine(QPointF(window.left() + 24, y + 3), QPointF(window.left() + 50, y + 3));
    }
    const TStage states[] = {TStage::Done, TStage::Done, TStage::Current, TStage::ToCome};
    for (int n = 0; n < 4; ++n)
        Stage(Painter, QRectF(window.left() + 64 + n * 27, window.top() + 40, 22, 30), states[n]);
    Painter.setPen(Outline(Grey, 2));
    for (int line = 0; line < 3; ++line)
        Painter.drawLine(QPointF(window.left() + 64, window.top() + 90 + line * 10),
                         QPointF(window.right() - 10, window.top() + 90 + line * 10));
}

// The "Add Order" button leading to a new order.
void DrawAddOrder(QPainter& Painter)
{
    const QRectF button(18, 52, 56, 56);
    Painter.setPen(Outline(Navy));
    Painter.setBrush(LightBlue);
    Painter.drawRoundedRect(button, 8, 8);
    Plus(Painter, button.center(), 14, Green);
    Arrow(Painter, QPointF(84, 80), QPointF(112, 80));
    Document(Painter, QRectF(122, 30, 60, 100), Blue);
    // Drawn after the page so that it lies over its lower right corner.
    Plus(Painter, QPointF(176, 126), 8, Green);
}

// A quotation turning into an order.
void DrawQuotation(QPainter& Painter)
{
    Document(Painter, QRectF(16, 28, 60, 100));
    Painter.setPen(Outline(Navy, 2));
    Painter.setFont(QFont(Painter.font().family(), 26, QFont::Bold));
    Painter.drawText(QRectF(16, 70, 60, 50), Qt::AlignCenter, "?");
    // The bend is the curve's second control point and also the arrow head's origin. A cubic curve
    // reaches its end in the direction from that point, so the head lines up with it.
    const QPointF start(84, 72), bend(112, 36), end(116, 70);
    QPainterPath turn;
    turn.moveTo(start);
    turn.cubicTo(QPointF(90, 36), bend, end);
    // Document leaves a white brush behind, with which drawPath would fill the area under the open
    // curve.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(turn);
    ArrowHead(Painter, bend, end);
    Document(Painter, QRectF(124, 28, 60, 100), Blue);
    Stage(Painter, QRectF(140, 96, 28, 24), TStage::Done);
}

// A progress chart: two stages done, the current one being double-clicked.
void DrawProgress(QPainter& Painter)
{
    const TStage states[] = {TStage::Done, TStage::Done, TStage::Current, TStage::ToCome,
                             TStage::ToCome};
    for (int n = 0; n < 5; ++n) {
        // Boxes 30 wide at a pitch of 37 leave gaps of 7, which the connecting lines bridge; the
        // fifth box ends at 190, inside the canvas.
        const QRectF box(12 + n * 37, 50, 30, 44);
        Stage(Painter, box, states[n]);
        if (n < 4) {
            Painter.setPen(Outline(Grey, 2));
            Painter.drawLine(QPointF(box.right(), box.center().y()),
                             QPointF(box.right() + 7, box.center().y()));
        }
    }
    // The mouse pointer over the current stage.
    const QPointF tip(98, 78);
    // The corners are offsets from the tip, which lies in the third box (x from 86 to 116), the
    // current stage. Drawn last, the pointer covers the boxes.
    const QPolygonF pointer({tip, tip + QPointF(0, 30), tip + QPointF(8, 23), tip + QPointF(14, 35),
                             tip + QPointF(19, 33), tip + QPointF(13, 21), tip + QPointF(23, 21)});
    Painter.setPen(Outline(Qt::black));
    Painter.setBrush(Qt::white);
    Painter.drawPolygon(pointer);
}

// The product list: a header and rows of category, code and price.
void DrawProducts(QPainter& Painter)
{
    const QRectF table(16, 24, 168, 112);
    Painter.setPen(Outline(Navy));
    Painter.setBrush(Qt::white);
    Painter.drawRect(table);
    Painter.fillRect(QRectF(table.left() + 1, table.top() + 1, table.width() - 1, 16), Blue);
    for (int row = 0; row < 6; ++row) {
        const QRectF line(table.left() + 1, table.top() + 17 + row * 16, table.width() - 1, 16);
        if (row % 2)
            Painter.fillRect(line, LightGrey);
        Painter.setPen(Outline(Grey, 2));
        Painter.drawLine(QPointF(line.left() + 8, line.center().y()),
                         QPointF(line.left() + 56, line.center().y()));
        Painter.drawLine(QPointF(line.left() + 70, line.center().y()),
                         QPointF(line.left() + 110, line.center().y()));
        Painter.drawLine(QPointF(line.right() - 36, line.center().y()),
                         QPointF(line.right() - 8, line.center().y()));
    }
    // The column rules come after the rows, whose shading would otherwise cover them. At x = 80
    // and 140 they fall between the grey text strokes.
    Painter.setPen(Outline(Navy));
    for (const qreal x : {table.left() + 64, table.right() - 44})
        Painter.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom()));
}

// The order's PDF document going out by e-mail.
void DrawNotify(QPainter& Painter)
{
    Document(Painter, QRectF(16, 28, 60, 100), Red);
    Arrow(Painter, QPointF(86, 80), QPointF(112, 80));
    const QRectF envelope(120, 52, 66, 48);
    Painter.setPen(Outline(Navy));
    Painter.setBrush(LightBlue);
    Painter.drawRect(envelope);
    // The flap's point lies 4 below the envelope's centre; the polyline stays open because the top
    // edge is already there.
    Painter.drawPolyline(
        QPolygonF({envelope.topLeft(), QPointF(envelope.center().x(), envelope.center().y() + 4),
                   envelope.topRight()}));
}

// A short lifecycle and a long one.
void DrawStages(QPainter& Painter)
{
    // Centres a row of Count square boxes. Three boxes of 30 with gaps of 24 take 138 and start at
    // 31; eight of 14 with gaps of 9 take 175 and start at 12.5.
    const auto chain = [&Painter](int Count, qreal Top, qreal Box, qreal Gap) {
        const qreal left = (Width - (Count * Box + (Count - 1) * Gap)) / 2;
        for (int n = 0; n < Count; ++n) {
            const QRectF box(left + n * (Box + Gap), Top, Box, Box);
            Stage(Painter, box, n == 0 ? TStage::Current : TStage::ToCome);
            // The last box has no arrow after it. An arrow keeps 2 clear of both boxes, so a gap
            // of 9 leaves one 5 long.
            if (n + 1 < Count)
                Arrow(Painter, QPointF(box.right() + 2, box.center().y()),
                      QPointF(box.right() + Gap - 2, box.center().y()));
        }
    };
    chain(3, 30, 30, 24);
    chain(8, 104, 14, 9);
}
} // namespace

QPixmap TutorialPicture(int Page)
{
    using TDraw = void (*)(QPainter&);
    // The position in this table is the page number less 1. The range check below follows the
    // table's size, so a new page needs no change there.
    static constexpr TDraw Pictures[] = {DrawWelcome,  DrawAddOrder, DrawQuotation, DrawProgress,
                                         DrawProducts, DrawNotify,   DrawStages};
    if (Page < 1 || Page > int(std::size(Pictures)))
        return QPixmap();
    QImage picture(Width, Height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Outline(Grey));
    painter.setBrush(Qt::NoBrush);
    // The half-unit inset centres the frame's line on the outermost pixels of the image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, Width - 1, Height - 1), 8, 8);
    Pictures[Page - 1](painter);
    // Painting has to be finished before the image is converted.
    painter.end();
    return QPixmap::fromImage(picture);
}
