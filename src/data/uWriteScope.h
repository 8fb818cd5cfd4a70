#pragma once

#include <memory>
#include <QString>

class QSqlDatabase;
class TTransaction;

// Keeps the rows a routine writes together. On a connection with no transaction open it
// holds one (BEGIN IMMEDIATE, through TTransaction); inside a caller's transaction (an
// order being saved, an upgrade step, a seeding job) it holds a savepoint instead, so
// that the routine can still undo its own rows without ending the caller's transaction.
// Leaving the scope without Commit() undoes what was written within it.
class TWriteScope {
public:
    explicit TWriteScope(const QSqlDatabase& Database);
    ~TWriteScope();
    TWriteScope(const TWriteScope&) = delete;
    TWriteScope& operator=(const TWriteScope&) = delete;

    // False when the scope could not be opened (no connection, database busy): write
    // nothing then.
    bool Active() const;
    bool Commit();
    void Rollback();
    // Why opening or committing failed; empty otherwise.
    QString Error() const;

private:
    bool RunOnConnection(const char* Statement);

    QString Connection_;
    std::unique_ptr<TTransaction> Transaction_;
    bool SavepointActive_ = false;
    QString Error_;
};
