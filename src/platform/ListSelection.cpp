#include "ListSelection.h"

#include <algorithm>
#include <QInputEvent>
#include <QListView>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTreeView>

namespace {

enum class ListRule { KeepRowSelected, ShowCurrentOnlyWhenSelected };

// Watches one view. The selection model empties its selection while rows are being removed,
// before the model says they are gone: a selection put back then would name rows about to
// go. So a change of the model is settled once it is done, and a change of the selection or
// of the current row (the user's, or a window's step by step) once control is back in the
// event loop.
class ListSelectionRule : public QObject {
public:
    ListSelectionRule(QAbstractItemView& View, ListRule Rule)
        : QObject(&View)
        , Rule_(Rule)
    {
        QAbstractItemModel* model = View.model();
        QItemSelectionModel* selection = View.selectionModel();
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] {
            RememberPlace();
            SettleLater();
        });
        connect(selection, &QItemSelectionModel::currentChanged, this, [this] { SettleLater(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ModelChanged(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { ModelChanged(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ModelChanged(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ModelChanged(); });
        // Tab goes on to the next control, as it does from any other control of a window.
        View.setTabKeyNavigation(false);
        View.viewport()->installEventFilter(this);
        Settle();
    }

protected:
    // Qt's block selection widens the block on Ctrl as on Shift, so a Ctrl-click on two rows
    // would take every row between them. Such a list can only hold one block: Ctrl-click
    // selects the row alone, as a plain click does.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (IsMouseEvent(*Event)) {
            const QAbstractItemView* view = View();
            auto& input = static_cast<QInputEvent&>(*Event);
            if (view && view->selectionMode() == QAbstractItemView::ContiguousSelection)
                input.setModifiers(input.modifiers() & ~Qt::ControlModifier);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    static bool IsMouseEvent(const QEvent& Event)
    {
        switch (Event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

    void ModelChanged()
    {
        if (Rule_ == ListRule::KeepRowSelected)
            Settle();
        else
            SettleLater();
    }

    void SettleLater()
    {
        if (SettlePending_)
            return;
        SettlePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                SettlePending_ = false;
                Settle();
            },
            Qt::QueuedConnection);
    }

    // The view; none while it is being destroyed, when its model and selection model still
    // signal as they go.
    QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(parent()); }

    void Settle()
    {
        QAbstractItemView* view = View();
        if (Settling_ || !view)
            return;
        const QScopedValueRollback settling(Settling_, true);
        QItemSelectionModel& selection = *view->selectionModel();
        const QModelIndex selected = TopSelected(*view);
        if (selected.isValid()) {
            Place_ = RootRow(*view, selected);
            if (!RowSelected(selection, selection.currentIndex()))
                selection.setCurrentIndex(selected, QItemSelectionModel::NoUpdate);
            return;
        }
        if (Rule_ == ListRule::KeepRowSelected) {
            const int row = VisibleRowNear(*view, Place_);
            if (row >= 0) {
                selection.setCurrentIndex(view->model()->index(row, 0, view->rootIndex()),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
                Place_ = row;
                return;
            }
        }
        if (selection.currentIndex().isValid())
            selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    void RememberPlace()
    {
        const QAbstractItemView* view = View();
        const QModelIndex selected = view ? TopSelected(*view) : QModelIndex();
        if (selected.isValid())
            Place_ = RootRow(*view, selected);
    }

    // The selected index highest in the list; invalid when nothing is selected.
    static QModelIndex TopSelected(const QAbstractItemView& View)
    {
        QModelIndex top;
        int topRow = 0;
        for (const QItemSelectionRange& range : View.selectionModel()->selection()) {
            const QModelIndex first = range.topLeft();
            const int row = RootRow(View, first);
            if (first.isValid() && (!top.isValid() || row < topRow)) {
                top = first.siblingAtColumn(0);
                topRow = row;
            }
        }
        return top;
    }

    static bool RowSelected(const QItemSelectionModel& Selection, const QModelIndex& Index)
    {
        if (!Index.isValid())
            return false;
        const QItemSelection selection = Selection.selection();
        return std::any_of(selection.cbegin(), selection.cend(),
                           [&Index](const QItemSelectionRange& Range) {
                               return Range.parent() == Index.parent() &&
                                      Index.row() >= Range.top() && Index.row() <= Range.bottom();
                           });
    }

    // The row, at the list's top level, that holds Index.
    static int RootRow(const QAbstractItemView& View, QModelIndex Index)
    {
        const QModelIndex root = View.rootIndex();
        while (Index.isValid() && Index.parent() != root)
            Index = Index.parent();
        return Index.row();
    }

    // The shown row at Row, else the nearest shown row below it, else above it; -1 with none.
    static int VisibleRowNear(const QAbstractItemView& View, int Row)
    {
        const int rows = View.model()->rowCount(View.rootIndex());
        if (rows == 0)
            return -1;
        const int from = std::clamp(Row, 0, rows - 1);
        for (int row = from; row < rows; ++row)
            if (!RowHidden(View, row))
                return row;
        for (int row = from - 1; row >= 0; --row)
            if (!RowHidden(View, row))
                return row;
        return -1;
    }

    static bool RowHidden(const QAbstractItemView& View, int Row)
    {
        if (const auto* table = qobject_cast<const QTableView*>(&View))
            return table->isRowHidden(Row);
        if (const auto* tree = qobject_cast<const QTreeView*>(&View))
            return tree->isRowHidden(Row, View.rootIndex());
        if (const auto* list = qobject_cast<const QListView*>(&View))
            return list->isRowHidden(Row);
        return false;
    }

    const ListRule Rule_;
    // The top-level row last selected: where a selection goes back to after a refill.
    int Place_ = 0;
    bool Settling_ = false;
    bool SettlePending_ = false;
};

} // namespace

void KeepRowSelected(QAbstractItemView& View)
{
    new ListSelectionRule(View, ListRule::KeepRowSelected);
}

void ShowCurrentOnlyWhenSelected(QAbstractItemView& View)
{
    new ListSelectionRule(View, ListRule::ShowCurrentOnlyWhenSelected);
}
