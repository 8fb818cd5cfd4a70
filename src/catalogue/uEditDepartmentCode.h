#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits a department or project code and whether it is the default.
class TfrmEditDepartmentCode : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditDepartmentCode(QWidget* Owner = nullptr);

    int DepartmentCodeID = -1;
    QLineEdit* const edDeliveryPriceDescription = TextEdit_;
};
