#include "BasicsStepFixture.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"
#include "orderentry/uSetupProcessChartStages.h"

#include <functional>

// What every step of the order wizard gives its driver when the user closes its window by
// the title bar: 2, never the 0 of a dialog that was merely hidden.
namespace {

using WizardStepsTest = BasicsStepTest;

TEST_F(WizardStepsTest, ClosingAnyStepsWindowGivesClosed)
{
    TOrderWizardRun run(settings_, nullptr);
    run.frmMainAddAnOrder = MakeForm();
    run.frmMainAddAnOrder->show();
    run.frmAddASubItem = std::make_unique<TfrmAddASubItem>(run);
    run.frmSelectOrderTemplate = std::make_unique<TfrmSelectOrderTemplate>(run);
    run.frmSetupProcessChartStages = std::make_unique<TfrmSetupProcessChartStages>(run);
    run.frmCompleteOrder = std::make_unique<TfrmCompleteOrder>(run);
    for (TWizardStepForm* step : std::initializer_list<TWizardStepForm*>{
             run.frmMainAddAnOrder.get(), run.frmAddASubItem.get(),
             run.frmSelectOrderTemplate.get(), run.frmSetupProcessChartStages.get(),
             run.frmCompleteOrder.get()}) {
        SCOPED_TRACE(step->objectName().toStdString());
        step->show();
        ASSERT_TRUE(step->close());
        EXPECT_EQ(step->result(), mrStepClosed);
    }
}

} // namespace
