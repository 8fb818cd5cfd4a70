/*
 * Leads the user through six steps that move the orders database into a shared folder, or join one
 * that a colleague has already shared. The constructor builds the pages once, and ShowPage then
 * moves between them and runs the entry code that some pages have. The Next handlers run lists of
 * tests through RunTests; these tests do the real work as well, such as copying the database,
 * switching the live connection and choosing the PDF folder. Later steps rely on globals such as
 * DatabaseLocation and PdfFolder that earlier steps have changed, so their order matters. Once the
 * connection has moved, closing the dialog by whatever route saves the settings and starts the
 * deferred reload.
 */
#include "uTeamWorkingWizard.h"

#include "core/FmxUtils.h"
#include "core/uFileDialogs.h"
#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uDatabaseCheck.h"
#include "data/uOrders.h"
#include "uBackupDB.h"
#include "UserFolders.h"
#include "uSharedPdfFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Sharing writes the copy under this name and joining looks for the same name in the chosen
// folder, so both sides must use one value.
const QString DatabaseFileName = QStringLiteral("TarnwellQuillmark.mdb");
// One scratch file serves the first three database tests: it is created, filled, then read back
// and deleted.
const QString TestFileName = QStringLiteral("test.txt");
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// The order must match the steps in RunDatabaseTests, which pair row i of this table with status
// label i.
const char* const DatabaseTestCaptions[7] = {"File Creation Test",
                                             "File Write Test",
                                             "File Read Test",
                                             "Copy PROGRAM_NAME Database",
                                             "Access PROGRAM_NAME Database",
                                             "Update PROGRAM_NAME Database ADO Link",
                                             "Created Shared Database Backup Folder"};
// Row order again follows the step list, this time the one in RunPdfFolderTests.
const char* const PdfTestCaptions[3] = {"Create the Shared Customer Order PDF Folder",
                                        "PDF Saving Test", "Transfer Order PDF's"};

QLabel* NewText(QWidget* Page, const char* Text)
{
    auto* label = new QLabel(QString::fromUtf8(Text), Page);
    label->setWordWrap(true);
    return label;
}

QPushButton* NewButton(QWidget* Page, const char* Name, const char* Caption)
{
    auto* button = new QPushButton(QString::fromUtf8(Caption), Page);
    button->setObjectName(QLatin1String(Name));
    return button;
}

QRadioButton* NewOption(QWidget* Page, const char* Name, const char* Caption)
{
    auto* option = new QRadioButton(QString::fromUtf8(Caption), Page);
    option->setObjectName(QLatin1String(Name));
    return option;
}

QLineEdit* NewReadOnlyBox(QWidget* Page, const char* Name)
{
    auto* box = new QLineEdit(Page);
    box->setObjectName(QLatin1String(Name));
    box->setReadOnly(true);
    return box;
}

// The buttons at the foot of a page, on the right.
void AddButtonRow(QVBoxLayout* Layout, std::initializer_list<QPushButton*> Buttons)
{
    // The first stretch takes up spare height and pushes the row to the foot of the page; the one
    // inside the row pushes the buttons to the right.
    Layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : Buttons)
        row->addWidget(button);
    Layout->addLayout(row);
}

// A panel of test captions, each with its status label named Prefix + its number.
template <std::size_t Count>
QFrame* NewTestPanel(QWidget* Page, const char* Name, const char* const (&Captions)[Count],
                     const char* Prefix, std::array<QLabel*, Count>& Statuses)
{
    // Count is deduced from the captions and from the status array together, so a caption added
    // without a matching label slot does not compile.
    auto* panel = new QFrame(Page);
    panel->setObjectName(QLatin1String(Name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    for (std::size_t i = 0; i < Count; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(Captions[i]), panel), int(i), 0);
        Statuses[i] = new QLabel(panel);
        // Object names count from 1 while the array counts from 0, so Statuses[0] with the prefix
        // lblPDFTestStatus is named lblPDFTestStatus1.
        Statuses[i]->setObjectName(QLatin1String(Prefix) + QString::number(i + 1));
        grid->addWidget(Statuses[i], int(i), 1);
    }
    // The panel stays out of sight until a test run shows it, and the Next handler hides it again
    // afterwards.
    panel->hide();
    return panel;
}

// Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is lifted
// for the moment of clearing. Without that, a choice from an earlier showing would stay selected.
void UncheckBoth(QRadioButton* First, QRadioButton* Second)
{
    for (QRadioButton* option : {First, Second}) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        // Exclusivity has to come back, or the user could select both options at once.
        option->setAutoExclusive(true);
    }
}

// The tests run on the user interface thread, so the status labels repaint during a run only if
// pending events are handled here. Clicks and close requests are handled too, which is why callers
// disable their navigation buttons and set TestsRunning before they start.
void LetMessagesThrough()
{
    QApplication::processEvents();
}
} // namespace

TfrmTeamWorkingWizard::TfrmTeamWorkingWizard(TSettings& Settings, TDatabaseLink& Link,
                                             TTeamWorkingHooks Hooks, QWidget* Owner)
    : QDialog(Owner)
    , pgcWizard(new QStackedWidget(this))
    , lblPageNo(new QLabel(this))
    , Settings_(Settings)
    , Link_(Link)
    , Hooks_(std::move(Hooks))
{
    setObjectName("frmTeamWorkingWizard");
    setWindowTitle("Networking and Sharing Wizard");
    pgcWizard->setObjectName("pgcWizard");
    lblPageNo->setObjectName("lblPageNo");
    // The pages are built before anything is shown because their buttons refer to one another.
    // CreateComplete has to come after CreatePdfFolder and CreateAutonumber, since it disables
    // Back buttons that those two create.
    CreateIntroduction();
    CreateServerClient();
    CreateInfoPage(tabServerInfo, "tabServerInfo",
                   "Sharing copies your PROGRAM_NAME Database into a Shared Folder on your "
                   "network, such as a folder on a file server that your colleagues can open.  "
                   "From then on you and your colleagues work on that one Database in turn: "
                   "while one of you changes it, the others wait.",
                   btnServerInfoBack);
    CreateInfoPage(tabClientInfo, "tabClientInfo",
                   "Joining points PROGRAM_NAME at the Database a colleague has already copied "
                   "into a Shared Folder with this Wizard.  Your own Database stays where it is "
                   "but is no longer used.",
                   btnClientInfoBack);
    CreateDatabaseSelection();
    CreatePdfFolder();
    CreateAutonumber();
    CreateComplete();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewFormHeading(this));
    layout->addWidget(pgcWizard, 1);
    layout->addWidget(lblPageNo);
    resize(560, 440);
    // This comes after the widgets exist so that their captions can be translated together. Texts
    // set later, such as the step number and test results, go through TranslateText one by one.
    TranslateForm(this);
    ShowPage(tabIntroduction);
}

// The stack owns the page and keeps it in order of creation, but navigation goes by page pointer,
// so that order has no effect on the steps.
QWidget* TfrmTeamWorkingWizard::NewPage(const char* Name)
{
    auto* page = new QWidget(pgcWizard);
    page->setObjectName(QLatin1String(Name));
    pgcWizard->addWidget(page);
    return page;
}

void TfrmTeamWorkingWizard::CreateIntroduction()
{
    tabIntroduction = NewPage("tabIntroduction");
    btnIntroductionNext = NewButton(tabIntroduction, "btnIntroductionNext", "Next >");
    btnIntroductionCancel = NewButton(tabIntroduction, "btnIntroductionCancel", "Cancel");
    auto* layout = new QVBoxLayout(tabIntroduction);
    layout->addWidget(NewText(tabIntroduction,
                              "This Wizard lets you work on your Orders together with your "
                              "colleagues by keeping the PROGRAM_NAME Database in a Shared "
                              "Folder on your network.  It tests the Folder before it changes "
                              "anything, and can also share your PDF Customer Orders and your "
                              "Order/Quotation Numbers."));
    AddButtonRow(layout, {btnIntroductionCancel, btnIntroductionNext});
    connect(btnIntroductionNext, &QPushButton::clicked, this,
            [this] { ShowPage(tabServerClient); });
    // Cancel goes through the overridden reject, so it asks for confirmation just as closing the
    // window does.
    connect(btnIntroductionCancel, &QPushButton::clicked, this, &TfrmTeamWorkingWizard::reject);
}

void TfrmTeamWorkingWizard::CreateServerClient()
{
    tabServerClient = NewPage("tabServerClient");
    // Both options have the page as their parent, which makes Qt treat them as one exclusive
    // group. Neither starts checked, so the user has to decide between sharing and joining.
    optServer = NewOption(tabServerClient, "optServer",
                          "I use PROGRAM_NAME on my computer and I would like others to be able to "
                          "work with my Orders.");
    optClient =
        NewOption(tabServerClient, "optClient", "A colleague has already shared their Orders.");
    lnkServerInfo = NewButton(tabServerClient, "lnkServerInfo", "Tell me more..");
    lnkClientInfo = NewButton(tabServerClient, "lnkClientInfo", "Tell me more..");
    for (QPushButton* link : {lnkServerInfo, lnkClientInfo})
        link->setFlat(true);
    btnServerClientBack = NewButton(tabServerClient, "btnServerClientBack", "< Back");
    btnServerClientNext = NewButton(tabServerClient, "btnServerClientNext", "Next >");
    auto* layout = new QVBoxLayout(tabServerClient);
    layout->addWidget(NewText(tabServerClient, "How would you like to work with your team?"));
    // Each option is paired with its own help button, so the two rows are built by the same code.
    for (auto [option, link] : {std::pair{optServer, lnkServerInfo}, {optClient, lnkClientInfo}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(option, 1);
        row->addWidget(link);
        layout->addLayout(row);
    }
    AddButtonRow(layout, {btnServerClientBack, btnServerClientNext});
    connect(lnkServerInfo, &QPushButton::clicked, this, [this] { ShowPage(tabServerInfo); });
    connect(lnkClientInfo, &QPushButton::clicked, this, [this] { ShowPage(tabClientInfo); });
    connect(btnServerClientBack, &QPushButton::clicked, this,
            [this] { ShowPage(tabIntroduction); });
    connect(btnServerClientNext, &QPushButton::clicked, this,
            &TfrmTeamWorkingWizard::btnServerClientNextClick);
}

// Page and Back refer to the caller's member pointers and are filled in here, so one method can
// build both help pages.
void TfrmTeamWorkingWizard::CreateInfoPage(QWidget*& Page, const char* Name, const char* Text,
                                           QPushButton*& Back)
{
    Page = NewPage(Name);
    // Skipping three characters drops the "tab" prefix: tabServerInfo gives btnServerInfoBack. A
    // page name without a prefix of that length would produce a wrong button name.
    Back = NewButton(Page, (QByteArray("btn") + (Name + 3) + "Back").constData(), "< Back");
    auto* layout = new QVBoxLayout(Page);
    layout->addWidget(NewText(Page, Text));
    AddButtonRow(layout, {Back});
    connect(Back, &QPushButton::clicked, this, [this] { ShowPage(tabServerClient); });
}

void TfrmTeamWorkingWizard::CreateDatabaseSelection()
{
    QWidget* page = tabDatabaseSelection = NewPage("tabDatabaseSelection");
    lblDatabaseSelectionTitle = new QLabel(page);
    lblDatabaseSelectionTitle->setObjectName("lblDatabaseSelectionTitle");
    // The text stays empty here because it depends on whether the user shares or joins;
    // btnServerClientNextClick fills it in before the page appears.
    lblDatabaseSelectionText = NewText(page, "");
    lblDatabaseSelectionText->setObjectName("lblDatabaseSelectionText");
    // Chosen through the folder dialog only, so every folder passes the choice's checks.
    txtDatabaseFolderName = NewReadOnlyBox(page, "txtDatabaseFolderName");
    btnDatabaseFolderName = NewButton(page, "btnDatabaseFolderName", "...");
    txtCurrentDatabaseFolder = NewReadOnlyBox(page, "txtCurrentDatabaseFolder");
    panDatabaseTest = NewTestPanel(page, "panDatabaseTest", DatabaseTestCaptions,
                                   "lblDatabaseTestStatus", lblDatabaseTestStatus);
    btnDatabaseSelectionBack = NewButton(page, "btnDatabaseSelectionBack", "< Back");
    btnDatabaseSelectionNext = NewButton(page, "btnDatabaseSelectionNext", "Next >");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblDatabaseSelectionTitle);
    layout->addWidget(lblDatabaseSelectionText);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtDatabaseFolderName, 1);
    folderRow->addWidget(btnDatabaseFolderName);
    layout->addLayout(folderRow);
    layout->addWidget(NewText(page, "Current Database Location:"));
    layout->addWidget(txtCurrentDatabaseFolder);
    layout->addWidget(panDatabaseTest);
    AddButtonRow(layout, {btnDatabaseSelectionBack, btnDatabaseSelectionNext});
    connect(btnDatabaseFolderName, &QPushButton::clicked, this,
            &TfrmTeamWorkingWizard::txtDatabaseFolderNameDialogExecute);
    connect(btnDatabaseSelectionBack, &QPushButton::clicked, this,
            [this] { ShowPage(tabServerClient); });
    connect(btnDatabaseSelectionNext, &QPushButton::clicked, this,
            &TfrmTeamWorkingWizard::btnDatabaseSelectionNextClick);
}

void TfrmTeamWorkingWizard::CreatePdfFolder()
{
    QWidget* page = tabPDFFolder = NewPage("tabPDFFolder");
    optSharedPDF = NewOption(page, "optSharedPDF",
                             "Yes, I would like to let others see my PDF Customer Orders by saving "
                             "them to the Shared Database Folder.");
    optLocalPDF = NewOption(page, "optLocalPDF",
                            "No, please keep my PDF Customer Order Folder settings the same as "
                            "they are currently.");
    chkTransferOrderPDF = new QCheckBox(
        "I would also like to transfer my existing Order PDF's to the Shared Database Folder.",
        page);
    chkTransferOrderPDF->setObjectName("chkTransferOrderPDF");
    // Transfer is ticked beforehand, but it counts only with the shared option, because the local
    // choice leaves the page without running the tests.
    chkTransferOrderPDF->setChecked(true);
    txtCurrentPDFFolder = NewReadOnlyBox(page, "txtCurrentPDFFolder");
    panPDFFolderTests = NewTestPanel(page, "panPDFFolderTests", PdfTestCaptions, "lblPDFTestStatus",
                                     lblPDFTestStatus);
    btnPDFFolderBack = NewButton(page, "btnPDFFolderBack", "< Back");
    btnPDFFolderNext = NewButton(page, "btnPDFFolderNext", "Next >");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText(page, "Would you like to save your PDF Customer Orders in the "
                                    "Shared Database Folder?"));
    layout->addWidget(optSharedPDF);
    layout->addWidget(chkTransferOrderPDF);
    layout->addWidget(optLocalPDF);
    layout->addWidget(NewText(page, "Current PDF Customer Order Folder:"));
    layout->addWidget(txtCurrentPDFFolder);
    layout->addWidget(panPDFFolderTests);
    AddButtonRow(layout, {btnPDFFolderBack, btnPDFFolderNext});
    connect(btnPDFFolderNext, &QPushButton::clicked, this,
            &TfrmTeamWorkingWizard::btnPDFFolderNextClick);
}

void TfrmTeamWorkingWizard::CreateAutonumber()
{
    QWidget* page = tabAutonumber = NewPage("tabAutonumber");
    optPOServer = NewOption(page, "optPOServer",
                            "Yes, I would like to share my Internal Order/Quotation Number "
                            "settings with my team.");
    optPOClient = NewOption(page, "optPOClient",
                            "No, I would like to keep my Internal Order/Quotation Number settings "
                            "separate.");
    // Sharing the numbers is the preset answer, unlike on the PDF page, where the user must pick
    // one.
    optPOServer->setChecked(true);
    txtCurrentPONumberFolder = NewReadOnlyBox(page, "txtCurrentPONumberFolder");
    btnAutonumberBack = NewButton(page, "btnAutonumberBack", "< Back");
    btnAutonumberNext = NewButton(page, "btnAutonumberNext", "Next >");

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(optPOServer);
    layout->addWidget(optPOClient);
    layout->addWidget(NewText(page, "Current Shared Number Folder:"));
    layout->addWidget(txtCurrentPONumberFolder);
    AddButtonRow(layout, {btnAutonumberBack, btnAutonumberNext});
    connect(btnAutonumberNext, &QPushButton::clicked, this,
            &TfrmTeamWorkingWizard::btnAutonumberNextClick);
}

void TfrmTeamWorkingWizard::CreateComplete()
{
    QWidget* page = tabComplete = NewPage("tabComplete");
    btnCompleteBack = NewButton(page, "btnCompleteBack", "< Back");
    btnFinish = NewButton(page, "btnFinish", "Finish");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewText(page, "Your Networking and Sharing settings are complete.  Press "
                                    "'Finish' and PROGRAM_NAME will load your Orders from the "
                                    "Shared Folder."));
    AddButtonRow(layout, {btnCompleteBack, btnFinish});
    connect(btnFinish, &QPushButton::clicked, this, &TfrmTeamWorkingWizard::btnFinishClick);
    // Once the database has moved there is no way back.
    for (QPushButton* back : {btnPDFFolderBack, btnAutonumberBack, btnCompleteBack})
        back->setEnabled(false);
}

// --- pages -------------------------------------------------------------------------------

void TfrmTeamWorkingWizard::showEvent(QShowEvent* Event)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Resetting on those would throw the user back to step 1 in the middle of the
    // wizard.
    if (!Event->spontaneous())
        FormShow();
    QDialog::showEvent(Event);
}

// Clears the state left by an earlier showing of the same dialog object. Completed in particular
// must be false again, or the next run could be closed without a question.
void TfrmTeamWorkingWizard::FormShow()
{
    Completed = false;
    TestsRunning = false;
    DatabaseMoved_ = false;
    txtDatabaseFolderName->clear();
    UncheckBoth(optServer, optClient);
    ShowPage(tabIntroduction);
}

void TfrmTeamWorkingWizard::ShowPage(QWidget* Page)
{
    pgcWizard->setCurrentWidget(Page);
    // Step 2 is the default because three pages share it: the choice between sharing and joining
    // and its two help pages.
    int step = 2;
    if (Page == tabIntroduction)
        step = 1;
    else if (Page == tabDatabaseSelection)
        step = 3;
    else if (Page == tabPDFFolder)
        step = 4;
    else if (Page == tabAutonumber)
        step = 5;
    else if (Page == tabComplete)
        step = 6;
    lblPageNo->setText(TranslateText("Step %1 of 6").arg(step));
    // Entry code runs after the page switch and on each visit, so the boxes show the values that
    // the preceding steps have just set.
    if (Page == tabPDFFolder)
        tabPDFFolderEnter();
    else if (Page == tabAutonumber)
        tabAutonumberEnter();
    else if (Page == tabComplete)
        tabCompleteEnter();
}

// Prepares the folder page for the chosen role before checking that a role was chosen. This does
// no harm, since the page is not shown until that check passes.
void TfrmTeamWorkingWizard::btnServerClientNextClick()
{
    lblDatabaseSelectionTitle->setText(TranslateText("Select the Database Shared Folder"));
    lblDatabaseSelectionText->setText(
        TranslateText(optServer->isChecked()
                          ? "Please select the Shared Folder you wish to copy the PROGRAM_NAME "
                            "Database to."
                          : "Please select the Shared Folder that the PROGRAM_NAME Database is "
                            "located in.") +
        "\r\n\r\n" +
        TranslateText("When you have selected your Folder, PROGRAM_NAME will test it to ensure "
                      "that it can access it correctly and will then set the Database Location "
                      "to that Folder."));
    // A folder checked for the other choice is chosen again.
    const bool keep = QFileInfo(txtDatabaseFolderName->text()).isDir() &&
                      FolderCheckedForServer_ == optServer->isChecked();
    // On a first visit the box is empty, which is no directory, so keep is false. A folder picked
    // for sharing is also dropped when the user goes back and picks joining, because the two roles
    // have different checks.
    if (!keep)
        txtDatabaseFolderName->clear();
    // Without a kept folder, Next stays disabled until the folder dialog accepts one.
    btnDatabaseSelectionNext->setEnabled(keep);
    panDatabaseTest->hide();
    // RunDatabaseTests decides from optServer alone whether to copy, so going on with neither
    // option checked would be treated as joining.
    if (!optServer->isChecked() && !optClient->isChecked()) {
        ShowMessageDialog(
            TranslateText("Please make a selection before preceeding with the Wizard."),
            miInformation, mbOK, this);
        return;
    }
    txtCurrentDatabaseFolder->setText(DatabaseLocation);
    ShowPage(tabDatabaseSelection);
}

// Puts the chosen folder in the box first and checks it afterwards; a check that fails empties the
// box again through refuse.
void TfrmTeamWorkingWizard::txtDatabaseFolderNameDialogExecute()
{
    QFileDialog dialog(this, TranslateText("Select Database Shared Folder"));
    dialog.setObjectName("dlgDatabaseFolder");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const std::optional<QString> chosen = AskFileName(dialog, {.Kind = TFileKind::SharedFolder});
    // Without a choice, the earlier folder and the state of the Next button stay as they were.
    if (!chosen)
        return;
    const QString folder = UserFolders::WithTrailingSlash(*chosen);
    const bool server = optServer->isChecked();
    txtDatabaseFolderName->setText(folder);
    // Records the role this folder was checked for, which btnServerClientNextClick compares when
    // the user comes back to this page.
    FolderCheckedForServer_ = server;

    // Leaves the page as if no folder had been chosen, so a refused folder cannot reach the tests.
    auto refuse = [this](const char* Text) {
        ShowMessageDialog(TranslateText(Text), miWarning, mbOK, this);
        txtDatabaseFolderName->clear();
        btnDatabaseSelectionNext->setEnabled(false);
    };
    // Another spelling of the folder or a link to it is the same folder.
    if (SameFile(folder, DatabaseFolder())) {
        // Sharing into the current folder would copy the database onto itself, so it is refused.
        // Joining the folder already in use changes nothing, so the user is told and may go on.
        if (server) {
            refuse("You have selected the same Folder that your PROGRAM_NAME Database is "
                   "currently located in.  Please choose a different Folder for the Shared "
                   "Folder.");
            return;
        }
        ShowMessageDialog(TranslateText("You have selected the same Folder that your "
                                        "PROGRAM_NAME Database is currently located in.  Your "
                                        "Shared Folder will not be changed."),
                          miInformation, mbOK, this);
    }
    // Joining needs a database that already exists. When sharing, the file may be absent, because
    // TestCopyDatabase creates it.
    if (!server && !QFileInfo(folder + DatabaseFileName).isFile()) {
        refuse("PROGRAM_NAME was unable to find an Orders Database in the Folder you have "
               "selected.  Please check the Shared Folder location of the Database you wish to "
               "use.");
        return;
    }
    btnDatabaseSelectionNext->setEnabled(QFileInfo(folder).isDir());
}

// Runs the tests and moves on only if they all pass. After a failure the page stays open with Next
// enabled, so the user can correct the permissions and try again.
void TfrmTeamWorkingWizard::btnDatabaseSelectionNextClick()
{
    btnDatabaseSelectionNext->setEnabled(false);
    btnDatabaseSelectionBack->setEnabled(false);
    // Set before the tests because they let events through; while it is true, FormCloseQuery
    // refuses to close the dialog.
    TestsRunning = true;
    const bool passed = RunDatabaseTests();
    if (passed) {
        // The shared setting is switched on and saved only after the whole list has passed, not as
        // soon as the connection has moved.
        Settings_.SharedDatabase = true;
        Hooks_.SaveSettings();
        ShowMessageDialog(TranslateText("The Database Access Tests have completed successfully!"),
                          miInformation, mbOK, this);
        LoadOrderNumbering(Settings_, this);
    } else {
        ShowMessageDialog(
            TranslateText("A problem occurred while attempting the Database Access Tests.  "
                          "Please check the Permissions on your Shared Database Folder and "
                          "ensure that it can be accessed normally.  Press 'Next' again to "
                          "reattempt the tests.") +
                UnwritableDatabaseNote(),
            miError, mbOK, this);
    }
    TestsRunning = false;
    panDatabaseTest->hide();
    btnDatabaseSelectionNext->setEnabled(true);
    btnDatabaseSelectionBack->setEnabled(true);
    // Leaving the page waits until TestsRunning is cleared and the buttons are restored, so the
    // next page starts from a settled state.
    if (passed)
        GoOnAfterDatabaseTests();
}

// The PDF page makes sense only when orders are saved as PDFs automatically; otherwise it is
// skipped.
void TfrmTeamWorkingWizard::GoOnAfterDatabaseTests()
{
    if (Settings_.AutoSaveOrderPDF)
        ShowPage(tabPDFFolder);
    else
        GoOnAfterPdfFolder();
}

void TfrmTeamWorkingWizard::GoOnAfterPdfFolder()
{
    // The numbering page appears if order numbers or quotation numbers are generated. With
    // automatic PDFs off and just GenerateQuoteNo on, the wizard goes from step 3 to step 5; with
    // all three off, it goes straight to step 6.
    ShowPage(Settings_.GenerateInternalOrderNo || Settings_.GenerateQuoteNo ? tabAutonumber
                                                                            : tabComplete);
}

void TfrmTeamWorkingWizard::tabPDFFolderEnter()
{
    txtCurrentPDFFolder->setText(PdfFolder);
    // A successful PDF run leaves Next disabled, so it has to be enabled again here for when the
    // page is next entered.
    btnPDFFolderNext->setEnabled(true);
    panPDFFolderTests->hide();
}

void TfrmTeamWorkingWizard::btnPDFFolderNextClick()
{
    if (!optSharedPDF->isChecked() && !optLocalPDF->isChecked()) {
        ShowMessageDialog(TranslateText("Please select an Option before continuing."),
                          miInformation, mbOK, this);
        return;
    }
    // Keeping the local folder needs no tests and leaves PdfFolder unchanged, but the order
    // numbering is still loaded before the next page, as it is after a successful run.
    if (optLocalPDF->isChecked()) {
        LoadOrderNumbering(Settings_, this);
        GoOnAfterPdfFolder();
        return;
    }
    btnPDFFolderNext->setEnabled(false);
    TestsRunning = true;
    const bool passed = RunPdfFolderTests();
    if (passed) {
        ShowMessageDialog(TranslateText("The Shared Customer Order PDF Folder Tests have "
                                        "completed successfully!"),
                          miInformation, mbOK, this);
        LoadOrderNumbering(Settings_, this);
    } else {
        ShowMessageDialog(
            TranslateText("A problem occurred while attempting the Shared Customer Order PDF "
                          "Folder Tests.  Please check the Permissions on your Shared Database "
                          "Folder and ensure that it and all Subfolders can be accessed "
                          "normally.  Press 'Next' again to reattempt the tests."),
            miError, mbOK, this);
        // Enabled again only after a failure. After success the page is left at once, and
        // tabPDFFolderEnter restores the button on the next visit.
        btnPDFFolderNext->setEnabled(true);
    }
    TestsRunning = false;
    panPDFFolderTests->hide();
    if (passed)
        GoOnAfterPdfFolder();
}

void TfrmTeamWorkingWizard::tabAutonumberEnter()
{
    txtCurrentPONumberFolder->setText(Settings_.UseSharedPONumbers ? SharedNumbersFolder
                                                                   : TranslateText("Not Shared"));
}

void TfrmTeamWorkingWizard::btnAutonumberNextClick()
{
    if (!optPOServer->isChecked() && !optPOClient->isChecked()) {
        ShowMessageDialog(TranslateText("Please make a selection before continuing."),
                          miInformation, mbOK, this);
        return;
    }
    // Must be set before SaveOrderNumbering, which receives these settings.
    Settings_.UseSharedPONumbers = optPOServer->isChecked();
    // The numbers are kept beside the shared database: a SharedDatabasePath of
    // S:/Team/TarnwellQuillmark.mdb gives S:/Team/ as the folder. If the user keeps separate
    // numbers, the previous folder value is left alone.
    if (Settings_.UseSharedPONumbers)
        SharedNumbersFolder =
            UserFolders::WithTrailingSlash(QFileInfo(SharedDatabasePath).absolutePath());
    SaveOrderNumbering(Settings_, true, this);
    ShowPage(tabComplete);
}

void TfrmTeamWorkingWizard::tabCompleteEnter()
{
    // From here on the dialog closes without a question, because the choices have been made.
    Completed = true;
}

void TfrmTeamWorkingWizard::btnFinishClick()
{
    // Goes straight to done and so passes by the confirmation in reject. The result mrYes tells a
    // finished wizard from one that was cancelled.
    done(mrYes);
}

// --- closing -----------------------------------------------------------------------------

bool TfrmTeamWorkingWizard::FormCloseQuery()
{
    // The order of these checks matters: a completed wizard closes at once, a running test blocks
    // closing without a message, and only otherwise is the user asked.
    if (Completed)
        return true;
    if (TestsRunning)
        return false;
    return ShowMessageDialog(
               TranslateText("Are you sure you want to close the Networking and Sharing Wizard?"),
               miQuestion, mbYesNo, this) == mrYes;
}

// Qt sends both the Escape key and the window's close button through reject, so this override puts
// them under the same check as the Cancel button.
void TfrmTeamWorkingWizard::reject()
{
    if (FormCloseQuery())
        done(mrCancel);
}

void TfrmTeamWorkingWizard::done(int Result)
{
    // The window's orders still come from the database the connection left, and the PDF
    // folder and numbering chosen since the tests live only in memory until saved.
    if (DatabaseMoved_) {
        // Cleared before the hooks run, so a second call of done does not save and restart again.
        // The result plays no part: cancelling after the database has moved also needs the reload.
        DatabaseMoved_ = false;
        Hooks_.SaveSettings();
        Hooks_.RestartDeferredStart();
    }
    QDialog::done(Result);
}

// --- tests -------------------------------------------------------------------------------

void TfrmTeamWorkingWizard::ShowStatus(QLabel* Status, const char* Text, const QColor& Colour)
{
    Status->setText(TranslateText(Text));
    // A label draws its text in the WindowText colour of its palette. Changing a copy of the
    // label's own palette leaves its other colours as they are.
    QPalette palette = Status->palette();
    palette.setColor(QPalette::WindowText, Colour);
    Status->setPalette(palette);
}

// Runs the steps in order and stops testing at the first failure. If the second of seven fails,
// the first shows Passed, the second Failed, and the later ones Not Tested, except those that do
// not apply, which keep N/A. A step that does not apply does not count as a failure.
bool TfrmTeamWorkingWizard::RunTests(const std::vector<TTestStep>& Steps)
{
    const QColor plain = QPalette().color(QPalette::WindowText);
    // Every row is reset first, so results from an earlier attempt do not stand beside those of
    // the new one.
    for (const TTestStep& step : Steps)
        ShowStatus(step.Status, step.Applies ? "Please Wait..." : "N/A", plain);
    LetMessagesThrough();
    bool passed = true;
    for (const TTestStep& step : Steps) {
        if (!step.Applies)
            continue;
        if (!passed) {
            ShowStatus(step.Status, "Not Tested", plain);
            continue;
        }
        passed = step.Run();
        ShowStatus(step.Status, passed ? "Passed" : "Failed", passed ? Green : Red);
        // Lets each result appear before the next step, which may take a while, begins.
        LetMessagesThrough();
    }
    return passed;
}

// The trailing slash lets callers append a file name directly.
QString TfrmTeamWorkingWizard::ChosenFolder() const
{
    return UserFolders::WithTrailingSlash(txtDatabaseFolderName->text());
}

QString TfrmTeamWorkingWizard::ChosenDatabase() const
{
    return ChosenFolder() + DatabaseFileName;
}

QString TfrmTeamWorkingWizard::UnwritableDatabaseNote() const
{
    const QString database = ChosenDatabase();
    const TDatabaseAccess access = CheckDatabaseAccess(database);
    // A path is added in just one case: the database file exists and its folder can be written to,
    // but the file itself cannot. The general message speaks of folder permissions, which would
    // not lead the user to that file.
    if (!QFileInfo(database).isFile() || !access.FolderWritable || access.FileWritable)
        return {};
    return "\r\n\r\n" + QDir::toNativeSeparators(database);
}

// Follows DatabaseLocation, so the answer changes during the wizard: before TestUpdateDatabaseLink
// it is the user's old folder, afterwards the shared one.
QString TfrmTeamWorkingWizard::DatabaseFolder()
{
    return UserFolders::WithTrailingSlash(QFileInfo(DatabaseLocation).absolutePath());
}

// The steps build on each other: the folder must take files before the database is copied there,
// and the copy must be usable before the live connection is switched to it.
bool TfrmTeamWorkingWizard::RunDatabaseTests()
{
    panDatabaseTest->show();
    const auto& s = lblDatabaseTestStatus;
    return RunTests({{s[0], true,
                      [this] {
                          return TestFileCreation();
                      }},
                     {s[1], true,
                      [this] {
                          return TestFileWrite();
                      }},
                     {s[2], true,
                      [this] {
                          return TestFileRead();
                      }},
                     {s[3], optServer->isChecked(),
                      [this] {
                          // Runs only when sharing. A joining user sees N/A here and goes on to
                          // test the colleague's file.
                          return TestCopyDatabase();
                      }},
                     {s[4], true,
                      [this] {
                          return TestAccessDatabase();
                      }},
                     {s[5], true,
                      [this] {
                          return TestUpdateDatabaseLink();
                      }},
                     {s[6], true, [this] {
                          // Has to follow the link update, because the backup folder is placed
                          // under DatabaseFolder, which by then is the shared folder.
                          return TestCreateBackupFolder();
                      }}});
}

bool TfrmTeamWorkingWizard::TestFileCreation()
{
    const QString file = ChosenFolder() + TestFileName;
    // An earlier run that stopped before TestFileRead may have left the file behind. Removing it
    // first means that finding it below shows this run could create it.
    QFile::remove(file);
    QFile created(file);
    created.open(QIODevice::WriteOnly);
    created.close();
    // The result of opening is not needed, because the presence of the file on disk decides the
    // test.
    return QFileInfo(file).isFile();
}

bool TfrmTeamWorkingWizard::TestFileWrite()
{
    // A number from 0 to 99998, since the upper bound is excluded. Reading the same number back
    // shows that the content comes from this run.
    TestNumber = QString::number(QRandomGenerator::global()->bounded(99999));
    QFile file(ChosenFolder() + TestFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = TestNumber.toLatin1() + "\r\n";
    // Writing alone may just fill a buffer. Flushing passes the data on to the system, so a full
    // disk or a lost connection shows up in this test rather than later.
    const bool written = file.write(line) == line.size() && file.flush();
    file.close();
    // Checked after closing, so that an error while closing the file also fails the test.
    return written && file.error() == QFileDevice::NoError;
}

bool TfrmTeamWorkingWizard::TestFileRead()
{
    QFile file(ChosenFolder() + TestFileName);
    QString line;
    bool read = false;
    if (file.open(QIODevice::ReadOnly)) {
        read = file.size() > 0;
        // The write test ends the line with a carriage return and line feed; trimming removes them
        // so that the bare number can be compared with TestNumber.
        line = QString::fromLatin1(file.readLine()).trimmed();
        file.close();
    }
    // Deletion is tried even when reading failed, so that the scratch file does not stay in the
    // shared folder. It is also part of the test, because the folder must allow files to be
    // removed.
    const bool removed = file.remove();
    return read && line == TestNumber && removed;
}

bool TfrmTeamWorkingWizard::TestCopyDatabase()
{
    const QString source = BackedUpDatabase();
    const QString target = ChosenDatabase();
    // Without a source there is nothing to copy, and if source and target are the same file, the
    // copy would overwrite what it reads from.
    if (!QFileInfo(source).isFile() || SameFile(source, target))
        return false;
    // Perhaps a colleague's shared database: it goes only when the user says so.
    if (QFileInfo::exists(target) &&
        ShowMessageDialog(
            TranslateText(
                "The Folder you have selected already contains a PROGRAM_NAME Database:") +
                "\r\n\r\n" + target + "\r\n\r\n" +
                TranslateText("Do you wish to replace it with your Database?"),
            miWarning, mbYesNo, this) != mrYes)
        return false;
    // The online backup copies a consistent database while the connection stays open.
    return BackupDatabaseFile(source, target) && QFileInfo(target).isFile();
}

bool TfrmTeamWorkingWizard::TestAccessDatabase()
{
    // Checks the chosen file while the program is still connected to its previous database. A
    // failure here stops the run before the live connection is touched.
    return CheckDatabaseChangeable(ChosenDatabase());
}

// Switches the running program to the shared database, or puts everything back if the new
// connection fails.
bool TfrmTeamWorkingWizard::TestUpdateDatabaseLink()
{
    const QString shared = ChosenDatabase();
    // These checks come before disconnecting. The current database must exist as well, because it
    // is what the method falls back to.
    if (!dmOrders || !QFileInfo(shared).isFile() || !QFileInfo(DatabaseLocation).isFile())
        return false;
    const QString previous = DatabaseLocation;
    // Both paths are remembered separately, because they need not be equal before the switch and a
    // failed attempt must restore each to its own value.
    const QString previousShared = SharedDatabasePath;
    // The old connection is closed before the link is redirected, so that Connect starts afresh on
    // the new file.
    dmOrders->Disconnect();
    Link_.SetDatabaseConnection(shared);
    DatabaseLocation = shared;
    SharedDatabasePath = shared;
    if (dmOrders->Connect(shared)) {
        // Tells done that the orders on screen come from the database just left and have to be
        // reloaded when the dialog closes.
        DatabaseMoved_ = true;
        return true;
    }
    // Back to the database in use, under the names it had.
    Link_.SetDatabaseConnection(previous);
    DatabaseLocation = previous;
    SharedDatabasePath = previousShared;
    // If even the previous database cannot be opened again, the program has no orders connection
    // left, so the user is asked to restart it. The test counts as failed in either case.
    if (!dmOrders->Connect(previous))
        ShowMessageDialog(
            TranslateText("An error occurred while updating the PROGRAM_NAME ADO Link that "
                          "PROGRAM_NAME was unable to recover from.  Please restart PROGRAM_NAME "
                          "and if problems occur contact Support."),
            miError, mbOK, this);
    return false;
}

bool TfrmTeamWorkingWizard::TestCreateBackupFolder()
{
    const QString folder = DatabaseFolder() + "BackupDatabases";
    // mkpath also succeeds when the folder already exists, so a repeated run or a second user
    // joining the same folder passes.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return false;
    // The backup location changes only once the folder is known to exist, so a failure keeps the
    // earlier one. The setting below is saved by btnDatabaseSelectionNextClick after the run has
    // passed.
    DatabaseBackupLocation = folder;
    Settings_.SharedDatabaseBackup = true;
    return true;
}

// The steps share SharedPdfFolder_ and the old and new folder globals: the first deals with
// creating the folder, the second makes it the current one, and the third moves the existing
// files.
bool TfrmTeamWorkingWizard::RunPdfFolderTests()
{
    panPDFFolderTests->show();
    const auto& s = lblPDFTestStatus;
    return RunTests({{s[0], true,
                      [this] {
                          return TestCreatePdfFolder();
                      }},
                     {s[1], true,
                      [this] {
                          return TestPdfSaving();
                      }},
                     {s[2], chkTransferOrderPDF->isChecked(), [this] {
                          return TestTransferPdfs();
                      }}});
}

bool TfrmTeamWorkingWizard::TestCreatePdfFolder()
{
    // The database link has been switched by this point, so DatabaseFolder gives the shared folder
    // and the PDFs end up beside the shared database.
    return CreateSharedPdfFolder(DatabaseFolder(), SharedPdfFolder_);
}

bool TfrmTeamWorkingWizard::TestPdfSaving()
{
    // Saving a trial PDF comes first, so a folder that cannot take one leaves the current PDF
    // folder unchanged.
    if (!SaveTestPdf(SharedPdfFolder_))
        return false;
    // A second attempt keeps the folder the PDFs came from.
    if (!SameFile(PdfFolder, SharedPdfFolder_))
        OldPdfFolder = PdfFolder;
    NewPdfFolder = SharedPdfFolder_;
    // The switch holds even if the transfer then fails. Say PdfFolder was C:/Pdf/: the first run
    // stores that in OldPdfFolder. On a second run PdfFolder is already the shared folder, so
    // OldPdfFolder still holds C:/Pdf/ and the transfer starts from there again.
    PdfFolder = SharedPdfFolder_;
    return true;
}

bool TfrmTeamWorkingWizard::TestTransferPdfs()
{
    // Replaces the general waiting text, because copying many PDFs can take much longer than the
    // other steps. Events must be let through before the copying starts, or the new text would not
    // be painted in time.
    ShowStatus(lblPDFTestStatus[2], "Copying... Please Wait",
               QPalette().color(QPalette::WindowText));
    LetMessagesThrough();
    // Nothing to move when the PDFs were in the shared folder already.
    return OldPdfFolder.isEmpty() || TransferOrderPdfs(OldPdfFolder, NewPdfFolder, this);
}
