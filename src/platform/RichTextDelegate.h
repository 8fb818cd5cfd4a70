#pragma once

#include <QStyledItemDelegate>

class QTextDocument;

// Shows an item's text as small HTML (colour names of the system allowed, "<br>" for a
// new line); a text without '<' shows as plain text. Selected items are drawn in the
// palette's selection colours, their own text colours included.
class RichTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RichTextDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static void Prepare(QTextDocument* document, const QStyleOptionViewItem& option);
};
