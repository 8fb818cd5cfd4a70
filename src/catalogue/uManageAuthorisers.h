#pragma once

#include "uReferenceList.h"

// The authorisers of orders, the default one marked.
class TfrmManageAuthorisers : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageAuthorisers(QWidget* Owner = nullptr);
};
