#pragma once

#include "TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

// Inputs for the comma-separated reader's fuzz test and benchmark, from one seeded generator:
// random bytes, mutated files as the contact programs write them, and files without double
// quotes whose records are known.
namespace CsvFuzzInputs {

inline int Pick(std::mt19937& Random, int Least, int Most)
{
    return std::uniform_int_distribution(Least, Most)(Random);
}

// Pieces a comma-separated file is made of, the bytes of other encodings among them.
inline const std::vector<QByteArray>& Tokens()
{
    static const std::vector<QByteArray> tokens{"\"",
                                                ",",
                                                "\"\"",
                                                "\",\"",
                                                "\r\n",
                                                "\n",
                                                "\r",
                                                "a",
                                                "Bob",
                                                " ",
                                                "12",
                                                "x,y",
                                                "\xEF\xBB\xBF",
                                                "\xC3\xA9",
                                                "\xE2\x82\xAC",
                                                "\xA3",
                                                "\x80",
                                                "\xE9",
                                                "'",
                                                "\t",
                                                "\"\"\"",
                                                "\xF0\x9F\x98\x80",
                                                "\xC3",
                                                ",,"};
    return tokens;
}

inline QByteArray RandomBytes(std::mt19937& Random)
{
    QByteArray bytes;
    const int pieces = Pick(Random, 0, 60);
    for (int i = 0; i < pieces; ++i) {
        if (Pick(Random, 0, 4) == 0)
            bytes += char(Pick(Random, 0, 255));
        else
            bytes += Tokens()[Pick(Random, 0, int(Tokens().size()) - 1)];
    }
    return bytes;
}

const char* const LineEnds[]{"\r\n", "\n", "\r"};

// A small contact list: records quoted or not, some fields spanning lines or holding doubled
// double quotes, with one of the three line ends.
inline QByteArray ContactFile(std::mt19937& Random)
{
    static const std::vector<QByteArray> values{
        "Ann",          "O'Neil", "Acme, Ltd",  "say \"\"hi\"\"",
        "line\r\nnext", "",       "\xC2\xA3 5", "Z\xC3\xBCrich"};
    const QByteArray end = LineEnds[Pick(Random, 0, 2)];
    const int columns = Pick(Random, 1, 5);
    const bool quoted = Pick(Random, 0, 1) == 1;
    QByteArray file;
    for (int record = Pick(Random, 1, 6); record > 0; --record) {
        for (int column = 0; column < columns; ++column) {
            QByteArray value = values[Pick(Random, 0, int(values.size()) - 1)];
            const bool needsQuotes =
                value.contains(',') || value.contains('"') || value.contains('\n');
            value.replace("\r\n", end);
            if (column > 0)
                file += ',';
            file += quoted || needsQuotes ? '"' + value + '"' : value;
        }
        file += end;
    }
    return file;
}

// File with a few bytes inserted, removed or changed.
inline QByteArray MutatedFile(std::mt19937& Random)
{
    QByteArray file = ContactFile(Random);
    for (int change = Pick(Random, 1, 4); change > 0; --change) {
        const int at = Pick(Random, 0, int(file.size()));
        switch (Pick(Random, 0, 2)) {
        case 0:
            file.insert(at, Tokens()[Pick(Random, 0, int(Tokens().size()) - 1)]);
            break;
        case 1:
            file.remove(at, Pick(Random, 1, 3));
            break;
        default:
            if (at < file.size())
                file[at] = char(Pick(Random, 0, 255));
        }
    }
    return file;
}

// A file without double quotes whose lines all hold the same number (above one) of fields,
// each with text, and those fields line by line.
struct TQuotelessFile {
    QByteArray Bytes;
    std::vector<QStringList> Lines;
};

inline TQuotelessFile QuotelessFile(std::mt19937& Random)
{
    const bool windows1252 = Pick(Random, 0, 1) == 1;
    const QString letters = windows1252 ? QStringLiteral("ab xyZ19.;'-\u00e9\u00fc\u00a3\u20ac")
                                        : QStringLiteral("ab xyZ19.;'-\u00e9\u0142\u4e2d\u20ac");
    TQuotelessFile file;
    QString text;
    const int fields = Pick(Random, 2, 6);
    const int lines = Pick(Random, 1, 8);
    for (int line = 0; line < lines; ++line) {
        QStringList values;
        for (int field = 0; field < fields; ++field) {
            QString value;
            // The pound sign's byte in Windows-1252 cannot open UTF-8 text.
            if (windows1252 && line == 0 && field == 0)
                value += u'\u00a3';
            for (int c = Pick(Random, 1, 8); c > 0; --c)
                value += letters[Pick(Random, 0, int(letters.size()) - 1)];
            values << value;
        }
        file.Lines.push_back(values);
        text += values.join(',');
        if (line + 1 < lines || Pick(Random, 0, 1) == 1)
            text += QLatin1String(LineEnds[Pick(Random, 0, 2)]);
    }
    file.Bytes = windows1252 ? EncodeWindows1252(text) : text.toUtf8();
    if (!windows1252 && Pick(Random, 0, 3) == 0)
        file.Bytes.prepend("\xEF\xBB\xBF");
    return file;
}

// A file as a spreadsheet writes it, with the records it holds: a field that holds a comma, a
// double quote or a line break (or, with QuoteAll, every field) in double quotes and each
// double quote in it doubled; LF inside a field, CR LF after each record. Every record has the
// same number of fields (two or more: a line without a delimiter is quoted by no preparation),
// its first never empty. A field's line break reads as LF CR.
struct TSpreadsheetFile {
    QByteArray Bytes;
    std::vector<QStringList> Records;
    std::vector<int> Lines; // the line (from 1) each record begins on
};

inline TSpreadsheetFile SpreadsheetFile(std::mt19937& Random, bool QuoteAll)
{
    static const QStringList pieces{"a", "Bob", " ", "O'Neil", ",", "\"", "\"\"", "\n", "\u00e9"};
    TSpreadsheetFile file;
    QString text;
    int line = 1;
    const int fields = Pick(Random, 2, 5);
    for (int record = Pick(Random, 1, 6); record > 0; --record) {
        QStringList values;
        QStringList read;
        file.Lines.push_back(line);
        for (int field = 0; field < fields; ++field) {
            QString value = field == 0 ? QStringLiteral("n") : QString();
            for (int p = Pick(Random, 0, 4); p > 0; --p)
                value += pieces[Pick(Random, 0, int(pieces.size()) - 1)];
            line += int(value.count(u'\n'));
            read << QString(value).replace(u'\n', QLatin1String("\n\r"));
            const bool quoted =
                QuoteAll || value.contains(u',') || value.contains(u'"') || value.contains(u'\n');
            values << (quoted ? '"' + value.replace(u'"', QLatin1String("\"\"")) + '"' : value);
        }
        file.Records.push_back(read);
        text += values.join(u',') + QLatin1String("\r\n");
        ++line;
    }
    file.Bytes = text.toUtf8();
    return file;
}

} // namespace CsvFuzzInputs
