#pragma once

#include <QString>
#include <QStringList>

// Databases of the older versions 2.1.0 and 2.1.1 in this program's SQLite format, for the
// upgrade tests: the base layout of the schema plus what that version had (the columns the
// upgrades later move or drop: Quillmark.PackingAndCarriage and OrderNotes,
// Products.ProductModel and ProductCategory, and from 2.1.1 Quillmark.CompoundTax), and
// nothing the upgrades add. Base-layout keys are INTEGER PRIMARY KEY AUTOINCREMENT, texts
// COLLATE NOCASE, as this program's starter database declares them.
enum class TOldVersion { V210, V211 };

// Makes the file (which must not exist) with that version's tables and its Version row.
// A failure fails the calling test.
void CreateOldDatabase(const QString& Path, TOldVersion Version);

// Adds a small firm's rows to a file made by CreateOldDatabase: three customers, three
// products (models and categories), four orders with items and their progress-chart rows
// (one order with old notes of three lines, the second empty, and a not sign; in 2.1.1 one
// order with CompoundTax true), two memos; in 2.1.1 also carriers (not in name order),
// categories and delivery charges.
void AddOldSampleRows(const QString& Path, TOldVersion Version);

// Each row of Sql on the database file File, its cells joined by "|" (NULL as "NULL"), read
// through a connection of its own; a failure fails the calling test.
QStringList RowsInFile(const QString& File, const QString& Sql);
