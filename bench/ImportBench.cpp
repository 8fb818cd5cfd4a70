/*
 * Customers and Products each build one set of records in two forms, the text of a file and the
 * values a table should end up with. Measure writes the text to disk once, then in every pass
 * times ImportFile on it and PlainInserts on the values, emptying the tables before each so that
 * both start from the same state. The category keys in the product values depend on that emptying,
 * because they are worked out in advance. Only the import's time is reported as the iteration
 * time; the plain inserts show in the counters.
 */
#include "BenchDatabase.h"
#include "catalogue/uCsvImport.h"
#include "catalogue/uCsvImportReader.h"
#include "data/uOrders.h"
#include "platform/DateTimeUtils.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

// The comma-separated imports of 10,000 customers (as Excel writes them) and of 10,000
// products in 50 categories (prices like "$1,234.50"), each from its file on disk: read,
// parsed and written into the database file with progress on, as the wizards do. Beside
// each, the same values inserted by one statement prepared once, in one transaction, on
// the same connection and file.
namespace {

constexpr int RecordCount = 10000;
constexpr int CategoryCount = 50;

// One table's rows: the file's text and, for the plain inserts, its values as stored.
struct TImportData {
    TCsvImportTable Table;
    TCsvPreparation Preparation;
    // Their order is also the order of the fields in each line of Text and of the entries in each
    // row of Values.
    QStringList Columns; // the titles, which are the targets
    QString Text;
    std::vector<QVariantList> Values;
};

// Quotes inside the text are not doubled, so it suits only texts without any, as all those built
// here are.
QString Quoted(const QString& Text)
{
    return '"' + Text + '"';
}

TImportData Customers()
{
    TImportData data{TCsvImportTable::Customers,
                     TCsvPreparation::Excel,
                     {"FullName", "CompanyName", "EmailAddress", "Address1", "City", "PostalCode",
                      "Country", "WorkPhone", "Notes", "CreationDate", "Discount", "Valid"},
                     {},
                     {}};
    QStringList lines{data.Columns.join(u',')};
    for (int i = 1; i <= RecordCount; ++i) {
        const QString name = QString("Customer Person %1").arg(i);
        const QString company = QString("Company %1 & Sons Ltd").arg(i % 997);
        const QString email = QString("buyer%1@example.com").arg(i);
        const QString street = QString("%1 High Street").arg(i % 300);
        const QString postcode = QString("TS%1 1AB").arg(i % 100);
        const QString phone = QString("01234 %1").arg(500000 + i);
        const QString notes = QString("Prefers deliveries on day %1 of the month").arg(i % 28);
        // Days stay within 1 to 28, so they exist in every month. For i = 13 this gives day 14 and
        // month 2, written as "14/2/2023 13:30" in the file and encoded as the same moment in the
        // values.
        const int day = 1 + i % 28, month = 1 + i % 12;
        const QString created = QString("%1/%2/2023 13:30").arg(day).arg(month);
        // Cycles through 0, 2.5, 5 and 7.5.
        const double discount = i % 4 * 2.5;
        lines << QStringList{Quoted(name),
                             Quoted(company),
                             email,
                             Quoted(street),
                             "Townsville",
                             postcode,
                             "United Kingdom",
                             phone,
                             Quoted(notes),
                             created,
                             QString::number(discount),
                             "1"}
                     .join(u',');
        data.Values.push_back(
            {name, company, email, street, "Townsville", postcode, "United Kingdom", phone, notes,
             EncodeDate(2023, month, day) + EncodeTime(13, 30, 0, 0), discount, 1});
    }
    data.Text = lines.join("\r\n") + "\r\n";
    return data;
}

TImportData Products()
{
    TImportData data{TCsvImportTable::Products,
                     TCsvPreparation::Product,
                     {"OrderCode", "Description", "Price", "PriceLabel1", "TrackStock",
                      "StockLevel", "Category"},
                     {},
                     {}};
    QStringList lines{data.Columns.join(u',')};
    for (int i = 1; i <= RecordCount; ++i) {
        const QString code = QString("PRD-%1").arg(i, 5, 10, QChar('0'));
        const QString description = QString("Product number %1 of the catalogue").arg(i);
        // Runs from 1000.5 to 1899.5, so there is always a thousands part and the cents are always
        // 50. For i = 1 the price is 1001.5: the file gets "$1,001.50", with the remainder 1
        // padded to three digits, while the values keep the number. The comma in it is why the
        // field has to be quoted.
        const double price = 1000 + i % 900 + 0.5;
        const bool tracked = i % 3 == 0;
        const int category = i % CategoryCount;
        lines << QStringList{code,
                             Quoted(description),
                             Quoted(QString("$%1,%2.50")
                                        .arg(int(price) / 1000)
                                        .arg(int(price) % 1000, 3, 10, QChar('0'))),
                             "Each",
                             tracked ? "Yes" : "No",
                             QString::number(i % 40),
                             Quoted(QString("Category %1").arg(category))}
                     .join(u',');
        // The category's key: the plain inserts add the categories first, in order.
        data.Values.push_back(
            {code, description, price, "Each", int(tracked), i % 40, 2 + category});
    }
    data.Text = lines.join("\r\n") + "\r\n";
    return data;
}

// Prints the database's own error here, since the callers pass on only success or failure.
bool Run(QSqlQuery& Query, const QString& Sql)
{
    if (Query.exec(Sql))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(Query.lastError().text()));
    return false;
}

// Stops at the first statement that fails. The category with key 1 is kept, which is why the
// product values count their keys from 2.
bool Empty(QSqlDatabase& Db)
{
    QSqlQuery query(Db);
    return Run(query, "delete from Products") && Run(query, "delete from Customers") &&
           Run(query, "delete from Categories where CategoryID>1") &&
           // The categories the plain inserts add get the keys from 2 on again.
           Run(query, "delete from sqlite_sequence where name='Categories'");
}

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point Start)
{
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// Read, parse and import the file as the wizard does, which processes events at every
// step of either progress; the records written, -1 on failure.
int ImportFile(QSqlDatabase& Db, const QString& File, const TImportData& Data)
{
    QString text;
    if (!ReadTextFile(File, &text))
        return -1;
    // Serves both the parsing and the import, so the cost of processing events is part of the
    // import's time; the plain inserts have nothing like it.
    const auto progress = [](int, int) {
        QCoreApplication::processEvents();
    };
    const TCsvRecords parsed = ParseCsvRecords(SplitCsvLines(text), Data.Preparation, progress);
    // Maps each title to the column of the same position, as the file was written in the order of
    // Columns.
    std::vector<TCsvMapping> mapping;
    for (int c = 0; c < Data.Columns.size(); ++c)
        mapping.push_back({Data.Columns[c], c});
    const TCsvImportOutcome outcome = ImportCsvRecords(
        Db, Data.Table, RecordsFrom(parsed.Records, 1, true), mapping, TCsvValueFormat{}, progress);
    if (outcome.FailedRecord != 0)
        std::fprintf(stderr, "record %d: %s\n", outcome.FailedRecord, qPrintable(outcome.Error));
    return outcome.FailedRecord == 0 ? outcome.Imported : -1;
}

// The same values by one prepared statement in one transaction.
bool PlainInserts(QSqlDatabase& Db, const TImportData& Data)
{
    const bool products = Data.Table == TCsvImportTable::Products;
    QStringList columns = Data.Columns;
    // The file names a product's category, but the values hold its key, so the last title gives
    // way to the key's column.
    if (products)
        columns.last() = "CategoryID";
    QSqlQuery insert(Db);
    QSqlQuery category(Db);
    // The transaction is the last condition, so it starts only once both statements are prepared,
    // and returning here leaves none open.
    if (!insert.prepare(QString("insert into %1 (%2) values (%3)")
                            .arg(products ? "Products" : "Customers", columns.join(u','),
                                 QStringList(columns.size(), "?").join(u','))) ||
        !category.prepare("insert into Categories (CategoryName) values (?)") || !Db.transaction())
        return false;
    // Reports the error and undoes the whole transaction, leaving no partial rows; its false
    // result lets a caller return it directly.
    const auto failed = [&](const QSqlQuery& Query) {
        std::fprintf(stderr, "%s\n", qPrintable(Query.lastError().text()));
        Db.rollback();
        return false;
    };
    // Skipped for customers. The names go in from 0 to 49 and take the keys 2 to 51, matching the
    // 2 + category in the values: product 1 is in "Category 1", key 3.
    for (int c = 0; products && c < CategoryCount; ++c) {
        category.bindValue(0, QString("Category %1").arg(c));
        if (!category.exec())
            return failed(category);
    }
    for (const QVariantList& values : Data.Values) {
        for (int c = 0; c < values.size(); ++c)
            insert.bindValue(c, values[c]);
        if (!insert.exec())
            return failed(insert);
    }
    return Db.commit();
}

// Runs both ways of writing the same data and stops with an error as soon as either falls short,
// so no average includes a failed pass.
void Measure(benchmark::State& State, const TImportData& Data)
{
    const TBenchDatabase database([](QSqlDatabase&) { return true; });
    const QString file = database.Folder.filePath("import.csv");
    if (!database.Ready || !WriteWholeFile(file, Data.Text.toUtf8())) {
        State.SkipWithError("the database or the file could not be made");
        return;
    }
    QSqlDatabase db = SharedConnection();
    double importTime = 0, plainTime = 0;
    for (auto _ : State) {
        // Also clears what the plain inserts of the previous pass left behind.
        if (!Empty(db)) {
            State.SkipWithError("the tables could not be emptied");
            return;
        }
        auto start = TClock::now();
        const int imported = ImportFile(db, file, Data);
        // Read before the tables are emptied again, so the deletes count towards neither time.
        const double importSeconds = Seconds(start);
        if (imported != RecordCount || !Empty(db)) {
            State.SkipWithError("the import did not write every record");
            return;
        }
        start = TClock::now();
        if (!PlainInserts(db, Data)) {
            State.SkipWithError("the plain inserts failed");
            return;
        }
        const double plainSeconds = Seconds(start);
        importTime += importSeconds;
        plainTime += plainSeconds;
        State.SetIterationTime(importSeconds);
    }
    const double runs = double(State.iterations());
    State.counters["import_s"] = importTime / runs;
    State.counters["plain_s"] = plainTime / runs;
    // Falls back to 0 when no plain time was recorded, avoiding a division by zero.
    State.counters["ratio"] = plainTime > 0 ? importTime / plainTime : 0;
}

void BM_ImportCustomers(benchmark::State& State)
{
    // The records are built before Measure begins its loop, so making them is not timed.
    Measure(State, Customers());
}
BENCHMARK(BM_ImportCustomers)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ImportProducts(benchmark::State& State)
{
    Measure(State, Products());
}
BENCHMARK(BM_ImportProducts)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
