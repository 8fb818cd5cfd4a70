/*
 * Fills in the table from which the shared reference-list window manages payment methods; the
 * window class only passes that table to its base.
 */
#include "uManagePaymentMethods.h"

#include "uEditPaymentMethod.h"
#include "uLookups.h"

namespace {

// Passes on only the key; the result goes back unchanged, so the window that calls this has to
// deal with it.
TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    return DeletePaymentMethod(Entry.Key);
}

// An edit dialog of another class is brought in through the CreateRecordDialog argument.
// StartValues is left out and keeps the struct's default, and the default method is marked by the
// shared TextRowWithDefault.
const TReferenceListMember ListMember{
    .FormName = "frmManagePaymentMethods",
    .Caption = "Manage Payment Methods",
    .ListTitle = "Payment Methods",
    .FilterLabel = "Find Method matching Description:",
    .List = ReferenceStore::TReferenceList::PaymentMethods,
    .TreeName = "treePrices",
    .AddName = "btnNewPrice",
    .AddCaption = "Add a new Payment Method",
    .EditName = "btnEditDeliveryPrice",
    .EditCaption = "Edit this Payment Method's Details",
    .RemoveName = "lblRemoveThisPrice",
    .RemoveCaption = "Remove this Payment Method",
    .EditNoRow = "Please select a Payment Method first.",
    .RemoveNoRow = "Please select a Payment Method first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Payment Method?",
    .Removed = "The currently selected Payment Method has been deleted.",
    .MakeEntry = TextRowWithDefault,
    .CreateDialog = CreateRecordDialog<TfrmEditPaymentMethod>,
    .Remove = Remove,
};

} // namespace

TfrmManagePaymentMethods::TfrmManagePaymentMethods(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
