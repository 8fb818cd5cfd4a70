/*
 * Sets up the shared reference dialog for payment methods, keyed by PaymentMethodID.
 */
#include "uEditPaymentMethod.h"

TfrmEditPaymentMethod::TfrmEditPaymentMethod(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::PaymentMethod, PaymentMethodID)
{
}
