/*
 * Writes mails to the log table and reads them back, for one order or for all orders. A single
 * column list ties the table's names to the row's fields and serves both directions, so a column
 * added there is both written and read. The two reads prepare their own select and share one loop,
 * passing it a function that turns the current record into their row type.
 */
#include "data/uEmailStore.h"

#include "data/uOrders.h"
#include "data/uRecordColumns.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// True marks the columns written whole; the other texts are cut to 255 characters. EMailID is kept
// out because AddEmailLog inserts exactly this list, which leaves the key to the database.
constexpr TRecordColumn<TEmailLogRow> EmailColumnList[] = {
    {"To", &TEmailLogRow::To},
    {"From", &TEmailLogRow::From},
    {"CC", &TEmailLogRow::CC},
    {"BCC", &TEmailLogRow::BCC},
    {"Title", &TEmailLogRow::Title},
    {"Body", &TEmailLogRow::Body, true},
    {"HTMLBody", &TEmailLogRow::HTMLBody, true},
    {"DateSent", &TEmailLogRow::DateSent},
    {"OrderID", &TEmailLogRow::OrderID},
    {"CustomerID", &TEmailLogRow::CustomerID},
    {"ProductID", &TEmailLogRow::ProductID},
    {"FileAttachments", &TEmailLogRow::FileAttachments, true},
};
constexpr TRecordColumn<TEmailLogRow> KeyColumnList[] = {{"EMailID", &TEmailLogRow::EMailID}};

// Runs a prepared select and reads each row with Read; the query's error on failure.
template <typename TRow, typename TReadRow>
TListResult<TRow> ReadRows(QSqlQuery& Query, TReadRow ReadRow)
{
    TListResult<TRow> result;
    // The caller has already prepared the query and bound its parameters.
    if (!Query.exec()) {
        result.Error = Store::ErrorOf(Query);
        return result;
    }
    // Built after exec, when the record describes the result's columns, and once for all the rows.
    const TRecordReader<TEmailLogRow> reader(Query.record(), {KeyColumnList, EmailColumnList});
    while (Query.next())
        result.Rows.push_back(ReadRow(reader, Query));
    // next returns false at the end and on a failure alike; only the query's error tells them
    // apart. Rows read before a failure stay in the result beside the Error.
    if (Query.lastError().isValid())
        result.Error = Store::ErrorOf(Query);
    return result;
}

} // namespace

TKeyResult AddEmailLog(const QSqlDatabase& Database, const TEmailLogRow& Row)
{
    Store::TColumnValues values;
    Store::AppendValues<TEmailLogRow>(values, Row, EmailColumnList);
    return Store::InsertRow(Database, "EmailStore", values);
}

TListResult<TEmailLogRow> OrderEmailLog(const QSqlDatabase& Database, int CustomerID, int OrderID)
{
    QSqlQuery query = Store::NewQuery(Database);
    // The clause is appended to the named query's text, so that text must end where an order by
    // may follow. The line break keeps the two from running together.
    if (!query.prepare(QString::fromLatin1(NamedQuerySql(qrySentEmailLog)) +
                       QStringLiteral("\norder by EMailID")))
        return {{}, Store::ErrorOf(query)};
    query.bindValue(":P_CustomerID", CustomerID);
    query.bindValue(":P_OrderID", OrderID);
    return ReadRows<TEmailLogRow>(query, [](const auto& Reader, const QSqlQuery& Query) {
        TEmailLogRow row;
        Reader.Read(row, Query);
        return row;
    });
}

TListResult<TLoggedOrderEmail> AllOrderEmailLog(const QSqlDatabase& Database)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare(QString::fromLatin1(NamedQuerySql(qryAllSentEmailsLog))))
        return {{}, Store::ErrorOf(query)};
    // EmailStore's columns come first in the select, so its To, Title and keys are the ones
    // read by name; the order's number columns exist only in Quillmark.
    return ReadRows<TLoggedOrderEmail>(query, [](const auto& Reader, const QSqlQuery& Query) {
        TLoggedOrderEmail logged;
        Reader.Read(logged.Email, Query);
        // Any value but 0 marks a quotation: 1 picks QuoteNumber, while 0 or null, which converts
        // to 0, picks InternalOrderNo.
        const bool quote = Query.value("Quote").toLongLong() != 0;
        logged.OrderNumber = Query.value(quote ? "QuoteNumber" : "InternalOrderNo").toString();
        return logged;
    });
}
