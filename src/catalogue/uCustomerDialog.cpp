/*
 * Builds the form on which a customer is entered or changed, and carries the texts between its
 * edits and a working order that it owns. One table, NameFields, ties each edit to a member of the
 * customer: the constructor lays the edits out from it, ShowCustomer fills them from it and
 * EnteredCustomer reads them back through it. The discount goes its own way, through
 * ShowStoredValue and ValueLeftAsShown, and is not put into the working order here. A derived
 * dialog calls ShowCustomer to load a customer and decides in btnFinishClick what happens to the
 * entries.
 */
#include "uCustomerDialog.h"

#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uShownNumber.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uExtraCustomerDetails.h"
#include "WindowRules.h"

#include <array>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// Holds pointers to members rather than to objects, so a single constant table serves every dialog
// instance: this->*Edit finds the widget and Customer.*Member the text belonging to it. A new name
// field needs its entry here to be laid out, shown and read back.
struct TNameField {
    QLineEdit* TCustomerDialog::*Edit;
    const char* Name;
    const char* LabelName;
    const char* Label;
    QString TCustomerContact::*Member;
};

// In the add dialog's order; the edit dialog swaps the last two.
constexpr std::array<TNameField, 5> NameFields = {{
    {&TCustomerDialog::edCompany, "edCompany", "lblCompany", "Customer Name",
     &TCustomerContact::CompanyName},
    {&TCustomerDialog::edFullName, "edFullName", "lblFullName", "Contact Name",
     &TCustomerContact::FullName},
    {&TCustomerDialog::edAccountNumber, "edAccountNumber", "lblAccountNumber", "Account Number",
     &TCustomerContact::AccountNumber},
    {&TCustomerDialog::txtSalutation, "txtSalutation", "lblSalutation", "Salutation",
     &TCustomerContact::Salutation},
    {&TCustomerDialog::edEmailAddress, "edEmailAddress", "lblEmailAddress", "Email Address",
     &TCustomerContact::EmailAddress},
}};

// A label whose click puts the focus into its buddy.
class TFocusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // A QLabel's buddy by itself answers only to a shortcut key, so a mouse click has to move the
    // focus explicitly. Without a buddy the click is handled as for a plain label.
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (QWidget* target = buddy())
            target->setFocus(Qt::MouseFocusReason);
        QLabel::mousePressEvent(Event);
    }
};

QLabel* NamedLabel(const char* Text, const char* Name, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
}

} // namespace

void LoadSmallLogo(QLabel* Logo)
{
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        Logo->setPixmap(logo);
}

TCustomerDialog::TCustomerDialog(QWidget* Owner, const char* Name, const char* Caption,
                                 const char* Header, TEmailPlace EmailPlace)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , lblHeader(new QLabel(Header, this))
    , edCompany(new QLineEdit(this))
    , edFullName(new QLineEdit(this))
    , edAccountNumber(new QLineEdit(this))
    , txtSalutation(new QLineEdit(this))
    , edEmailAddress(new QLineEdit(this))
    , txtSupplierDiscount(new TAmountBox(TranslateText("Discount"), this))
    , lblPercent(new TFocusLabel("%", this))
    , btnHelp(new QPushButton("&Help", this))
    , btnCancel(new QPushButton("Cancel", this))
    , btnExtraDetails(new QPushButton("Customer Details...", this))
    , btnFinish(new QPushButton("Finish", this))
    , WorkingOrder(std::make_unique<TOrder>())
{
    setObjectName(Name);
    setWindowTitle(Caption);
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    lblHeader->setObjectName("lblHeader");
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    lblHeader->setFont(headerFont);
    auto* header = new QHBoxLayout;
    header->addWidget(imgLogo);
    header->addWidget(lblHeader, 1);

    // The table is constant, so the swap is done on a copy. Indexes 3 and 4 are the salutation and
    // the e-mail address; moving an entry in NameFields would make this swap the wrong pair.
    std::array<TNameField, 5> fields = NameFields;
    if (EmailPlace == TEmailPlace::BeforeSalutation)
        std::swap(fields[3], fields[4]);
    auto* form = new QFormLayout;
    std::vector<QWidget*> tabOrder;
    for (const TNameField& field : fields) {
        QLineEdit* edit = this->*field.Edit;
        edit->setObjectName(field.Name);
        edit->setMaxLength(255);
        form->addRow(NamedLabel(field.Label, field.LabelName, this), edit);
        tabOrder.push_back(edit);
    }

    txtSupplierDiscount->setObjectName("txtSupplierDiscount");
    txtSupplierDiscount->setDecimals(2);
    txtSupplierDiscount->setRange(0, 999999.99);
    txtSupplierDiscount->setValue(0);
    lblPercent->setObjectName("lblPercent");
    lblPercent->setBuddy(txtSupplierDiscount);
    auto* discount = new QHBoxLayout;
    discount->addWidget(txtSupplierDiscount);
    discount->addWidget(lblPercent);
    discount->addStretch(1);
    form->addRow(NamedLabel("Discount", "lblDiscount", this), discount);

    btnHelp->setObjectName("btnHelp");
    btnCancel->setObjectName("btnCancel");
    btnExtraDetails->setObjectName("btnExtraDetails");
    btnFinish->setObjectName("btnFinish");
    btnFinish->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnExtraDetails);
    buttons->addWidget(btnFinish);
    // Tab order follows the form from top to bottom and then the buttons. Each call links two
    // neighbours, so the ten widgets need nine calls, starting at index 1.
    tabOrder.insert(tabOrder.end(),
                    {txtSupplierDiscount, btnHelp, btnCancel, btnExtraDetails, btnFinish});
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    connect(btnCancel, &QPushButton::clicked, this, &TCustomerDialog::reject);
    WindowRules::SetEscapeButton(*this, *btnCancel);
    connect(btnExtraDetails, &QPushButton::clicked, this, &TCustomerDialog::btnExtraDetailsClick);
    // btnFinishClick is pure virtual here. It is called only on a click, by which time the derived
    // dialog is fully built.
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
    TranslateForm(this);
    edCompany->setFocus();
}

// Defined here and not in the header because destroying the unique_ptr needs the complete TOrder,
// which the header only declares.
TCustomerDialog::~TCustomerDialog() = default;

// QDialog would close with its own Rejected, which is 0; callers of this dialog get mrCancel
// instead.
void TCustomerDialog::reject()
{
    done(mrCancel);
}

// The typed names go into the working order first, or the details would open with older ones. The
// edits are not refilled here afterwards, so the next EnteredCustomer again writes this form's
// texts over the five members.
void TCustomerDialog::btnExtraDetailsClick()
{
    EnteredCustomer();
    TfrmExtraCustomerDetails* details = nullptr;
    CreateFormSafe(details, this);
    if (!details)
        return;
    details->LoadCustomerDetails(*WorkingOrder);
    ShowModalAndFree(details);
}

void TCustomerDialog::ShowCustomer(const TCustomerContact& Customer, double Discount)
{
    // The cast limits the assignment to the customer part of the order; whatever else TOrder holds
    // is left alone.
    static_cast<TCustomerContact&>(*WorkingOrder) = Customer;
    for (const TNameField& field : NameFields)
        (this->*field.Edit)->setText(Customer.*field.Member);
    ShowStoredValue(*txtSupplierDiscount, Discount);
}

double TCustomerDialog::EnteredDiscount()
{
    // Has to come before the value is read, because text still being typed is not yet part of the
    // box's value.
    txtSupplierDiscount->interpretText();
    return ValueLeftAsShown(*txtSupplierDiscount);
}

// Overwrites just the five members in NameFields; the others keep what ShowCustomer or the details
// dialog put there. The result refers to WorkingOrder itself, so later changes to the order show
// through it.
const TCustomerContact& TCustomerDialog::EnteredCustomer()
{
    for (const TNameField& field : NameFields)
        (*WorkingOrder).*field.Member = (this->*field.Edit)->text();
    return *WorkingOrder;
}
