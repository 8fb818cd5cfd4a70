/*
 * Builds the form that the product dialogs share, loads its boxes, shows a product in it and turns
 * the fields back into a record that is written together with its category. The number formats and
 * the category and currency boxes have to be in place before ShowProduct, which formats prices
 * with the former and looks currencies up among the loaded entries. On Finish, CheckedProduct
 * gives a product without its CategoryID, and SaveInCategory fills that in just before the write.
 * Shown_ links the two ends: it remembers what each price looked like when shown, so that PriceOf
 * can tell an untouched price from a typed one.
 */
#include "uProductDialog.h"

#include "catalogue/uLookups.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uReferenceStore.h"
#include "data/uWriteScope.h"
#include "NumberMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the control back, so that it can be created and named within one member initialiser.
template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

QLineEdit* TextEdit(const char* Name, int MaxLength)
{
    auto* edit = Named(new QLineEdit, Name);
    edit->setMaxLength(MaxLength);
    return edit;
}

bool IsBlank(const QString& Text)
{
    return Text.trimmed().isEmpty();
}

// Tells SaveInCategory which message to show. The failure is carried out as a value, so that no
// message box opens while the transaction is still running.
enum class TSaveFailure { None, Category, Product };

// Finds or adds the category, puts its key into Product and runs Write, all under one write scope.
// Every return before Commit leaves the scope uncommitted, which is what keeps a newly added
// category from outliving a failed product write.
TSaveFailure StoreInCategory(TProductDetails& Product, const QString& CategoryName,
                             const std::function<bool(const TProductDetails&)>& Write)
{
    const QSqlDatabase database = SharedConnection();
    TWriteScope scope(database);
    // Without a transaction nothing is attempted, since a category added here could then not be
    // taken back. It counts as a failure of the product.
    if (!scope.Active())
        return TSaveFailure::Product;
    const TKeyResult category = ProductStore::FindOrAddCategory(database, CategoryName);
    if (!category.Found())
        return TSaveFailure::Category;
    Product.CategoryID = category.Key;
    // The order matters: Commit is reached only when Write gave true, and a failed Commit is
    // reported just like a failed Write.
    return Write(Product) && scope.Commit() ? TSaveFailure::None : TSaveFailure::Product;
}

} // namespace

TProductNumberFormats ProductNumberFormatsOf(const TSettings& Settings)
{
    return {Settings.PriceFormat, Settings.DecimalSeparator, Settings.ThousandSeparator};
}

// The boxes are emptied before the read, so a second call does not list the currencies twice.
void LoadCurrencyBoxes(std::initializer_list<QComboBox*> Boxes)
{
    for (QComboBox* box : Boxes)
        box->clear();
    std::vector<ReferenceStore::TCurrency> currencies;
    const TStoreResult read = ReferenceStore::ReadCurrencies(SharedConnection(), currencies);
    // Stays -1 when no currency is marked as default, and setCurrentIndex(-1) then leaves the
    // boxes with nothing selected.
    int selected = -1;
    for (const ReferenceStore::TCurrency& currency : currencies) {
        // The first currency marked as default wins: with entries 1 and 3 marked, entry 1 is
        // selected. The index comes from the distance to the start of the vector, so the loop
        // variable has to stay a reference to the element; a copy would give a meaningless
        // distance.
        if (currency.CurrencyDefault && selected < 0)
            selected = static_cast<int>(&currency - currencies.data());
        for (QComboBox* box : Boxes)
            box->addItem(currency.CurrencySymbol);
    }
    // A list box selects its first entry by itself; only the default is to be offered.
    for (QComboBox* box : Boxes)
        box->setCurrentIndex(selected);
    if (!read.Ok())
        ReportStoreFailure("An error occurred while obtaining the Currency List.");
}

QStringList CurrencySymbolsOf(const QComboBox& Box)
{
    QStringList symbols;
    for (int i = 0; i < Box.count(); ++i)
        symbols << Box.itemText(i);
    return symbols;
}

// Checks the characters by hand and leaves only the conversion and its range to toInt. " +12 "
// gives 12 and "-3" gives -3, while "1,000", "0x10" and "5.0" are refused at their first character
// that is no digit.
std::optional<int> StockLevelOf(const QString& Text)
{
    const QString text = Text.trimmed();
    const qsizetype start = text.startsWith('+') || text.startsWith('-') ? 1 : 0;
    // Catches both the blank text (0 equals size 0) and a sign alone (1 equals size 1), neither of
    // which holds a digit.
    if (start == text.size())
        return std::nullopt;
    // Digits only: no hexadecimal, exponent or grouping, whatever toInt would take.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    bool ok = false;
    // Digits alone can still be too large: 2147483648 passes the loop, but does not fit an int, so
    // ok becomes false and the result is nullopt.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The controls are created without a parent and come to belong to the dialog when the layouts
// holding them are installed on it. Cancel and Help get their handlers here, whereas btnFinish
// gets none, as the steps of Finish differ between the dialogs.
TProductDialog::TProductDialog(const QString& Name, QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(Named(new QLabel, "imgLogo"))
    , cboCategoryName(Named(new QComboBox, "cboCategoryName"))
    , txtDescription(TextEdit("txtDescription", 255))
    , txtOrderCode(TextEdit("txtOrderCode", 255))
    , edStockLevel(Named(new QLineEdit("0"), "edStockLevel"))
    , chkTrackStockLevel(Named(new QCheckBox("Track Stock Level"), "chkTrackStockLevel"))
    , cboCurrencySymbol1(Named(new QComboBox, "cboCurrencySymbol1"))
    , edUnitPrice(Named(new QLineEdit, "edUnitPrice"))
    , lblPriceDescription1(TextEdit("lblPriceDescription1", 50))
    , cboCurrencySymbol2(Named(new QComboBox, "cboCurrencySymbol2"))
    , edUnitPrice2(Named(new QLineEdit, "edUnitPrice2"))
    , lblPriceDescription2(TextEdit("lblPriceDescription2", 50))
    , cboCurrencySymbol3(Named(new QComboBox, "cboCurrencySymbol3"))
    , edUnitPrice3(Named(new QLineEdit, "edUnitPrice3"))
    , lblPriceDescription3(TextEdit("lblPriceDescription3", 50))
    , chkHideProduct(Named(new QCheckBox("Hide this Product when creating or editing an Order"),
                           "chkHideProduct"))
    , btnHelp(Named(new QPushButton("&Help"), "btnHelp"))
    , btnCancel(Named(new QPushButton("Cancel"), "btnCancel"))
    , btnFinish(Named(new QPushButton("Finish"), "btnFinish"))
{
    setObjectName(Name);
    cboCategoryName->setEditable(true);
    // Otherwise Enter in the editable box would add the typed text as an entry, and the box would
    // no longer run parallel to CategoryNames and CategoryIDs.
    cboCategoryName->setInsertPolicy(QComboBox::NoInsert);
    cboCategoryName->lineEdit()->setMaxLength(255);
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgLogo->setPixmap(logo);

    auto* fields = new QGridLayout;
    int row = 0;
    // Adds one row and moves the shared counter on. A field with nothing beside it spans columns 1
    // and 2; otherwise the neighbour takes column 2.
    const auto addRow = [&](const char* Caption, QWidget* Field, QWidget* Beside = nullptr) {
        fields->addWidget(new QLabel(Caption), row, 0);
        fields->addWidget(Field, row, 1, 1, Beside ? 1 : 2);
        if (Beside)
            fields->addWidget(Beside, row, 2);
        ++row;
    };
    addRow("Category", cboCategoryName, new QLabel("Type new entry, or select from list"));
    addRow("Description / Units", txtDescription);
    addRow("Order Code", txtOrderCode);
    addRow("Stock Level", edStockLevel, chkTrackStockLevel);
    const struct {
        const char* Caption;
        QComboBox* Currency;
        QLineEdit* Price;
        QLineEdit* Label;
    } prices[] = {
        {"Unit Price 1", cboCurrencySymbol1, edUnitPrice, lblPriceDescription1},
        {"Unit Price 2", cboCurrencySymbol2, edUnitPrice2, lblPriceDescription2},
        {"Unit Price 3", cboCurrencySymbol3, edUnitPrice3, lblPriceDescription3},
    };
    // Each price takes two rows, the amount and below it the price description. After the four
    // rows above, the prices fill rows 4 to 9, which puts the Hide box in row 10.
    for (const auto& price : prices) {
        auto* amount = new QHBoxLayout;
        amount->addWidget(price.Currency);
        amount->addWidget(price.Price, 1);
        fields->addWidget(new QLabel(price.Caption), row, 0);
        fields->addLayout(amount, row, 1);
        ++row;
        fields->addWidget(new QLabel("Price Description (e.g. 1-99 units)"), row, 1);
        fields->addWidget(price.Label, row, 2);
        ++row;
    }
    fields->addWidget(chkHideProduct, row, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnFinish);
    btnFinish->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
}

// Escape and the close box both end up here. The base class would close with QDialog::Rejected,
// while callers are to see the same result as from the Cancel button.
void TProductDialog::reject()
{
    done(mrCancel);
}

void TProductDialog::LoadCurrencyList()
{
    LoadCurrencyBoxes({cboCurrencySymbol1, cboCurrencySymbol2, cboCurrencySymbol3});
}

// The box and both lists are cleared and filled in step, so that one index means the same category
// in all three. SelectCategoryID relies on this.
void TProductDialog::FillCategories()
{
    cboCategoryName->clear();
    CategoryNames.clear();
    CategoryIDs.clear();
    std::vector<ProductStore::TCategory> categories;
    const TStoreResult read = ProductStore::ReadCategories(SharedConnection(), categories);
    for (const ProductStore::TCategory& category : categories) {
        cboCategoryName->addItem(category.CategoryName);
        CategoryNames << category.CategoryName;
        CategoryIDs << QString::number(category.CategoryID);
    }
    // The first entry added to an empty box becomes the current one; without this line a new
    // product would start out in the first category.
    cboCategoryName->setCurrentIndex(-1);
    if (!read.Ok())
        ReportStoreFailure("An error occurred while obtaining the Category List.");
}

// The IDs are kept as text, hence the conversion. An unknown ID gives index -1, which clears the
// selection.
void TProductDialog::SelectCategoryID(int ID)
{
    cboCategoryName->setCurrentIndex(CategoryIDs.indexOf(QString::number(ID)));
}

void TProductDialog::ShowProduct(const TProductDetails& Product)
{
    const NumberSeparators separators =
        SeparatorsOf(Formats_.DecimalSeparator, Formats_.ThousandSeparator);
    const auto price = [&](double Value) {
        return FormatFloat(Formats_.PriceFormat, Value, separators);
    };
    // findText gives -1 for a symbol that is not listed, which empties the box as an empty symbol
    // does. MatchFixedString compares whole texts without regard to case.
    const auto currency = [](QComboBox* Box, const QString& Symbol) {
        Box->setCurrentIndex(Symbol.isEmpty() ? -1 : Box->findText(Symbol, Qt::MatchFixedString));
    };
    txtOrderCode->setText(Product.OrderCode);
    txtDescription->setText(Product.Description);
    const double prices[] = {Product.Price, Product.Price2, Product.Price3};
    for (int slot = 0; slot < 3; ++slot) {
        // Keeps the text beside the stored value. With the format "#,##0.000" a price of 1.23456
        // is shown as 1.235, and the pair lets PriceOf return 1.23456 as long as that text is left
        // alone.
        Shown_[slot] = TShownNumber{price(prices[slot]), prices[slot]};
        PriceEdit(slot)->setText(Shown_[slot]->Text);
    }
    lblPriceDescription1->setText(Product.PriceLabel1);
    lblPriceDescription2->setText(Product.PriceLabel2);
    lblPriceDescription3->setText(Product.PriceLabel3);
    currency(cboCurrencySymbol1, Product.PriceCurrency1);
    currency(cboCurrencySymbol2, Product.PriceCurrency2);
    currency(cboCurrencySymbol3, Product.PriceCurrency3);
    chkHideProduct->setChecked(Product.HideProduct);
    chkTrackStockLevel->setChecked(Product.TrackStock);
    edStockLevel->setText(QString::number(Product.StockLevel));
}

// Expects a text that is already translated, as RefusePrice joins translated parts with separators
// that must not be translated.
void TProductDialog::Refuse(const QString& Text)
{
    ShowMessageBox(Text, this);
}

QLineEdit* TProductDialog::PriceEdit(int Slot) const
{
    return Slot == 0 ? edUnitPrice : Slot == 1 ? edUnitPrice2 : edUnitPrice3;
}

// Start ends in "(format 4", so with a comma and a point as separators the message reads "(format
// 4,500.99) for your Product.".
void TProductDialog::RefusePrice(const QString& Start)
{
    Refuse(TranslateText(Start) + TypableThousandSeparator(Formats_.ThousandSeparator) + "500" +
           Formats_.DecimalSeparator + TranslateText("99) for your Product."));
}

// Shown_ is empty for a slot until ShowProduct has run, as for a new product, and the text is then
// simply read. The signs a price may carry are taken from the first box for all three slots, which
// works because LoadCurrencyList fills the boxes alike.
std::optional<double> TProductDialog::PriceOf(int Slot) const
{
    const QString text = PriceEdit(Slot)->text();
    const auto read = [this](const QString& Text) {
        return ReadAmount(Text, SeparatorsOf(Formats_.DecimalSeparator, Formats_.ThousandSeparator),
                          CurrencySymbolsOf(*cboCurrencySymbol1));
    };
    // Shown with fewer places than stored, a price the user left alone reads back rounded.
    return Shown_[Slot] ? ReadLeftAsShown(text, *Shown_[Slot], read) : read(text);
}

// An empty field gives a real 0.0, so the caller can tell "no price" from nullopt, which means
// that the text was refused and the message already shown.
std::optional<double> TProductDialog::OptionalPrice(int Slot)
{
    if (IsBlank(PriceEdit(Slot)->text()))
        return 0.0;
    const std::optional<double> price = PriceOf(Slot);
    // The number goes in before RefusePrice translates the text: slot 1 looks up "Please enter a
    // valid Price 2 (format 4" as a whole.
    if (!price)
        RefusePrice(QStringLiteral("Please enter a valid Price %1 (format 4").arg(Slot + 1));
    return price;
}

// Works in three stages: the checks in the caller's order, then prices 2 and 3, then the
// currencies. The first failure shows its message and ends the run, so the user sees one message
// at a time.
std::optional<TProductDetails> TProductDialog::CheckedProduct(const TProductChecks& Checks)
{
    const auto refuse = [this](const char* Text) {
        Refuse(TranslateText(QString::fromUtf8(Text)));
        return std::nullopt;
    };
    // Filled in by the StockValid and Price1 checks. An Order without one of these would store 0
    // for that value, whatever its field holds.
    std::optional<int> stockLevel;
    std::optional<double> price;
    for (const TProductCheck check : Checks.Order) {
        switch (check) {
        case TProductCheck::Description:
            if (IsBlank(txtDescription->text()))
                return refuse("Please enter a Product Description/Units.");
            break;
        case TProductCheck::OrderCode:
            if (IsBlank(txtOrderCode->text()))
                return refuse("Please enter a Product Order Code.");
            break;
        case TProductCheck::StockEmpty:
            if (IsBlank(edStockLevel->text()))
                return refuse("Please enter the Stock Level (e.g. 0 if not tracking Stock).");
            break;
        case TProductCheck::StockValid:
            stockLevel = StockLevelOf(edStockLevel->text());
            if (!stockLevel)
                return refuse("Please enter a valid Stock Level (e.g. 0 or 5).");
            break;
        case TProductCheck::Category:
            if (IsBlank(cboCategoryName->currentText()))
                return refuse(Checks.CategoryMissing);
            break;
        case TProductCheck::Price1:
            price = PriceOf(0);
            if (!price) {
                RefusePrice(QString::fromUtf8(Checks.PriceInvalid));
                return std::nullopt;
            }
            break;
        }
    }

    TProductDetails product;
    // These two prices are not part of Order and are read after it in both dialogs.
    for (const int slot : {1, 2}) {
        const std::optional<double> optional = OptionalPrice(slot);
        if (!optional)
            return std::nullopt;
        (slot == 1 ? product.Price2 : product.Price3) = *optional;
    }
    // Price 1 needs a currency even when it is 0. Prices 2 and 3 need one only when they are not
    // 0, so a blank Price 2 passes with its currency box empty and an empty symbol is stored.
    if (cboCurrencySymbol1->currentIndex() < 0)
        return refuse("Please select a Currency for Unit Price 1.");
    if (product.Price2 != 0 && cboCurrencySymbol2->currentIndex() < 0)
        return refuse("Please select a Currency for Unit Price 2.");
    if (product.Price3 != 0 && cboCurrencySymbol3->currentIndex() < 0)
        return refuse("Please select a Currency for Unit Price 3.");

    // The texts are taken as typed: the blank checks trim only for their test, not for what is
    // saved.
    product.OrderCode = txtOrderCode->text();
    product.Description = txtDescription->text();
    product.Price = price.value_or(0);
    product.PriceLabel1 = lblPriceDescription1->text();
    product.PriceLabel2 = lblPriceDescription2->text();
    product.PriceLabel3 = lblPriceDescription3->text();
    product.PriceCurrency1 = cboCurrencySymbol1->currentText();
    product.PriceCurrency2 = cboCurrencySymbol2->currentText();
    product.PriceCurrency3 = cboCurrencySymbol3->currentText();
    product.StockLevel = stockLevel.value_or(0);
    product.TrackStock = chkTrackStockLevel->isChecked();
    product.HideProduct = chkHideProduct->isChecked();
    return product;
}

// The messages are shown after StoreInCategory has returned, when its scope is already gone.
// Product keeps the CategoryID it was given even if the write then failed; another attempt looks
// the category up again and replaces it.
bool TProductDialog::SaveInCategory(TProductDetails& Product, const char* Failure,
                                    const std::function<bool(const TProductDetails&)>& Write)
{
    // A name typed with a blank after it is still the category of that name.
    switch (StoreInCategory(Product, cboCategoryName->currentText().trimmed(), Write)) {
    case TSaveFailure::None:
        return true;
    case TSaveFailure::Category:
        ReportCategoryNotAdded();
        return false;
    case TSaveFailure::Product:
        ReportStoreFailure(Failure);
        return false;
    }
    return false;
}
