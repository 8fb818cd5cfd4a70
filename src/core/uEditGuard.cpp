#include "uEditGuard.h"

#include "uFileLock.h"
#include "uSettings.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

bool RefuseArchiveChange(const TSettings& Settings)
{
    if (!Settings.ArchivedDatabaseOpen)
        return false;
    ShowMessageBox(TranslateText(
        "The archived database is open for viewing only, so nothing in it can be changed."));
    return true;
}

TEditGuard::TEditGuard(TDatabaseLink& Link, const TEditGuardOptions& Options)
    : Link_(Link)
{
    if (Options.ChangesOrders && RefuseArchiveChange(Link_.LinkSettings()))
        return;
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
