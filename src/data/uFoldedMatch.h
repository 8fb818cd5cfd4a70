#pragma once

#include <QSqlDatabase>
#include <QString>

// The SQL functions through which the stores match what the user typed, as ContainsFolded and
// StartsWithFolded match it (SQLite's LIKE folds the letters A to Z only, and takes the user's
// text for a pattern): contains_folded(Text, Term) and begins_folded(Text, Term), 1 or 0, null
// when either is null. Each connection on the program's databases is given them as it opens.
// Empty on success, else the reason.
QString AddFoldedMatching(const QSqlDatabase& Database);
