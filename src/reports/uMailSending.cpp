/*
 * Prepares a mail's account, message and failure texts from the settings, and runs one send at a
 * time in the background for a mail window. Starting a send opens a small window, hands the
 * transfer to the worker and locks the given controls. Progress reports move the bar, and the end
 * of the work undoes all of this before the caller's callback gets the result. The result object
 * is shared between the worker, which fills it, and the sender, which reads it once the work has
 * finished.
 */
#include "uMailSending.h"

#include "BackgroundWork.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "QuillmarkVersion.h"

#include <limits>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The program's bounds on a send: a server that does not greet and take the login within
// half a minute, or pauses for a minute later on, is given up.
constexpr int ConnectTimeoutMs = 30000;
constexpr int StallTimeoutMs = 60000;

// Null entries are skipped, so a window may leave out controls it does not have.
void EnableAll(const std::vector<QWidget*>& Widgets, bool Enabled)
{
    for (QWidget* widget : Widgets)
        if (widget)
            widget->setEnabled(Enabled);
}

void ShowProgressControls(QLabel* Label, QProgressBar* Bar, bool Visible)
{
    if (Label)
        Label->setVisible(Visible);
    if (Bar)
        Bar->setVisible(Visible);
}

// The window the controls sit in: the mail window.
QWidget* MailWindow(const TMailSending::TControls& Controls)
{
    // The first control that is not null decides, the label and the bar before the others. With no
    // control at all the sending window gets no parent, and then nothing but the sender itself
    // deletes it.
    std::vector<QWidget*> controls{Controls.lblEmailing, Controls.prgEmailing};
    controls.insert(controls.end(), Controls.DisabledWhileSending.begin(),
                    Controls.DisabledWhileSending.end());
    for (QWidget* control : controls)
        if (control)
            return control->window();
    return nullptr;
}

QString Recipients(const std::vector<MailAddress>& Addresses)
{
    QStringList shown;
    for (const MailAddress& address : Addresses)
        shown << (address.name.isEmpty() ? address.address
                                         : address.name + " <" + address.address + ">");
    return shown.join(", ");
}

QString SendingText(const MailMessage& Message)
{
    QStringList lines{Message.subject.isEmpty()
                          ? TranslateText("Sending an Email")
                          : TranslateText("Sending the Email \"%1\"").arg(Message.subject)};
    lines << TranslateText("To: %1").arg(Recipients(Message.to));
    if (!Message.cc.empty())
        lines << TranslateText("CC: %1").arg(Recipients(Message.cc));
    return lines.join('\n');
}

// Not modal: the mail window keeps repainting and the send ends it, not the user.
QDialog* ShowSendingWindow(const MailMessage& Message, QWidget* Owner)
{
    // These flags leave a title bar without a close button.
    auto* window = new QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName("frmMailSending");
    window->setWindowTitle(TranslateText("PROGRAM_NAME - Sending Email"));
    PaintFormWhite(window);
    auto* text = new QLabel(SendingText(Message), window);
    text->setObjectName("lblSending");
    // Addresses are shown as "Name <address>", and a subject may hold anything; as plain text the
    // label cannot take the angle brackets for tags.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(440);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(text);
    // The window takes the size its text needs and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window->show();
    return window;
}

} // namespace

TMailAccount MailAccount(const TSettings& Settings, int Account)
{
    const TSettings& s = Settings;
    // Each case lists its values in the field order of TMailAccount. Neighbouring strings swapped
    // by mistake, such as user name and password, would still compile.
    switch (Account) {
    case 2:
        return {s.UserName2,
                s.YourEmail2,
                s.SMTPServer2,
                s.SMTPPort2,
                s.SMTPAuthenticate2,
                s.SMTPAuthenticateUsername2,
                s.SMTPAuthenticatePassword2};
    case 3:
        return {s.UserName3,
                s.YourEmail3,
                s.SMTPServer3,
                s.SMTPPort3,
                s.SMTPAuthenticate3,
                s.SMTPAuthenticateUsername3,
                s.SMTPAuthenticatePassword3};
    default:
        return {s.UserName1,
                s.YourEmail1,
                s.SMTPServer1,
                s.SMTPPort1,
                s.SMTPAuthenticate1,
                s.SMTPAuthenticateUsername1,
                s.SMTPAuthenticatePassword1};
    }
}

SmtpServer MailServer(const TMailAccount& Account)
{
    SmtpServer server;
    server.host = Account.SMTPServer;
    server.port = Account.SMTPPort;
    server.authenticate = Account.SMTPAuthenticate;
    server.username = Account.SMTPUsername;
    server.password = Account.SMTPPassword;
    server.connectTimeoutMs = ConnectTimeoutMs;
    server.stallTimeoutMs = StallTimeoutMs;
    return server;
}

QString MailerName()
{
    return TranslateText("PROGRAM_NAME ") + QString::fromLatin1(ProgramVersion) + " Build " +
           QString::fromLatin1(ProgramBuild);
}

QString LogSender(const TMailAccount& Account)
{
    return Account.SenderName + "<" + Account.SenderAddress + ">";
}

MailMessage NewMailMessage(const TMailAccount& Account, const QString& To, const QString& CC,
                           const QString& Subject, bool ReadReceipt)
{
    MailMessage message;
    message.from = {Account.SenderName, Account.SenderAddress};
    message.to = parseAddressList(To);
    message.cc = parseAddressList(CC);
    message.subject = Subject;
    message.mailer = MailerName();
    if (ReadReceipt)
        message.readReceiptTo = message.from;
    return message;
}

QString MailFailureText(const SmtpResult& Result, const TMailFailureTexts& Texts)
{
    // A time-out carries the stage it stopped in, so it is told as that stage's failure.
    switch (Result.failedAt) {
    case SmtpStage::None:
        return {};
    case SmtpStage::Connect:
        return TranslateText(Texts.Connect);
    case SmtpStage::Authenticate:
        return TranslateText(Texts.Authenticate);
    case SmtpStage::Send:
        // Leaves the switch for the text below, which thus also serves a stage value that has no
        // case here.
        break;
    }
    return TranslateText(Texts.Send);
}

TMailFailureTexts MailWindowFailureTexts(const QString& SendFailure)
{
    // The advice is joined on before translation, so MailFailureText hands the translator the
    // whole message as one string. Changing a word here changes that string for all three texts.
    const QString advice =
        QStringLiteral("  Please check your Email options and ensure that your Server details "
                       "are still correct.\r\rPlease also ensure that you do not have any "
                       "Firewall software (e.g. Windows Firewall, Zone Alarm) that is blocking "
                       "the sending of email.");
    return {.Connect = "Error connecting to SMTP Server." + advice,
            .Authenticate =
                "Error occurred while authenticating Account Name/Password with the SMTP Server." +
                advice,
            .Send = SendFailure + advice};
}

// The signals are connected once, as the same worker serves every send of this object. The
// controls are plain pointers that are not owned here, so they must outlive a running send.
TMailSending::TMailSending(TControls Controls, QObject* Parent)
    : QObject(Parent)
    , Controls_(std::move(Controls))
    , Work_(std::make_unique<BackgroundWork>())
{
    connect(Work_.get(), &BackgroundWork::progressed, this, &TMailSending::ShowProgress);
    connect(Work_.get(), &BackgroundWork::finished, this, &TMailSending::Finish);
}

TMailSending::~TMailSending()
{
    // The pointer turns null by itself when the mail window has already deleted its child, and
    // deleting null does nothing.
    delete SendingWindow_.data();
}

bool TMailSending::Start(const SmtpServer& Server, MailMessage Message, TDone Done)
{
    if (Work_->isRunning())
        return false;
    // Shared with the worker's function, because the members are destroyed in reverse order: on
    // freeing, Result_ is released before Work_, and a transfer still ending needs somewhere to
    // write.
    auto result = std::make_shared<SmtpResult>();
    // Must come before the next statement, which moves the message away and would leave no subject
    // or recipients to show.
    SendingWindow_ = ShowSendingWindow(Message, MailWindow(Controls_));
    // Server is copied and Message moved into the function, since it runs on after this call has
    // returned. Only the control is taken by reference inside it, to pass on progress and to ask
    // about cancelling.
    Work_->start([Server, Message = std::move(Message), result](BackgroundWorkControl& Control) {
        *result = sendMail(
            Server, Message,
            [&Control](qint64 Sent, qint64 Total) { Control.reportProgress(Sent, Total); },
            [&Control] { return Control.isCancelled(); });
    });
    // Finish reads Result_ and Done_, so it must not run before both are set.
    Result_ = result;
    Done_ = std::move(Done);
    LastWorkCount_ = 0;
    BytesPerStep_ = 1;
    EnableAll(Controls_.DisabledWhileSending, false);
    if (Controls_.prgEmailing) {
        // A range of 0 to 1 shows an empty bar until the first total is known; 0 to 0 would show
        // Qt's moving busy bar.
        Controls_.prgEmailing->setRange(0, 1);
        Controls_.prgEmailing->setValue(0);
    }
    ShowProgressControls(Controls_.lblEmailing, Controls_.prgEmailing, true);
    return true;
}

bool TMailSending::IsSending() const
{
    return Work_->isRunning();
}

bool TMailSending::WaitForFinished(int TimeoutMs)
{
    return Work_->waitForFinished(TimeoutMs);
}

void TMailSending::ShowProgress(qint64 Sent, qint64 Total)
{
    QProgressBar* bar = Controls_.prgEmailing;
    if (!bar || Total <= 0)
        return;
    // Scales totals beyond the range of int. For 5,000,000,000 bytes the division gives 2, so a
    // step is 3 bytes and the maximum 1,666,666,666; totals below the int limit keep one byte per
    // step.
    BytesPerStep_ = Total / std::numeric_limits<int>::max() + 1;
    bar->setMaximum(int(Total / BytesPerStep_));
    // Growth is measured from the last count drawn, not the last one reported. With a step of
    // 2500, a count of 2500 leaves the bar at 0 and 2501 moves it. The final bytes may go undrawn,
    // which does not show for long as Finish hides the bar.
    if (Sent - LastWorkCount_ > Controls_.ProgressStep) {
        bar->setValue(int(Sent / BytesPerStep_));
        LastWorkCount_ = Sent;
    }
}

void TMailSending::Finish()
{
    // The result and the callback are taken into locals first, so both stay valid while the
    // callback runs, even if it frees this object.
    const SmtpResult result = *Result_;
    const TDone done = std::move(Done_);
    // A moved-from function may still hold something, so it is cleared explicitly to let go of
    // whatever the callback captured.
    Done_ = nullptr;
    EnableAll(Controls_.DisabledWhileSending, true);
    ShowProgressControls(Controls_.lblEmailing, Controls_.prgEmailing, false);
    delete SendingWindow_.data();
    // Done may free this object: nothing of it is used afterwards.
    if (done)
        done(result);
}
