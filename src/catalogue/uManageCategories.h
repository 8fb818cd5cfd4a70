/*
 * Declares the category list window, whose behaviour comes from TReferenceListWindow.
 */
#pragma once

#include "uReferenceList.h"

// The product categories.
class TfrmManageCategories : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageCategories(QWidget* Owner = nullptr);
};
