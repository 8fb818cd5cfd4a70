/*
 * Joins the notice into one text and shows it in a single message box over Owner; its first and
 * last sentences are translated as separate texts.
 */
#include "uActMessages.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

void ShowActNotInstalled(QWidget* Owner)
{
    ShowMessageBox(
        TranslateText("PROGRAM_NAME links with ACT!, which does not appear to be installed on this "
                      "computer.") +
            "  " +
            "To enable this functionality, if ACT! is installed at a later date, choose the Menu "
            "Option \"Re-Register ACT! Link\"." +
            "\r\n\r\n" +
            TranslateText("Please note that PROGRAM_NAME is not currently compatible with ACT! "
                          "7/2005/Premium."),
        Owner);
}
