/*
 * Checks the helpers that show messages, forms and the help file, and the count of open modal
 * windows they keep. Windows are answered either by the fixture's prepared answers or by a
 * function given to ModalHost, so no user is needed; where timing matters, the window really runs.
 * Answers have to be set before the call that shows a window.
 */
#include "core/uTarnwellShow.h"
#include "core/uTarnwellShowForm.h"
#include "HelpViewer.h"
#include "ModalHost.h"
#include "QuillmarkTest.h"
#include "UserFolders.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

namespace {
using TarnwellShowTest = QuillmarkTest;

// Throws while it is being built, so that no form exists for the caller to show or free.
class TfrmFailing : public QDialog {
public:
    explicit TfrmFailing(QWidget*) { throw std::runtime_error("no resources"); }
};

// Passes its owner on to QDialog, so Qt deletes it together with that owner.
class TfrmPlain : public QDialog {
public:
    explicit TfrmPlain(QWidget* Owner)
        : QDialog(Owner)
    {
        setWindowTitle("Plain");
    }
};
} // namespace

TEST_F(TarnwellShowTest, MessageDialogReturnsThePressedButton)
{
    const struct {
        int buttons;
        int answer;
    } cases[] = {{mbYesNo, mrYes}, {mbYesNo, mrNo}, {mbOK, mrOK}, {mbYesNo | mbCancel, mrCancel}};
    // Sets of buttons combine with a bitwise or, and the dialog returns the code of the button and
    // not its place in the set.
    for (const auto& c : cases) {
        answerer_.Answer(c.answer);
        EXPECT_EQ(ShowMessageDialog("Delete the order?", miQuestion, c.buttons), c.answer);
    }
    EXPECT_EQ(answerer_.Shown().size(), 4);
    EXPECT_EQ(answerer_.Shown().front(), "Delete the order?");
}

TEST_F(TarnwellShowTest, MessageDialogOffersTheButtonsOfItsSet)
{
    QStringList offered;
    // Replaces the prepared answers, so that the dialog can be inspected while it is open. The
    // result comes from a real click on the button, which also checks that the button is
    // connected.
    ModalHost::SetAnswerer([&](QDialog& dialog) -> std::optional<int> {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            offered << button->objectName();
        EXPECT_EQ(dialog.windowTitle(), "Quillmark");
        dialog.findChild<QPushButton*>("btnNo")->click();
        return dialog.result();
    });
    EXPECT_EQ(ShowMessageDialog("Continue?", miWarning, mbYesNo), mrNo);
    // The function refers to local variables, so it must be removed before they go out of scope.
    ModalHost::SetAnswerer({});
    EXPECT_EQ(offered, QStringList({"btnYes", "btnNo"}));
}

// The answerer runs once for Outer and, inside that, once for Inner. After Inner has closed, Outer
// is still open, so a plain flag cleared by the inner window would give the wrong result here.
TEST_F(TarnwellShowTest, ModalFormOpenCountsNesting)
{
    bool openAfterInner = false;
    ModalHost::SetAnswerer([&](QDialog& dialog) -> std::optional<int> {
        if (dialog.windowTitle() == "Outer") {
            auto* inner = new TfrmPlain(&dialog);
            inner->setWindowTitle("Inner");
            ShowModalAndFree(inner);
            openAfterInner = ModalFormOpen();
        }
        return mrOK;
    });
    auto* outer = new TfrmPlain(nullptr);
    outer->setWindowTitle("Outer");
    EXPECT_FALSE(ModalFormOpen());
    EXPECT_EQ(ShowModalAndFree(outer), mrOK);
    ModalHost::SetAnswerer({});
    EXPECT_TRUE(openAfterInner);
    EXPECT_FALSE(ModalFormOpen());
    // The pointer is passed by reference and set to null once the form is freed.
    EXPECT_EQ(outer, nullptr);
}

TEST_F(TarnwellShowTest, AFormFreedWithItsOwnerWhileShownIsNotFreedAgain)
{
    auto* owner = new QWidget;
    auto* form = new TfrmPlain(owner);
    // Fires when the form's event loop starts. Deleting the owner deletes the form with it, so
    // freeing the form again after the loop would be a double delete.
    QTimer::singleShot(0, owner, [owner] { delete owner; });
    answerer_.LetRun();
    ShowModalAndFree(form);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(ModalFormOpen());
}

TEST_F(TarnwellShowTest, AMessageWindowCountsAsModal)
{
    // A timer that reloads the orders must not run under an open message.
    bool openDuringMessage = false;
    ModalHost::SetAnswerer([&](QDialog&) -> std::optional<int> {
        openDuringMessage = ModalFormOpen();
        return mrOK;
    });
    // Messages go through the same count as forms, which is what the answerer reads while the
    // message is open.
    ShowMessageBox("The order could not be loaded.");
    ModalHost::SetAnswerer({});
    EXPECT_TRUE(openDuringMessage);
    EXPECT_FALSE(ModalFormOpen());
}

// Creating and showing fail with different messages. CreateAndShowModal stops after the first
// failure, so three calls give three messages and not four. The result 0 is none of the button
// codes.
TEST_F(TarnwellShowTest, FormThatCannotBeCreatedIsReportedNotShown)
{
    TfrmFailing* form = nullptr;
    answerer_.Answer(mrOK);
    CreateFormSafe(form, nullptr);
    EXPECT_EQ(form, nullptr);

    answerer_.Answer(mrOK);
    EXPECT_EQ(ShowModalAndFree(form), 0);

    answerer_.Answer(mrOK);
    EXPECT_EQ(CreateAndShowModal(form), 0);
    EXPECT_EQ(answerer_.Shown(), QStringList({"An error occurred while creating the Form.",
                                              "An error occurred while displaying the Form.",
                                              "An error occurred while creating the Form."}));
    EXPECT_FALSE(ModalFormOpen());
}

TEST_F(TarnwellShowTest, CreateAndShowModalLeavesTheFormToTheCaller)
{
    TfrmPlain* form = nullptr;
    answerer_.Answer(mrCancel);
    EXPECT_EQ(CreateAndShowModal(form), mrCancel);
    ASSERT_NE(form, nullptr);
    // The form has no parent, so nothing else will delete it and the test has to.
    EXPECT_EQ(form->parent(), nullptr);
    delete form;
}

TEST_F(TarnwellShowTest, TimedMessageClosesItselfWithOK)
{
    answerer_.LetRun();
    QElapsedTimer elapsed;
    elapsed.start();
    ShowTimedMessage("The Email has been sent.", 50);
    // The lower limit is under 50 because Qt's timers may fire slightly early; the upper one
    // leaves room for a slow computer.
    EXPECT_GE(elapsed.elapsed(), 40);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(answerer_.Shown(), QStringList({"The Email has been sent."}));
    EXPECT_EQ(frmTarnwellShow, nullptr);
}

TEST_F(TarnwellShowTest, TheNoticeIsTitledWithTheProgramName)
{
    const TfrmTarnwellShow form;
    EXPECT_EQ(form.windowTitle(), "Quillmark");
}

TEST_F(TarnwellShowTest, PressingOKStopsTheTimerAndClosesAtOnce)
{
    TfrmTarnwellShow form;
    form.SetText("The Report is now being Printed.");
    // With a minute on the timer, closing within five seconds can only come from the click on OK.
    form.StartAutoClose(60000);
    QTimer::singleShot(0, &form, [&form] { form.btnOK->click(); });
    QElapsedTimer elapsed;
    elapsed.start();
    answerer_.LetRun();
    EXPECT_EQ(ModalHost::ExecModal(form), mrOK);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(form.tmrAutoClose->isActive());
}

TEST_F(TarnwellShowTest, HelpFileOpensTheViewerOrNamesTheMissingFile)
{
    const QString helpFile = HelpFilePath();
    ASSERT_TRUE(QFile::exists(helpFile)) << helpFile.toStdString();
    ShowHelpFile(nullptr);
    ASSERT_NE(HelpViewer::Window(), nullptr);
    EXPECT_EQ(HelpViewer::Window()->windowTitle(), "Quillmark Help");
    // Closed here so that the check for no viewer at the end means something.
    HelpViewer::CloseAll();

    const QString moved = TempPath("help.html");
    ASSERT_TRUE(QFile::rename(helpFile, moved));
    answerer_.Answer(mrOK);
    ShowHelpFile(nullptr);
    // Puts the help file back before the remaining checks, since other tests need it.
    EXPECT_TRUE(QFile::rename(moved, helpFile));
    EXPECT_EQ(answerer_.Shown(),
              QStringList({"Cannot find Quillmark Help File - TarnwellQuillmark.html"}));
    EXPECT_EQ(HelpViewer::Window(), nullptr);
}
