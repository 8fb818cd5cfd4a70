#include "uEditGuard.h"

#include "uFileLock.h"

TEditGuard::TEditGuard(TDatabaseLink& Link, const TEditGuardOptions& Options)
    : Link_(Link)
{
    if (Options.CheckUpdate) {
        // The check switches the periodic update check off until the lock's release.
        UpdateCheckPaused_ = true;
        if (Link_.CheckDatabaseUpdatedByOtherUser()) {
            Reloaded_ = true;
            return;
        }
    }
    QString action = Options.Action;
    if (Options.BeforeLock && !Options.BeforeLock(action))
        return;
    Granted_ =
        Link_.LockDatabase(Options.ShowMessages, action, Options.QuietInUse, Options.WriteAudit);
}

TEditGuard::~TEditGuard()
{
    if (Granted_)
        Link_.UnlockDatabase(Changed_);
    else if (UpdateCheckPaused_ && !Reloaded_ && Link_.LockDepth() == 0)
        // A refused lock has no release to switch the update check on again.
        Link_.EnableUpdateCheck();
}
