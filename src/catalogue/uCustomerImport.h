#pragma once

#include "uCsvImportWizard.h"

class QButtonGroup;
class QRadioButton;

// Adds customers from a comma-separated file, read as the application that wrote it needs.
// Finish gives 1, Cancel 2. Takes no lock: its callers hold it.
class TfrmCustomerImport : public TCsvImportWizard {
    Q_OBJECT

public:
    explicit TfrmCustomerImport(QWidget* Owner);

    QWidget* panImportTypeSelection;
    QRadioButton* optImportAct;
    QRadioButton* optImportMaximizer;
    QRadioButton* optImportGoldmine;
    QRadioButton* optImportOutlook;
    QRadioButton* optImportOutlookExpress;
    QRadioButton* optImportOther;

    // Also unticks every application.
    void ResetIntroduction() override;
    // An application ticked: Next once a file is chosen too.
    void optImportActClick();

protected:
    TCsvPreparation Preparation() const override;
    bool IntroductionComplete() const override;
    QString MissingTargetsMessage() const override;

private:
    QButtonGroup* ImportTypes_;
};
