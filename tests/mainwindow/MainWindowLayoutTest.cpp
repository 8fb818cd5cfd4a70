#include "core/uOrderListModel.h"
#include "mainwindow/uChartBackground.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSampleOrders.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The main window's panes, tabs and toolbars at the sizes a user's screen gives it, showing
// the sample orders a new user sees.
class MainWindowLayoutTest : public MainWindowFixture {
protected:
    void StartWindow() override
    {
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ToggleSampleOrders(*window_);
        ASSERT_TRUE(window_->DemoEntryAdded);
    }

    void ShowAt(QSize Size) const
    {
        window_->show();
        window_->resize(Size);
        QCoreApplication::processEvents();
        // The showing asked for the start again; it ran already.
        window_->tmrLoadOrders->stop();
    }

    QRect InWindow(const QWidget* Widget) const
    {
        return {Widget->mapTo(window_.get(), QPoint()), Widget->size()};
    }

    // Every tab of the bar shows its whole text: none is cut short, and none lies beyond the
    // bar's end, behind scroll buttons.
    static void ExpectWholeTabs(const QTabBar& Bar)
    {
        const QFontMetrics metrics(Bar.font());
        for (int tab = 0; tab < Bar.count(); ++tab) {
            SCOPED_TRACE(Bar.tabText(tab).toStdString());
            EXPECT_GE(Bar.tabRect(tab).width(), metrics.horizontalAdvance(Bar.tabText(tab)) + 8);
            EXPECT_TRUE(Bar.rect().contains(Bar.tabRect(tab)));
        }
        for (const QToolButton* scroll : Bar.findChildren<QToolButton*>())
            EXPECT_FALSE(scroll->isVisible());
    }
};

TEST_F(MainWindowLayoutTest, TheOrderListTakesItsShareOfAWiderWindow)
{
    const auto nameWidth = [this] {
        return window_->treePurchaseOrders->columnWidth(OrderTreeColumn::Name);
    };
    ShowAt({1024, 700});
    const int first = window_->panPurchaseOrderTree->width();
    const int firstName = nameWidth();
    // As wide as it has always been at the first size.
    EXPECT_GE(first, 340);
    ShowAt({1600, 1000});
    const int gained = window_->panPurchaseOrderTree->width() - first;
    EXPECT_GE(gained, 150);
    // The names and item texts have the room the list gained.
    EXPECT_EQ(nameWidth() - firstName, gained);
}

TEST_F(MainWindowLayoutTest, EveryTabAndToolbarItemShowsInFull)
{
    ShowAt({1280, 800});
    ExpectWholeTabs(*window_->pgcInfo->tabBar());
    ExpectWholeTabs(*window_->pgcOrderSummary->tabBar());

    QToolBar* toolbar = window_->tbOrdersList;
    for (QAction* item : toolbar->actions()) {
        if (!item->isVisible())
            continue;
        SCOPED_TRACE(item->text().toStdString());
        const QWidget* button = toolbar->widgetForAction(item);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(toolbar->rect().contains(button->geometry()));
    }
    const auto* overflow = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
}

TEST_F(MainWindowLayoutTest, AtTheFirstSizeThePanesFitWithoutOverlapping)
{
    ShowAt({1024, 700});
    EXPECT_EQ(window_->size(), QSize(1024, 700));
    const QWidget* panes[] = {window_->panPurchaseOrderTree, window_->imgMiddleBottom,
                              window_->pgcOrderSummary, window_->pgcInfo};
    const QRect central = InWindow(window_->centralWidget());
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        SCOPED_TRACE(panes[i]->objectName().toStdString());
        EXPECT_TRUE(central.contains(InWindow(panes[i])));
        for (std::size_t j = i + 1; j < std::size(panes); ++j)
            EXPECT_FALSE(InWindow(panes[i]).intersects(InWindow(panes[j])))
                << panes[j]->objectName().toStdString();
    }
    // The customer's fields and the customers list both show without scrolling.
    for (const QWidget* group :
         {window_->tabCustomerList->panSupplierInfo, window_->tabCustomerList->panSupplierList})
        EXPECT_TRUE(InWindow(window_->pgcInfo).contains(InWindow(group)))
            << group->objectName().toStdString();
}

} // namespace
