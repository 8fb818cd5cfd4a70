#pragma once

#include <memory>
#include <QDialog>

class TAmountBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOrder;
struct TCustomerContact;

// Shows the program's small logo in Logo; nothing when the picture is missing.
void LoadSmallLogo(QLabel* Logo);

// What the add and the edit dialog of a customer share: the customer name, contact name,
// account number, salutation, e-mail address and discount (never below 0), the working
// order that the details dialog edits, and the buttons. Every text edit takes at most 255
// characters. Cancel, Esc and the title-bar close give 2; Finish is the derived dialog's.
class TCustomerDialog : public QDialog {
    Q_OBJECT

public:
    ~TCustomerDialog() override;

    QLabel* imgLogo;
    QLabel* lblHeader;
    QLineEdit* edCompany;
    QLineEdit* edFullName;
    QLineEdit* edAccountNumber;
    QLineEdit* txtSalutation;
    QLineEdit* edEmailAddress;
    TAmountBox* txtSupplierDiscount;
    QLabel* lblPercent; // a click puts the focus into the discount
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnExtraDetails;
    QPushButton* btnFinish;

    // The customer block the details dialog edits; it lives as long as the dialog.
    std::unique_ptr<TOrder> WorkingOrder;

    // Opens the details dialog on the working order, which first takes the names typed
    // here (so the details show them and split the contact name).
    void btnExtraDetailsClick();
    virtual void btnFinishClick() = 0;

    void reject() override;

protected:
    // Where the e-mail address comes in the tab order: after the salutation (add dialog)
    // or before it (edit dialog).
    enum class TEmailPlace { AfterSalutation, BeforeSalutation };
    TCustomerDialog(QWidget* Owner, const char* Name, const char* Caption, const char* Header,
                    TEmailPlace EmailPlace);

    // The working order takes Customer; the edits show its names, the discount Discount.
    void ShowCustomer(const TCustomerContact& Customer, double Discount);
    // The working order with the texts of the edits here: what Finish writes.
    const TCustomerContact& EnteredCustomer();
    // The discount, with a text still being typed read first; a text that does not read
    // leaves the discount as it was, and one left as shown keeps every place of Discount.
    double EnteredDiscount();
};
