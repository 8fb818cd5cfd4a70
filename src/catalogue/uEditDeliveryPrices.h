#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits a delivery charge: its description, its amount (read back under the
// separators of SetAmountFormat) and its currency, which is checked before the description.
class TfrmEditDeliveryPrices : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditDeliveryPrices(QWidget* Owner = nullptr);

    int DeliveryPriceID = -1;
    QLineEdit* const edDeliveryPriceDescription = TextEdit_;
    QLineEdit* const edDeliveryPrice = ChargeEdit_;
    QComboBox* const cboCurrencySymbol = CurrencyBox_;

    // Every currency, the default selected. A failure shows "An error occurred while
    // obtaining the Currency List.".
    void LoadCurrencyList();
};
