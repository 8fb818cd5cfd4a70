#include "BasicsStepFixture.h"
#include "core/uTarnwellShow.h"
#include "HelpViewer.h"
#include "LaptopScreen.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"
#include "StepSizes.h"

#include <functional>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

// What every step of the order wizard shares: its border, the window manager's close refused,
// the size it comes up at and its Help.
namespace {

// Counts the key presses that reach a window; a window a modal one blocks gets none.
class TKeyPresses : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        Count += Event->type() == QEvent::KeyPress;
        return false;
    }
};

class WizardStepsTest : public BasicsStepTest {
protected:
    // Every step form of a run, the basics step shown first as the driver shows it.
    std::vector<TWizardStepForm*> AllSteps(TOrderWizardRun& Run)
    {
        Run.frmMainAddAnOrder = MakeForm();
        Run.frmMainAddAnOrder->show();
        Run.frmAddASubItem = std::make_unique<TfrmAddASubItem>(Run);
        Run.frmSelectOrderTemplate = std::make_unique<TfrmSelectOrderTemplate>(Run);
        Run.frmSetupProcessChartStages = std::make_unique<TfrmSetupProcessChartStages>(Run);
        Run.frmCompleteOrder = std::make_unique<TfrmCompleteOrder>(Run);
        return {Run.frmMainAddAnOrder.get(), Run.frmAddASubItem.get(),
                Run.frmSelectOrderTemplate.get(), Run.frmSetupProcessChartStages.get(),
                Run.frmCompleteOrder.get()};
    }
};

// A tool window without minimise or maximise box, and without a close box but on the last
// step; a close from the window manager (Alt+F4, or a close box it draws anyway) leaves the
// step open, so the order in progress is never dropped by one key or click.
TEST_F(WizardStepsTest, EveryStepIsAToolWindowThatTheWindowManagerCannotClose)
{
    TOrderWizardRun run(settings_, nullptr);
    for (TWizardStepForm* step : AllSteps(run)) {
        SCOPED_TRACE(step->objectName().toStdString());
        const Qt::WindowFlags flags = step->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), step == run.frmCompleteOrder.get());
        step->show();
        QCloseEvent close;
        QCoreApplication::sendEvent(step->windowHandle(), &close);
        EXPECT_FALSE(close.isAccepted());
        EXPECT_FALSE(step->close());
        EXPECT_TRUE(step->isVisible());
        EXPECT_EQ(step->result(), 0);
        step->hide();
    }
}

// The window keeps still as the user goes Next and Back: every step comes up at one size
// that holds each step's controls, whole on a laptop's screen with all its buttons.
TEST_F(WizardStepsTest, OnALaptopScreenEveryStepShowsWholeAtOneSizeThatHoldsEachStep)
{
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    TOrderWizardRun run(settings_, nullptr);
    TStepSizes sizes;
    QRect shown;
    for (TWizardStepForm* step : AllSteps(run)) {
        SCOPED_TRACE(step->objectName().toStdString());
        // Each step comes up where the one before was, as the driver shows them.
        if (shown.isValid())
            step->setGeometry(shown);
        step->show();
        sizes.Record(*step);
        EXPECT_TRUE(WholeOnItsScreen(*step));
        shown = step->geometry();
        step->hide();
    }
    EXPECT_TRUE(sizes.AllAlike());
}

// The help window comes up whole on the screen, in front of the modal step that asked for it,
// and takes the user's keys while the steps are open: on that step, on the next step, and
// after the wizard has closed.
TEST_F(WizardStepsTest, HelpFromAStepIsInFrontAndTakesInputWhileTheStepsAreOpen)
{
    const auto expectHelpUsableOver = [](const QWidget* Owner) {
        QWidget* help = HelpViewer::Window();
        ASSERT_NE(help, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowHandle()->transientParent(), Owner ? Owner->windowHandle() : nullptr);
        EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
        TKeyPresses keys;
        help->windowHandle()->installEventFilter(&keys);
        QTest::keyClick(help->windowHandle(), Qt::Key_Down);
        EXPECT_EQ(keys.Count, 1);
    };
    {
        TOrderWizardRun run(settings_, nullptr);
        const std::vector<TWizardStepForm*> steps = AllSteps(run);
        steps.front()->hide();
        for (TWizardStepForm* step : {steps[0], steps[1]}) {
            SCOPED_TRACE(step->objectName().toStdString());
            answerer_.AnswerWith([&](QDialog& Dialog) {
                // As the dialog's own modal loop shows it.
                Dialog.setWindowModality(Qt::ApplicationModal);
                Dialog.show();
                if (step == steps[0]) {
                    step->btnHelp->click();
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(HelpViewer::Window()->isActiveWindow());
                }
                expectHelpUsableOver(&Dialog);
                Dialog.hide();
                return mrStepNext;
            });
            ShowModalForm(step);
        }
    }
    expectHelpUsableOver(nullptr);
    HelpViewer::CloseAll();
}

} // namespace
