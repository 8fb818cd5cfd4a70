/*
 * Adds a product through the shared product dialog: the base class checks the fields and settles
 * the category, and this class supplies the checks to run and the insert itself. Two flags keep
 * the currency and category lists from being refilled at every showing.
 */
#include "uAddAProduct.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TProductChecks AddChecks = {
    {TProductCheck::Description, TProductCheck::OrderCode, TProductCheck::StockEmpty,
     TProductCheck::StockValid, TProductCheck::Category, TProductCheck::Price1},
    "Please select the Category, or enter a new Category.",
    "Please enter a valid Price 1 (format 4",
};

} // namespace

TfrmAddAProduct::TfrmAddAProduct(QWidget* Owner)
    : TProductDialog("frmAddAProduct", Owner)
{
    setWindowTitle("Add a new Product");
    connect(btnFinish, &QPushButton::clicked, this, &TfrmAddAProduct::btnFinishClick);
    TranslateForm(this);
}

// The currencies are read at the first showing, not in the constructor, so making the dialog does
// not ask for them.
void TfrmAddAProduct::showEvent(QShowEvent* Event)
{
    TProductDialog::showEvent(Event);
    if (!CurrenciesLoaded_) {
        CurrenciesLoaded_ = true;
        LoadCurrencyList();
    }
}

void TfrmAddAProduct::LoadCategories()
{
    // While the flag stays true a repeated call keeps the list and the typed text; the caller
    // clears it to force a refill.
    if (CategoriesLoaded)
        return;
    txtDescription->clear();
    txtOrderCode->clear();
    edUnitPrice->clear();
    CategoriesLoaded = true;
    FillCategories();
    if (cboCategoryName->count() > 0)
        cboCategoryName->setCurrentIndex(0);
}

void TfrmAddAProduct::SelectCategory(const QString& CategoryName)
{
    // MatchFixedString ignores case, so "paper" selects "Paper".
    const int found = cboCategoryName->findText(CategoryName, Qt::MatchFixedString);
    if (found >= 0)
        cboCategoryName->setCurrentIndex(found);
    else if (cboCategoryName->count() > 0)
        cboCategoryName->setCurrentIndex(0);
}

void TfrmAddAProduct::btnFinishClick()
{
    // Reset first, so a refused or failed attempt never leaves the key of an earlier product.
    NewProductID = -1;
    std::optional<TProductDetails> product = CheckedProduct(AddChecks);
    if (!product)
        return;
    int added = -1;
    const bool saved = SaveInCategory(*product, "An Error occurred while adding the New Product.",
                                      [&added](const TProductDetails& Product) {
                                          // The new key leaves the callback through the captured
                                          // variable, since the callback itself reports only
                                          // success or failure.
                                          added =
                                              ProductStore::Add(SharedConnection(), Product).Key;
                                          return added > 0;
                                      });
    if (!saved)
        return;
    NewProductID = added;
    done(mrOK);
}
