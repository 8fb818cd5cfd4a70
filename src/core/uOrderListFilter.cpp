#include "uOrderListFilter.h"

#include "FoldedText.h"
#include "uOrderListModel.h"

TOrderListFilter::TOrderListFilter(TOrderListModel& Model, QObject* Parent)
    : QSortFilterProxyModel(Parent)
    , Model_(Model)
{
    setSourceModel(&Model);
    // The list keeps the model's order; the filter only leaves rows out.
    setDynamicSortFilter(false);
}

void TOrderListFilter::SetFindText(const QString& Text)
{
    const QString term = Text.trimmed();
    if (term == Term_)
        return;
    Term_ = term;
    // The orders found open to show their items, which are filtered too: their item rows
    // are made before the filter looks at them.
    if (!Term_.isEmpty()) {
        for (int row = 0; row < Model_.rowCount(); ++row) {
            const QModelIndex order = Model_.index(row, 0);
            if (Model_.canFetchMore(order) && OrderHolds(order))
                Model_.fetchMore(order);
        }
    }
    invalidateFilter();
}

bool TOrderListFilter::Holds(const QString& Text) const
{
    return ContainsFolded(Text, Term_);
}

bool TOrderListFilter::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const
{
    const QModelIndex row = Model_.index(SourceRow, 0, SourceParent);
    // A place in the list that holds no order shows nothing to select.
    if (!Model_.OrderAt(row))
        return false;
    if (Term_.isEmpty())
        return true;
    if (SourceParent.isValid())
        return Holds(row.data(SearchTextRole).toString());
    return OrderHolds(row);
}

bool TOrderListFilter::OrderHolds(const QModelIndex& Row) const
{
    if (Holds(Row.data(SearchTextRole).toString()))
        return true;
    // The items are searched in the order, whether or not their rows have been made; the
    // amounts are not searched.
    const TOrder* order = Model_.OrderAt(Row);
    if (!order)
        return false;
    for (const auto& item : order->Items) {
        if (item && Holds(ItemSearchText(*item)))
            return true;
    }
    return false;
}
