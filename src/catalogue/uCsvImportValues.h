#pragma once

#include "catalogue/uCsvImport.h"
#include "data/uSchema.h"

#include <optional>
#include <QString>
#include <QVariant>

// A field's text as the column it is imported into holds it.
struct TCsvColumnValue {
    std::optional<QVariant> Value; // nothing: the column keeps its default
    QString Error;                 // the column cannot hold the text: the record fails
};

// Texts and memos with every LF and CR as a blank, a text no longer than its column's width;
// prices as the firm writes amounts (0 when the text has no digit); other numbers,
// whole numbers and yes or no (yes/no, true/false, 1/0/-1) as written, an empty one keeping
// the default; dates in Format's date order with an optional time, as a day count (0 when the
// text is no such date).
TCsvColumnValue CsvColumnValue(const Schema::TColumn& Column, const QString& Text,
                               const TCsvValueFormat& Format);
