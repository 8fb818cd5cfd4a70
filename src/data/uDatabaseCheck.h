#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the start checks of a database before it uses it, beside its version: that the
// tables and columns the program reads are there, and that this user can change the file.
// Nothing here shows a window or writes to the database.

// The tables and columns of the schema in code (uSchema) that a database lacks. Names are
// compared without regard to case, as SQLite does; tables and columns of its own beyond the
// schema are no fault.
struct TSchemaGaps {
    QStringList Tables;  // missing tables, in the schema's order
    QStringList Columns; // "Table.Column" of the tables that are there, in the schema's order
    QString Error;       // why the layout could not be read; empty when it was

    bool Complete() const { return Tables.isEmpty() && Columns.isEmpty() && Error.isEmpty(); }
};

TSchemaGaps FindSchemaGaps(const QSqlDatabase& Database);

// Whether this user may change the database file Path. SQLite writes a rollback journal
// beside the file at every change, and the lock file lives there too, so the folder must
// be writable as well as the file. Asked of the system for this process's user (a file
// system mounted read-only counts as unwritable, even for root).
struct TDatabaseAccess {
    bool FileWritable = false;
    bool FolderWritable = false;

    bool Writable() const { return FileWritable && FolderWritable; }
};

TDatabaseAccess CheckDatabaseAccess(const QString& Path);

// Whether the database file FileName can be changed by another connection than the shared
// one: opened on a connection of its own, it must be a database of this program (its orders
// table is there; an empty file or another program's file is not), and a table created in
// it and dropped again. False with the reason in Error.
bool CheckDatabaseChangeable(const QString& FileName, QString* Error = nullptr);
