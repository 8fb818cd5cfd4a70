#include "WindowRules.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace WindowRules {
namespace {

constexpr char EscapeButtonProperty[] = "escapeButton";
constexpr char OwnEscapeProperty[] = "ownEscape";

// Their Cancel or Close answers Escape, and they hold nothing the user would lose by it.
bool IsQtStandardDialog(const QDialog& Dialog)
{
    for (const char* name : {"QFileDialog", "QInputDialog", "QMessageBox", "QProgressDialog",
                             "QErrorMessage", "QColorDialog", "QFontDialog", "QAbstractPrintDialog",
                             "QPageSetupDialog", "QPrintPreviewDialog"})
        if (Dialog.inherits(name))
            return true;
    return false;
}

// The button is looked for when the key comes, so one freed before its dialog is never used.
QAbstractButton* EscapeButtonOf(const QDialog& Dialog)
{
    for (QAbstractButton* button : Dialog.findChildren<QAbstractButton*>())
        if (button->window() == &Dialog && button->property(EscapeButtonProperty).toBool())
            return button;
    return nullptr;
}

bool AnswerEscape(QObject* Receiver, QKeyEvent& Event)
{
    auto* dialog = qobject_cast<QDialog*>(Receiver);
    if (!dialog || !dialog->isWindow() || !Event.matches(QKeySequence::Cancel))
        return false;
    if (dialog->property(OwnEscapeProperty).toBool() || IsQtStandardDialog(*dialog))
        return false;
    QAbstractButton* button = EscapeButtonOf(*dialog);
    if (button && button->isVisibleTo(dialog) && button->isEnabled())
        button->click();
    Event.accept();
    return true;
}

// Return, or Enter on the keypad, with no other modifier: the keys a dialog takes for its
// default button.
bool IsEnter(const QKeyEvent& Event)
{
    return (Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter) &&
           (Event.modifiers() == Qt::NoModifier ||
            (Event.key() == Qt::Key_Enter && Event.modifiers() == Qt::KeypadModifier));
}

// Taken here, before the button's own handling and the dialog's default button, so exactly
// one button answers the key; a held key does not press it again and again.
bool AnswerEnter(QObject* Receiver, QKeyEvent& Event)
{
    auto* button = qobject_cast<QPushButton*>(Receiver);
    if (!button || !IsEnter(Event))
        return false;
    if (!Event.isAutoRepeat() && button->isVisible() && button->isEnabled())
        button->click();
    Event.accept();
    return true;
}

QMargins MarginsBetween(const QRect& Outer, const QRect& Inner)
{
    return {Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
            Outer.bottom() - Inner.bottom()};
}

// A window's frame is known only once the window manager has drawn it; until then another
// framed window of the program tells what it will be.
QMargins FrameOf(const QWidget& Window)
{
    if (Window.frameGeometry() != Window.geometry())
        return MarginsBetween(Window.frameGeometry(), Window.geometry());
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &Window || !other->isVisible() || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        if (other->frameGeometry() != other->geometry())
            return MarginsBetween(other->frameGeometry(), other->geometry());
    }
    return {};
}

QScreen* ScreenOf(const QWidget& Window)
{
    if (Window.testAttribute(Qt::WA_Moved))
        if (QScreen* screen = QGuiApplication::screenAt(Window.geometry().center()))
            return screen;
    // A dialog not yet placed comes up over its owner.
    if (const QWidget* owner = Window.parentWidget())
        return owner->window()->screen();
    return Window.screen();
}

// The start of a span of Length placed within [First, First + Room), as near to Start as it
// can be; at First when it is longer than the room.
int StartWithin(int Start, int Length, int First, int Room)
{
    return std::max(First, std::min(Start, First + Room - Length));
}

void FitToScreen(QDialog& Dialog)
{
    if (Dialog.isMaximized() || Dialog.isFullScreen() || Dialog.isMinimized())
        return;
    QScreen* screen = ScreenOf(Dialog);
    if (!screen)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(FrameOf(Dialog));
    const QSize size = Dialog.size().boundedTo(room.size()).expandedTo(Dialog.minimumSize());
    const bool placed = Dialog.testAttribute(Qt::WA_Moved);
    if (size != Dialog.size()) {
        // Qt would centre it by a frame the window manager has not drawn yet, and the title
        // bar of a dialog as high as the screen would end above its edge.
        if (!placed) {
            Dialog.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
            return;
        }
        Dialog.resize(size);
    }
    // One not yet placed is centred over its owner, within the screen, as it shows.
    if (!placed)
        return;
    const QRect place = Dialog.geometry();
    if (room.contains(place))
        return;
    Dialog.setGeometry(StartWithin(place.left(), place.width(), room.left(), room.width()),
                       StartWithin(place.top(), place.height(), room.top(), room.height()),
                       place.width(), place.height());
}

class TWindowRulesFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            auto& key = *static_cast<QKeyEvent*>(Event);
            return AnswerEscape(Watched, key) || AnswerEnter(Watched, key);
        }
        if (Event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(Watched); dialog && dialog->isWindow())
                FitToScreen(*dialog);
        return false;
    }
};

} // namespace

void Install(QApplication& Application)
{
    Application.installEventFilter(new TWindowRulesFilter(&Application));
}

void SetEscapeButton(QDialog& Dialog, QAbstractButton& Button)
{
    for (QAbstractButton* button : Dialog.findChildren<QAbstractButton*>())
        if (button->window() == &Dialog)
            button->setProperty(EscapeButtonProperty, QVariant());
    Button.setProperty(EscapeButtonProperty, true);
}

void KeepOwnEscape(QDialog& Dialog)
{
    Dialog.setProperty(OwnEscapeProperty, true);
}

} // namespace WindowRules
