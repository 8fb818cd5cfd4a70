/*
 * Sets up the shared reference dialog for department codes, keyed by DepartmentCodeID.
 */
#include "uEditDepartmentCode.h"

TfrmEditDepartmentCode::TfrmEditDepartmentCode(QWidget* Owner)
    : TReferenceDialog(Owner, TReferenceKind::DepartmentCode, DepartmentCodeID)
{
}
