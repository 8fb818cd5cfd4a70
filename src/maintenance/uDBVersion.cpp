/*
 * Decides whether the database a user opens may be used, and builds the messages shown when it may
 * not. ApplyDatabaseVersionRule drives the rest: it connects, reads the version, runs up to two
 * upgrades in sequence and then looks for gaps in the schema. The steps share the one connection
 * of dmOrders, which is closed around each upgrade and opened again afterwards, so the version has
 * to be read anew each time. NoticeUnwritableDatabase stands apart from that path and only warns,
 * refusing nothing.
 */
#include "uDBVersion.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uDatabaseCheck.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "maintenance/uDBUpgrade210to211.h"
#include "maintenance/uDBUpgrade211to300.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

TDatabaseVersionCheck CheckDatabaseVersion()
{
    TDatabaseVersionCheck check;
    check.ExpectedVersion = QString::fromLatin1(Schema::CurrentVersion);
    bool read = false;
    // A missing data module, a closed connection, a failed query, an empty table and a result
    // without a VersionStr column all leave read false and share the one message below.
    if (dmOrders && dmOrders->Connected()) {
        QSqlQuery query = dmOrders->Query(qryDetectDatabaseVersion);
        if (query.exec() && query.next() && query.record().indexOf("VersionStr") >= 0) {
            check.FoundVersion = query.value("VersionStr").toString();
            read = true;
        }
    }
    if (!read) {
        ShowMessageBox(
            TranslateText("An error occurred while checking the PROGRAM_NAME Database Version."));
        check.FoundVersion = QStringLiteral("Unknown");
        return check;
    }
    // Reached only after a successful read; the early return above leaves Current at its default
    // of false.
    check.Current = check.FoundVersion == check.ExpectedVersion;
    return check;
}

namespace {

// The closing paragraphs of every refusal of the database.
QString RefusalAdvice()
{
    return TranslateText("To prevent problems occurring, your Order Information will not be "
                         "loaded.  Please note that PROGRAM_NAME may encounter other errors if "
                         "you continue to use it.") +
           "\r\n\r\n" +
           TranslateText("To repair your Database, please see the PROGRAM_NAME Help File for "
                         "information on contacting our Support team.");
}

// A database of another program may lack every table: the list stops at a readable length.
QString MissingList(const TSchemaGaps& Gaps)
{
    constexpr qsizetype Shown = 10;
    QStringList names;
    // Tables come before columns, so when the list is cut the missing tables are the ones named
    // first.
    for (const QString& table : Gaps.Tables)
        names << TranslateText("the table ") + table;
    for (const QString& column : Gaps.Columns)
        names << TranslateText("the column ") + column;
    // With 12 gaps the first 10 are named, followed by " and 2 more"; with 10 or fewer, mid
    // returns them all and nothing is appended.
    QString list = names.mid(0, Shown).join(", ");
    if (names.size() > Shown)
        list += TranslateText(" and %1 more").arg(names.size() - Shown);
    return list;
}

} // namespace

QString IncompatibleVersionMessage(const QString& FoundVersion, const QString& ExpectedVersion)
{
    return TranslateText("PROGRAM_NAME has detected that it is being used with an incompatible "
                         "Database version (") +
           FoundVersion + " instead of " + ExpectedVersion +
           ").  This may have occurred due to a problem with an Upgrade or with your "
           "computer.\r\n\r\n" +
           RefusalAdvice();
}

QString IncompleteDatabaseMessage(const TSchemaGaps& Gaps)
{
    // A layout that could not be read takes precedence: with Error set, the Tables and Columns
    // lists are not shown.
    const QString detail =
        Gaps.Error.isEmpty()
            ? TranslateText("Missing from the Database: ") + MissingList(Gaps) + "."
            : TranslateText("The layout of the Database could not be read: ") + Gaps.Error;
    return TranslateText("PROGRAM_NAME has detected that its Database is incomplete: tables or "
                         "columns that this version of PROGRAM_NAME needs are missing.  This may "
                         "have occurred due to a problem with an Upgrade or with your "
                         "computer.") +
           "\r\n\r\n" + detail + "\r\n\r\n" + RefusalAdvice();
}

QString UnwritableDatabaseMessage(const QString& DatabasePath)
{
    return TranslateText("PROGRAM_NAME can read the Database but cannot change it, because your "
                         "user account is not allowed to write to the Database file or to the "
                         "folder that holds it.") +
           "\r\n\r\n" +
           TranslateText("Your Order Information will be shown, but new Orders and any changes "
                         "cannot be saved.") +
           "\r\n\r\n" +
           TranslateText("To work with the Database as usual, please ask the person who looks "
                         "after your computer or network to give you full read/write access to "
                         "the Database file and its folder:") +
           "\r\n" + QDir::toNativeSeparators(QFileInfo(DatabasePath).absoluteFilePath());
}

bool NoticeUnwritableDatabase(const QString& DatabasePath)
{
    if (CheckDatabaseAccess(DatabasePath).Writable())
        return true;
    ShowMessageDialog(UnwritableDatabaseMessage(DatabasePath), miWarning, mbOK);
    return false;
}

TVersionRuleResult ApplyDatabaseVersionRule(const QString& DatabasePath,
                                            const TVersionRuleSteps& Steps)
{
    if (!dmOrders)
        return TVersionRuleResult::LinkFailed;
    // Both lambdas capture by reference, which holds because they are called only while this
    // function runs.
    const auto reconnect = [&] {
        return Steps.Reconnect ? Steps.Reconnect() : dmOrders->Connect(DatabasePath);
    };
    // An upgrade works on the file itself, so the shared connection is closed meanwhile.
    const auto upgrade = [&](const auto& Step, const auto& Default) {
        dmOrders->Disconnect();
        if (Step)
            Step(DatabasePath, Steps.ArchiveDatabase);
        else
            Default(DatabasePath, Steps.ArchiveDatabase, Steps.Services, nullptr);
        return reconnect();
    };

    // A connection that is already open is used as it stands, even though DatabasePath is not
    // compared with the file it belongs to.
    if (!dmOrders->Connected() && !reconnect())
        return TVersionRuleResult::LinkFailed;
    TDatabaseVersionCheck check = CheckDatabaseVersion();
    // Each upgrade runs at most once: one that fails leaves the version as it was, and
    // the check below then refuses the database rather than trying again.
    if (check.FoundVersion == "2.1.0") {
        if (!upgrade(Steps.Upgrade210to211, UpgradeDatabase210to211))
            return TVersionRuleResult::LinkFailed;
        check = CheckDatabaseVersion();
    }
    // A separate test rather than an else, so that a 2.1.0 database which the first upgrade has
    // brought to 2.1.1 goes on to the second in the same call.
    if (check.FoundVersion == "2.1.1") {
        if (!upgrade(Steps.Upgrade211to300, UpgradeDatabase211to300))
            return TVersionRuleResult::LinkFailed;
        check = CheckDatabaseVersion();
    }
    // An unreadable version arrives here as "Unknown", so the user sees the read error first and
    // this refusal after it. The connection stays open on this return and on the one for an
    // incomplete schema.
    if (!check.Current) {
        if (Steps.ShowIncompatible)
            Steps.ShowIncompatible(check);
        else
            ShowMessageDialog(IncompatibleVersionMessage(check.FoundVersion, check.ExpectedVersion),
                              miError, mbOK);
        return TVersionRuleResult::Incompatible;
    }
    // The right version row says nothing of a table lost since: refused before any read
    // fails or any write lands in half a layout.
    const TSchemaGaps gaps = FindSchemaGaps(dmOrders->dbTarnwell());
    if (!gaps.Complete()) {
        ShowMessageDialog(IncompleteDatabaseMessage(gaps), miError, mbOK);
        return TVersionRuleResult::Incompatible;
    }
    return TVersionRuleResult::Accepted;
}
