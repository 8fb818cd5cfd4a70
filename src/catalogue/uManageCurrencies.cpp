/*
 * Sets up the currency list for the shared list window. MakeEntry marks the default currency and
 * keeps the plain symbol in the entry's record, which Remove later needs for its usage check, and
 * ListMember passes both on with the texts and the edit dialog.
 */
#include "uManageCurrencies.h"

#include "RichText.h"
#include "uEditCurrencies.h"
#include "uLookups.h"

namespace {

TReferenceListEntry MakeEntry(const ReferenceStore::TReferenceListRow& Row, const TAmountFormat&)
{
    // Only the first cell's symbol is escaped; the record holds it as stored, because Remove
    // compares with that text.
    return {Row.Key,
            "<html>" + HtmlEscape(Row.Text),
            Row.IsDefault ? "<html>" + DefaultMark() : QStringLiteral("<html>"),
            {Row.Text, Row.IsDefault, {}, {}}};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    // Orders, delivery charges and product prices carry the symbol, not the key, so both are
    // passed: the symbol to look for uses, the key to delete the row. The default currency is not
    // refused by this call; that has to happen before it.
    return DeleteCurrencyIfUnused(Entry.Key, Entry.Record.Text);
}

const TReferenceListMember ListMember{
    .FormName = "frmManageCurrencies",
    .Caption = "Manage Currencies",
    .ListTitle = "Currencies",
    .FilterLabel = "Find Currencies matching Description:",
    .List = ReferenceStore::TReferenceList::Currencies,
    .TreeName = "treeCarriers",
    .AddName = "btnNewCustomer",
    .AddCaption = "Add a New Currency",
    .EditName = "btnEditCustomer",
    .EditCaption = "Edit the Currency Details",
    .RemoveName = "lblRemoveThisCustomer",
    .RemoveCaption = "Remove this Currency",
    .EditNoRow = "Please select a Currency first.",
    .RemoveNoRow = "Please select a Currency first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Currency?",
    .Removed = "The currently selected Currency has been deleted.",
    .NotRemoved =
        "The currently selected Currency is being used by a Product, Delivery Price or Order.  "
        "Please remove any of the above that refer to the Currency before deleting.",
    .DefaultRefused = "You cannot delete the Default Currency.  Please make another Currency the "
                      "Default Currency before attempting to delete this one.",
    .MakeEntry = MakeEntry,
    .CreateDialog = CreateRecordDialog<TfrmEditCurrencies>,
    .Remove = Remove,
};

} // namespace

TfrmManageCurrencies::TfrmManageCurrencies(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
