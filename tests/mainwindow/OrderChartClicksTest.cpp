/*
 * Sends mouse events to the order progress picture and follows them into the database, the stock,
 * the summaries and the redrawn picture. The fixture loads one order with two stages and selects
 * it, because the clicks act on the selected order's chart. Where a click raises a message, its
 * answer is queued beforehand.
 */
#include "Clock.h"
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uStateCharts.h"
#include "core/uStates.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uFinancialsPanes.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"

#include <memory>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// The main window with one order of two stages selected, its product tracked on stock.
class OrderChartClicksTest : public MainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann", "Co");
        const int chart = InsertRow(
            "States", {{"State1Text", "Make"}, {"State2Text", "Ship"}, {"EntryKey", "k1"}});
        // Ten in stock less the order's quantity of 4 leaves the 6 that the tests expect after
        // completion.
        product_ =
            AddTestProduct("P-1", {{"CategoryID", 1}, {"TrackStock", 1}, {"StockLevel", 10}});
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"},
                                         {"MasterStatesID", chart},
                                         {"OrderCreationDate", 46090},
                                         {"OrderDueDate", 46200}});
        AddTestItem(order_, product_, {{"Quantity", 4}, {"Price", 99.95}});
        MainWindowFixture::StartWindow();
        // The order of these steps matters: the tree is built from the loaded orders, and
        // selecting its first row sets CurrentOrder.
        ASSERT_TRUE(window_->LoadOrders(false));
        window_->BuildOrderTree();
        OrderTreeRows::Select(*window_, 0);
        ASSERT_NE(window_->CurrentOrder, nullptr);
    }

    QByteArray SettingsFileText() const override
    {
        // The line carries no section header, so it belongs to whichever section the base text
        // ends with.
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    // Index counts from 0: 0 is "Make" and 1 is "Ship". The box is looked up at each call, so a
    // chart rebuilt by a reload is clicked at its present position.
    void DoubleClickStage(int Index) const
    {
        // As the window system delivers it: a press and release, then the double click.
        const QPoint centre = window_->OrderChart->Stages.at(Index)->BoxRect.center();
        QTest::mouseClick(window_->imgOrderProgress, Qt::LeftButton, {}, centre);
        QTest::mouseDClick(window_->imgOrderProgress, Qt::LeftButton, {}, centre);
    }

    int product_ = 0;
    int order_ = 0;
};
} // namespace

TEST_F(OrderChartClicksTest, DoubleClickingTheLastStageCompletesTheOrderAndTakesItsStock)
{
    DoubleClickStage(1);
    // Each completed stage adds 1, so 2 means that ticking the last stage has completed the first
    // as well.
    EXPECT_EQ(Scalar("select State1Completed + State2Completed from States").toInt(), 2);
    EXPECT_EQ(Scalar("select OrderCompleted from Quillmark").toInt(), 1);
    EXPECT_EQ(Scalar("select StockLevel from Products").toInt(), 6);
    EXPECT_TRUE(window_->CurrentOrder->OrderCompleted);
}

TEST_F(OrderChartClicksTest, TheSummaryShowsTheOrderTheTickCompleted)
{
    // Overdue: red until the order is completed.
    window_->CurrentOrder->OrderDueDate = 46090;
    // The due date was changed only in memory, so the summary has to be drawn again before its
    // colour can be checked.
    window_->ShowOrderSummary();
    const QLabel* due = window_->tabOrderSummary->findChild<QLabel*>("lblOrderDueDate");
    EXPECT_EQ(due->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    DoubleClickStage(1);
    // The same label is read again with no refresh by the test, so the tick itself must have
    // updated the summary.
    EXPECT_EQ(due->palette().color(QPalette::WindowText), QColor(0x38, 0x61, 0xBE));
}

TEST_F(OrderChartClicksTest, TheSummariesFollowTheTick)
{
    const QTableWidget* financials = window_->tabFinancials->sgrdFinancialsSummary;
    const QTableWidget* stock = window_->tabStockLevels->Grid;
    // The one order in progress over all departments.
    const auto inProgress = [financials] {
        // The count follows the indent tag directly, so this matches only while exactly one order
        // is in progress.
        return financials->item(0, 0)->text().contains("In Progress<IND x=\"150\">1, ");
    };
    EXPECT_TRUE(inProgress());
    EXPECT_EQ(stock->item(0, 3)->text(), "10");
    DoubleClickStage(1);
    EXPECT_FALSE(inProgress());
    EXPECT_EQ(stock->item(0, 3)->text(), "6");
}

TEST_F(OrderChartClicksTest, AnOrderOnHoldIsRefusedOnceAndLeftAlone)
{
    window_->CurrentOrder->OrderOnHold = true;
    answerer_.Answer(mrOK);
    DoubleClickStage(0);
    // One double click arrives as several mouse events, yet the refusal must be shown once.
    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(Scalar("select State1Completed from States").toInt(), 0);
}

TEST_F(OrderChartClicksTest, AClickAfterAnotherUsersChangeOnlyReloadsTheOrders)
{
    window_->SharedDatabase = true;
    DatabaseLocation = DatabasePath(); // the window's start found none in its settings
    // A minute later than the window's load, so the notice written next counts as a newer change.
    Clock::SetFixed(FixedNow().addSecs(60));
    // Bob's notice is written straight to the file, which stands in for a second connection.
    ASSERT_TRUE(WriteUpdateNotice(LockFileName(DatabasePath()), "Bob", "Edit an Order"));

    // The reload frees the order that was double-clicked: nothing may touch it afterwards.
    answerer_.Answer(mrOK);
    DoubleClickStage(1);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("updated by another User"));
    // The first double click is spent on the reload: no stage is ticked and the stock stays at 10.
    EXPECT_EQ(Scalar("select State1Completed + State2Completed from States").toInt(), 0);
    EXPECT_EQ(Scalar("select StockLevel from Products").toInt(), 10);

    // The reloaded order takes the click as usual.
    DoubleClickStage(1);
    EXPECT_EQ(Scalar("select State1Completed + State2Completed from States").toInt(), 2);
    EXPECT_EQ(Scalar("select StockLevel from Products").toInt(), 6);
    // Still one message in total, so the notice already handled is not reported again.
    EXPECT_EQ(answerer_.Shown().size(), 1);
}

TEST_F(OrderChartClicksTest, TheStageUnderThePointerIsHighlightedOnThePicture)
{
    const auto moveTo = [this](const QPoint& At) {
        // A move with no button held is a plain hover. sendEvent returns after the handler has
        // run, so the picture fetched next already shows its effect.
        QMouseEvent move(QEvent::MouseMove, At, window_->imgOrderProgress->mapToGlobal(At),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window_->imgOrderProgress, &move);
        return window_->imgOrderProgress->pixmap().toImage();
    };
    const TGraphicalState& stage = *window_->OrderChart->Stages.at(0);
    // Taken before any move, as the picture to compare the highlight with.
    const QImage plain = window_->imgOrderProgress->pixmap().toImage();

    const QImage highlighted = moveTo(stage.BoxRect.center());
    EXPECT_NE(highlighted, plain);
    EXPECT_TRUE(stage.Highlighted);
    // Within the box nothing is drawn again; leaving it draws the box plainly.
    EXPECT_EQ(moveTo(stage.BoxRect.center() + QPoint(1, 0)), highlighted);
    // The corner point lies outside the stage's box, so moving there counts as leaving it.
    EXPECT_NE(moveTo(QPoint(1, 1)), highlighted);
    EXPECT_FALSE(stage.Highlighted);
}
