#pragma once

#include "uWizardStep.h"

class QLabel;
class QPushButton;
class QShowEvent;
class TGraphicalStateChart;
class TOrderWizardRun;
class TStageTabs;

// Step 3 of the order wizard for an edit and a copy: the stages of the working order's
// progress chart, edited in place with a live preview. The chart belongs to the wizard's
// order; the step only draws it on its own preview.
class TfrmSetupProcessChartStages : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmSetupProcessChartStages(TOrderWizardRun& Run, QWidget* Owner = nullptr);

    TStageTabs* StageTabs; // owned by the form, like its controls
    QLabel* imgProcessChart;
    QPushButton* btnBack;
    QPushButton* btnNext;

    // The step has been prepared by its first showing: later showings keep the user's edits.
    bool ChartPrepared = false;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }
    // The chart being edited: the wizard order's, once the step has been shown.
    TGraphicalStateChart* Chart() const;

    // The logo; at the first showing the chart, the tabs and the captions.
    void FormShow();
    // Edits the wizard order's chart, when there is one.
    void UseOrderChart();
    // Refuses an unnamed first stage (the step stays open); otherwise writes the e-mail
    // texts and the chosen count into the chart and closes with mrStepNext.
    void btnNextClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetModeCaptions();

    TOrderWizardRun& Run_;
};
