#pragma once

#include <functional>

class QWidget;
class TDatabaseLink;
struct TSettings;

// The jobs that the deferred start of the main window runs beside loading the orders.

// The daily backups (central and local) under the lock "Automated Database Backup", taken
// without the holder window and without an audit row: a colleague's lock only skips today's
// copies. Under the same lock, first removes the work copies of backups that a crash cut
// short (RemoveUnfinishedBackups). The lock is released on every way out.
void RunStartupBackups(TDatabaseLink& Link);
// An archive run that a crash cut short finished or undone, and its work files removed
// (FinishInterruptedArchive), under the lock "Archiving Database" taken quietly and without
// an audit row: while a colleague holds it, a later start does it.
void FinishArchiveRun(TDatabaseLink& Link);
// When ArchivePDFsOnStartup is set: clears it for good (RunOneTimeJob), tells the user that
// the old PDF copies are archived (owned by Owner) and runs Archive.
void RunArchivePdfJob(TSettings& Settings, const std::function<void()>& Archive, QWidget* Owner);
// The one-time data jobs (RunStartupDataJobs). Each reports its own failure and the next
// still runs; whatever escapes them is reported here, owned by Owner, so that the window
// stays usable.
void RunOneTimeDataJobs(TSettings& Settings, QWidget* Owner);
