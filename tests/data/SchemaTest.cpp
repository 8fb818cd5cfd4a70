/*
 * Checks a newly made database against a golden list of its columns, the rows it starts with and
 * the behaviour its column types need, then checks how starter database files are made or refused.
 * The schema tests take tables and columns from SQLite's own catalogue through LiveColumns, so a
 * new table is covered without being named here. The starter tests work on files alone and compare
 * what a folder holds with what it should hold.
 */
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "DatabaseTest.h"

#include <QDir>
#include <QSqlError>
#include <set>
#include <string>

namespace {

// LiveColumns fills this by position, so the order of the fields must match the braces there.
// Default is the SQL text of the default value, empty when the column has none.
struct TLiveColumn {
    QString Table;
    QString Name;
    QString Type;
    bool NotNull;
    QString Default;
    bool Key;
};

// The prefix test accepts a VARCHAR of whatever length, such as VARCHAR(50).
bool IsText(const TLiveColumn& Column)
{
    return Column.Type.startsWith("VARCHAR") || Column.Type == "TEXT";
}

QString Quoted(const QString& Name)
{
    return "\"" + Name + "\"";
}

class SchemaTest : public DatabaseTest {
protected:
    // The database's own account of its tables, independent of the schema code.
    static std::vector<TLiveColumn> LiveColumns()
    {
        std::vector<TLiveColumn> columns;
        // Names starting with sqlite_ belong to SQLite itself, such as the sqlite_sequence table
        // it keeps for AUTOINCREMENT keys.
        QSqlQuery tables =
            Exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                 "'sqlite_%' ORDER BY name");
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery info = Exec("PRAGMA table_info(\"" + table + "\")");
            while (info.next()) {
                // pk is the column's place in the primary key counted from 1, and 0 outside the
                // key, so a nonzero value marks a key column.
                columns.push_back(
                    {table, info.value("name").toString(), info.value("type").toString(),
                     info.value("notnull").toInt() != 0, info.value("dflt_value").toString(),
                     info.value("pk").toInt() != 0});
            }
        }
        return columns;
    }
};

} // namespace

TEST_F(SchemaTest, NewDatabaseHasEveryTableAndColumnOfTheGoldenList)
{
    std::set<std::string> expected;
    const QString golden = QString::fromUtf8(ReadFile(TestDataPath("schema/columns.txt")));
    // Stops here on an empty list, which would otherwise report each live column as not expected.
    ASSERT_FALSE(golden.isEmpty());
    for (const QString& line : golden.split('\n')) {
        // Trimming also drops the carriage return of a Windows line end. The '#' must be the very
        // first character for a line to count as a comment.
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected.insert(line.trimmed().toStdString());
    }

    std::set<std::string> live;
    for (const TLiveColumn& c : LiveColumns()) {
        // Builds the same form as a golden line: a nullable TEXT column Note of a table T, with no
        // default and outside the key, gives T|Note|TEXT|0||0.
        live.insert(QStringList{c.Table, c.Name, c.Type, c.NotNull ? "1" : "0", c.Default,
                                c.Key ? "1" : "0"}
                        .join('|')
                        .toStdString());
    }

    // Compared in both directions, so a column whose type changed shows up twice: its old line as
    // missing and its new one as not expected.
    for (const std::string& line : expected)
        EXPECT_TRUE(live.count(line)) << "missing or different: " << line;
    for (const std::string& line : live)
        EXPECT_TRUE(expected.count(line)) << "not expected: " << line;
}

TEST_F(SchemaTest, NewDatabaseHoldsOnlyTheVersionAndTheFirstCategory)
{
    QSqlQuery version = Exec("SELECT VersionStr FROM Version");
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.value(0).toString(), "3.1.0");
    EXPECT_FALSE(version.next());

    QSqlQuery category = Exec("SELECT CategoryID, CategoryName FROM Categories");
    ASSERT_TRUE(category.next());
    EXPECT_EQ(category.value(0).toInt(), 1);
    EXPECT_EQ(category.value(1).toString(), "No Category");
    EXPECT_FALSE(category.next());

    // The other lists are seeded by the first start's one-time jobs; rows here would be
    // doubled by them.
    for (const QString& table : SchemaTableNames()) {
        if (table != "Version" && table != "Categories") {
            EXPECT_EQ(RowCount(table), 0) << table.toStdString();
        }
    }
}

// Every column of a row written without it: Yes/No columns read 0 and refuse NULL, a true
// value is stored as 1, and texts compare without regard to case.
TEST_F(SchemaTest, ColumnsBehaveAsTheirKindRequires)
{
    for (const TLiveColumn& c : LiveColumns()) {
        SCOPED_TRACE((c.Table + "." + c.Name).toStdString());
        // Each column gets a fresh row, so updates made for earlier columns cannot affect its
        // result.
        const int row = InsertRow(c.Table, {});
        ASSERT_GT(row, 0);
        const QString where = " FROM " + Quoted(c.Table) + " WHERE rowid=" + QString::number(row);
        const QString column = Quoted(c.Name);

        if (c.Type == "BOOLEAN") {
            // The type is checked as well as the value, because toInt() turns NULL into 0 and
            // would hide a missing default.
            EXPECT_EQ(Scalar("SELECT typeof(" + column + ")" + where).toString(), "integer");
            EXPECT_EQ(Scalar("SELECT " + column + where).toInt(), 0);
            Exec("UPDATE " + Quoted(c.Table) + " SET " + column + "=:v WHERE rowid=:row",
                 {{"v", true}, {"row", row}});
            EXPECT_EQ(Scalar("SELECT " + column + where).toInt(), 1);
            QSqlQuery null(Db());
            EXPECT_FALSE(null.exec("UPDATE " + Quoted(c.Table) + " SET " + column +
                                   "=NULL WHERE rowid=" + QString::number(row)));
        } else if (IsText(c)) {
            Exec("UPDATE " + Quoted(c.Table) + " SET " + column + "=:v WHERE rowid=:row",
                 {{"v", "Quill Mark"}, {"row", row}});
            // The column's own collation decides this comparison: 'Quill Mark' equals 'QUILL mark'
            // only if it ignores case. The rowid in the condition limits the count to the row just
            // updated.
            EXPECT_EQ(
                Scalar("SELECT COUNT(*)" + where + " AND " + column + "='QUILL mark'").toInt(), 1);
        }
    }
}

// Deleting the highest row must not hand its key, and whatever points at it, to the next.
TEST_F(SchemaTest, KeysAreNeverReused)
{
    for (const TLiveColumn& c : LiveColumns()) {
        if (!c.Key)
            continue;
        SCOPED_TRACE(c.Table.toStdString());
        InsertRow(c.Table, {});
        const int highest = InsertRow(c.Table, {});
        Exec("DELETE FROM " + Quoted(c.Table) + " WHERE " + Quoted(c.Name) + "=:id",
             {{"id", highest}});
        // With rows 1 and 2 and row 2 deleted, a plain integer key would hand out 2 again, which
        // is not greater than 2. An AUTOINCREMENT key goes on to 3.
        EXPECT_GT(InsertRow(c.Table, {}), highest);
    }
}

class StarterDatabaseTest : public QuillmarkTest {};

TEST_F(StarterDatabaseTest, IsRefusedWhereItCannotBeMadeAndLeavesNoFile)
{
    const QString existing = TempPath("existing.mdb");
    WriteFile(existing, "user data");
    const struct {
        const char* Case;
        QString FileName;
    } cases[] = {
        {"existing file", existing},
        {"folder that does not exist", TempPath("gone/TarnwellQuillmark.mdb")},
        {"empty name", QString()},
    };
    // Taken after existing.mdb is written, so both listings contain it. Hidden entries are
    // included so that a hidden leftover would show as well.
    const QStringList before = QDir(TempPath("")).entryList(QDir::AllEntries | QDir::Hidden);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        QString error;
        EXPECT_FALSE(CreateStarterDatabase(c.FileName, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(ReadFile(existing), "user data");
    EXPECT_FALSE(QDir(TempPath("gone")).exists());
    EXPECT_EQ(QDir(TempPath("")).entryList(QDir::AllEntries | QDir::Hidden), before);
}

TEST_F(StarterDatabaseTest, LeavesOnlyTheNewFileBehind)
{
    QDir().mkpath(TempPath("db"));
    ASSERT_TRUE(CreateStarterDatabase(TempPath("db/TarnwellQuillmark.mdb")));
    // An exact match of the listing also catches a journal or temporary file left beside the
    // database.
    EXPECT_EQ(QDir(TempPath("db")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"TarnwellQuillmark.mdb"});
}
