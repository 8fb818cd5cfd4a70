#pragma once

#include <functional>
#include <QString>

class TDatabaseLink;
struct TSettings;

// An archived database is open for viewing only: says so and gives true. The guard of a
// command that changes orders or customers asks it, and so do the changes of the product,
// list and template managers, a mail that would be logged, and a gesture that begins such a
// change before any guard, so that the user hears it once, before typing anything.
bool RefuseArchiveChange(const TSettings& Settings);

// How an editing command asks for the shared database.
struct TEditGuardOptions {
    // The lock's action text, shown to colleagues while the command runs.
    QString Action;
    // Look for another user's change first; when there is one the user is told, the orders
    // are reloaded (freeing the loaded orders) and the command must stop.
    bool CheckUpdate = true;
    // Tell the user why the lock was refused (a corrupted lock file, the holder).
    bool ShowMessages = true;
    // Hand a colleague's lock to the in-use window without showing it.
    bool QuietInUse = false;
    // Add an audit row for the granted lock.
    bool WriteAudit = true;
    // The command changes orders (their rows, items, stages, memos or e-mail records) or the
    // customers they show: while an archived database is open it is refused first, nothing
    // checked or locked.
    bool ChangesOrders = false;
    // Run between the update check and the lock, for a command that checks its selected
    // order there: false stops the command with nothing locked. It may complete the action
    // text (with the order's number).
    std::function<bool(QString& Action)> BeforeLock = {};
};

// The shared-database protocol of every editing command, held for the command's scope:
// the constructor checks the update notice and takes the lock; the destructor releases a
// granted lock on every way out, with the update notice when the command marked a change.
// A command holds the key of what it edits and looks it up again once Granted(), since a
// reload in the update check frees the loaded orders.
class TEditGuard {
public:
    TEditGuard(TDatabaseLink& Link, const TEditGuardOptions& Options);
    ~TEditGuard();
    TEditGuard(const TEditGuard&) = delete;
    TEditGuard& operator=(const TEditGuard&) = delete;

    // The lock is held: the command may go on.
    bool Granted() const { return Granted_; }
    // The update check found another user's change and reloaded the orders.
    bool Reloaded() const { return Reloaded_; }

    // The command has changed (or may have changed) data: colleagues reload at the release.
    void MarkChanged(bool Changed = true) { Changed_ = Changed; }
    bool Changed() const { return Changed_; }

private:
    TDatabaseLink& Link_;
    bool Granted_ = false;
    bool Reloaded_ = false;
    bool Changed_ = false;
    bool UpdateCheckPaused_ = false;
};
