/*
 * Paints a caption and, in larger type, a name cut to the room left beside it. Measuring and
 * painting share NameFont and NameRect, so the name is shortened for the very font and rectangle
 * it is drawn with.
 */
#include "uEmailAccountLabel.h"

#include "core/uTranslate.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int Width = 230;
constexpr int Gap = 6;
constexpr int RightMargin = 5;
const QColor CaptionColour(0, 0, 0, 0x7F);
const QColor NameColour(0, 0, 0, 0xDD);
} // namespace

TEmailAccountLabel::TEmailAccountLabel(QWidget* Parent)
    : QWidget(Parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TEmailAccountLabel::SetAccountName(const QString& Name)
{
    Name_ = Name;
    setToolTip(Name);
    update();
}

QFont TEmailAccountLabel::NameFont() const
{
    QFont font = this->font();
    // Relies on a widget font sized in points: 10 points give a 12 point name.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return font;
}

QRect TEmailAccountLabel::NameRect() const
{
    // Measured in the translated caption, so a longer translation leaves the name less room: a 40
    // pixel caption in a 230 pixel note leaves 230 - 46 - 5 = 179.
    const int left = fontMetrics().horizontalAdvance(TranslateText("Email:")) + Gap;
    return rect().adjusted(left, 0, -RightMargin, 0);
}

QString TEmailAccountLabel::ShownName() const
{
    return QFontMetrics(NameFont()).elidedText(Name_, Qt::ElideRight, NameRect().width());
}

QSize TEmailAccountLabel::sizeHint() const
{
    return {Width, QFontMetrics(NameFont()).height() + 4};
}

void TEmailAccountLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(CaptionColour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, TranslateText("Email:"));
    painter.setFont(NameFont());
    painter.setPen(NameColour);
    painter.drawText(NameRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownName());
}
