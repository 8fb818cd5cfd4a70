#pragma once

#include "maintenance/uDBUpgrade.h"

class QString;
class QWidget;

// The upgrade of a database of version 2.1.1 to 3.1.0: the audit, authoriser, currency,
// department code, template, payment method and seller tables, the columns of orders,
// customers, delivery charges, the mail log, items and products with values for the
// existing rows; the currencies, department codes, templates (the older stage file one of
// them) and starter lookups seeded; the old compound-tax flag and the old notes moved; the
// ACT! link registered again. An archive (ArchiveDatabase) gets no starter sellers,
// authorisers and payment methods and leaves the settings alone.
class TfrmDBUpgrade211to300 : public TfrmDBUpgrade {
    Q_OBJECT

public:
    explicit TfrmDBUpgrade211to300(const TUpgradeServices& Services, QWidget* Parent = nullptr);

protected:
    bool AddNewTables() override;
    bool AlterTables() override;
    bool SetFieldProperties() override;
    bool CopyColumnData() override;
    void ColumnDataCommitted() override;
    bool LetMessagesThroughAfterEachStep() const override { return true; }
};

// Shown like UpgradeDatabase210to211.
void UpgradeDatabase211to300(const QString& DatabasePath, bool ArchiveDatabase,
                             const TUpgradeServices& Services, QWidget* Owner = nullptr);
