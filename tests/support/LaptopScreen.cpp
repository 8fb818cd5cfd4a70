/*
 * Checks that windows fit a small screen: one function tells whether the screen is big enough for
 * such a test, the other finds what sticks out.
 */
#include "LaptopScreen.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

bool OnALaptopScreen()
{
    // The available area leaves out panels, so a 1280x720 screen with a 40-pixel panel gives
    // false.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    return room.width() >= 1280 && room.height() >= 720;
}

::testing::AssertionResult WholeOnItsScreen(const QWidget& Window)
{
    const QRect room = Window.screen()->availableGeometry();
    QStringList outside;
    if (!room.contains(Window.frameGeometry()))
        outside << Window.objectName();
    for (const QAbstractButton* button : Window.findChildren<QAbstractButton*>()) {
        // findChildren also reaches buttons in dialogs owned by the window; those belong to
        // another window() and are skipped.
        if (!button->isVisible() || button->window() != &Window)
            continue;
        // Button positions are relative to their parent, so they are mapped to the global
        // coordinates room uses.
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!room.contains(place))
            outside << button->objectName() + " \"" + button->text() + "\"";
    }
    if (outside.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "outside the screen's " << room.width() << "x" << room.height() << ": "
           << outside.join(", ").toStdString();
}
