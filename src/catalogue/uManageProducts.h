#pragma once

#include "catalogue/uProductDialog.h"
#include "uListControls.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct TSettings;

// The key a node of treeProducts carries: the CategoryID of a category node (a top-level
// node; 0 for "No Category"), the ProductID of a product node (its child).
inline constexpr int ProductTreeKeyRole = Qt::UserRole;

// The product catalogue as a tree of categories with their products, narrowed by the start
// of the description; adds, edits and removes products. Takes no lock: its callers hold it.
// Closes with 1. With an archived database open (by the settings it is given) it is for
// looking: adding, editing and removing are refused.
class TfrmManageProducts : public QDialog {
    Q_OBJECT

public:
    explicit TfrmManageProducts(QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QTreeWidget* treeProducts;
    QLineEdit* edProdTypeFilter;
    QLabel* lblVisible;
    TLinkLabel* btnEdit;
    TLinkLabel* lblRemoveThisProduct;
    TLinkLabel* btnAddNewProduct;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    // The filter applies once the user stops typing for its interval.
    QTimer* tmrCompleteLookup;

    // The filter in force: the descriptions shown begin with it (all when it is empty).
    QString Filter;

    // The firm's price format and separators, handed to the add and edit dialogs.
    void SetNumberFormats(const TProductNumberFormats& Formats) { Formats_ = Formats; }
    // The settings whose open archive refuses every change; without them none is refused.
    void SetArchiveSettings(const TSettings& Settings) { ArchiveSettings_ = &Settings; }

    void FormShow();
    // Rebuilds the tree from the database with Filter, keeping the selected category
    // or product when it is still listed. A database failure says so and leaves it empty.
    void FillProductTree();
    void ShowVisibleCount(int Count);
    void edProdTypeFilterChange();
    void tmrCompleteLookupTimer();
    void treeProductsItemSelectedChange();
    void btnEditClick();
    void btnAddNewProductClick();
    void lblRemoveThisProductClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // An archived database is open: says so and gives true.
    bool RefuseChange() const;
    // The selected product node, or nullptr after "Please select a Product first.".
    QTreeWidgetItem* SelectedProductNode();

    TProductNumberFormats Formats_;
    const TSettings* ArchiveSettings_ = nullptr;
};
