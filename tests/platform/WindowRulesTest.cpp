/*
 * Shows real dialogs, sends them key events and then looks at visibility, result, press counts and
 * geometry. Most cases build a fresh dialog, so no focus, default button or result carries over
 * from one to the next. Escape is the one rule a dialog sets for itself, through SetEscapeButton
 * or KeepOwnEscape; for Enter and the first size a test does no more than show the dialog. The
 * widgets need a QApplication to exist before a test starts.
 */
#include "WindowRules.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

// The rules the application object keeps for every window: Escape, Enter and the first size.
namespace {

// A dialog holding typed text, with a Cancel that closes it with 2.
class TTypedDialog : public QDialog {
public:
    // The 2 differs from QDialog's Rejected (0) and Accepted (1), so a result of 2 proves that
    // Cancel was clicked and that the dialog was not simply rejected.
    TTypedDialog()
        : Field(new QLineEdit("typed", this))
        , Cancel(new QPushButton("Cancel", this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Field);
        layout->addWidget(Cancel);
        connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });
    }

    // Both widgets are children of the dialog, which deletes them; the pointers are good only
    // while it lives.
    QLineEdit* Field;
    QPushButton* Cancel;
};

// A dialog's three buttons beside a field, each counting its presses.
class TButtonsDialog : public QDialog {
public:
    TButtonsDialog()
        : Field(new QLineEdit("typed", this))
        , Help(new QPushButton("Help", this))
        , Next(new QPushButton("Next >>", this))
        , Finish(new QPushButton("Finish", this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Field);
        for (QPushButton* button : {Help, Next, Finish}) {
            // Push buttons in a QDialog are auto-default from the start, and the dialog would then
            // make one of them its default. With that off, a dialog has a default button only
            // where a case sets one, which is why Enter in the field presses nothing in the plain
            // case.
            button->setAutoDefault(false);
            layout->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, button] { ++Presses[button]; });
        }
    }

    QLineEdit* Field;
    QPushButton* Help;
    QPushButton* Next;
    QPushButton* Finish;
    // Filled on the first press. Looking up a button that was never pressed adds it with 0, so the
    // tests can read the counts without a check.
    std::map<const QPushButton*, int> Presses;
};

// The area left free by task bars and the like on the primary screen, in the same coordinates as a
// window's frame geometry.
QRect Room()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(WindowRulesTest, EscapePressesOnlyTheButtonADialogNamesForIt)
{
    const struct {
        const char* Case;
        std::function<void(TTypedDialog&)> Prepare;
        bool Closes;
        int Result;
    } cases[] = {
        {"no button named", [](TTypedDialog&) {}, false, 0},
        {"Cancel named",
         [](TTypedDialog& Dialog) { WindowRules::SetEscapeButton(Dialog, *Dialog.Cancel); }, true,
         2},
        {"Cancel named but disabled",
         [](TTypedDialog& Dialog) {
             // The button is disabled after it has been named, so what counts is its state when
             // the key arrives. Escape then does nothing at all and does not fall back to closing
             // the dialog.
             WindowRules::SetEscapeButton(Dialog, *Dialog.Cancel);
             Dialog.Cancel->setEnabled(false);
         },
         false, 0},
        {"its own Escape kept", [](TTypedDialog& Dialog) { WindowRules::KeepOwnEscape(Dialog); },
         true, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        // Escape must act alike wherever the focus is. A key the field does not use goes on to its
        // parent, so both runs are to end the same way.
        for (const bool inField : {false, true}) {
            SCOPED_TRACE(std::string(c.Case) + (inField ? ", in the field" : ", in the dialog"));
            TTypedDialog dialog;
            c.Prepare(dialog);
            dialog.show();
            // Gives the dialogs that stay open a known result. As Rejected is 0 too, visibility
            // alone tells an Escape that closed the dialog from one that did nothing.
            dialog.setResult(0);
            QTest::keyClick(inField ? static_cast<QWidget*>(dialog.Field) : &dialog,
                            Qt::Key_Escape);
            EXPECT_EQ(dialog.isVisible(), !c.Closes);
            EXPECT_EQ(dialog.result(), c.Result);
            EXPECT_EQ(dialog.Field->text(), "typed");
        }
    }
}

// Enter on a focused push button presses that button once, whatever the dialog's default;
// Enter in a field keeps to the default button, as it always has.
TEST(WindowRulesTest, EnterPressesTheFocusedButtonOnce)
{
    using TPick = QWidget* (*)(TButtonsDialog&);
    // Each lambda in Focus states QWidget* as its return type because a function pointer needs an
    // exact match, and the members are pointers to derived classes. The three numbers are the
    // presses expected of Help, Next and Finish, in that order.
    const struct {
        const char* Case;
        TPick Focus;
        std::function<void(TButtonsDialog&)> Prepare;
        int Help, Next, Finish;
    } cases[] = {
        {"Next", [](TButtonsDialog& D) -> QWidget* { return D.Next; }, [](TButtonsDialog&) {}, 0, 1,
         0},
        {"Next, auto-default", [](TButtonsDialog& D) -> QWidget* { return D.Next; },
         [](TButtonsDialog& D) { D.Next->setAutoDefault(true); }, 0, 1, 0},
        {"Help beside the default Finish", [](TButtonsDialog& D) -> QWidget* { return D.Help; },
         [](TButtonsDialog& D) { D.Finish->setDefault(true); }, 1, 0, 0},
        {"the default Finish", [](TButtonsDialog& D) -> QWidget* { return D.Finish; },
         [](TButtonsDialog& D) { D.Finish->setDefault(true); }, 0, 0, 1},
        {"Next disabled", [](TButtonsDialog& D) -> QWidget* { return D.Next; },
         [](TButtonsDialog& D) {
             // Finish is made the default so that the case would show Enter passing from the
             // disabled button to the default one; neither may be pressed.
             D.Finish->setDefault(true);
             D.Next->setEnabled(false);
         },
         0, 0, 0},
        {"Next hidden", [](TButtonsDialog& D) -> QWidget* { return D.Next; },
         [](TButtonsDialog& D) {
             D.Finish->setDefault(true);
             D.Next->hide();
         },
         0, 0, 0},
        {"the field", [](TButtonsDialog& D) -> QWidget* { return D.Field; }, [](TButtonsDialog&) {},
         0, 0, 0},
        {"the field beside the default Finish",
         [](TButtonsDialog& D) -> QWidget* { return D.Field; },
         [](TButtonsDialog& D) { D.Finish->setDefault(true); }, 0, 0, 1},
    };
    // Qt gives the main Return key and the keypad's Enter different codes, so each case runs with
    // both.
    const struct {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& c : cases) {
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(c.Case) + ", " + key.Name);
            TButtonsDialog dialog;
            dialog.show();
            // Comes after show(), so that hiding Next acts on a button that is already shown.
            c.Prepare(dialog);
            QWidget* focus = c.Focus(dialog);
            focus->setFocus();
            // The key is sent to the picked widget itself, whether or not it could take the focus.
            QTest::keyClick(focus, key.Key, key.Modifiers);
            EXPECT_EQ(dialog.Presses[dialog.Help], c.Help);
            EXPECT_EQ(dialog.Presses[dialog.Next], c.Next);
            EXPECT_EQ(dialog.Presses[dialog.Finish], c.Finish);
            EXPECT_EQ(dialog.Field->text(), "typed");
        }
    }

    // A held key presses once.
    TButtonsDialog dialog;
    dialog.show();
    dialog.Next->setFocus();
    for (const bool repeated : {false, true, true}) {
        // Built by hand because QTest::keyClick cannot mark a press as a repeat. One real press
        // and two repeats are sent with no release between them, as from a key held down.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(dialog.Next, &press);
    }
    EXPECT_EQ(dialog.Presses[dialog.Next], 1);
}

TEST(WindowRulesTest, QtsOwnDialogsCloseOnEscapeAsTheyDo)
{
    // Nothing is set for this dialog, yet Escape rejects it, while a TTypedDialog with no button
    // named stays open.
    QInputDialog input;
    input.setTextValue("42");
    input.show();
    QTest::keyClick(&input, Qt::Key_Escape);
    EXPECT_FALSE(input.isVisible());
    EXPECT_EQ(input.result(), QDialog::Rejected);
}

// Within the screen's available area, the frame included, and never below its layout's
// minimum; a dialog that fits is left at its size and place.
TEST(WindowRulesTest, ADialogComesUpWholeOnItsScreen)
{
    const QRect room = Room();
    // The last case starts 100 pixels from the bottom right corner at 300 by 200, so about 200
    // pixels hang over the right edge and 100 over the bottom.
    const struct {
        const char* Case;
        QSize Size;
        QPoint Place; // not placed when null
    } cases[] = {
        {"larger than the screen", room.size() + QSize(600, 400), {}},
        {"higher than the screen", {300, room.height() + 100}, {}},
        {"larger, placed", room.size() + QSize(100, 100), {40, 40}},
        {"partly off the screen", {300, 200}, room.bottomRight() - QPoint(100, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TTypedDialog dialog;
        dialog.resize(c.Size);
        // QPoint(0, 0) counts as null, so a case cannot ask for that place.
        if (!c.Place.isNull())
            dialog.move(c.Place);
        dialog.show();
        EXPECT_TRUE(room.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
        // Each side is judged alone: it keeps the size asked for, or its frame fills the available
        // area. A dialog 300 wide and 100 too high must keep its width and lose height only.
        EXPECT_TRUE(dialog.width() == c.Size.width() ||
                    dialog.frameGeometry().width() == room.width());
        EXPECT_TRUE(dialog.height() == c.Size.height() ||
                    dialog.frameGeometry().height() == room.height());
    }

    TTypedDialog small;
    small.resize(300, 200);
    small.move(room.topLeft() + QPoint(50, 60));
    // Read back before show(), to compare the position with itself and not with the one asked for.
    const QPoint place = small.pos();
    small.show();
    EXPECT_EQ(small.size(), QSize(300, 200));
    EXPECT_EQ(small.pos(), place);

    TTypedDialog large;
    // The minimum is 50 pixels larger than the available area each way, so the dialog cannot both
    // fit and respect it; the minimum wins.
    large.setMinimumSize(room.size() + QSize(50, 50));
    large.show();
    EXPECT_EQ(large.size(), room.size() + QSize(50, 50));
}

} // namespace
