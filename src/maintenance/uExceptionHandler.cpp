#include "uExceptionHandler.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

void ShowProblemReport(const QString& ErrorText)
{
    ShowMessageDialog(TranslateText("PROGRAM_NAME has encountered a problem:") + "\r\n\r\n" +
                          ErrorText,
                      miError, mbOK);
}
