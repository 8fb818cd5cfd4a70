/*
 * Lets the user pick an ACT! database, opens it through the automation object, and copies its
 * contacts one by one into the customers. Choosing a file runs OpenActDatabase, which creates the
 * database object, logs in when it is multi-user, then shows its versions and contact count. The
 * opened object stays in ActDatabase until btnFinishClick imports from it and closes it, so
 * opening has to come before importing. Opening steps report a TOpening that is turned into a
 * message in one place, and import steps report the number of the contact they stopped at.
 * Importing_ keeps the window from closing while events are processed during the run.
 */
#include "uImportFromACT.h"

#include "catalogue/uActContact.h"
#include "catalogue/uActDatabaseLogin.h"
#include "catalogue/uActMessages.h"
#include "catalogue/uCustomerDialog.h"
#include "catalogue/uDuplicateContactFound.h"
#include "core/uFileDialogs.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "mainwindow/uCustomerLookups.h"
#include "mainwindow/uScopeGuards.h"
#include "WindowRules.h"

#include <optional>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kept in English and translated where it is shown, by both OpenActDatabase and LogIn.
const char FailedToOpen[] = "Failed to Open";

// The current contact's fields, as ACT! gives them.
bool ReadContact(TActContacts& Contacts, TCustomerDetails& Contact)
{
    // The field reader gets a callback that fetches one field by its id from the contact the list
    // stands on, so the caller must have moved to a contact and tested for the end first. A failed
    // read comes back only as false.
    return ReadActContactFields([&Contacts](int FieldId) { return Contacts.Data(FieldId); },
                                Contact)
        .Ok();
}

// A new customer never lacks a company or a contact name.
TCustomerDetails AsNewCustomer(TCustomerDetails Contact)
{
    // Used only on the way to AddImported; a replacement passes the contact as it was read. The
    // duplicate search runs before this, so it sees the contact's own company name and not the "."
    // put in here.
    if (Contact.CompanyName.isEmpty())
        Contact.CompanyName = ".";
    if (Contact.FullName.isEmpty())
        Contact.FullName = "Sales";
    Contact.AccountNumber = ".";
    return Contact;
}

// The versions and counts come from the contact database: shown as read.
QLabel* NamedLabel(QWidget* Parent, const char* Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(Name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Automation, Login and Duplicate are kept as references and not owned, so they must outlive this
// window.
TfrmImportFromACT::TfrmImportFromACT(const TActAutomation& Automation, TfrmActDatabaseLogin& Login,
                                     TfrmDuplicateContactFound& Duplicate, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(NamedLabel(this, "imgLogo"))
    , ElEdit1(new QLineEdit(this))
    , ElSpeedButton1(new QToolButton(this))
    , lblSuppliersCount(NamedLabel(this, "lblSuppliersCount"))
    , lblACTVersion(NamedLabel(this, "lblACTVersion"))
    , lblACTOLEVersion(NamedLabel(this, "lblACTOLEVersion"))
    , lblDatabaseVersion(NamedLabel(this, "lblDatabaseVersion"))
    , lblStatus(NamedLabel(this, "lblStatus"))
    , pbar1(new QProgressBar(this))
    , btnHelp(new QPushButton("&Help", this))
    , btnFinish(new QPushButton("Import", this))
    , btnCancel(new QPushButton("Cancel", this))
    , Automation_(Automation)
    , Login_(Login)
    , Duplicate_(Duplicate)
{
    setObjectName("frmImportFromACT");
    setWindowTitle("Import Customers from ACT!");
    PaintFormWhite(this);
    ElEdit1->setObjectName("ElEdit1");
    ElEdit1->setReadOnly(true);
    ElSpeedButton1->setObjectName("ElSpeedButton1");
    ElSpeedButton1->setText("...");
    pbar1->setObjectName("pbar1");
    pbar1->hide();
    btnHelp->setObjectName("btnHelp");
    btnFinish->setObjectName("btnFinish");
    btnCancel->setObjectName("btnCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise. With Help and Cancel taken
    // out, Enter goes to Import even when one of them has the focus.
    btnHelp->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* header = new QHBoxLayout;
    auto* heading = new QLabel("Import Customers from ACT!", this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    header->addWidget(heading, 1);
    header->addWidget(imgLogo);

    auto* file = new QHBoxLayout;
    file->addWidget(ElEdit1, 1);
    file->addWidget(ElSpeedButton1);
    auto* details = new QFormLayout;
    details->addRow(new QLabel("Database File (*.dbf)", this), file);
    details->addRow(new QLabel("Customers Count", this), lblSuppliersCount);
    details->addRow(new QLabel("ACT! Version", this), lblACTVersion);
    details->addRow(new QLabel("ACT! OLE Version", this), lblACTOLEVersion);
    details->addRow(new QLabel("Database Version", this), lblDatabaseVersion);
    details->addRow(new QLabel("Status", this), lblStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnFinish);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(details);
    layout->addWidget(pbar1);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Import follows the path: setting one enables the button, clearing it disables the button.
    connect(ElEdit1, &QLineEdit::textChanged, this,
            [this](const QString& Text) { btnFinish->setEnabled(!Text.isEmpty()); });
    connect(ElSpeedButton1, &QToolButton::clicked, this, &TfrmImportFromACT::ElSpeedButton1Click);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmImportFromACT::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmImportFromACT::reject);
    WindowRules::SetEscapeButton(*this, *btnCancel);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // textChanged does not fire for an edit that starts out empty, so the first state is set by
    // hand.
    btnFinish->setEnabled(false);
    // Comes last, when the title and the captions are all in place.
    TranslateForm(this);
}

TfrmImportFromACT::~TfrmImportFromACT() = default;

void TfrmImportFromACT::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Going on would wipe the details of the database that is open.
    if (Event->spontaneous())
        return;
    LoadSmallLogo(imgLogo);
    // The window can be shown more than once, so the values of the last database are cleared each
    // time.
    for (QLabel* value :
         {lblSuppliersCount, lblACTVersion, lblACTOLEVersion, lblDatabaseVersion, lblStatus})
        value->clear();
    btnFinish->setEnabled(!ElEdit1->text().isEmpty());
}

// The title bar's close and Escape reach here too.
void TfrmImportFromACT::reject()
{
    // ImportEach processes events between contacts, so a click on Cancel can arrive in the middle
    // of a run. Closing then would end the dialog under the loop that still uses it.
    if (Importing_)
        return;
    // QDialog::reject would give 0, but callers of this window expect mrCancel.
    done(mrCancel);
}

void TfrmImportFromACT::ElSpeedButton1Click()
{
    QFileDialog dialog(this, TranslateText("Select an ACT! database to Import"), QString(),
                       TranslateText("ACT! Databases (*.dbf)"));
    dialog.setObjectName("odlg1");
    dialog.setFileMode(QFileDialog::ExistingFile);
    const std::optional<QString> chosen = AskFileName(dialog, {.Kind = TFileKind::ActDatabase});
    // Leaving the file dialog without a choice keeps the path and the open database as they were.
    if (!chosen)
        return;
    // Must come before opening, since OpenDatabase and ShowOpeningFailure both read the path from
    // this edit.
    ElEdit1->setText(*chosen);
    if (OpenActDatabase()) {
        btnFinish->setEnabled(true);
    } else {
        // A path that did not open is not kept, so Import cannot be pressed for it.
        ElEdit1->clear();
        btnFinish->setEnabled(false);
    }
}

bool TfrmImportFromACT::OpenActDatabase()
{
    const TOpening opening = OpenDatabase();
    if (opening == TOpening::Opened)
        return true;
    // A database that was created but failed at a later step is dropped here, before the message
    // is shown. ImportContacts takes a null ActDatabase to mean there is nothing to read.
    ActDatabase.reset();
    lblStatus->setText(TranslateText(FailedToOpen));
    ShowOpeningFailure(opening);
    return false;
}

// Runs the steps in order and returns at the first that does not succeed, leaving the clean-up and
// most of the messages to OpenActDatabase. LogIn shows its own messages.
TfrmImportFromACT::TOpening TfrmImportFromACT::OpenDatabase()
{
    // Releases the database opened before, so that two are not held at once.
    ActDatabase.reset();
    lblStatus->setText(TranslateText("Checking..."));
    {
        // The inner block ends the busy cursor before the login dialog can appear.
        const TBusyCursor busy;
        // Gives the "Checking..." status a chance to be painted before the calls below hold up the
        // event loop.
        QCoreApplication::processEvents();
        TActResult<std::unique_ptr<TActDatabase>> created = Automation_.CreateDatabase();
        // Only the creation step can tell that ACT! is not installed; each later failure counts as
        // CallFailed.
        if (!created.Ok())
            return created.Status.NotInstalled() ? TOpening::NotInstalled : TOpening::CallFailed;
        ActDatabase = std::move(created.Value);
        if (!ActDatabase->Open(ElEdit1->text()).Ok())
            return TOpening::CallFailed;
        QCoreApplication::processEvents();
    }
    const TActResult<bool> multiUser = ActDatabase->IsMultiUser();
    if (!multiUser.Ok())
        return TOpening::CallFailed;
    // A single-user database skips the login and goes straight to its details.
    if (multiUser.Value) {
        const TOpening login = LogIn();
        if (login != TOpening::Opened)
            return login;
    }
    return ShowDatabase();
}

TfrmImportFromACT::TOpening TfrmImportFromACT::LogIn()
{
    // Names and passwords from an earlier database are not carried over if the user cancels this
    // time.
    ActUserName.clear();
    ActPassword.clear();
    if (ShowModalForm(&Login_) != mrOK) {
        lblStatus->setText(TranslateText(FailedToOpen));
        ShowMessageDialog(
            TranslateText("The selected ACT! Database requires a User name and Password before it "
                          "can be imported.\r\n\r\nPlease try to open the Database again and "
                          "enter your User name and Password."),
            miWarning, mbOK, this);
        // Refused tells ShowOpeningFailure to stay silent, because the user has just had the
        // message above.
        return TOpening::Refused;
    }
    ActUserName = Login_.txtUsername->text();
    ActPassword = Login_.txtPassword->text();
    if (!ActDatabase->ValidateUser(ActUserName, ActPassword).Ok())
        return TOpening::CallFailed;
    // ValidateUser's own result says only whether the call went through. Whether the name and
    // password were accepted is read from Error: true means they were refused.
    const TActResult<bool> refused = ActDatabase->Error();
    if (!refused.Ok())
        return TOpening::CallFailed;
    if (refused.Value) {
        lblStatus->setText(TranslateText(FailedToOpen));
        ShowMessageDialog(
            TranslateText("The User name and Password provided are not valid for this ACT! "
                          "Database.\r\n\r\nPlease try to open the Database again and re-enter "
                          "your User name and Password."),
            miWarning, mbOK, this);
        return TOpening::Refused;
    }
    return TOpening::Opened;
}

TfrmImportFromACT::TOpening TfrmImportFromACT::ShowDatabase()
{
    // The values are read before the labels change, so a failed call shows no half-filled details.
    const TActResult<bool> open = ActDatabase->IsOpen();
    const TActResult<QString> actVersion = ActDatabase->ActVersion();
    const TActResult<QString> version = ActDatabase->Version();
    const TActResult<QString> databaseVersion = ActDatabase->DatabaseVersion();
    if (!open.Ok() || !actVersion.Ok() || !version.Ok() || !databaseVersion.Ok())
        return TOpening::CallFailed;
    // Contacts are counted only in an open database. One that is not open still has its versions
    // shown below and ends as NotOpen.
    if (open.Value) {
        TActResult<std::unique_ptr<TActContacts>> contacts = ActDatabase->Contact();
        if (!contacts.Ok())
            return TOpening::CallFailed;
        const TActResult<int> count = contacts.Value->RecordCount();
        if (!count.Ok())
            return TOpening::CallFailed;
        // Kept for the import, where it sets the range of the progress bar and the total in the
        // error message.
        ContactCount = count.Value;
        lblSuppliersCount->setText(QString::number(ContactCount));
    }
    lblACTVersion->setText(actVersion.Value);
    lblACTOLEVersion->setText(version.Value);
    lblDatabaseVersion->setText(databaseVersion.Value);
    return open.Value ? TOpening::Opened : TOpening::NotOpen;
}

void TfrmImportFromACT::ShowOpeningFailure(TOpening Opening)
{
    switch (Opening) {
    case TOpening::NotInstalled:
        ShowActNotInstalled(this);
        return;
    case TOpening::NotOpen:
        // The comparison ignores case: "clients.dbf" and "CLIENTS.DBF" both give "DBF" and fall
        // through to the general message, while "clients.txt" gets the one about the extension.
        if (QFileInfo(ElEdit1->text()).suffix().toUpper() != "DBF") {
            ShowMessageDialog(
                TranslateText("Your selected file does not seem to be a valid ACT! "
                              "database.\r\n\r\nThe selected file's extension is not "
                              "\".dbf\"\r\n\r\nPlease select a different file to import."),
                miError, mbOK, this);
            return;
        }
        [[fallthrough]];
    case TOpening::CallFailed:
        ShowMessageDialog(
            TranslateText(
                "Your ACT! Database cannot be opened.  This may be due to:-\r\n\r\nYour Database "
                "may have been created using an incompatible version of ACT!.\r\n\r\nYour "
                "Database may have been Locked by its Administrator.\r\n\r\nYour Database may "
                "be in use by another copy of ACT!.  Please close down any copies of ACT! that "
                "are using this Database."),
            miError, mbOK, this);
        return;
    case TOpening::Opened:
    // Nothing to add here: LogIn has already told the user why it refused.
    case TOpening::Refused:
        return;
    }
}

void TfrmImportFromACT::btnFinishClick()
{
    // Declared outside the block because the messages after it need the result.
    TImportStop stop;
    {
        // Set for this block only, so the window is no longer held open by the time the closing
        // message is shown.
        const TScopedFlag importing(Importing_);
        ElSpeedButton1->setEnabled(false);
        // A QProgressBar with the range 0 to 0 shows an endless busy bar, so a count of 0 gives
        // the range 0 to 1.
        pbar1->setRange(0, std::max(ContactCount, 1));
        pbar1->setValue(0);
        pbar1->show();
        lblStatus->setText(TranslateText("Importing..."));
        QCoreApplication::processEvents();
        stop = ImportContacts();
        // Runs whether the import reached the end or stopped early, so the database is released in
        // either case.
        CloseActDatabase();
        pbar1->hide();
        ElSpeedButton1->setEnabled(true);
    }
    // Contact numbers start at 1, which leaves 0 free to mean that no contact failed.
    if (stop.Contact > 0)
        ShowMessageDialog(
            TranslateText("An error occurred while importing contact %1 of %2 from your ACT! "
                          "Database, and the import stopped there.\r\n\r\nThe contacts before "
                          "it have been imported.")
                .arg(stop.Contact)
                .arg(ContactCount),
            miError, mbOK, this);
    else
        ShowMessageDialog(TranslateText("Your ACT! Database has now been imported."), miInformation,
                          mbOK, this);
    done(mrOK);
}

TfrmImportFromACT::TImportStop TfrmImportFromACT::ImportContacts()
{
    if (!ActDatabase)
        return {};
    const TActResult<bool> open = ActDatabase->IsOpen();
    // A failure before the loop is counted against contact 1, as nothing has been written yet.
    if (!open.Ok())
        return {1};
    if (!open.Value)
        return {};
    TActResult<std::unique_ptr<TActContacts>> contacts = ActDatabase->Contact();
    // The loop in ImportEach starts from wherever the list stands, so it is moved to the first
    // contact here.
    if (!contacts.Ok() || !contacts.Value->MoveFirst().Ok())
        return {1};
    return ImportEach(*contacts.Value);
}

TfrmImportFromACT::TImportStop TfrmImportFromACT::ImportEach(TActContacts& Contacts)
{
    // Lives for one run: an "always" answer holds for the remaining contacts, and the next import
    // asks again.
    TDuplicates duplicates = TDuplicates::Ask;
    // The end is tested before each contact, so an empty database writes nothing.
    for (int number = 1;; ++number) {
        const TActResult<bool> end = Contacts.IsEOF();
        if (!end.Ok())
            return {number};
        if (end.Value)
            return {};
        // The bar stops at its maximum if more contacts turn up than were counted: with a count of
        // 3, a fourth contact leaves it at 3.
        pbar1->setValue(std::min(number, pbar1->maximum()));
        // Keeps the window painted during a long run; reject ignores attempts to close it
        // meanwhile.
        QCoreApplication::processEvents();
        TCustomerDetails contact;
        if (!ReadContact(Contacts, contact))
            return {number};
        const int replaced = ReplacedCustomer(contact, duplicates);
        // The two store calls return different result types, so each branch is reduced to a bool:
        // Ok for a replacement, Found for an added customer.
        const bool written =
            replaced >= 0
                ? CustomerStore::ReplaceImported(SharedConnection(), replaced, contact).Ok()
                : CustomerStore::AddImported(SharedConnection(), AsNewCustomer(contact)).Found();
        if (!written)
            return {number};
        // The current contact is already written, so the stop is counted against the next one. If
        // moving on fails after contact 3, the result is 4, and the message that the contacts
        // before it were imported holds.
        if (!Contacts.MoveNext().Ok())
            return {number + 1};
    }
}

int TfrmImportFromACT::ReplacedCustomer(const TCustomerDetails& Contact, TDuplicates& Duplicates)
{
    // Once the user has chosen to always create new customers, the search is not needed.
    if (Duplicates == TDuplicates::AlwaysCreateNew)
        return -1;
    QString emailAddress;
    QString fullName;
    const int found = FindCustomerByCompany(Contact.CompanyName, emailAddress, fullName);
    // Under AlwaysReplace a company that is not found still gives a negative number, so that
    // contact is added.
    if (found < 0 || Duplicates == TDuplicates::AlwaysReplace)
        return found;
    // The search goes by company name, so the same name stands on both sides and only the contact
    // name and email can tell them apart.
    Duplicate_.lblExistingCompany->setText(Contact.CompanyName);
    Duplicate_.lblExistingFullName->setText(fullName);
    Duplicate_.lblExistingEmailAddress->setText(emailAddress);
    Duplicate_.lblNewCompany->setText(Contact.CompanyName);
    Duplicate_.lblNewFullName->setText(Contact.FullName);
    Duplicate_.lblNewEmailAddress->setText(Contact.EmailAddress);
    ShowModalForm(&Duplicate_);
    switch (Duplicate_.Choice) {
    case TfrmDuplicateContactFound::Replace:
        return found;
    case TfrmDuplicateContactFound::AlwaysReplace:
        // Duplicates belongs to ImportEach, so changing it here spares the user the question for
        // later contacts.
        Duplicates = TDuplicates::AlwaysReplace;
        return found;
    case TfrmDuplicateContactFound::AlwaysCreateNew:
        Duplicates = TDuplicates::AlwaysCreateNew;
        return -1;
    // Any other choice adds this one contact and leaves Duplicates at Ask, so the next match asks
    // again.
    default:
        return -1;
    }
}

void TfrmImportFromACT::CloseActDatabase()
{
    // Closed before it is released; without an open database there is nothing to do.
    if (ActDatabase)
        ActDatabase->Close();
    ActDatabase.reset();
}
