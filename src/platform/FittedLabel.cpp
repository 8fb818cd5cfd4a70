/*
 * Changes QLabel's behaviour only where the text needs more width than the label has. One test,
 * TooWideFor, decides this for painting, for the height and for the hint. A text that fits goes to
 * QLabel; otherwise a single line is elided, and a wrapping label is laid out by LayOutWrapped,
 * which serves both measuring and painting so that the two agree.
 */
#include "FittedLabel.h"

#include <algorithm>
#include <cmath>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

namespace {

// A value holds the width of this many characters before it gives way.
constexpr int LeastCharacters = 20;

} // namespace

FittedLabel::FittedLabel(QWidget* Parent)
    : QLabel(Parent)
{
    // Markup in a value is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
}

QSize FittedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // What frame and margins take from the width. With 4 for these and characters 7 wide, the cap
    // is 7 * 20 + 4 = 144: a hint of 500 becomes 144, one of 60 stays.
    const int edges = width() - TextRect().width();
    hint.setWidth(
        std::min(hint.width(), fontMetrics().averageCharWidth() * LeastCharacters + edges));
    return hint;
}

int FittedLabel::heightForWidth(int Width) const
{
    if (!wordWrap() || !TooWideFor(Width))
        return QLabel::heightForWidth(Width);
    QTextLayout layout;
    const int edges = width() - TextRect().width();
    return LayOutWrapped(layout, Width - edges) + height() - TextRect().height();
}

bool FittedLabel::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip && toolTip().isEmpty() && CutShort()) {
        // As a paragraph, so that the hint wraps the value within the screen.
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(),
                           Qt::convertFromPlainText(text(), Qt::WhiteSpaceNormal), this);
        return true;
    }
    return QLabel::event(Event);
}

void FittedLabel::paintEvent(QPaintEvent* Event)
{
    if (!TooWideFor(width())) {
        QLabel::paintEvent(Event);
        return;
    }
    QPainter painter(this);
    // QLabel's own painting is skipped from here on, so the frame has to be drawn too.
    drawFrame(&painter);
    const QRect area = TextRect();
    if (wordWrap()) {
        PaintWrapped(painter, area);
        return;
    }
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
}

QRect FittedLabel::TextRect() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

bool FittedLabel::TooWideFor(int Width) const
{
    // A label's least width is its text's on one line, or its widest word's when it wraps.
    return QLabel::minimumSizeHint().width() > Width;
}

bool FittedLabel::CutShort() const
{
    return !wordWrap() && TooWideFor(width());
}

int FittedLabel::LayOutWrapped(QTextLayout& Layout, int Width) const
{
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) &
                       Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // QTextLayout breaks lines at a line separator, not at a newline character.
    Layout.setText(QString(text()).replace('\n', QChar::LineSeparator));
    Layout.setFont(font());
    Layout.setTextOption(option);
    // Lines spaced as a wrapping label spaces them.
    const qreal leading = fontMetrics().leading();
    // Starts below zero so that leading falls only between lines: two lines of 15 with a leading
    // of 2 take 32.
    qreal height = -leading;
    Layout.beginLayout();
    for (QTextLine line = Layout.createLine(); line.isValid(); line = Layout.createLine()) {
        line.setLineWidth(Width);
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    Layout.endLayout();
    return int(std::ceil(height));
}

void FittedLabel::PaintWrapped(QPainter& Painter, const QRect& Area) const
{
    QTextLayout layout;
    const int height = LayOutWrapped(layout, Area.width());
    int top = Area.top();
    if (alignment() & Qt::AlignBottom)
        top = Area.bottom() + 1 - height;
    else if (alignment() & Qt::AlignVCenter)
        top = Area.top() + (Area.height() - height) / 2;
    Painter.setPen(isEnabled() ? palette().color(foregroundRole())
                               : palette().color(QPalette::Disabled, foregroundRole()));
    layout.draw(&Painter, QPointF(Area.left(), top));
}
