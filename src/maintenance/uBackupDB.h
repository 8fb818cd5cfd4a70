#pragma once

#include "DateTimeUtils.h"

#include <QString>

class TDatabaseLink;
struct TSettings;

// Daily backups of the database, the restore of the newest one, and the captions of the
// two restore menu items.

inline constexpr char AutoBackupPrefix[] = "TarnwellQuillmark-AutoBackup-";
inline constexpr char LocalAutoBackupPrefix[] = "TarnwellQuillmark-LocalAutoBackup-";
inline constexpr char ManualBackupName[] = "TarnwellQuillmark-Backup.mdb";
inline constexpr char PreRestoralName[] = "TarnwellQuillmark-PreRestoral.mdb";
// The manual backup before the last one.
inline constexpr char PreviousManualBackupName[] = "deleted.mdb";
// A folder holding more "*.mdb" files than this loses its oldest backup each day.
inline constexpr int AutoBackupLimit = 10;

// The file that backups copy and restores replace: the folder of DatabaseLocation plus
// "TarnwellQuillmark.mdb".
QString BackedUpDatabase();
// "BackupDatabases/" in the folder that holds DatabaseBackupLocation with shared backups,
// else in the data folder.
QString AutoBackupFolder(const TSettings& Settings);
// The data folder's "LocalBackupDatabases/".
QString LocalBackupFolder();
// DatabaseBackupLocation with shared backups, else the data folder; ends with "/".
QString ManualBackupFolder(const TSettings& Settings);
// Prefix + the day as yyyy-mm-dd + ".mdb".
QString DailyBackupName(const QString& Prefix, TDateTime Day);
// The date a backup name carries at the fixed places after Prefix (year, month and day
// as yyyy?mm?dd); false when there is none or it is no valid date.
bool BackupNameDate(const QString& FileName, const QString& Prefix, TDateTime& Date);

// Copies the SQLite database Source to Target with SQLite's online backup, so the copy is
// consistent even while others use the file. The copy is made as a new file (its mode what
// the umask gives, never Source's) under a temporary name in Target's folder and renamed to
// Target only when complete (replacing it); on failure no file is left behind. Uses the data
// module's connection when it is open on Source.
bool BackupDatabaseFile(const QString& Source, const QString& Target, QString* Error = nullptr);
// The same, except that once the copy is complete an existing Target is kept as Previous
// (replacing it) before the copy takes Target's name; Target holds a whole backup throughout,
// even when the process dies. A failed copy leaves Target and Previous as they were.
bool BackupDatabaseFileKeepingPrevious(const QString& Source, const QString& Target,
                                       const QString& Previous, QString* Error = nullptr);
// Writes the database Backup into the existing database file Database, in one SQLite
// transaction: on failure Database is as it was. A backup that fails SQLite's quick check
// is refused. The data module's connection should be closed.
bool RestoreDatabaseFile(const QString& Backup, const QString& Database, QString* Error = nullptr);

// Removes from Folder the work copies, and their journals, that BackupDatabaseFile left for
// copies whose names match NamePattern (a regular expression).
void RemovePartialCopies(const QString& Folder, const QString& NamePattern);
// Removes what backups cut short by a crash left in the automatic, local and manual backup
// folders: the hidden work copies BackupDatabaseFile makes for the backup names of this unit
// (".TarnwellQuillmark-AutoBackup-2026-03-15.mdb.1f3a9c.partial") and their journals, and
// those of the previous manual backup (".deleted.mdb.1f3a9c.partial"); and beside the
// database, those of a database upgrade's backup, conversion copy and copy back. No other
// file is touched. The shared folders' backups are made under the database lock, so the caller
// holds it: a work copy found then is no other computer's backup in progress.
void RemoveUnfinishedBackups(const TSettings& Settings);

// Today's automatic backup when it is missing: older editions' backups take the current
// name, other "*.mdb" files but the shared manual backups get ".bak" appended, the oldest dated
// backup goes when the folder holds more than AutoBackupLimit, and the copy sets LastAutoBackup.
// Failures show their messages. Refreshes the restore captions (the hook) unless the folder is
// missing.
void AutoBackupDatabase(TDatabaseLink& Link);
// The same for the local backup folder, without renaming and without LastAutoBackup.
void AutoBackupDatabaseLocally(TDatabaseLink& Link);

// Sets LastAutoBackup to today's automatic backup when it exists, else to the one whose
// name carries the latest date (the first of equal dates); unchanged when none has one.
void FindNewestAutoBackup(TSettings& Settings);

struct TRestoreMenuCaptions {
    QString DatabaseRestore;           // tbiDatabaseRestore
    QString RestoreLastDatabaseBackup; // tbiRestoreLastDatabaseBackup
};
// Lets FindNewestAutoBackup set LastAutoBackup, then gives the captions of the two restore
// items, each with its backup file's time in DisplayDateFormat when the file exists.
TRestoreMenuCaptions RestoreMenuCaptions(TSettings& Settings,
                                         const QString& DisplayDateFormat = "dd mmm yyyy");

// Where a restore finds its backup and what it says.
struct TBackupRestore {
    // "Automatic" or "Manual": named in the lock's action text and the messages.
    const char* Kind;
    // The backup's path; empty when there is none.
    QString Backup;
    // The information shown when there is no backup.
    QString NoBackupText;
};

// Puts the backup back in place of the database, under the lock "Restore <Kind> Database
// Backup" (no audit row), after the user's confirmation; colleagues reload after either
// answer. The database as it was is copied to the pre-restoral file first (nothing else
// happens when that fails), the backup is written into the database file in one
// transaction (a damaged backup is refused), and the database file is never missing. The
// restored database goes through the version check (hook) before the orders reload; a
// failure at any step puts the previous database back and shows the error. True when the
// backup was restored.
bool RestoreDatabaseBackup(TDatabaseLink& Link, const TBackupRestore& Restore);

// "Restore your last Automatic Database Backup...": RestoreDatabaseBackup of the
// LastAutoBackup file.
bool RestoreLastDatabaseBackup(TDatabaseLink& Link);
