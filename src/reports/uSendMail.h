#pragma once

#include "mainwindow/uEmailAccounts.h"
#include "uMailSending.h"
#include "uSentMailLog.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QToolBar;
class TEmailAccountPopup;
struct TSettings;

// The plain mail window "Send Email": the caller fills it (LoadEmailSettings, the boxes, the
// customer and order the mail is about) and shows it modally. It closes with 6 once the mail
// was sent and logged, 7 on "Don't Send Email" and 2 by its title bar or Escape; a failed send
// says why and keeps the window open with its contents. While a send runs it cannot be
// closed.
class TfrmSendMail : public QDialog {
    Q_OBJECT

public:
    // Accounts: the main window's account items, whose current account sends the mail.
    // Database: where the sent mail is logged.
    TfrmSendMail(const TSettings& Settings, const TEmailAccountMenu& Accounts,
                 const QSqlDatabase& Database, QWidget* Owner = nullptr);

    // Takes the CC text and the sender of the current account from the settings, and the
    // popup's captions from the main window's account items.
    void LoadEmailSettings();
    // Sends the mail as the window holds it from the account current now; its result
    // arrives later (Sending). Nothing while a send runs.
    void SendEmail();
    // lblAccountName shows the current account's name.
    void ShowAccountName();

    // At most three files, no two of the same name; each refusal is told.
    void btnAddAttachedFileClick();
    void btnRemoveAttachedFileClick();
    void elbtnSendEmailClick() { SendEmail(); }
    // 7, except while a send runs.
    void elbtnCancelEmailClick();

    // Escape and the title bar give 2, except while a send runs.
    void reject() override;

    QString EmailCC;
    // The log's BCC column: the sender address of the account the window was filled from.
    QString EmailBCC;
    // The customer and order the mail is about, 0 for none; set by the caller.
    int CustomerID = 0;
    int OrderID = 0;
    // Full paths of the attached files, in the order of lstAttachedFiles.
    QStringList AttachedFiles;

    QToolBar* tbSendMail;
    QAction* TBItem2;
    QAction* TBItem1;
    QLabel* imgLogo;
    QLineEdit* txtEmailTo;
    QLineEdit* txtEmailCC;
    QLineEdit* txtEmailSubject;
    QPlainTextEdit* memEmail;
    QListWidget* lstAttachedFiles;
    QPushButton* btnAddAttachedFile;
    QPushButton* btnRemoveAttachedFile;
    QCheckBox* chkRequestReadReceipt;
    TEmailAccountPopup* AccountPopup;
    QLabel* lblEmailing;
    QProgressBar* prgEmailing;
    QPushButton* btnHelp;
    QPushButton* elbtnSendEmail;
    QPushButton* elbtnCancelEmail;
    // The send in progress; tests wait on it.
    TMailSending* Sending;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void LayOutControls();
    void FormShow();
    // What a send leaves in the log, fixed when it starts: the edits made meanwhile are not
    // what was sent.
    struct TSentMail {
        TEmailLogRow Row;
        QStringList AttachedNames;
    };
    void SendFinished(const SmtpResult& Result, const TSentMail& Sent);

    const TSettings& Settings_;
    TEmailAccountMenu Accounts_;
    QSqlDatabase Database_;
};
