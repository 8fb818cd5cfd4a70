#pragma once

#include "uWizardStep.h"

class QPushButton;
class TOrderWizardRun;

// Step 3 of the order wizard for a new order, a new quotation and a conversion: the
// progress chart taken from a template.
class TfrmSelectOrderTemplate : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmSelectOrderTemplate(TOrderWizardRun& Run, QWidget* Owner = nullptr);

    QPushButton* btnBack;
    QPushButton* btnNext;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

private:
    TOrderWizardRun& Run_;
};
