#pragma once

#include "core/uShownNumber.h"
#include "data/uProductStore.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TSettings;

// How the product dialogs show and read prices: the main window's PriceFormat and the
// settings' separators. The defaults are those of a new user.
struct TProductNumberFormats {
    QString PriceFormat = "#,##0.000";
    QString DecimalSeparator = ".";
    QString ThousandSeparator = ",";
};

// The price format and the separators of the firm's locale, as the settings hold them.
TProductNumberFormats ProductNumberFormatsOf(const TSettings& Settings);

// Fills each box with every currency by symbol, the default one selected (none when there
// is no default). A failure shows "An error occurred while obtaining the Currency List.".
void LoadCurrencyBoxes(std::initializer_list<QComboBox*> Boxes);
// The symbols a box so filled lists: the currency signs a typed price may carry.
QStringList CurrencySymbolsOf(const QComboBox& Box);

// The stock level: a decimal integer with an optional sign, blanks around it allowed.
std::optional<int> StockLevelOf(const QString& Text);

// The checks of Finish; the two dialogs run them in their own orders.
enum class TProductCheck { Description, OrderCode, StockEmpty, StockValid, Category, Price1 };
// What the two dialogs' Finish does differently.
struct TProductChecks {
    TProductCheck Order[6];
    const char* CategoryMissing;
    const char* PriceInvalid; // followed by the thousand separator, "500", ...
};

// The form the add and edit product dialogs share: its fields, the category and currency
// boxes, the checks of Finish and the write. The dialogs differ in the order of the checks
// and in two of their texts.
class TProductDialog : public QDialog {
    Q_OBJECT

public:
    QLabel* imgLogo;
    QComboBox* cboCategoryName;
    QLineEdit* txtDescription;
    QLineEdit* txtOrderCode;
    QLineEdit* edStockLevel;
    QCheckBox* chkTrackStockLevel;
    QComboBox* cboCurrencySymbol1;
    QLineEdit* edUnitPrice;
    QLineEdit* lblPriceDescription1;
    QComboBox* cboCurrencySymbol2;
    QLineEdit* edUnitPrice2;
    QLineEdit* lblPriceDescription2;
    QComboBox* cboCurrencySymbol3;
    QLineEdit* edUnitPrice3;
    QLineEdit* lblPriceDescription3;
    QCheckBox* chkHideProduct;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnFinish;

    // Parallel to the entries of cboCategoryName: name and CategoryID as text.
    QStringList CategoryNames;
    QStringList CategoryIDs;

    // Set before a product is loaded: its prices are shown as they are then.
    void SetNumberFormats(const TProductNumberFormats& Formats) { Formats_ = Formats; }
    const TProductNumberFormats& NumberFormats() const { return Formats_; }

    // Fills the three currency boxes, each with the default currency selected. A failure
    // shows "An error occurred while obtaining the Currency List.".
    void LoadCurrencyList();

    // The close box cancels, as Cancel does.
    void reject() override;

protected:
    TProductDialog(const QString& Name, QWidget* Owner);

    // Fills the category box and its lists, no entry selected. A failure says so.
    void FillCategories();
    // Selects the entry of the box whose CategoryID is ID; none when no entry has it.
    void SelectCategoryID(int ID);
    // Shows Product in the fields; a currency no longer listed leaves its box empty.
    void ShowProduct(const TProductDetails& Product);

    // Runs the checks of Finish in their order; the product of the fields, or nullopt after
    // the first failed check's message. A price is read as the firm writes amounts; one that
    // does not read is refused, an empty price 2 or 3 is 0. A price whose text is still the
    // one ShowProduct showed keeps the stored value, places the format hides included.
    std::optional<TProductDetails> CheckedProduct(const TProductChecks& Checks);
    // Finds or adds the typed category and writes Product in its key through Write, all in
    // one transaction: a product that cannot be written leaves no new category behind.
    // False after the category's message or Failure, shown once the transaction has ended.
    bool SaveInCategory(TProductDetails& Product, const char* Failure,
                        const std::function<bool(const TProductDetails&)>& Write);

private:
    void Refuse(const QString& Text);
    // The edit of price slot 0, 1 or 2 (prices 1 to 3).
    QLineEdit* PriceEdit(int Slot) const;
    // The price message that begins with Start, with the example in the firm's separators.
    void RefusePrice(const QString& Start);
    // The price of slot 0, 1 or 2 (prices 1 to 3) as its edit holds it; nullopt when the
    // text does not read.
    std::optional<double> PriceOf(int Slot) const;
    // Price 2 or 3 (slot 1 or 2): 0 when empty; nullopt after its message when the text
    // does not read.
    std::optional<double> OptionalPrice(int Slot);

    TProductNumberFormats Formats_;
    // The prices as ShowProduct showed them.
    std::array<std::optional<TShownNumber>, 3> Shown_;
};
