#include "uDBUpgrade210to211.h"

// SCAFFOLD: replaced by the steps of this upgrade.
TfrmDBUpgrade210to211::TfrmDBUpgrade210to211(const TUpgradeServices& Services, QWidget* Parent)
    : TfrmDBUpgrade("SCAFFOLD", "SCAFFOLD.mdb", Services, Parent)
{
}
bool TfrmDBUpgrade210to211::AddNewTables() { return ReportUnexpectedError("SCAFFOLD", "SCAFFOLD"); }
bool TfrmDBUpgrade210to211::AlterTables() { return false; }
bool TfrmDBUpgrade210to211::SetFieldProperties() { return false; }
bool TfrmDBUpgrade210to211::CopyColumnData() { return false; }
void UpgradeDatabase210to211(const QString&, bool, const TUpgradeServices&, QWidget*) {}
