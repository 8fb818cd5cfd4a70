#include "uSelectOrderTemplate.h"

#include <QPushButton>

TfrmSelectOrderTemplate::TfrmSelectOrderTemplate(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmSelectOrderTemplate", QStringLiteral("New Order  Step 3 of 4"))
    , Run_(Run)
{
    btnBack = AddResultButton("btnBack", QStringLiteral("<< Back"), mrStepBack);
    btnNext = AddResultButton("btnNext", QStringLiteral("Next >>"), mrStepNext);
}
