/*
 * Sets up the shared reference dialog for product categories, keyed by CategoryID.
 */
#include "uEditCategory.h"

TfrmEditCategory::TfrmEditCategory(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::Category, CategoryID)
{
}
