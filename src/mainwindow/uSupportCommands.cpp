#include "uSupportCommands.h"

#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uEmailDatabase.h"
#include "maintenance/uExceptionHandler.h"
#include "maintenance/uFeatureRequest.h"
#include "uEmailAccounts.h"
#include "uMain.h"

#include <QPlainTextEdit>

namespace {

// The build names a support address; without one, says so.
bool SupportAddressSet(QWidget* Owner)
{
    if (!SupportAddress().isEmpty())
        return true;
    ShowMessageBox(NoSupportAddressText(), Owner);
    return false;
}

// The support address and the account check both allow a mail.
bool CanMailSupport(TfrmMainQML& Window)
{
    return SupportAddressSet(&Window) && CheckEmailAccount(Window.EmailAccountMenu());
}

// Shows Form, made by Create, with the signature in its text box; the window goes after.
// Refused first while an archived database is open: the sent mail is logged in the database
// open, and an archive takes nothing.
template <typename FormClass, typename Create>
void ShowSupportMail(TfrmMainQML& Window, Create&& New)
{
    if (RefuseArchiveChange(Window) || !CanMailSupport(Window))
        return;
    auto* form = static_cast<FormClass*>(CreateFormReported(New));
    if (!form)
        return;
    form->memoFeatureRequestText->setPlainText(AppendEmailSignature(QString(), Window));
    form->LoadEmailSettings();
    QDialog* dialog = form;
    const TModalFormScope modal;
    ShowModalAndFreeForm(dialog);
}

} // namespace

void tbiSupportInformationClick()
{
    if (SupportAddressSet(nullptr) && frmExceptionHandler)
        frmExceptionHandler->ShowProblemReport(QString(), false);
}

void SendIdeasEmail(TfrmMainQML& Window)
{
    ShowSupportMail<TfrmFeatureRequest>(Window, [&Window] {
        return new TfrmFeatureRequest(Window, Window.CurrentEmailAccount, SharedConnection(),
                                      &Window);
    });
}

void tbiEmailOrdersDatabaseClick(TfrmMainQML& Window)
{
    ShowSupportMail<TfrmEmailDatabase>(Window, [&Window] {
        return new TfrmEmailDatabase(Window, Window.CurrentEmailAccount, SharedConnection(),
                                     &Window);
    });
}
