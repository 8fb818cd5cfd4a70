#pragma once

class QString;
class QWidget;

// The upgrade of a database of version 2.1.0 to 2.1.1: the window is created for one use,
// given the database file and whether it is an archive (false at start-up), shown modally
// and freed. Its result is not read: the caller checks the version again, and a failed or
// abandoned upgrade leaves the file, and so its version, as it was.
//
// The conversion itself is not built yet: until it is, this tells the user that the
// upgrade is not available and leaves the file untouched.
void UpgradeDatabase210to211(const QString& DatabasePath, bool ArchiveDatabase,
                             QWidget* Owner = nullptr);
