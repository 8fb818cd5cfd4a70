/*
 * Puts the application's list windows through the same mouse, focus and keyboard steps and
 * compares each list's selection with its current row. ListWindows describes every window by a
 * function that opens it and one that finds its list, so the tests need no knowledge of the
 * separate classes. Shown turns selection and current row into one short string to compare. The
 * first test covers opening, clicking and clearing the selection, the second leaving the list by
 * Tab and Shift+Tab.
 */
#include "catalogue/uManageCustomers.h"
#include "catalogue/uManagePaymentMethods.h"
#include "catalogue/uManageProducts.h"
#include "maintenance/uAuditLog.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uFinancialsPanes.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSentEmailGrids.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "reports/uActivitiesFile.h"
#include "reports/uManageActivities.h"

#include <functional>
#include <QApplication>
#include <QFocusEvent>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// In every list window the row drawn as current is the row the window's commands act on.
namespace {

class ListSelectionWindowsTest : public MainWindowFixture {
protected:
    // The rows are stored before the base class creates the window, so they are there when it
    // loads. Each list needs at least two rows, because the first test clicks row 1 and requires
    // that many; hence the second order for Acme and the two product categories.
    void StartWindow() override
    {
        const int acme = AddTestCustomer("Ann", "Acme");
        AddTestCustomer("Bob", "Bolt");
        AddTestCustomer("Cy", "Cog");
        const int order = AddTestOrder(acme);
        AddTestOrder(acme);
        for (const char* title : {"First", "Second", "Third"}) {
            InsertRow("EmailStore", {{"To", "ann@example.com"},
                                     {"Title", title},
                                     {"DateSent", 46000.5},
                                     {"OrderID", order},
                                     {"CustomerID", acme}});
            InsertRow("Audit", {{"AuditDate", 46000.5}, {"Name", "Ann"}, {"Detail", title}});
            InsertRow("PaymentMethod", {{"PaymentMethodDescription", title}});
        }
        for (const char* category : {"Glue", "Tools"})
            AddTestProduct(category, {{"CategoryID", AddTestCategory(category)}});
        MainWindowFixture::StartWindow();
        // Calls the timer's handler directly, so the orders are loaded now and not when the timer
        // would fire.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    static void GiveFocus(QAbstractItemView& List)
    {
        // A window shown is activated first, which may give the list the focus its own way.
        QApplication::processEvents();
        // The focus event is sent by hand with the Tab reason, so the list's focus handling runs
        // even where the platform gives the window no real focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&List, &focus);
        QApplication::processEvents();
    }
    static void Click(QAbstractItemView& List, int Row)
    {
        // Looks the row up under the list's root index, as a view may show only a branch of its
        // model. visualRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the view.
        const QRect cell = List.visualRect(List.model()->index(Row, 0, List.rootIndex()));
        QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // The selected rows and, after a bar, the current row: "1|1" is row 1 selected and drawn
    // as current, "|" nothing selected and no row drawn.
    static QString Shown(const QAbstractItemView& List)
    {
        QStringList rows;
        // selectedRows gives only rows selected across all their columns, so a single selected
        // cell would not count as a row.
        for (const QModelIndex& index : List.selectionModel()->selectedRows())
            rows << QString::number(index.row());
        // The selection comes in no promised order. Sorted, rows 2 and 0 with row 2 current always
        // read "0,2|2".
        rows.sort();
        const QModelIndex current = List.selectionModel()->currentIndex();
        return rows.join(',') + "|" + (current.isValid() ? QString::number(current.row()) : "");
    }

    struct TListWindow {
        const char* Name;
        // What it shows before the user touches it (Shown), and whether it holds a row
        // whenever it has rows, or may hold none.
        const char* Untouched;
        bool KeepsARow;
        std::function<QWidget*()> Open;
        std::function<QAbstractItemView*(QWidget&)> List;
    };

    // Each list window, opened as its command opens it.
    std::vector<TListWindow> ListWindows()
    {
        // This window belongs to the main window and exists already, so its list is filled here
        // and it is shown in place. It never enters opened_, which would delete it a second time.
        TfrmManageActivities& activities = *window_->frmManageActivities;
        activities.ActivityList.clear();
        for (const char* subject : {"Call Ann", "Call Bob", "Call Cy"}) {
            TActivity activity;
            activity.Subject = subject;
            activity.DueDate = 46100;
            activities.ActivityList.push_back(std::make_shared<TActivity>(activity));
        }
        // Takes ownership at once and hands back the plain pointer. The entries below copy this
        // lambda, so they stay usable after ListWindows has returned.
        const auto open = [this](QWidget* Window) {
            opened_.emplace_back(Window);
            Window->show();
            return Window;
        };
        return {
            {"customer manager", "0|0", true, [=] { return open(new TfrmManageCustomers); },
             [](QWidget& Window) {
                 return static_cast<TfrmManageCustomers&>(Window).sgrdCustomers;
             }},
            {"a reference list", "0|0", true, [=] { return open(new TfrmManagePaymentMethods); },
             [](QWidget& Window) {
                 return static_cast<TReferenceListWindow&>(Window).Tree;
             }},
            {"audit log", "0|0", true, [=, this] { return open(new TfrmAuditLog(Db())); },
             [](QWidget& Window) {
                 return static_cast<TfrmAuditLog&>(Window).dbgrdAuditLog;
             }},
            {"activities manager", "0|0", true,
             [&activities] {
                 activities.show();
                 return &activities;
             },
             [](QWidget& Window) {
                 return static_cast<TfrmManageActivities&>(Window).sgrdActivities;
             }},
            {"order list", "0|0", false, [this] { return Page(nullptr); },
             [this](QWidget&) {
                 return window_->treePurchaseOrders;
             }},
            {"all sent e-mails", "0|0", true, [this] { return Page(window_->tabAllSentEmails); },
             [this](QWidget&) {
                 return window_->sgrdAllSentEmailLog;
             }},
            {"product manager", "|", false, [=] { return open(new TfrmManageProducts); },
             [](QWidget& Window) {
                 return static_cast<TfrmManageProducts&>(Window).treeProducts;
             }},
            // Its customer is selected with the order the tree selects.
            {"customer list", "0|0", false, [this] { return Page(window_->tabCustomerList); },
             [this](QWidget&) {
                 return window_->tabCustomerList->treeContactList;
             }},
        };
    }

    // The main window showing Page (or its first page), laid out as the user sees it.
    QWidget* Page(QWidget* Page)
    {
        window_->show();
        if (Page)
            window_->pgcInfo->setCurrentWidget(Page);
        return window_.get();
    }

    // Closes what was shown of Window: another window, or nothing of the main window.
    void Close(QWidget& Window)
    {
        // The main window stays visible because several entries share it and the next may be one
        // of its pages.
        if (&Window != window_.get())
            Window.hide();
    }

private:
    // Keeps every window opened through open alive after Close has hidden it, until the fixture
    // goes or the vector is emptied.
    std::vector<std::unique_ptr<QWidget>> opened_;
};

TEST_F(ListSelectionWindowsTest, WhatEachListDrawsAsCurrentIsWhatItsCommandsActOn)
{
    for (const TListWindow& window : ListWindows()) {
        SCOPED_TRACE(window.Name);
        QWidget* shown = window.Open();
        QAbstractItemView& list = *window.List(*shown);
        // Stops here if there is no row 1 to click, as the later checks would then say nothing
        // about the list.
        ASSERT_GE(list.model()->rowCount(list.rootIndex()), 2);

        GiveFocus(list);
        EXPECT_EQ(Shown(list), window.Untouched) << "opened and not touched";
        Click(list, 1);
        EXPECT_EQ(Shown(list), "1|1");
        // Clears only the selection and not the current row. A list with KeepsARow must select row
        // 1 again, while the others must drop the current row as well and read "|".
        list.selectionModel()->clearSelection();
        QApplication::processEvents();
        EXPECT_EQ(Shown(list), window.KeepsARow ? "1|1" : "|") << "the row let go";
        Close(*shown);
    }
}

TEST_F(ListSelectionWindowsTest, TabAndShiftTabLeaveEachListForAnotherControlAndKeepItsRow)
{
    std::vector<TListWindow> windows = ListWindows();
    // Joins only this test, which reads neither Untouched nor KeepsARow, so those two values have
    // no effect here.
    windows.push_back({"product quantities", "", false,
                       [this] { return Page(window_->tabSummary); },
                       [this](QWidget&) {
                           return window_->tabSummary->Grid;
                       }});
    for (const TListWindow& window : windows) {
        SCOPED_TRACE(window.Name);
        QWidget* shown = window.Open();
        QAbstractItemView& list = *window.List(*shown);
        Click(list, 0);
        // The row state to be kept is taken after the click, so it is compared with itself and
        // needs no fixed text for each window.
        const QString before = Shown(list);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Set again for each key, because the Tab pass has already moved the focus away.
            list.setFocus();
            // Without the focus in the list to begin with, the check that it left would pass for
            // nothing.
            ASSERT_EQ(shown->focusWidget(), &list);
            QTest::keyClick(&list, key);
            QApplication::processEvents();
            EXPECT_NE(shown->focusWidget(), &list) << key;
            // Moving into a child of the list, such as an editor or its viewport, does not count
            // as leaving it.
            EXPECT_FALSE(list.isAncestorOf(shown->focusWidget())) << key;
            EXPECT_EQ(Shown(list), before) << key;
        }
        Close(*shown);
    }
}

} // namespace
