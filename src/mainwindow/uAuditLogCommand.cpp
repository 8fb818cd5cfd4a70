/*
 * Runs a modal window over the shared connection, then deletes it; deleting null is harmless.
 */
#include "uAuditLogCommand.h"

#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uAuditLog.h"

#include <QSqlDatabase>

void tbiAuditLogClick()
{
    TfrmAuditLog* form = nullptr;
    QSqlDatabase database = SharedConnection();
    CreateAndShowModal(form, database);
    delete form;
}
