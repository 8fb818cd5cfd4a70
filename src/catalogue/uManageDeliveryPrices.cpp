/*
 * Fills in the table from which the shared reference-list window shows, adds, edits and deletes
 * delivery charges; the window class only passes that table to its base.
 */
#include "uManageDeliveryPrices.h"

#include "RichText.h"
#include "uEditDeliveryPrices.h"
#include "uLookups.h"

namespace {

// Formats the amount once, for both the row's grey second line and the record. Currency and amount
// are joined without a space, so "$" and "2.50" show as "$2.50". The texts are escaped because the
// row is HTML.
TReferenceListEntry MakeEntry(const ReferenceStore::TReferenceListRow& Row,
                              const TAmountFormat& Format)
{
    const QString amount = FormatAmount(Format, Row.Amount);
    TReferenceRecord record{Row.Text, false, amount, Row.Currency};
    // Carries the amount as it was read, beside its formatted text.
    record.StoredAmount = Row.Amount;
    return {Row.Key,
            "<html>" + HtmlEscape(Row.Text) + "<br><font color=clGray>" +
                HtmlEscape(Row.Currency + amount) + "</font>",
            QString(), record};
}

// A new charge starts without description or currency, its zero written in the given format.
TReferenceRecord StartValues(const TAmountFormat& Format)
{
    return {{}, false, FormatAmount(Format, 0), {}};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    return DeleteDeliveryPrice(Entry.Key);
}

// Designated initialisers must follow the order in which the struct declares its members.
const TReferenceListMember ListMember{
    .FormName = "frmManageDeliveryPrices",
    .Caption = "Manage Delivery Charges",
    .ListTitle = "Delivery Charges",
    .FilterLabel = "Find Delivery Charges matching Description:",
    .List = ReferenceStore::TReferenceList::DeliveryPrices,
    .TreeName = "treePrices",
    .AddName = "btnNewPrice",
    .AddCaption = "Add a new Delivery Charge",
    .EditName = "btnEditDeliveryPrice",
    .EditCaption = "Edit this Delivery Charge's Details",
    .RemoveName = "lblRemoveThisPrice",
    .RemoveCaption = "Remove this Delivery Charge",
    .EditNoRow = "Please select a Charge first.",
    .RemoveNoRow = "Please select a Charge first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Charge?",
    .Removed = "The currently selected Charge has been deleted.",
    .MakeEntry = MakeEntry,
    .StartValues = StartValues,
    .CreateDialog = CreateRecordDialog<TfrmEditDeliveryPrices>,
    .Remove = Remove,
};

} // namespace

TfrmManageDeliveryPrices::TfrmManageDeliveryPrices(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
