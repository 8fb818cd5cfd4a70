/*
 * Fills in the table from which the shared reference-list window manages department and project
 * codes; the window class only passes that table to its base.
 */
#include "uManageDepartmentCode.h"

#include "uEditDepartmentCode.h"
#include "uLookups.h"

namespace {

// Fits the delete routine to the signature the table expects; the entry's key is all it needs.
TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    return DeleteDepartmentCode(Entry.Key);
}

// Rows come from the shared TextRowWithDefault, so no row builder is written here. StartValues is
// not named and keeps the struct's own default. The table has static storage, so it outlives each
// window built from it.
const TReferenceListMember ListMember{
    .FormName = "frmManageDepartmentCode",
    .Caption = "Manage Department/Project Codes",
    .ListTitle = "Department/Project Codes",
    .FilterLabel = "Find Dept/Proj Codes matching Description:",
    .List = ReferenceStore::TReferenceList::DepartmentCodes,
    .TreeName = "treePrices",
    .AddName = "btnNewCustomer",
    .AddCaption = "Add a New Dept/Proj",
    .EditName = "btnEditCustomer",
    .EditCaption = "Edit the Dept/Proj Details",
    .RemoveName = "lblRemoveThisCustomer",
    .RemoveCaption = "Remove this Dept/Proj",
    .EditNoRow = "Please select a Department Code first.",
    .RemoveNoRow = "Please select a Department Code first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Department Code?",
    .Removed = "The currently selected Department Code has been deleted.",
    .MakeEntry = TextRowWithDefault,
    .CreateDialog = CreateRecordDialog<TfrmEditDepartmentCode>,
    .Remove = Remove,
};

} // namespace

TfrmManageDepartmentCode::TfrmManageDepartmentCode(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
