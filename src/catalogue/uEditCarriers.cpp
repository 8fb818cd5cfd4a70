/*
 * Edits one delivery method in a three-page dialog whose line edits all come from one table. Each
 * row of CarrierFields ties a dialog member to a column of TCarrierDetails, and building, loading,
 * saving and clearing loop over those rows; the notes and the default box are handled beside the
 * loops. StartAdding or StartEditing has to run before the dialog is shown, since the IsEdit they
 * set decides the caption and whether SaveCarrier adds or updates.
 */
#include "uEditCarriers.h"

#include "catalogue/uReferenceDialog.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Counted in UTF-16 units, as QString does; it applies to each line edit and to the notes.
constexpr int MaxLength = 255;

// One line edit and its column. Pointers to members let the same row reach the widget of a dialog
// and the text of a record. Name becomes the object name, an empty Label leaves the caption blank,
// and SecondPage puts the edit on the contact numbers page.
struct TCarrierField {
    QLineEdit* TfrmEditCarriers::*Edit;
    const char* Name;
    const char* Label;
    QString TCarrierDetails::*Column;
    bool SecondPage;
};

// The order of the rows is the order of the fields on their page. A further line edit needs a row
// here: its member is set only through this table, and loading, saving and clearing would pass it
// by.
const TCarrierField CarrierFields[] = {
    {&TfrmEditCarriers::txtCompanyName, "txtCompanyName", "Company Name",
     &TCarrierDetails::CompanyName, false},
    {&TfrmEditCarriers::txtContactName, "txtContactName", "Contact Name",
     &TCarrierDetails::ContactName, false},
    {&TfrmEditCarriers::edAddress1, "edAddress1", "Address", &TCarrierDetails::Address1, false},
    {&TfrmEditCarriers::edAddress2, "edAddress2", "", &TCarrierDetails::Address2, false},
    {&TfrmEditCarriers::edAddress3, "edAddress3", "", &TCarrierDetails::Address3, false},
    {&TfrmEditCarriers::txtAccountNo, "txtAccountNo", "Account Number",
     &TCarrierDetails::AccountNumber, false},
    {&TfrmEditCarriers::edCity, "edCity", "City", &TCarrierDetails::City, false},
    {&TfrmEditCarriers::edRegion, "edRegion", "State / Region", &TCarrierDetails::Region, false},
    {&TfrmEditCarriers::edPostalCode, "edPostalCode", "Postal Code / Zip",
     &TCarrierDetails::PostalCode, false},
    {&TfrmEditCarriers::edCountry, "edCountry", "Country", &TCarrierDetails::Country, false},
    {&TfrmEditCarriers::edWorkNumber, "edWorkNumber", "Work Phone Number",
     &TCarrierDetails::WorkPhone, true},
    {&TfrmEditCarriers::edWorkExtension, "edWorkExtension", "Work Extension",
     &TCarrierDetails::WorkExtension, true},
    {&TfrmEditCarriers::edFaxNumber, "edFaxNumber", "Work Fax Number", &TCarrierDetails::FaxNumber,
     true},
    {&TfrmEditCarriers::edWebSite, "edWebSite", "Web Site", &TCarrierDetails::WebSite, true},
    {&TfrmEditCarriers::edMobileNumber, "edMobileNumber", "Mobile Phone Number",
     &TCarrierDetails::MobilePhone, true},
    {&TfrmEditCarriers::txtEmailAddress, "txtEmailAddress", "Email Address",
     &TCarrierDetails::EmailAddress, true},
    {&TfrmEditCarriers::edHomeNumber, "edHomeNumber", "Home Phone Number",
     &TCarrierDetails::HomePhone, true},
    {&TfrmEditCarriers::edVATNumber, "edVATNumber", "Tax / VAT Number", &TCarrierDetails::VATNumber,
     true},
};

// Returns the widget with its own type, so that it can be created and named in one step in the
// initialiser list.
template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

// A memo has no length limit of its own: text beyond it is cut as it is typed or pasted.
void LimitLength(QPlainTextEdit* Memo)
{
    // Memo is the context object as well, so the connection ends with it.
    QObject::connect(Memo, &QPlainTextEdit::textChanged, Memo, [Memo] {
        const QString text = Memo->toPlainText();
        if (text.size() <= MaxLength)
            return;
        // This emits textChanged again, but the nested call finds 255 characters and returns at
        // once. A paste that makes 300 characters keeps the first 255.
        Memo->setPlainText(text.left(MaxLength));
        // setPlainText leaves the cursor at the start, and typing would go on there.
        Memo->moveCursor(QTextCursor::End);
    });
}

} // namespace

TfrmEditCarriers::TfrmEditCarriers(QWidget* Owner)
    : TReferenceRecordDialog(Owner)
    , imgLogo(Named(new QLabel, "imgLogo"))
    , lblFormCaption(Named(new QLabel, "lblFormCaption"))
    , pgcMain(Named(new QTabWidget, "pgcMain"))
    , tabNameAndAddress(Named(new QWidget, "tabNameAndAddress"))
    , tabContactNumbers(Named(new QWidget, "tabContactNumbers"))
    , tabNotes(Named(new QWidget, "tabNotes"))
    , chkUseAsDefault(Named(new QCheckBox("Use as Default"), "chkUseAsDefault"))
    , memoNotes(Named(new QPlainTextEdit, "memoNotes"))
    , btnClose(Named(new QPushButton("Close"), "btnClose"))
    , btnCancel(Named(new QPushButton("Cancel"), "btnCancel"))
    , btnHelp(Named(new QPushButton("&Help"), "btnHelp"))
{
    setObjectName("frmEditCarriers");
    setWindowTitle("Edit Delivery Method Details");
    auto* nameAndAddress = new QFormLayout(tabNameAndAddress);
    auto* contactNumbers = new QFormLayout(tabContactNumbers);
    // The line edits are missing from the initialiser list because this loop creates them; their
    // members hold nothing usable before it has run.
    for (const TCarrierField& field : CarrierFields) {
        QLineEdit* edit = Named(new QLineEdit, field.Name);
        edit->setMaxLength(MaxLength);
        this->*field.Edit = edit;
        (field.SecondPage ? contactNumbers : nameAndAddress)->addRow(field.Label, edit);
    }
    nameAndAddress->addRow(chkUseAsDefault);
    auto* notes = new QFormLayout(tabNotes);
    notes->addRow("Notes", memoNotes);
    LimitLength(memoNotes);
    // A doubled ampersand shows as one; a single one would mark a shortcut letter.
    pgcMain->addTab(tabNameAndAddress, "Name && Address");
    pgcMain->addTab(tabContactNumbers, "Contact Numbers && Other Information");
    pgcMain->addTab(tabNotes, "Notes");
    // Every page's title in sight: the window widens to them rather than hiding one.
    pgcMain->setUsesScrollButtons(false);

    LayOutRecordDialog(this, lblFormCaption, imgLogo, pgcMain, btnHelp, btnCancel, btnClose);

    connect(btnClose, &QPushButton::clicked, this, &TfrmEditCarriers::btnCloseClick);
    // Cancel takes the path of Esc and the title-bar close, which QDialog sends to reject as well.
    connect(btnCancel, &QPushButton::clicked, this, &TfrmEditCarriers::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    TranslateForm(this);
    ClearCarrierFields();
}

// Runs at each showing, so a dialog used again gets the caption of its present mode and opens on
// the first page.
void TfrmEditCarriers::showEvent(QShowEvent* Event)
{
    TReferenceRecordDialog::showEvent(Event);
    const QString caption = TranslateText("Edit Delivery Method Details") +
                            TranslateText(IsEdit ? "Edit Carrier Details" : "New Carrier Details");
    setWindowTitle(caption);
    lblFormCaption->setText(caption);
    pgcMain->setCurrentIndex(0);
    txtCompanyName->setFocus();
}

void TfrmEditCarriers::reject()
{
    // QDialog's own reject would end with 0, not with mrCancel.
    done(mrCancel);
}

void TfrmEditCarriers::StartAdding(const TReferenceRecord& Start)
{
    (void)Start;
    IsEdit = false;
    // -1 stands for a row not stored yet; SaveCarrier puts the new key here.
    CarrierID = -1;
    ClearCarrierFields();
}

void TfrmEditCarriers::StartEditing(int Key, const TReferenceRecord& Values)
{
    (void)Values;
    IsEdit = true;
    LoadCarrier(Key);
}

void TfrmEditCarriers::LoadCarrier(int ID)
{
    CarrierID = ID;
    TCarrierDetails carrier;
    const ReferenceStore::TOneRow read =
        ReferenceStore::ReadCarrier(SharedConnection(), ID, carrier);
    if (read.Failed())
        ReportStoreFailure("An error occurred while retreiving the Carrier Information from the "
                           "Database.");
    // Without a row nothing is assigned, so the empty record does not reach the fields.
    if (!read.Found)
        return;
    for (const TCarrierField& field : CarrierFields)
        (this->*field.Edit)->setText(carrier.*field.Column);
    // Stored text over 255 characters is cut on its way in: in the line edits by their maximum
    // length, here by the LimitLength handler.
    memoNotes->setPlainText(carrier.Notes);
    chkUseAsDefault->setChecked(carrier.CarrierDefault);
}

void TfrmEditCarriers::btnCloseClick()
{
    // Only the test is trimmed; the name goes to the store as typed.
    if (txtCompanyName->text().trimmed().isEmpty()) {
        ShowMessageBox(TranslateText("You must enter a Company Name before continuing."), this);
        return;
    }
    if (SaveCarrier())
        done(mrOK);
}

bool TfrmEditCarriers::SaveCarrier()
{
    TCarrierDetails carrier;
    for (const TCarrierField& field : CarrierFields)
        carrier.*field.Column = (this->*field.Edit)->text();
    carrier.Notes = memoNotes->toPlainText();
    carrier.CarrierDefault = chkUseAsDefault->isChecked();
    // In add mode the key passed is -1 whatever CarrierID holds, which asks for a new row.
    const TKeyResult saved =
        ReferenceStore::SaveCarrier(SharedConnection(), IsEdit ? CarrierID : -1, carrier);
    if (saved.Failed()) {
        ReportStoreFailure("An error occurred while updating the Carrier Information.",
                           saved.Error);
        return false;
    }
    // The database call itself worked, but no row has this key, as when the delivery method was
    // deleted while the dialog was open.
    if (!saved.Found()) {
        ReportStoreFailure("Unable to find the Carrier Information in the Database to Update.");
        return false;
    }
    // After adding, this is the key of the new row, and the caller can read it once the dialog has
    // closed.
    CarrierID = saved.Key;
    return true;
}

void TfrmEditCarriers::ClearCarrierFields()
{
    for (const TCarrierField& field : CarrierFields)
        (this->*field.Edit)->clear();
    memoNotes->clear();
    chkUseAsDefault->setChecked(false);
}
