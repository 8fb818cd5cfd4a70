#pragma once

#include "uReferenceList.h"

// The payment methods, the default one marked.
class TfrmManagePaymentMethods : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManagePaymentMethods(QWidget* Owner = nullptr);
};
