#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

class TOrder;

// The separators an IIF file is written with: the program's decimal separator and the date
// separator of the desktop's short date format.
struct TIifSeparators {
    QChar Decimal = u'.';
    QChar Date = u'/';
};

// The separator between the fields of a date in a QLocale date format: the first character
// outside quotes that is neither a letter nor a blank ("dd.MM.yy" gives "."); "/" when there
// is none.
QChar DateSeparatorOfFormat(const QString& Format);
// The separators for DecimalSeparator (the program's) and the default locale's short date
// format.
TIifSeparators IifSeparators(const QString& DecimalSeparator);

// One order as a QuickBooks IIF purchase order, the bytes of the whole file: the three header
// lines, the transaction line (minus the gross total), one split line per item in the order's
// item list, "ENDTRNS"; every line ends with a TAB and CR LF; Windows-1252. The amounts are the
// order's computed totals as they stand. A TAB, CR or LF inside a value is written as a blank,
// so a value never breaks the layout; a value holding a double quote is written quoted, as
// spreadsheets write it.
QByteArray OrderIifFile(const TOrder& Order, const TIifSeparators& Separators);
