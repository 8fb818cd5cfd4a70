#pragma once

#include "ScriptLineHeight.h"

#include <QObject>

class QModelIndex;
class QTreeView;
class TOrder;
class TOrderListModel;

// The height of a line of the order tree's rows, which share one height: as tall as the
// tallest script that the listed orders and their item rows made so far draw in the tree's
// font, so that a name drawn by a taller fallback font (Chinese, Thai, ...) is never cut.
// The orders are read again when the list is reset and as orders and item rows come and
// change; a line only grows until the next reset.
class TOrderTreeRowHeight : public QObject {
    Q_OBJECT

public:
    // Follows Orders, the order list that Tree shows; a child of Tree.
    TOrderTreeRowHeight(QTreeView& Tree, const TOrderListModel& Orders);

    int LineHeight() const { return Lines_.Height(); }

signals:
    void LineHeightChanged();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void MeasureAll();
    void MeasureRows(const QModelIndex& Parent, int First, int Last);
    void MeasureCells(const QModelIndex& TopLeft, const QModelIndex& BottomRight);
    // True when the line grew.
    bool Add(const TOrder& Order);

    QTreeView& Tree_;
    const TOrderListModel& Orders_;
    ScriptLineHeight Lines_;
};
