// The options dialog's e-mail account pages: the copy of the account chosen in the list is
// shown on them, and goes back into its copy when another account is chosen and at Save.

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uNewOptions.h"
#include "uOptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The login boxes' text while authentication is off (12632256, silver).
const QColor SilverText(0xC0, 0xC0, 0xC0);

// The box gets no parent here; the layout of its page gives it one. The object name is what a
// lookup with findChild goes by.
QLineEdit* NamedBox(const char* Name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(Name));
    return box;
}

QLabel* Caption(const char* Text, const char* Name)
{
    auto* label = new QLabel(QString::fromUtf8(Text));
    label->setObjectName(QLatin1String(Name));
    return label;
}
} // namespace

void TfrmNewOptions::AddEmailAccountRows(QVBoxLayout& Page)
{
    cboEmailAccounts = new QComboBox;
    cboEmailAccounts->setObjectName("cboEmailAccounts");
    txtAccountName = NamedBox("txtAccountName");
    // A longer text, typed, pasted or set from a copy, is cut to 255 characters.
    txtAccountName->setMaxLength(255);
    chkUseEmailAccountAsDefault = new QCheckBox("Use this as Default Account");
    chkUseEmailAccountAsDefault->setObjectName("chkUseEmailAccountAsDefault");
    txtUserEmail = NamedBox("txtUserEmail");
    txtUserName = NamedBox("txtUserName");
    auto* form = new QFormLayout;
    form->addRow(Caption("Email Account:", "lblEmailAccounts"), cboEmailAccounts);
    form->addRow(Caption("Account Name:", "lblAccountName"), txtAccountName);
    // A row added without a caption spans both columns of the form.
    form->addRow(chkUseEmailAccountAsDefault);
    form->addRow(Caption("My E-mail Address:", "lblUserEmail"), txtUserEmail);
    form->addRow(Caption("My Name:", "lblUserName"), txtUserName);
    Page.addLayout(form);
}

void TfrmNewOptions::AddSmtpRows(QVBoxLayout& Page)
{
    lblSelectedEmailAccount = Caption("", "lblSelectedEmailAccount");
    // The account name is typed by the user, so a name such as "<b>Sales</b>" must appear as
    // written and not be rendered as rich text.
    lblSelectedEmailAccount->setTextFormat(Qt::PlainText);
    QFont bold = lblSelectedEmailAccount->font();
    bold.setBold(true);
    lblSelectedEmailAccount->setFont(bold);
    txtSMTPServer = NamedBox("txtSMTPServer");
    txtSMTPPort = NamedBox("txtSMTPPort");
    txtSMTPPort->setMaximumWidth(110);
    chkSMTPAuthentication = new QCheckBox("My Server requires authentication");
    chkSMTPAuthentication->setObjectName("chkSMTPAuthentication");
    txtSMTPUsername = NamedBox("txtSMTPUsername");
    txtSMTPPassword = NamedBox("txtSMTPPassword");
    ShowAsSecret(*txtSMTPPassword);
    auto* form = new QFormLayout;
    form->addRow(Caption("Account:", "lblAccount"), lblSelectedEmailAccount);
    form->addRow(Caption("SMTP Server:", "lblSMTPServer"), txtSMTPServer);
    form->addRow(Caption("SMTP Port:", "lblSMTPPort"), txtSMTPPort);
    form->addRow(chkSMTPAuthentication);
    form->addRow(Caption("Login:", "lblSMTPUsername"), txtSMTPUsername);
    form->addRow(Caption("Password:", "lblSMTPPassword"), txtSMTPPassword);
    Page.addLayout(form);
}

void TfrmNewOptions::ConnectAccounts()
{
    // This signal also comes when the program changes the selection, so the handler tests
    // LoadingAccount before it touches a copy.
    connect(cboEmailAccounts, &QComboBox::currentIndexChanged, this,
            &TfrmNewOptions::cboEmailAccountsChange);
    // clicked comes from the user only; the setChecked calls in ShowEmailAccount and in the
    // handler itself do not come back here.
    connect(chkUseEmailAccountAsDefault, &QCheckBox::clicked, this,
            &TfrmNewOptions::chkUseEmailAccountAsDefaultClick);
    // The caption on the SMTP page follows the name while it is typed. textEdited stays silent on
    // setText, which is why ShowEmailAccount sets the label itself.
    connect(txtAccountName, &QLineEdit::textEdited, lblSelectedEmailAccount, &QLabel::setText);
    connect(chkSMTPAuthentication, &QCheckBox::toggled, this, &TfrmNewOptions::EnableLoginBoxes);
}

// Takes fresh copies from the settings and shows account 1. Edits made afterwards live in the
// boxes and AccountCopies, not in Settings_.
void TfrmNewOptions::FillAccounts()
{
    AccountCopies = TakeAccountCopies(Settings_);
    // Filling the list moves its current index; the flag stops the change handler from storing the
    // still unfilled boxes into a copy.
    LoadingAccount = true;
    cboEmailAccounts->clear();
    for (int n = 0; n < int(AccountCopies.size()); ++n)
        cboEmailAccounts->addItem(AccountCaption(n + 1, AccountCopies[std::size_t(n)]));
    cboEmailAccounts->setCurrentIndex(0);
    LoadingAccount = false;
    CurrentAccount = 1;
    ShowEmailAccount(1);
}

// Accounts count from 1 and the copies from 0, so account 3 is read from AccountCopies[2]. It
// overwrites the boxes, so edits in them must have been stored by ValidateSmtpPort before.
// CurrentAccount is left for the caller to set.
void TfrmNewOptions::ShowEmailAccount(int Account)
{
    const TEmailAccountCopy& copy = AccountCopies[std::size_t(Account - 1)];
    LoadingAccount = true;
    txtAccountName->setText(copy.Name);
    lblSelectedEmailAccount->setText(copy.Name);
    chkUseEmailAccountAsDefault->setChecked(copy.AsDefault);
    txtSMTPServer->setText(copy.SMTPServer);
    txtSMTPPort->setText(QString::number(copy.SMTPPort));
    txtUserEmail->setText(copy.YourEmail);
    txtUserName->setText(copy.UserName);
    chkSMTPAuthentication->setChecked(copy.Authenticate);
    txtSMTPUsername->setText(copy.Login);
    txtSMTPPassword->setText(copy.Password);
    // toggled is not sent when the tick keeps its value from one account to the next, so the login
    // boxes are brought into line explicitly.
    EnableLoginBoxes();
    LoadingAccount = false;
}

// Besides checking the port, this is the step that moves the boxes into the copy. Account must be
// the one the boxes show, or its values would land in another account's copy.
bool TfrmNewOptions::ValidateSmtpPort(int Account)
{
    TEmailAccountCopy& copy = AccountCopies[std::size_t(Account - 1)];
    // Everything but a refused port is kept, so no edit is lost when the question is
    // answered No on the way to another account.
    copy.Name = txtAccountName->text();
    copy.AsDefault = chkUseEmailAccountAsDefault->isChecked();
    copy.SMTPServer = txtSMTPServer->text();
    copy.YourEmail = txtUserEmail->text();
    copy.UserName = txtUserName->text();
    copy.Authenticate = chkSMTPAuthentication->isChecked();
    copy.Login = txtSMTPUsername->text();
    copy.Password = txtSMTPPassword->text();
    bool integer = false;
    // Blanks around the number are allowed: " 587 " gives 587, while an empty box or "25a" leads
    // to the question about the default port.
    const int port = txtSMTPPort->text().trimmed().toInt(&integer);
    if (integer) {
        copy.SMTPPort = port;
        return true;
    }
    if (!AcceptDefaultSmtpPort(this))
        return false;
    copy.SMTPPort = DefaultSmtpPort;
    // The box must show the accepted default too, as the same account may stay on the page and be
    // read again.
    txtSMTPPort->setText(QString::number(DefaultSmtpPort));
    return true;
}

// Captions are built from the copies, not from the boxes, so a newly typed name appears in the
// list only once it has been stored.
void TfrmNewOptions::RefreshAccountCaptions()
{
    LoadingAccount = true;
    const int selected = cboEmailAccounts->currentIndex();
    for (int n = 0; n < int(AccountCopies.size()); ++n)
        cboEmailAccounts->setItemText(n, AccountCaption(n + 1, AccountCopies[std::size_t(n)]));
    cboEmailAccounts->setCurrentIndex(selected);
    LoadingAccount = false;
}

void TfrmNewOptions::cboEmailAccountsChange(int Index)
{
    if (LoadingAccount || Index < 0 || Index + 1 == CurrentAccount)
        return;
    // A refused port keeps the copy's port; the other account is shown all the same.
    ValidateSmtpPort(CurrentAccount);
    // This must follow the storing above, since it replaces the contents of the boxes.
    // CurrentAccount changes afterwards, and the captions come last so that they pick up the name
    // just stored.
    ShowEmailAccount(Index + 1);
    CurrentAccount = Index + 1;
    RefreshAccountCaptions();
}

// Works on the copies at once, so that the list can mark the new default; the other boxes of the
// page are not stored here.
void TfrmNewOptions::chkUseEmailAccountAsDefaultClick()
{
    if (LoadingAccount)
        return;
    // A default moves only by ticking the box on another account.
    MakeOnlyDefault(AccountCopies, CurrentAccount);
    // A click on the account that is already the default has just unticked the box. It is ticked
    // again, because ValidateSmtpPort later reads the box back into the copy.
    chkUseEmailAccountAsDefault->setChecked(true);
    RefreshAccountCaptions();
}

void TfrmNewOptions::EnableLoginBoxes()
{
    const bool enabled = chkSMTPAuthentication->isChecked();
    for (QLineEdit* box : {txtSMTPUsername, txtSMTPPassword}) {
        box->setEnabled(enabled);
        QPalette palette = box->palette();
        // Without a colour group, setColor sets the text colour for the active, inactive and
        // disabled states alike, so silver also shows in a disabled box. Enabling takes the normal
        // window text colour instead of the silver left in the palette.
        palette.setColor(QPalette::Text, enabled
                                             ? palette.color(QPalette::Active, QPalette::WindowText)
                                             : SilverText);
        box->setPalette(palette);
    }
}
