#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "maintenance/uExportDatabase.h"
#include "TabSeparatedReadBack.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <vector>

namespace {

const TExportFile AllFiles[] = {TExportFile::Orders, TExportFile::Customers, TExportFile::Products};

// The export window on the test's database, in an English (United Kingdom) locale.
class ExportDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        DatabaseTest::TearDown();
    }

    static QString Folder() { return TfrmBackupDB::ExportFolder() + "/"; }
    static QString Target(TExportFile File) { return Folder() + ExportFileName(File); }

    // Runs the export with the boxes of Ticked on; the status it ends with.
    QString RunExport(const std::vector<TExportFile>& Ticked)
    {
        TfrmBackupDB form(settings_, Db());
        QCheckBox* boxes[] = {form.elcbQuillmark, form.elcbCustomers, form.elcbProducts};
        for (QCheckBox* box : boxes)
            EXPECT_TRUE(box->isChecked());
        for (TExportFile file : AllFiles)
            boxes[int(file)]->setChecked(std::find(Ticked.begin(), Ticked.end(), file) !=
                                         Ticked.end());
        form.elbtnExportOrderInformation->click();
        EXPECT_FALSE(form.elbtnExportOrderInformation->isEnabled());
        return form.lblStatus->text();
    }

    static void RunSql(const QString& Script)
    {
        for (const QString& statement : Script.split(";\n", Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty())
                Exec(statement);
        }
    }

    QString CompleteMessage() const
    {
        return "Export Complete!\r\n\r\nYou can find your Exported Files in the folder:\r\n" +
               DataFolder + "ExportedDatabase";
    }

    TSettings settings_;
};

// Each folder under tests/data/export holds input.sql (rows added to an empty database) and
// the files the export must write, byte for byte; the boxes of the files present are ticked.
TEST_F(ExportDatabaseTest, GoldenCasesWriteTheirFilesExactly)
{
    const QDir root(TestDataPath("export"));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString caseFolder = root.filePath(name) + "/";
        for (const char* table : {"Tasks", "OrderItems", "Quillmark", "Customers", "Products"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        RunSql(QString::fromUtf8(ReadFile(caseFolder + "input.sql")));
        QDir(Folder()).removeRecursively();

        std::vector<TExportFile> ticked;
        for (TExportFile file : AllFiles) {
            if (QFileInfo::exists(caseFolder + ExportFileName(file)))
                ticked.push_back(file);
        }
        answerer_.Answer(mrOK);
        EXPECT_EQ(RunExport(ticked), "Export Complete!");
        EXPECT_EQ(answerer_.Shown().last(), CompleteMessage());
        EXPECT_TRUE(QFileInfo(Folder()).isDir());
        for (TExportFile file : AllFiles) {
            SCOPED_TRACE(ExportFileName(file).toStdString());
            const bool expected = QFileInfo::exists(caseFolder + ExportFileName(file));
            EXPECT_EQ(QFileInfo::exists(Target(file)), expected);
            if (expected) {
                EXPECT_EQ(QString::fromUtf8(ReadFile(Target(file))),
                          QString::fromUtf8(ReadFile(caseFolder + ExportFileName(file))));
            }
        }
    }
}

TEST_F(ExportDatabaseTest, ValuesAreWrittenAsTheirColumnsKindSays)
{
    const NumberSeparators comma{.decimal = u',', .thousands = u'.'};
    const struct {
        const char* name;
        QVariant value;
        TExportValueKind kind;
        NumberSeparators separators;
        const char* text;
    } cases[] = {
        {"yes", 1, TExportValueKind::YesNo, {}, "True"},
        {"no", 0, TExportValueKind::YesNo, {}, "False"},
        {"true as -1", -1, TExportValueKind::YesNo, {}, "True"},
        {"date at midnight", 46096.0, TExportValueKind::Date, {}, "15/03/2026"},
        {"date and time", 46096.4375, TExportValueKind::Date, {}, "15/03/2026 10:30:00"},
        {"number", 1234.5, TExportValueKind::Number, {}, "1234.5"},
        {"number with a comma", 1234.5, TExportValueKind::Number, comma, "1234,5"},
        {"whole number", qlonglong(42), TExportValueKind::Number, {}, "42"},
        {"null number", QVariant(), TExportValueKind::Number, {}, ""},
        {"null date", QVariant(), TExportValueKind::Date, {}, ""},
        {"text", "a\tb", TExportValueKind::Text, {}, "a\tb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportValueText(c.value, c.kind, c.separators), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(CleanExportLine("it's\r\nfine\t"), "it_s__fine\t");
}

// A reader that honours quotes, as spreadsheets do, gets every text back in its own column.
TEST_F(ExportDatabaseTest, TextsWithDoubleQuotesReadBackWhole)
{
    QStringList texts = DoubleQuoteTexts();
    for (const QString& text : texts)
        InsertRow("Customers", {{"FullName", text}, {"CompanyName", text}, {"Notes", "plain"}});
    QDir().mkpath(Folder());
    const QString target = Target(TExportFile::Customers);
    ASSERT_TRUE(
        ExportFile(TExportFile::Customers, Db(), target, ExportFormatsOf(settings_)).Written());

    const QList<QStringList> records = PythonTabSeparatedRecords(target, "utf-8");
    // Four heading lines, the column names, then the customers by company name.
    ASSERT_EQ(records.size(), 5 + texts.size());
    const QStringList& header = records[4];
    const qsizetype fullName = header.indexOf("FullName");
    const qsizetype company = header.indexOf("CompanyName");
    const qsizetype notes = header.indexOf("Notes");
    ASSERT_TRUE(fullName >= 0 && company >= 0 && notes >= 0);
    texts.sort();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringList& row = records[5 + i];
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(row.size(), header.size());
        EXPECT_EQ(row.value(fullName), texts[i]);
        EXPECT_EQ(row.value(company), texts[i]);
        EXPECT_EQ(row.value(notes), "plain");
    }
}

TEST_F(ExportDatabaseTest, AFolderThatCannotBeMadeAbortsTheExport)
{
    WriteFile(TfrmBackupDB::ExportFolder(), "a file where the folder belongs");
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunExport({std::begin(AllFiles), std::end(AllFiles)}), "Export Aborted!");
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown().last(),
              "Quillmark was unable to create the folder below while Exporting your Database:\n\n" +
                  TfrmBackupDB::ExportFolder() + "\n\nExport Database has been aborted.");
    EXPECT_EQ(ReadFile(TfrmBackupDB::ExportFolder()), "a file where the folder belongs");
}

// A file that is not written is named, leaves its previous version whole, and takes the
// completion message away; the other files are still written.
TEST_F(ExportDatabaseTest, AFileNotWrittenIsNamedAndKeepsItsPreviousVersion)
{
    const struct {
        const char* name;
        TExportFile failing;
        const char* spoil; // SQL that makes the file's reads fail, and the SQL that mends it
        const char* mend;
        const char* message;
    } cases[] = {
        {"a folder in the file's place", TExportFile::Customers, nullptr, nullptr,
         "Quillmark was unable to write the file below while Exporting your Database:"},
        {"the memos cannot be read", TExportFile::Orders, "alter table Tasks rename to Old",
         "alter table Old rename to Tasks",
         "A Database Error occurred while Exporting the Customer Orders."},
        {"the products cannot be read", TExportFile::Products,
         "alter table Products drop column PriceLabel3",
         "alter table Products add column PriceLabel3 VARCHAR(255)",
         "A Database Error occurred while Exporting the Products."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        const QString failed = Target(c.failing);
        if (c.spoil) {
            WriteFile(failed, "the previous export");
            Exec(c.spoil);
        } else {
            QDir().mkpath(failed + "/inside");
        }
        const QByteArray before = ReadFile(failed);
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK);

        EXPECT_EQ(RunExport({std::begin(AllFiles), std::end(AllFiles)}), "Export Incomplete!");
        ASSERT_EQ(answerer_.Shown().size() - shown, 1);
        const QString message = answerer_.Shown().last();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message) + "\n\n" + failed + "\n\n"))
            << message.toStdString();
        EXPECT_EQ(ReadFile(failed), before);
        for (TExportFile file : AllFiles) {
            if (file != c.failing) {
                EXPECT_TRUE(ReadFile(Target(file)).startsWith("Tarnwell Database Archive\r\n"));
            }
        }
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                  3);
        if (c.mend)
            Exec(c.mend);
    }
}

} // namespace
