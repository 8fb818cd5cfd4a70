/*
 * Builds the window that names the current holder of the shared database lock and what that user
 * is doing. The holder reaches it through SetHolder, which the lock code calls before showing the
 * window, or through the public fields; each show runs FormShow, which copies the fields into the
 * labels again. OK ends the dialog, while Help leaves it open.
 */
#include "uDatabaseInUse.h"

#include "ModalHost.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// While this is null and no hook takes over, the lock code builds a temporary window for a refusal
// it must show and drops a quiet one.
TfrmDatabaseInUse* frmDatabaseInUse = nullptr;

namespace {
const char InUseText[] =
    "Sorry, the PROGRAM_NAME Orders Database is currently being accessed by another "
    "PROGRAM_NAME user!";
const char WaitText[] = "You will not be able to make changes to the PROGRAM_NAME database "
                        "until that user has finished their task.";
const char RemoveText[] =
    "If you are sure that nobody else is using PROGRAM_NAME, you can use the 'Remove "
    "Database Lock' function in the Networking and Sharing section of the Tools->Options "
    "window to remove the Lock on the PROGRAM_NAME Database. ";

QLabel* WrappedLabel(const QString& Text, const char* Name, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

TfrmDatabaseInUse::TfrmDatabaseInUse(QWidget* Owner)
    : QDialog(Owner, Qt::Tool)
    , imgLogo(new QLabel(this))
    , lblUsername(new QLabel(this))
    , lblAction(new QLabel(this))
    , btnHelp(new QPushButton("&Help", this))
    , btnOK(new QPushButton("OK", this))
{
    setObjectName("frmDatabaseInUse");
    setWindowTitle("Orders Database currently in use");
    setFixedSize(558, 269);

    imgLogo->setObjectName("imgLogo");
    lblUsername->setObjectName("lblUsername");
    lblAction->setObjectName("lblAction");
    // Both texts come from another user's lock file: as plain text, a name such as "<b>Ann</b>"
    // appears as typed instead of being rendered as markup.
    lblUsername->setTextFormat(Qt::PlainText);
    lblAction->setTextFormat(Qt::PlainText);
    btnHelp->setObjectName("btnHelp");
    btnOK->setObjectName("btnOK");
    // Enter presses OK; without this Qt would choose the first auto-default button, which is Help.
    btnOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    layout->addWidget(WrappedLabel(InUseText, "lblInUse", this));
    auto* holder = new QHBoxLayout;
    holder->addWidget(new QLabel("Name:", this));
    holder->addWidget(lblUsername, 1);
    layout->addLayout(holder);
    auto* action = new QHBoxLayout;
    action->addWidget(new QLabel("Action:", this));
    action->addWidget(lblAction, 1);
    layout->addLayout(action);
    layout->addWidget(WrappedLabel(WaitText, "lblWait", this));
    layout->addWidget(WrappedLabel(RemoveText, "lblRemoveLock", this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmDatabaseInUse::btnOKClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmDatabaseInUse::btnHelpClick);
    // Runs last, when all the labels and buttons exist with their texts.
    TranslateForm(this);
}

void TfrmDatabaseInUse::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmDatabaseInUse::SetHolder(const QString& HolderName, const QString& HolderAction)
{
    // FormShow passes these same fields in by reference, so clearing one before its assignment
    // would lose the holder.
    UserName = HolderName;
    Action = HolderAction;
    lblUsername->setText(UserName);
    lblAction->setText(Action);
    // What the modal host records of this window: the holder and the action.
    setProperty(ModalHost::MessageTextProperty,
                TranslateText(InUseText) + "\n" + UserName + "\n" + Action);
}

void TfrmDatabaseInUse::FormShow()
{
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgLogo->setPixmap(logo);
    SetHolder(UserName, Action);
    // Centres on the area free of panels. The 558 x 269 window has its centre at (278, 134), so a
    // free area centred at (959, 519) puts the top left corner at (681, 385).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmDatabaseInUse::btnOKClick()
{
    // Closes the window but does not delete it, so the shared instance can be shown again.
    done(mrOK);
}

void TfrmDatabaseInUse::btnHelpClick()
{
    ShowHelpFile(this);
}
