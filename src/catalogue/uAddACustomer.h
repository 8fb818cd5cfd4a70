#pragma once

#include "uCustomerDialog.h"

// Adds one customer: the names, account number, salutation, e-mail address and discount
// here, the addresses, numbers and notes in the details dialog. It opens empty. Modal
// result 1 when the customer was written, 2 when cancelled.
class TfrmAddACustomer : public TCustomerDialog {
    Q_OBJECT

public:
    explicit TfrmAddACustomer(QWidget* Owner = nullptr);

    // Writes the customer with its details and notes in one row and closes with 1. A
    // database failure says so (AddCustomer) and keeps the dialog open with what was typed.
    void btnFinishClick() override;
};
