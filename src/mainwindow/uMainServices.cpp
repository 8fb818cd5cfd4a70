// Routines of the neighbouring subsystems that the start-up of the main window calls:
// e-mail accounts, the PDF copies, the daily backups, the activity and contact-manager
// timers and the language.

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uBackupDB.h"
#include "reports/uOrderPdf.h"
#include "uMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

bool TfrmMainQML::IsEmailAccountConfigured(int Account) const
{
    return ::IsEmailAccountConfigured(*this, Account);
}

void TfrmMainQML::ApplyEmailAccounts(bool UseDefault)
{
    const QString names[3] = {AccountName1, AccountName2, AccountName3};
    for (int n = 0; n < 3; ++n) {
        // An account never named keeps a caption the user can tell apart.
        tbiEmailAccount[n]->setText(names[n].isEmpty()
                                        ? TranslateText("Account") + " " + QString::number(n + 1)
                                        : names[n]);
    }
    int account = CurrentEmailAccount;
    if (UseDefault)
        account = AccountAsDefault1 ? 1 : AccountAsDefault2 ? 2 : AccountAsDefault3 ? 3 : 1;
    SelectEmailAccount(account, UseDefault);
}

void TfrmMainQML::SelectEmailAccount(int Account, bool Force)
{
    const bool valid = Account >= 1 && Account <= 3;
    if (valid && (Force || IsEmailAccountConfigured(Account))) {
        CurrentEmailAccount = Account;
        tbiEmailAccount[Account - 1]->setChecked(true);
        return;
    }
    // Only Yes opens the options: closing the question is a No.
    if (ShowMessageDialog(TranslateText("Your Email Options have not been configured for this "
                                        "account.\r\n\r\nWould you like to configure your Email "
                                        "Options now?"),
                          miQuestion, mbYesNo, this) == mrYes)
        tbiOptionsClick();
    if (valid && IsEmailAccountConfigured(Account)) {
        CurrentEmailAccount = Account;
        tbiEmailAccount[Account - 1]->setChecked(true);
    } else if (CurrentEmailAccount >= 1 && CurrentEmailAccount <= 3) {
        tbiEmailAccount[CurrentEmailAccount - 1]->setChecked(true);
    }
}

void TfrmMainQML::tbiOptionsClick()
{
    // The options window is not built yet; its menu item stays disabled, and the offer to
    // configure an account leaves the settings as they are.
}

void TfrmMainQML::UpdatePdfLabels()
{
    // The summary tab that carries these labels is not built yet: nothing to set.
}

void TfrmMainQML::tbiArchiveOrderPDFClick()
{
    if (Orders.empty() || !QFileInfo(PdfFolder).isDir())
        return;
    const QString archive = PdfFolder + "Archive/";
    const QStringList files = QDir(PdfFolder).entryList({"*.pdf", "*.PDF"}, QDir::Files);
    const QString orderTitles[3] = {CustomerOrderReportTitle1, CustomerOrderReportTitle2,
                                    CustomerOrderReportTitle3};
    const auto archiveOlderCopies = [&](const QString& BaseName) {
        const TPdfCopies copies = FindOrderPdfCopies(files, BaseName);
        if (copies.Older.isEmpty() || !QDir().mkpath(archive))
            return;
        for (const QString& name : copies.Older) {
            // A copy already in the archive under that name is left as it is.
            if (!QFileInfo::exists(archive + name))
                MoveFileTo(PdfFolder + name, archive + name);
        }
    };
    for (const auto& order : Orders) {
        if (!order)
            continue;
        for (const QString& title : orderTitles)
            archiveOlderCopies(OrderPdfBaseName(*order, false, title, FileDateFormat));
        if (!order->QuoteNumber.isEmpty())
            archiveOlderCopies(
                OrderPdfBaseName(*order, true, QuoteRequestReportTitle, FileDateFormat));
    }
}

void TfrmMainQML::RunStartupBackups()
{
    // The holder window is not shown (a colleague's command is no reason to stop the
    // start) and no audit row is written: a refused lock only skips today's copies.
    const TEditGuard guard(*this, {.Action = "Automated Database Backup",
                                   .CheckUpdate = false,
                                   .QuietInUse = true,
                                   .WriteAudit = false});
    if (!guard.Granted())
        return;
    AutoBackupDatabase(*this);
    AutoBackupDatabaseLocally(*this);
}

void TfrmMainQML::tmrActivityDesktopAlertTimer()
{
    if (ModalFormOpen())
        return;
    // Activities and their reminders are not built yet: no activity can be due.
}

void TfrmMainQML::tmrNewOrderFromACTTimer()
{
    tmrNewOrderFromACT->stop();
    ActOrderPending = false;
    if (ModalFormOpen())
        return;
    // No contact manager can be reached on this system, so no contact can start an order.
    ShowMessageDialog(TranslateText("PROGRAM_NAME could not find ACT! on this computer, so no "
                                    "Customer Order can be started from its current Contact."),
                      miInformation, mbOK, this);
}

void TfrmMainQML::SelectLanguage()
{
    // English is the only language shipped, so there is nothing to choose from.
    SetTranslationLanguage(1);
    LanguageCode = 1;
}
