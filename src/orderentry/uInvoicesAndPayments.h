#pragma once

#include "uBannerDialog.h"

class QCheckBox;

// Whether an order's invoice was sent and its payment received. Ticking Paid, by the user or
// by the program, ticks Invoiced too, so a paid order opens with both ticked; clearing either
// changes nothing else. Finish closes with 1, after Yes to the question when Paid stands
// without Invoiced (No keeps the dialog open as it is). It writes nothing: the caller stores
// what the boxes say.
class TfrmInvoicesAndPayments : public TBannerDialog {
    Q_OBJECT

public:
    explicit TfrmInvoicesAndPayments(QWidget* Owner = nullptr);

    QCheckBox* cbInvoiced;
    QCheckBox* cbPaid;
    QPushButton* btnNext;

    void cbPaidClick();
    void btnNextClick();
};
