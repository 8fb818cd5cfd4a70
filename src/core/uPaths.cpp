/*
 * Defines the shared path variables and derives the backup root from them.
 */
#include "uPaths.h"

#include <QFileInfo>

QString SettingsFolder;
QString DataFolder;
QString PdfFolder;
QString SharedNumbersFolder;
QString DatabaseLocation;
QString DatabaseBackupLocation;

QString BackupRootFolder(bool SharedBackups)
{
    // absolutePath drops the last part: "/srv/shop/main.db" gives "/srv/shop/".
    return SharedBackups ? QFileInfo(DatabaseBackupLocation).absolutePath() + "/" : DataFolder;
}
