/*
 * Feeds the delivery methods to the shared list window. MakeEntry turns a stored row into two HTML
 * cells and the plain record behind them, Remove deletes by key unless an order uses the method,
 * and ListMember hands both to TReferenceListWindow with the wording and the edit dialog.
 */
#include "uManageCarriers.h"

#include "RichText.h"
#include "uEditCarriers.h"
#include "uLookups.h"

namespace {

TReferenceListEntry MakeEntry(const ReferenceStore::TReferenceListRow& Row, const TAmountFormat&)
{
    // Account number above work phone; for the default row DefaultMark follows the phone.
    const QString side = "<html><font color=\"clGray\"></font>" + HtmlEscape(Row.AccountNumber) +
                         "<br>" + HtmlEscape(Row.WorkPhone);
    // The cells are HTML, so each stored text is escaped: a name with < or & in it would otherwise
    // be read as markup. The record at the end keeps the name unescaped.
    return {Row.Key,
            "<html>" + HtmlEscape(Row.Text) + "<br><font color=clGray>" +
                HtmlEscape(Row.ContactName) + "</font>",
            Row.IsDefault ? side + DefaultMark() : side,
            {Row.Text, Row.IsDefault, {}, {}}};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    // InUse and NotFound come back without a message, so the caller has to answer them.
    return DeleteCarrierIfUnused(Entry.Key);
}

const TReferenceListMember ListMember{
    .FormName = "frmManageCarriers",
    .Caption = "Manage Delivery Method",
    .ListTitle = "Delivery Method",
    .FilterLabel = "Find Delivery Method matching Description:",
    .List = ReferenceStore::TReferenceList::Carriers,
    .TreeName = "treeCarriers",
    .AddName = "btnNewCustomer",
    .AddCaption = "Add a new Delivery Method",
    .EditName = "btnEditDeliveryPrice",
    .EditCaption = "Edit this Delivery Method's Details",
    .RemoveName = "lblRemoveThisCustomer",
    .RemoveCaption = "Remove this Delivery Method",
    .EditNoRow = "Please select a Carrier first.",
    .RemoveNoRow = "Please select a Delivery Method first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Delivery Method?",
    .Removed = "The currently selected Delivery Method has been deleted.",
    .NotRemoved = "This Delivery Method is being used for one or more Order(s) or Products(s) and "
                  "cannot be deleted.\r\n\r\nTo delete this Delivery Method, please remove any "
                  "Orders or Products to which the Delivery Method is allocated first.",
    .NotRemovedWarning = true,
    .MakeEntry = MakeEntry,
    .CreateDialog = CreateRecordDialog<TfrmEditCarriers>,
    .Remove = Remove,
};

} // namespace

TfrmManageCarriers::TfrmManageCarriers(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
