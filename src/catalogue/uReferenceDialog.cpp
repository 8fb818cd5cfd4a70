/*
 * Serves six kinds of reference record with one dialog, whose captions, fields, messages and write
 * routines come from the row of Members for its kind. The constructor builds only the controls
 * that the kind needs; StartAdding or StartEditing then fills them and sets IsEdit, which decides
 * whether btnOkClick calls the row's Add or its Update. The currency box must already hold its
 * entries when either of them runs, because the symbol is looked up there. Controls that a kind
 * lacks are null, and the methods test for that rather than for the kind.
 */
#include "uReferenceDialog.h"

#include "catalogue/uCustomerDialog.h"
#include "catalogue/uLookups.h"
#include "catalogue/uProductDialog.h"
#include "core/uNumberText.h"
#include "core/uShownNumber.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "data/uReferenceStore.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What Finish saves.
struct TValues {
    QString Text;
    bool Default = false;
    // Amount and Currency keep these defaults for kinds without a charge, whose routines do not
    // use them.
    double Amount = 0;
    QString Currency;
};

// An add routine's outcome: Error empty when the row was added or was there already.
TStoreResult Outcome(const TAddResult& Added)
{
    // Anything but Failed counts as success, a row that already existed included.
    if (Added.Status != TAddStatus::Failed)
        return {};
    // Success is told by an empty Error, so a failure that came without a text needs one here or
    // it would pass for a saved row.
    return {Added.Error.isEmpty() ? QStringLiteral("The row could not be written.") : Added.Error};
}

// The same for routines that answer with a key: having a key is success, whether the row was found
// or newly added.
TStoreResult Outcome(const TKeyResult& Found)
{
    if (Found.Found())
        return {};
    return {Found.Error.isEmpty() ? QStringLiteral("The row could not be written.") : Found.Error};
}

// One row describes a kind completely: its window, its fields, its messages and its two write
// routines. A new kind needs a row here and no branch in the dialog.
struct TMember {
    const char* Name;
    const char* Caption;
    const char* FieldLabel;
    const char* FieldName;
    bool HasDefault;
    bool HasCharge;
    const char* EmptyRefusal; // nullptr: an empty text is saved
    const char* UpdateFailure;
    const char* AddFailure; // nullptr: the add routine shows its own message
    // Plain function pointers, so the lambdas in the table cannot capture anything; what they need
    // has to arrive through the parameters.
    TStoreResult (*Add)(const TValues& Values);
    TRowsResult (*Update)(const QSqlDatabase& Database, int Key, const TValues& Values);
};

// In the order of TReferenceKind.
const TMember Members[] = {
    {"frmEditDeliveryPrices", "Edit Delivery Charges", "Description", "edDeliveryPriceDescription",
     false, true, "Please enter a Description before continuing.",
     "An error occurred while updating the Delivery Charge.",
     "An error occurred while adding the new Delivery Charge.",
     [](const TValues& V) { return Outcome(AddDeliveryPrice(V.Text, V.Currency, V.Amount)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ReferenceStore::UpdateDeliveryPrice(Database, Key, V.Text, V.Currency, V.Amount);
     }},
    {"frmEditPaymentMethod", "Edit Payment Method", "Description", "edDeliveryPriceDescription",
     true, false, nullptr, "An error occurred while updating the Payment Method.",
     "An error occurred while adding the new Payment Method.",
     [](const TValues& V) { return Outcome(AddPaymentMethod(V.Text, V.Default)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ReferenceStore::UpdatePaymentMethod(Database, Key, V.Text, V.Default);
     }},
    {"frmEditAuthorisers", "Edit Authorisers", "Authoriser:", "edDeliveryPriceDescription", true,
     false, "Please enter an Authoriser Name before continuing.",
     "An error occurred while updating the Authoriser.",
     "An error occurred while adding the new Authoriser.",
     [](const TValues& V) { return Outcome(AddAuthoriser(V.Text, V.Default)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ReferenceStore::UpdateAuthoriser(Database, Key, V.Text, V.Default);
     }},
    {"frmEditDepartmentCode", "Edit Department/Project Code", "Department/Project Code",
     "edDeliveryPriceDescription", true, false, nullptr,
     "An error occurred while updating the Department/Project Code.",
     "An error occurred while adding the new Department/Project Code.",
     [](const TValues& V) { return Outcome(AddDepartmentCode(V.Text, V.Default)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ReferenceStore::UpdateDepartmentCode(Database, Key, V.Text, V.Default);
     }},
    {"frmEditCurrencies", "Edit Currencies", "Currency Symbol", "txtCurrencySymbol", true, false,
     "Please enter a Currency Symbol continuing.", "An error occurred while updating the Currency.",
     nullptr, [](const TValues& V) { return Outcome(AddCurrency(V.Text, V.Default)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ReferenceStore::UpdateCurrency(Database, Key, V.Text, V.Default);
     }},
    {"frmEditCategory", "Edit Category", "Category Name:", "edCategoryName", false, false, nullptr,
     "An error occurred while updating the Category.", nullptr,
     [](const TValues& V) { return Outcome(FindOrAddCategory(V.Text)); },
     [](const QSqlDatabase& Database, int Key, const TValues& V) {
         return ProductStore::RenameCategory(Database, Key, V.Text);
     }},
};

// The kind's number is the index into the table, so a kind inserted into TReferenceKind needs its
// row at the same position, or every later kind would get the texts and the routines of its
// neighbour.
const TMember& MemberOf(TReferenceKind Kind)
{
    return Members[static_cast<int>(Kind)];
}

template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

// The charge as the list shows it (thousands separators included) or as typed; an empty
// field is no charge, a text that does not read nullopt.
std::optional<double> ChargeOf(const QString& Text, const TAmountFormat& Format,
                               const QStringList& CurrencySymbols)
{
    if (Text.trimmed().isEmpty())
        return 0.0;
    return ReadAmount(Text, SeparatorsOf(Format.DecimalSeparator, Format.ThousandSeparator),
                      CurrencySymbols);
}

} // namespace

// Gives record dialogs a common frame: caption and logo on top, Body in the middle taking the
// spare height, the buttons below. Installing the layout makes the dialog the parent of the
// controls, so Dialog must not have a layout yet.
void LayOutRecordDialog(QDialog* Dialog, QLabel* Caption, QLabel* Logo, QWidget* Body,
                        QPushButton* Help, QPushButton* Cancel, QPushButton* Save)
{
    QFont captionFont = Caption->font();
    captionFont.setBold(true);
    Caption->setFont(captionFont);
    LoadSmallLogo(Logo);
    auto* header = new QHBoxLayout;
    header->addWidget(Caption, 1);
    header->addWidget(Logo);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Help);
    buttons->addStretch(1);
    buttons->addWidget(Cancel);
    buttons->addWidget(Save);
    // Enter triggers Save and Escape triggers Cancel.
    Save->setDefault(true);
    WindowRules::SetEscapeButton(*Dialog, *Cancel);

    auto* layout = new QVBoxLayout(Dialog);
    layout->addLayout(header);
    layout->addWidget(Body, 1);
    layout->addLayout(buttons);
}

TReferenceDialog::TReferenceDialog(QWidget* Owner, TReferenceKind Kind, int& Key)
    : TReferenceRecordDialog(Owner)
    , imgLogo(Named(new QLabel, "imgLogo"))
    , lblFormCaption(Named(new QLabel, "lblFormCaption"))
    , chkSetAsDefault(nullptr)
    , btnOk(Named(new QPushButton("Finish"), "btnOk"))
    , btnCancel(Named(new QPushButton("Cancel"), "btnCancel"))
    , btnHelp(Named(new QPushButton("&Help"), "btnHelp"))
    , TextEdit_(nullptr)
    , Kind_(Kind)
    , Key_(Key)
{
    const TMember& member = MemberOf(Kind);
    setObjectName(member.Name);
    setWindowTitle(member.Caption);
    lblFormCaption->setText(member.Caption);
    auto* body = new QWidget;
    auto* fields = new QFormLayout(body);
    TextEdit_ = Named(new QLineEdit, member.FieldName);
    TextEdit_->setMaxLength(50);
    fields->addRow(member.FieldLabel, TextEdit_);
    // The charge edit and the currency box are created together or not at all; btnOkClick relies
    // on this when it uses the box after testing only the edit.
    if (member.HasCharge) {
        ChargeEdit_ = Named(new QLineEdit, "edDeliveryPrice");
        ChargeEdit_->setMaxLength(10);
        CurrencyBox_ = Named(new QComboBox, "cboCurrencySymbol");
        auto* charge = new QHBoxLayout;
        charge->addWidget(CurrencyBox_);
        charge->addWidget(ChargeEdit_, 1);
        fields->addRow("Charge", charge);
    }
    if (member.HasDefault) {
        chkSetAsDefault = Named(new QCheckBox("Set as Default"), "chkSetAsDefault");
        fields->addRow(chkSetAsDefault);
    }

    LayOutRecordDialog(this, lblFormCaption, imgLogo, body, btnHelp, btnCancel, btnOk);

    connect(btnOk, &QPushButton::clicked, this, &TReferenceDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TReferenceDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // Comes after all controls have been added, as a control created later would keep its English
    // text.
    TranslateForm(this);
    TextEdit_->setFocus();
}

// Reached from the Cancel button as well as through QDialog's own ways of closing, so all of them
// give mrCancel instead of QDialog::Rejected.
void TReferenceDialog::reject()
{
    done(mrCancel);
}

void TReferenceDialog::ShowValues(const TReferenceRecord& Values)
{
    // Kept for btnOkClick, which compares the charge field with the text shown here.
    Shown_ = Values;
    TextEdit_->setText(Values.Text);
    if (chkSetAsDefault)
        chkSetAsDefault->setChecked(Values.Default);
    if (ChargeEdit_)
        ChargeEdit_->setText(Values.Amount);
}

// An empty Start.Currency leaves the box's selection as it was. A symbol that is not listed clears
// it, and Finish then asks for a currency.
void TReferenceDialog::StartAdding(const TReferenceRecord& Start)
{
    IsEdit = false;
    ShowValues(Start);
    // A new charge is offered in the default currency unless the list names another.
    if (CurrencyBox_ && !Start.Currency.isEmpty())
        CurrencyBox_->setCurrentIndex(CurrencyBox_->findText(Start.Currency, Qt::MatchFixedString));
}

// Unlike StartAdding, this clears the box for a record without a currency, so that a default
// selected earlier does not slip into the row unnoticed; Finish refuses until one is chosen.
void TReferenceDialog::StartEditing(int Key, const TReferenceRecord& Values)
{
    IsEdit = true;
    Key_ = Key;
    ShowValues(Values);
    if (CurrencyBox_)
        CurrencyBox_->setCurrentIndex(
            Values.Currency.isEmpty()
                ? -1
                : CurrencyBox_->findText(Values.Currency, Qt::MatchFixedString));
}

// Checks the currency, the text and the charge in that order, then writes. A refusal or a failed
// write returns without closing, which leaves the entries in place for another try.
void TReferenceDialog::btnOkClick()
{
    const TMember& member = MemberOf(Kind_);
    const auto refuse = [this](const char* Text) {
        ShowMessageBox(TranslateText(QString::fromUtf8(Text)), this);
    };
    if (CurrencyBox_ && CurrencyBox_->currentIndex() < 0)
        return refuse("Please select a Currency before continuing.");
    // Kinds without a refusal text skip this test and pass even an empty text on to their routine.
    if (member.EmptyRefusal && TextEdit_->text().trimmed().isEmpty())
        return refuse(member.EmptyRefusal);

    TValues values;
    // Saved as typed; the trimming above serves only the test.
    values.Text = TextEdit_->text();
    // The pointer is tested first because kinds without a default have no such box; for them
    // Default stays false.
    values.Default = chkSetAsDefault && chkSetAsDefault->isChecked();
    if (ChargeEdit_) {
        const QString text = ChargeEdit_->text();
        // Reads a text the user has changed. If a stored 4.567 was shown as 4.57 and left alone,
        // 4.567 is saved again; typing 4.60 saves 4.6. Without a StoredAmount there is nothing to
        // keep, and the text is always read.
        const auto read = [this](const QString& Text) {
            return ChargeOf(Text, Format_, CurrencySymbolsOf(*CurrencyBox_));
        };
        // Shown with the totals' places, a charge left as shown keeps the places it has.
        const std::optional<double> charge =
            Shown_.StoredAmount ? ReadLeftAsShown(text, {Shown_.Amount, *Shown_.StoredAmount}, read)
                                : read(text);
        if (!charge) {
            ShowMessageBox(TranslateText("Please enter a valid Charge (format 4") +
                               TypableThousandSeparator(Format_.ThousandSeparator) + "500" +
                               Format_.DecimalSeparator + TranslateText("99) before continuing."),
                           this);
            return;
        }
        values.Amount = *charge;
        values.Currency = CurrencyBox_->currentText();
    }
    if (IsEdit) {
        // A row deleted meanwhile changes nothing: that save failed too.
        const TRowsResult updated = member.Update(SharedConnection(), Key_, values);
        if (updated.Rows <= 0) {
            ReportStoreFailure(member.UpdateFailure, updated.Error);
            return;
        }
    } else {
        const TStoreResult added = member.Add(values);
        if (!added.Ok()) {
            // With or without a message here, the dialog stays open after a failed add.
            if (member.AddFailure)
                ReportStoreFailure(member.AddFailure, added.Error);
            return;
        }
    }
    // Reached only after a successful write, so mrOK tells the caller that the record is stored.
    done(mrOK);
}
