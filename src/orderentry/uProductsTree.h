#pragma once

#include <optional>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TSettings;

// What the rows of treeProductsList carry: the key (the CategoryID of a category row, the
// ProductID of a product row and of its price rows) and a price row's slot (1 to 3).
inline constexpr int ProductsTreeKeyRole = Qt::UserRole;
inline constexpr int ProductsTreeSlotRole = Qt::UserRole + 1;

// The price row a user chose: its product, the category above it, and the price and
// currency of its price slot.
struct TSelectedProductPrice {
    int ProductID = -1;
    QString OrderCode;
    QString Description;
    QString CategoryName;
    double Price = 0; // as stored
    QString Currency;
};

// The catalogue of the wizard's items step: the categories, their visible products and each
// product's price rows (up to three), with a search line and the product buttons (Expand
// All, Collapse All, Add Product, Edit Product, Manage Products).
class TProductsTree : public QWidget {
    Q_OBJECT

public:
    TProductsTree(const TSettings& Settings, QWidget* Parent);

    QLineEdit* txtSelectedSupplierProductSearch;
    QPushButton* btnSelectedSupplierProductSearch;
    QPushButton* btnExpandAll;
    QPushButton* btnCollapseAll;
    QPushButton* btnAddProduct;
    QPushButton* btnEditProduct;
    QPushButton* btnManageProducts;
    QTreeWidget* treeProductsList;

    // Rebuilds the tree from the database; selects the product ProductID when one is given,
    // else keeps the selected category, product or price row (by its slot). A failed read
    // is told and leaves what was read.
    void FillProductsTree(int ProductID = -1);
    // The chosen price row; nothing after "Please select a Category, Product and Price
    // before continuing." or after the look-up's message.
    std::optional<TSelectedProductPrice> GetSelectedProductPrice();
    // Selects the product's first price row whose price equals Price exactly, else its
    // product row, and scrolls to it; false (the selection unchanged) when no product row
    // has that key. A database error counts as no equal price.
    bool SelectProductPrice(int ProductID, double Price);
    // No row selected.
    void ClearSelection();
    // Shows the rows whose text contains the search line's (any letter case).
    void btnSelectedSupplierProductSearchClick();

signals:
    // The selected row changed, by the user or by a fill or search.
    void SelectionChanged();

private:
    // A row by what it stands for, so that it is found again after a refill.
    struct TRowIdentity {
        int Level = 0; // 0 category, 1 product, 2 price
        int Key = -1;
        int Slot = 0;

        bool operator==(const TRowIdentity&) const = default;
    };

    QTreeWidgetItem* SelectedRow() const;
    std::optional<TRowIdentity> SelectedIdentity() const;
    QTreeWidgetItem* FindProductRow(int ProductID) const;
    // Selects Row, its ancestors expanded, and scrolls to it.
    void SelectRow(QTreeWidgetItem* Row);
    // The name of the category of the selected row; empty when nothing is selected.
    QString SelectedCategoryName() const;
    void treeProductsListSelectionChange();
    void btnAddProductClick();
    void btnEditProductClick();
    void btnManageProductsClick();

    const TSettings& Settings_;
    // Set while the tree is rebuilt: the rows come and go, the selection does not change.
    bool Filling_ = false;
};
