/*
 * Folds both strings completely before comparing, so differences in case never decide.
 */
#include "FoldedText.h"

bool ContainsFolded(const QString& Text, const QString& Term)
{
    return Text.toCaseFolded().contains(Term.toCaseFolded());
}

bool StartsWithFolded(const QString& Text, const QString& Term)
{
    return Text.toCaseFolded().startsWith(Term.toCaseFolded());
}
