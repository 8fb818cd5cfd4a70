#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The database layout of the current version, kept once, as data. The starter database,
// archives and the upgrade steps take their tables and column declarations from here.
namespace Schema {

inline constexpr char CurrentVersion[] = "3.1.0";

enum class TColumnKind {
    Key,     // INTEGER PRIMARY KEY AUTOINCREMENT: ids are never handed out twice
    Text,    // VARCHAR(Width) COLLATE NOCASE
    Memo,    // TEXT COLLATE NOCASE
    YesNo,   // BOOLEAN NOT NULL DEFAULT 0, holding 1 or 0
    Date,    // DATETIME holding a day count since 1899-12-30 as REAL
    Double,  // DOUBLE: money, rates, per cents
    Integer, // INTEGER: keys of other tables, counts, quantities
};

struct TColumn {
    QString Name;
    TColumnKind Kind;
    int Width = 0;   // Text only
    QString Default; // SQL literal ("0", "''", "-1"); empty: no default
    bool NotNull = false;
    // Made in new databases only: a database upgraded from an older version lacks it, and
    // nothing may depend on finding it.
    bool Optional = false;
};

struct TTable {
    QString Name;
    std::vector<TColumn> Columns;
};

// Every table of the current version, in a fixed order.
const std::vector<TTable>& Tables();
// The table of that name (compared without regard to case), or nullptr.
const TTable* FindTable(const QString& Name);

// `"Name" VARCHAR(255) COLLATE NOCASE DEFAULT ''` and the like, for CREATE and ALTER.
QString ColumnDeclaration(const TColumn& Column);
QString CreateTableStatement(const TTable& Table);

} // namespace Schema

// The names of every table of the current version, in the schema's order.
QStringList SchemaTableNames();

// Makes a new database file of the current version with its starter rows. Refuses to
// touch an existing file. False (with the reason in Error) on failure, leaving no file.
bool CreateStarterDatabase(const QString& FileName, QString* Error = nullptr);
