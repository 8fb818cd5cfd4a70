#include "uAddASubItem.h"

#include <QPushButton>

TfrmAddASubItem::TfrmAddASubItem(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmAddASubItem", QStringLiteral("New Order - Step 2 of 4"))
    , Run_(Run)
{
    btnBack = AddResultButton("btnBack", QStringLiteral("<< Back "), mrStepBack);
    btnNext = AddResultButton("btnNext", QStringLiteral("Next >>"), mrStepNext);
}
