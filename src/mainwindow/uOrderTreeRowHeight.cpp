/*
 * Feeds the texts of the listed orders and their items into one running line height. A model reset
 * or a font change of the tree starts that height afresh, while inserted rows and changed cells
 * can only raise it. LineHeightChanged goes out only when the height has really moved.
 */
#include "uOrderTreeRowHeight.h"

#include "core/uOrderListModel.h"

#include <QEvent>
#include <QTreeView>

TOrderTreeRowHeight::TOrderTreeRowHeight(QTreeView& Tree, const TOrderListModel& Orders)
    : QObject(&Tree)
    , Tree_(Tree)
    , Orders_(Orders)
    , Lines_(Tree.font())
{
    connect(&Orders, &QAbstractItemModel::modelReset, this, &TOrderTreeRowHeight::MeasureAll);
    connect(&Orders, &QAbstractItemModel::rowsInserted, this, &TOrderTreeRowHeight::MeasureRows);
    connect(&Orders, &QAbstractItemModel::dataChanged, this, &TOrderTreeRowHeight::MeasureCells);
    Tree.installEventFilter(this);
    MeasureAll();
}

bool TOrderTreeRowHeight::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &Tree_ && Event->type() == QEvent::FontChange)
        MeasureAll();
    return QObject::eventFilter(Watched, Event);
}

void TOrderTreeRowHeight::MeasureAll()
{
    const int before = Lines_.Height();
    // Starting again from the tree's font is what lets the line shrink, so the height is compared
    // with the earlier one and a fall is announced too.
    Lines_ = ScriptLineHeight(Tree_.font());
    for (const auto& order : Orders_.Orders())
        Add(*order);
    if (Lines_.Height() != before)
        emit LineHeightChanged();
}

void TOrderTreeRowHeight::MeasureRows(const QModelIndex& Parent, int First, int Last)
{
    bool grew = false;
    if (Parent.isValid()) {
        // An order's item rows were made: its items are read.
        if (const TOrder* order = Orders_.OrderAt(Parent))
            grew = Add(*order);
    } else {
        for (int row = First; row <= Last; ++row) {
            if (const TOrder* order = Orders_.OrderAt(Orders_.index(row, 0)))
                grew = Add(*order) || grew;
        }
    }
    if (grew)
        emit LineHeightChanged();
}

void TOrderTreeRowHeight::MeasureCells(const QModelIndex& TopLeft, const QModelIndex& BottomRight)
{
    if (!TopLeft.isValid())
        return;
    if (TopLeft.parent().isValid()) {
        // With a valid parent the row numbers are not used: the whole order is measured again, so
        // 0, 0 will do.
        MeasureRows(TopLeft.parent(), 0, 0);
        return;
    }
    MeasureRows({}, TopLeft.row(), BottomRight.row());
}

bool TOrderTreeRowHeight::Add(const TOrder& Order)
{
    bool grew = false;
    // Add stands left of || so that it runs even once grew is true; the other way round, the texts
    // after the first growth would be skipped.
    for (const QString* text : {&Order.FullName, &Order.CompanyName, &Order.InternalOrderNo,
                                &Order.QuoteNumber, &Order.CustomerOrderNo, &Order.OrderCurrency})
        grew = Lines_.Add(*text) || grew;
    for (const auto& item : Order.Items) {
        grew = Lines_.Add(item->OrderCode) || grew;
        grew = Lines_.Add(item->Description) || grew;
    }
    return grew;
}
