#include "uMainTimers.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QTimer>

void tmrNewOrderFromACTTimer(QTimer& Timer, bool& ActOrderPending, QWidget* Owner)
{
    Timer.stop();
    ActOrderPending = false;
    if (ModalFormOpen())
        return;
    // No contact manager can be reached on this system, so no contact can start an order.
    ShowMessageDialog(TranslateText("PROGRAM_NAME could not find ACT! on this computer, so no "
                                    "Customer Order can be started from its current Contact."),
                      miInformation, mbOK, Owner);
}
