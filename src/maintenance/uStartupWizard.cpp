/*
 * Leads a new user through seven pages of first settings, held in one stacked widget and passed
 * forward only. The constructor builds the pages, wires the Enter key and works out an e-mail
 * proposal; the first show opens the details page, and from there btnNextClick runs the step that
 * belongs to the current page. Where a page holds settings, its step stores them into the shared
 * Settings_ before the next page is shown. EnteredName and the Proposed values carry data from
 * early on to the e-mail step.
 */
#include "uStartupWizard.h"

#include "catalogue/uCustomerImport.h"
#include "catalogue/uImportFromACT.h"
#include "catalogue/uProductsImport.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "mainwindow/uMailProgramAccounts.h"
#include "uOptionControls.h"

#include <memory>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Applies to text set by the program as well as to typing: QLineEdit cuts a stored name of 300
// characters to its first 255.
constexpr int TextLength = 255;

QLabel* NewText(const char* Text, QWidget* Parent)
{
    auto* label = new QLabel(QString::fromUtf8(Text), Parent);
    label->setWordWrap(true);
    return label;
}

// BindEnterKeys looks these boxes up by object name, so Name must match the entry in its lists.
QLineEdit* NewBox(const char* Name, QWidget* Parent)
{
    auto* box = new QLineEdit(Parent);
    box->setObjectName(QLatin1String(Name));
    box->setMaxLength(TextLength);
    return box;
}

QRadioButton* NewOption(const char* Name, const char* Caption, QWidget* Parent)
{
    auto* option = new QRadioButton(QString::fromUtf8(Caption), Parent);
    option->setObjectName(QLatin1String(Name));
    return option;
}

// The proposed port as the e-mail page shows it: one no server listens on becomes 25.
QString PortText(int Port)
{
    return QString::number(IsSmtpPort(Port) ? Port : DefaultSmtpPort);
}
} // namespace

// Settings and the objects that Links refers to must outlive the wizard: Settings_ is a reference,
// and the copy in Links_ still refers to the caller's account list and ACT! objects. The order of
// the body matters too, since CreatePages makes the boxes that are filled further down and the
// controls that BindEnterKeys looks up.
TfrmStartupWizard::TfrmStartupWizard(TSettings& Settings, const TStartupWizardLinks& Links,
                                     QWidget* Owner)
    : QDialog(Owner)
    , lblFormCaption(new QLabel(this))
    , lblSubtitle(new QLabel("Enter and review initial settings for PROGRAM_NAME.", this))
    , lblStep(new QLabel(this))
    , imgLogo(new QLabel(this))
    , pgcMain(new QStackedWidget(this))
    , Settings_(Settings)
    , Links_(Links)
{
    setObjectName("frmStartupWizard");
    setWindowTitle("Startup Wizard");
    PaintFormWhite(this);
    lblFormCaption->setObjectName("lblFormCaption");
    QFont captionFont = lblFormCaption->font();
    captionFont.setBold(true);
    // Scaled from the font in use instead of fixed, so a 10 point font gives a 13 point heading.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.3);
    lblFormCaption->setFont(captionFont);
    lblSubtitle->setObjectName("lblSubtitle");
    lblStep->setObjectName("lblStep");
    imgLogo->setObjectName("imgLogo");
    pgcMain->setObjectName("pgcMain");
    CreatePages();

    btnNext = new QPushButton("Next >>", this);
    btnNext->setObjectName("btnNext");
    btnSkip = new QPushButton("Skip >>", this);
    btnSkip->setObjectName("btnSkip");
    btnHelp = new QPushButton("Help", this);
    btnHelp->setObjectName("btnHelp");
    // The Enter key follows the pages' own order, never a default button.
    for (QPushButton* button : {btnNext, btnSkip, btnHelp})
        button->setAutoDefault(false);
    connect(btnNext, &QPushButton::clicked, this, &TfrmStartupWizard::btnNextClick);
    // Skip shares Next's slot, so it checks and stores just as Next does: an empty name holds the
    // user on the first page with either button.
    connect(btnSkip, &QPushButton::clicked, this, &TfrmStartupWizard::btnNextClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });

    auto* headings = new QVBoxLayout;
    headings->addWidget(lblFormCaption);
    headings->addWidget(lblSubtitle);
    headings->addWidget(lblStep);
    auto* header = new QHBoxLayout;
    header->addLayout(headings, 1);
    header->addWidget(imgLogo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnSkip);
    buttons->addWidget(btnNext);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pgcMain, 1);
    layout->addLayout(buttons);
    BindEnterKeys();

    edUserName->setText(Settings_.YourName);
    edUserCompany->setText(Settings_.YourCompany);
    // Fills the list whose first entry ProposeEmailAccount reads, so it has to run before it.
    ReadOutlookAccounts(Links_.MailAccounts);
    ProposeEmailAccount();
    // Comes after the pages and buttons have been made, since it is handed the whole form.
    TranslateForm(this);
}

// --- pages -------------------------------------------------------------------------------

void TfrmStartupWizard::CreatePages()
{
    // NewPage appends to pgcMain, so the order of these calls is the order of the steps: tabTaxes,
    // made third, has index 2 and shows as step 3 of 7. btnNextClick and its helpers name each
    // successor themselves, so a page added or moved here needs a matching change there.
    tabYourDetails = NewDetailsPage();
    tabExtraCompanyDetails = NewSettingsPage(
        "tabExtraCompanyDetails", "Startup Wizard:  Your Company Details",
        {"txtCompanyAddress1", "txtCompanyAddress2", "txtCompanyAddress3", "txtCompanyCity",
         "txtCompanyRegion", "txtCompanyPostcode", "txtCompanyCountry", "txtCompanyTel",
         "txtCompanyFax", "txtCompanyEmail", "txtCompanyWeb"});
    tabTaxes =
        NewSettingsPage("tabTaxes", "Startup Wizard:  Your Tax Details",
                        {"chkUseTaxRate1", "txtTaxRate1Name", "txtTaxRate1", "chkUseTaxRate2",
                         "txtTaxRate2Name", "txtTaxRate2", "chkCompoundTax", "cboTaxDP"});
    // The settings pages make their controls from a list of names, so these pointers are fetched
    // afterwards by name and type; findChild gives null when either does not match.
    chkUseTaxRate1 = tabTaxes->findChild<QCheckBox*>("chkUseTaxRate1");
    chkCompoundTax = tabTaxes->findChild<QCheckBox*>("chkCompoundTax");
    cboTaxDP = tabTaxes->findChild<QComboBox*>("cboTaxDP");
    // Despite its name this page imports customers. The last argument adds the ACT! choice, which
    // the products page does without.
    tabImportSuppliers =
        NewImportPage("tabImportSuppliers", "Startup Wizard:  Import Customers", true);
    tabImportProducts =
        NewImportPage("tabImportProducts", "Startup Wizard:  Import Products", false);
    tabEmail = NewEmailPage();
    tabFinished = NewFinishedPage();
}

// The page's window title only stores its heading: ShowPage translates it and puts it into
// lblFormCaption.
QWidget* TfrmStartupWizard::NewPage(const char* Name, const char* Title)
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName(QLatin1String(Name));
    page->setWindowTitle(QString::fromUtf8(Title));
    pgcMain->addWidget(page);
    return page;
}

QWidget* TfrmStartupWizard::NewDetailsPage()
{
    QWidget* page = NewPage("tabYourDetails", "Startup Wizard:  Your Details");
    edUserName = NewBox("edUserName", page);
    edUserCompany = NewBox("edUserCompany", page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText("Please enter your name and the name of your company.  They "
                              "cannot be changed once you continue.",
                              page));
    auto* form = new QFormLayout;
    form->addRow(NewText("My Name", page), edUserName);
    form->addRow(NewText("My Company", page), edUserCompany);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

// Builds a page from option controls and notes them in PageControls_, where FillPage and StorePage
// find them again. The list keeps addresses, so what OptionControl returns has to live as long as
// the wizard.
QWidget* TfrmStartupWizard::NewSettingsPage(const char* Name, const char* Title,
                                            std::initializer_list<const char*> Controls)
{
    QWidget* page = NewPage(Name, Title);
    auto* form = new QFormLayout(page);
    std::vector<const TOptionControl*>& shown = PageControls_[page];
    for (const char* name : Controls) {
        const TOptionControl& control = OptionControl(name);
        auto* row = new QHBoxLayout;
        AddOptionControl(control, *row);
        // Adding the row to the page's form makes the widgets in it children of the page, which
        // the later findChild calls on the page depend on.
        form->addRow(QString::fromUtf8(control.Label), row);
        shown.push_back(&control);
    }
    return page;
}

// Both import pages come from here. WithAct picks the wording, the object names and the third
// choice, and also which member pointers are set, so both pages must be made before BindEnterKeys
// puts all five options into its table.
QWidget* TfrmStartupWizard::NewImportPage(const char* Name, const char* Title, bool WithAct)
{
    QWidget* page = NewPage(Name, Title);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText(WithAct ? "Would you like to import your Customers now?"
                                      : "Would you like to import your Products now?",
                              page));
    auto* group = new QButtonGroup(page);
    QRadioButton* later =
        NewOption(WithAct ? "radiobtnLeaveUntilLater" : "radiobtnProductsLeaveUntilLater",
                  "Leave until later", page);
    QRadioButton* text = NewOption(WithAct ? "radiobtnTextImport" : "radiobtnProductsTextImport",
                                   "Import from text or .csv file", page);
    // Checked from the start, so a user who merely presses Next imports nothing.
    later->setChecked(true);
    for (QRadioButton* option : {later, text}) {
        group->addButton(option);
        layout->addWidget(option);
    }
    if (WithAct) {
        radiobtnLeaveUntilLater = later;
        radiobtnTextImport = text;
        radiobtnACTImport = NewOption("radiobtnACTImport", "Import from ACT!", page);
        group->addButton(radiobtnACTImport);
        layout->addWidget(radiobtnACTImport);
    } else {
        radiobtnProductsLeaveUntilLater = later;
        radiobtnProductsTextImport = text;
    }
    layout->addStretch(1);
    return page;
}

QWidget* TfrmStartupWizard::NewEmailPage()
{
    QWidget* page = NewPage("tabEmail", "Startup Wizard:  Email Server");
    // The three boxes stay empty until ImportProductsNext fills them with the proposal; EmailNext
    // reads them back.
    txtEmailAddress = NewBox("txtEmailAddress", page);
    txtSMTPServer = NewBox("txtSMTPServer", page);
    txtSMTPPort = NewBox("txtSMTPPort", page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText("Enter the e-mail account from which PROGRAM_NAME sends your "
                              "e-mail.",
                              page));
    auto* form = new QFormLayout;
    form->addRow(NewText("Your E-mail Address", page), txtEmailAddress);
    form->addRow(NewText("SMTP Server (in the Office)", page), txtSMTPServer);
    form->addRow(NewText("SMTP Port", page), txtSMTPPort);
    layout->addLayout(form);
    layout->addWidget(NewText("If your server asks for a user name and password, set up its "
                              "authentication later in the Options.",
                              page));
    layout->addStretch(1);
    return page;
}

QWidget* TfrmStartupWizard::NewFinishedPage()
{
    QWidget* page = NewPage("tabFinished", "Startup Wizard:  Completion");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText("Congratulations!", page));
    layout->addWidget(NewText("PROGRAM_NAME is ready to use.  Your company details, taxes and "
                              "e-mail account can be changed at any time in the Options, and "
                              "Customers and Products can be imported later from the menus.",
                              page));
    layout->addStretch(1);
    return page;
}

// Builds the table of what Enter does, then watches its controls. Along a page's list each control
// passes the focus to its successor and the last one acts as Next: on the e-mail page Enter goes
// from the address to the server, then to the port, and from there to the next page.
void TfrmStartupWizard::BindEnterKeys()
{
    const auto next = [this] {
        if (btnNext->isEnabled())
            btnNextClick();
    };
    const auto focus = [](QWidget* Control) {
        // The stored action holds its own copy of the pointer, because it runs long after this
        // method and its local lambdas are gone.
        return [Control] {
            Control->setFocus();
        };
    };
    // Order must not be empty and each name has to belong to a control beneath Page, as the
    // pointers are used without a test for null.
    const auto moveOn = [&](QWidget* Page, std::initializer_list<const char*> Order) {
        QWidget* previous = nullptr;
        for (const char* name : Order) {
            auto* control = Page->findChild<QWidget*>(QLatin1String(name));
            // The first control has no predecessor, so linking begins with the second: three names
            // give two focus moves and one Next.
            if (previous)
                EnterActions_[previous] = focus(control);
            previous = control;
        }
        EnterActions_[previous] = next;
    };
    moveOn(tabYourDetails, {"edUserName", "edUserCompany"});
    moveOn(tabExtraCompanyDetails,
           {"txtCompanyAddress1", "txtCompanyAddress2", "txtCompanyAddress3", "txtCompanyCity",
            "txtCompanyRegion", "txtCompanyPostcode", "txtCompanyCountry", "txtCompanyTel",
            "txtCompanyFax", "txtCompanyEmail", "txtCompanyWeb"});
    moveOn(tabTaxes, {"chkUseTaxRate1", "txtTaxRate1Name", "txtTaxRate1", "chkUseTaxRate2",
                      "txtTaxRate2Name", "txtTaxRate2", "chkCompoundTax", "cboTaxDP"});
    // The import options form no chain: Enter on an option confirms the choice that stands and
    // moves on.
    for (QWidget* option : {radiobtnLeaveUntilLater, radiobtnTextImport, radiobtnACTImport,
                            radiobtnProductsLeaveUntilLater, radiobtnProductsTextImport})
        EnterActions_[option] = next;
    moveOn(tabEmail, {"txtEmailAddress", "txtSMTPServer", "txtSMTPPort"});
    // Works from the finished table, so a control added to a list above is watched without a
    // further step here.
    for (const auto& [control, action] : EnterActions_)
        control->installEventFilter(this);
}

// Qt calls this before a watched control sees the event. Key_Return is the main key and Key_Enter
// the one on the number pad; returning true swallows the press, so neither the control nor the
// dialog acts on it a second time.
bool TfrmStartupWizard::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        const auto action = EnterActions_.find(Watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && action != EnterActions_.end()) {
            action->second();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// The mail program's first account is offered only while account 1 has no server, and
// then as a whole: its port belongs to its server, not to account 1's default.
void TfrmStartupWizard::ProposeEmailAccount()
{
    ProposedEmail = Settings_.YourEmail1;
    ProposedSmtpServer = Settings_.SMTPServer1;
    ProposedSmtpPort = Settings_.SMTPPort1;
    // Without an account from a mail program, account 1 as it stands in the settings remains the
    // proposal, blanks included.
    if (Links_.MailAccounts.empty() || !Links_.MailAccounts.front())
        return;
    const TEmailAccount& first = *Links_.MailAccounts.front();
    // Here even an address already in the settings gives way, so that address, server and port
    // come from the same account.
    if (Settings_.SMTPServer1.isEmpty()) {
        ProposedEmail = first.EmailAddress;
        ProposedSmtpServer = first.SMTPServer;
        ProposedSmtpPort = first.SMTPPort;
    } else if (ProposedEmail.isEmpty()) {
        // Account 1 has a server but no address: only that gap is filled, and its own server and
        // port stay.
        ProposedEmail = first.EmailAddress;
    }
}

// --- showing -----------------------------------------------------------------------------

void TfrmStartupWizard::showEvent(QShowEvent* Event)
{
    // A window can be shown more than once, for instance after being hidden. The logo and the
    // activation are repeated then, but PagesPrepared lets only the first show open the details
    // page; without it the user would be thrown back to step 1.
    QDialog::showEvent(Event);
    imgLogo->setPixmap(QPixmap(":/pictures/logo_small.png"));
    raise();
    activateWindow();
    if (PagesPrepared)
        return;
    PagesPrepared = true;
    Completed = false;
    ShowPage(tabYourDetails, edUserName);
}

void TfrmStartupWizard::UpdateStepLabel()
{
    lblStep->setText(TranslateText("Step ") + QString::number(pgcMain->currentIndex() + 1) +
                     TranslateText(" of ") + QString::number(pgcMain->count()));
}

// The page has to be current before UpdateStepLabel runs, because the label is made from the
// stack's current index, and before the focus is set, because a control on a hidden page cannot
// take it yet.
void TfrmStartupWizard::ShowPage(QWidget* Page, QWidget* Focus)
{
    pgcMain->setCurrentWidget(Page);
    lblFormCaption->setText(TranslateText(Page->windowTitle()));
    UpdateStepLabel();
    Focus->setFocus();
}

// Has to run for a settings page before StorePage does, or controls the user never touched could
// put their starting values into the settings. A page without an entry in PageControls_ gets an
// empty list, so nothing happens.
void TfrmStartupWizard::FillPage(QWidget* Page)
{
    for (const TOptionControl* control : PageControls_[Page])
        FillOptionControl(*this, *control, Settings_);
}

void TfrmStartupWizard::StorePage(QWidget* Page)
{
    for (const TOptionControl* control : PageControls_[Page])
        StoreOptionControl(*this, *control, Settings_);
}

// --- Next and Skip -----------------------------------------------------------------------

void TfrmStartupWizard::btnNextClick()
{
    // The current page is the wizard's only record of where it stands. A step that refuses returns
    // without changing it, so the next click tries the same step again.
    QWidget* page = pgcMain->currentWidget();
    if (page == tabYourDetails) {
        YourDetailsNext();
    } else if (page == tabExtraCompanyDetails) {
        StorePage(tabExtraCompanyDetails);
        FillPage(tabTaxes);
        ShowPage(tabTaxes, chkUseTaxRate1);
    } else if (page == tabTaxes) {
        StorePage(tabTaxes);
        ShowPage(tabImportSuppliers, radiobtnLeaveUntilLater);
    } else if (page == tabImportSuppliers) {
        ImportCustomersNext();
    } else if (page == tabImportProducts) {
        ImportProductsNext();
    } else if (page == tabEmail) {
        EmailNext();
    } else {
        // Only the finish page is left for this branch. Completed is set before the window closes,
        // so that reject would no longer ask its question.
        Completed = true;
        done(mrYes);
    }
}

void TfrmStartupWizard::YourDetailsNext()
{
    // Trimmed before the test, so a name made of spaces counts as missing; the trimmed text is
    // also what gets stored.
    const QString name = edUserName->text().trimmed();
    const QString company = edUserCompany->text().trimmed();
    if (name.isEmpty() || company.isEmpty()) {
        ShowMessageBox(TranslateText("You must enter a Name and Company to continue."), this);
        return;
    }
    // Asked before the assignments below, so any answer but Yes leaves the settings untouched and
    // the page open.
    if (ShowMessageDialog(
            TranslateText("Please note that the Name and Company settings are final and that you "
                          "will not be able to change your settings after this point.\r\n\r\nDo "
                          "you wish to continue?"),
            miQuestion, mbYesNo, this) != mrYes)
        return;
    // Kept for EmailNext, which stores the name as UserName1 of account 1.
    EnteredName = name;
    EnteredCompany = company;
    Settings_.YourName = name;
    Settings_.YourCompany = company;
    FillPage(tabExtraCompanyDetails);
    ShowPage(tabExtraCompanyDetails, findChild<QWidget*>("txtCompanyAddress1"));
}

// The database comes first, so no window is made when it cannot be opened. Create has to return a
// window without a parent, because the unique_ptr frees it on return, once the modal result has
// been taken.
int TfrmStartupWizard::RunImport(const std::function<QDialog*()>& Create)
{
    if (!Links_.OpenDatabase())
        return 0;
    QDialog* form = CreateFormReported(Create);
    if (!form)
        return 0;
    const std::unique_ptr<QDialog> freed(form);
    return ShowModalForm(form);
}

void TfrmStartupWizard::ImportCustomersNext()
{
    // Starting from mrOK lets the choice to leave it until later, which runs no import, move on
    // like a completed one.
    int result = mrOK;
    if (radiobtnACTImport->isChecked()) {
        result = RunImport([this] {
            return new TfrmImportFromACT(Links_.ActAutomation, Links_.ActLogin, Links_.ActDuplicate,
                                         nullptr);
        });
    } else if (radiobtnTextImport->isChecked()) {
        result = RunImport([this] {
            auto* form = new TfrmCustomerImport(nullptr);
            form->DecimalSeparator = Settings_.DecimalSeparator;
            form->ThousandSeparator = Settings_.ThousandSeparator;
            return form;
        });
    }
    // Any other end of the import leaves the choice open again.
    if (result == mrOK)
        ShowPage(tabImportProducts, radiobtnProductsLeaveUntilLater);
}

void TfrmStartupWizard::ImportProductsNext()
{
    // The import's result is not used here: the e-mail page follows however the import ended,
    // whereas the customers page stays open unless it ended with mrOK.
    if (radiobtnProductsTextImport->isChecked())
        RunImport([this] {
            auto* form = new TfrmProductsImport(nullptr);
            form->DecimalSeparator = Settings_.DecimalSeparator;
            form->ThousandSeparator = Settings_.ThousandSeparator;
            return form;
        });
    // PortText gives the box a usable port from the start, so a user who changes nothing is not
    // asked about it in EmailNext.
    txtSMTPPort->setText(PortText(ProposedSmtpPort));
    txtEmailAddress->setText(ProposedEmail);
    txtSMTPServer->setText(ProposedSmtpServer);
    ShowPage(tabEmail, txtEmailAddress);
}

void TfrmStartupWizard::EmailNext()
{
    bool whole = false;
    // toInt clears whole for an empty box or for text such as 25x, while 587 with spaces around it
    // is read as 587. IsSmtpPort then judges the number itself.
    int port = txtSMTPPort->text().trimmed().toInt(&whole);
    // Checked before anything is stored, so that No leaves the page as it was.
    if (!whole || !IsSmtpPort(port)) {
        if (!AcceptDefaultSmtpPort(this))
            return;
        port = DefaultSmtpPort;
        // Keeps the box in step with the port that is stored below.
        txtSMTPPort->setText(QString::number(port));
    }
    Settings_.YourEmail1 = txtEmailAddress->text();
    Settings_.UserName1 = EnteredName;
    Settings_.SMTPServer1 = txtSMTPServer->text();
    Settings_.SMTPPort1 = port;
    // On the last page both buttons would do the same, so Next takes over as Finish and Skip is
    // switched off.
    btnNext->setText(TranslateText("Finish"));
    btnSkip->setEnabled(false);
    ShowPage(tabFinished, btnNext);
}

// --- closing -----------------------------------------------------------------------------

void TfrmStartupWizard::reject()
{
    // QDialog calls reject for Escape and for the title bar's close button, so both lead to this
    // question. Finishing does not pass through here, as btnNextClick calls done itself. Any
    // answer but Yes does nothing, which leaves the window open on its current page.
    if (Completed || ShowMessageDialog(TranslateText("Closing the Startup Wizard before it is "
                                                     "complete will cause problems with "
                                                     "PROGRAM_NAME and may stop it from running.  "
                                                     "Do you wish to close the Startup Wizard?"),
                                       miInformation, mbYesNo, this) == mrYes)
        done(mrCancel);
}
