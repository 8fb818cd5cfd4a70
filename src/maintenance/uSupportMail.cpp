/*
 * Base of the dialogs that mail a text to the support address. A derived window connects btnSend
 * itself, calls LoadCommonEmailSettings to fix sender, recipient and subject, and then hands its
 * text to StartSupportMail. That builds the message and its log row together and passes the
 * message to Sending, whose callback ends in SendFinished: success is logged and closes the
 * window, failure leaves it open. Sending->IsSending() guards both a second start and the closing
 * of the window.
 */
#include "uSupportMail.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "reports/uSentMailLog.h"
#include "uExceptionHandler.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The bar moves, and the window repaints, at most once per this many bytes.
constexpr int ProgressStepBytes = 2000;

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* button = new QPushButton(TranslateText(Caption), Parent);
    button->setObjectName(Name);
    // Enter in the text box starts a new line, it never sends.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Settings must outlive the window, because Settings_ is a reference that is read again at each
// send. Database_ is a copy, but copies of a QSqlDatabase share one connection.
TfrmSupportMail::TfrmSupportMail(const TSettings& Settings, int Account,
                                 const QSqlDatabase& Database, QWidget* Owner)
    : QDialog(Owner)
    , memoFeatureRequestText(new QPlainTextEdit(this))
    , cbCCMyself(new QCheckBox(TranslateText("CC to myself"), this))
    , lblEmailing(new QLabel(TranslateText("Emailing..."), this))
    , prgEmailing(new QProgressBar(this))
    , btnHelp(NewButton(this, "btnHelp", "&Help"))
    , btnSend(NewButton(this, "btnSend", "Send"))
    , btnCancel(NewButton(this, "btnCancel", "Cancel"))
    , AboveText(new QVBoxLayout)
    , BelowText(new QVBoxLayout)
    , Settings_(Settings)
    , imgLogo(new QLabel(this))
    , Account_(Account)
    , Database_(Database)
{
    setModal(true);
    resize(520, 460);
    PaintFormWhite(this);
    LayOutControls();

    // The label, the bar and the buttons are handed over as pointers, so they have to exist by
    // now. Disabling Cancel covers only the button; reject takes care of Escape and the title bar.
    Sending = new TMailSending({.lblEmailing = lblEmailing,
                                .prgEmailing = prgEmailing,
                                .ProgressStep = ProgressStepBytes,
                                .DisabledWhileSending = {btnSend, btnCancel}},
                               this);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSupportMail::reject);
}

void TfrmSupportMail::LayOutControls()
{
    imgLogo->setObjectName("imgLogo");
    memoFeatureRequestText->setObjectName("memoFeatureRequestText");
    cbCCMyself->setObjectName("cbCCMyself");
    cbCCMyself->setChecked(true);
    cbCCMyself->setToolTip(TranslateText("Send a copy of this Feature Request E-mail to myself"));
    lblEmailing->setObjectName("lblEmailing");
    prgEmailing->setObjectName("prgEmailing");
    lblEmailing->hide();
    prgEmailing->hide();

    auto* header = new QHBoxLayout;
    header->addStretch(1);
    header->addWidget(imgLogo);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(lblEmailing);
    buttons->addWidget(prgEmailing, 1);
    buttons->addStretch(1);
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    // AboveText and BelowText have no owner until they are added here; a derived window can fill
    // them afterwards and its widgets still appear in place.
    layout->addLayout(AboveText);
    layout->addWidget(memoFeatureRequestText, 1);
    layout->addLayout(BelowText);
    layout->addWidget(cbCCMyself);
    layout->addLayout(buttons);
}

void TfrmSupportMail::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would move the user's text cursor back to the start.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSupportMail::FormShow()
{
    LoadSmallLogo(imgLogo);
    memoFeatureRequestText->moveCursor(QTextCursor::Start);
    memoFeatureRequestText->setFocus();
}

// Ignored during a transfer, because the callback of the send still uses this window.
void TfrmSupportMail::reject()
{
    if (!Sending->IsSending())
        done(2);
}

// Has to run before StartSupportMail, which takes the sender's name and address, the recipient and
// the subject from here.
void TfrmSupportMail::LoadCommonEmailSettings(const QString& SubjectStart)
{
    Sender_ = MailAccount(Settings_, Account_);
    EmailCC_ = Settings_.UserCC;
    Recipient = SupportAddress();
    // Read once for both parts of the subject: two readings around midnight could join the old
    // date to the new time.
    const TDateTime now = Now();
    Subject_ = SubjectStart + Sender_.SenderAddress + " on " + FormatLongDate(now) + " " +
               FormatLongTime(now);
}

// StartSupportMail does not test the recipient itself, so a derived window has to ask here before
// it sends.
bool TfrmSupportMail::CheckRecipient()
{
    if (!Recipient.isEmpty())
        return true;
    ShowMessageBox(NoSupportAddressText(), this);
    return false;
}

bool TfrmSupportMail::StartSupportMail(const TSupportMail& Mail, std::function<void()> Ended)
{
    if (Sending->IsSending())
        return false;
    // The sender stays the one the subject names; server and login are taken afresh, so a
    // change made in the options meanwhile is used.
    TMailAccount account = MailAccount(Settings_, Account_);
    account.SenderName = Sender_.SenderName;
    account.SenderAddress = Sender_.SenderAddress;
    MailMessage message = NewMailMessage(
        account, Recipient, cbCCMyself->isChecked() ? account.SenderAddress : "", Subject_, false);
    message.plainText = Mail.Body;

    // Filled now, from the same values as the message, so the log shows what was sent even if the
    // text box changes later. DateSent is left for SendFinished.
    TEmailLogRow row;
    row.To = Recipient;
    row.From = LogSender(account);
    row.CC = EmailCC_;
    row.BCC = account.SenderAddress;
    row.Title = Subject_;
    row.Body = Mail.Body;
    if (!Mail.AttachmentPath.isEmpty()) {
        MailFilePart part;
        part.filePath = Mail.AttachmentPath;
        // Only the file's name goes into the mail and the log, not its folder: /tmp/data.zip
        // becomes data.zip.
        part.fileName = QFileInfo(Mail.AttachmentPath).fileName();
        part.contentType = QStringLiteral("application/octet-stream");
        part.contentId = QStringLiteral("attach_1");
        message.attachments.push_back(part);
        row.FileAttachments = part.fileName;
    }

    // The callback runs after this method has returned, so it holds its own copies of the row and
    // the closing text instead of referring to Mail. Ended may be empty, and calling an empty
    // std::function throws, hence the test before it.
    return Sending->Start(
        ServerFor(account), std::move(message),
        [this, row, SentText = Mail.SentText, Ended = std::move(Ended)](const SmtpResult& Result) {
            if (Ended)
                Ended();
            SendFinished(Result, row, SentText);
        });
}

void TfrmSupportMail::SendFinished(const SmtpResult& Result, const TEmailLogRow& Row,
                                   const QString& SentText)
{
    // A failure while closing the connection after the server took the message is no
    // failure of the send: the mail has gone and is logged.
    if (!Result.accepted()) {
        ShowMessageBox(
            MailFailureText(Result, MailWindowFailureTexts("Error occurred while Emailing.")),
            this);
        // Nothing is logged and the text stays in the box, so the user can send it again.
        return;
    }
    // Row is const, so a copy takes the time of sending. The row is logged before the message box,
    // which waits for the user, and done comes last because it closes the window.
    TEmailLogRow row = Row;
    row.DateSent = Now();
    LogSentMail(Database_, row, {}, this);
    ShowMessageBox(SentText, this);
    done(6);
}
