#include "uOrderWizardRun.h"

#include "uAddASubItem.h"
#include "uCompleteOrder.h"
#include "uMainAddAnOrder.h"
#include "uSelectOrderTemplate.h"
#include "uSetupProcessChartStages.h"

TOrderWizardRun::TOrderWizardRun(TSettings& Settings, QWidget* Owner)
    : Settings(Settings)
    , Owner(Owner)
{
}

TOrderWizardRun::~TOrderWizardRun()
{
    // The later steps may read the basics step's working order while they go.
    frmCompleteOrder.reset();
    frmSetupProcessChartStages.reset();
    frmSelectOrderTemplate.reset();
    frmAddASubItem.reset();
    frmMainAddAnOrder.reset();
}

TOrder* TOrderWizardRun::WizardOrder() const
{
    return frmMainAddAnOrder ? frmMainAddAnOrder->WorkingOrder() : nullptr;
}
