#pragma once

#include "catalogue/uReferenceRecordDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Lays a record dialog out: the bold caption beside the small logo, Body, then Help on the
// left and Cancel (which Escape presses) and Save (the default button) on the right.
void LayOutRecordDialog(QDialog* Dialog, QLabel* Caption, QLabel* Logo, QWidget* Body,
                        QPushButton* Help, QPushButton* Cancel, QPushButton* Save);

// The six small record dialogs of the reference lists, which one table describes: their
// captions and fields, the checks of Finish and how they add and update a row.
enum class TReferenceKind {
    DeliveryPrice,
    PaymentMethod,
    Authoriser,
    DepartmentCode,
    Currency,
    Category
};

// The form the six share: a text field of at most 50 characters, the "Set as Default" box
// where the list has a default, the charge and currency of a delivery charge, and Finish,
// Cancel and Help. Finish checks, then adds through the lookup routines or updates the row
// of the key (the default rule in the same transaction) and closes with 1. A refused field
// or a failed save shows its message and keeps the dialog open with what was typed, the
// database as it was. Cancel, Esc and the title-bar close give 2.
class TReferenceDialog : public TReferenceRecordDialog {
    Q_OBJECT

public:
    QLabel* imgLogo;
    QLabel* lblFormCaption;
    QCheckBox* chkSetAsDefault; // nullptr where the list has no default
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    void StartAdding(const TReferenceRecord& Start) override;
    void StartEditing(int Key, const TReferenceRecord& Values) override;
    void SetAmountFormat(const TAmountFormat& Format) override { Format_ = Format; }

    void btnOkClick();
    void reject() override;

protected:
    // Key is the derived dialog's key member, which the dialog sets and saves by.
    TReferenceDialog(QWidget* Owner, TReferenceKind Kind, int& Key);

    // Shows Values in the fields; the currency box keeps its choice when Values has none.
    void ShowValues(const TReferenceRecord& Values);

    QLineEdit* TextEdit_;
    QLineEdit* ChargeEdit_ = nullptr;  // a delivery charge's only
    QComboBox* CurrencyBox_ = nullptr; // likewise

private:
    TReferenceKind Kind_;
    int& Key_;
    TAmountFormat Format_;
    TReferenceRecord Shown_;
};
