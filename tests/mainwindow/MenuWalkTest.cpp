#include "core/uTarnwellShow.h"
#include "LaptopScreen.h"
#include "maintenance/uExceptionHandler.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"

#include <algorithm>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

namespace {

// Items that by design leave nothing to see when chosen again; their effect is tested where
// the command is.
const QSet<QString> QuietByDesign = {
    // The account already in use.
    "tbiEmailAccount1",
    // Reads the list again: the same orders, in the same tree.
    "tbiRefreshDatabase",
};

// What a command can be seen to do from outside: a window shown, a file or address handed
// to the desktop, a tick moved, the order tree changed.
struct TSeen {
    int Shown = 0;
    int Opened = 0;
    int Windows = 0;
    QString Ticks;
    QString Tree;

    bool operator==(const TSeen&) const = default;
};

QString TreeTexts(const TfrmMainQML& Window)
{
    QStringList texts;
    for (int i = 0; i < OrderTreeRows::Count(Window); ++i)
        texts << OrderTreeRows::Cell(OrderTreeRows::At(Window, i), 0);
    return texts.join('|');
}

int VisibleWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [](const QWidget* Window) { return Window->isVisible(); }));
}

class MenuWalkTest : public MainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann", "Co");
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"},
                                         {"OrderCreationDate", 46090},
                                         {"OrderDueDate", 46100}});
        WriteSettingsFile();
        CreateAndShow();
        // Made beside the main window, as the program makes it.
        problemReport_ = std::make_unique<TfrmExceptionHandler>(*window_, [] {});
        frmExceptionHandler = problemReport_.get();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    void TearDown() override
    {
        frmExceptionHandler = nullptr;
        problemReport_.reset();
        MainWindowFixture::TearDown();
    }

    // Every item of the menu bar, the toolbars and the popups, each once.
    QList<QAction*> Items() const
    {
        QList<QAction*> items;
        const auto add = [&items](const QList<QAction*>& Actions) {
            for (QAction* action : Actions)
                if (!action->isSeparator() && !action->menu() &&
                    !qobject_cast<QWidgetAction*>(action) && !items.contains(action))
                    items << action;
        };
        for (const QMenu* menu : window_->findChildren<QMenu*>())
            add(menu->actions());
        for (const QToolBar* toolbar : window_->findChildren<QToolBar*>())
            add(toolbar->actions());
        // One already ticked in its group is chosen after another of its group.
        std::stable_partition(items.begin(), items.end(), [](const QAction* Item) {
            return !(Item->isChecked() && Item->actionGroup() &&
                     Item->actionGroup()->isExclusive());
        });
        return items;
    }

    TSeen Seen() const
    {
        TSeen seen;
        seen.Shown = shown_;
        seen.Opened = int(opened_.size());
        seen.Windows = VisibleWindows();
        for (const QAction* item : items_)
            if (item->isCheckable())
                seen.Ticks += item->isChecked() ? '1' : '0';
        seen.Tree = TreeTexts(*window_);
        return seen;
    }

    void SelectTheOrder() const
    {
        if (OrderTreeRows::Count(*window_) > 0)
            OrderTreeRows::Select(*window_, 0);
    }

    void CloseNewWindows(const QWidgetList& Before) const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !Before.contains(window) && window != window_.get())
                window->close();
        QApplication::processEvents();
    }

    std::unique_ptr<TfrmExceptionHandler> problemReport_;
    int order_ = 0;
    int shown_ = 0;
    // Every item in the order walked, fixed at the start.
    QList<QAction*> items_;
};

TEST_F(MenuWalkTest, EveryItemRunsItsCommandOrIsDisabledWithAReadmeLine)
{
    ModalHost::SetAnswerer([this](QDialog&) -> std::optional<int> {
        ++shown_;
        return mrCancel;
    });
    window_->show();
    // Its lines wrap anywhere.
    const QString readme =
        QString::fromUtf8(ReadFile(TestDataPath("../../README.md"))).simplified();
    ASSERT_FALSE(readme.isEmpty());
    QStringList ran;
    items_ = Items();
    for (QAction* item : items_) {
        const QString name = item->objectName();
        const QString caption = item->text().remove('&');
        if (!item->isVisible() || name == "tbiExit")
            continue;
        if (!item->isEnabled()) {
            EXPECT_TRUE(readme.contains("\"" + caption + "\""))
                << name.toStdString() << " is disabled, and the README does not say so";
            continue;
        }
        SelectTheOrder();
        const QWidgetList before = QApplication::topLevelWidgets();
        const TSeen was = Seen();
        item->trigger();
        QApplication::processEvents();
        if (!QuietByDesign.contains(name)) {
            EXPECT_FALSE(Seen() == was) << name.toStdString() << " did nothing to be seen";
        }
        EXPECT_FALSE(ModalFormOpen()) << name.toStdString();
        ASSERT_TRUE(window_->isVisible()) << name.toStdString();
        CloseNewWindows(before);
        ran << name;
    }
    EXPECT_GT(ran.size(), 60) << ran.join(' ').toStdString();

    window_->MenuItem("tbiExit")->trigger();
    EXPECT_FALSE(window_->isVisible());
}

// Every window an item opens, and every message it shows, comes up whole on a laptop's
// screen with all its buttons.
TEST_F(MenuWalkTest, OnALaptopScreenEveryWindowTheItemsOpenIsWholeOnIt)
{
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    QStringList seen;
    ModalHost::SetAnswerer([&seen](QDialog& Dialog) -> std::optional<int> {
        Dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(WholeOnItsScreen(Dialog)) << Dialog.objectName().toStdString();
        seen << Dialog.objectName();
        Dialog.hide();
        return mrCancel;
    });
    window_->show();
    for (QAction* item : Items()) {
        if (!item->isVisible() || !item->isEnabled() || item->objectName() == "tbiExit")
            continue;
        SCOPED_TRACE(item->objectName().toStdString());
        SelectTheOrder();
        const QWidgetList before = QApplication::topLevelWidgets();
        item->trigger();
        QApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !before.contains(window) && window != window_.get()) {
                EXPECT_TRUE(WholeOnItsScreen(*window)) << window->objectName().toStdString();
            }
        }
        CloseNewWindows(before);
    }
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 30) << seen.join(' ').toStdString();
}

} // namespace
