#pragma once

#include <array>
#include <map>
#include <QFontMetricsF>
#include <QObject>
#include <QString>
#include <unordered_map>

class QModelIndex;
class QTreeView;
class TOrder;
class TOrderListFilter;

// The width the order tree's Order column needs to show every shown order's number and
// amount whole (and the amounts of its item rows made so far). An order's cells are measured
// when it is first shown and again when they change, as plain lines in the tree's font; the
// widest is kept as orders are shown and hidden, so a quick find measures only the orders it
// shows for the first time, and a reload measures each order once. Only one cell is ever laid
// out as HTML, for the room the tree's delegate keeps around a text.
class TOrderNumberColumn : public QObject {
    Q_OBJECT

public:
    // Follows Filter, the model Tree shows, and its order list; a child of Tree.
    TOrderNumberColumn(QTreeView& Tree, TOrderListFilter& Filter);

    // 0 while no order is shown.
    int NeededWidth() const { return NeededWidth_; }

signals:
    void NeededWidthChanged();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TWidth {
        int Text = 0;
        bool Shown = false;
    };

    // --- the shown orders, from the filter's signals ---
    void ShowAll();
    void ShowRows(const QModelIndex& Parent, int First, int Last);
    void HideRows(const QModelIndex& Parent, int First, int Last);
    // --- the orders' cells, from the order list's signals ---
    void Forget();
    void OrdersRemoved(const QModelIndex& Parent, int First, int Last);
    void CellsChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight);
    void ItemRowsChanged(const QModelIndex& Parent);
    // The order of the order list's row Row changed: measured again when shown, else
    // measured when next shown.
    void OrderChanged(int Row);

    // The text width of the widest line of the Order cells of an order row of the order
    // list and of its item rows.
    int TextWidth(const QModelIndex& Order);
    qreal CellWidth(const QString& Cell);
    qreal LineWidth(const QString& Line);
    void CountWidth(int Text, int Change);
    void UpdateNeededWidth();

    QTreeView& Tree_;
    TOrderListFilter& Filter_;
    QFontMetricsF Metrics_;
    // The advances of the characters before the combining marks, measured when first met;
    // negative while not.
    std::array<qreal, 0x300> Advances_;
    // What the delegate adds to a cell's text width; negative while not known.
    int AroundText_ = -1;
    // The orders measured since the list was last reset, and how many shown orders have each
    // text width.
    std::unordered_map<const TOrder*, TWidth> Widths_;
    std::map<int, int> ShownWidths_;
    int NeededWidth_ = 0;
    QString Line_;
};
