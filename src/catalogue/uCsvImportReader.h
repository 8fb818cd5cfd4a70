#pragma once

#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

// Reads the records of a comma-separated file as the two import wizards see them. Nothing here
// touches the database or a window.

// How the lines are prepared before the records are read: the product import's one way, or the
// application the customer import was told wrote the file.
enum class TCsvPreparation {
    Product,
    Act,
    Maximizer,
    Goldmine,
    Outlook,
    OutlookExpress,
    Excel,
};

// One record: its field texts in file order. The lines of a field that spans lines are joined
// by LF CR.
struct TCsvRow {
    QStringList Fields;
    int Line = 0; // the file's line (from 1) the record begins on
};

struct TCsvRecords {
    std::vector<TCsvRow> Records;
    // The file's line (from 1) holding a double quote that opens a field never closed:
    // nothing from that line on was read. 0 when every line was read.
    int UnreadFromLine = 0;
};

// The lines of decoded text: CR LF, LF or CR ends a line; a last line break adds none.
QStringList SplitCsvLines(const QString& Text);

// Called after each record read with the count read so far and the number of lines.
using TCsvProgress = std::function<void(int RecordsRead, int LineCount)>;

// Prepares Lines for Preparation and reads every record. A record whose fields are all empty
// is left out; a record whose field count differs from the first record's is padded or
// dropped as Preparation asks. Linear in the size of the text.
TCsvRecords ParseCsvRecords(const QStringList& Lines, TCsvPreparation Preparation,
                            const TCsvProgress& Progress = {});

// The records from row FirstDataRow (from 1) of Records on (at least one is kept), less the
// first of them when FirstRowHasTitles and more than one remains: the records an import
// writes and the samples of the mapping page.
std::vector<TCsvRow> RecordsFrom(const std::vector<TCsvRow>& Records, int FirstDataRow,
                                 bool FirstRowHasTitles);
