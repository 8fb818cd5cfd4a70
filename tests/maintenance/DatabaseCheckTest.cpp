#include "core/uTarnwellShow.h"
#include "data/uDatabaseCheck.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "maintenance/uDBVersion.h"

#include <functional>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <vector>

namespace {

const QString RefusalAdvice =
    "To prevent problems occurring, your Order Information will not be loaded.  Please note "
    "that Quillmark may encounter other errors if you continue to use it.\r\n\r\nTo repair your "
    "Database, please see the Quillmark Help File for information on contacting our Support "
    "team.";

class DatabaseCheckTest : public DatabaseTest {
protected:
    // The file as the next start finds it, with nothing of this test's connection open.
    QByteArray DatabaseBytes() const
    {
        dmOrders->Disconnect();
        return ReadFile(DatabasePath());
    }
};

TEST_F(DatabaseCheckTest, TheSchemaCheckNamesWhatIsMissingAndNothingElse)
{
    EXPECT_TRUE(FindSchemaGaps(Db()).Complete());

    // Extra tables and columns, and names in another letter case, are no fault.
    Exec("create table Notes (Text)");
    Exec("alter table Carriers add column Colour");
    Exec("alter table Sellers rename column SellerName to SELLERNAME");
    EXPECT_TRUE(FindSchemaGaps(Db()).Complete());
    // The upgrades never made the delivery charges' default flag.
    Exec("alter table DeliveryPrices drop column DeliveryPriceDefault");
    EXPECT_TRUE(FindSchemaGaps(Db()).Complete());

    // A missing table is named once, not with each of its columns.
    Exec("drop table DepartmentCode");
    Exec("alter table Quillmark drop column OrderName");
    Exec("alter table OrderTemplates drop column State7EmailPrompt");
    const TSchemaGaps gaps = FindSchemaGaps(Db());
    EXPECT_FALSE(gaps.Complete());
    EXPECT_EQ(gaps.Tables, QStringList{"DepartmentCode"});
    EXPECT_EQ(gaps.Columns,
              (QStringList{"Quillmark.OrderName", "OrderTemplates.State7EmailPrompt"}));
    EXPECT_TRUE(gaps.Error.isEmpty());
}

TEST_F(DatabaseCheckTest, ADatabaseLackingATableOrColumnIsRefusedAndLeftAsItWas)
{
    const QString pristine = TempPath("pristine.mdb");
    dmOrders->Disconnect();
    ASSERT_TRUE(QFile::copy(DatabasePath(), pristine));
    const struct {
        const char* Case;
        const char* Break;
        QString Missing;
    } cases[] = {
        {"a table", "drop table DepartmentCode", "the table DepartmentCode"},
        {"a column", "alter table Quillmark drop column OrderName",
         "the column Quillmark.OrderName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ASSERT_TRUE(QFile::remove(DatabasePath()));
        ASSERT_TRUE(QFile::copy(pristine, DatabasePath()));
        ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
        Exec(c.Break);
        const QByteArray before = DatabaseBytes();
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK);

        EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath()), TVersionRuleResult::Incompatible);

        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        EXPECT_EQ(answerer_.Shown().last(),
                  "Quillmark has detected that its Database is incomplete: tables or columns "
                  "that this version of Quillmark needs are missing.  This may have occurred "
                  "due to a problem with an Upgrade or with your computer.\r\n\r\n"
                  "Missing from the Database: " +
                      c.Missing + ".\r\n\r\n" + RefusalAdvice);
        EXPECT_EQ(DatabaseBytes(), before);
        EXPECT_FALSE(QFileInfo::exists(DatabasePath() + "-journal"));
    }
}

TEST_F(DatabaseCheckTest, AnotherProgramsDatabaseIsNotListedInFull)
{
    TSchemaGaps gaps;
    for (int n = 1; n <= 12; ++n)
        gaps.Tables << QString("T%1").arg(n);
    gaps.Columns << "Orders.Name";
    EXPECT_TRUE(IncompleteDatabaseMessage(gaps).contains(
        "Missing from the Database: the table T1, the table T2, the table T3, the table T4, the "
        "table T5, the table T6, the table T7, the table T8, the table T9, the table T10 and 3 "
        "more.\r\n\r\n"));
}

// Root writes whatever the permissions say, so these run as an ordinary user (scripts/test
// runs them so when the suite runs as root).
TEST_F(DatabaseCheckTest, ADatabaseThisUserCannotChangeIsOpenedAfterOneNotice)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    const QString folder = QFileInfo(DatabasePath()).absolutePath();
    const QString notice =
        "Quillmark can read the Database but cannot change it, because your user account is not "
        "allowed to write to the Database file or to the folder that holds it.\r\n\r\nYour "
        "Order Information will be shown, but new Orders and any changes cannot be saved.\r\n\r\n"
        "To work with the Database as usual, please ask the person who looks after your "
        "computer or network to give you full read/write access to the Database file and its "
        "folder:\r\n" +
        DatabasePath();
    const struct {
        const char* Case;
        QString Path;
        QFileDevice::Permissions Permissions;
        bool FileWritable;
        bool FolderWritable;
    } cases[] = {
        {"a read-only file", DatabasePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup, false,
         true},
        {"a read-only folder", folder,
         QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
             QFileDevice::ExeGroup,
         true, false},
    };
    EXPECT_TRUE(NoticeUnwritableDatabase(DatabasePath()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        dmOrders->Disconnect();
        const QFileDevice::Permissions was = QFile::permissions(c.Path);
        ASSERT_TRUE(QFile::setPermissions(c.Path, c.Permissions));
        const std::shared_ptr<void> restore(nullptr,
                                            [&](void*) { QFile::setPermissions(c.Path, was); });
        const TDatabaseAccess access = CheckDatabaseAccess(DatabasePath());
        EXPECT_EQ(access.FileWritable, c.FileWritable);
        EXPECT_EQ(access.FolderWritable, c.FolderWritable);

        // Still accepted: the user reads the orders.
        EXPECT_EQ(ApplyDatabaseVersionRule(DatabasePath()), TVersionRuleResult::Accepted);
        const qsizetype shown = answerer_.Shown().size();
        answerer_.Answer(mrOK);
        EXPECT_FALSE(NoticeUnwritableDatabase(DatabasePath()));
        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        EXPECT_EQ(answerer_.Shown().last(), notice);
    }
}

} // namespace
