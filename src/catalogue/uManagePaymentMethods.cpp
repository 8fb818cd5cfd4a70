#include "uManagePaymentMethods.h"

#include "core/uTranslate.h"
#include "RichText.h"
#include "uEditPaymentMethod.h"
#include "uLookups.h"

namespace {

TReferenceListEntry MakeEntry(const ReferenceStore::TReferenceListRow& Row, const TAmountFormat&)
{
    return {Row.Key,
            "<html>" + HtmlEscape(Row.Text),
            Row.IsDefault ? TranslateText("Default") : QString(),
            {Row.Text, Row.IsDefault, {}, {}}};
}

TReferenceRecord StartValues(const TAmountFormat&)
{
    return {};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    return DeletePaymentMethod(Entry.Key);
}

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
    .MakeEntry = MakeEntry,
    .StartValues = StartValues,
    .CreateDialog = CreateRecordDialog<TfrmEditPaymentMethod>,
    .Remove = Remove,
};

} // namespace

TfrmManagePaymentMethods::TfrmManagePaymentMethods(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
