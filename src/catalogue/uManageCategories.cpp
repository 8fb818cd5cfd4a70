/*
 * Sets up the category list for the shared list window: how a stored row is shown, how it is
 * deleted, and which texts and dialog go with it. Categories have no default row here, so neither
 * the cells nor the record carry a mark.
 */
#include "uManageCategories.h"

#include "RichText.h"
#include "uEditCategory.h"
#include "uLookups.h"

namespace {

TReferenceListEntry MakeEntry(const ReferenceStore::TReferenceListRow& Row, const TAmountFormat&)
{
    // The second cell stays empty and the default flag is fixed at false, whatever Row.IsDefault
    // holds.
    return {Row.Key, "<html>" + HtmlEscape(Row.Text), QString(), {Row.Text, false, {}, {}}};
}

TDeleteResult Remove(const TReferenceListEntry& Entry)
{
    // The row goes only while no product uses the category; otherwise InUse comes back and it
    // stays.
    return DeleteCategoryIfUnused(Entry.Key);
}

const TReferenceListMember ListMember{
    .FormName = "frmManageCategories",
    .Caption = "Manage Categories",
    .ListTitle = "Categories",
    .FilterLabel = "Find Categories matching Description:",
    .List = ReferenceStore::TReferenceList::Categories,
    .TreeName = "treePrices",
    .AddName = "btnNewCustomer",
    .AddCaption = "Add a new Category",
    .EditName = "btnEditCustomer",
    .EditCaption = "Edit this Category's Details",
    .RemoveName = "lblRemoveThisCustomer",
    .RemoveCaption = "Remove this Category",
    .EditNoRow = "Please select a Category first.",
    .RemoveNoRow = "Please select a Category first.",
    .RemoveQuestion = "Do you wish to delete the currently selected Category?",
    .Removed = "The currently selected Category has been deleted.",
    .NotRemoved = "The currently selected Category was NOT deleted.  It may be in use with one or "
                  "more Products.",
    .ReloadAfterAnyRemove = true,
    .MakeEntry = MakeEntry,
    .CreateDialog = CreateRecordDialog<TfrmEditCategory>,
    .Remove = Remove,
};

} // namespace

TfrmManageCategories::TfrmManageCategories(QWidget* Owner)
    : TReferenceListWindow(ListMember, Owner)
{
}
