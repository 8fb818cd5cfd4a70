#pragma once

#include "data/uStoreSupport.h"

#include <map>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The rows the comma-separated imports add to Products and Customers. No routine shows a
// window.

enum class TImportTable { Products, Customers };

namespace ImportStore {

// The columns an import may fill, as the table's field-list query names them, in its order.
// Products' CategoryID is not among them: the import writes it from the category name.
TListResult<QString> FieldNames(const QSqlDatabase& Database, TImportTable Table);

} // namespace ImportStore

// Adds rows to one table, each insert prepared once for every set of columns it meets, so
// that a column left out keeps the table's default. Only the field list's columns (and a
// product's CategoryID and price currencies) are written: a column name never comes from
// the file.
class TImportInserter {
public:
    TImportInserter(const QSqlDatabase& Database, TImportTable Table);

    // Error when the field list could not be read: nothing can be inserted then.
    const QString& Error() const { return Error_; }
    // The field list's columns (ImportStore::FieldNames).
    const QStringList& FieldNames() const { return FieldNames_; }
    // One row of the columns given, their values bound.
    TStoreResult Insert(const Store::TColumnValues& Values);

private:
    struct TStatement {
        QSqlQuery Query;
        QStringList Parameters; // in the order of its columns
    };
    TStatement* Statement(const Store::TColumnValues& Values, QString& Error);

    QSqlDatabase Database_;
    TImportTable Table_;
    QStringList FieldNames_;
    QStringList Columns_; // the field names, and a product's CategoryID
    QString Error_;
    std::map<QStringList, TStatement> Statements_; // by their columns
    std::pair<const QStringList, TStatement>* Last_ = nullptr;
};
