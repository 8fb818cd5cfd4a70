/*
 * Shows the addresses, numbers and notes of a working order and writes the edited values back into
 * that same order, not into the database. Tables of TDetailField tie each line edit to a contact
 * member; the constructor builds three pages from them, and loading and saving loop over the same
 * tables. LoadCustomerDetails has to come first, since it keeps the pointer that
 * SaveCustomerDetails writes through. The order stays the caller's and must live as long as the
 * dialog may save into it.
 */
#include "uExtraCustomerDetails.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "FittedLabel.h"
#include "uCustomerDialog.h"
#include "WindowRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <span>
#include <vector>

namespace {

using TDialog = TfrmExtraCustomerDetails;
using TContact = TCustomerContact;

// One line edit and the contact text it shows. TOrder derives from the contact type, so Member
// works directly on the working order.
struct TDetailField {
    QLineEdit* TDialog::*Edit;
    const char* Name;
    const char* Label; // empty on the further lines of an address
    QString TContact::*Member;
};

// The order of the rows gives both the layout and the tab order of the page. The three name rows
// must stay in front, because DeliveryAddress starts at index 3.
constexpr TDetailField DeliveryFields[] = {
    {&TDialog::edTitle, "edTitle", "Title", &TContact::Title},
    {&TDialog::edFirstName, "edFirstName", "First Name", &TContact::FirstName},
    {&TDialog::edLastName, "edLastName", "Last Name", &TContact::LastName},
    {&TDialog::edAddress1, "edAddress1", "Address", &TContact::Address1},
    {&TDialog::edAddress2, "edAddress2", "", &TContact::Address2},
    {&TDialog::edAddress3, "edAddress3", "", &TContact::Address3},
    {&TDialog::edCity, "edCity", "City", &TContact::City},
    {&TDialog::edRegion, "edRegion", "State / Region", &TContact::Region},
    {&TDialog::edPostalCode, "edPostalCode", "Postal Code / Zip", &TContact::PostalCode},
    {&TDialog::edCountry, "edCountry", "Country", &TContact::Country},
};

// Line for line the delivery address from its first address line on.
constexpr TDetailField InvoiceFields[] = {
    {&TDialog::edIAddress1, "edIAddress1", "Address", &TContact::InvoiceAddress1},
    {&TDialog::edIAddress2, "edIAddress2", "", &TContact::InvoiceAddress2},
    {&TDialog::edIAddress3, "edIAddress3", "", &TContact::InvoiceAddress3},
    {&TDialog::edICity, "edICity", "City", &TContact::InvoiceCity},
    {&TDialog::edIRegion, "edIRegion", "State / Region", &TContact::InvoiceRegion},
    {&TDialog::edIPostalCode, "edIPostalCode", "Postal Code / Zip", &TContact::InvoicePostalCode},
    {&TDialog::edICountry, "edICountry", "Country", &TContact::InvoiceCountry},
};
// Leaves out title, first name and last name: of the ten rows, the seven from Address1 to Country
// remain.
constexpr std::span<const TDetailField> DeliveryAddress = std::span(DeliveryFields).subspan(3);
// The copy pairs the two lists by index, so an address line added to only one of them stops the
// build. Only the number is checked; the order has to be kept by hand.
static_assert(DeliveryAddress.size() == std::size(InvoiceFields));

constexpr TDetailField NumberFields[] = {
    {&TDialog::edWorkNumber, "edWorkNumber", "Work Phone Number", &TContact::WorkPhone},
    {&TDialog::edWorkExtension, "edWorkExtension", "Work Extension", &TContact::WorkExtension},
    {&TDialog::edFaxNumber, "edFaxNumber", "Work Fax Number", &TContact::FaxNumber},
    {&TDialog::edWebSite, "edWebSite", "Web Site", &TContact::WebSite},
    {&TDialog::edMobileNumber, "edMobileNumber", "Mobile Phone Number", &TContact::MobilePhone},
    {&TDialog::edVATNumber, "edVATNumber", "Tax / VAT Number", &TContact::VATNumber},
    {&TDialog::edHomeNumber, "edHomeNumber", "Home Phone Number", &TContact::HomePhone},
};

// The tables that loading and saving walk through. A page built from a table not listed here would
// be shown but neither filled nor saved.
constexpr std::span<const TDetailField> FieldPages[] = {DeliveryFields, InvoiceFields,
                                                        NumberFields};

// Applied when the notes are saved; the memo itself accepts longer text.
constexpr int MaxNotesLength = 255;

// Without a first and a last name, the contact name gives them.
void SplitContactName(TContact& Contact)
{
    const QString name = Contact.FullName.trimmed();
    // One of the two names is enough to leave both as they are.
    if (!Contact.FirstName.isEmpty() || !Contact.LastName.isEmpty() || name.isEmpty())
        return;
    // The name is trimmed, so the first blank cannot be at index 0 and the first name is not
    // empty. A name without a blank becomes the last name.
    const qsizetype blank = name.indexOf(' ');
    if (blank < 0) {
        Contact.LastName = name;
        return;
    }
    Contact.FirstName = name.left(blank);
    // All that follows the first blank is the last name: "A B C" gives "A" and "B C". Trimming
    // drops further blanks between the two parts.
    Contact.LastName = name.mid(blank + 1).trimmed();
}

// A page of the fields, each made into the dialog's member, below Top when given; the
// widgets join TabOrder in their order on the page.
QWidget* FieldPage(TDialog& Dialog, std::span<const TDetailField> Fields,
                   std::vector<QWidget*>& TabOrder, QWidget* Top = nullptr)
{
    // Made without a parent; addTab takes the page over.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    if (Top) {
        form->addRow(Top);
        TabOrder.push_back(Top);
    }
    for (const TDetailField& field : Fields) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(field.Name);
        edit->setMaxLength(255);
        form->addRow(field.Label, edit);
        // Sets the dialog's member through the table; the member holds no widget before this.
        Dialog.*field.Edit = edit;
        TabOrder.push_back(edit);
    }
    return page;
}

QLabel* ValueLabel(const char* Name, QWidget* Parent)
{
    auto* label = new FittedLabel(Parent);
    label->setObjectName(Name);
    return label;
}

} // namespace

TfrmExtraCustomerDetails::TfrmExtraCustomerDetails(QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblFullName(ValueLabel("lblFullName", this))
    , lblCustomer(ValueLabel("lblCustomer", this))
    , lblAccountNumber(ValueLabel("lblAccountNumber", this))
    , lblEmail(ValueLabel("lblEmail", this))
    , pgcDetails(new QTabWidget(this))
    , cbCopyDelivery(new QCheckBox("Copy Invoicing Address from the Delivery Address"))
    , memoNotes(new QPlainTextEdit)
    , btnHelp(new QPushButton("&Help", this))
    , btnClose(new QPushButton("Close", this))
{
    setObjectName("frmExtraCustomerDetails");
    setWindowTitle("Address & Other Details");
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);

    auto* information = new QGroupBox("Customer Information", this);
    information->setObjectName("grpCustomerInformation");
    auto* informationRows = new QFormLayout(information);
    informationRows->addRow("Contact Name:", lblFullName);
    informationRows->addRow("Customer:", lblCustomer);
    informationRows->addRow("Account Number:", lblAccountNumber);
    informationRows->addRow("Email Address:", lblEmail);
    auto* header = new QHBoxLayout;
    header->addWidget(imgLogo, 0, Qt::AlignTop);
    header->addWidget(information, 1);

    // Gathers the widgets in the order in which the Tab key visits them, from the tab bar to
    // Close. FieldPage appends its fields as it creates them, so the pages must be built in the
    // order of their tabs.
    std::vector<QWidget*> tabOrder{pgcDetails};
    pgcDetails->setObjectName("pgcDetails");
    // Every page's tab in sight.
    pgcDetails->setUsesScrollButtons(false);
    cbCopyDelivery->setObjectName("cbCopyDelivery");
    pgcDetails->addTab(FieldPage(*this, DeliveryFields, tabOrder),
                       TranslateText("Delivery Address"));
    // The copy box is passed as Top, which places it above the invoice lines and before them in
    // the tab order.
    pgcDetails->addTab(FieldPage(*this, InvoiceFields, tabOrder, cbCopyDelivery),
                       TranslateText("Invoicing Address"));
    pgcDetails->addTab(FieldPage(*this, NumberFields, tabOrder),
                       TranslateText("Contact Numbers && Other Information"));
    memoNotes->setObjectName("memoNotes");
    memoNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The Tab key writes a tab into the notes instead of moving on.
    memoNotes->setTabChangesFocus(false);
    auto* notesPage = new QWidget;
    auto* notes = new QVBoxLayout(notesPage);
    notes->addWidget(new QLabel("Notes", notesPage));
    notes->addWidget(memoNotes, 1);
    pgcDetails->addTab(notesPage, TranslateText("Notes"));
    tabOrder.push_back(memoNotes);

    btnHelp->setObjectName("btnHelp");
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    tabOrder.insert(tabOrder.end(), {btnHelp, btnClose});
    // Links each widget to the one before it. This waits until the pages are in the tab widget,
    // since setTabOrder needs both widgets in the same window.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pgcDetails, 1);
    layout->addLayout(buttons);

    // toggled reports a change made by code as well as one made by the user.
    connect(cbCopyDelivery, &QCheckBox::toggled, this,
            &TfrmExtraCustomerDetails::cbCopyDeliveryClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmExtraCustomerDetails::btnCloseClick);
    WindowRules::SetEscapeButton(*this, *btnClose);
    TranslateForm(this);
}

void TfrmExtraCustomerDetails::LoadCustomerDetails(TOrder& Order)
{
    // The address is kept, not a copy, so that saving reaches the caller's order.
    WorkingOrder_ = &Order;
    // Works on the order itself and comes before the loop, so that the fields show the names it
    // fills in.
    SplitContactName(Order);
    for (std::span<const TDetailField> fields : FieldPages)
        for (const TDetailField& field : fields)
            (this->*field.Edit)->setText(Order.*field.Member);
    memoNotes->setPlainText(Order.Notes);
    lblFullName->setText(Order.FullName);
    lblCustomer->setText(Order.CompanyName);
    lblAccountNumber->setText(Order.AccountNumber);
    lblEmail->setText(Order.EmailAddress);
    pgcDetails->setCurrentIndex(0);
}

void TfrmExtraCustomerDetails::SaveCustomerDetails()
{
    // No order has been loaded, so there is nothing to write into.
    if (!WorkingOrder_)
        return;
    // The labels in the header only display their values; contact name, company, account number
    // and e-mail address are not written back.
    for (std::span<const TDetailField> fields : FieldPages)
        for (const TDetailField& field : fields)
            WorkingOrder_->*field.Member = (this->*field.Edit)->text();
    // Notes of 300 characters keep their first 255.
    WorkingOrder_->Notes = memoNotes->toPlainText().left(MaxNotesLength);
}

// Ticking the box copies the delivery address as it stands at that moment and locks the invoice
// lines. Unticking unlocks them and leaves the copied text in place to be edited.
void TfrmExtraCustomerDetails::cbCopyDeliveryClick()
{
    const bool copied = cbCopyDelivery->isChecked();
    for (std::size_t i = 0; i < DeliveryAddress.size(); ++i) {
        // The same index is the same address line in both lists: 0 pairs Address1 with
        // InvoiceAddress1, 6 pairs Country with InvoiceCountry.
        QLineEdit* invoice = this->*InvoiceFields[i].Edit;
        if (copied)
            invoice->setText((this->*DeliveryAddress[i].Edit)->text());
        invoice->setEnabled(!copied);
        QPalette palette = invoice->palette();
        // Without a colour group, setColor changes all of them, so the grey also holds while the
        // edit is disabled, and black returns when it is unlocked.
        palette.setColor(QPalette::Text, copied ? QColor(128, 128, 128) : QColor(Qt::black));
        invoice->setPalette(palette);
    }
}

void TfrmExtraCustomerDetails::btnCloseClick()
{
    // Saving comes before done, so the order is up to date when the caller sees the result.
    SaveCustomerDetails();
    done(mrOK);
}

void TfrmExtraCustomerDetails::reject()
{
    // SaveCustomerDetails is not called here, so what was typed does not reach the order. The
    // result is mrCancel rather than the 0 of QDialog's own reject.
    done(mrCancel);
}
