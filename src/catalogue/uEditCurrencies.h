#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits a currency symbol. The default currency keeps its box ticked: it loses the
// flag only when another currency is saved as the default. Adding a symbol that exists
// adds nothing and closes all the same.
class TfrmEditCurrencies : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditCurrencies(QWidget* Owner = nullptr);

    int CurrencyID = -1;
    // The row was the default currency when it was loaded.
    bool WasDefault = false;
    QLineEdit* const txtCurrencySymbol = TextEdit_;

    void StartAdding(const TReferenceRecord& Start) override;
    // Reads the row itself (LoadCurrency); Values are not used.
    void StartEditing(int Key, const TReferenceRecord& Values) override;
    // The row ID into the fields and WasDefault. A failure shows "An error occurred while
    // retrieving the Currency Symbol.".
    void LoadCurrency(int ID);
    void chkSetAsDefaultClick();
};
