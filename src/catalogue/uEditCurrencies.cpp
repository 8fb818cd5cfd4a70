/*
 * Reads a currency into the shared reference dialog and guards its default flag. WasDefault
 * remembers whether the loaded row was the default; while it is true, a click on the box is undone
 * and explained.
 */
#include "uEditCurrencies.h"

#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"

#include <QCheckBox>
#include <QLineEdit>

TfrmEditCurrencies::TfrmEditCurrencies(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::Currency, CurrencyID)
{
    // Only the user's click: loading the row ticks the box without a word.
    connect(chkSetAsDefault, &QCheckBox::clicked, this, &TfrmEditCurrencies::chkSetAsDefaultClick);
}

void TfrmEditCurrencies::StartAdding(const TReferenceRecord& Start)
{
    // The dialog may have edited the default currency before; left true, this would stop the user
    // from unticking the box of a new one.
    WasDefault = false;
    TReferenceDialog::StartAdding(Start);
}

void TfrmEditCurrencies::StartEditing(int Key, const TReferenceRecord& Values)
{
    (void)Values;
    IsEdit = true;
    LoadCurrency(Key);
}

void TfrmEditCurrencies::LoadCurrency(int ID)
{
    CurrencyID = ID;
    ReferenceStore::TCurrency currency;
    const ReferenceStore::TOneRow read =
        ReferenceStore::ReadCurrency(SharedConnection(), ID, currency);
    if (read.Failed())
        ReportStoreFailure("An error occurred while retrieving the Currency Symbol.");
    if (!read.Found)
        return;
    txtCurrencySymbol->setText(currency.CurrencySymbol);
    chkSetAsDefault->setChecked(currency.CurrencyDefault);
    WasDefault = currency.CurrencyDefault;
}

void TfrmEditCurrencies::chkSetAsDefaultClick()
{
    if (!WasDefault)
        return;
    // The click has already cleared the box, so it is ticked again. setChecked does not emit
    // clicked, so this handler is not entered a second time.
    chkSetAsDefault->setChecked(true);
    ShowMessageBox(TranslateText("To select a new Default Currency, please Edit the Currency you "
                                 "would like to set as default and select the 'Set as Default' "
                                 "option."),
                   this);
}
