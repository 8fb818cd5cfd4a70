/*
 * Shows the database export window modally while a named guard keeps the lock until the form is
 * deleted, and does nothing when the lock is not granted.
 */
#include "uExportCommands.h"

#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uExportDatabase.h"
#include "uMain.h"

void tbiDatabaseExportClick(TfrmMainQML& Window)
{
    TEditGuard guard(Window, {.Action = "Exporting Database"});
    if (!guard.Granted())
        return;
    const TSettings& settings = Window;
    const QSqlDatabase database = SharedConnection();
    TfrmBackupDB* form = nullptr;
    CreateAndShowModal(form, settings, database);
    delete form;
}
