#pragma once

#include "catalogue/uReferenceDialog.h"

// Adds or edits an authoriser: the name (which may not be empty) and whether it is the default.
class TfrmEditAuthorisers : public TReferenceDialog {
    Q_OBJECT

public:
    explicit TfrmEditAuthorisers(QWidget* Owner = nullptr);

    int AuthoriserID = -1;
    QLineEdit* const edDeliveryPriceDescription = TextEdit_;
};
