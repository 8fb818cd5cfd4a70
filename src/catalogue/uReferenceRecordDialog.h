#pragma once

#include <optional>
#include <QDialog>
#include <QString>

// How an amount of money is shown and read back: the totals mask and the separators of the
// settings.
struct TAmountFormat {
    QString Mask = "#,##0.00";
    QString DecimalSeparator = ".";
    QString ThousandSeparator = ",";
};

// The values a reference list hands to its record dialog for one row; each dialog takes
// those it shows.
struct TReferenceRecord {
    QString Text; // the description, name, code or symbol
    bool Default = false;
    QString Amount;                       // a delivery charge's amount, as shown in the list
    QString Currency;                     // a delivery charge's currency symbol
    bool Quotation = false;               // a progress-chart template's kind
    std::optional<double> StoredAmount{}; // a delivery charge's amount as stored, every place
};

// What the list windows ask of the record dialogs that add and edit their rows. A dialog
// that saved closes with 1, one cancelled with 2; a failed check or save keeps it open.
class TReferenceRecordDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    // True while the dialog edits the row of its key; false (at creation) when it adds one.
    bool IsEdit = false;

    // Add mode, with the fields set to Start.
    virtual void StartAdding(const TReferenceRecord& Start) = 0;
    // Edit mode of the row Key, the fields set to Values (or read from the row, where the
    // dialog reads it itself).
    virtual void StartEditing(int Key, const TReferenceRecord& Values) = 0;
    // The amount format of a dialog that shows amounts; the others ignore it.
    virtual void SetAmountFormat(const TAmountFormat& Format) { (void)Format; }
};
