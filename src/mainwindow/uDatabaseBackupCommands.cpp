/*
 * Carries out the manual backup and restore commands. A backup takes the edit guard, copies the
 * database file into the manual backup folder, refreshes the restore captions and tells the user
 * how it went; a restore only supplies the names and texts and leaves the work to
 * RestoreDatabaseBackup. Both build the path from the same folder and file name, so the restore
 * looks where the backup was written.
 */
#include "uDatabaseBackupCommands.h"

#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uBackupDB.h"
#include "uMain.h"

#include <QDir>

void tbiDatabaseBackupClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Backup Database Manually", .WriteAudit = false});
    if (!guard.Granted())
        return;
    const QString folder = ManualBackupFolder(Window);
    QString error;
    // A folder that already exists counts as success for mkpath. When it fails, the copy is
    // skipped and error stays empty, so the message below goes without a detail.
    const bool copied = QDir().mkpath(folder) && BackupDatabaseFileKeepingPrevious(
                                                     BackedUpDatabase(), folder + ManualBackupName,
                                                     folder + PreviousManualBackupName, &error);
    if (!copied) {
        QString text =
            TranslateText("An Error occurred while PROGRAM_NAME was backing up the Database.") +
            "\n\n" +
            TranslateText("This may have occurred because another user is viewing the "
                          "Database.  Please close all other copies of PROGRAM_NAME that are "
                          "using the Database before Backup.");
        if (!error.isEmpty())
            text += "\n\n" + error;
        ShowMessageDialog(text, miError, mbOK, &Window);
    }
    Window.UpdateRestoreMenuCaptions();
    if (copied)
        ShowMessageDialog(TranslateText("Database Backup Completed."), miInformation, mbOK,
                          &Window);
}

void tbiDatabaseRestoreClick(TfrmMainQML& Window)
{
    RestoreDatabaseBackup(Window, {.Kind = "Manual",
                                   .Backup = ManualBackupFolder(Window) + ManualBackupName,
                                   .NoBackupText =
                                       "There is no Manual Database Backup file from which to "
                                       "restore.  Select the 'Backup your Database...' option to "
                                       "create a Manual Database Backup."});
}
