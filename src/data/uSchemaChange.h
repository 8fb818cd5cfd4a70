#pragma once

#include "data/uStoreSupport.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The schema changes of the database upgrades. SQLite can add and drop a column but cannot
// change a column's default in place: that is done by rebuilding the table. Every routine
// runs inside the caller's transaction (an upgrade step's) and changes nothing else; a
// failure comes back with SQLite's reason and leaves the caller to roll back.
//
// Columns are declared as the schema in code (uSchema) declares them: the upgrades create
// and add the columns of the current version, by name.
namespace SchemaChange {

// Creates Table with the named columns of the schema's table of that name, in the given
// order, each declared as the schema declares it (its key at creation, its default and
// NOT NULL). A name the schema lacks, or a table already there, is a failure.
TStoreResult CreateTable(const QSqlDatabase& Database, const QString& Table,
                         const QStringList& Columns);

// Adds the schema's column Column to Table. Existing rows read it as empty (NULL), so its
// default is left out here and set later by SetDefaults; a Yes/No column is never NULL:
// it is added NOT NULL DEFAULT 0. A column already present, or one the schema lacks, is a
// failure.
TStoreResult AddColumn(const QSqlDatabase& Database, const QString& Table, const QString& Column);

// Drops Column from Table (fails when the column is missing, or an index uses it).
TStoreResult DropColumn(const QSqlDatabase& Database, const QString& Table, const QString& Column);

// One column's new default as an SQL literal: "0", "-1", "''", "'$'".
using TColumnDefault = std::pair<QString, QString>;

// Gives the named columns of Table their new defaults by rebuilding the table: the other
// columns' declarations, every row's values (NULLs stay NULL), the column order, the key,
// the AUTOINCREMENT sequence and the table's indexes are kept. A column the table lacks is
// a failure, and nothing changes then.
TStoreResult SetDefaults(const QSqlDatabase& Database, const QString& Table,
                         const std::vector<TColumnDefault>& Defaults);

// Whether Column is Table's primary key (false when the table or column is missing).
bool HasPrimaryKey(const QSqlDatabase& Database, const QString& Table, const QString& Column);

// An SQL text literal: 'it''s'.
QString TextLiteral(const QString& Text);

} // namespace SchemaChange
