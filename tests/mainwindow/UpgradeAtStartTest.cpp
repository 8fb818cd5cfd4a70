#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "mainwindow/uMain.h"
#include "MainWindowFixture.h"
#include "OldDatabases.h"
#include "OrderTreeRows.h"

#include <map>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

const QString Completed = "The Database Conversion is complete!";

// A database of version 2.1.0 is found at the start: the deferred start shows both upgrade
// windows, one after the other, and goes on with the converted database.
class UpgradeAtStartTest : public MainWindowFixture {
protected:
    void StartWindow() override { WriteSettingsFile(); }

    // The test's database becomes a 2.1.0 one with a small firm's rows.
    void MakeOldDatabase()
    {
        dmOrders->Disconnect();
        ASSERT_TRUE(QFile::remove(DatabasePath()));
        CreateOldDatabase(DatabasePath(), TOldVersion::V210);
        AddOldSampleRows(DatabasePath(), TOldVersion::V210);
    }

    // The next upgrade window is started as a user would: its button pressed.
    void AnswerUpgradeWindowStarted()
    {
        answerer_.AnswerWith([](QDialog& Window) {
            Window.findChild<QPushButton*>("btnStartConversion")->click();
            return Window.result();
        });
    }

    bool CommandsEnabled() const
    {
        return window_->MenuItem("tbsOrders")->isEnabled() &&
               window_->MenuItem("tbsMenuSort")->isEnabled();
    }
};

// Each column as SQLite declares it: type, NOT NULL, default, key and collation.
std::map<QString, QString> Layout(const QSqlDatabase& Database)
{
    sqlite3* handle = *static_cast<sqlite3* const*>(Database.driver()->handle().data());
    std::map<QString, QString> layout;
    QSqlQuery tables(Database);
    tables.exec("select name from sqlite_master where type='table' and name<>'sqlite_sequence'");
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery columns(Database);
        columns.exec("pragma table_info(\"" + table + "\")");
        while (columns.next()) {
            const QString column = columns.value("name").toString();
            const char* type = nullptr;
            const char* collation = nullptr;
            int notNull = 0;
            int key = 0;
            int autoIncrement = 0;
            sqlite3_table_column_metadata(handle, nullptr, table.toUtf8().constData(),
                                          column.toUtf8().constData(), &type, &collation, &notNull,
                                          &key, &autoIncrement);
            layout[table + "." + column] =
                QStringLiteral("%1 %2 notnull=%3 default=%4 key=%5%6")
                    .arg(QString::fromUtf8(type), QString::fromUtf8(collation))
                    .arg(notNull)
                    .arg(columns.value("dflt_value").toString())
                    .arg(key)
                    .arg(autoIncrement ? " autoincrement" : "");
        }
    }
    return layout;
}

// Where Upgraded differs from New: "Table.Column: new | upgraded", "-" for a missing column.
QStringList LayoutDifferences(const std::map<QString, QString>& New,
                              const std::map<QString, QString>& Upgraded)
{
    std::map<QString, std::pair<QString, QString>> both;
    for (const auto& [column, declaration] : New)
        both[column] = {declaration, "-"};
    for (const auto& [column, declaration] : Upgraded) {
        if (!both.count(column))
            both[column].first = "-";
        both[column].second = declaration;
    }
    QStringList differences;
    for (const auto& [column, declarations] : both) {
        if (declarations.first != declarations.second)
            differences << column + ": " + declarations.first + " | " + declarations.second;
    }
    return differences;
}

TEST_F(UpgradeAtStartTest, ADatabaseOfVersion210PassesBothUpgradesInOneStart)
{
    MakeOldDatabase();
    TfrmMainQML& window = CreateAndShow();
    AnswerUpgradeWindowStarted();
    answerer_.Answer(mrOK); // completed
    AnswerUpgradeWindowStarted();
    answerer_.Answer(mrOK); // ACT! is not installed, so its link is not registered
    answerer_.Answer(mrOK); // completed

    ASSERT_TRUE(window.tmrLoadOrdersTimer());

    EXPECT_EQ(answerer_.Shown(), (QStringList{"Database Upgrade", Completed, "Database Upgrade",
                                              answerer_.Shown().value(3), Completed}));
    EXPECT_TRUE(answerer_.Shown().value(3).contains("ACT!"));
    EXPECT_EQ(Scalar("select VersionStr from Version").toString(), "3.1.0");
    EXPECT_TRUE(CommandsEnabled());
    // The orders, their old notes as memos and their charts are loaded.
    ASSERT_EQ(window.Orders.size(), 4u);
    EXPECT_EQ(Scalar("select count(*) from Tasks").toInt(), 2 + 3);
    ASSERT_EQ(OrderTreeRows::Count(window), 4);
    for (int n = 0; n < 4; ++n) {
        // Selecting an order draws its chart.
        window.treePurchaseOrdersItemSelectedChange(OrderTreeRows::At(window, n));
        ASSERT_NE(window.CurrentOrder, nullptr);
        SCOPED_TRACE(window.CurrentOrder->InternalOrderNo.toStdString());
        EXPECT_FALSE(window.CurrentOrder->Items.empty());
        EXPECT_FALSE(window.CurrentOrder->Chart->StageMarks().empty());
    }
    // One backup copy of each upgrade beside the database, and no work copy.
    const QString folder = QFileInfo(DatabasePath()).absolutePath() + "/";
    EXPECT_TRUE(QFileInfo::exists(
        folder + "TarnwellQuillmarkDatabaseUpgradeBackup_TarnwellQuillmarkLite.mdb"));
    EXPECT_TRUE(QFileInfo::exists(
        folder + "TarnwellQuillmarkDatabaseUpgradeBackup_300_TarnwellQuillmark.mdb"));
    EXPECT_FALSE(QFileInfo::exists(folder + "newconvert.mdb"));
}

TEST_F(UpgradeAtStartTest, AnUpgradedDatabaseIsLaidOutAsANewOne)
{
    MakeOldDatabase();
    TfrmMainQML& window = CreateAndShow();
    AnswerUpgradeWindowStarted();
    answerer_.Answer(mrOK);
    AnswerUpgradeWindowStarted();
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    ASSERT_TRUE(window.tmrLoadOrdersTimer());

    const QString newFile = TempPath("new.mdb");
    ASSERT_TRUE(CreateStarterDatabase(newFile));
    std::map<QString, QString> newLayout;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "new");
        db.setDatabaseName(newFile);
        ASSERT_TRUE(db.open());
        newLayout = Layout(db);
    }
    QSqlDatabase::removeDatabase("new");

    // Only the delivery charges' default flag, which the upgrades never made, and the
    // defaults the upgrades give differ; columns an upgrade added come last in their table,
    // which no statement depends on.
    EXPECT_EQ(
        LayoutDifferences(newLayout, Layout(Db())),
        (QStringList{
            "DeliveryPrices.DeliveryPriceDefault: BOOLEAN BINARY notnull=1 default=0 key=0 | -",
            "Quillmark.DepartmentCode: VARCHAR(255) NOCASE notnull=0 default='' key=0 | "
            "VARCHAR(255) NOCASE notnull=0 default=-1 key=0",
            "Quillmark.OrderCancelEmailDate: DATETIME BINARY notnull=0 default=0 key=0 | "
            "DATETIME BINARY notnull=0 default= key=0",
            "Quillmark.OrderCancelledDate: DATETIME BINARY notnull=0 default=0 key=0 | "
            "DATETIME BINARY notnull=0 default= key=0",
            "Version.UpgradeDate: DATETIME BINARY notnull=0 default=0 key=0 | "
            "DATETIME BINARY notnull=0 default= key=0",
        }))
        << LayoutDifferences(newLayout, Layout(Db())).join("\n").toStdString();
}

TEST_F(UpgradeAtStartTest, AFailedUpgradeLeavesTheDatabaseRefusedAndUnchanged)
{
    MakeOldDatabase();
    {
        // A column the upgrade adds is there already: its step fails.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
        db.setDatabaseName(DatabasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("alter table Customers add column VATNumber VARCHAR(255)");
    }
    QSqlDatabase::removeDatabase("old");
    const QByteArray before = ReadFile(DatabasePath());
    TfrmMainQML& window = CreateAndShow();
    answerer_.AnswerWith([](QDialog& Window) {
        Window.findChild<QPushButton*>("btnStartConversion")->click();
        return mrOK; // closed after the failure
    });
    answerer_.Answer(mrOK); // the failure
    answerer_.Answer(mrOK); // the incompatible version

    EXPECT_FALSE(window.tmrLoadOrdersTimer());

    EXPECT_EQ(answerer_.Shown().value(1), "Failed to add VATNumber to Customers");
    EXPECT_TRUE(answerer_.Shown().value(2).contains("2.1.0 instead of 3.1.0"));
    EXPECT_FALSE(CommandsEnabled());
    dmOrders->Disconnect();
    EXPECT_EQ(ReadFile(DatabasePath()), before);
}

} // namespace
