#pragma once

#include <memory>
#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOrder;

// Adds one customer: the names, account number, salutation, e-mail address and discount
// here, the addresses, numbers and notes in the details dialog. Modal result 1 when the
// customer was written, 2 when cancelled.
class TfrmAddACustomer : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAddACustomer(QWidget* Owner = nullptr);
    ~TfrmAddACustomer() override;

    QLabel* imgLogo;
    QLineEdit* edCompany;
    QLineEdit* edFullName;
    QLineEdit* edAccountNumber;
    QLineEdit* txtSalutation;
    QLineEdit* edEmailAddress;
    QDoubleSpinBox* txtSupplierDiscount;
    QLabel* lblPercent;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnExtraDetails;
    QPushButton* btnFinish;

    // The customer block the details dialog edits.
    std::unique_ptr<TOrder> WorkingOrder;

    void btnExtraDetailsClick();
    // Writes the customer with its details and notes in one row and closes with 1. A
    // database failure says so and keeps the dialog open with what was typed.
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;
};
