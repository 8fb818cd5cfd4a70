#pragma once

#include "catalogue/uCsvImportReader.h"
#include "data/uStoreSupport.h"

#include <functional>
#include <QChar>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// Writing the records of a comma-separated file into the Products or Customers table. Nothing
// here shows a window: the wizards show the messages.

enum class TCsvImportTable { Products, Customers };

// One file column the user linked to a field: the field as the target list writes it
// ("Category" for a product's category) and the column (from 0).
struct TCsvMapping {
    QString Target;
    int Column = 0;
};

// How the values' numbers and dates are written: the program's decimal separator and the
// desktop's short date form.
struct TCsvValueFormat {
    enum class TDateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
    QChar DecimalSeparator = u'.';
    QChar DateSeparator = u'/';
    TDateOrder DateOrder = TDateOrder::DayMonthYear;
    QChar ThousandSeparator = u',';
    // The firm's currency symbols, which a price may carry; the import fills them from the
    // currency list.
    QStringList CurrencySymbols = {};
};
// The program's separators with the default locale's short date format.
TCsvValueFormat DesktopValueFormat(const QString& DecimalSeparator,
                                   const QString& ThousandSeparator);

// The fields the mapping page offers: "(None)", the field-list query's columns and, for
// products, "Category", sorted without regard to case. Error when the database failed.
TListResult<QString> CsvImportTargets(const QSqlDatabase& Database, TCsvImportTable Table);

struct TCsvImportOutcome {
    int Imported = 0;     // records written
    int FailedRecord = 0; // the record (from 1) that could not be written; 0 when none
    QString Error;        // why it could not (the value that did not fit, the database's reason)
};

// Called before record Record (from 1) of Count is written.
using TCsvImportProgress = std::function<void(int Record, int Count)>;

// Writes Records into Table by Mapping, each record its own row: a failure at record k keeps
// records 1 to k-1 and nothing of k (its new category neither) or later. Values are bound, and
// converted to their columns first; the records kept are committed together before this
// returns, so a run cut short keeps none of them.
TCsvImportOutcome ImportCsvRecords(const QSqlDatabase& Database, TCsvImportTable Table,
                                   const std::vector<TCsvRow>& Records,
                                   const std::vector<TCsvMapping>& Mapping,
                                   const TCsvValueFormat& Format,
                                   const TCsvImportProgress& Progress = {});
