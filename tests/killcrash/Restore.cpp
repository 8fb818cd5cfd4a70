#include "KillCommands.h"
#include "maintenance/uBackupDB.h"

// The restore of a backup, as "Restore your last ... Database Backup" writes it: the first
// backup and then the second one put in place of the database, so that each run changes it.
bool RunRestore(const QStringList& Args, QString& Error)
{
    return RestoreDatabaseFile(Args[1], Args[0], &Error) &&
           RestoreDatabaseFile(Args[2], Args[0], &Error);
}
