#include "BasicsStepFixture.h"
#include "core/uTarnwellShow.h"
#include "HelpViewer.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"
#include "StepSizes.h"

#include <functional>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

// What every step of the order wizard shares: the result its driver gets when the user closes
// its window by the title bar, the size it comes up at and its Help.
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

// 2, never the 0 of a dialog that was merely hidden.
TEST_F(WizardStepsTest, ClosingAnyStepsWindowGivesClosed)
{
    TOrderWizardRun run(settings_, nullptr);
    for (TWizardStepForm* step : AllSteps(run)) {
        SCOPED_TRACE(step->objectName().toStdString());
        step->show();
        ASSERT_TRUE(step->close());
        EXPECT_EQ(step->result(), mrStepClosed);
    }
}

// The window keeps still as the user goes Next and Back: every step comes up at one size
// that holds each step's controls.
TEST_F(WizardStepsTest, EveryStepShowsAtOneSizeThatHoldsEachStep)
{
    TOrderWizardRun run(settings_, nullptr);
    TStepSizes sizes;
    for (TWizardStepForm* step : AllSteps(run)) {
        step->show();
        sizes.Record(*step);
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
