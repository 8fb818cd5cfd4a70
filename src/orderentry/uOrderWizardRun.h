#pragma once

#include <memory>

class QWidget;
class TOrder;
class TOrderDocuments;
class TfrmAddASubItem;
class TfrmCompleteOrder;
class TfrmMainAddAnOrder;
class TfrmSelectOrderTemplate;
class TfrmSetupProcessChartStages;
struct TSettings;

// The step forms of one order wizard run. They are made on first need, kept while the user
// goes Back and Next, and freed together when the run ends; the later steps and the part
// edits reach the working order through the basics step held here.
class TOrderWizardRun {
public:
    TOrderWizardRun(TSettings& Settings, QWidget* Owner);
    ~TOrderWizardRun();
    TOrderWizardRun(const TOrderWizardRun&) = delete;
    TOrderWizardRun& operator=(const TOrderWizardRun&) = delete;

    TSettings& Settings;
    // The owner of the step forms.
    QWidget* const Owner;
    // The order documents the stored order's PDF copies and preview are made with; not
    // owned, null when the run has none.
    TOrderDocuments* Documents = nullptr;

    std::unique_ptr<TfrmMainAddAnOrder> frmMainAddAnOrder;
    std::unique_ptr<TfrmAddASubItem> frmAddASubItem;
    std::unique_ptr<TfrmSelectOrderTemplate> frmSelectOrderTemplate;
    std::unique_ptr<TfrmSetupProcessChartStages> frmSetupProcessChartStages;
    std::unique_ptr<TfrmCompleteOrder> frmCompleteOrder;

    // The order the wizard builds: item 0 of the basics step's working set; nullptr before
    // the basics step exists and has set it up.
    TOrder* WizardOrder() const;
};
