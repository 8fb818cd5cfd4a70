/*
 * Sets up the shared reference dialog for delivery charges and fills its currency box on
 * construction.
 */
#include "uEditDeliveryPrices.h"

#include "catalogue/uProductDialog.h"

TfrmEditDeliveryPrices::TfrmEditDeliveryPrices(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::DeliveryPrice, DeliveryPriceID)
{
    LoadCurrencyList();
}

void TfrmEditDeliveryPrices::LoadCurrencyList()
{
    LoadCurrencyBoxes({cboCurrencySymbol});
}
