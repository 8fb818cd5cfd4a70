#pragma once

#include <initializer_list>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

struct sqlite3;

// What the stores share: their result types and the few statements every table family
// runs alike. Nothing here shows a window: a failure comes back with its reason.

// What a delete did. Only Deleted means the row is gone because of this call.
enum class TDeleteResult {
    Deleted,  // the row was deleted
    InUse,    // something refers to the row: nothing deleted
    NotFound, // no such row (another user may have deleted it): nothing deleted
    Failed,   // a database error: nothing deleted
};

// A delete as a store reports it: the result, and on failure whether the check for rows
// that refer to it or the delete itself failed, with the database's reason.
struct TDeleteOutcome {
    TDeleteResult Result = TDeleteResult::Failed;
    bool CheckFailed = false;
    QString Error;
};

// A key found or added. Key is -1 when there is no such row or on failure; Error says
// why a call failed (empty when it did not).
struct TKeyResult {
    int Key = -1;
    QString Error;

    bool Found() const { return Key >= 0 && Error.isEmpty(); }
    bool Failed() const { return !Error.isEmpty(); }
};

enum class TAddStatus {
    Added,   // a new row; Key is its key
    Present, // a row with that text was there already: nothing written
    Empty,   // an empty text: nothing written
    Failed,  // a database error: nothing written
};

struct TAddResult {
    TAddStatus Status = TAddStatus::Failed;
    int Key = -1;
    QString Error;

    bool Added() const { return Status == TAddStatus::Added; }
};

// A write that gives no key: empty Error when it succeeded.
struct TStoreResult {
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// Rows read; on failure Error says why.
template <typename TRow> struct TListResult {
    std::vector<TRow> Rows;
    QString Error;

    bool Ok() const { return Error.isEmpty(); }
};

// The rows a statement changed, -1 with Error on failure.
struct TRowsResult {
    int Rows = -1;
    QString Error;

    bool Ok() const { return Rows >= 0; }
};

namespace Store {

inline constexpr int MaxTextLength = 255;

// Never a null text: the driver would store NULL, which no "=" finds again.
QString WholeText(const QString& Text);
// The first 255 characters, as the text columns keep them; cut alike where a text is
// written and where it is looked up.
QString StoredText(const QString& Text);
// A Yes/No value as the columns hold it: 1 or 0.
QVariant YesNo(bool Value);

// An empty query on Database whose rows are read once, front to back.
QSqlQuery NewQuery(const QSqlDatabase& Database);
// The reason of Query's last failure, never empty.
QString ErrorOf(const QSqlQuery& Query);
// SQLite's own handle of an open connection, for what Qt has no call for; nullptr when
// there is none.
sqlite3* SqliteHandle(const QSqlDatabase& Database);

// Asked before every write on Database (a transaction asks as it begins): a connection SQLite
// opened read-only while its file could not be written is opened again once it can be
// (ReopenForWriting). Empty, or why it could not be opened again: write nothing then.
QString ReadyToWrite(const QSqlDatabase& Database);

// A statement with its one bound parameter.
struct TStatement {
    QString Sql;
    QString Parameter;
    QVariant Value;
};

// Runs one statement; the number of rows it changed.
TRowsResult Run(const QSqlDatabase& Database, const TStatement& Statement);

using TColumnValues = std::vector<std::pair<QString, QVariant>>;
// Inserts one row of the columns given; the insert's own key.
TKeyResult InsertRow(const QSqlDatabase& Database, const QString& Table,
                     const TColumnValues& Values);
// Writes the columns given of the row of Table whose KeyColumn is Key; the rows changed (0
// when there is no such row, or nothing to write).
TRowsResult UpdateRow(const QSqlDatabase& Database, const char* Table, const char* KeyColumn,
                      int Key, const TColumnValues& Values);

// The first key that Sql, a look-up by one text parameter, finds for the stored form of
// Text; -1 when none.
TKeyResult FindKeyByText(const QSqlDatabase& Database, const QString& Sql, const QString& Text);
// The same for a look-up by several named text parameters.
TKeyResult FindKeyByTexts(const QSqlDatabase& Database, const QString& Sql,
                          std::initializer_list<std::pair<QString, QString>> Texts);

// The first row of Table whose TextColumn holds the stored form of Text, added when there
// is none. The second look-up and the insert share one transaction (a savepoint inside the
// caller's), so two computers adding one new name at once make one row.
TKeyResult FindOrAddText(const QSqlDatabase& Database, const char* Table, const char* Key,
                         const char* TextColumn, const QString& Text);

// Deletes one row unless one of the checks (each looking for a row that refers to it)
// finds a row. The checks and the delete share one transaction (a savepoint inside the
// caller's), so no reference can be added in between. A check that fails counts as in use
// would: nothing is deleted.
TDeleteOutcome DeleteUnlessUsed(const QSqlDatabase& Database,
                                std::initializer_list<TStatement> Checks, const TStatement& Delete);

} // namespace Store
