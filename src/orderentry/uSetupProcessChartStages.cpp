#include "uSetupProcessChartStages.h"

#include <QPushButton>

TfrmSetupProcessChartStages::TfrmSetupProcessChartStages(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmSetupProcessChartStages",
                      QStringLiteral("Edit Order  Step 3 of 4"))
    , Run_(Run)
{
    btnBack = AddResultButton("btnBack", QStringLiteral("<< Back"), mrStepBack);
    btnNext = AddResultButton("btnNext", QStringLiteral("Next >>"), mrStepNext);
}
