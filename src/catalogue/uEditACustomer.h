#pragma once

#include <memory>
#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOrder;

// Edits one stored customer. Modal result 1 when the customer was written (or had gone
// meanwhile), 2 when cancelled.
class TfrmEditACustomer : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditACustomer(QWidget* Owner = nullptr);
    ~TfrmEditACustomer() override;

    QLabel* imgLogo;
    QLineEdit* edCompany;
    QLineEdit* edFullName;
    QLineEdit* edAccountNumber;
    QLineEdit* edEmailAddress;
    QLineEdit* txtSalutation;
    QDoubleSpinBox* txtSupplierDiscount;
    QLabel* lblPercent;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnExtraDetails;
    QPushButton* btnFinish;

    // 0 until LoadCustomer.
    int CustomerID = 0;
    std::unique_ptr<TOrder> WorkingOrder;

    // Called before showing: reads the customer into the fields and the working order. No
    // such customer leaves the dialog empty; a database failure says so.
    void LoadCustomer(int ID);
    void btnExtraDetailsClick();
    // Refuses an empty customer name; otherwise writes the row and closes with 1. A
    // database failure says so and keeps the dialog open with what was typed.
    void btnFinishClick();

protected:
    void showEvent(QShowEvent* Event) override;
};
