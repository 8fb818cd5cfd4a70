/*
 * Runs a modal window in which the user writes an email, attaches files and sends it. SendEmail
 * turns the controls into a message and a log row, then hands the message to Sending; SendFinished
 * takes the result, and on success completes and stores the row and closes the window. A failure
 * leaves the window open. The dialog's result tells the caller how it ended: 6 after a sent mail,
 * 7 from the cancel button or toolbar action, 2 when dismissed otherwise. While a mail is on its
 * way, neither cancelling nor closing has an effect.
 */
#include "uSendMail.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"
#include "ListSelection.h"
#include "uEmailAccountPopup.h"
#include "uMailAttachments.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int SentMessageMs = 1000;

QLineEdit* AddLine(QFormLayout* Form, QWidget* Parent, const char* Name, const char* Caption)
{
    auto* box = new QLineEdit(Parent);
    box->setObjectName(Name);
    // Keeps the text within the store's limit, since these boxes also fill the log row; the box
    // cuts off what goes beyond it.
    box->setMaxLength(Store::MaxTextLength);
    Form->addRow(TranslateText(Caption), box);
    return box;
}

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* button = new QPushButton(TranslateText(Caption), Parent);
    button->setObjectName(Name);
    // Enter in a box must neither send nor attach.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmSendMail::TfrmSendMail(const TSettings& Settings, const TEmailAccountMenu& Accounts,
                           const QSqlDatabase& Database, QWidget* Owner)
    : QDialog(Owner, Qt::Tool)
    , tbSendMail(new QToolBar(this))
    , imgLogo(new QLabel(this))
    , memEmail(new QPlainTextEdit(this))
    , lstAttachedFiles(new QListWidget(this))
    , btnAddAttachedFile(NewButton(this, "btnAddAttachedFile", "Attach a File"))
    , btnRemoveAttachedFile(NewButton(this, "btnRemoveAttachedFile", "Remove an Attached File"))
    , chkRequestReadReceipt(new QCheckBox(TranslateText("Request Read Receipt"), this))
    , AccountPopup(new TEmailAccountPopup(Accounts, this))
    , lblEmailing(new QLabel(TranslateText("Emailing..."), this))
    , prgEmailing(new QProgressBar(this))
    , btnHelp(NewButton(this, "btnHelp", "&Help"))
    , elbtnSendEmail(NewButton(this, "elbtnSendEmail", "Send Email"))
    , elbtnCancelEmail(NewButton(this, "elbtnCancelEmail", "Don't Send Email"))
    , Settings_(Settings)
    , Accounts_(Accounts)
    , Database_(Database)
{
    setObjectName("frmSendMail");
    setWindowTitle(TranslateText("Send Email"));
    setModal(true);
    resize(560, 560);
    PaintFormWhite(this);

    tbSendMail->setObjectName("tbSendMail");
    // The toolbar actions run the same slots as the buttons at the bottom, so both ways of sending
    // or cancelling behave alike.
    TBItem2 = tbSendMail->addAction(TranslateText("Send Email"), this,
                                    &TfrmSendMail::elbtnSendEmailClick);
    TBItem2->setObjectName("TBItem2");
    TBItem1 = tbSendMail->addAction(TranslateText("Don't Send Email"), this,
                                    &TfrmSendMail::elbtnCancelEmailClick);
    TBItem1->setObjectName("TBItem1");

    // Creates the To, CC and Subject boxes, which do not exist before this call.
    LayOutControls();

    // Takes the label, bar and buttons by pointer, so they must exist by now. The text boxes are
    // not among the controls disabled during sending, which is why SendEmail copies their contents
    // first.
    Sending =
        new TMailSending({.lblEmailing = lblEmailing,
                          .prgEmailing = prgEmailing,
                          .DisabledWhileSending = {elbtnSendEmail, elbtnCancelEmail, tbSendMail}},
                         this);

    connect(btnAddAttachedFile, &QPushButton::clicked, this,
            &TfrmSendMail::btnAddAttachedFileClick);
    connect(btnRemoveAttachedFile, &QPushButton::clicked, this,
            &TfrmSendMail::btnRemoveAttachedFileClick);
    connect(elbtnSendEmail, &QPushButton::clicked, this, &TfrmSendMail::elbtnSendEmailClick);
    connect(elbtnCancelEmail, &QPushButton::clicked, this, &TfrmSendMail::elbtnCancelEmailClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    TranslateForm(this);
}

void TfrmSendMail::LayOutControls()
{
    imgLogo->setObjectName("imgLogo");
    auto* header = new QHBoxLayout;
    header->addWidget(tbSendMail, 1);
    header->addWidget(imgLogo);

    auto* addresses = new QFormLayout;
    txtEmailTo = AddLine(addresses, this, "txtEmailTo", "To:");
    txtEmailCC = AddLine(addresses, this, "txtEmailCC", "CC:");
    txtEmailSubject = AddLine(addresses, this, "txtEmailSubject", "Subject:");

    auto* text = new QGroupBox(TranslateText("Email Text"), this);
    memEmail->setObjectName("memEmail");
    auto* textLayout = new QVBoxLayout(text);
    textLayout->addWidget(memEmail);

    auto* files = new QGroupBox(TranslateText("Attached Files"), this);
    lstAttachedFiles->setObjectName("lstAttachedFiles");
    lstAttachedFiles->setMaximumHeight(70);
    ShowCurrentOnlyWhenSelected(*lstAttachedFiles);
    // This layout and the others made without a parent get their owner when they are added to an
    // outer layout.
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(btnAddAttachedFile);
    fileButtons->addWidget(btnRemoveAttachedFile);
    fileButtons->addStretch(1);
    auto* filesLayout = new QHBoxLayout(files);
    filesLayout->addWidget(lstAttachedFiles, 1);
    filesLayout->addLayout(fileButtons);

    chkRequestReadReceipt->setObjectName("chkRequestReadReceipt");
    chkRequestReadReceipt->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(chkRequestReadReceipt);
    options->addStretch(1);
    options->addWidget(new QLabel(TranslateText("Send from:"), this));
    options->addWidget(AccountPopup);

    lblEmailing->setObjectName("lblEmailing");
    prgEmailing->setObjectName("prgEmailing");
    // Hidden explicitly, so that showing the dialog does not show them too; they are meant for the
    // time of sending.
    lblEmailing->hide();
    prgEmailing->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(lblEmailing);
    buttons->addWidget(prgEmailing, 1);
    // Takes up the free width while the progress bar is hidden, so the send and cancel buttons
    // stay at the right.
    buttons->addStretch(1);
    buttons->addWidget(elbtnSendEmail);
    buttons->addWidget(elbtnCancelEmail);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(addresses);
    // The only row with a stretch factor: extra height goes to the email text.
    layout->addWidget(text, 1);
    layout->addWidget(files);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

void TfrmSendMail::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would throw away the files attached so far.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSendMail::FormShow()
{
    LoadSmallLogo(imgLogo);
    AccountPopup->CopyEmailAccountCaptions();
    ShowAccountName();
    // The visible list and AttachedFiles are emptied together so they stay in step. Files put in
    // before the window is shown are lost; the address boxes and the text are left as they are.
    lstAttachedFiles->clear();
    AttachedFiles.clear();
}

void TfrmSendMail::ShowAccountName()
{
    AccountPopup->ShowAccountName();
}

void TfrmSendMail::LoadEmailSettings()
{
    EmailCC = Settings_.UserCC;
    // Copies the sender address of the account current at this moment; SendEmail writes this copy
    // into the log row.
    EmailBCC = MailAccount(Settings_, Accounts_.Current).SenderAddress;
    AccountPopup->CopyEmailAccountCaptions();
}

// Qt comes here for Escape and for the window's close button. Returning early keeps the window
// open, as SendFinished still needs it.
void TfrmSendMail::reject()
{
    if (!Sending->IsSending())
        done(2);
}

void TfrmSendMail::elbtnCancelEmailClick()
{
    if (!Sending->IsSending())
        done(7);
}

void TfrmSendMail::btnAddAttachedFileClick()
{
    AddAttachedFile(*lstAttachedFiles, AttachedFiles, this);
}

void TfrmSendMail::btnRemoveAttachedFileClick()
{
    RemoveAttachedFile(*lstAttachedFiles, AttachedFiles, this);
}

void TfrmSendMail::SendEmail()
{
    if (Sending->IsSending())
        return;
    // Read once, so the message, the logged sender and the server all come from the same account.
    const TMailAccount account = MailAccount(Settings_, Accounts_.Current);
    MailMessage message =
        NewMailMessage(account, txtEmailTo->text(), txtEmailCC->text(), txtEmailSubject->text(),
                       chkRequestReadReceipt->isChecked());
    message.plainText = memEmail->toPlainText();

    TSentMail sent;
    // Fills both the message and the list of names, so it must run before the names are joined
    // below.
    AppendAttachedFiles(AttachedFiles, TAttachedFileIds::None, message, sent.AttachedNames);
    // A reference into sent: the lambda below copies sent whole, so each field must be set before
    // Start is called.
    TEmailLogRow& row = sent.Row;
    row.To = txtEmailTo->text();
    row.From = LogSender(account);
    row.CC = txtEmailCC->text();
    row.BCC = EmailBCC;
    // Subject and body are taken from the message here because it is moved away below and cannot
    // be read afterwards.
    row.Title = message.subject;
    row.Body = message.plainText;
    row.OrderID = OrderID;
    row.CustomerID = CustomerID;
    // Two files a.pdf and b.txt give "a.pdf,b.txt"; without files the field is empty.
    row.FileAttachments = sent.AttachedNames.join(',');

    Sending->Start(MailServer(account), std::move(message),
                   [this, sent](const SmtpResult& Result) { SendFinished(Result, sent); });
}

void TfrmSendMail::SendFinished(const SmtpResult& Result, const TSentMail& Sent)
{
    if (!Result.accepted()) {
        ShowMessageBox(
            MailFailureText(Result, MailWindowFailureTexts("Error occurred while Emailing.")),
            this);
        // Nothing is logged and the window stays open with its text and files, so the user can
        // correct something and send again.
        return;
    }
    // Sent is const, so the row is copied to add the time, which is that of the server's
    // acceptance and not of the click.
    TEmailLogRow row = Sent.Row;
    row.DateSent = Now();
    LogSentMail(Database_, row,
                AttachmentMemos(TAttachmentMemoStyle::PlainMail, Settings_.DisplayDateFormat,
                                Sent.AttachedNames),
                this);
    ShowTimedMessage(TranslateText("The Email has been sent."), SentMessageMs, this);
    done(6);
}
