#pragma once

#include "maintenance/uDBUpgrade.h"

class QString;
class QWidget;

// The upgrade of a database of version 2.1.0 to 2.1.1: the carriers, categories, delivery
// charges and labels tables, the columns of products, customers, orders and items, the
// product model and category texts moved and every product put into "No Category".
// An archive is converted like the database in use.
class TfrmDBUpgrade210to211 : public TfrmDBUpgrade {
    Q_OBJECT

public:
    explicit TfrmDBUpgrade210to211(const TUpgradeServices& Services, QWidget* Parent = nullptr);

protected:
    bool AddNewTables() override;
    bool AlterTables() override;
    bool SetFieldProperties() override;
    bool CopyColumnData() override;
};

// The window is created for one use, given the database file and whether it is an archive
// (false at start-up), shown modally and freed. Its result is not read: the caller checks
// the version again, and a failed or abandoned upgrade leaves the file as it was.
void UpgradeDatabase210to211(const QString& DatabasePath, bool ArchiveDatabase,
                             const TUpgradeServices& Services, QWidget* Owner = nullptr);
