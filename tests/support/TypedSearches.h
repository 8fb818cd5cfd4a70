#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// Names in Latin, Greek, Cyrillic, Chinese and Arabic, and what users type to find them, in
// lower case and in capitals. Each typed text is the beginning of its name, so a search that
// matches anywhere and a filter on the beginning both take the table.
struct TTypedSearch {
    const char* Name;
    const char* Typed;
    bool Found;
};

inline const TTypedSearch TypedSearches[] = {
    {"Sony Europe", "sony", true},
    {"Sony Europe", "SONY EUROPE", true},
    // Qt's folding keeps "ß" apart from "ss", but joins the capital sharp s to it.
    {"Straße Bau GmbH", "STRASSE", false},
    {"Straße Bau GmbH", "STRAẞE BAU", true},
    // Final sigma, small sigma and capital sigma are one letter; accents count.
    {"Παπαδόπουλος Α.Ε.", "ΠΑΠΑΔΌΠΟΥΛΟΣ", true},
    {"Παπαδόπουλος Α.Ε.", "παπαδόπουλος α.ε.", true},
    {"Παπαδόπουλος Α.Ε.", "παπαδοπουλος", false},
    {"ΣΙΣΥΦΟΣ ΑΕ", "σισυφος", true},
    {"Ολοκληρωμένο σύστημα", "ολοκληρωμένο", true},
    {"Ολοκληρωμένο σύστημα", "ΟΛΟΚΛΗΡΩΜΈΝΟ ΣΎΣΤΗΜΑ", true},
    {"Болт М8", "болт", true},
    {"Болт М8", "БОЛТ М8", true},
    {"上海华东贸易有限公司", "上海华东", true},
    {"شركة النيل للتجارة", "شركة النيل", true},
};

// Every name of the table, each once.
QStringList TypedSearchNames();

// Runs each search of the table through Search, which types the text into its box over a list
// holding every name of the table and gives the names then shown: a name found shows alone,
// one not found shows nothing.
void ExpectTypedSearches(const std::function<QStringList(const QString& Typed)>& Search);
