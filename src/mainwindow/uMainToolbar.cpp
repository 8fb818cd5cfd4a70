/*
 * Builds the toolbar and the account selector out of actions the window already owns. An action
 * shown in several places stays one object, so its text, enabled state and handler are shared with
 * the menus, and a change made there shows here too.
 */
#include "uMainToolbar.h"

#include "core/uTranslate.h"
#include "uEmailAccountLabel.h"
#include "uMain.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

void CreateEmailSelect(TfrmMainQML& Window)
{
    auto* corner = new QWidget(&Window);
    corner->setObjectName("pnlTopEmail");
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Window.imgTopEmail);

    auto* menu = new QMenu(&Window);
    menu->setObjectName("popupmenuEmailAccount");
    for (QAction* item : Window.tbiEmailAccount)
        menu->addAction(item);
    auto* button = new QToolButton(corner);
    button->setObjectName("btnEmailSelect");
    button->setArrowType(Qt::DownArrow);
    button->setAutoRaise(true);
    button->setToolTip(TranslateText("Select your Email Account"));
    // The menu is the connection's context, so the link ends if the menu is destroyed first. popup
    // returns at once instead of waiting for a choice.
    QObject::connect(button, &QToolButton::clicked, menu, [button, menu] {
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    });
    layout->addWidget(button);
    Window.menuBar()->setCornerWidget(corner);
}

} // namespace

void CreateMainToolbar(TfrmMainQML& Window)
{
    QToolBar* toolbar = Window.addToolBar(TranslateText("Main"));
    toolbar->setObjectName("tbMainToolbar");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setFloatable(false);
    toolbar->setMovable(false);
    // Items are looked up by name, so renaming one in the menus means changing it here as well.
    for (const char* name : {"tbiMenuNewOrder", "tbiNewQuote"})
        toolbar->addAction(Window.MenuItem(name));
    toolbar->addSeparator();
    for (const char* name : {"tbiMenuFeatureRequest", "tbiMenuWebUpdate"})
        toolbar->addAction(Window.MenuItem(name));
    CreateEmailSelect(Window);
}
