#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits a product category's name; adding a name that exists adds nothing.
class TfrmEditCategory : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditCategory(QWidget* Owner = nullptr);

    int CategoryID = -1;
    QLineEdit* const edCategoryName = TextEdit_;
};
