#pragma once

#include "uReferenceList.h"

// The department or project codes, the default one marked.
class TfrmManageDepartmentCode : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageDepartmentCode(QWidget* Owner = nullptr);
};
