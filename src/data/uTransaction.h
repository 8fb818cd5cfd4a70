#pragma once

#include <QString>

class QSqlDatabase;

// Holds a write transaction (BEGIN IMMEDIATE) on a connection for the guard's lifetime:
// rows that belong together are committed together, and every way out that did not
// commit rolls back. A connection opened read-only because its file could not be written
// then is opened again to write once the file can be.
class TTransaction {
public:
    // On the shared connection of the data module.
    TTransaction();
    // On another connection (an upgrade's work copy, an archive).
    explicit TTransaction(const QSqlDatabase& Database);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // True once the transaction has begun and until it is committed or rolled back.
    bool Active() const { return Active_; }
    // Commits; when that fails, rolls back and returns false with the reason in Error().
    bool Commit();
    void Rollback();
    // Why beginning or committing failed; empty otherwise.
    const QString& Error() const { return Error_; }

private:
    void Begin();
    // False with the reason in Error_ when a connection SQLite opened read-only could not be
    // opened again now that its file can be written.
    bool ReadyToWrite();
    bool Run(const char* Statement);

    QString Connection_;
    bool Active_ = false;
    QString Error_;
};
