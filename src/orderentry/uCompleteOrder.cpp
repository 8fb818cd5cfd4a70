#include "uCompleteOrder.h"

#include <QPushButton>

TfrmCompleteOrder::TfrmCompleteOrder(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmCompleteOrder", QStringLiteral("New Order  Step 4 of 4"))
    , Run_(Run)
{
    btnCancel = AddResultButton("btnCancel", QStringLiteral("<< Back"), mrStepBack);
    btnFinish = AddButton("btnFinish", QStringLiteral("Finish"));
    btnFinish->setEnabled(false);
}
