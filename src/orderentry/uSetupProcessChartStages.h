#pragma once

#include "uWizardStep.h"

class QPushButton;
class TOrderWizardRun;

// Step 3 of the order wizard for an edit and a copy: the stages of the working order's
// progress chart.
class TfrmSetupProcessChartStages : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmSetupProcessChartStages(TOrderWizardRun& Run, QWidget* Owner = nullptr);

    QPushButton* btnBack;
    QPushButton* btnNext;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

private:
    TOrderWizardRun& Run_;
};
