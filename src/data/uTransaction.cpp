#include "uTransaction.h"

#include "uOrders.h"
#include "uStoreSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

TTransaction::TTransaction()
{
    if (dmOrders) {
        Connection_ = dmOrders->dbTarnwell().connectionName();
        Begin();
    } else {
        Error_ = "The data module does not exist.";
    }
}

TTransaction::TTransaction(const QSqlDatabase& Database)
    : Connection_(Database.connectionName())
{
    Begin();
}

TTransaction::~TTransaction()
{
    Rollback();
}

void TTransaction::Begin()
{
    // IMMEDIATE takes the write lock now, so a busy database fails here, before any work,
    // rather than at the first write.
    if (ReadyToWrite())
        Active_ = Run("BEGIN IMMEDIATE");
}

bool TTransaction::ReadyToWrite()
{
    // SQLite begins a transaction on a connection it opened read-only and refuses only its
    // first write; the file may have been made writable since, so it is opened anew first.
    Error_ = Store::ReadyToWrite(QSqlDatabase::database(Connection_, false));
    return Error_.isEmpty();
}

bool TTransaction::Commit()
{
    if (!Active_) {
        if (Error_.isEmpty())
            Error_ = "No transaction is active.";
        return false;
    }
    if (Run("COMMIT")) {
        Active_ = false;
        return true;
    }
    const QString reason = Error_;
    Rollback();
    Error_ = reason;
    return false;
}

void TTransaction::Rollback()
{
    if (!Active_)
        return;
    Active_ = false;
    Run("ROLLBACK");
}

bool TTransaction::Run(const char* Statement)
{
    QSqlDatabase db = QSqlDatabase::database(Connection_, false);
    if (!db.isOpen()) {
        Error_ = "The database is not connected.";
        return false;
    }
    QSqlQuery query(db);
    if (query.exec(QString::fromLatin1(Statement)))
        return true;
    Error_ = query.lastError().text();
    return false;
}
