#pragma once

#include "uWizardStep.h"

class QPushButton;
class TOrderWizardRun;

// Step 2 of the order wizard: the items of the working order, its delivery, payment,
// discount and totals.
class TfrmAddASubItem : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmAddASubItem(TOrderWizardRun& Run, QWidget* Owner = nullptr);

    QPushButton* btnBack;
    QPushButton* btnNext;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

private:
    TOrderWizardRun& Run_;
};
