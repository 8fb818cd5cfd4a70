#pragma once

#include "uReferenceList.h"

// The delivery methods: each row its company and contact name, account number and work phone.
class TfrmManageCarriers : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageCarriers(QWidget* Owner = nullptr);
};
