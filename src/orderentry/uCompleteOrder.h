#pragma once

#include "uWizardStep.h"

class QPushButton;
class TOrderWizardRun;

// Step 4 of the order wizard: the summary of what is about to be stored. Finish stays
// disabled until the order can be stored from here.
class TfrmCompleteOrder : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmCompleteOrder(TOrderWizardRun& Run, QWidget* Owner = nullptr);

    QPushButton* btnCancel;
    QPushButton* btnFinish;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

private:
    TOrderWizardRun& Run_;
};
