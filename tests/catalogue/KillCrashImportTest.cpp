#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"

#include <cstdio>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

namespace {

constexpr int RecordCount = 2000;
// A record in every so many brings a category the database does not hold yet.
constexpr int RecordsPerCategory = 4;

// The import of a products' file and then a customers' file, each of 2,000 records, made again
// and again into a fresh copy of the database by a program killed at random moments. After any
// kill each table holds its whole file, each record whole, or none of it and no category of
// it: importing the file again never doubles a record.
class KillCrashImportTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Exec("delete from Products");
        Exec("delete from Customers");
        ASSERT_TRUE(QFile::copy(DatabasePath(), fresh_));
        // The first run may be killed before its own fresh copy is written.
        ASSERT_TRUE(QFile::copy(DatabasePath(), work_));
        WriteFile(products_,
                  FileOf("OrderCode,Description,Category,Price,StockLevel", ProductFields));
        WriteFile(customers_, FileOf("FullName,CompanyName,EmailAddress,Notes", CustomerFields));
    }

    static QStringList ProductFields(int Record)
    {
        return {QString("P-%1").arg(Record, 4, 10, QChar('0')),
                QString("Product %1 in blue").arg(Record), CategoryOf(Record),
                QString::number(Record + 0.5), QString::number(Record % 50)};
    }
    static QStringList CustomerFields(int Record)
    {
        return {QString("Customer %1").arg(Record), QString("Company %1").arg(Record % 300),
                QString("customer%1@example.com").arg(Record), QString("Note %1").arg(Record)};
    }
    static QString CategoryOf(int Record)
    {
        return QString("Range %1").arg((Record - 1) / RecordsPerCategory + 1);
    }

    static QByteArray FileOf(const QString& Titles, QStringList (*Fields)(int))
    {
        QStringList lines{Titles};
        for (int record = 1; record <= RecordCount; ++record)
            lines << Fields(record).join(',');
        return (lines.join("\r\n") + "\r\n").toUtf8();
    }

    // What the killed program left: its tables' rows, as the file writes them, and the
    // categories the import added.
    struct TLeft {
        QString Integrity;
        std::vector<QStringList> Products;
        std::vector<QStringList> Customers;
        int AddedCategories = 0;
    };

    TLeft Left() const
    {
        TLeft left;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "killed");
            // Opened as the program opens it: a journal left by the kill is rolled back.
            QString error;
            if (!OpenExistingDatabase(db, work_, &error)) {
                left.Integrity = error;
            } else {
                left.Integrity = First(db, "pragma integrity_check");
                left.Products = Rows(db, "select OrderCode, Description, CategoryName, Price, "
                                         "StockLevel from Products left join Categories on "
                                         "Products.CategoryID=Categories.CategoryID "
                                         "order by ProductID");
                left.Customers = Rows(db, "select FullName, CompanyName, EmailAddress, Notes "
                                          "from Customers order by CustomerID");
                left.AddedCategories =
                    First(db, "select count(*) from Categories where CategoryName like 'Range %'")
                        .toInt();
            }
        }
        QSqlDatabase::removeDatabase("killed");
        return left;
    }

    static QString First(const QSqlDatabase& Db, const QString& Sql)
    {
        QSqlQuery query(Sql, Db);
        return query.next() ? query.value(0).toString() : query.lastError().text();
    }
    // Each row's values as text; a number as the file writes it.
    static std::vector<QStringList> Rows(const QSqlDatabase& Db, const QString& Sql)
    {
        std::vector<QStringList> rows;
        QSqlQuery query(Sql, Db);
        while (query.next()) {
            QStringList row;
            for (int c = 0; c < query.record().count(); ++c) {
                const QVariant value = query.value(c);
                row << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble())
                                                            : value.toString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Empty when Rows are none or all of the file's records; else what they are.
    static QString ImportFault(const std::vector<QStringList>& Rows, QStringList (*Fields)(int))
    {
        if (!Rows.empty() && Rows.size() != RecordCount)
            return QString("%1 rows from %2 records").arg(Rows.size()).arg(RecordCount);
        for (int record = 1; record <= int(Rows.size()); ++record) {
            if (Rows[record - 1] != Fields(record))
                return QString("row %1 is %2").arg(record).arg(Rows[record - 1].join('|'));
        }
        return QString();
    }

    QString fresh_ = TempPath("fresh.mdb");
    QString work_ = TempPath("work.mdb");
    QString products_ = TempPath("products.csv");
    QString customers_ = TempPath("customers.csv");
};

TEST_F(KillCrashImportTest, KilledWhileImportingLeavesTheWholeFileOrNoneOfIt)
{
    // The first run, the fresh copy and both files, takes under a second, most of it writing
    // the products (for their categories).
    const TKillPlan plan{.Kills = KillCount(14), .MinRunMs = 150, .MaxRunMs = 900};
    int broken = 0;
    int integrityFailures = 0;
    int noneKept = 0;
    int productsKept = 0;
    int bothKept = 0;

    const auto afterKill = [&](int) {
        const TLeft left = Left();
        const int products = int(left.Products.size());
        const int customers = int(left.Customers.size());
        const QString productFault = ImportFault(left.Products, ProductFields);
        const QString customerFault = ImportFault(left.Customers, CustomerFields);
        const int categories = (products + RecordsPerCategory - 1) / RecordsPerCategory;
        const bool inOrder = customers == 0 || products == RecordCount;
        const bool sound = productFault.isEmpty() && customerFault.isEmpty() &&
                           left.AddedCategories == categories && inOrder;
        broken += sound ? 0 : 1;
        integrityFailures += left.Integrity == "ok" ? 0 : 1;
        noneKept += products == 0 ? 1 : 0;
        productsKept += products == RecordCount && customers == 0 ? 1 : 0;
        bothKept += products == RecordCount && customers == RecordCount ? 1 : 0;
        EXPECT_EQ(left.Integrity.toStdString(), "ok");
        EXPECT_EQ(productFault.toStdString(), "");
        EXPECT_EQ(customerFault.toStdString(), "");
        EXPECT_EQ(left.AddedCategories, categories) << products << " products";
        EXPECT_TRUE(inOrder) << customers << " customers before the products' end";
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int) {
            return QStringList{"csvimport", fresh_, work_, products_, customers_};
        },
        afterKill);
    std::printf("csv import: %d kills, %d broken invariants, %d integrity failures; %d left "
                "nothing, %d the products only, %d both files\n",
                kills, broken, integrityFailures, noneKept, productsKept, bothKept);
}

} // namespace
