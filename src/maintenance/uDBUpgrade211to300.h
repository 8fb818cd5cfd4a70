#pragma once

class QString;
class QWidget;

// The upgrade of a database of version 2.1.1 to 3.1.0, shown like the one from 2.1.0
// (uDBUpgrade210to211.h). It seeds the currencies, department codes and progress-chart
// templates of the converted database through the routines that take
// UseUpgradeConnection, and, unless the file is an archive, sets their settings flags.
//
// The conversion itself is not built yet: until it is, this tells the user that the
// upgrade is not available and leaves the file untouched.
void UpgradeDatabase211to300(const QString& DatabasePath, bool ArchiveDatabase,
                             QWidget* Owner = nullptr);

// The Qt connection the upgrade has open on its work copy while it runs; empty when no
// upgrade runs. Routines called with UseUpgradeConnection work on it.
QString UpgradeConnectionName();
// Set by the upgrade when it opens its work copy and cleared when it closes it; also
// hands the name to the progress charts, whose templates are stored on it.
void SetUpgradeConnectionName(const QString& ConnectionName);
