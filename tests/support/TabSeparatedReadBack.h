#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Tab-separated files read back as a program that honours quotes reads them: Python's csv
// module (standard library only).

// Texts whose double quotes a careless writer leaves for the reader to misread.
QStringList DoubleQuoteTexts();

// The records of the file at Path, decoded with Encoding ("utf-8", "cp1252"), as csv.reader
// reads them with a TAB delimiter in strict mode; empty, with a test failure added, when
// python3 cannot read it.
QList<QStringList> PythonTabSeparatedRecords(const QString& Path, const QString& Encoding);
