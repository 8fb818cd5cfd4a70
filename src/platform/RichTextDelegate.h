#pragma once

#include <QStyledItemDelegate>

class QTextDocument;

// Shows an item's text as small HTML (colour names of the system allowed, "<br>" for a
// new line); a text without '<' shows as plain text. Selected items are drawn in the
// palette's selection colours, their own text colours included.
class RichTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What a line too wide for its cell shows.
    enum class LongLines {
        Clip, // as much as the cell holds
        Elide // cut short with "…", the whole text in the cell's hint (unless it has its own)
    };

    explicit RichTextDelegate(QObject* parent = nullptr, LongLines longLines = LongLines::Clip);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The item's text as plain text, its lines as the cell of option's rectangle shows them
    // (without the marks that set names off as direction runs).
    QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    static void Prepare(QTextDocument* document, const QStyleOptionViewItem& option);
    // Fills document with the item's text as drawn within textRect; true when a line was cut.
    bool LayOut(QTextDocument* document, const QStyleOptionViewItem& option,
                const QRect& textRect) const;

    LongLines LongLines_;
};
