/*
 * Fills the shared product dialog from one stored product and writes the checked fields back to
 * the row of ProductID. The category box is filled on the first showing, while LoadProduct
 * normally runs earlier, so the wanted key waits in CategoryID until there is a list to select it
 * in. Finish goes through the field checks, then the save with its category, and closes only when
 * both succeed.
 */
#include "uEditAProduct.h"

#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const TProductChecks EditChecks = {
    {TProductCheck::Description, TProductCheck::OrderCode, TProductCheck::Category,
     TProductCheck::StockEmpty, TProductCheck::StockValid, TProductCheck::Price1},
    "Please select the Category, or enter a new item.",
    "Please enter a valid Price (format 4",
};

} // namespace

TfrmEditAProduct::TfrmEditAProduct(QWidget* Owner)
    : TProductDialog("frmEditAProduct", Owner)
{
    setWindowTitle("Edit Product");
    connect(btnFinish, &QPushButton::clicked, this, &TfrmEditAProduct::btnFinishClick);
    TranslateForm(this);
    LoadCurrencyList();
}

void TfrmEditAProduct::showEvent(QShowEvent* Event)
{
    TProductDialog::showEvent(Event);
    // Show events also come when a window is restored; leaving here keeps the user's selection and
    // focus.
    if (CategoriesShown_)
        return;
    CategoriesShown_ = true;
    FillCategories();
    SelectCategoryID(CategoryID);
    txtDescription->setFocus();
}

void TfrmEditAProduct::LoadProduct(int ID)
{
    ProductID = ID;
    TProductDetails product;
    const ProductStore::TOneProduct read = ProductStore::ReadOne(SharedConnection(), ID, product);
    if (!read.Result.Ok())
        ReportStoreFailure("An error occurred while retrieving the Product Information.");
    if (!read.Found)
        return;
    ShowProduct(product);
    CategoryID = product.CategoryID;
    // Before the first showing the list is still empty, and showEvent makes the selection.
    if (CategoriesShown_)
        SelectCategoryID(CategoryID);
}

void TfrmEditAProduct::btnFinishClick()
{
    std::optional<TProductDetails> product = CheckedProduct(EditChecks);
    if (!product)
        return;
    // No row changed is a product that has gone: saving it failed.
    const bool saved = SaveInCategory(
        *product, "An Error occurred while updating the Product.",
        [this](const TProductDetails& Product) {
            return ProductStore::Update(SharedConnection(), ProductID, Product).Rows > 0;
        });
    if (!saved)
        return;
    // Keeps the member in step with the category key of the saved product.
    CategoryID = product->CategoryID;
    done(mrOK);
}
