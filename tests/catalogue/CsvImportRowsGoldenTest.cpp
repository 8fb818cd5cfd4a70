/*
 * Runs the import against the test database and compares what it stored with what the case
 * expects, both as lists of compact JSON texts. The test takes the cases in turn, skips those
 * without a rows file and empties the tables before importing. Written builds its query from the
 * same mapping the import was given, so a column outside the mapping is not compared.
 */
#include "catalogue/uCsvImport.h"
#include "CsvImportCases.h"
#include "DatabaseTest.h"
#include "TextFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <string>
#include <vector>

// Each golden case that holds rows.json, imported the whole way (the file's bytes decoded,
// split, read by its preparation, cut at its first row and written), leaves those rows: its
// mapped columns, and a product's category name, in the order written.
namespace {

class CsvImportRowsGoldenTest : public DatabaseTest {
protected:
    // One text per row lets a failed comparison print the rows themselves. QJsonObject keeps its
    // keys sorted, so neither the order of the mapping nor that of the keys in the file matters.
    static std::vector<std::string> Compact(const QJsonArray& Rows)
    {
        std::vector<std::string> rows;
        for (const QJsonValue& row : Rows)
            rows.push_back(
                QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact).toStdString());
        return rows;
    }
    static QJsonArray Expected(const QString& File)
    {
        QFile file(File);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << File.toStdString();
        return QJsonDocument::fromJson(file.readAll()).array();
    }
    static QJsonArray Written(TCsvImportTable Table, const std::vector<TCsvMapping>& Mapping)
    {
        const bool products = Table == TCsvImportTable::Products;
        QStringList columns;
        for (const TCsvMapping& mapping : Mapping) {
            // Products hold a CategoryID, so a mapped Category is read back as CategoryName
            // through the join.
            if (mapping.Target != "Category")
                columns << mapping.Target;
        }
        if (products)
            columns << "CategoryName";
        QSqlQuery query =
            Exec("select " + columns.join(", ") +
                 (products ? " from Products left join Categories on "
                             "Products.CategoryID=Categories.CategoryID order by ProductID"
                           : " from Customers order by CustomerID"));
        QJsonArray rows;
        while (query.next()) {
            QJsonObject row;
            for (int c = 0; c < columns.size(); ++c)
                row[columns[c]] = QJsonValue::fromVariant(query.value(c));
            rows.append(row);
        }
        return rows;
    }
};

TEST_F(CsvImportRowsGoldenTest, EveryCaseWritesItsRows)
{
    int checked = 0;
    for (const TCsvImportCase& c : CsvImportCases()) {
        const QString rowsFile = c.Folder + "rows.json";
        if (!QFile::exists(rowsFile))
            continue;
        SCOPED_TRACE(c.Name.toStdString());
        ++checked;
        Exec("delete from Products");
        Exec("delete from Customers");
        // Category 1 is there before an import. The others go because a name is matched without
        // regard to case and keeps its first spelling, so one case's spelling would show in the
        // next.
        Exec("delete from Categories where CategoryID>1");
        const TCsvImportTable table = c.Preparation == TCsvPreparation::Product
                                          ? TCsvImportTable::Products
                                          : TCsvImportTable::Customers;

        const TCsvRecords read = ParseCsvRecords(SplitCsvLines(DecodeText(c.Input)), c.Preparation);
        const TCsvImportOutcome outcome = ImportCsvRecords(
            Db(), table, RecordsFrom(read.Records, c.FirstDataRow, c.FirstRowHasTitles), c.Mapping,
            TCsvValueFormat{});

        EXPECT_EQ(outcome.FailedRecord, 0) << outcome.Error.toStdString();
        EXPECT_EQ(Compact(Written(table, c.Mapping)), Compact(Expected(rowsFile)));
    }
    // Without this the test would pass when no case has a rows file.
    EXPECT_GT(checked, 0);
}

} // namespace
