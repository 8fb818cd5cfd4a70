#pragma once

#include "DateTimeUtils.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class QTimer;
struct TSettings;

// The shared-database lock and update notice: two small INI files beside the database
// that every computer sharing the folder reads. The lock file names the holder and the
// action while a command runs; the update notice says who last changed the data and when.

// Results of AcquireDatabaseLock.
enum TLockResult : int {
    lrTaken = 0,
    lrHeldByOther = 1, // another holder, or a race lost
    lrOwnLock = 2,     // the lock file is already this instance's
    lrInvalid = 3,     // the lock file is not a valid lock
    lrWriteFailed = 4, // the lock could not be written (the message has been shown)
};

// Results of ReleaseDatabaseLock and UnlockDatabase.
enum TReleaseResult : int {
    rrReleased = 0,   // deleted, or nothing to do
    rrMissing = 1,    // no lock of ours was found, or an error
    rrNotDeleted = 2, // our lock file could not be deleted
};

// The lock file: the database's folder + "TarnwellQuillmark.lck", whatever the database
// file is called.
QString LockFileName(const QString& DatabasePath);
// The update notice beside the lock file: the same name with ".dbu".
QString UpdateNoticeFileName(const QString& LockPath);

// A random lock identifier from 0 to 2147483646.
int NewLockID();

// Writes a complete lock file under a temporary name in the lock's folder and links it to
// LockPath, which fails when a lock exists, so two computers racing are never both
// granted and nobody reads a half-written lock (a file system without hard links gets
// the lock created with O_EXCL instead). The identifier goes to [Lock] LockID of
// IdFile first (the instance's settings file), which lets it recognise the lock as its
// own later, even after a restart. 0 written, 1 race lost, 2 error (message shown).
int WriteDatabaseLock(const QString& LockPath, const QString& UserName, int LockID,
                      const QString& Action, const QString& IdFile);
// True when the lock file has the lock signature and an identifier. An unreadable file
// shows the lock error message and gives false.
bool IsValidDatabaseLock(const QString& LockPath);
// True when the lock file's identifier is the one kept in IdFile.
bool IsOwnDatabaseLock(const QString& LockPath, const QString& IdFile);
// The holder's name and action as the lock file gives them (empty when absent).
void ReadLockHolder(const QString& LockPath, QString& Action, QString& UserName);
// Takes the lock for UserName; a TLockResult.
int AcquireDatabaseLock(const QString& LockPath, const QString& UserName, const QString& Action,
                        const QString& IdFile);
// Deletes the lock file when it is this instance's; another's lock is left alone and,
// like a missing one, shows the "check the Database Lock" message. A TReleaseResult.
int ReleaseDatabaseLock(const QString& LockPath, const QString& IdFile);
// Deletes whatever lock file there is, whoever wrote it: for the user who has made sure
// nobody else is working (the options' "Remove Database Lock"). Shows nothing: rrReleased
// when it was deleted, rrMissing when there was none, rrNotDeleted when it could not be
// deleted.
int RemoveDatabaseLockFile(const QString& LockPath);

// The tag that names this computer (its process table) in the temporary lock files it
// writes; empty where the computer has no machine identifier.
const QString& ThisComputersLockTag();

// Removes the temporary lock files that a run which crashed while placing a lock left in
// LockPath's folder: only plain files of exactly the temporary name, either written by an
// ended process of this computer (the name tags the computer) or older than placing a lock
// ever takes (ten minutes, by the file's time), and neither linked to another name nor a
// copy of the lock file in place, so another computer's lock being placed is never
// touched. The number removed.
int RemoveLeftoverLockTemporaries(const QString& LockPath);

// What the connection label names as the place of the database at Path, given the file
// system its folder lies on: the server and share (or export) of a network file system
// as its Device names them ("//server/share", "server:/export"), else the MountPoint; on
// "/" (a machine with one partition) the database's folder, with HomeFolder shown as "~".
QString DatabasePlaceName(const QByteArray& FileSystemType, const QString& Device,
                          const QString& MountPoint, const QString& Path,
                          const QString& HomeFolder);

// Writes the update notice beside the lock file, dated now with "." as the separator.
// False after the update-file error message.
bool WriteUpdateNotice(const QString& LockPath, const QString& UserName, const QString& Action);
// True when a notice by another user name (compared exactly) is dated later than
// LastLoad. A date in the future shows the clock message and gives false; a missing or
// unreadable date (either separator is read) counts as not newer.
bool CheckUpdateNotice(const QString& LockPath, const QString& UserName, TDateTime LastLoad);

// What the lock and backup routines need of the main window. An empty hook does the
// default named beside it, so the routines work without a window.
struct TDatabaseLinkHooks {
    // Reload the orders (view reset), rebuild the order tree and the financial summary.
    // Default: nothing.
    std::function<void()> ReloadOrders;
    // Refresh the captions of the restore menu items. Default: nothing.
    std::function<void()> UpdateRestoreMenuCaptions;
    // Another user holds the lock: hand the holder to the in-use window and, when Show,
    // show it modally. Default: frmDatabaseInUse (a temporary one when it does not exist).
    std::function<void(const QString& UserName, const QString& Action, bool Show)> DatabaseInUse;
    // The connection label changed (lblDatabaseConnection: Caption, and Hint as its hint).
    // Default: nothing.
    std::function<void(const QString& Caption, const QString& Hint)> ShowDatabaseConnection;
    // Show a status text in the loading label while a backup runs. Default: nothing.
    std::function<void(const QString& Text)> ShowLoadingStatus;
    // Check the version of the database just connected (a restored backup may be older)
    // and upgrade it if need be; false refuses it, after the routine's own message.
    // Default: accepts the current version only, with a message for any other.
    std::function<bool()> CheckDatabaseVersion;
};

// The connection and lock members of the main window, which inherits this struct;
// settings come from the TSettings given (the main window's own).
class TDatabaseLink {
public:
    explicit TDatabaseLink(TSettings& Settings);
    virtual ~TDatabaseLink();
    TDatabaseLink(const TDatabaseLink&) = delete;
    TDatabaseLink& operator=(const TDatabaseLink&) = delete;

    TSettings& LinkSettings() const { return Settings_; }

    // When this instance last loaded the orders or last changed the database. The order
    // load sets it.
    TDateTime LastOrdersLoadTime = 0;
    // The name and action of the lock request in force.
    QString LockUserName;
    QString LockAction;
    // Where this instance keeps its lock identifier; empty: the settings file.
    QString LockIDFile;
    // The path SetDatabaseConnection pointed the connection at.
    QString ConnectionPath;
    // lblDatabaseConnection's caption and hint.
    QString DatabaseConnectionCaption;
    QString DatabaseConnectionHint;
    TDatabaseLinkHooks Hooks;

    // The periodic update check; interval DatabaseUpdateTime minutes. Off when that is 0
    // or less, or when AutoRefreshSharedDB is false.
    std::unique_ptr<QTimer> tmrDBUpdateCheck;

    // Who tells the user that the connection could not be made again.
    enum class TLinkFailure { Shown, LeftToCaller };

    // Points the data module at Path, reconnecting when it was connected, and sets the
    // connection label. A failed reconnect shows its message, unless the caller reports it,
    // and the label says so.
    void SetDatabaseConnection(const QString& Path, TLinkFailure Failure = TLinkFailure::Shown);

    // Step 3 of an editing command: true when it may go on. Outside shared mode and while
    // an archive is open, true at once without touching a file. A refusal (another
    // holder: the in-use window unless QuietInUse; a corrupted lock file: its message when
    // ShowMessages; a write error: its message) gives false, and the caller must not
    // unlock. Inside a command that holds the lock the request nests. A granted lock with
    // WriteAudit adds an audit row.
    bool LockDatabase(bool ShowMessages, const QString& Action, bool QuietInUse, bool WriteAudit);
    // The last step of every command that was granted the lock. An inner release only
    // counts down (its change is noticed when the outermost ends); the outermost writes
    // the update notice when it or an inner one changed data, deletes the lock file and
    // switches the update check on again, also when shared mode was switched off while
    // the lock was held. A TReleaseResult; 0 while an archive is open.
    int UnlockDatabase(bool Changed);
    // "Remove Database Lock", the one way an instance deletes another's lock (a computer
    // that crashed while holding it): deletes the lock file beside the database in shared
    // mode and switches the update check on again. A lock this instance holds stays
    // counted, so its own release later finds no lock file and says so. A TReleaseResult
    // as RemoveDatabaseLockFile gives it, rrReleased outside shared mode; shows nothing.
    int RemoveDatabaseLock();
    // Step 1 of an editing command. True when another user's change was found: the user
    // has been told, the orders reloaded and the command must stop. Switches the update
    // check off; after false it stays off until the command's unlock.
    bool CheckDatabaseUpdatedByOtherUser();
    // One tick of the update check: reloads quietly when another user changed the data.
    // While a modal window is open or a command holds the lock it does nothing and tries
    // again at the next tick.
    void tmrDBUpdateCheckTimer();

    // The update check on per AutoRefreshSharedDB with the interval of the settings.
    void EnableUpdateCheck();
    void DisableUpdateCheck();
    // Milliseconds between update checks, 0 when off.
    int UpdateCheckInterval() const;

    // How many granted lock requests are not yet released.
    int LockDepth() const { return LockDepth_; }
    // The lock file beside the database in use.
    QString LockPath() const;
    // The file that keeps this instance's lock identifier.
    QString LockIDFileName() const;

private:
    void ReloadAfterOtherUsersChange();

    TSettings& Settings_;
    int LockDepth_ = 0;
    // The name and action of each outer request while inner ones run.
    std::vector<std::pair<QString, QString>> OuterRequests_;
    // An inner release changed data: the outermost release writes the notice with its
    // action.
    bool PendingChange_ = false;
    QString PendingAction_;
};
