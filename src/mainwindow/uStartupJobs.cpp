/*
 * Runs the maintenance work that a program start does beside loading the orders. The two database
 * jobs each take a named lock through a guard that lives to the end of the function, and skip
 * their work when it is not granted. The two settings jobs take no lock and show their messages
 * over the window passed as Owner.
 */
#include "uStartupJobs.h"

#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uArchiveJournal.h"
#include "maintenance/uBackupDB.h"
#include "maintenance/uDataJobs.h"

#include <exception>

void RunStartupBackups(TDatabaseLink& Link)
{
    // A colleague's command is no reason to stop the start, so the holder window is not
    // shown, and a backup is not worth an audit row.
    const TEditGuard guard(Link, {.Action = "Automated Database Backup",
                                  .CheckUpdate = false,
                                  .QuietInUse = true,
                                  .WriteAudit = false});
    if (!guard.Granted())
        return;
    // Done before the new copies are begun, so that this run's own work copies cannot be taken for
    // leftovers.
    RemoveUnfinishedBackups(Link.LinkSettings());
    AutoBackupDatabase(Link);
    AutoBackupDatabaseLocally(Link);
}

void FinishArchiveRun(TDatabaseLink& Link)
{
    const TEditGuard guard(Link, {.Action = "Archiving Database",
                                  .CheckUpdate = false,
                                  .QuietInUse = true,
                                  .WriteAudit = false});
    if (guard.Granted())
        FinishInterruptedArchive(DatabaseLocation);
}

void RunArchivePdfJob(TSettings& Settings, const std::function<void()>& Archive, QWidget* Owner)
{
    if (!Settings.ArchivePDFsOnStartup)
        return;
    // The message comes before Archive, since the work may keep the user waiting for a minute.
    RunOneTimeJob(Settings, &TSettings::ArchivePDFsOnStartup, false, [&Archive, Owner] {
        ShowMessageBox("Your old Quotation and Customer Order PDF's will now be Archived.  This "
                       "may take a minute.",
                       Owner);
        Archive();
    });
}

void RunOneTimeDataJobs(TSettings& Settings, QWidget* Owner)
{
    try {
        RunStartupDataJobs(Settings);
    } catch (const std::exception& error) {
        // The exception's own text is read as UTF-8 and added untranslated below the translated
        // sentence.
        ShowMessageBox(TranslateText("An error occurred while adding the starter entries of the "
                                     "PROGRAM_NAME Database.") +
                           "\r\n\r\n" + QString::fromUtf8(error.what()),
                       Owner);
    }
}
