#pragma once

#include "QuillmarkTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

// A test with its own database made from the schema (data folder, the system's file
// name), connected through dmOrders. dmOrders is created when no other code has made it,
// and freed again after the test. Its statement helpers are public for the row builders.
class DatabaseTest : public QuillmarkTest {
public:
    static QSqlDatabase Db();

    // Runs one statement with its named parameters bound; a failure fails the test.
    // The returned query is positioned before its first row.
    static QSqlQuery Exec(const QString& Sql, const QVariantMap& Values = {});
    // Inserts one row and returns its key.
    static int InsertRow(const QString& Table, const QVariantMap& Values);
    // The first column of the first row, or an invalid value when there is none.
    static QVariant Scalar(const QString& Sql, const QVariantMap& Values = {});
    static int RowCount(const QString& Table);
    // Every row of the tables by their first column, one line each with its cells joined by
    // "|": compared before and after a command to show that it wrote nothing.
    static QString TableRows(const QStringList& Tables);
    // The category names of the database file File (a backup, a copy), in the order they were
    // added, read through a read-only connection of its own.
    static QStringList CategoriesIn(const QString& File);

protected:
    void SetUp() override;
    void TearDown() override;

    QString DatabasePath() const;

private:
    bool OwnsDataModule_ = false;
};
