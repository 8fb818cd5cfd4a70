#include "uDBUpgrade211to300.h"

// SCAFFOLD: replaced by the steps of this upgrade.
TfrmDBUpgrade211to300::TfrmDBUpgrade211to300(const TUpgradeServices& Services, QWidget* Parent)
    : TfrmDBUpgrade("SCAFFOLD", "SCAFFOLD.mdb", Services, Parent)
{
}
bool TfrmDBUpgrade211to300::AddNewTables() { return ReportUnexpectedError("SCAFFOLD", "SCAFFOLD"); }
bool TfrmDBUpgrade211to300::AlterTables() { return false; }
bool TfrmDBUpgrade211to300::SetFieldProperties() { return false; }
bool TfrmDBUpgrade211to300::CopyColumnData() { return false; }
void UpgradeDatabase211to300(const QString&, bool, const TUpgradeServices&, QWidget*) {}
void TfrmDBUpgrade211to300::ColumnDataCommitted() {}
