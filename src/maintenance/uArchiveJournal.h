#pragma once

#include <QString>
#include <vector>

// The record on disk of an archive run, so that a run cut short by a crash is finished or
// undone by the next start. A run trims a hidden work copy of the working database and only
// then gives it the archive's name; the journal says, before that rename, which orders the
// working database must lose.

struct TArchiveRun {
    QString Database; // the working database the orders leave
    QString Archive;
    // Set once the work copy holds exactly the archived orders, before it takes the
    // archive's name.
    bool Moving = false;
    std::vector<int> Archived;
};

// The hidden work copy of Archive in its folder: ".<name>.archiving".
QString ArchiveWorkFile(const QString& Archive);
// Replaces the journal in the data folder atomically; false with the reason on failure.
bool WriteArchiveJournal(const TArchiveRun& Run, QString* Error = nullptr);
// The journal removed: the run completed, or failed and said so.
void RemoveArchiveJournal();

// What the start runs under the database lock for the working database Database. A journal
// of a run whose work copy took the archive's name: the archived orders deleted from Database
// in one transaction. Any other: the work copy removed, the archive file left as it was. The
// journal is removed once that is done; one of another database, or whose archive folder
// cannot be reached, is kept for a later start. Then the work files of the run's copies (the
// safety copy's and the work copy's ".partial" files and their journals) are removed.
void FinishInterruptedArchive(const QString& Database);
