#pragma once

#include "SmtpClient.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class BackgroundWork;
class QDialog;
class QLabel;
class QProgressBar;
class QWidget;
struct TSettings;

// The sender account a mail goes from, as the mail windows take it from the settings.
struct TMailAccount {
    QString SenderName;
    QString SenderAddress;
    QString SMTPServer;
    int SMTPPort = 25;
    bool SMTPAuthenticate = false;
    QString SMTPUsername;
    QString SMTPPassword;
};

// Account 1, 2 or 3 of the settings (account 1 for any other number).
TMailAccount MailAccount(const TSettings& Settings, int Account);
// The server of Account, with the program's time-outs.
SmtpServer MailServer(const TMailAccount& Account);
// The "X-Mailer" header: the program's name, "4.0.0", " Build " and "0179".
QString MailerName();
// "Name<address>" as the log's From column keeps it (no blank before "<").
QString LogSender(const TMailAccount& Account);

// What a mail window's message starts with: the sender from Account, To and CC as typed
// address lists, the subject, the mailer name and, when asked for, a read receipt to the
// sender.
MailMessage NewMailMessage(const TMailAccount& Account, const QString& To, const QString& CC,
                           const QString& Subject, bool ReadReceipt);

// What a mail window shows when a send fails, by where it stopped. A time-out is told with
// the text of the step it stopped in.
struct TMailFailureTexts {
    QString Connect;
    QString Authenticate;
    QString Send;
};
// The text of Result's failure, translated; empty when the message was accepted.
QString MailFailureText(const SmtpResult& Result, const TMailFailureTexts& Texts);
// The texts every mail window shows for connecting and logging in, with SendFailure for the
// transfer; each ends with the advice to check the e-mail options and any firewall.
TMailFailureTexts MailWindowFailureTexts(const QString& SendFailure);

// One mail window's sending: the transfer runs off the GUI thread through BackgroundWork
// while the window repaints, its progress label and bar show the bytes sent, the given
// controls are disabled, and a small window over the mail window ("frmMailSending") names
// the subject and the recipients; Done is called on the GUI thread with the result, after
// the controls are enabled again, the progress hidden and the small window closed. Freeing
// it cancels a running send and waits for it to end.
class TMailSending : public QObject {
    Q_OBJECT

public:
    struct TControls {
        QLabel* lblEmailing = nullptr;
        QProgressBar* prgEmailing = nullptr;
        // The bar moves only when the count has grown by more than this many bytes.
        int ProgressStep = 2500;
        // Send, "Don't Send Email" and their toolbar twins: never two sends of one mail.
        std::vector<QWidget*> DisabledWhileSending;
    };
    using TDone = std::function<void(const SmtpResult&)>;

    explicit TMailSending(TControls Controls, QObject* Parent = nullptr);
    ~TMailSending() override;

    // Starts sending Message through Server; false, and nothing sent, while a send runs.
    bool Start(const SmtpServer& Server, MailMessage Message, TDone Done);
    bool IsSending() const;
    // Waits with the event loop running until Done has been called; false after TimeoutMs.
    bool WaitForFinished(int TimeoutMs);

private:
    void ShowProgress(qint64 Sent, qint64 Total);
    void Finish();

    TControls Controls_;
    std::unique_ptr<BackgroundWork> Work_;
    qint64 LastWorkCount_ = 0;
    // Bytes per step of the bar, which counts in int.
    qint64 BytesPerStep_ = 1;
    std::shared_ptr<SmtpResult> Result_;
    TDone Done_;
    // Gone with the mail window if that goes first.
    QPointer<QDialog> SendingWindow_;
};
