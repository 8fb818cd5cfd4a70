#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits a payment method: its description and whether it is the default.
class TfrmEditPaymentMethod : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditPaymentMethod(QWidget* Owner = nullptr);

    int PaymentMethodID = -1;
    QLineEdit* const edDeliveryPriceDescription = TextEdit_;
};
