// The delivery, payment, discount, note and totals of the wizard's items step, and its Next.

#include "CaptionText.h"
#include "catalogue/uLookups.h"
#include "catalogue/uManageCarriers.h"
#include "catalogue/uManageDeliveryPrices.h"
#include "catalogue/uManagePaymentMethods.h"
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uNumberText.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "core/uShownNumber.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"
#include "uAddASubItem.h"
#include "uOrderItemRows.h"
#include "uOrderWizardRun.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

const char* const ListSeparator = "---------------";
const char* const EditThisList = "Edit this list.";
// The entries every drop-down ends with.
constexpr int ClosingEntries = 2;

// The data roles of a delivery method's entry.
constexpr int CompanyRole = Qt::UserRole;
constexpr int ContactRole = Qt::UserRole + 1;

// Must run after the real entries are in, because ClosingEntry finds these two by their distance
// from the end. Changing their number or order means changing ClosingEntries and the cases 1 and 2
// in the three drop-down handlers too.
void AppendClosingEntries(QComboBox* Combo)
{
    Combo->addItem(TranslateText(ListSeparator));
    Combo->addItem(TranslateText(EditThisList));
}

// Which of the closing entries Index is: 1 the separator, 2 "Edit this list.", 0 neither.
int ClosingEntry(const QComboBox* Combo, int Index)
{
    // With three real entries the count is 5 and first is 3, so index 2 gives 0, index 3 gives 1
    // (the separator) and index 4 gives 2. This holds only once AppendClosingEntries has run on
    // the drop-down.
    const int first = Combo->count() - ClosingEntries;
    return Index >= first ? Index - first + 1 : 0;
}

// Shows a reference list window modally with the settings' amount format.
template <typename Window> void ShowListWindow(QWidget* Owner, const TSettings& Settings)
{
    Window* form = nullptr;
    CreateFormSafe(form, Owner);
    // Without a window there is nothing to show; the caller goes on and refills its drop-down all
    // the same.
    if (!form)
        return;
    // Given before the window is shown, so that its amounts are written in the same way as the
    // totals of this step.
    form->SetAmountFormat({.Mask = Settings.TotalsFormat,
                           .DecimalSeparator = Settings.DecimalSeparator,
                           .ThousandSeparator = Settings.ThousandSeparator});
    ShowModalAndFree(form);
}

// A label of the order's own texts and amounts: shown as stored, never read as markup.
QLabel* NamedLabel(const char* Name, const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    // By default Qt guesses the format, and a carrier stored as "<b>North</b>" would be drawn bold
    // with its tags swallowed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// --- what both halves use ------------------------------------------------------------

NumberSeparators TfrmAddASubItem::Separators() const
{
    return SeparatorsOf(Run_.Settings.DecimalSeparator, Run_.Settings.ThousandSeparator);
}

QString TfrmAddASubItem::Formatted(const QString& Mask, double Value) const
{
    return SettingsFormatted(Run_.Settings, Mask, Value);
}

QString TfrmAddASubItem::RateCaption(double Rate) const
{
    return ItemRateCaption(Run_.Settings, Rate);
}

// Reads with the separators of the settings and accepts ItemsCurrency as the sign, so it follows
// the currency the step holds at that moment. An empty result means the text could not be read,
// which callers must keep apart from an amount of 0.
std::optional<double> TfrmAddASubItem::AmountFromText(const QString& Text) const
{
    return ReadAmount(Text, Separators(), {ItemsCurrency});
}

// Closing the box with OK on an empty field returns an empty string, while any other way out
// returns nothing. Callers rely on that difference to tell a bad entry from a cancelled one.
std::optional<QString> TfrmAddASubItem::AskText(const QString& Title, const QString& Prompt,
                                                const QString& Value)
{
    QInputDialog box(this);
    box.setObjectName("InputQuery");
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(Title);
    box.setLabelText(Prompt);
    box.setTextValue(Value);
    if (ShowModalForm(&box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// Works in three stages: the rate is formatted for the dialog, the answer is read back against
// that shown text, and the result is checked for its range. Both 0 and 100 are accepted. The order
// is not touched here; the caller stores the rate it gets back.
std::optional<double> TfrmAddASubItem::AskRate(const QString& Title, const QString& Prompt,
                                               double Rate)
{
    // Shown with two places at most, a rate left as shown keeps the places it has.
    const TShownNumber shown{Formatted(QStringLiteral("#0.0#"), Rate), Rate};
    const std::optional<QString> answer = AskText(Title, Prompt, shown.Text);
    if (!answer)
        return std::nullopt;
    // A rate of 17.456 is shown as 17.46. If that text comes back unchanged the result is 17.456
    // again, and only a different text goes through AmountFromText. Without this, opening the
    // dialog and pressing OK would round the stored rate.
    const std::optional<double> rate = ReadLeftAsShown(
        *answer, shown, [this](const QString& Text) { return AmountFromText(Text); });
    if (!rate) {
        ShowMessageBox(TranslateText("Please enter a valid Tax Rate, e.g. 17.5."), this);
        return std::nullopt;
    }
    if (*rate < 0 || *rate > 100) {
        ShowMessageBox(TranslateText("Please enter a Tax Rate that is between 0 and 100."), this);
        return std::nullopt;
    }
    return rate;
}

QString TfrmAddASubItem::TaxName(int Tax) const
{
    return ItemTaxName(Run_.Settings, Tax);
}

// --- delivery, payment, discount and totals -----------------------------------------------

QWidget* TfrmAddASubItem::BuildDeliveryPart(QWidget* Parent)
{
    auto* part = new QWidget(Parent);
    part->setObjectName("pnlDelivery");
    const QPalette grey = [part] {
        QPalette colours = part->palette();
        colours.setColor(QPalette::WindowText, QColor(175, 175, 185));
        return colours;
    }();

    lblDeliveryChargeLabel = NamedLabel("lblDeliveryChargeLabel", QString(), part);
    comboDelivery = new TDropDownButton("comboDelivery", 300, part);
    edDeliveryCharge = new QLineEdit(part);
    edDeliveryCharge->setObjectName("edDeliveryCharge");
    // The charge can't be typed; it changes when an entry of comboDelivery is picked.
    edDeliveryCharge->setReadOnly(true);
    lblDeliveryChargeName = NamedLabel("lblDeliveryChargeName", QString(), part);
    lblDeliveryChargeName->setPalette(grey);
    // The activated signal comes only from the user's own choice, also when the current entry is
    // picked again. Code can therefore set the index without running the handler, and "Edit this
    // list." can be chosen twice in a row.
    connect(comboDelivery, &QComboBox::activated, this, &TfrmAddASubItem::comboDeliveryChange);

    // Qt reads an ampersand in a check box caption as a shortcut mark, so a tax name from the
    // settings goes through CaptionAsTyped first.
    chkDeliveryUseTax1 = new QCheckBox(CaptionAsTyped(Run_.Settings.TaxRate1Name), part);
    chkDeliveryUseTax1->setObjectName("chkDeliveryUseTax1");
    chkDeliveryUseTax2 = new QCheckBox(CaptionAsTyped(Run_.Settings.TaxRate2Name), part);
    chkDeliveryUseTax2->setObjectName("chkDeliveryUseTax2");
    btnDeliveryTax1 = new QPushButton(part);
    btnDeliveryTax1->setObjectName("btnDeliveryTax1");
    btnDeliveryTax2 = new QPushButton(part);
    btnDeliveryTax2->setObjectName("btnDeliveryTax2");
    lblDeliveryChargeTax1Amount = NamedLabel("lblDeliveryChargeTax1Amount", QString(), part);
    lblDeliveryChargeTax2Amount = NamedLabel("lblDeliveryChargeTax2Amount", QString(), part);
    for (const int tax : {1, 2}) {
        QCheckBox* used = tax == 1 ? chkDeliveryUseTax1 : chkDeliveryUseTax2;
        QPushButton* rate = tax == 1 ? btnDeliveryTax1 : btnDeliveryTax2;
        // In a dialog Qt makes push buttons auto-default, and Enter in one of the fields could
        // then open a tax rate dialog.
        rate->setAutoDefault(false);
        // Uses clicked, not toggled: ShowDeliveryDetails sets these boxes from the order, and that
        // must not count as a choice by the user.
        connect(used, &QCheckBox::clicked, this, [this, tax] { chkDeliveryUseTaxClick(tax); });
        connect(rate, &QPushButton::clicked, this, [this, tax] { btnDeliveryTaxClick(tax); });
    }

    comboCarrier = new TDropDownButton("comboCarrier", 150, part);
    lblCarrierChosen = NamedLabel("lblCarrierChosen", QString(), part);
    connect(comboCarrier, &QComboBox::activated, this, &TfrmAddASubItem::comboCarrierChange);
    ComboPaymentMethod = new TDropDownButton("ComboPaymentMethod", 150, part);
    lblPaymentMethod = NamedLabel("lblPaymentMethod", QString(), part);
    connect(ComboPaymentMethod, &QComboBox::activated, this,
            &TfrmAddASubItem::ComboPaymentMethodChange);

    lblAdvancePaymentCurrency = NamedLabel("lblAdvancePaymentCurrency", QString(), part);
    lblAdvancePaymentCurrency->setPalette(grey);
    txtAdvancePayment = new QLineEdit(part);
    txtAdvancePayment->setObjectName("txtAdvancePayment");
    // A QLabel has no click signal, so eventFilter watches it for the mouse release.
    lblAdvancePaymentCurrency->installEventFilter(this);
    txtOrderNoteEntry = new QLineEdit(part);
    txtOrderNoteEntry->setObjectName("txtOrderNoteEntry");
    // Qt cuts text at this length both when it is typed and when code puts it into the field.
    txtOrderNoteEntry->setMaxLength(255);
    txtSupplierDiscount = new TAmountBox(TranslateText("Discount"), part);
    txtSupplierDiscount->setObjectName("txtSupplierDiscount");
    txtSupplierDiscount->SetSeparators(Separators());
    txtSupplierDiscount->setDecimals(2);
    txtSupplierDiscount->setRange(0, 999999.99);
    txtSupplierDiscount->setValue(0);
    // Connected after the starting value is set; txtSupplierDiscountChange also ignores changes
    // until PagePrepared is true, so filling the step does not write a discount to the order.
    connect(txtSupplierDiscount, &TAmountBox::valueChanged, this,
            &TfrmAddASubItem::txtSupplierDiscountChange);

    grpOrderTotals = new QGroupBox(TranslateText("Order Totals"), part);
    grpOrderTotals->setObjectName("grpOrderTotals");
    lblItemSubtotal = NamedLabel("lblItemSubtotal", QString(), grpOrderTotals);
    lblDiscount = NamedLabel("lblDiscount", QString(), grpOrderTotals);
    lblDeliveryTotal = NamedLabel("lblDeliveryTotal", QString(), grpOrderTotals);
    // The tax captions are labels of their own, not plain row texts, because SetTaxSubtotalLabels
    // writes the tax names into them.
    lblTax1SubtotalCaption = NamedLabel("lblTax1SubtotalCaption", QString(), grpOrderTotals);
    lblTax1Subtotal = NamedLabel("lblTax1Subtotal", QString(), grpOrderTotals);
    lblTax2SubtotalCaption = NamedLabel("lblTax2SubtotalCaption", QString(), grpOrderTotals);
    lblTax2Subtotal = NamedLabel("lblTax2Subtotal", QString(), grpOrderTotals);
    lblOrderTotal = NamedLabel("lblOrderTotal", QString(), grpOrderTotals);
    for (QLabel* amount :
         {lblItemSubtotal, lblDeliveryTotal, lblTax1Subtotal, lblTax2Subtotal, lblOrderTotal})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totals = new QFormLayout(grpOrderTotals);
    totals->addRow(TranslateText("Item Subtotal"), lblItemSubtotal);
    totals->addRow(QString(), lblDiscount);
    totals->addRow(TranslateText("Delivery"), lblDeliveryTotal);
    totals->addRow(lblTax1SubtotalCaption, lblTax1Subtotal);
    totals->addRow(lblTax2SubtotalCaption, lblTax2Subtotal);
    totals->addRow(TranslateText("Order Total"), lblOrderTotal);

    auto* charge = new QHBoxLayout;
    charge->addWidget(lblDeliveryChargeLabel);
    charge->addSpacing(10);
    charge->addWidget(comboDelivery);
    charge->addSpacing(5);
    charge->addWidget(lblDeliveryChargeName, 1);
    charge->addWidget(edDeliveryCharge);
    auto* taxes = new QGridLayout;
    taxes->addWidget(chkDeliveryUseTax1, 0, 0);
    taxes->addWidget(btnDeliveryTax1, 0, 1);
    taxes->addWidget(lblDeliveryChargeTax1Amount, 0, 2);
    taxes->addWidget(chkDeliveryUseTax2, 1, 0);
    taxes->addWidget(btnDeliveryTax2, 1, 1);
    taxes->addWidget(lblDeliveryChargeTax2Amount, 1, 2);
    auto* choices = new QFormLayout;
    const auto choiceRow = [](QComboBox* Combo, QLabel* Chosen) {
        auto* row = new QHBoxLayout;
        row->addWidget(Combo);
        row->addWidget(Chosen, 1);
        return row;
    };
    choices->addRow(TranslateText("Delivery Method"), choiceRow(comboCarrier, lblCarrierChosen));
    choices->addRow(TranslateText("Payment Method"),
                    choiceRow(ComboPaymentMethod, lblPaymentMethod));
    auto* advance = new QHBoxLayout;
    advance->addWidget(lblAdvancePaymentCurrency);
    advance->addWidget(txtAdvancePayment, 1);
    choices->addRow(TranslateText("Advance Payment"), advance);
    auto* discount = new QHBoxLayout;
    discount->addWidget(txtSupplierDiscount);
    discount->addWidget(new QLabel(QStringLiteral("%"), part));
    discount->addStretch(1);
    choices->addRow(TranslateText("Discount"), discount);
    choices->addRow(TranslateText("Notes"), txtOrderNoteEntry);

    auto* left = new QVBoxLayout;
    left->addLayout(charge);
    left->addLayout(taxes);
    left->addLayout(choices);
    auto* layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 3);
    layout->addWidget(grpOrderTotals, 2);
    return part;
}

// The event is not consumed: after moving the focus it still goes on to the base class, as do the
// events of other watched objects.
bool TfrmAddASubItem::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lblAdvancePaymentCurrency && Event->type() == QEvent::MouseButtonRelease)
        txtAdvancePayment->setFocus(Qt::MouseFocusReason);
    return TWizardStepForm::eventFilter(Watched, Event);
}

void TfrmAddASubItem::SetTaxSubtotalLabels()
{
    lblTax1SubtotalCaption->setText(Run_.Settings.TaxRate1Name + TranslateText(" Subtotal"));
    lblTax2SubtotalCaption->setText(Run_.Settings.TaxRate2Name + TranslateText(" Subtotal"));
}

// Copies the order's delivery state to the widgets without calculating anything. The two tax
// amounts get their text from ShowDeliveryTaxes, which has to run as well for a complete display.
void TfrmAddASubItem::ShowDeliveryDetails()
{
    const TOrder& order = Order();
    const TSettings& settings = Run_.Settings;
    lblDeliveryChargeLabel->setText(order.DeliveryPriceDescription);
    // This label names a charge picked from comboDelivery on this step, so it is emptied when the
    // display is taken from the order; the order's own description stands in
    // lblDeliveryChargeLabel.
    lblDeliveryChargeName->clear();
    edDeliveryCharge->setText(order.OrderCurrency +
                              Formatted(settings.TotalsFormat, order.DeliveryCost));
    chkDeliveryUseTax1->setChecked(order.DeliveryTax1Used);
    chkDeliveryUseTax2->setChecked(order.DeliveryTax2Used);
    // Without a name the tax is not charged here, but its rate can still be set.
    chkDeliveryUseTax1->setVisible(!settings.TaxRate1Name.isEmpty());
    chkDeliveryUseTax2->setVisible(!settings.TaxRate2Name.isEmpty());
    btnDeliveryTax1->setText(RateCaption(order.DeliveryTax1));
    btnDeliveryTax2->setText(RateCaption(order.DeliveryTax2));
    lblDeliveryChargeTax1Amount->setVisible(!settings.TaxRate1Name.isEmpty());
    lblDeliveryChargeTax2Amount->setVisible(!settings.TaxRate2Name.isEmpty());
    // More than display: nClick tests this label for a chosen delivery method and writes its text
    // back to the order.
    lblCarrierChosen->setText(order.DeliveryCourier);
}

void TfrmAddASubItem::ShowPaymentMethod()
{
    const TOrder& order = Order();
    // An ID of -1 means that no method is chosen, so a leftover method text is not shown. The
    // label then stays empty, and nClick refuses to go on until a method is picked.
    lblPaymentMethod->setText(order.PaymentMethodID == -1 ? QString() : order.PaymentMethod);
}

void TfrmAddASubItem::ShowAdvancePayment()
{
    // Must use the same mask as the comparison in nClick, which recognises an untouched advance by
    // formatting the order's value again and comparing the texts.
    txtAdvancePayment->setText(Formatted(Run_.Settings.TotalsFormat, Order().AdvancePayment));
}

void TfrmAddASubItem::ShowDeliveryTaxes()
{
    TOrder& order = Order();
    // Updates the order itself, not a copy, so the amounts shown below belong to its present cost,
    // rates and used flags. Call this method after each change to one of them.
    CalculateDeliveryTotals(order);
    const QString& mask = Run_.Settings.TaxFormat;
    lblDeliveryChargeTax1Amount->setText(order.OrderCurrency +
                                         Formatted(mask, order.DeliveryTax1Amount));
    lblDeliveryChargeTax2Amount->setText(order.OrderCurrency +
                                         Formatted(mask, order.DeliveryTax2Amount));
}

// Recalculates the order and then shows the results, so a caller changes the order first and calls
// this last. With a discount total of 12.5, the symbol $ and a mask of two places, the discount
// line reads "(Discount of $12.50)" before translation.
void TfrmAddASubItem::UpdateTotalsPanel()
{
    TOrder& order = Order();
    CalculateOrderTotals(order);
    const QString& currency = order.OrderCurrency;
    const auto amount = [&](double Value) {
        return currency + Formatted(Run_.Settings.TotalsFormat, Value);
    };
    lblItemSubtotal->setText(amount(order.ItemsNet));
    lblDiscount->setText(order.OrderDiscount != 0
                             ? TranslateText("(Discount of ") + amount(order.DiscountTotal) +
                                   QLatin1Char(')')
                             : TranslateText("(No Discount)"));
    lblDeliveryTotal->setText(amount(order.DeliveryCost));
    lblTax1Subtotal->setText(amount(order.Tax1Total));
    lblTax2Subtotal->setText(amount(order.Tax2Total));
    lblOrderTotal->setText(amount(order.GrossTotal));
}

// Keeps three lists in step: entry i of comboDelivery has its price in DeliveryPriceValues[i] and
// its currency in DeliveryPriceCurrencies[i]. All three are emptied first, as the method also runs
// again after the list has been edited. A refill clears the selection but leaves the charge stored
// in the order alone.
void TfrmAddASubItem::FillDeliveryCharges()
{
    comboDelivery->clear();
    DeliveryPriceValues.clear();
    DeliveryPriceCurrencies.clear();
    std::vector<ReferenceStore::TDeliveryCharge> charges;
    const TStoreResult read =
        ReferenceStore::ReadDeliveryChargesByPrice(SharedConnection(), charges);
    // The failure is reported and the filling goes on, so the drop-down still ends with its
    // closing entries and the list can be opened for editing.
    if (!read.Ok())
        ReportStoreFailure("An error occurred while retrieving the Delivery Charges.", read.Error);
    for (const ReferenceStore::TDeliveryCharge& charge : charges) {
        comboDelivery->addItem(QLatin1Char('[') + charge.Currency +
                               Formatted(Run_.Settings.TotalsFormat, charge.Price) +
                               QLatin1String("] ") + charge.Description);
        // The price as stored: its shown text is rounded and grouped.
        DeliveryPriceValues.push_back(charge.Price);
        DeliveryPriceCurrencies.append(charge.Currency);
    }
    AppendClosingEntries(comboDelivery);
    // Placeholders for the separator and "Edit this list.", which keep both lists as long as the
    // drop-down. Their values are not used as a charge, since comboDeliveryChange returns earlier
    // for these entries.
    for (int i = 0; i < ClosingEntries; ++i) {
        DeliveryPriceValues.push_back(0);
        DeliveryPriceCurrencies.append(QString());
    }
    // Qt makes the first entry added to an empty drop-down the current one; this takes that back,
    // so that no charge looks chosen.
    comboDelivery->setCurrentIndex(-1);
}

// Checks everything before it writes: a closing entry, an order without items or a foreign
// currency returns with the order unchanged. Only then are the currency (if the charge sets it),
// the cost, the labels, the delivery taxes and the totals updated, in that order.
void TfrmAddASubItem::comboDeliveryChange()
{
    const int index = comboDelivery->currentIndex();
    if (index < 0 || index >= int(DeliveryPriceValues.size()))
        return;
    switch (ClosingEntry(comboDelivery, index)) {
    case 1:
        return;
    case 2:
        ShowListWindow<TfrmManageDeliveryPrices>(this, Run_.Settings);
        // The window may have changed the charges, so the prices and currencies held here are read
        // again before another entry can be picked.
        FillDeliveryCharges();
        return;
    default:
        break;
    }
    TOrder& order = Order();
    if (order.Items.empty()) {
        ShowMessageBox(TranslateText("Please add an Order Item to your Order before selecting the "
                                     "Delivery Price."),
                       this);
        return;
    }
    const QString& currency = DeliveryPriceCurrencies[index];
    // A charge entered without a currency (the starter charges) is in the order's.
    const bool anyCurrency = currency.isEmpty();
    // A conversion may start without a currency: then the charge sets it, as an item would.
    const bool fixesCurrency = ConvertMode && order.OrderCurrency.isEmpty() && !anyCurrency;
    // With items in £, a charge in € is refused, a charge in £ passes, and one without a currency
    // passes and counts as £. The test is skipped when the charge is about to set the currency, as
    // there is nothing yet to compare it with.
    if (!fixesCurrency && !anyCurrency && ItemsCurrency != currency) {
        ShowMessageBox(
            TranslateText("The Currency of the Delivery Price you have selected does not match "
                          "the Order Currency.\r\n\r\nPlease choose another Delivery Price which "
                          "has a Currency to match the Order Currency.\r\n\r\nIf you would like to "
                          "use a different Currency for your order, please remove all Order Items "
                          "and select the correct Order Currency when adding the first Order "
                          "Item."),
            this);
        return;
    }
    if (fixesCurrency) {
        // ApplyOrderCurrency takes its value from ItemsCurrency, so this has to be set first.
        ItemsCurrency = currency;
        ApplyOrderCurrency();
    }
    order.DeliveryCost = DeliveryPriceValues[std::size_t(index)];
    const QString entry = comboDelivery->itemText(index);
    edDeliveryCharge->setText(ItemsCurrency +
                              Formatted(Run_.Settings.TotalsFormat, order.DeliveryCost));
    // The entry "[$4.50] Next day" gives "Next day". Only the first closing bracket counts, so
    // brackets within the description are kept.
    lblDeliveryChargeName->setText(entry.mid(entry.indexOf(QLatin1Char(']')) + 1).trimmed());
    ShowDeliveryTaxes();
    UpdateTotalsPanel();
}

// Fills the list and, for a new order, also stores a carrier in the order. It runs again after the
// list has been edited, so a new order then gets the preselected carrier in place of an earlier
// pick.
void TfrmAddASubItem::FillCarriers()
{
    comboCarrier->clear();
    std::vector<ReferenceStore::TCarrierChoice> carriers;
    const TStoreResult read = ReferenceStore::ReadCarrierChoices(SharedConnection(), carriers);
    if (!read.Ok())
        ReportStoreFailure("An error occurred while retrieving the Delivery Methods.", read.Error);
    int chosen = -1;
    for (std::size_t i = 0; i < carriers.size(); ++i) {
        const ReferenceStore::TCarrierChoice& carrier = carriers[i];
        comboCarrier->addItem(QLatin1Char('[') + carrier.CompanyName + QLatin1String("] ") +
                              carrier.ContactName);
        // Company and contact are kept apart from the shown text, so comboCarrierChange can look
        // up the carrier by the exact pair without taking the text to pieces.
        comboCarrier->setItemData(int(i), carrier.CompanyName, CompanyRole);
        comboCarrier->setItemData(int(i), carrier.ContactName, ContactRole);
        // If several carriers are marked as default, the last one in the list wins.
        if (carrier.CarrierDefault)
            chosen = int(i);
    }
    // Setting the index from code does not run comboCarrierChange, so this does its work for a
    // preselected carrier: the label, the courier name and the ID change together.
    const auto take = [this](const ReferenceStore::TCarrierChoice& Carrier) {
        lblCarrierChosen->setText(Carrier.CompanyName);
        TOrder& order = Order();
        order.DeliveryCourier = Carrier.CompanyName;
        order.CarrierID = FindCarrierID(Carrier.CompanyName, Carrier.ContactName).Key;
    };
    // An edited order keeps its own delivery method until the user picks another.
    if (!EditMode && chosen >= 0) {
        comboCarrier->setCurrentIndex(chosen);
        take(carriers[std::size_t(chosen)]);
    } else if (!EditMode && !carriers.empty()) {
        comboCarrier->setCurrentIndex(0);
        auto named = std::find_if(carriers.begin(), carriers.end(), [](const auto& Carrier) {
            return !Carrier.CompanyName.isEmpty();
        });
        take(named != carriers.end() ? *named : carriers.front());
    } else {
        comboCarrier->setCurrentIndex(-1);
    }
    const int selected = comboCarrier->currentIndex();
    AppendClosingEntries(comboCarrier);
    // With no carriers read, the separator is the first entry added and Qt would select it.
    // Restoring the index keeps the drop-down at -1 in that case.
    comboCarrier->setCurrentIndex(selected);
}

void TfrmAddASubItem::comboCarrierChange()
{
    const int index = comboCarrier->currentIndex();
    if (index < 0)
        return;
    switch (ClosingEntry(comboCarrier, index)) {
    case 1:
        return;
    case 2:
        ShowListWindow<TfrmManageCarriers>(this, Run_.Settings);
        FillCarriers();
        return;
    default:
        break;
    }
    const QString company = comboCarrier->itemData(index, CompanyRole).toString();
    const QString contact = comboCarrier->itemData(index, ContactRole).toString();
    lblCarrierChosen->setText(company);
    TOrder& order = Order();
    order.DeliveryCourier = company;
    // The contact is part of the lookup, as two entries may share a company name and differ only
    // there.
    order.CarrierID = FindCarrierID(company, contact).Key;
}

void TfrmAddASubItem::FillPaymentMethods()
{
    ComboPaymentMethod->clear();
    std::vector<ReferenceStore::TReferenceListRow> methods;
    const TStoreResult read = ReferenceStore::ListRows(
        SharedConnection(), ReferenceStore::TReferenceList::PaymentMethods, QString(), methods);
    if (!read.Ok())
        ReportStoreFailure("An error occurred while retrieving the Payment Methods.", read.Error);
    // The first method is preselected unless one is marked as default; among several defaults the
    // last wins. An empty list preselects nothing.
    int chosen = methods.empty() ? -1 : 0;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        ComboPaymentMethod->addItem(methods[i].Text);
        if (methods[i].IsDefault)
            chosen = int(i);
    }
    AppendClosingEntries(ComboPaymentMethod);
    // An edited order keeps its own payment method until the user picks another.
    if (EditMode)
        chosen = -1;
    ComboPaymentMethod->setCurrentIndex(chosen);
    // Setting the index does not emit activated, so the handler is called by hand to store the
    // preselected method. The index points at a real method, never at a closing entry, so the
    // handler can't come back here and refill the list without end.
    if (chosen >= 0)
        ComboPaymentMethodChange();
}

void TfrmAddASubItem::ComboPaymentMethodChange()
{
    const int index = ComboPaymentMethod->currentIndex();
    if (index < 0)
        return;
    switch (ClosingEntry(ComboPaymentMethod, index)) {
    case 1:
        return;
    case 2:
        ShowListWindow<TfrmManagePaymentMethods>(this, Run_.Settings);
        FillPaymentMethods();
        return;
    default:
        break;
    }
    const QString method = ComboPaymentMethod->itemText(index);
    lblPaymentMethod->setText(method);
    TOrder& order = Order();
    order.PaymentMethod = method;
    order.PaymentMethodID = FindPaymentMethodID(method).Key;
}

// A Tax other than 1 is handled as 2. Clearing the box changes only the used flag; the rate stays
// in the order and applies again when the box is ticked.
void TfrmAddASubItem::chkDeliveryUseTaxClick(int Tax)
{
    TOrder& order = Order();
    (Tax == 1 ? order.DeliveryTax1Used : order.DeliveryTax2Used) =
        (Tax == 1 ? chkDeliveryUseTax1 : chkDeliveryUseTax2)->isChecked();
    ShowDeliveryTaxes();
    UpdateTotalsPanel();
}

void TfrmAddASubItem::btnDeliveryTaxClick(int Tax)
{
    TOrder& order = Order();
    // A reference into the order, so the assignment below changes the order directly. It is made
    // only after AskRate has returned a valid rate; Cancel or a refused entry leaves the old one.
    double& rate = Tax == 1 ? order.DeliveryTax1 : order.DeliveryTax2;
    const QString name = TaxName(Tax);
    const QString label = lblDeliveryChargeLabel->text();
    // For a tax named VAT and a charge called Courier the prompt is "VAT Rate for Courier" and the
    // title "Enter VAT Rate for Courier". Without a name, tax 2 gives "Tax 2 Rate for Courier";
    // the number is put in before TranslateText is called.
    const QString subject = name.isEmpty()
                                ? TranslateText(QStringLiteral("Tax %1 Rate for ").arg(Tax))
                                : name + TranslateText(" Rate for ");
    const QString title =
        name.isEmpty() ? TranslateText(QStringLiteral("Enter Tax %1 Rate for ").arg(Tax)) + label
                       : TranslateText("Enter ") + subject + label;
    const std::optional<double> value = AskRate(title, subject + label, rate);
    if (!value)
        return;
    rate = *value;
    (Tax == 1 ? btnDeliveryTax1 : btnDeliveryTax2)->setText(RateCaption(rate));
    ShowDeliveryTaxes();
    UpdateTotalsPanel();
}

void TfrmAddASubItem::txtSupplierDiscountChange()
{
    if (!PagePrepared)
        return;
    // Stored before the refresh, because the list is rebuilt with the discount the order holds.
    Order().OrderDiscount = txtSupplierDiscount->value();
    RefreshItemsKeepingRow();
}

// Brings the field, the order and the listed rows to one discount. With 10 listed and 12.346 in
// the order, the field shows 12.35, the order is set to 12.35 and the rows are rebuilt. A discount
// of -1 becomes 0, which needs no rebuild if the rows were listed with 0.
void TfrmAddASubItem::ShowOrderDiscount()
{
    TOrder& order = Order();
    // A new order, or a customer whose row has gone, has no discount yet.
    if (order.OrderDiscount == -1)
        order.OrderDiscount = 0;
    {
        // Otherwise setValue would run txtSupplierDiscountChange, which rebuilds the rows itself,
        // before the comparison with ListedDiscount_ below decides whether that is needed.
        const QSignalBlocker quiet(txtSupplierDiscount);
        txtSupplierDiscount->setValue(order.OrderDiscount);
    }
    // The field keeps two decimals and no negative value: the order holds what it shows.
    order.OrderDiscount = txtSupplierDiscount->value();
    if (order.OrderDiscount != ListedDiscount_)
        RefreshItemsKeepingRow();
}

// All checks come before the first write, so a refusal leaves the order as it was. They run in a
// fixed order (advance, delivery method, payment method, items), and only the first failure is
// reported.
void TfrmAddASubItem::nClick()
{
    const TSettings& settings = Run_.Settings;
    const QString advanceText = txtAdvancePayment->text();
    // Shown with the totals' places, an advance left as shown keeps the places it has.
    const std::optional<double> advance =
        advanceText == Formatted(settings.TotalsFormat, Order().AdvancePayment)
            ? Order().AdvancePayment
            : AmountFromText(advanceText);
    if (!advance) {
        ShowMessageBox(TranslateText("The Advance Payment must be a valid number (format 4") +
                           TypableThousandSeparator(settings.ThousandSeparator) +
                           QLatin1String("500") + settings.DecimalSeparator + QLatin1String("99)."),
                       this);
        return;
    }
    // The label is tested, not the drop-down: for an edited order the drop-down starts without a
    // selection while the label shows the order's own method. The payment check below works on its
    // label for the same reason.
    if (lblCarrierChosen->text().isEmpty()) {
        ShowMessageBox(TranslateText("Please choose your Delivery Method before continuing."),
                       this);
        return;
    }
    if (lblPaymentMethod->text().isEmpty()) {
        ShowMessageBox(TranslateText("Please choose your Payment Method before continuing."), this);
        return;
    }
    TOrder& order = Order();
    if (order.Items.empty()) {
        ShowMessageBox(TranslateText("You must add one Item to your Order"), this);
        return;
    }
    order.OrderNoteEntry = txtOrderNoteEntry->text();
    order.DeliveryCourier = lblCarrierChosen->text();
    order.AdvancePayment = *advance;
    order.OrderCurrency = ItemsCurrency;
    // Run after the fields are stored, so that the order leaves this step with totals matching
    // what it now holds.
    CalculateOrderTotals(order);
    done(mrStepNext);
}
