#pragma once

#include "uCsvImportWizard.h"

// Adds products from a comma-separated file; a category is looked up by name, or added. Cancel
// and Finish both give 2. Takes no lock: its callers hold it.
class TfrmProductsImport : public TCsvImportWizard {
    Q_OBJECT

public:
    explicit TfrmProductsImport(QWidget* Owner);

protected:
    TCsvPreparation Preparation() const override;
    QString MissingTargetsMessage() const override;
};
