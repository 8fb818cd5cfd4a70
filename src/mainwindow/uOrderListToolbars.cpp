/*
 * Builds the two toolbars above the order tree, one with the hide, sort and sample items, the
 * other for searching. The actions and menus of the first bar and the search options menu must
 * already exist on the window; the search box, its label, Search Now and Clear are made here and
 * stored there for other code to use. Both bars are filled before the search is reset and are then
 * put at the top of the panel, whose layout must be a QBoxLayout.
 */
#include "uOrderListToolbars.h"

#include "uMain.h"
#include "uOrderSearchCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int SearchTermWidth = 160;

QToolBar* MakeToolbar(TfrmMainQML& Window, const char* Name)
{
    // The panel is the parent and so owns the toolbar.
    auto* toolbar = new QToolBar(Window.panPurchaseOrderTree);
    toolbar->setObjectName(Name);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setFloatable(false);
    toolbar->setMovable(false);
    return toolbar;
}

// A button for a menu: InstantPopup opens it on any click, MenuButtonPopup only on its arrow
// (a click on the button triggers the menu's own action).
QToolButton* MenuButton(QToolBar* Toolbar, QMenu* Menu, QToolButton::ToolButtonPopupMode Mode)
{
    auto* button = new QToolButton(Toolbar);
    // The menu's own action carries both the caption and the menu, so the button needs neither set
    // separately.
    button->setDefaultAction(Menu->menuAction());
    button->setPopupMode(Mode);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    Toolbar->addWidget(button);
    return button;
}

QAction* MakeItem(TfrmMainQML& Window, const char* Name, const char* Caption)
{
    // Owned by the window, so the item lives as long as the window whose pointer refers to it.
    auto* item = new QAction(Caption, &Window);
    item->setObjectName(Name);
    return item;
}

void FillOrdersList(TfrmMainQML& Window, QToolBar* Toolbar)
{
    Toolbar->addAction(Window.tbiShowCompletedOrders);
    Toolbar->addAction(Window.tbiShowCancelledOrders);
    MenuButton(Toolbar, Window.tbsMenuSort, QToolButton::InstantPopup);
    Toolbar->addAction(Window.tbiShowSampleOrders);
}

void FillSearchOrdersList(TfrmMainQML& Window, QToolBar* Toolbar)
{
    // The box while idle and the term's label while a search is in force share one place.
    auto* term = new QWidget(Toolbar);
    auto* termLayout = new QHBoxLayout(term);
    termLayout->setContentsMargins(0, 0, 0, 0);
    Window.txtSearchTerm = new QLineEdit(term);
    Window.txtSearchTerm->setObjectName("txtSearchTerm");
    Window.txtSearchTerm->setMinimumWidth(SearchTermWidth);
    Window.lblSearchTerm = new QLabel(term);
    Window.lblSearchTerm->setObjectName("lblSearchTerm");
    // The term is shown as typed, never read as markup.
    Window.lblSearchTerm->setTextFormat(Qt::PlainText);
    termLayout->addWidget(Window.txtSearchTerm);
    termLayout->addWidget(Window.lblSearchTerm);
    Toolbar->addWidget(term);
    // The window is the context object, so the connection ends with it and the captured reference
    // is not used after that.
    QObject::connect(Window.txtSearchTerm, &QLineEdit::returnPressed, &Window,
                     [&Window] { txtSearchTermEnter(Window); });

    Window.tbiSearchNow = MakeItem(Window, "tbiSearchNow", "Search Now...");
    QObject::connect(Window.tbiSearchNow, &QAction::triggered, &Window,
                     [&Window] { tbiSearchNowClick(Window); });
    QMenu* options = Window.tbsSearch;
    // value(0) gives nullptr for an empty menu, and inserting before nullptr appends, so the menu
    // need not hold any options yet.
    QAction* firstOption = options->actions().value(0);
    // Both inserts go before the same action, so the second lands after the first: Search Now, the
    // separator, then the options.
    options->insertAction(firstOption, Window.tbiSearchNow);
    options->insertSeparator(firstOption);
    // A click on the button beside its arrow triggers the menu's action, which does nothing by
    // itself; passing it on makes that click start the search.
    QObject::connect(options->menuAction(), &QAction::triggered, Window.tbiSearchNow,
                     &QAction::trigger);
    MenuButton(Toolbar, options, QToolButton::MenuButtonPopup);

    Window.tbiCancelSearch = MakeItem(Window, "tbiCancelSearch", "Clear");
    QObject::connect(Window.tbiCancelSearch, &QAction::triggered, &Window,
                     [&Window] { tbiCancelSearchClick(Window); });
    Toolbar->addAction(Window.tbiCancelSearch);
}

} // namespace

void CreateOrderListToolbars(TfrmMainQML& Window)
{
    Window.tbOrdersList = MakeToolbar(Window, "tbOrdersList");
    FillOrdersList(Window, Window.tbOrdersList);
    Window.tbSearchOrdersList = MakeToolbar(Window, "tbSearchOrdersList");
    FillSearchOrdersList(Window, Window.tbSearchOrdersList);
    // Called only now because the search widgets and actions do not exist until the second bar has
    // been filled.
    ResetOrderSearch(Window);

    auto* layout = qobject_cast<QBoxLayout*>(Window.panPurchaseOrderTree->layout());
    // Positions 0 and 1 put both bars ahead of whatever the panel already holds, the search bar
    // second.
    layout->insertWidget(0, Window.tbOrdersList);
    layout->insertWidget(1, Window.tbSearchOrdersList);
}
