#pragma once

#include <QString>

// How every search and filter matches what the user typed: without regard to case in every
// script, both sides folded by Unicode's simple case folding as QString::toCaseFolded folds
// (Σ, σ and ς alike). Accents count, and "ß" stays apart from "ss". An empty term matches.
bool ContainsFolded(const QString& Text, const QString& Term);
bool StartsWithFolded(const QString& Text, const QString& Term);
