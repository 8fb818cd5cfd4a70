#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DatabaseTest.h"
#include "KillCrashRun.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uArchiveJournal.h"
#include "OrderBuilders.h"

#include <cstdio>
#include <map>
#include <QDir>
#include <QSqlError>
#include <QUuid>

namespace {

// An order as one database file holds it: how many of its rows are there.
struct THeldOrder {
    QString File;
    int Items = 0;
    int ItemCharts = 0;
    int Memos = 0;
    int Mails = 0;
    int Charts = 0;
};

// Archive runs, one after another with new orders to archive before each, by a program that is
// killed at random moments; after each kill the next start's finishing of the run leaves every
// order whole in exactly one of the working database and the archives, both files sound, and
// no work file behind.
class KillCrashArchiveTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        const int product = AddTestProduct("P-1");
        // Open orders stay in the working database whatever happens.
        for (int n = 0; n < 3; ++n) {
            const int order = AddTestOrder(
                customer, {{"InternalOrderNo", "OPEN"},
                           {"OrderCreationDate", Now() - 200},
                           {"MasterStatesID", InsertRow("States", {{"EntryKey", "open"}})}});
            for (int item = 0; item < 2; ++item)
                AddTestItem(order, product,
                            {{"StatesID", InsertRow("States", {{"EntryKey", "open"}})}});
            InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "memo"}});
            InsertRow("EmailStore", {{"OrderID", order}, {"Title", "mail"}});
        }
        archives_ = ArchiveFolder(TSettings{});
    }

    // The orders File holds, added to Orders by key, and its integrity check.
    static void ReadOrders(const QString& File, std::map<int, std::vector<THeldOrder>>& Orders,
                           QString& Integrity)
    {
        const QString name = "kill-archive-" + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(File);
            if (!db.open()) {
                Integrity = db.lastError().text();
            } else {
                QSqlQuery query("pragma integrity_check", db);
                Integrity = query.next() ? query.value(0).toString() : query.lastError().text();
                query.exec("select q.OrderID, "
                           "(select count(*) from OrderItems i where i.QuillmarkID = q.OrderID), "
                           "(select count(*) from OrderItems i join States s on s.StateID = "
                           "i.StatesID where i.QuillmarkID = q.OrderID), "
                           "(select count(*) from Tasks t where t.OrderID = q.OrderID), "
                           "(select count(*) from EmailStore e where e.OrderID = q.OrderID), "
                           "(select count(*) from States s where s.StateID = q.MasterStatesID) "
                           "from Quillmark q");
                while (query.next())
                    Orders[query.value(0).toInt()].push_back(
                        {QFileInfo(File).fileName(), query.value(1).toInt(), query.value(2).toInt(),
                         query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt()});
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Every key the working database ever gave an order.
    int LastOrderKey() const
    {
        return Scalar("select seq from sqlite_sequence where name = 'Quillmark'").toInt();
    }

    // Work files of a run in the data and archive folders. A database's own "-journal" is
    // not one: SQLite rolls it back or drops it when the file is next opened for writing.
    QStringList Leftovers() const
    {
        QStringList left;
        for (const QString& folder : {DataFolder, archives_}) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                if (name.contains(".partial") || name.contains(".archiving") ||
                    name.endsWith(".journal") || name.endsWith(".tmp"))
                    left << name;
            }
        }
        return left;
    }

    QString archives_;
};

TEST_F(KillCrashArchiveTest, KilledWhileArchivingLeavesEveryOrderWholeInOneDatabase)
{
    // A run or a few, and kills anywhere inside one.
    const TKillPlan plan{.Kills = KillCount(15), .MaxRunMs = 500};
    int broken = 0;
    int integrityFailures = 0;
    int leftovers = 0;
    int archived = 0;

    const auto afterKill = [&](int) {
        FinishInterruptedArchive(DatabasePath());
        QStringList files{DatabasePath()};
        for (const QString& name : QDir(archives_).entryList({"*.mdb"}, QDir::Files))
            files << archives_ + name;
        std::map<int, std::vector<THeldOrder>> orders;
        for (const QString& file : files) {
            QString integrity;
            ReadOrders(file, orders, integrity);
            integrityFailures += integrity == "ok" ? 0 : 1;
            EXPECT_EQ(integrity.toStdString(), "ok") << file.toStdString();
        }
        const int last = LastOrderKey();
        for (int key = 1; key <= last; ++key) {
            const auto found = orders.find(key);
            const std::vector<THeldOrder> held =
                found == orders.end() ? std::vector<THeldOrder>{} : found->second;
            const bool whole = held.size() == 1 && held[0].Items == 2 && held[0].ItemCharts == 2 &&
                               held[0].Memos == 1 && held[0].Mails == 1 && held[0].Charts == 1;
            broken += whole ? 0 : 1;
            QStringList where;
            for (const THeldOrder& order : held)
                where << QString("%1 (items %2, item charts %3, memos %4, mails %5, chart %6)")
                             .arg(order.File)
                             .arg(order.Items)
                             .arg(order.ItemCharts)
                             .arg(order.Memos)
                             .arg(order.Mails)
                             .arg(order.Charts);
            EXPECT_TRUE(whole) << "order " << key << " in: " << where.join("; ").toStdString();
        }
        archived = int(files.size()) - 1;
        leftovers += ExpectNoLeftovers(Leftovers());
    };
    const int kills = KillRepeatedly(
        plan,
        [&](int) {
            return QStringList{"archive", DatabasePath()};
        },
        afterKill);
    std::printf("archive: %d kills, %d archives, %d broken invariants, %d integrity failures, "
                "%d leftovers\n",
                kills, archived, broken, integrityFailures, leftovers);
}

} // namespace
