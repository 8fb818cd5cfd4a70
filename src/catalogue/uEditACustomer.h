#pragma once

#include "uCustomerDialog.h"

// Edits one stored customer: the columns it shows (names, account number, salutation,
// e-mail address, discount, and the addresses, numbers and notes of the details dialog);
// every other column of the row stays. Modal result 1 when the customer was written (or
// had gone meanwhile), 2 when cancelled.
class TfrmEditACustomer : public TCustomerDialog {
    Q_OBJECT

public:
    explicit TfrmEditACustomer(QWidget* Owner = nullptr);

    // 0 until LoadCustomer, and again when its read failed: Finish then writes nothing.
    int CustomerID = 0;

    // Called before showing: reads the customer into the fields and the working order. No
    // such customer leaves the dialog empty; a database failure says so.
    void LoadCustomer(int ID);
    // Refuses an empty customer name with a message; does nothing without a CustomerID;
    // otherwise writes the row and closes with 1. A database failure says so and keeps the
    // dialog open with what was typed.
    void btnFinishClick() override;
};
