#pragma once

class QString;
class QWidget;

// The upgrade of a database of version 2.1.1 to 3.1.0, shown like the one from 2.1.0
// (uDBUpgrade210to211.h). It seeds the currencies, department codes and progress-chart
// templates of the converted database by handing its connection to the seeding jobs
// (uDataJobs), and, unless the file is an archive, sets their settings flags.
//
// The conversion itself is not built yet: until it is, this tells the user that the
// upgrade is not available and leaves the file untouched.
void UpgradeDatabase211to300(const QString& DatabasePath, bool ArchiveDatabase,
                             QWidget* Owner = nullptr);
