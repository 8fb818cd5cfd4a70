/*
 * Groups a routine's writes so they are kept or undone together. The constructor asks SQLite
 * whether the connection is already in a transaction: if so it sets a savepoint inside it,
 * otherwise it starts a TTransaction of its own. Commit and Rollback then follow whichever of the
 * two was chosen, and the destructor rolls back what is still open.
 */
#include "uWriteScope.h"

#include "data/uStoreSupport.h"
#include "data/uTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace {

// True when a transaction is open on the connection. Qt has no call for it; SQLite's
// own handle knows.
bool InTransaction(const QSqlDatabase& Database)
{
    // The handle is fetched only from an open connection; without one the answer is false.
    sqlite3* db = Database.isOpen() ? Store::SqliteHandle(Database) : nullptr;
    return db && sqlite3_get_autocommit(db) == 0;
}

} // namespace

TWriteScope::TWriteScope(const QSqlDatabase& Database)
    : Connection_(Database.connectionName())
{
    if (!Database.isValid() || !Database.isOpen()) {
        Error_ = QStringLiteral("The database is not connected.");
        return;
    }
    if (InTransaction(Database)) {
        // Scopes may nest under this one name, because SQLite matches a name to the newest
        // savepoint. They must therefore end in reverse order of opening.
        SavepointActive_ = RunOnConnection("SAVEPOINT quillmark_write");
        return;
    }
    Transaction_ = std::make_unique<TTransaction>(Database);
    if (!Transaction_->Active())
        Error_ = Transaction_->Error();
}

TWriteScope::~TWriteScope()
{
    Rollback();
}

bool TWriteScope::Active() const
{
    return SavepointActive_ || (Transaction_ && Transaction_->Active());
}

bool TWriteScope::Commit()
{
    if (Transaction_) {
        const bool committed = Transaction_->Commit();
        if (!committed)
            Error_ = Transaction_->Error();
        return committed;
    }
    if (!SavepointActive_) {
        if (Error_.isEmpty())
            Error_ = QStringLiteral("No transaction is active.");
        return false;
    }
    // Cleared first, so that the destructor does not end the savepoint a second time.
    SavepointActive_ = false;
    if (RunOnConnection("RELEASE quillmark_write"))
        return true;
    // The savepoint is still there: undo it so the caller's transaction is as it was.
    const QString reason = Error_;
    RunOnConnection("ROLLBACK TO quillmark_write");
    RunOnConnection("RELEASE quillmark_write");
    Error_ = reason;
    return false;
}

void TWriteScope::Rollback()
{
    if (Transaction_) {
        Transaction_->Rollback();
        return;
    }
    if (!SavepointActive_)
        return;
    SavepointActive_ = false;
    // ROLLBACK TO keeps the savepoint open; RELEASE then ends it.
    RunOnConnection("ROLLBACK TO quillmark_write");
    RunOnConnection("RELEASE quillmark_write");
}

QString TWriteScope::Error() const
{
    return Error_;
}

bool TWriteScope::RunOnConnection(const char* Statement)
{
    // The false keeps Qt from reopening a connection that was closed meanwhile.
    QSqlQuery query(QSqlDatabase::database(Connection_, false));
    if (query.exec(QString::fromLatin1(Statement)))
        return true;
    Error_ = query.lastError().text();
    return false;
}
