#include "uBackupDB.h"

#include "core/FmxUtils.h"
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "data/uStoreSupport.h"
#include "mainwindow/uScopeGuards.h"

#include <cstdio>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>
#include <unistd.h>

namespace {
const char DatabaseFileName[] = "TarnwellQuillmark.mdb";
const char OlderEditionName[] = "TarnwellQuillmarkLite";
const char CurrentEditionName[] = "TarnwellQuillmark";
constexpr int BusyWaitMs = 5000;

const char LinkFailedText[] =
    "An Error occurred while PROGRAM_NAME was initialising the Database Link.";

// --- SQLite's online backup --------------------------------------------------------

QString SqliteMessage(sqlite3* Db, int Code)
{
    return Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QString::fromUtf8(sqlite3_errstr(Code));
}

// An existing file, opened without ever creating it.
sqlite3* OpenExisting(const QString& Path, bool ReadOnly, QString& Error)
{
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        (ReadOnly ? "?mode=ro" : "?mode=rw");
    sqlite3* db = nullptr;
    const int flags = (ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    const int code = sqlite3_open_v2(uri.toUtf8().constData(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        Error = SqliteMessage(db, code);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BusyWaitMs);
    return db;
}

// A new database file, empty, opened for a copy to be written into. Made here rather than by
// SQLite, which makes it 0644 whatever the umask: it takes what the umask and the folder's
// default ACL give a new file, so colleagues sharing the folder can write the copy.
sqlite3* CreateDatabaseFile(const QString& Path, QString& Error)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Error = file.errorString();
        return nullptr;
    }
    file.close();
    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(QFile::encodeName(Path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK)
        return db;
    Error = SqliteMessage(db, code);
    sqlite3_close_v2(db);
    return nullptr;
}

// The data module's own handle when it is open on Path, so that its uncommitted view is
// not needed and no second connection waits on it.
sqlite3* DataModuleHandleFor(const QString& Path)
{
    if (!dmOrders || !dmOrders->Connected())
        return nullptr;
    sqlite3* db = Store::SqliteHandle(dmOrders->dbTarnwell());
    const char* open = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!open || !*open)
        return nullptr;
    const QString wanted = QFileInfo(Path).canonicalFilePath();
    return !wanted.isEmpty() && QFileInfo(QString::fromUtf8(open)).canonicalFilePath() == wanted
               ? db
               : nullptr;
}

// Copies every page of Source into Dest in one step; Dest is written in one transaction.
bool CopyPages(sqlite3* Dest, sqlite3* Source, QString& Error)
{
    sqlite3_backup* backup = sqlite3_backup_init(Dest, "main", Source, "main");
    if (!backup) {
        Error = SqliteMessage(Dest, SQLITE_ERROR);
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    int code = SQLITE_OK;
    for (;;) {
        code = sqlite3_backup_step(backup, -1);
        if (code == SQLITE_DONE)
            break;
        const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (code != SQLITE_OK && !(busy && !waited.hasExpired(BusyWaitMs)))
            break;
        if (busy)
            sqlite3_sleep(50);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (code == SQLITE_DONE && finished == SQLITE_OK)
        return true;
    Error = code == SQLITE_DONE ? SqliteMessage(Dest, finished)
                                : QString::fromUtf8(sqlite3_errstr(code));
    return false;
}

bool QuickCheckPasses(sqlite3* Db, QString& Error)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        Error = SqliteMessage(Db, SQLITE_ERROR);
        return false;
    }
    const int code = sqlite3_step(statement);
    const QString result =
        code == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
            : SqliteMessage(Db, code);
    sqlite3_finalize(statement);
    if (result == "ok")
        return true;
    Error = result;
    return false;
}

bool Fail(QString* Error, const QString& Reason)
{
    if (Error)
        *Error = Reason;
    return false;
}

// The hidden work copy a backup is made in: ".<name>.<random hex>.partial", renamed to the
// name when complete. RemoveUnfinishedBackups matches exactly this.
QString PartialBackupName(const QString& Name)
{
    return "." + Name + "." + QString::number(QRandomGenerator::global()->generate64(), 16) +
           ".partial";
}

// The name of a work copy, or of its journal, that BackupDatabaseFile makes for a copy whose
// name matches NamePattern.
QRegularExpression PartialCopyName(const QString& NamePattern)
{
    return QRegularExpression("^\\.(" + NamePattern + ")\\.[0-9a-f]{1,16}\\.partial(-journal)?$");
}

// A work copy, or its journal, of one of the backups this unit makes: the daily ones, the
// manual one and the one before it, and the pre-restoral copy.
bool IsPartialBackupName(const QString& FileName)
{
    static const QRegularExpression partial = [] {
        const auto escaped = [](const char* Name) {
            return QRegularExpression::escape(QString::fromLatin1(Name));
        };
        return PartialCopyName("(" + escaped(AutoBackupPrefix) + "|" +
                               escaped(LocalAutoBackupPrefix) + ")[0-9]{4}-[0-9]{2}-[0-9]{2}" +
                               "\\.mdb|" + escaped(ManualBackupName) + "|" +
                               escaped(PreviousManualBackupName) + "|" + escaped(PreRestoralName));
    }();
    return partial.match(FileName).hasMatch();
}

// The work copies, or their journals, that an upgrade cut short leaves beside the database:
// of its backup, of its conversion copy, and of the converted copy going back.
void RemoveUnfinishedUpgradeCopies()
{
    if (DatabaseLocation.isEmpty())
        return;
    const QFileInfo database(DatabaseLocation);
    RemovePartialCopies(database.absolutePath(),
                        QRegularExpression::escape(database.completeBaseName()) +
                            "DatabaseUpgradeBackup_[A-Za-z0-9_]+\\.mdb|newconvert\\.mdb|" +
                            QRegularExpression::escape(database.fileName()));
}

// Byte for byte into To, which must not exist yet.
bool CopyFileBytes(const QString& From, const QString& To)
{
    QFile in(From);
    QFile out(To);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size())
            return false;
    }
    return out.flush();
}

// Gives Previous the backup Target while Target keeps it, so that Target's name is never
// without a backup: a hard link (a copy where the file system has none) under a work name,
// renamed onto Previous. A crash leaves at most the work name, which the next start removes.
bool KeepAsPrevious(const QString& Target, const QString& Previous)
{
    const QFileInfo previous(Previous);
    const QString work = previous.absolutePath() + "/" + PartialBackupName(previous.fileName());
    const QByteArray workName = QFile::encodeName(work);
    const bool kept = (::link(QFile::encodeName(Target).constData(), workName.constData()) == 0 ||
                       CopyFileBytes(Target, work)) &&
                      std::rename(workName.constData(),
                                  QFile::encodeName(previous.absoluteFilePath()).constData()) == 0;
    if (!kept)
        QFile::remove(work);
    return kept;
}

// --- daily backups -----------------------------------------------------------------------

struct TDailyBackup {
    const char* Status;
    QString Folder;
    QString Prefix;
    bool RenameOthers; // the automatic folder takes only automatic backups
    // Backups of ours that share the folder and keep their names there.
    QStringList KeptNames;
    const char* FolderFailure;
    const char* FolderAborted;
    QString CopyFailure;
};

void Report(const QString& Text)
{
    ShowMessageDialog(Text, miError, mbOK);
}

void RefreshCaptions(TDatabaseLink& Link)
{
    if (Link.Hooks.UpdateRestoreMenuCaptions)
        Link.Hooks.UpdateRestoreMenuCaptions();
}

// Older editions' backups take the current name; any other file that is no automatic
// backup gets ".bak" appended and stops counting as one. Nothing is renamed over an
// existing file, and neither the database nor a kept backup is ever touched.
void RenameForeignBackups(const QString& Folder, QStringList& Names, const QStringList& Kept)
{
    for (QString& name : Names) {
        const QString path = Folder + name;
        if (SameFile(path, BackedUpDatabase()) || Kept.contains(name, Qt::CaseInsensitive))
            continue;
        QString renamed;
        if (name.contains(OlderEditionName))
            renamed = QString(name).replace(OlderEditionName, CurrentEditionName);
        else if (!name.contains(AutoBackupPrefix))
            renamed = name + ".bak";
        if (!renamed.isEmpty() && !QFileInfo::exists(Folder + renamed) &&
            QFile::rename(path, Folder + renamed))
            name = renamed;
    }
}

// A name as the daily backup gives it, with a date: a user's "Copy of ..." or a backup
// renamed to be kept is no longer one of ours to delete.
bool IsDatedDailyBackupName(const QString& Name, const QString& Prefix, TDateTime& Date)
{
    return Name.startsWith(Prefix, Qt::CaseInsensitive) &&
           Name.size() == Prefix.size() + qsizetype(sizeof "yyyy-mm-dd.mdb") - 1 &&
           Name.endsWith(".mdb", Qt::CaseInsensitive) && BackupNameDate(Name, Prefix, Date);
}

// Deletes the backup with the oldest date before now, the first listed of equal dates.
void PruneOldest(const QString& Folder, const QStringList& Names, const QString& Prefix)
{
    TDateTime bound = Now();
    QString oldest;
    for (const QString& name : Names) {
        TDateTime date = 0;
        if (IsDatedDailyBackupName(name, Prefix, date) && date < bound) {
            bound = date;
            oldest = name;
        }
    }
    if (!oldest.isEmpty())
        QFile::remove(Folder + oldest);
}

// Shared backups put the manual backup, the one before it and the copy kept before a
// restore in the automatic folder; renaming them would leave the manual restore nothing.
QStringList ManualBackupsKeptIn(const QString& Folder, const TSettings& Settings)
{
    if (!SameFile(Folder, ManualBackupFolder(Settings)))
        return {};
    return {ManualBackupName, PreviousManualBackupName, PreRestoralName};
}

// Makes today's copy unless it exists. NewestName (when given) names the copy once it is
// made. The captions are refreshed at the end, unless the folder could not be made.
void RunDailyBackup(TDatabaseLink& Link, const TDailyBackup& Backup, QString* NewestName)
{
    const TBusyCursor busy;
    if (Link.Hooks.ShowLoadingStatus)
        Link.Hooks.ShowLoadingStatus(TranslateText(Backup.Status));
    if (!QDir().mkpath(Backup.Folder)) {
        Report(TranslateText(Backup.FolderFailure) + "\n\n" +
               QDir::toNativeSeparators(Backup.Folder) + "\n\n" +
               TranslateText(Backup.FolderAborted));
        return;
    }
    const QString today = DailyBackupName(Backup.Prefix, Date());
    if (!QFileInfo::exists(Backup.Folder + today)) {
        QStringList names = QDir(Backup.Folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
        if (Backup.RenameOthers)
            RenameForeignBackups(Backup.Folder, names, Backup.KeptNames);

        QString error;
        if (BackupDatabaseFile(BackedUpDatabase(), Backup.Folder + today, &error)) {
            // Only once today's copy exists: a failed copy must not cost an older one.
            if (names.size() > AutoBackupLimit)
                PruneOldest(Backup.Folder, names, Backup.Prefix);
            if (NewestName)
                *NewestName = today;
        } else {
            Report(error.isEmpty() ? Backup.CopyFailure : Backup.CopyFailure + "\n\n" + error);
        }
    }
    RefreshCaptions(Link);
}

const QString CopyAdvice = QStringLiteral(
    "This may have occurred because you are using a Shared Database and another user is "
    "viewing the Database.");

// --- restore -----------------------------------------------------------------------------

// Kind names the backup ("Automatic", "Manual") in the message of the default check.
bool DatabaseVersionAccepted(TDatabaseLink& Link, const QString& Kind)
{
    if (Link.Hooks.CheckDatabaseVersion)
        return Link.Hooks.CheckDatabaseVersion();
    QSqlQuery query = dmOrders->Query(qryDetectDatabaseVersion);
    const QString version =
        query.exec() && query.next() ? query.value("VersionStr").toString() : QString();
    query.finish();
    if (version == Schema::CurrentVersion)
        return true;
    Report(TranslateText("The " + Kind + " Database Backup holds a database of version ") +
           (version.isEmpty() ? TranslateText("unknown") : version) +
           TranslateText(", which this version of PROGRAM_NAME cannot open."));
    return false;
}

bool ConnectDatabase()
{
    return dmOrders && dmOrders->Connect(DatabaseLocation);
}
} // namespace

void RemovePartialCopies(const QString& Folder, const QString& NamePattern)
{
    const QRegularExpression partial = PartialCopyName(NamePattern);
    const QDir folder(Folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (partial.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

QString BackedUpDatabase()
{
    return QFileInfo(DatabaseLocation).absolutePath() + "/" + DatabaseFileName;
}

QString AutoBackupFolder(const TSettings& Settings)
{
    return BackupRootFolder(Settings.SharedDatabaseBackup) + "BackupDatabases/";
}

QString LocalBackupFolder()
{
    return DataFolder + "LocalBackupDatabases/";
}

QString ManualBackupFolder(const TSettings& Settings)
{
    if (!Settings.SharedDatabaseBackup)
        return DataFolder;
    return DatabaseBackupLocation.endsWith('/') ? DatabaseBackupLocation
                                                : DatabaseBackupLocation + "/";
}

QString DailyBackupName(const QString& Prefix, TDateTime Day)
{
    return Prefix + DaysToDateTime(Day).date().toString("yyyy-MM-dd") + ".mdb";
}

bool BackupNameDate(const QString& FileName, const QString& Prefix, TDateTime& Date)
{
    const qsizetype at = FileName.indexOf(Prefix, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const QString digits = FileName.mid(at + Prefix.size(), 10);
    if (digits.size() < 10)
        return false;
    const auto number = [&digits](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (!digits[i].isDigit() || digits[i].unicode() > '9')
                return -1;
            value = value * 10 + (digits[i].unicode() - '0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    if (!date.isValid() || date.year() < 1)
        return false;
    Date = EncodeDate(date.year(), date.month(), date.day());
    return true;
}

bool BackupDatabaseFile(const QString& Source, const QString& Target, QString* Error)
{
    return BackupDatabaseFileKeepingPrevious(Source, Target, QString(), Error);
}

bool BackupDatabaseFileKeepingPrevious(const QString& Source, const QString& Target,
                                       const QString& Previous, QString* Error)
{
    if (!QFileInfo(Source).isFile())
        return Fail(Error, "The database file " + Source + " was not found.");
    if (SameFile(Source, Target))
        return Fail(Error, "A database cannot be copied onto itself.");
    QString reason;
    sqlite3* source = DataModuleHandleFor(Source);
    const bool ownSource = source == nullptr;
    // Opened for writing where the file allows it: a journal left by a writer that died
    // mid-transaction must be rolled back before the pages can be read, and a read-only
    // connection refuses to. A write-protected file is still opened, read-only.
    if (ownSource && !(source = OpenExisting(Source, false, reason)))
        return Fail(Error, reason);

    const QFileInfo target(Target);
    const QString temporary = target.absolutePath() + "/" + PartialBackupName(target.fileName());
    sqlite3* dest = CreateDatabaseFile(temporary, reason);
    bool copied = dest && CopyPages(dest, source, reason);
    sqlite3_close_v2(dest);
    if (ownSource)
        sqlite3_close_v2(source);

    // Only the finished copy replaces the previous one. Target keeps the old backup until the
    // rename puts the new one in its place in one step.
    const bool keep = copied && !Previous.isEmpty() && target.exists();
    if (keep && !KeepAsPrevious(target.absoluteFilePath(), Previous)) {
        copied = false;
        reason = "Cannot rename " + Target + " to " + Previous;
    }
    if (copied && std::rename(QFile::encodeName(temporary).constData(),
                              QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        copied = false;
        reason = "Cannot create file " + Target;
    }
    if (!copied) {
        QFile::remove(temporary);
        QFile::remove(temporary + "-journal");
        return Fail(Error, reason);
    }
    return true;
}

bool RestoreDatabaseFile(const QString& Backup, const QString& Database, QString* Error)
{
    if (!QFileInfo(Backup).isFile())
        return Fail(Error, "The backup file " + Backup + " was not found.");
    if (SameFile(Backup, Database))
        return Fail(Error, "A database cannot be restored from itself.");
    QString reason;
    sqlite3* source = OpenExisting(Backup, true, reason);
    if (!source)
        return Fail(Error, reason);
    bool restored = QuickCheckPasses(source, reason);
    if (restored) {
        sqlite3* dest = OpenExisting(Database, false, reason);
        restored = dest && CopyPages(dest, source, reason);
        sqlite3_close_v2(dest);
    }
    sqlite3_close_v2(source);
    return restored || Fail(Error, reason);
}

void RemoveUnfinishedBackups(const TSettings& Settings)
{
    RemoveUnfinishedUpgradeCopies();
    for (const QString& folder :
         {AutoBackupFolder(Settings), LocalBackupFolder(), ManualBackupFolder(Settings)}) {
        const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo& file : files) {
            if (IsPartialBackupName(file.fileName()))
                QFile::remove(file.absoluteFilePath());
        }
    }
}

void AutoBackupDatabase(TDatabaseLink& Link)
{
    TSettings& settings = Link.LinkSettings();
    // A backup location ending in "/" would put the folder inside it; the root stays.
    if (DatabaseBackupLocation.size() > 1 && DatabaseBackupLocation.endsWith('/'))
        DatabaseBackupLocation.chop(1);
    const QString folder = AutoBackupFolder(settings);
    const TDailyBackup backup{
        "Automatically backing up your PROGRAM_NAME Database...",
        folder,
        AutoBackupPrefix,
        true,
        ManualBackupsKeptIn(folder, settings),
        "PROGRAM_NAME was unable to create the folder below for the Automatic Database Backup:",
        "The Automatic Database Backup has been aborted.",
        TranslateText("PROGRAM_NAME was unable to automatically back up the Database.") + "\n\n" +
            TranslateText(CopyAdvice) + "\n\n" +
            TranslateText("Please close all other copies of PROGRAM_NAME that are using the "
                          "Database and then either restart PROGRAM_NAME or use the "
                          "File->Database->Backup your Database option to create a successful "
                          "Backup."),
    };
    RunDailyBackup(Link, backup, &settings.LastAutoBackup);
}

void AutoBackupDatabaseLocally(TDatabaseLink& Link)
{
    const TDailyBackup backup{
        "Automatically backing up your PROGRAM_NAME Database Locally...",
        LocalBackupFolder(),
        LocalAutoBackupPrefix,
        false,
        {},
        "PROGRAM_NAME was unable to create the folder below for the Automatic Local Database "
        "Backup:",
        "The Automatic Local Database Backup has been aborted.",
        TranslateText("PROGRAM_NAME was unable to automatically locally back up the Database.") +
            "\n\n" + TranslateText(CopyAdvice) + "\n\n" +
            TranslateText("Please close all other copies of PROGRAM_NAME that are using the "
                          "Database and then restart PROGRAM_NAME to create a successful "
                          "Backup."),
    };
    RunDailyBackup(Link, backup, nullptr);
}

void FindNewestAutoBackup(TSettings& Settings)
{
    const QString folder = AutoBackupFolder(Settings);
    const QString today = DailyBackupName(AutoBackupPrefix, Date());
    if (QFileInfo::exists(folder + today)) {
        Settings.LastAutoBackup = today;
        return;
    }
    QString newest;
    TDateTime newestDate = 0;
    for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name)) {
        TDateTime date = 0;
        if (BackupNameDate(name, AutoBackupPrefix, date) &&
            (newest.isEmpty() || date > newestDate)) {
            newest = name;
            newestDate = date;
        }
    }
    if (!newest.isEmpty())
        Settings.LastAutoBackup = newest;
}

TRestoreMenuCaptions RestoreMenuCaptions(TSettings& Settings, const QString& DisplayDateFormat)
{
    FindNewestAutoBackup(Settings);
    const auto caption = [&DisplayDateFormat](const char* Text, const QString& File) {
        const QFileInfo info(File);
        if (File.endsWith('/') || !info.isFile())
            return TranslateText(QString(Text) + "...");
        return TranslateText(QString(Text) + " ") +
               FormatDateTime("(" + DisplayDateFormat + ")", DateTimeToDays(info.lastModified())) +
               "...";
    };
    return {caption("Restore your last Manual Database Backup",
                    ManualBackupFolder(Settings) + ManualBackupName),
            caption("Restore your last Automatic Database Backup",
                    AutoBackupFolder(Settings) + Settings.LastAutoBackup)};
}

bool RestoreLastDatabaseBackup(TDatabaseLink& Link)
{
    const TSettings& settings = Link.LinkSettings();
    return RestoreDatabaseBackup(
        Link, {.Kind = "Automatic",
               .Backup = settings.LastAutoBackup.isEmpty()
                             ? QString()
                             : AutoBackupFolder(settings) + settings.LastAutoBackup,
               .NoBackupText = "There is no Automatic Database Backup file from which to "
                               "restore."});
}

bool RestoreDatabaseBackup(TDatabaseLink& Link, const TBackupRestore& Restore)
{
    const QString kind = Restore.Kind;
    TEditGuard guard(Link, {.Action = "Restore " + kind + " Database Backup", .WriteAudit = false});
    if (!guard.Granted())
        return false;
    const TSettings& settings = Link.LinkSettings();
    const QString preRestoral = ManualBackupFolder(settings) + PreRestoralName;
    const QString database = BackedUpDatabase();

    if (Restore.Backup.isEmpty() || !QFileInfo(Restore.Backup).isFile()) {
        ShowMessageDialog(TranslateText(Restore.NoBackupText), miInformation, mbOK);
        return false;
    }
    ShowMessageDialog(
        TranslateText("When Restoring your Database, please ensure that all other copies of "
                      "PROGRAM_NAME that use the same Database are closed.  Not closing the "
                      "other copies will cause the Restoral to fail."),
        miInformation, mbOK);
    if (ShowMessageDialog(TranslateText("Are you sure that you want to completely replace the "
                                        "current database with the most recent " +
                                        kind + " Database Backup copy?"),
                          miWarning, mbYesNo) != mrYes) {
        // Colleagues reload after either answer.
        guard.MarkChanged();
        return false;
    }

    if (dmOrders)
        dmOrders->Disconnect();
    // The database file stays in place throughout: the copy of it is made first, and the
    // backup is written into it in one transaction.
    QString error;
    bool restored = QDir().mkpath(ManualBackupFolder(settings)) &&
                    BackupDatabaseFile(database, preRestoral, &error) &&
                    RestoreDatabaseFile(Restore.Backup, database, &error);
    guard.MarkChanged(restored);
    bool connected = false;
    if (restored) {
        connected = ConnectDatabase();
        restored = connected && DatabaseVersionAccepted(Link, kind);
        if (!restored) {
            if (dmOrders)
                dmOrders->Disconnect();
            connected = false;
            QString putBack;
            if (RestoreDatabaseFile(preRestoral, database, &putBack))
                guard.MarkChanged(false);
            else
                error = putBack + "\n\n" + QDir::toNativeSeparators(preRestoral);
        }
    }
    const QString failed = TranslateText("An Error occurred while PROGRAM_NAME was restoring the " +
                                         kind + " Database Backup.");
    if (!restored)
        Report(error.isEmpty() ? failed : failed + "\n\n" + error);
    if (!connected && !(connected = ConnectDatabase()))
        Report(TranslateText(LinkFailedText));
    if (restored) {
        if (Link.Hooks.ReloadOrders)
            Link.Hooks.ReloadOrders();
        ShowMessageDialog(TranslateText(kind + " Database Backup Restoral Completed."),
                          miInformation, mbOK);
    }
    return restored;
}
