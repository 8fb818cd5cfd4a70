/*
 * Shows the products in a two-level tree, categories above their products, and lets the user
 * filter, add, edit and remove them. Showing the dialog fills the tree; typing in the filter box
 * restarts a timer, and its timeout stores the text in Filter and fills again. A change that
 * succeeds also ends in FillProductTree, which reads everything anew and selects the former node
 * by its key. Each node carries that key in ProductTreeKeyRole, and its depth tells whether it is
 * a CategoryID or a ProductID.
 */
#include "uManageProducts.h"

#include "core/uEditGuard.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uProductStore.h"
#include "data/uStoreSupport.h"
#include "ListSelection.h"
#include "mainwindow/uOrderData.h"
#include "mainwindow/uScopeGuards.h"
#include "uAddAProduct.h"
#include "uEditAProduct.h"

#include <optional>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_map>
#include <vector>

namespace {
const char NoCategoryText[] = "No Category";
const char SelectProductText[] = "Please select a Product first.";
const char InUseText[] =
    "This Product is being used in one or more Order(s) or Product(s) and it cannot be "
    "deleted.\r\n\r\nTo delete this Product, please remove it from any Orders or Products that "
    "it is being used in first.  You can do this by deleting Orders from the main interface, "
    "or selecting Manage Products from the main menu respectively.";

const QColor LinkColour(0, 0, 255);
const QColor DisabledLinkColour(192, 192, 192);

// True only at the second level: a top-level node is a category, and a null node gives false.
bool IsProductNode(const QTreeWidgetItem* Node)
{
    return Node && Node->parent() && !Node->parent()->parent();
}

// The number alone is ambiguous, since category 7 and product 7 may both exist; check the node's
// level first. Node must not be null.
int KeyOf(const QTreeWidgetItem* Node)
{
    return Node->data(0, ProductTreeKeyRole).toInt();
}

// Repainting is off while the tree is rebuilt, and on again on every way out.
class TTreeRebuild {
public:
    explicit TTreeRebuild(QTreeWidget* Tree)
        : Tree_(Tree)
    {
        Tree_->setUpdatesEnabled(false);
    }
    ~TTreeRebuild() { Tree_->setUpdatesEnabled(true); }
    // A copy would turn painting on again at its own end, while the rebuild was still running.
    TTreeRebuild(const TTreeRebuild&) = delete;
    TTreeRebuild& operator=(const TTreeRebuild&) = delete;

private:
    QTreeWidget* Tree_;
};
} // namespace

TfrmManageProducts::TfrmManageProducts(QWidget* Owner)
    : QDialog(Owner)
    , imgLogo(new QLabel(this))
    , treeProducts(new QTreeWidget(this))
    , edProdTypeFilter(new QLineEdit(this))
    , lblVisible(new QLabel("0", this))
    , btnEdit(new TLinkLabel("Edit this Product", this))
    , lblRemoveThisProduct(new TLinkLabel("Remove this Product", this))
    , btnAddNewProduct(new TLinkLabel("Add a New Product", this))
    , btnClose(new QPushButton("Close", this))
    , btnHelp(new QPushButton("&Help", this))
    , tmrCompleteLookup(new QTimer(this))
{
    setObjectName("frmManageProducts");
    setWindowTitle("Manage Products");
    resize(620, 520);

    imgLogo->setObjectName("imgLogo");
    treeProducts->setObjectName("treeProducts");
    treeProducts->setHeaderHidden(true);
    treeProducts->setColumnCount(1);
    treeProducts->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treeProducts);
    // Each row as tall as its own text: one drawn by a taller fallback font (Chinese, Thai)
    // is not cut to the first row's height.
    treeProducts->setUniformRowHeights(false);
    // A double click opens the editor, so it must not fold or unfold a category as well.
    treeProducts->setExpandsOnDoubleClick(false);
    ApplyListGradient(treeProducts);

    edProdTypeFilter->setObjectName("edProdTypeFilter");
    edProdTypeFilter->setMaxLength(254);
    edProdTypeFilter->setToolTip(
        "Filters the results to show only those products starting with this text");
    lblVisible->setObjectName("lblVisible");
    btnEdit->setObjectName("btnEdit");
    lblRemoveThisProduct->setObjectName("lblRemoveThisProduct");
    btnAddNewProduct->setObjectName("btnAddNewProduct");
    btnClose->setObjectName("btnClose");
    btnHelp->setObjectName("btnHelp");
    tmrCompleteLookup->setObjectName("tmrCompleteLookup");
    tmrCompleteLookup->setInterval(650);
    // One shot per pause in typing: the timer does not run again until the filter text changes.
    tmrCompleteLookup->setSingleShot(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    auto* findLabel = new QLabel("Find Product matching Description:", this);
    findLabel->setObjectName("lblFindProduct");
    layout->addWidget(findLabel);
    layout->addWidget(edProdTypeFilter);
    auto* middle = new QHBoxLayout;
    middle->addWidget(treeProducts, 1);
    auto* side = new QVBoxLayout;
    auto* visible = new QHBoxLayout;
    auto* visibleLabel = new QLabel("Visible:", this);
    visibleLabel->setObjectName("lblVisibleCaption");
    visible->addWidget(visibleLabel);
    visible->addWidget(lblVisible, 1);
    side->addLayout(visible);
    side->addWidget(NewManageBox(this, {btnEdit, lblRemoveThisProduct, btnAddNewProduct}));
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(edProdTypeFilter, &QLineEdit::textChanged, this,
            &TfrmManageProducts::edProdTypeFilterChange);
    connect(tmrCompleteLookup, &QTimer::timeout, this, &TfrmManageProducts::tmrCompleteLookupTimer);
    connect(treeProducts, &QTreeWidget::itemSelectionChanged, this,
            &TfrmManageProducts::treeProductsItemSelectedChange);
    connect(treeProducts, &QTreeWidget::itemDoubleClicked, this, &TfrmManageProducts::btnEditClick);
    btnEdit->OnClick = [this] {
        btnEditClick();
    };
    lblRemoveThisProduct->OnClick = [this] {
        lblRemoveThisProductClick();
    };
    btnAddNewProduct->OnClick = [this] {
        btnAddNewProductClick();
    };
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    TranslateForm(this);
    // The tree is still empty and no selection signal has come, so this call gives the Edit and
    // Remove links their disabled look.
    treeProductsItemSelectedChange();
}

void TfrmManageProducts::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; it must not reload the tree.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmManageProducts::FormShow()
{
    const QPixmap logo(":/pictures/logo_small.png");
    if (!logo.isNull())
        imgLogo->setPixmap(logo);
    FillProductTree();
}

// Rebuilds the tree from the database using the current Filter. If either read fails, the tree
// stays empty, the count is 0 and the error is told at the end.
void TfrmManageProducts::FillProductTree()
{
    const TBusyCursor busy;
    // Whether the node was a product's, and its key.
    std::optional<std::pair<bool, int>> remembered;
    // Keys are noted before clear(), which deletes the nodes and would leave pointers to them
    // dangling.
    const QList<QTreeWidgetItem*> selected = treeProducts->selectedItems();
    if (!selected.isEmpty() && !selected.first()->parent())
        remembered.emplace(false, KeyOf(selected.first()));
    else if (!selected.isEmpty() && IsProductNode(selected.first()))
        remembered.emplace(true, KeyOf(selected.first()));

    QTreeWidgetItem* select = nullptr;
    int count = 0;
    QString error;
    {
        // The guard's block ends before the count, the scrolling and the error message, so the
        // window paints normally again by then.
        const TTreeRebuild rebuild(treeProducts);
        treeProducts->clear();

        const QSqlDatabase database = SharedConnection();
        const auto products = ProductStore::ListProducts(database, Filter);
        std::vector<ProductStore::TCategory> categories;
        // Categories are read only after the products were read, so the first error is the one
        // reported.
        error = products.Ok() ? ProductStore::ReadCategories(database, categories).Error
                              : products.Error;
        if (error.isEmpty()) {
            // One pass over the products; each category then takes its own.
            std::unordered_map<int, std::vector<const ProductStore::TProductListRow*>> byCategory;
            // The map holds pointers into products.Rows, so that container must not change until
            // the nodes are built.
            for (const auto& product : products.Rows)
                byCategory[product.CategoryID].push_back(&product);

            const QString noCategory = TranslateText(NoCategoryText);
            const QString noDescription = TranslateText("(No Description)");
            const QString noOrderCode = TranslateText("No Order Code");
            QList<QTreeWidgetItem*> categoryNodes;
            // Builds one category node with its products. With products in categories 0, 3 and 3
            // and category rows 3 and 5, "No Category" gets one child, category 3 gets two, 5 is
            // skipped and count ends at 3.
            const auto addCategory = [&](int CategoryID, const QString& Name) {
                const auto found = byCategory.find(CategoryID);
                // A category without (matching) products is not shown.
                if (found == byCategory.end())
                    return;
                auto* node = new QTreeWidgetItem(QStringList(Name));
                node->setData(0, ProductTreeKeyRole, CategoryID);
                // An empty optional equals no pair, so when nothing was selected before, nothing
                // is selected now.
                if (remembered == std::pair(false, CategoryID))
                    select = node;
                QList<QTreeWidgetItem*> children;
                children.reserve(qsizetype(found->second.size()));
                for (const auto* product : found->second) {
                    const QString text =
                        (product->Description.isEmpty() ? noDescription : product->Description) +
                        ", " + (product->OrderCode.isEmpty() ? noOrderCode : product->OrderCode);
                    auto* child = new QTreeWidgetItem(QStringList(text));
                    child->setData(0, ProductTreeKeyRole, product->ProductID);
                    child->setToolTip(0, Name + ", " + text);
                    if (remembered == std::pair(true, product->ProductID))
                        select = child;
                    children.append(child);
                }
                // Only products are counted, not the category nodes.
                count += int(children.size());
                node->addChildren(children);
                categoryNodes.append(node);
                // A category row of key 0 would list these products twice.
                byCategory.erase(found);
            };
            // Key 0 stands for products without a category; adding it first puts it at the top of
            // the tree.
            addCategory(0, noCategory);
            for (const auto& category : categories)
                addCategory(category.CategoryID, category.CategoryName);
            // The nodes are built detached and handed over together. Expanding and selecting come
            // after this, as both need nodes that belong to the tree.
            treeProducts->addTopLevelItems(categoryNodes);
            treeProducts->expandAll();
            // The remembered node may have been deleted or filtered out; select is then null and
            // the tree is left without a selection.
            if (select)
                treeProducts->setCurrentItem(select);
        }
    }
    ShowVisibleCount(count);
    // Called directly because a fill that selects nothing may bring no selection signal, and the
    // links would keep their former state.
    treeProductsItemSelectedChange();
    if (select)
        treeProducts->scrollToItem(select);
    // Told last, when the tree, the count and the links already agree with each other.
    if (!error.isEmpty())
        ReportStoreFailure("An error occurred while loading the Product List.", error);
}

void TfrmManageProducts::ShowVisibleCount(int Count)
{
    lblVisible->setText(QString::number(Count));
}

void TfrmManageProducts::edProdTypeFilterChange()
{
    // Starting a running timer begins its interval again. Keys pressed at 0, 200 and 400 ms thus
    // lead to a single fill, at about 1050 ms.
    tmrCompleteLookup->start();
}

void TfrmManageProducts::tmrCompleteLookupTimer()
{
    tmrCompleteLookup->stop();
    // Filter keeps the text last applied, so a refill after an edit or a removal uses the same
    // filter, even if the box has changed since.
    Filter = edProdTypeFilter->text();
    FillProductTree();
}

// Edit and Remove need a product; with a category or nothing selected they are disabled and grey.
// The Add link is not touched, as it works without a selection.
void TfrmManageProducts::treeProductsItemSelectedChange()
{
    const QList<QTreeWidgetItem*> selected = treeProducts->selectedItems();
    const bool product = !selected.isEmpty() && IsProductNode(selected.first());
    for (TLinkLabel* link : {btnEdit, lblRemoveThisProduct}) {
        link->setEnabled(product);
        link->SetColour(product ? LinkColour : DisabledLinkColour);
    }
}

// Without archive settings there is nothing to ask, and the change goes ahead.
bool TfrmManageProducts::RefuseChange() const
{
    return ArchiveSettings_ && RefuseArchiveChange(*ArchiveSettings_);
}

// Gives the selected product's node, or null after telling the user to select one. The tree owns
// the node, and the next fill deletes it.
QTreeWidgetItem* TfrmManageProducts::SelectedProductNode()
{
    const QList<QTreeWidgetItem*> selected = treeProducts->selectedItems();
    if (!selected.isEmpty() && IsProductNode(selected.first()))
        return selected.first();
    ShowMessageBox(TranslateText(SelectProductText), this);
    return nullptr;
}

// Also runs on a double click, which can land on a category or come while the link is disabled, so
// the selection is checked here again.
void TfrmManageProducts::btnEditClick()
{
    if (RefuseChange())
        return;
    const QTreeWidgetItem* node = SelectedProductNode();
    if (!node)
        return;
    TfrmEditAProduct* form = nullptr;
    CreateFormSafe(form, this);
    // The form stays null when it could not be created; there is then nothing to show.
    if (!form)
        return;
    form->SetNumberFormats(Formats_);
    form->CategoryID = KeyOf(node->parent());
    form->LoadProduct(KeyOf(node));
    // The form is freed by this call and must not be used afterwards. Any result other than mrOK
    // leaves the tree as it is.
    if (ShowModalAndFree(form) == mrOK)
        FillProductTree();
}

// Opens the add dialog with the category of the current selection already chosen, whether the user
// selected the category itself or one of its products.
void TfrmManageProducts::btnAddNewProductClick()
{
    if (RefuseChange())
        return;
    TfrmAddAProduct* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    form->SetNumberFormats(Formats_);
    form->CategoriesLoaded = false;
    form->LoadCategories();
    // The tree's own "No Category" node (key 0) is no category of the dialog's list: the
    // dialog then offers its first one. A category row of that name is an ordinary one.
    QString category;
    const QList<QTreeWidgetItem*> selected = treeProducts->selectedItems();
    // With nothing selected, category stays empty, just as for the "No Category" node.
    if (!selected.isEmpty()) {
        const QTreeWidgetItem* node =
            IsProductNode(selected.first()) ? selected.first()->parent() : selected.first();
        // The key decides, not the text, because the "No Category" caption is translated and a
        // real category may bear the same name.
        if (!node->parent() && KeyOf(node) != 0)
            category = node->text(0);
    }
    form->SelectCategory(category);
    if (ShowModalAndFree(form) == mrOK)
        FillProductTree();
}

void TfrmManageProducts::lblRemoveThisProductClick()
{
    if (RefuseChange())
        return;
    const QTreeWidgetItem* node = SelectedProductNode();
    if (!node)
        return;
    // The key is copied out first, so the node is not needed once the question has been shown.
    const int productID = KeyOf(node);
    // Anything but Yes, including closing the question, keeps the product.
    if (ShowMessageDialog(TranslateText("Do you wish to delete the currently selected Product?"),
                          miQuestion, mbYesNo, this) != mrYes)
        return;
    // Whether the product is in use is found out by the delete routine, not here beforehand. Only
    // the first two results change what the list should show; the others leave the tree and its
    // selection alone.
    switch (DeleteProductIfUnused(productID)) {
    case TDeleteResult::Deleted:
    case TDeleteResult::NotFound: // another user removed it: the list catches up
        FillProductTree();
        break;
    case TDeleteResult::InUse:
        ShowMessageDialog(TranslateText(InUseText), miWarning, mbOK, this);
        break;
    case TDeleteResult::Failed: // the routine has told the user why
        break;
    }
}
