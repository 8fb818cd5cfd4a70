#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TOrder;

// The addresses, numbers and notes of the working order of an add or edit dialog. Nothing
// is written to the database here: "Close" (also Esc) copies the fields back into the
// working order, which the parent dialog's Finish writes, and gives 1; the title-bar close
// copies nothing and gives 2. Every edit takes at most 255 characters.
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
    // splitting its contact name into first and last name when it has neither: the text
    // before the first blank is the first name, the rest the last name; a name without a
    // blank is the last name. The split is written into Order at once.
    void LoadCustomerDetails(TOrder& Order);
    // Copies the fields back into the working order, the notes cut to 255 characters.
    void SaveCustomerDetails();
    // Ticked: the delivery address is copied into the invoicing address, whose edits are
    // disabled with grey text; unticked: they can be edited again, with black text.
    void cbCopyDeliveryClick();
    // SaveCustomerDetails, then closes with 1.
    void btnCloseClick();

    void reject() override;

private:
    TOrder* WorkingOrder_ = nullptr;
};
