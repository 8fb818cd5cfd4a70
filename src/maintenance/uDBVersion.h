#pragma once

#include "maintenance/uDBUpgrade.h"

#include <functional>
#include <QString>

struct TSchemaGaps;

// The schema version a database carries in its Version table, and what the start does
// with it: "3.1.0" is used as it is, "2.1.0" and "2.1.1" go through the upgrades, anything
// else is refused.

struct TDatabaseVersionCheck {
    bool Current = false;    // the database is of the version this program works with
    QString FoundVersion;    // the first Version row's text; "Unknown" when unreadable
    QString ExpectedVersion; // "3.1.0"
};

// Reads the version on the shared connection. An empty or unreadable Version table shows
// "An error occurred while checking the PROGRAM_NAME Database Version." (each call shows
// it again) and gives "Unknown". The comparison is exact: "3.1.0 " and "3.1" are not
// current.
TDatabaseVersionCheck CheckDatabaseVersion();

// The message of the start-up when the version is neither current nor upgradable.
QString IncompatibleVersionMessage(const QString& FoundVersion, const QString& ExpectedVersion);
// The message of the start-up when a database of the current version lacks tables or
// columns (or its layout could not be read); its second paragraph names what is missing.
QString IncompleteDatabaseMessage(const TSchemaGaps& Gaps);
// The notice of the start-up when this user cannot change the database DatabasePath.
QString UnwritableDatabaseMessage(const QString& DatabasePath);

// Shows the unwritable-database notice when this user cannot change the database file
// DatabasePath or its folder (CheckDatabaseAccess); the program still works with it, but
// nothing it changes can be saved. True, without a word, when the database can be changed.
// The start calls it once.
bool NoticeUnwritableDatabase(const QString& DatabasePath);

enum class TVersionRuleResult {
    Accepted,     // version 3.1.0 with every table and column, connected: go on with the start
    Incompatible, // any other version, or a database lacking tables or columns of the schema,
                  // after its message: stop, leave the orders unloaded, the commands disabled
                  // and the file as it was
    LinkFailed,   // the database could not be connected (again): no message yet; the
                  // caller shows its database-link error and stops like Incompatible
};

// What the rule calls to upgrade and reconnect. Empty members take the defaults: the
// upgrade windows (uDBUpgrade210to211.h, uDBUpgrade211to300.h) given Services, and
// dmOrders->Connect(DatabasePath).
struct TVersionRuleSteps {
    std::function<void(const QString& DatabasePath, bool ArchiveDatabase)> Upgrade210to211;
    std::function<void(const QString& DatabasePath, bool ArchiveDatabase)> Upgrade211to300;
    std::function<bool()> Reconnect;
    TUpgradeServices Services;
    // The file is an archived database: the upgrades leave the settings alone.
    bool ArchiveDatabase = false;
    // Tells of a version neither current nor upgradable; empty: the start's
    // incompatible-version message.
    std::function<void(const TDatabaseVersionCheck& Check)> ShowIncompatible;
};

// The version rule of the deferred start and of opening an archive, for the database file
// DatabasePath: connects when the shared connection is closed, checks the version, and for
// "2.1.0" and then "2.1.1" closes the connection, runs that upgrade (each at most once),
// reconnects and checks again. A version still not current after that is told
// (ShowIncompatible); the
// current version is then checked for the schema's tables and columns (FindSchemaGaps),
// and a database lacking one shows the incomplete-database message.
TVersionRuleResult ApplyDatabaseVersionRule(const QString& DatabasePath,
                                            const TVersionRuleSteps& Steps = {});
