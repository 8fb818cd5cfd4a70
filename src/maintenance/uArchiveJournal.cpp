/*
 * Records an archive run in a small JSON file in the data folder and, at the next start, settles
 * what a crash left behind. Writing goes through a flushed partial file and a rename, so a reader
 * finds the old text or the new one, not half of either. At the start the journal is read back and
 * compared with the files on disk, which decide whether the orders are deleted from the working
 * database or the work copy is dropped.
 */
#include "uArchiveJournal.h"

#include "core/FmxUtils.h"
#include "core/uPaths.h"
#include "data/uArchiveStore.h"
#include "data/uOrders.h"
#include "uArchiveDatabase.h"
#include "uBackupDB.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>
#include <unistd.h>

namespace {

QString JournalFile()
{
    return DataFolder + ".ArchiveRun.journal";
}

QString PartialJournalFile()
{
    // In the journal's own folder, because a rename replaces a file in one step only within one
    // file system.
    return JournalFile() + ".partial";
}

QByteArray JournalText(const TArchiveRun& Run)
{
    QJsonArray archived;
    for (int key : Run.Archived)
        archived.append(key);
    return QJsonDocument(QJsonObject{{"Database", Run.Database},
                                     {"Archive", Run.Archive},
                                     {"Moving", Run.Moving},
                                     {"Archived", archived}})
        .toJson(QJsonDocument::Compact);
}

bool ReadJournal(TArchiveRun& Run)
{
    QFile file(JournalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Text that does not parse gives an empty object, so both names stay empty and the result is
    // false, as for an absent journal.
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    Run.Database = journal["Database"].toString();
    Run.Archive = journal["Archive"].toString();
    Run.Moving = journal["Moving"].toBool();
    for (const QJsonValue key : journal["Archived"].toArray())
        Run.Archived.push_back(key.toInt());
    return !Run.Database.isEmpty() && !Run.Archive.isEmpty();
}

void RemoveDatabaseFile(const QString& File)
{
    QFile::remove(File);
    // SQLite's rollback journal goes too, or it could be taken for that of a later database with
    // the same name.
    QFile::remove(File + "-journal");
}

// The ".partial" work files BackupDatabaseFile leaves for a copy named File, and their
// journals.
void RemovePartialCopiesOf(const QString& File)
{
    const QFileInfo target(File);
    RemovePartialCopies(target.absolutePath(), QRegularExpression::escape(target.fileName()));
}

// Deletes from Database the orders the run moved; false when it could not.
bool DeleteArchivedOrders(const QString& Database, const std::vector<int>& Archived)
{
    const QString connection = "QuillmarkArchiveRun-" + QUuid::createUuid().toString(QUuid::Id128);
    bool deleted = false;
    {
        QSqlDatabase working = QSqlDatabase::addDatabase("QSQLITE", connection);
        deleted = OpenExistingDatabase(working, Database) &&
                  ArchiveStore::DeleteOrders(working, Archived).Ok();
        working.close();
    }
    // Comes after the inner block, because Qt expects no QSqlDatabase object to hold the
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return deleted;
}

// False when the journal must stay for a later start.
bool CompleteRun(const QString& Database, const TArchiveRun& Run)
{
    // In an unreachable folder neither file would be found, which would look like a run that never
    // got to its rename.
    if (!SameFile(Run.Database, Database) || !QFileInfo(Run.Archive).absoluteDir().exists())
        return false;
    const QString work = ArchiveWorkFile(Run.Archive);
    // With Moving set, a missing ".A.mdb.archiving" beside an existing "A.mdb" means the rename
    // happened. If the work copy is still there, "A.mdb" can only be an earlier archive, and no
    // order is deleted.
    const bool renamed = Run.Moving && !QFileInfo::exists(work) && QFileInfo(Run.Archive).isFile();
    if (renamed)
        return DeleteArchivedOrders(Database, Run.Archived);
    RemoveDatabaseFile(work);
    return true;
}

} // namespace

QString ArchiveWorkFile(const QString& Archive)
{
    const QFileInfo archive(Archive);
    return archive.absolutePath() + "/." + archive.fileName() + ".archiving";
}

bool WriteArchiveJournal(const TArchiveRun& Run, QString* Error)
{
    const QString partial = PartialJournalFile();
    QFile file(partial);
    const QByteArray text = JournalText(Run);
    // The fsync comes before the rename, so that after a power cut the journal's name does not
    // lead to text that never reached the disk.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(text) == text.size() && file.flush() &&
                         ::fsync(file.handle()) == 0;
    // Taken before close(), which clears the error text.
    const QString reason = file.errorString();
    file.close();
    // std::rename replaces an existing journal, where QFile::rename would refuse.
    if (written && std::rename(QFile::encodeName(partial).constData(),
                               QFile::encodeName(JournalFile()).constData()) == 0)
        return true;
    QFile::remove(partial);
    // If the text was written, the rename failed, and QFile holds no reason for that.
    if (Error)
        *Error = written ? "Cannot create file " + JournalFile() : reason;
    return false;
}

void RemoveArchiveJournal()
{
    QFile::remove(JournalFile());
}

void FinishInterruptedArchive(const QString& Database)
{
    TArchiveRun run;
    if (ReadJournal(run)) {
        if (!CompleteRun(Database, run))
            return;
        // Needs the archive's name from the journal, so it runs before the journal is removed.
        RemovePartialCopiesOf(ArchiveWorkFile(run.Archive));
    }
    RemoveArchiveJournal();
    QFile::remove(PartialJournalFile());
    RemovePartialCopiesOf(ArchiveSafetyCopy());
}
