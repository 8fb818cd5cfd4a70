#include "uSupportCommands.h"

#include "maintenance/uExceptionHandler.h"

void tbiSupportInformationClick()
{
    if (frmExceptionHandler)
        frmExceptionHandler->ShowProblemReport(QString(), false);
}
