/*
 * Builds the login dialog in code, wires its keys and buttons, and closes it with the program's
 * own mrOK or mrCancel results. The dialog object outlives a showing, so showEvent empties the
 * boxes each time it opens, while the typed values stay readable in the public edits after it
 * closes.
 */
#include "uActDatabaseLogin.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmActDatabaseLogin::TfrmActDatabaseLogin(QWidget* Owner)
    : QDialog(Owner)
    , txtUsername(new QLineEdit(this))
    , txtPassword(new QLineEdit(this))
    , btnOK(new QPushButton("OK", this))
    , btnCancel(new QPushButton("Cancel", this))
{
    setObjectName("frmActDatabaseLogin");
    setWindowTitle("ACT! Database Login");
    PaintFormWhite(this);
    txtUsername->setObjectName("txtUsername");
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    // Enter belongs to the boxes: it moves on from the user name and presses OK from the
    // password, so no button may take it first.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* prompt =
        new QLabel("Please enter the Username and Password for your ACT! Database.", this);
    prompt->setWordWrap(true);
    auto* fields = new QFormLayout;
    fields->addRow(new QLabel("Username:", this), txtUsername);
    fields->addRow(new QLabel("Password", this), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The edit box is the context object of this connection, so the lambda is dropped together
    // with the box it focuses.
    connect(txtUsername, &QLineEdit::returnPressed, txtPassword,
            [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, &TfrmActDatabaseLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmActDatabaseLogin::reject);
    TranslateForm(this);
}

// Escape and the title-bar close also arrive here through QDialog. Without this override they
// would end with QDialog's own rejected result, 0, instead of mrCancel.
void TfrmActDatabaseLogin::reject()
{
    done(mrCancel);
}

void TfrmActDatabaseLogin::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, such as restoring a minimised window;
    // clearing then would wipe what the user is typing.
    if (Event->spontaneous())
        return;
    txtUsername->clear();
    txtPassword->clear();
    txtUsername->setFocus();
}

void TfrmActDatabaseLogin::btnOKClick()
{
    // Only the user name is required; an empty password is let through.
    if (txtUsername->text().isEmpty()) {
        ShowMessageBox(TranslateText("Please enter your Username to continue."), this);
        txtUsername->setFocus();
        return;
    }
    done(mrOK);
}
