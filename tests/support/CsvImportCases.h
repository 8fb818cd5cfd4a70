#pragma once

#include "catalogue/uCsvImport.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One golden case of the comma-separated imports, a folder under tests/data/csv-import:
// input.csv (the file's bytes), case.json (the preparation, the first row, whether it holds
// titles, the mapping of targets to columns, and the line from which nothing was read) and
// records.json (every record read, before the cut at the first row).
struct TCsvImportCase {
    QString Name;
    QString Folder; // ends with "/"
    QByteArray Input;
    TCsvPreparation Preparation = TCsvPreparation::Excel;
    int FirstDataRow = 1;
    bool FirstRowHasTitles = false;
    std::vector<TCsvMapping> Mapping; // in column order
    int UnreadFromLine = 0;
    std::vector<TCsvRow> Records;
};

// Every case folder, in name order. A folder that cannot be read fails the calling test.
std::vector<TCsvImportCase> CsvImportCases();
