#pragma once

#include "catalogue/uReferenceRecordDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// Adds or edits a delivery method: its name, address, numbers and notes on three pages.
// Close saves (the default rule in the same transaction) and closes with 1; an empty
// company name or a failed save says why and keeps the dialog open, the database as it was.
// Cancel, Esc and the title-bar close give 2.
class TfrmEditCarriers : public TReferenceRecordDialog {
    Q_OBJECT

public:
    explicit TfrmEditCarriers(QWidget* Owner = nullptr);

    int CarrierID = -1;

    QLabel* imgLogo;
    QLabel* lblFormCaption;
    QTabWidget* pgcMain;
    QWidget* tabNameAndAddress;
    QWidget* tabContactNumbers;
    QWidget* tabNotes;
    QLineEdit* txtCompanyName;
    QLineEdit* txtContactName;
    QLineEdit* edAddress1;
    QLineEdit* edAddress2;
    QLineEdit* edAddress3;
    QLineEdit* txtAccountNo;
    QLineEdit* edCity;
    QLineEdit* edRegion;
    QLineEdit* edPostalCode;
    QLineEdit* edCountry;
    QCheckBox* chkUseAsDefault;
    QLineEdit* edWorkNumber;
    QLineEdit* edWorkExtension;
    QLineEdit* edFaxNumber;
    QLineEdit* edWebSite;
    QLineEdit* edMobileNumber;
    QLineEdit* txtEmailAddress;
    QLineEdit* edHomeNumber;
    QLineEdit* edVATNumber;
    QPlainTextEdit* memoNotes;
    QPushButton* btnClose;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    // Add mode with empty fields; Start is not used.
    void StartAdding(const TReferenceRecord& Start) override;
    // Edit mode of the delivery method Key, read by LoadCarrier; Values are not used.
    void StartEditing(int Key, const TReferenceRecord& Values) override;

    // The row ID into the fields. A failure shows "An error occurred while retreiving the
    // Carrier Information from the Database.".
    void LoadCarrier(int ID);
    void btnCloseClick();
    // Writes the fields; false after its message when the row to edit has gone or the
    // database failed, and then nothing has changed.
    bool SaveCarrier();
    void ClearCarrierFields();

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
};
