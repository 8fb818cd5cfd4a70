#pragma once

#include "uReferenceList.h"

// The currency symbols, the default one marked; the default cannot be removed.
class TfrmManageCurrencies : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageCurrencies(QWidget* Owner = nullptr);
};
