#pragma once

#include "uReferenceList.h"

// The delivery charges: each row its description and its amount in its currency.
class TfrmManageDeliveryPrices : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageDeliveryPrices(QWidget* Owner = nullptr);
};
