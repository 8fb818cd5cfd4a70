#pragma once

#include <array>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TOrder;

// The addresses, numbers and notes of the working order of an add or edit dialog. Nothing
// is written to the database here: "Close" copies the fields back into the working order,
// which the parent dialog's Finish writes. Modal result 1 on Close, 2 on a title-bar close.
class TfrmExtraCustomerDetails : public QDialog {
    Q_OBJECT

public:
    explicit TfrmExtraCustomerDetails(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QLabel* lblFullName;
    QLabel* lblCustomer;
    QLabel* lblAccountNumber;
    QLabel* lblEmail;
    QTabWidget* pgcDetails;
    // Delivery Address
    QLineEdit* edTitle;
    QLineEdit* edFirstName;
    QLineEdit* edLastName;
    QLineEdit* edAddress1;
    QLineEdit* edAddress2;
    QLineEdit* edAddress3;
    QLineEdit* edCity;
    QLineEdit* edRegion;
    QLineEdit* edPostalCode;
    QLineEdit* edCountry;
    // Invoicing Address
    QCheckBox* cbCopyDelivery;
    QLineEdit* edIAddress1;
    QLineEdit* edIAddress2;
    QLineEdit* edIAddress3;
    QLineEdit* edICity;
    QLineEdit* edIRegion;
    QLineEdit* edIPostalCode;
    QLineEdit* edICountry;
    // Contact Numbers & Other Information
    QLineEdit* edWorkNumber;
    QLineEdit* edWorkExtension;
    QLineEdit* edFaxNumber;
    QLineEdit* edWebSite;
    QLineEdit* edMobileNumber;
    QLineEdit* edVATNumber;
    QLineEdit* edHomeNumber;
    // Notes
    QPlainTextEdit* memoNotes;
    QPushButton* btnHelp;
    QPushButton* btnClose;

    // Called before showing: binds Order (not owned) and fills the fields from it, first
    // splitting its contact name into first and last name when it has neither.
    void LoadCustomerDetails(TOrder& Order);
    // Copies the fields back into the working order, the notes cut to 255 characters.
    void SaveCustomerDetails();
    // Ticked: the delivery address is copied into the invoicing address, which is locked;
    // unticked: the invoicing address can be edited again.
    void cbCopyDeliveryClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TOrder* WorkingOrder_ = nullptr;
};
