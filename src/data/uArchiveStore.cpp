/*
 * Deletes or counts a set of orders, passing all their keys to SQLite's json_each as one bound
 * text. DeleteOrders runs a fixed list of statements inside one transaction, dependent rows first
 * and the order rows last.
 */
#include "uArchiveStore.h"

#include "data/uTransaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The keys travel as one bound JSON array, so each statement runs once for the whole set.
const char* const KeySet = "(select value from json_each(:p_Keys))";

QString KeyArray(const std::vector<int>& OrderIDs)
{
    QStringList keys;
    keys.reserve(qsizetype(OrderIDs.size()));
    for (int key : OrderIDs)
        keys << QString::number(key);
    // Keys 3 and 7 give "[3,7]"; no keys give "[]", which selects nothing.
    return '[' + keys.join(',') + ']';
}

// Charts first: they are found through the order and item rows deleted after them.
QStringList DeleteStatements()
{
    // The delete from the order table must stay last: the charts and items are found by its keys,
    // and DeleteOrders reports the count of the final statement.
    const QString keys = QString::fromLatin1(KeySet);
    return {
        "delete from States where StateID in (select StatesID from OrderItems where QuillmarkID "
        "in " +
            keys + ")",
        "delete from States where StateID in (select MasterStatesID from Quillmark where OrderID "
        "in " +
            keys + ")",
        "delete from OrderItems where QuillmarkID in " + keys,
        "delete from EmailStore where OrderID in " + keys,
        "delete from Tasks where OrderID in " + keys,
        "delete from Quillmark where OrderID in " + keys,
    };
}

} // namespace

namespace ArchiveStore {

TRowsResult DeleteOrders(const QSqlDatabase& Database, const std::vector<int>& OrderIDs)
{
    if (OrderIDs.empty())
        return {0, QString()};
    TTransaction transaction(Database);
    if (!transaction.Active())
        return {-1, transaction.Error()};
    const QString keys = KeyArray(OrderIDs);
    TRowsResult deleted;
    for (const QString& sql : DeleteStatements()) {
        deleted = Store::Run(Database, {sql, ":p_Keys", keys});
        // Leaving before Commit is what makes the transaction roll back the statements already
        // run.
        if (!deleted.Ok())
            return deleted;
    }
    if (!transaction.Commit())
        return {-1, transaction.Error()};
    // Holds the last statement's result: for keys 3 and 7 with only 3 present it is 1, however
    // many items went with it.
    return deleted;
}

TRowsResult CountOrders(const QSqlDatabase& Database, const std::vector<int>& OrderIDs)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.prepare(QStringLiteral("select count(*) from Quillmark where OrderID in ") +
                       KeySet)) {
        return {-1, Store::ErrorOf(query)};
    }
    query.bindValue(":p_Keys", KeyArray(OrderIDs));
    if (!query.exec() || !query.next())
        return {-1, Store::ErrorOf(query)};
    return {query.value(0).toInt(), QString()};
}

} // namespace ArchiveStore
