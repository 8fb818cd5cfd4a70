/*
 * Asks whether an order's invoice has gone out and its payment has come in, ticks Invoiced along
 * with Paid, and has the user confirm a payment without an invoice before it closes with mrOK.
 */
#include "uInvoicesAndPayments.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInvoicesAndPayments::TfrmInvoicesAndPayments(QWidget* Owner)
    : TBannerDialog(Owner, "frmInvoicesAndPayments", "Invoices & Payments", "btnNext")
    , cbInvoiced(new QCheckBox("The Invoice for this Order has been sent", this))
    , cbPaid(new QCheckBox("Full payment has been received", this))
    , btnNext(FinishButton)
{
    resize(464, 165);
    lblFormCaption->setText("Invoices & Payments");
    cbInvoiced->setObjectName("cbInvoiced");
    cbPaid->setObjectName("cbPaid");
    Body->addWidget(cbInvoiced);
    Body->addWidget(cbPaid);
    Body->addStretch(1);
    connect(cbPaid, &QCheckBox::toggled, this, &TfrmInvoicesAndPayments::cbPaidClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmInvoicesAndPayments::btnNextClick);
    // Comes last, when the captions it is to translate have been set.
    TranslateForm(this);
}

void TfrmInvoicesAndPayments::cbPaidClick()
{
    // A payment follows an invoice.
    if (cbPaid->isChecked())
        cbInvoiced->setChecked(true);
}

void TfrmInvoicesAndPayments::btnNextClick()
{
    // This state arises when Invoiced is cleared after Paid was ticked, because cbPaidClick reacts
    // to Paid alone. An answer other than Yes returns before done, so the dialog stays open.
    if (cbPaid->isChecked() && !cbInvoiced->isChecked() &&
        ShowMessageDialog(TranslateText("You have indicated that payment has been received for "
                                        "your Order but no Invoice has been sent.  Do you wish "
                                        "to continue?"),
                          miQuestion, mbYesNo, this) != mrYes)
        return;
    done(mrOK);
}
