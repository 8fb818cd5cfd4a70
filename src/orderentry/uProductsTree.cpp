/*
 * Shows the product catalogue as a three-level tree of categories, products and price rows, and
 * hands out the price the user chose. FillProductsTree rebuilds the rows from the database; the
 * rows carry keys and slots, not price values, so picking or finding a price reads the product
 * afresh. The selection is remembered by level, key and slot rather than by row pointer, since a
 * refill deletes the rows. The search hides rows instead of removing them and drops a selection it
 * has hidden. Filling_ mutes the view's selection signal during a rebuild, after which one
 * SelectionChanged goes out if the selection differs.
 */
#include "uProductsTree.h"

#include "catalogue/uAddAProduct.h"
#include "catalogue/uEditAProduct.h"
#include "catalogue/uManageProducts.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "FoldedText.h"
#include "ListSelection.h"
#include "mainwindow/uScopeGuards.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_map>
#include <vector>

namespace {

const char SelectPriceText[] = "Please select a Category, Product and Price before continuing.";
const char LookupFailedText[] = "An error occurred while looking up the selected Product details.";
const char SelectProductText[] = "Please select a Product first.";
const char LoadFailedText[] = "An error occurred while loading the Product List.";
const char NoProductsSuffix[] = " - No Products";

// A category row's name without the suffix an empty category's text gets.
constexpr int CategoryNameRole = Qt::UserRole + 2;

enum TLevel { CategoryLevel = 0, ProductLevel = 1, PriceLevel = 2 };

// Counts the ancestors, and TLevel's values must match that count: a category has none and gives
// 0, a product gives 1, and a price row, with product and category above it, gives 2.
int LevelOf(const QTreeWidgetItem* Row)
{
    int level = 0;
    for (const QTreeWidgetItem* parent = Row->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

// A price row holds its product's key, so the result names a product for both lower levels; only
// LevelOf tells a CategoryID from a ProductID.
int KeyOf(const QTreeWidgetItem* Row)
{
    return Row->data(0, ProductsTreeKeyRole).toInt();
}

const QTreeWidgetItem* CategoryOf(const QTreeWidgetItem* Row)
{
    while (Row->parent())
        Row = Row->parent();
    return Row;
}

// Qt keeps the hidden flag per row, so a price row under a hidden product still reports itself as
// not hidden; the ancestors have to be asked too. A null Row gives false.
bool IsHidden(const QTreeWidgetItem* Row)
{
    for (; Row; Row = Row->parent())
        if (Row->isHidden())
            return true;
    return false;
}

// Currency and Label are references into the product, so a slot must not outlive the
// TProductDetails it was taken from.
struct TSlot {
    double Price;
    const QString& Currency;
    const QString& Label;
};

TSlot SlotOf(const TProductDetails& Product, int Slot)
{
    switch (Slot) {
    case 2:
        return {Product.Price2, Product.PriceCurrency2, Product.PriceLabel2};
    case 3:
        return {Product.Price3, Product.PriceCurrency3, Product.PriceLabel3};
    default:
        return {Product.Price, Product.PriceCurrency1, Product.PriceLabel1};
    }
}

// Slot 1 always; the others once they hold a price or a label.
bool SlotShown(const TProductDetails& Product, int Slot)
{
    // With a price of 0, a slot 2 labelled "Trade" is shown while an unlabelled one is not. Slot 1
    // is shown even when empty, so each product has at least one price row to choose.
    const TSlot slot = SlotOf(Product, Slot);
    return Slot == 1 || slot.Price != 0 || !slot.Label.isEmpty();
}

} // namespace

TProductsTree::TProductsTree(const TSettings& Settings, QWidget* Parent)
    : QWidget(Parent)
    , txtSelectedSupplierProductSearch(new QLineEdit(this))
    , btnSelectedSupplierProductSearch(new QPushButton(TranslateText("Search"), this))
    , btnExpandAll(new QPushButton(TranslateText("Expand All"), this))
    , btnCollapseAll(new QPushButton(TranslateText("Collapse All"), this))
    , btnAddProduct(new QPushButton(TranslateText("Add Product"), this))
    , btnEditProduct(new QPushButton(TranslateText("Edit Product"), this))
    , btnManageProducts(new QPushButton(TranslateText("Manage Products"), this))
    , treeProductsList(new QTreeWidget(this))
    , Settings_(Settings)
{
    setObjectName("ProductsTree");
    txtSelectedSupplierProductSearch->setObjectName("txtSelectedSupplierProductSearch");
    btnSelectedSupplierProductSearch->setObjectName("btnSelectedSupplierProductSearch");
    btnExpandAll->setObjectName("btnExpandAll");
    btnCollapseAll->setObjectName("btnCollapseAll");
    btnAddProduct->setObjectName("btnAddProduct");
    btnEditProduct->setObjectName("btnEditProduct");
    btnManageProducts->setObjectName("btnManageProducts");
    // In a dialog, Enter typed elsewhere, for instance in the search line, can press an
    // auto-default button; these act only when pressed themselves.
    for (QPushButton* button :
         {btnExpandAll, btnCollapseAll, btnAddProduct, btnEditProduct, btnManageProducts})
        button->setAutoDefault(false);
    btnSelectedSupplierProductSearch->setAutoDefault(false);

    treeProductsList->setObjectName("treeProductsList");
    treeProductsList->setColumnCount(2);
    treeProductsList->setHeaderHidden(true);
    treeProductsList->header()->setStretchLastSection(false);
    treeProductsList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    treeProductsList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    treeProductsList->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treeProductsList);
    // Each row as tall as its own text: one drawn by a taller fallback font (Chinese, Thai)
    // is not cut to the first row's height.
    treeProductsList->setUniformRowHeights(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* search = new QHBoxLayout;
    search->addWidget(txtSelectedSupplierProductSearch, 1);
    search->addWidget(btnSelectedSupplierProductSearch);
    layout->addLayout(search);
    auto* toolbar = new QHBoxLayout;
    for (QPushButton* button :
         {btnExpandAll, btnCollapseAll, btnAddProduct, btnEditProduct, btnManageProducts})
        toolbar->addWidget(button);
    toolbar->addStretch();
    layout->addLayout(toolbar);
    layout->addWidget(treeProductsList, 1);

    connect(btnSelectedSupplierProductSearch, &QPushButton::clicked, this,
            &TProductsTree::btnSelectedSupplierProductSearchClick);
    // Only what the user types searches: a refill empties the line without searching.
    connect(txtSelectedSupplierProductSearch, &QLineEdit::textEdited, this,
            &TProductsTree::btnSelectedSupplierProductSearchClick);
    connect(btnExpandAll, &QPushButton::clicked, treeProductsList, &QTreeWidget::expandAll);
    connect(btnCollapseAll, &QPushButton::clicked, treeProductsList, &QTreeWidget::collapseAll);
    connect(btnAddProduct, &QPushButton::clicked, this, &TProductsTree::btnAddProductClick);
    connect(btnEditProduct, &QPushButton::clicked, this, &TProductsTree::btnEditProductClick);
    connect(btnManageProducts, &QPushButton::clicked, this, &TProductsTree::btnManageProductsClick);
    connect(treeProductsList, &QTreeWidget::itemSelectionChanged, this,
            &TProductsTree::treeProductsListSelectionChange);
}

void TProductsTree::FillProductsTree(int ProductID)
{
    const TBusyCursor busy;
    const std::optional<TRowIdentity> before = SelectedIdentity();
    // A given product becomes a product-level target with slot 0; without one the old selection is
    // the target. With the second price of product 7 selected, that is {2, 7, 2}.
    const std::optional<TRowIdentity> wanted =
        ProductID >= 0 ? TRowIdentity{ProductLevel, ProductID, 0} : before;

    QTreeWidgetItem* select = nullptr;
    QString error;
    {
        const TPaintPause pause(treeProductsList);
        // From here to the end of the block, clearing and reselecting send no SelectionChanged;
        // the comparison after the block decides about that.
        const TScopedFlag filling(Filling_);
        treeProductsList->clear();
        txtSelectedSupplierProductSearch->clear();

        const QSqlDatabase database = SharedConnection();
        const auto products = ProductStore::ListVisibleProducts(database);
        std::vector<ProductStore::TCategory> categories;
        error = products.Error;
        // Categories are read only if the products were; otherwise a failed product read would
        // show each category as having no products.
        if (error.isEmpty())
            error = ProductStore::ReadCategories(database, categories).Error;

        // Groups pointers into products.Rows, which therefore must stay unchanged while the rows
        // are built. Products whose category is not among those read get no row.
        std::unordered_map<int, std::vector<const ProductStore::TCatalogueProduct*>> byCategory;
        for (const auto& product : products.Rows)
            byCategory[product.Details.CategoryID].push_back(&product);

        const QString noDescription = TranslateText("(No Description)");
        const QString noOrderCode = TranslateText("No Order Code");
        const NumberSeparators separators =
            SeparatorsOf(Settings_.DecimalSeparator, Settings_.ThousandSeparator);
        const QIcon categoryIcon = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon productIcon = style()->standardIcon(QStyle::SP_FileIcon);
        const QIcon priceIcon = style()->standardIcon(QStyle::SP_ArrowRight);

        // The rows to select: a product's (also for one of its price rows), then the price row.
        QTreeWidgetItem* selectProduct = nullptr;
        QTreeWidgetItem* selectPrice = nullptr;
        QList<QTreeWidgetItem*> categoryRows;
        categoryRows.reserve(qsizetype(categories.size()));
        for (const auto& category : categories) {
            auto* categoryRow = new QTreeWidgetItem;
            categoryRow->setIcon(0, categoryIcon);
            categoryRow->setData(0, ProductsTreeKeyRole, category.CategoryID);
            categoryRow->setData(0, CategoryNameRole, category.CategoryName);
            // A category row has no slot, hence the 0 here, as SelectedIdentity gives for it. An
            // empty target equals no row.
            if (wanted == TRowIdentity{CategoryLevel, category.CategoryID, 0})
                select = categoryRow;
            categoryRows.append(categoryRow);
            const auto found = byCategory.find(category.CategoryID);
            if (found == byCategory.end()) {
                categoryRow->setText(0, category.CategoryName + NoProductsSuffix);
                continue;
            }
            categoryRow->setText(0, category.CategoryName);
            for (const auto* product : found->second) {
                const TProductDetails& details = product->Details;
                const QString text =
                    (details.Description.isEmpty() ? noDescription : details.Description) + ", " +
                    (details.OrderCode.isEmpty() ? noOrderCode : details.OrderCode);
                auto* productRow = new QTreeWidgetItem(categoryRow);
                productRow->setText(0, text);
                productRow->setText(1, details.TrackStock
                                           ? QString::number(details.StockLevel) + " in stock"
                                           : QStringLiteral("N/A"));
                productRow->setIcon(0, productIcon);
                productRow->setData(0, ProductsTreeKeyRole, product->ProductID);
                productRow->setToolTip(0, category.CategoryName + ", " + text);
                // Matches for a price target too, so the product row can stand in when the wanted
                // slot is no longer shown.
                if (wanted && wanted->Level != CategoryLevel && wanted->Key == product->ProductID)
                    selectProduct = productRow;
                for (int slot = 1; slot <= 3; ++slot) {
                    if (!SlotShown(details, slot))
                        continue;
                    const TSlot price = SlotOf(details, slot);
                    const QString priceText =
                        price.Currency +
                        FormatFloat(Settings_.PriceFormat, price.Price, separators) + ", " +
                        (price.Label.isEmpty() ? QStringLiteral("(No Price Description)")
                                               : price.Label);
                    auto* priceRow = new QTreeWidgetItem(productRow, QStringList(priceText));
                    priceRow->setIcon(0, priceIcon);
                    priceRow->setData(0, ProductsTreeKeyRole, product->ProductID);
                    priceRow->setData(0, ProductsTreeSlotRole, slot);
                    priceRow->setToolTip(0, priceText);
                    if (wanted == TRowIdentity{PriceLevel, product->ProductID, slot})
                        selectPrice = priceRow;
                }
            }
        }
        // Handed over at once: the view lays out once, not once per row.
        treeProductsList->addTopLevelItems(categoryRows);
        // The target has one level, so a category match excludes the other two. If slot 3 of
        // product 7 was selected and has since been emptied, selectPrice stays null and the row of
        // product 7 is selected.
        if (!select)
            select = selectPrice ? selectPrice : selectProduct;
        // Selecting and expanding need rows that already belong to the view, so they come after
        // addTopLevelItems.
        if (select) {
            SelectRow(select);
            select->setExpanded(true);
        }
    }
    if (select)
        treeProductsList->scrollToItem(select);
    // Compares identities, since the row pointers are new. A refill that finds the same row again
    // stays silent; falling back from a price row to its product changes the level and is
    // announced.
    if (SelectedIdentity() != before)
        emit SelectionChanged();
    if (!error.isEmpty())
        ReportStoreFailure(LoadFailedText, error);
}

// Turns away category and product rows as well as no selection. The price comes from a new read of
// the product, not from the row's formatted text, which may be rounded and may predate a change in
// the database.
std::optional<TSelectedProductPrice> TProductsTree::GetSelectedProductPrice()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (!row || LevelOf(row) != PriceLevel) {
        ShowMessageBox(TranslateText(SelectPriceText), this);
        return std::nullopt;
    }
    TProductDetails product;
    const ProductStore::TOneProduct read =
        ProductStore::ReadOne(SharedConnection(), KeyOf(row), product);
    if (!read.Result.Ok() || !read.Found) {
        ReportStoreFailure(LookupFailedText, read.Result.Error);
        return std::nullopt;
    }
    const TSlot slot = SlotOf(product, row->data(0, ProductsTreeSlotRole).toInt());
    return TSelectedProductPrice{
        .ProductID = KeyOf(row),
        .OrderCode = product.OrderCode,
        .Description = product.Description,
        .CategoryName = CategoryOf(row)->text(0),
        .Price = slot.Price,
        .Currency = slot.Currency,
    };
}

bool TProductsTree::SelectProductPrice(int ProductID, double Price)
{
    QTreeWidgetItem* productRow = FindProductRow(ProductID);
    if (!productRow)
        return false;
    QTreeWidgetItem* select = productRow;
    TProductDetails product;
    const ProductStore::TOneProduct read =
        ProductStore::ReadOne(SharedConnection(), ProductID, product);
    if (read.Result.Ok() && read.Found) {
        // While select still equals productRow nothing has matched, so the loop ends at the first
        // hit: with slots priced 10, 12.5 and 12.5, a Price of 12.5 picks slot 2. The slot is read
        // from the row because child positions can skip one; with slot 2 not shown, child 1 is
        // slot 3.
        for (int i = 0; i < productRow->childCount() && select == productRow; ++i) {
            QTreeWidgetItem* priceRow = productRow->child(i);
            // Exactly: an item keeps the price it was given, to the last bit.
            if (SlotOf(product, priceRow->data(0, ProductsTreeSlotRole).toInt()).Price == Price)
                select = priceRow;
        }
    }
    SelectRow(select);
    treeProductsList->scrollToItem(select);
    return true;
}

void TProductsTree::ClearSelection()
{
    treeProductsList->clearSelection();
    treeProductsList->setCurrentItem(nullptr);
}

// Works on the text of the rows as filled, without a database read. Price rows are not searched;
// they show or hide with their product.
void TProductsTree::btnSelectedSupplierProductSearchClick()
{
    const TBusyCursor busy;
    const QString search = txtSelectedSupplierProductSearch->text().trimmed();
    {
        const TPaintPause pause(treeProductsList);
        for (int c = 0; c < treeProductsList->topLevelItemCount(); ++c) {
            QTreeWidgetItem* category = treeProductsList->topLevelItem(c);
            const bool byName = ContainsFolded(category->text(0), search);
            bool matched = false;
            for (int p = 0; p < category->childCount(); ++p) {
                QTreeWidgetItem* product = category->child(p);
                const bool shown = ContainsFolded(product->text(0), search);
                product->setHidden(!shown);
                matched = matched || shown;
            }
            // The category's name matches but none of its products do, so all of them are shown
            // again. A search for "bolt" in a category "Bolts" lists only "Bolt M8" if that
            // product is there; if no product contains the text, the whole category stays.
            if (byName && !matched) {
                for (int p = 0; p < category->childCount(); ++p)
                    category->child(p)->setHidden(false);
            }
            category->setHidden(!byName && !matched);
            // Only a match among the products opens the category. An empty search, or a match on
            // the category's name alone, folds the category and its products.
            if (matched && !search.isEmpty()) {
                category->setExpanded(true);
            } else {
                category->setExpanded(false);
                for (int p = 0; p < category->childCount(); ++p)
                    category->child(p)->setExpanded(false);
            }
        }
    }
    // A hidden row would remain selected and could still be chosen or edited, so it is given up;
    // clearing it reaches the listeners through the selection handler.
    const QTreeWidgetItem* selected = SelectedRow();
    if (selected && IsHidden(selected))
        ClearSelection();
}

QTreeWidgetItem* TProductsTree::SelectedRow() const
{
    // Not selectedItems(): the view leaves hidden rows out of it though they stay selected.
    QTreeWidgetItem* row = treeProductsList->currentItem();
    // The current item alone is not enough: Qt can have a current row that is not selected.
    return row && row->isSelected() ? row : nullptr;
}

std::optional<TProductsTree::TRowIdentity> TProductsTree::SelectedIdentity() const
{
    const QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return std::nullopt;
    // For category and product rows the slot data is missing and toInt() gives 0, which matches
    // the identities FillProductsTree builds.
    return TRowIdentity{LevelOf(row), KeyOf(row), row->data(0, ProductsTreeSlotRole).toInt()};
}

QTreeWidgetItem* TProductsTree::FindProductRow(int ProductID) const
{
    for (int c = 0; c < treeProductsList->topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = treeProductsList->topLevelItem(c);
        for (int p = 0; p < category->childCount(); ++p)
            if (KeyOf(category->child(p)) == ProductID)
                return category->child(p);
    }
    return nullptr;
}

// Opens each ancestor so that the row is not left inside a folded branch; Row itself is not
// expanded, which FillProductsTree does on its own. Row must already be in the tree.
void TProductsTree::SelectRow(QTreeWidgetItem* Row)
{
    for (QTreeWidgetItem* parent = Row->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    treeProductsList->setCurrentItem(Row);
}

QString TProductsTree::SelectedCategoryName() const
{
    const QTreeWidgetItem* row = SelectedRow();
    return row ? CategoryOf(row)->data(0, CategoryNameRole).toString() : QString();
}

void TProductsTree::treeProductsListSelectionChange()
{
    if (!Filling_)
        emit SelectionChanged();
}

void TProductsTree::btnAddProductClick()
{
    TfrmAddAProduct* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    form->SetNumberFormats(ProductNumberFormatsOf(Settings_));
    form->CategoriesLoaded = false;
    form->LoadCategories();
    // By its name: an empty category's row text carries a suffix the dialog does not know.
    form->SelectCategory(SelectedCategoryName());
    // Freed here rather than by the helper: its new key is read first.
    const QPointer<TfrmAddAProduct> shown(form);
    const int result = ShowModalForm(form);
    // The QPointer turns null if the form is destroyed while it is shown; the key is then -1 and
    // the delete does nothing.
    const int newProductID = shown ? shown->NewProductID : -1;
    delete shown.data();
    if (result == mrOK)
        FillProductsTree(newProductID > 0 ? newProductID : -1);
}

void TProductsTree::btnEditProductClick()
{
    // A price row will do as well as a product row, since it carries the ProductID. The pointer
    // must not be used after the refill below, which deletes the row.
    const QTreeWidgetItem* row = SelectedRow();
    if (!row || LevelOf(row) == CategoryLevel) {
        ShowMessageBox(TranslateText(SelectProductText), this);
        return;
    }
    TfrmEditAProduct* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    form->SetNumberFormats(ProductNumberFormatsOf(Settings_));
    form->LoadProduct(KeyOf(row));
    if (ShowModalAndFree(form) == mrOK)
        FillProductsTree();
}

void TProductsTree::btnManageProductsClick()
{
    TfrmManageProducts* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    form->SetNumberFormats(ProductNumberFormatsOf(Settings_));
    // The result is not looked at: the tree is refilled however the dialog closes, where Add and
    // Edit refill only on mrOK.
    ShowModalAndFree(form);
    FillProductsTree();
}
