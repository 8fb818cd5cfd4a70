#pragma once

#include "reports/uMailSending.h"

#include <functional>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QVBoxLayout;
struct TEmailLogRow;
struct TSettings;

// What the Ideas window and the database window share: a text box with a "CC to myself"
// tick, the progress of the transfer, Help, Send and Cancel, the mail settings of the
// account in use, the send to the support address and its row in the sent-mail log. The
// window closes with 6 once the mail was sent and logged and with 2 by Cancel, Escape or the
// title bar; a failed send says why and keeps the window open. While a send runs it cannot
// be closed.
class TfrmSupportMail : public QDialog {
    Q_OBJECT

public:
    QPlainTextEdit* memoFeatureRequestText;
    QCheckBox* cbCCMyself;
    QLabel* lblEmailing;
    QProgressBar* prgEmailing;
    QPushButton* btnHelp;
    QPushButton* btnSend;
    QPushButton* btnCancel;
    // Where the mail goes: the support address, set by LoadEmailSettings.
    QString Recipient;
    // The send in progress; tests wait on it.
    TMailSending* Sending;
    // How the account becomes a server; tests shorten the time-outs for a silent server.
    std::function<SmtpServer(const TMailAccount&)> ServerFor = MailServer;

    void reject() override;

protected:
    // Account: the account in use (1 to 3); Database: where the sent mail is logged.
    TfrmSupportMail(const TSettings& Settings, int Account, const QSqlDatabase& Database,
                    QWidget* Owner);

    // The sender, the log's CC and BCC columns and the recipient from the settings, and the
    // subject: SubjectStart + the sender address + " on " + the long date and time of now.
    void LoadCommonEmailSettings(const QString& SubjectStart);
    // Shows why no mail can go while there is no recipient; false then.
    bool CheckRecipient();

    struct TSupportMail {
        QString Body;
        // The file sent beside the body; none when empty.
        QString AttachmentPath;
        // Shown once the mail has gone and been logged, before the window closes with 6.
        QString SentText;
    };
    // Starts sending Mail from the sender loaded, through the server and login the settings
    // give now. Ended runs when the send is over, whatever its outcome, before anything is
    // shown. False, with Ended not called, while a send runs.
    bool StartSupportMail(const TSupportMail& Mail, std::function<void()> Ended = {});

    // What the derived window puts above the text box and between it and the CC tick.
    QVBoxLayout* AboveText;
    QVBoxLayout* BelowText;

    void showEvent(QShowEvent* Event) override;
    // On showing: the logo, and the text cursor at the start of the text box so that the
    // user types above the contact block.
    virtual void FormShow();

    const TSettings& Settings_;

private:
    void LayOutControls();
    void SendFinished(const SmtpResult& Result, const TEmailLogRow& Row, const QString& SentText);

    QLabel* imgLogo;
    int Account_;
    QSqlDatabase Database_;
    TMailAccount Sender_;
    QString EmailCC_;
    QString Subject_;
};
