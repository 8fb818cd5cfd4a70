#include "RichTextDelegate.h"

#include "IsolatedText.h"
#include "RichText.h"

#include <algorithm>
#include <cmath>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <vector>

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

QRect TextRectOf(const QStyleOptionViewItem& option)
{
    const int margin = TextMargin(option);
    return StyleOf(option)
        ->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
        .adjusted(margin, 0, -margin, 0);
}

const QChar Ellipsis(0x2026);

// The document position just past a line's last character, its line break left out.
int LineEnd(const QTextDocument& Document, const QTextBlock& Block, const QTextLine& Line)
{
    const int end = Block.position() + Line.textStart() + Line.textLength();
    return Document.characterAt(end - 1) == QChar::LineSeparator ? end - 1 : end;
}

// The first character of a line to leave out so that the rest and "…" (in the format of the
// last character kept) fit in Width.
int CutPosition(QTextDocument& Document, const QTextBlock& Block, const QTextLine& Line,
                qreal Width)
{
    const auto keptBefore = [&](const QFont& Font) {
        const qreal room = std::max(0.0, Width - QFontMetricsF(Font).horizontalAdvance(Ellipsis));
        return Block.position() + Line.xToCursor(room, QTextLine::CursorOnCharacter);
    };
    QTextCursor cursor(&Document);
    cursor.setPosition(keptBefore(Document.defaultFont()));
    return keptBefore(cursor.charFormat().font());
}

// Cuts every line wider than Width short and ends it with "…"; true when one was cut.
bool ElideLongLines(QTextDocument& Document, qreal Width)
{
    struct Cut {
        int from, to;
    };
    std::vector<Cut> cuts;
    Document.size(); // lays the lines out
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.naturalTextWidth() > Width)
                cuts.push_back(
                    {CutPosition(Document, block, line, Width), LineEnd(Document, block, line)});
        }
    }
    // From the last, so that a cut leaves the positions of those before it as they were.
    QTextCursor cursor(&Document);
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        cursor.setPosition(cut->from);
        cursor.setPosition(cut->to, QTextCursor::KeepAnchor);
        cursor.insertText(Ellipsis);
    }
    return !cuts.empty();
}
} // namespace

RichTextDelegate::RichTextDelegate(QObject* parent, LongLines longLines)
    : QStyledItemDelegate(parent)
    , LongLines_(longLines)
{
}

void RichTextDelegate::Prepare(QTextDocument* document, const QStyleOptionViewItem& option)
{
    document->setDocumentMargin(0);
    document->setDefaultFont(option.font);
    QTextOption textOption(option.displayAlignment & Qt::AlignHorizontal_Mask);
    textOption.setWrapMode(QTextOption::NoWrap);
    // The view's direction, not the first letter's: a cell that starts with an Arabic name
    // keeps its columns, numbers and amounts where the rest of the list has them.
    textOption.setTextDirection(option.direction);
    document->setDefaultTextOption(textOption);
    if (option.text.contains('<'))
        SetCellHtml(*document, option.text);
    else
        document->setPlainText(option.text);
}

bool RichTextDelegate::LayOut(QTextDocument* document, const QStyleOptionViewItem& option,
                              const QRect& textRect) const
{
    Prepare(document, option);
    document->setTextWidth(textRect.width());
    return LongLines_ == LongLines::Elide && ElideLongLines(*document, textRect.width());
}

void RichTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle* style = StyleOf(opt);
    const QRect textRect = TextRectOf(opt);

    QTextDocument document;
    LayOut(&document, opt, textRect);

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

QString RichTextDelegate::ShownText(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    LayOut(&document, opt, TextRectOf(opt));
    return WithoutIsolateMarks(document.toPlainText());
}

bool RichTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.data(Qt::ToolTipRole).isNull())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    if (!LayOut(&document, opt, TextRectOf(opt)))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    Prepare(&document, opt);
    // As a paragraph, so that the hint wraps a long line within the screen.
    QToolTip::showText(event->globalPos(),
                       Qt::convertFromPlainText(document.toPlainText(), Qt::WhiteSpaceNormal),
                       view->viewport(), option.rect);
    return true;
}
