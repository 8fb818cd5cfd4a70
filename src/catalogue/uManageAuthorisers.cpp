/*
 * Describes the authoriser list to the shared window TReferenceListWindow: its wording, the list
 * it reads, the edit dialog and the delete routine. The window receives all of this through
 * ListMember, so a change to how this list looks or acts is made in that table, not in the class.
 */
#include "uManageAuthorisers.h"

#include "uEditAuthorisers.h"
#include "uLookups.h"

namespace {

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    // The delete is unconditional, as orders keep their own copy of the name, and ListMember has
    // no NotRemoved text.
    return DeleteAuthoriser(Entry.Key);
}

const TReferenceListMember ListMember{
    .FormName = "frmManageAuthorisers",
    .Caption = "Manage Authorisers",
    .ListTitle = "Authorisers",
    .FilterLabel = "Find Authoriser matching Description:",
    .List = ReferenceStore::TReferenceList::Authorisers,
    .TreeName = "treePrices",
    .AddName = "btnNewPrice",
    .AddCaption = "Add a new Authoriser",
    .EditName = "btnEditDeliveryPrice",
    .EditCaption = "Edit this Authoriser's Details",
    .RemoveName = "lblRemoveThisPrice",
    .RemoveCaption = "Remove this Authoriser",
    .EditNoRow = "Please select an Authoriser first.",
    .RemoveNoRow = "Please select an Authoriser first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Authoriser?",
    .Removed = "The currently selected Authoriser has been deleted.",
    .MakeEntry = TextRowWithDefault,
    .CreateDialog = CreateRecordDialog<TfrmEditAuthorisers>,
    .Remove = Remove,
};

} // namespace

TfrmManageAuthorisers::TfrmManageAuthorisers(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
