#include "RichTextDelegate.h"

#include "RichText.h"

#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

QPalette::ColorGroup GroupOf(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

// The room the style leaves between a cell's edge and its text.
int TextMargin(const QStyleOptionViewItem& option)
{
    return StyleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}
} // namespace

RichTextDelegate::RichTextDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void RichTextDelegate::Prepare(QTextDocument* document, const QStyleOptionViewItem& option)
{
    document->setDocumentMargin(0);
    document->setDefaultFont(option.font);
    QTextOption textOption(option.displayAlignment & Qt::AlignHorizontal_Mask);
    textOption.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(textOption);
    if (option.text.contains('<'))
        SetCellHtml(*document, option.text);
    else
        document->setPlainText(option.text);
}

void RichTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = StyleOf(opt);
    const int margin = TextMargin(opt);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                               .adjusted(margin, 0, -margin, 0);

    QTextDocument document;
    Prepare(&document, opt);
    document.setTextWidth(textRect.width());

    // The style draws the background, selection, check box, icon and focus; we draw the text.
    QStyleOptionViewItem frame = opt;
    frame.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor textColour =
        opt.palette.color(GroupOf(opt), selected ? QPalette::HighlightedText : QPalette::Text);
    if (selected) {
        // A navy or red word on the selection colour is hard to read: all text takes the
        // selection's text colour.
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(textColour);
        cursor.mergeCharFormat(format);
    }

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    context.palette.setColor(QPalette::Text, textColour);
    const int height = static_cast<int>(std::ceil(document.size().height()));
    const int top = height < textRect.height() && (opt.displayAlignment & Qt::AlignVCenter)
                        ? textRect.top() + (textRect.height() - height) / 2
                        : textRect.top();
    painter->save();
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->translate(textRect.left(), top);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize RichTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    Prepare(&document, opt);
    const QSize text(static_cast<int>(std::ceil(document.idealWidth())) + 2 * TextMargin(opt),
                     static_cast<int>(std::ceil(document.size().height())));

    // What the style needs around the text: check box, icon, margins.
    QStyleOptionViewItem frame = opt;
    frame.text.clear();
    frame.features &= ~QStyleOptionViewItem::HasDisplay;
    const QSize around =
        StyleOf(opt)->sizeFromContents(QStyle::CT_ItemViewItem, &frame, QSize(), opt.widget);
    return QSize(around.width() + text.width(), std::max(around.height(), text.height() + 2));
}
