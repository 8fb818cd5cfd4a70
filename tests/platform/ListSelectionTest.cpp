/*
 * Checks two ways of keeping a list's selection and its current row in step, on a table, a tree
 * and a list box. KeepRowSelected holds on to a selected row while the list has any, through
 * clicks, refills and deletes. ShowCurrentOnlyWhenSelected lets a list have no selection, and then
 * no current row either. Each test makes a view, installs one of the two behaviours while it is
 * still empty, shows it, fills it and then compares Selected with Current after each step. Clicks
 * and focus are sent as real events, so Qt's own handling takes part.
 */
#include "ListSelection.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// What a list draws as its current row and what its commands act on (the selection) agree.
namespace {

// Make builds a new view for each test, so no selection carries over from one to the next. The
// name appears in the trace of a failure.
struct TViewCase {
    const char* Name;
    std::function<std::unique_ptr<QAbstractItemView>()> Make;
};

// The tests pick entries by index: 0 has to stay the grid with range selection, and 1 and 2 the
// views that select a single row.
const TViewCase Views[] = {
    {"a grid with range selection",
     [] {
         auto grid = std::make_unique<QTableWidget>(0, 2);
         grid->setSelectionBehavior(QAbstractItemView::SelectRows);
         grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
         return std::unique_ptr<QAbstractItemView>(std::move(grid));
     }},
    {"a flat tree",
     [] {
         auto tree = std::make_unique<QTreeWidget>();
         tree->setSelectionMode(QAbstractItemView::SingleSelection);
         return std::unique_ptr<QAbstractItemView>(std::move(tree));
     }},
    {"a list box",
     [] {
         auto list = std::make_unique<QListWidget>();
         list->setSelectionMode(QAbstractItemView::SingleSelection);
         return std::unique_ptr<QAbstractItemView>(std::move(list));
     }},
};

class ListSelectionTest : public testing::Test {
protected:
    void Show(QAbstractItemView& View)
    {
        View.resize(300, 400);
        View.show();
        // The view has to be laid out on screen before visualRect gives usable places to click. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }
    static void Fill(QAbstractItemView& View, int Rows)
    {
        QAbstractItemModel& model = *View.model();
        model.insertRows(0, Rows);
        for (int row = 0; row < Rows; ++row)
            model.setData(model.index(row, 0), QString("row %1").arg(row));
    }
    static void Empty(QAbstractItemView& View)
    {
        View.model()->removeRows(0, View.model()->rowCount());
    }
    // The rows selected, top to bottom.
    static QList<int> Selected(const QAbstractItemView& View)
    {
        QList<int> rows;
        // selectedRows counts a row only when all its columns are selected, which is why the grid
        // selects whole rows. Its order is not fixed, hence the sort.
        for (const QModelIndex& index : View.selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static int Current(const QAbstractItemView& View)
    {
        // With no current index this gives -1, the row of an invalid index.
        return View.selectionModel()->currentIndex().row();
    }
    static void Click(QAbstractItemView& View, int Row, Qt::KeyboardModifiers Keys = {})
    {
        const QRect cell = View.visualRect(View.model()->index(Row, 0));
        // Item views receive the mouse through their viewport, and visualRect uses its coordinates
        // as well. Pending events are then handled before the test looks at the result.
        QTest::mouseClick(View.viewport(), Qt::LeftButton, Keys, cell.center());
        QApplication::processEvents();
    }
    static void GiveFocus(QAbstractItemView& View)
    {
        // Sent directly, so the test does not depend on the window system making the window
        // active. On gaining focus Qt may make the first row current by itself, which is the case
        // of interest here.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&View, &focus);
        QApplication::processEvents();
    }
};

TEST_F(ListSelectionTest, AListThatKeepsARowSelectedActsOnTheRowItDrawsAsCurrent)
{
    for (const TViewCase& view : Views) {
        SCOPED_TRACE(view.Name);
        const std::unique_ptr<QAbstractItemView> list = view.Make();
        KeepRowSelected(*list);
        Show(*list);

        Fill(*list, 5);
        GiveFocus(*list);
        EXPECT_EQ(Selected(*list), QList<int>{0}) << "filled and not touched";
        EXPECT_EQ(Current(*list), 0);

        Click(*list, 3);
        EXPECT_EQ(Selected(*list), QList<int>{3});
        EXPECT_EQ(Current(*list), 3);

        // In Qt's usual handling, Ctrl with a click on the selected row would deselect it.
        Click(*list, 3, Qt::ControlModifier);
        EXPECT_EQ(Selected(*list), QList<int>{3}) << "Ctrl never leaves it empty";
        EXPECT_EQ(Current(*list), 3);

        list->selectionModel()->clearSelection();
        QApplication::processEvents();
        EXPECT_EQ(Selected(*list), QList<int>{3}) << "nor does a window";

        // No events are handled between emptying and filling, as when a window reloads its list.
        // The row number is what survives, not the item.
        Empty(*list);
        Fill(*list, 5);
        EXPECT_EQ(Selected(*list), QList<int>{3}) << "refilled";
        EXPECT_EQ(Current(*list), 3);

        // Of rows 0 to 4 the old row 4 moves up to 3 and is selected. Removing row 3 once more
        // takes the last one, so the selection falls back to 2.
        list->model()->removeRow(3);
        EXPECT_EQ(Selected(*list), QList<int>{3}) << "its neighbour after a delete";
        EXPECT_EQ(Current(*list), 3);

        list->model()->removeRow(3);
        EXPECT_EQ(Selected(*list), QList<int>{2}) << "the new last row when the last went";
        EXPECT_EQ(Current(*list), 2);

        Empty(*list);
        QApplication::processEvents();
        EXPECT_TRUE(Selected(*list).isEmpty());
        EXPECT_EQ(Current(*list), -1) << "no stale row drawn";
    }
}

TEST_F(ListSelectionTest, ShiftExtendsAGridsBlockAndCtrlSelectsTheClickedRowAlone)
{
    const std::unique_ptr<QAbstractItemView> grid = Views[0].Make();
    KeepRowSelected(*grid);
    Show(*grid);
    Fill(*grid, 6);

    Click(*grid, 1);
    // The block runs from the row of the last plain click, 1, to this one.
    Click(*grid, 4, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*grid), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(Current(*grid), 4);

    Click(*grid, 2, Qt::ControlModifier);
    EXPECT_EQ(Selected(*grid), QList<int>{2});
    Click(*grid, 5, Qt::ControlModifier);
    EXPECT_EQ(Selected(*grid), QList<int>{5});
    EXPECT_EQ(Current(*grid), 5);
    // The block now starts at row 5, the last one clicked with Ctrl, and runs upwards to 1.
    Click(*grid, 1, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Selected(*grid), (QList<int>{1, 2, 3, 4, 5})) << "Shift with Ctrl still extends";

    Click(*grid, 1);
    Click(*grid, 4, Qt::ShiftModifier);

    // Rows 1 to 4 are the whole block. Of the six rows 0 and 5 remain, and the old row 5 is now
    // row 1.
    grid->model()->removeRows(1, 4);
    EXPECT_EQ(Selected(*grid), QList<int>{1}) << "the row that took the block's place";
}

TEST_F(ListSelectionTest, AListThatStartsWithNothingSelectedDrawsNoRowAsCurrentUntilOneIs)
{
    // Such lists hold one row at most.
    for (const TViewCase& view : {Views[1], Views[2]}) {
        SCOPED_TRACE(view.Name);
        const std::unique_ptr<QAbstractItemView> list = view.Make();
        ShowCurrentOnlyWhenSelected(*list);
        Show(*list);

        Fill(*list, 4);
        GiveFocus(*list);
        EXPECT_TRUE(Selected(*list).isEmpty());
        EXPECT_EQ(Current(*list), -1) << "the focus draws no row as current";

        Click(*list, 2);
        EXPECT_EQ(Selected(*list), QList<int>{2});
        EXPECT_EQ(Current(*list), 2);

        // Here Ctrl may deselect the only row, and the current row has to go with it.
        Click(*list, 2, Qt::ControlModifier);
        EXPECT_TRUE(Selected(*list).isEmpty());
        EXPECT_EQ(Current(*list), -1);

        // Selecting through the model leaves the current index where it was, so it is the
        // installed behaviour that has to bring it to row 1.
        list->selectionModel()->select(list->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QApplication::processEvents();
        EXPECT_EQ(Current(*list), 1) << "a window's selection becomes the current row";
    }
}

} // namespace
