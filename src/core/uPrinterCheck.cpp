/*
 * Gates printing commands on a default printer being set, telling the user when there is none.
 */
#include "uPrinterCheck.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "Printers.h"

bool CheckDefaultPrinter(bool DisableDefaultPrinterCheck, QWidget* Owner)
{
    // Tested first, so with the check disabled the printer system is not asked at all.
    if (DisableDefaultPrinterCheck)
        return true;
    if (!Printers::DefaultPrinterName().isEmpty())
        return true;
    ShowMessageBox(
        TranslateText("PROGRAM_NAME has been unable to detect a Default Printer on your PC.\n\n"
                      "Please select a Default Printer before trying to Print or Email PDF's, "
                      "or generate Customer Orders and Reports.\n\n"
                      "To disable the Default Printer Check, please go to the Troubleshooting "
                      "Tab in the Tools->Options menu."),
        Owner);
    return false;
}
