/*
 * Builds the About window in two stages. The constructor creates, names and lays out the labels
 * and buttons, connects the links and translates the form; FormShow then fills in the texts that
 * depend on the build and the settings each time the program shows the dialog. Because of that
 * split, WebSite and SupportEmail may still be changed between construction and showing. The link
 * handlers read the same two members when clicked.
 */
#include "uAboutBox.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "mainwindow/uInformationCommands.h"
#include "QuillmarkVersion.h"
#include "uCopyright.h"
#include "uExceptionHandler.h"
#include "uSplash.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The label starts without a parent; it gets one when its layout is added to the dialog's main
// layout, and the dialog then deletes it.
QLabel* NamedLabel(const char* Name, const QString& Text = {})
{
    auto* label = new QLabel(Text);
    label->setObjectName(Name);
    return label;
}

// Shows Text as a link that the label reports through linkActivated.
void SetLink(QLabel* Label, const QString& Text)
{
    Label->setTextFormat(Qt::RichText);
    Label->setText("<a href=\"#\">" + Text.toHtmlEscaped() + "</a>");
}
} // namespace

TAboutBox::TAboutBox(const TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(NamedLabel("imgLogo"))
    , lblProductName(NamedLabel("lblProductName", "PROGRAM_NAME"))
    , lblVersion(NamedLabel("lblVersion"))
    , lblBuild(NamedLabel("lblBuild"))
    , lblName(NamedLabel("lblName"))
    , lblCompany(NamedLabel("lblCompany"))
    , lblCopyright(NamedLabel("lblCopyright"))
    , lblWebsite(NamedLabel("lblWebsite", "Website:"))
    , URL(NamedLabel("URL"))
    , lblSupport(NamedLabel("lblSupport", "Support:"))
    , EmailAddy(NamedLabel("EmailAddy"))
    , Label12(NamedLabel("Label12"))
    , btnHelp(new QPushButton("Help"))
    , btnOK(new QPushButton("OK"))
    , WebSite(QString::fromUtf8(ProgramWebsite))
    , SupportEmail(SupportAddress())
    , Settings_(Settings)
{
    setObjectName("AboutBox");
    setWindowTitle("About PROGRAM_NAME");
    PaintFormWhite(this);
    LoadSmallLogo(imgLogo);
    QFont large = lblProductName->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() * 2);
    lblProductName->setFont(large);
    btnHelp->setObjectName("btnHelp");
    btnOK->setObjectName("btnOK");
    // Push buttons in a dialog are auto-default, so Help would answer the Enter key while it has
    // the focus. With this off, Enter still means OK.
    btnHelp->setAutoDefault(false);
    btnOK->setDefault(true);

    auto* title = new QVBoxLayout;
    title->addWidget(lblProductName);
    title->addWidget(lblVersion);
    title->addWidget(lblBuild);
    auto* header = new QHBoxLayout;
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    header->addLayout(title, 1);
    auto* details = new QGridLayout;
    details->addWidget(NamedLabel("lblNameCaption", "Name:"), 0, 0);
    details->addWidget(lblName, 0, 1);
    details->addWidget(NamedLabel("lblCompanyCaption", "Company:"), 1, 0);
    details->addWidget(lblCompany, 1, 1);
    details->addWidget(lblWebsite, 2, 0);
    details->addWidget(URL, 2, 1);
    details->addWidget(lblSupport, 3, 0);
    details->addWidget(EmailAddy, 3, 1);
    details->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addLayout(details);
    layout->addSpacing(8);
    layout->addWidget(lblCopyright);
    layout->addWidget(Label12);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(lblCopyright, &QLabel::linkActivated, this, &TAboutBox::URLClick);
    connect(URL, &QLabel::linkActivated, this, &TAboutBox::URLClick);
    connect(EmailAddy, &QLabel::linkActivated, this, &TAboutBox::EmailAddyClick);
    connect(Label12, &QLabel::linkActivated, this, &TAboutBox::Label12Click);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnOK, &QPushButton::clicked, this, &TAboutBox::btnOKClick);
    // Called once the widgets exist. Text set later by FormShow comes after this pass, which is
    // why the Label12 caption is translated there separately.
    TranslateForm(this);
}

void TAboutBox::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they need no refill.
    if (!Event->spontaneous())
        FormShow();
}

void TAboutBox::FormShow()
{
    lblVersion->setText(VersionText());
    lblBuild->setText(BuildText());
    // Settings_ is a reference, so the settings object must outlive the dialog.
    lblName->setText(Settings_.YourName);
    lblCompany->setText(Settings_.YourCompany);
    // Plain text keeps a typed name such as "<b>Smith" literal; QLabel would otherwise guess the
    // format from the content.
    lblName->setTextFormat(Qt::PlainText);
    lblCompany->setTextFormat(Qt::PlainText);
    if (WebSite.isEmpty()) {
        lblCopyright->setTextFormat(Qt::PlainText);
        lblCopyright->setText(ProgramCopyrightLine());
    } else {
        SetLink(lblCopyright, ProgramCopyrightLine());
        SetLink(URL, WebSite);
    }
    lblWebsite->setVisible(!WebSite.isEmpty());
    URL->setVisible(!WebSite.isEmpty());
    if (!SupportEmail.isEmpty())
        SetLink(EmailAddy, SupportEmail);
    lblSupport->setVisible(!SupportEmail.isEmpty());
    EmailAddy->setVisible(!SupportEmail.isEmpty());
    SetLink(Label12, TranslateText("Copyright Notices"));
}

void TAboutBox::URLClick()
{
    tbiTarnwellWebsiteClick(WebSite, this);
}

void TAboutBox::EmailAddyClick()
{
    OpenEmailClient(SupportEmail, this);
}

void TAboutBox::Label12Click()
{
    TfrmCopyright* notices = nullptr;
    CreateFormSafe(notices, this);
    ShowModalAndFree(notices);
}

void TAboutBox::btnOKClick()
{
    done(mrOK);
}
