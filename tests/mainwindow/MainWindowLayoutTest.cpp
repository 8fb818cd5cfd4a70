/*
 * Checks the main window's geometry at several sizes, from 1024 by 700 up to a large screen.
 * ShowAt shows and resizes the window and lets the layout settle; the helpers then measure tabs,
 * columns and panes as the widgets report them. Much of it concerns the order tree: the Order
 * column must fit its widest number, the Name column takes what is left, and no sideways scrolling
 * may result. The last tests maximise the window and are skipped on a screen smaller than a
 * laptop's.
 */
#include "core/uOrderListModel.h"
#include "LaptopScreen.h"
#include "mainwindow/uChartBackground.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSampleOrders.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"

#include <algorithm>
#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVariantMap>

namespace {

// The main window's panes, tabs and toolbars at the sizes a user's screen gives it, showing
// the sample orders a new user sees.
class MainWindowLayoutTest : public MainWindowFixture {
protected:
    // The sample orders can be switched on only once the first load has run. The assertion makes
    // sure they are there, since several tests need rows to measure.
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
        // Resizing only queues layout work, and widths read before the events are processed would
        // be the old ones.
        QCoreApplication::processEvents();
        // The showing asked for the start again; it ran already.
        window_->tmrLoadOrders->stop();
    }

    // Widgets with different parents have positions that cannot be compared. Mapped to the window,
    // their rectangles can be tested for containment and overlap.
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
            // The tab must be wider than its text by at least 8 pixels, so a text that just
            // touches the edges fails too.
            EXPECT_GE(Bar.tabRect(tab).width(), metrics.horizontalAdvance(Bar.tabText(tab)) + 8);
            EXPECT_TRUE(Bar.rect().contains(Bar.tabRect(tab)));
        }
        for (const QToolButton* scroll : Bar.findChildren<QToolButton*>())
            EXPECT_FALSE(scroll->isVisible());
    }

    int ColumnWidth(int Column) const { return window_->treePurchaseOrders->columnWidth(Column); }

    // What the columns beside Name take, as the view has drawn them.
    int OtherColumnsWidth() const
    {
        const QTreeView* tree = window_->treePurchaseOrders;
        int width = 0;
        for (int column = 0; column < tree->model()->columnCount(); ++column) {
            // A hidden column takes no room, so it must not be counted against the Name column.
            if (column != OrderTreeColumn::Name && !tree->isColumnHidden(column))
                width += tree->columnWidth(column);
        }
        return width;
    }

    // The order list shows its numbers whole and its names without scrolling sideways.
    void ExpectWholeOrderList() const
    {
        ASSERT_GT(OrderTreeRows::Count(*window_), 0);
        EXPECT_GT(ColumnWidth(OrderTreeColumn::Name), 100);
        EXPECT_GE(ColumnWidth(OrderTreeColumn::Order), WidestNumberCell());
        // A scroll bar whose maximum is 0 has nowhere to go, which means that all the columns fit
        // into the view.
        EXPECT_EQ(window_->treePurchaseOrders->horizontalScrollBar()->maximum(), 0);
    }

    // The widest Order cell of the shown orders and of their item rows made so far, as the
    // rich-text cell asks.
    int WidestNumberCell() const
    {
        const QTreeView* tree = window_->treePurchaseOrders;
        const QAbstractItemModel* model = tree->model();
        int widest = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex order = model->index(row, 0);
            // The size hint is what the cell would like to have, whatever the column's present
            // width, so it can show that a column is too narrow.
            widest = std::max(
                widest,
                tree->sizeHintForIndex(order.siblingAtColumn(OrderTreeColumn::Order)).width());
            // Item rows lie one level below their order and share its Order column, so a long text
            // there widens the column as a number does.
            for (int item = 0; item < model->rowCount(order); ++item)
                widest = std::max(widest, tree->sizeHintForIndex(
                                                  model->index(item, OrderTreeColumn::Order, order))
                                              .width());
        }
        return widest;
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
        // Actions hidden in the present state have no visible button to measure.
        if (!item->isVisible())
            continue;
        SCOPED_TRACE(item->text().toStdString());
        const QWidget* button = toolbar->widgetForAction(item);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(toolbar->rect().contains(button->geometry()));
    }
    // Qt gives a toolbar this button for the items that do not fit. It may be missing or hidden,
    // but not visible.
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
        // Starting at i + 1 compares each pair once and never a pane with itself: six pairs for
        // the four panes.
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

TEST_F(MainWindowLayoutTest, TheNumberColumnShowsItsWidestNumberWhole)
{
    const int customer = AddTestCustomer("Ann Carter", "Carter Electronics");
    const int product = AddTestProduct("XL-1");
    const int large = AddTestOrder(customer, {{"CustomerOrderNo", "110/9476-0738"},
                                              {"InternalOrderNo", "W-1"},
                                              {"OrderCurrency", QString(QChar(0xA3))}});
    AddTestItem(large, product, {{"Quantity", 12}, {"Price", 98765.43}});
    ShowAt({1024, 700});
    // The order was stored after the window had loaded, so it has to be read in before its number
    // can be measured.
    window_->ReloadOrders();
    // Changes the number in the database, reads the order again and redraws its node, the way an
    // edit reaches the tree without a full rebuild. The column name is put in as text because SQL
    // can bind values only.
    const auto renumber = [&](const char* Column, const QString& Number) {
        Exec(QString("UPDATE Quillmark SET %1 = :p_Number WHERE OrderID = :p_OrderID").arg(Column),
             {{"p_Number", Number}, {"p_OrderID", large}});
        TOrder& order = *window_->OrderByID(large);
        ASSERT_TRUE(window_->ReloadOrderById(large, order));
        window_->UpdateOrderNode(order);
    };
    const auto findFast = [this](const QString& Term) {
        window_->txtOrderTreeFindFast->setText(Term);
        window_->btnOrderTreeSearchClick();
    };

    // As wide as the widest cell, no wider, and never narrower than it always was.
    const auto expectWhole = [this](const char* After) {
        SCOPED_TRACE(After);
        QCoreApplication::processEvents();
        const int widest = WidestNumberCell();
        EXPECT_GE(ColumnWidth(OrderTreeColumn::Order), widest);
        EXPECT_LE(ColumnWidth(OrderTreeColumn::Order), std::max(80, widest + 2));
        EXPECT_GE(ColumnWidth(OrderTreeColumn::Order), 80);
    };
    expectWhole("loaded");

    const int added = AddTestOrder(customer, {{"CustomerOrderNo", "110/9476-0738-0002/B"}});
    ASSERT_NE(window_->ListNewOrder(added), nullptr);
    expectWhole("an order with a longer number added");
    // The longest number leaves the list here, so a column that only ever grew would now be too
    // wide and fail.
    ASSERT_NE(window_->UnlistOrder(added), nullptr);
    expectWhole("that order unlisted");
    renumber("CustomerOrderNo", "110/9476-0738-0002/WW");
    expectWhole("a number edited longer");

    findFast("Hayes");
    expectWhole("the quick find left the short numbers");
    // The edited order is hidden by the quick find at this point. Its longer number must still be
    // counted once the find is emptied and the order comes back.
    renumber("CustomerOrderNo", "110/9476-0738-0002/WWW");
    findFast(QString());
    expectWhole("the quick find emptied after an order it hid was edited");

    renumber("InternalOrderNo", "WO/2026/0001-WWW");
    // Only takes effect with the rebuild that follows, which then shows InternalOrderNo in the
    // Order column in place of the customer's number.
    window_->UseInternalOrderNumber = true;
    window_->BuildOrderTree();
    expectWhole("our own numbers shown");
    window_->OrderTreeTabs->setCurrentIndex(2);
    expectWhole("the quotations tab");
    window_->OrderTreeTabs->setCurrentIndex(1);
    expectWhole("the orders tab");

    window_->PriceFormat = "#,##0.0000000000";
    window_->BuildOrderTree();
    // The item row has to exist before measuring, because WidestNumberCell walks only the rows the
    // model holds.
    ASSERT_EQ(OrderTreeRows::ItemCount(*window_, window_->OrderNode(large)), 1);
    expectWhole("an order's items shown, their prices to ten places");

    // A number longer than the pane holds leaves the names their least width.
    renumber("InternalOrderNo", QString(120, QChar('W')));
    const int tree = window_->treePurchaseOrders->width();
    EXPECT_EQ(ColumnWidth(OrderTreeColumn::Name), 100);
    EXPECT_EQ(ColumnWidth(OrderTreeColumn::Name) + OtherColumnsWidth(), tree - 30);
}

TEST_F(MainWindowLayoutTest, TheNamesTakeWhatTheOtherColumnsLeave)
{
    struct Case {
        const char* What;
        QSize Window;
        // The order list's share of the window, its least when 0.
        double Share;
    };
    const Case cases[] = {
        {"first size", {1024, 700}, 0.35},
        {"maximised", {1366, 768}, 0.35},
        {"large", {1920, 1200}, 0.35},
        {"the splitter moved far left", {1024, 700}, 0},
    };
    const QTreeView* tree = window_->treePurchaseOrders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ShowAt(c.Window);
        // For the first size this asks for 358 pixels (0.35 of 1024) beside 1024. The splitter
        // fits the two to its own width, so the checks below start from the width the tree really
        // got.
        window_->AdvSplitter2->setSizes({int(c.Share * c.Window.width()), c.Window.width()});
        QCoreApplication::processEvents();
        // The narrow columns are drawn as narrow as they are counted.
        EXPECT_EQ(ColumnWidth(OrderTreeColumn::Spacer), 10);
        EXPECT_EQ(ColumnWidth(OrderTreeColumn::UnpaidImage), 18);
        EXPECT_EQ(ColumnWidth(OrderTreeColumn::MemoImage), 18);
        // With a tree of 400 and 150 for the other columns, Name gets 400 - 150 - 30 = 220. With a
        // tree of 250 only 70 would be left, so the least width of 100 holds.
        EXPECT_EQ(ColumnWidth(OrderTreeColumn::Name),
                  std::max(100, tree->width() - OtherColumnsWidth() - 30));
    }
}

TEST_F(MainWindowLayoutTest, TheStatusImagesShowWholeInTheirNarrowColumns)
{
    ShowAt({1024, 700});
    // A selected row is painted in the highlight colour, and the picture below is compared on the
    // plain base colour.
    OrderTreeRows::Unselect(*window_);
    QCoreApplication::processEvents();
    const QTreeView* tree = window_->treePurchaseOrders;
    static const QRegularExpression source(R"re(src="([^"]+)")re");
    for (const int column : {OrderTreeColumn::UnpaidImage, OrderTreeColumn::MemoImage}) {
        SCOPED_TRACE(column);
        const QModelIndex cell = OrderTreeRows::At(*window_, 0).siblingAtColumn(column);
        // The cell holds rich text, and the name of its image stands in the src attribute.
        const QString name = source.match(cell.data().toString()).captured(1);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(tree->palette().color(QPalette::Base));
        // Builds the expected picture from the same image source rich text uses. The painter is a
        // temporary, so it has finished with the image by the end of this statement.
        QPainter(&image).drawPixmap(
            0, 0, QTextDocument::defaultResourceProvider()(QUrl(name)).value<QPixmap>());
        const QImage shown = tree->viewport()
                                 ->grab(tree->visualRect(cell))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.width(), 18);
        bool whole = false;
        // The image may sit anywhere in the cell, so every position is tried until one matches.
        // Across 18 pixels a 16 pixel image has three places, x = 0, 1 and 2; an image cut off at
        // an edge matches at none.
        for (int x = 0; x + 16 <= shown.width() && !whole; ++x) {
            for (int y = 0; y + 16 <= shown.height() && !whole; ++y)
                whole = shown.copy(x, y, 16, 16) == image;
        }
        EXPECT_TRUE(whole) << name.toStdString();
    }
}

TEST_F(MainWindowLayoutTest, TheOrderListNeverScrollsSideways)
{
    for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        ShowAt(size);
        ExpectWholeOrderList();
    }
}

TEST_F(MainWindowLayoutTest, OnALaptopScreenTheMaximisedOrderListNeverScrollsSideways)
{
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    window_->showMaximized();
    QCoreApplication::processEvents();
    // The window is maximised here without ShowAt, so the start asked for by showing it has to be
    // stopped in the test itself.
    window_->tmrLoadOrders->stop();
    // Ends the test if the window system did not really maximise the window, since the width
    // checked next would then be the wrong one.
    ASSERT_EQ(window_->frameGeometry().size(), window_->screen()->availableGeometry().size());
    ExpectWholeOrderList();
}

// An order whose every text is as long as the database holds leaves the maximised window as it
// was: no wider than the screen, the order list its width, the Summary tab's values within it.
TEST_F(MainWindowLayoutTest, OnALaptopScreenAnOrderOfLongValuesLeavesTheWindowAsItWas)
{
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    // W is among the widest letters, so 255 of them ask for far more room than the screen has.
    const QString longValue(255, QChar('W'));
    QVariantMap customer;
    for (const char* column :
         {"EmailAddress", "AccountNumber", "Address1", "City", "WorkPhone", "FaxNumber", "WebSite"})
        customer[column] = longValue;
    QVariantMap order;
    for (const char* column : {"CustomerOrderNo", "InternalOrderNo", "CustomerReference",
                               "PaymentMethod", "QuoteNumber", "OrderNoteEntry"})
        order[column] = longValue;
    order["OrderCurrency"] = QString(50, QChar('W'));
    const int added = AddTestOrder(AddTestCustomer(longValue, longValue, customer), order);
    AddTestItem(added, AddTestProduct(longValue, {{"Description", longValue}}),
                {{"Quantity", 1}, {"Price", 10.0}});
    window_->showMaximized();
    QCoreApplication::processEvents();
    window_->tmrLoadOrders->stop();
    ASSERT_NE(window_->ListNewOrder(added), nullptr);
    // Another row is selected while the window and the list are measured, so the sizes below are
    // those from before the long values are shown.
    OrderTreeRows::Select(*window_, OrderTreeRows::At(*window_, 0));
    QCoreApplication::processEvents();
    const QRect window = window_->frameGeometry();
    const int orderList = window_->panPurchaseOrderTree->width();

    OrderTreeRows::Select(*window_, OrderTreeRows::Of(*window_, added));
    // Handling one round of layout events can post further ones, so several rounds are run before
    // the sizes are read again.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    // Makes sure that the long order is the one on display, as unchanged sizes would otherwise
    // prove nothing.
    ASSERT_EQ(window_->CurrentOrder->OrderID, added);
    EXPECT_EQ(window_->frameGeometry(), window);
    EXPECT_TRUE(window_->screen()->availableGeometry().contains(window_->frameGeometry()));
    EXPECT_EQ(window_->panPurchaseOrderTree->width(), orderList);
    const auto* summary = window_->pgcOrderSummary->findChild<QScrollArea*>("scrlOrderSummary");
    EXPECT_EQ(summary->horizontalScrollBar()->maximum(), 0);
}

} // namespace
