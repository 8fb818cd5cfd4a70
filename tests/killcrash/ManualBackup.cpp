/*
 * Makes one manual backup, creating its folder first if needed.
 */
#include "KillCommands.h"
#include "maintenance/uBackupDB.h"

#include <QDir>

// As "Backup your Database..." makes it.
bool RunManualBackup(const QStringList& Args, QString& Error)
{
    // The backup names are appended directly, so the folder must end in a slash.
    const QString folder = Args[1].endsWith('/') ? Args[1] : Args[1] + "/";
    return QDir().mkpath(folder) &&
           BackupDatabaseFileKeepingPrevious(Args[0], folder + ManualBackupName,
                                             folder + PreviousManualBackupName, &Error);
}
