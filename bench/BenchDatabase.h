#pragma once

#include <functional>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

struct sqlite3;

// A benchmark's own settings and data folders (as a returning user's) and a starter database
// on the shared connection, filled by Fill. The connection is closed again at the end.
struct TBenchDatabase {
    explicit TBenchDatabase(const std::function<bool(QSqlDatabase&)>& Fill);
    ~TBenchDatabase();
    TBenchDatabase(const TBenchDatabase&) = delete;
    TBenchDatabase& operator=(const TBenchDatabase&) = delete;

    // A read-only SQLite connection of its own to the same file, for a plain scan measured
    // beside the program's; nullptr when it cannot be opened. The caller closes it.
    sqlite3* OpenPlain() const;

    QTemporaryDir Folder;
    QString Path;
    bool Ready = false;
};
