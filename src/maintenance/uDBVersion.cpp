#include "uDBVersion.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uSchema.h"
#include "maintenance/uDBUpgrade210to211.h"
#include "maintenance/uDBUpgrade211to300.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

TDatabaseVersionCheck CheckDatabaseVersion()
{
    TDatabaseVersionCheck check;
    check.ExpectedVersion = QString::fromLatin1(Schema::CurrentVersion);
    bool read = false;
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
    check.Current = check.FoundVersion == check.ExpectedVersion;
    return check;
}

QString IncompatibleVersionMessage(const QString& FoundVersion, const QString& ExpectedVersion)
{
    return TranslateText("PROGRAM_NAME has detected that it is being used with an incompatible "
                         "Database version (") +
           FoundVersion + " instead of " + ExpectedVersion +
           ").  This may have occurred due to a problem with an Upgrade or with your "
           "computer.\r\n\r\n" +
           TranslateText("To prevent problems occurring, your Order Information will not be "
                         "loaded.  Please note that PROGRAM_NAME may encounter other errors if "
                         "you continue to use it.") +
           "\r\n\r\n" +
           TranslateText("To repair your Database, please see the PROGRAM_NAME Help File for "
                         "information on contacting our Support team.");
}

TVersionRuleResult ApplyDatabaseVersionRule(const QString& DatabasePath,
                                            const TVersionRuleSteps& Steps)
{
    if (!dmOrders)
        return TVersionRuleResult::LinkFailed;
    const auto reconnect = [&] {
        return Steps.Reconnect ? Steps.Reconnect() : dmOrders->Connect(DatabasePath);
    };
    // An upgrade works on the file itself, so the shared connection is closed meanwhile.
    const auto upgrade = [&](const auto& Step, const auto& Default) {
        dmOrders->Disconnect();
        if (Step)
            Step(DatabasePath, false);
        else
            Default(DatabasePath, false, nullptr);
        return reconnect();
    };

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
    if (check.FoundVersion == "2.1.1") {
        if (!upgrade(Steps.Upgrade211to300, UpgradeDatabase211to300))
            return TVersionRuleResult::LinkFailed;
        check = CheckDatabaseVersion();
    }
    if (check.Current)
        return TVersionRuleResult::Accepted;
    ShowMessageDialog(IncompatibleVersionMessage(check.FoundVersion, check.ExpectedVersion),
                      miError, mbOK);
    return TVersionRuleResult::Incompatible;
}
