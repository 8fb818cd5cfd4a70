/*
 * Edits the items of the order held by the wizard run. The product tree and the quantity field act
 * as the editor of the row selected in the items tree. Adding, updating, removing or repricing an
 * item changes the order in memory and then rebuilds all the rows, whereas a tax tick updates its
 * row in place. Three flags tell the program's own changes from the user's: LoadingItem covers the
 * editor, RefreshingItems mutes the selection handler, and Reselecting marks a rebuild that puts
 * the selected row back.
 */
#include "uAddASubItem.h"

#include "catalogue/uListControls.h"
#include "catalogue/uLookups.h"
#include "ColumnFit.h"
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "core/uShownNumber.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "ListSelection.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "uOrderItemRows.h"
#include "uOrderWizardRun.h"
#include "uProductsTree.h"

#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An item row carries its item's index; the root row carries none.
constexpr int ItemIndexRole = Qt::UserRole;

const char* const CurrencyMismatch =
    "The Currency of the Order Item you have selected does not match the Order "
    "Currency.\r\n\r\nPlease change the Order Item Currency to match the Order "
    "Currency.\r\n\r\nIf you would like to use a different Currency for your order, please "
    "remove all Order Items and select the correct Order Currency when adding the first Order "
    "Item.";
const char* const QuantityNotANumber = "The Product Quantity must be a number (e.g. 9).";
const char* const SelectAnItem = "Please select an Order Item.";

// A check box centred in its cell.
QWidget* CentredCheckBox(QCheckBox* Box)
{
    // Made without a parent: the layout makes the box a child of the cell, and setItemWidget later
    // hands the cell to the tree, which frees both.
    auto* cell = new QWidget;
    // The list's gradient base has no colour of its own to fill the box's indicator with.
    QPalette plain = Box->palette();
    plain.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    Box->setPalette(plain);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Box, 0, Qt::AlignCenter);
    return cell;
}

} // namespace

TfrmAddASubItem::TfrmAddASubItem(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmAddASubItem", QStringLiteral("New Order - Step 2 of 4"))
    , Run_(Run)
{
    BuildItemsPart(Page);
    btnBack = AddResultButton("btnBack", QStringLiteral("<< Back "), mrStepBack);
    btnNext = AddButton("btnNext", QStringLiteral("Next >>"));
    connect(btnNext, &QPushButton::clicked, this, &TfrmAddASubItem::nClick);
    // Enter in the quantity field adds or updates an item and must press no other button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

TfrmAddASubItem::~TfrmAddASubItem() = default;

void TfrmAddASubItem::BuildItemsPart(QWidget* Parent)
{
    ProductsTree = new TProductsTree(Run_.Settings, Parent);
    ProductsTree->setObjectName("ProductsTree");
    // A new product choice counts as an unapplied edit only when the user made it. The quantity
    // field below follows the same rule, and treePurchaseOrdersItemSelectedChange asks before such
    // an edit is dropped.
    connect(ProductsTree, &TProductsTree::SelectionChanged, this, [this] {
        if (!LoadingItem)
            PendingItemChange = true;
    });

    treePurchaseOrders = new QTreeWidget(Parent);
    treePurchaseOrders->setObjectName("treePurchaseOrders");
    treePurchaseOrders->setColumnCount(ItemColumn::Count);
    treePurchaseOrders->setHeaderHidden(true);
    treePurchaseOrders->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treePurchaseOrders);
    treePurchaseOrders->setItemDelegate(new RichTextDelegate(treePurchaseOrders));
    treePurchaseOrders->setColumnHidden(ItemColumn::Index, true);
    // The last section must not stretch, or it would share the spare width that is meant for the
    // text column alone.
    treePurchaseOrders->header()->setStretchLastSection(false);
    treePurchaseOrders->header()->setSectionResizeMode(ItemColumn::Text, QHeaderView::Stretch);
    treePurchaseOrders->setMinimumHeight(260);
    ApplyListGradient(treePurchaseOrders);
    connect(treePurchaseOrders, &QTreeWidget::itemSelectionChanged, this,
            &TfrmAddASubItem::itemsSelectionChanged);

    edProductQuantity = new QLineEdit(QStringLiteral("0"), Parent);
    edProductQuantity->setObjectName("edProductQuantity");
    // Nine characters keep typed numbers within an int: the largest, 999999999, is below
    // 2147483647.
    edProductQuantity->setMaxLength(9);
    connect(edProductQuantity, &QLineEdit::textChanged, this, [this] {
        if (!LoadingItem)
            PendingItemChange = true;
    });
    // Enter does the likelier action of the mode: it updates the loaded item in a conversion and
    // adds a new item otherwise. An empty field is ignored here, so Enter brings up no message
    // then.
    connect(edProductQuantity, &QLineEdit::returnPressed, this, [this] {
        if (edProductQuantity->text().isEmpty())
            return;
        if (ConvertMode)
            elbtnUpdateSubitemClick();
        else
            elbtnAddNewSubitemClick();
    });
    auto* lblQuantity = new QLabel(TranslateText("Quantity"), Parent);
    lblQuantity->setObjectName("lblProductQuantity");
    lblQuantity->setBuddy(edProductQuantity);
    lblCurrentStockLevel = new QLabel(TranslateText("Current Stock Level = "), Parent);
    lblCurrentStockLevel->setObjectName("lblCurrentStockLevel");
    lblCurrentStockLevel->hide();

    const auto button = [Parent](const char* Name, const char* Caption) {
        auto* made = new QPushButton(TranslateText(Caption), Parent);
        made->setObjectName(Name);
        made->setAutoDefault(false);
        return made;
    };
    elbtnAddNewSubitem = button("elbtnAddNewSubitem", "Add Item");
    elbtnUpdateSubitem = button("elbtnUpdateSubitem", "Update Item");
    btnRemoveItem = button("btnRemoveItem", "Remove Item");
    btnEditSelectedItemPrice = button("btnEditSelectedItemPrice", "Edit Selected Item Price");
    connect(elbtnAddNewSubitem, &QPushButton::clicked, this,
            &TfrmAddASubItem::elbtnAddNewSubitemClick);
    connect(elbtnUpdateSubitem, &QPushButton::clicked, this,
            &TfrmAddASubItem::elbtnUpdateSubitemClick);
    connect(btnRemoveItem, &QPushButton::clicked, this, &TfrmAddASubItem::btnRemoveItemClick);
    connect(btnEditSelectedItemPrice, &QPushButton::clicked, this,
            &TfrmAddASubItem::btnEditSelectedItemPriceClick);

    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(lblQuantity);
    itemRow->addWidget(edProductQuantity);
    itemRow->addWidget(lblCurrentStockLevel);
    itemRow->addStretch(1);
    for (QPushButton* itemButton :
         {elbtnAddNewSubitem, elbtnUpdateSubitem, btnRemoveItem, btnEditSelectedItemPrice})
        itemRow->addWidget(itemButton);

    auto* right = new QVBoxLayout;
    right->addWidget(treePurchaseOrders, 1);
    right->addLayout(itemRow);
    right->addWidget(BuildDeliveryPart(Parent));
    auto* layout = new QHBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch factors share the width 2 to 5: of 700 pixels, about 200 go to the products and
    // 500 to the order side.
    layout->addWidget(ProductsTree, 2);
    layout->addLayout(right, 5);
}

// Needs an order in the run, as the pointer is not tested here. FormShow tests WizardOrder first
// and leaves the page unfilled without one.
TOrder& TfrmAddASubItem::Order() const
{
    return *Run_.WizardOrder();
}

void TfrmAddASubItem::showEvent(QShowEvent* Event)
{
    TWizardStepForm::showEvent(Event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not count as entering the step again.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmAddASubItem::FormShow()
{
    if (!Run_.WizardOrder())
        return;
    // PagePrepared is set by FillFirstShowing, so the complete fill runs once per form. Coming
    // back to the step keeps the rows, the selection and the editor as the user left them.
    if (!PagePrepared) {
        FillFirstShowing();
        return;
    }
    // Step 1 may have changed the customer: its name, its numbers and its discount.
    if (QTreeWidgetItem* root = RowAt(0))
        root->setText(ItemColumn::Text, RootRowText());
    ShowOrderDiscount();
}

void TfrmAddASubItem::FillFirstShowing()
{
    TOrder& order = Order();
    // A discount of -1 becomes 0 before the rows are filled, because FillOrderItemsTree passes the
    // discount to CalculateItemTotals for each item.
    if (order.OrderDiscount == -1)
        order.OrderDiscount = 0;
    // Must be set before FillOrderItemsTree, which writes this currency into the item rows.
    ItemsCurrency = order.OrderCurrency;
    FillOrderItemsTree();
    lblAdvancePaymentCurrency->setText(order.OrderCurrency);
    ClearProductSelection();
    PagePrepared = true;

    // The modes are tested in a fixed order and the first one set wins: with both CopyMode and
    // EditMode set, the captions speak of a copy.
    const bool quote = QuotationMode;
    if (ConvertMode)
        SetCaptions("Convert Quotation to Customer Order: Items",
                    "Convert Quotation to Customer Order");
    else if (CopyMode)
        SetCaptions(quote ? "Edit a Copied Quotation: Items" : "Edit a Copied Order: Order Items",
                    quote ? "Edit a Copied Quotation" : "Edit a Copied Order");
    else if (EditMode)
        SetCaptions(quote ? "Edit an existing Quotation: Items"
                          : "Edit an existing Order: Order Items",
                    quote ? "Edit an existing Quotation" : "Edit an existing Order");
    else
        SetCaptions(quote ? "Add a new Quotation: Add Items" : "Add a new Order: Add Order Items",
                    quote ? "Add a new Quotation" : "Add a new Order");
    // Outside EditMode the step starts with Next disabled; elbtnAddNewSubitemClick enables it once
    // an item has been added.
    btnNext->setEnabled(EditMode);
    elbtnAddNewSubitem->setEnabled(true);
    SetItemButtons(false);

    SetTaxSubtotalLabels();
    ShowDeliveryDetails();
    ShowPaymentMethod();
    ShowAdvancePayment();
    ShowDeliveryTaxes();
    UpdateTotalsPanel();
    FillDeliveryCharges();
    FillCarriers();
    FillPaymentMethods();
    ShowOrderDiscount();
    txtOrderNoteEntry->setText(order.OrderNoteEntry);

    ProductsTree->setFocus();
    LoadingItem = true; // filling the tree is no change to an item
    ProductsTree->FillProductsTree();
    LoadingItem = false;

    // A conversion starts with its first item loaded for updating.
    if (ConvertMode && !order.Items.empty()) {
        // Both selections run through treePurchaseOrdersItemSelectedChange. Row 0 is the order's
        // own row and only disables the item buttons; row 1 is the first item, whose product and
        // quantity are loaded into the editor.
        treePurchaseOrders->setCurrentItem(RowAt(0));
        treePurchaseOrders->setCurrentItem(RowAt(1));
    }
}

void TfrmAddASubItem::SetItemButtons(bool Enabled)
{
    elbtnUpdateSubitem->setEnabled(Enabled);
    btnRemoveItem->setEnabled(Enabled);
    btnEditSelectedItemPrice->setEnabled(Enabled);
}

// Rows are counted from the root: 0 is the order's row and n is the item with index n - 1, so
// Items[2] stands at row 3. A negative index, or one past the last item, gives null.
QTreeWidgetItem* TfrmAddASubItem::RowAt(int Index) const
{
    QTreeWidgetItem* root = treePurchaseOrders->topLevelItem(0);
    if (!root || Index < 0)
        return nullptr;
    return Index == 0 ? root : root->child(Index - 1);
}

// The inverse of RowAt: -1 for no row, 0 for the root, and the child position plus one for an
// item. The cast is needed because indexOfChild takes a pointer to a non-const item, though it
// changes nothing.
int TfrmAddASubItem::RowIndexOf(const QTreeWidgetItem* Row) const
{
    if (!Row)
        return -1;
    const QTreeWidgetItem* parent = Row->parent();
    return parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(Row)) + 1 : 0;
}

// Null for no row, for the root row and for an index outside the list, so callers need one test
// for "no item". The order owns the item returned: it outlives a rebuild of the rows, but not its
// removal from Items.
TOrderItem* TfrmAddASubItem::ItemOfRow(const QTreeWidgetItem* Row) const
{
    if (!Row || !Row->parent())
        return nullptr;
    const QVariant index = Row->data(ItemColumn::Text, ItemIndexRole);
    const auto& items = Order().Items;
    if (!index.isValid() || index.toInt() < 0 || index.toInt() >= int(items.size()))
        return nullptr;
    return items[std::size_t(index.toInt())].get();
}

QTreeWidgetItem* TfrmAddASubItem::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = treePurchaseOrders->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QString TfrmAddASubItem::ItemTaxAmountCell(const TOrderItem& Item, int Tax) const
{
    return ItemTaxAmountText(Item, Tax, Run_.Settings, ItemsCurrency);
}

QString TfrmAddASubItem::RootRowText() const
{
    return OrderRowText(Order(), Run_.Settings);
}

void TfrmAddASubItem::FillOrderItemsTree()
{
    // Clearing the tree changes its selection, and the handler must not take that for a choice of
    // the user. The flag stays set until all rows are back.
    RefreshingItems = true;
    treePurchaseOrders->setUpdatesEnabled(false);
    // Frees the old rows together with their check boxes and rate buttons; a row pointer taken
    // before this call must not be used after it.
    treePurchaseOrders->clear();
    TOrder& order = Order();

    auto* root = new QTreeWidgetItem(treePurchaseOrders);
    FillOrderRow(*root, order, Run_.Settings, QuotationMode);

    for (std::size_t i = 0; i < order.Items.size(); ++i) {
        TOrderItem& item = *order.Items[i];
        // Each rebuild recalculates the items with the current order discount, so callers need
        // only change an item's inputs before they come here.
        CalculateItemTotals(item, order.OrderDiscount);
        AddItemRow(root, item, int(i));
    }
    root->setExpanded(true);
    ListedDiscount_ = order.OrderDiscount;

    treePurchaseOrders->setHeaderHidden(true);
    FitColumnsWhole(*treePurchaseOrders, *treePurchaseOrders->header());
    treePurchaseOrders->setUpdatesEnabled(true);
    RefreshingItems = false;
    treePurchaseOrders->viewport()->update();
    // No row is selected after a rebuild. Without this reset, choosing the same row number again
    // would look like no change and its item would not be loaded.
    SelectedRowIndex = -1;
}

// The row and the handlers of its widgets remember the item's index, not the item. Whatever shifts
// the indexes in Items must therefore rebuild the tree before the user can click again.
void TfrmAddASubItem::AddItemRow(QTreeWidgetItem* Root, TOrderItem& Item, int Index)
{
    auto* row = new QTreeWidgetItem(Root);
    row->setData(ItemColumn::Text, ItemIndexRole, Index);
    FillItemRow(*row, Item, Index, Run_.Settings, ItemsCurrency);

    QFont rateFont(QStringLiteral("Tahoma"));
    rateFont.setPointSize(8);
    for (const int tax : {1, 2}) {
        auto* used = new QCheckBox;
        used->setObjectName(tax == 1 ? "chkItemTax1" : "chkItemTax2");
        used->setChecked(tax == 1 ? Item.Tax1Used : Item.Tax2Used);
        // clicked comes from the user and not from setChecked, so filling the box does not run
        // ToggleItemTax.
        connect(used, &QCheckBox::clicked, this,
                [this, tax, Index](bool Checked) { ToggleItemTax(tax, Index, Checked); });
        treePurchaseOrders->setItemWidget(
            row, tax == 1 ? ItemColumn::Tax1Used : ItemColumn::Tax2Used, CentredCheckBox(used));

        auto* rate = new QPushButton(RateCaption(tax == 1 ? Item.Tax1Rate : Item.Tax2Rate));
        rate->setObjectName(tax == 1 ? "btnItemTax1Rate" : "btnItemTax2Rate");
        rate->setFont(rateFont);
        rate->setAutoDefault(false);
        connect(rate, &QPushButton::clicked, this,
                [this, tax, Index] { EditItemTaxRate(tax, Index); });
        treePurchaseOrders->setItemWidget(
            row, tax == 1 ? ItemColumn::Tax1Rate : ItemColumn::Tax2Rate, rate);
    }
}

void TfrmAddASubItem::RefreshItemsKeepingRow()
{
    // The row number is kept, not the pointer, since the rebuild frees the row. With nothing
    // selected it is -1, RowAt then gives null, and nothing is selected afterwards either.
    const int row = RowIndexOf(SelectedRow());
    // Tells the selection handler that this is the same item coming back: unapplied edits in the
    // product tree and quantity field stay, without a question.
    Reselecting = true;
    FillOrderItemsTree();
    ShowDeliveryTaxes();
    UpdateTotalsPanel();
    if (QTreeWidgetItem* again = RowAt(row))
        treePurchaseOrders->setCurrentItem(again);
    Reselecting = false;
}

// Carries ItemsCurrency into the order, the advance payment label, the delivery charge and the
// rows. The caller sets ItemsCurrency first, and must not use any row pointer from before the
// call, as the rows are rebuilt.
void TfrmAddASubItem::ApplyOrderCurrency()
{
    TOrder& order = Order();
    order.OrderCurrency = ItemsCurrency;
    lblAdvancePaymentCurrency->setText(ItemsCurrency);
    edDeliveryCharge->setText(ItemsCurrency +
                              Formatted(Run_.Settings.TotalsFormat, order.DeliveryCost));
    RefreshItemsKeepingRow();
}

void TfrmAddASubItem::ClearProductSelection()
{
    // Clearing is no change the user made to a loaded item.
    const bool loading = LoadingItem;
    // The earlier value is put back at the end rather than false, so a call made in the middle of
    // a load does not end that load's protection.
    LoadingItem = true;
    ProductsTree->ClearSelection();
    edProductQuantity->clear();
    lblCurrentStockLevel->hide();
    LoadingItem = loading;
}

std::optional<int> TfrmAddASubItem::QuantityFromField() const
{
    // Takes whole numbers with an optional sign and surrounding spaces: " 12 " gives 12 and "+3"
    // gives 3, while "1.5", "3a" and an empty field give no value.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    const QString text = edProductQuantity->text();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int quantity = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(quantity) : std::nullopt;
}

// The common end of adding, updating and removing. The rebuild leaves no row selected, so the item
// buttons go off and the editor is emptied. ClearProductSelection works under LoadingItem, which
// keeps PendingItemChange false after it was reset here.
void TfrmAddASubItem::AfterItemChange()
{
    FillOrderItemsTree();
    UpdateTotalsPanel();
    SetItemButtons(false);
    PendingItemChange = false;
    ClearProductSelection();
    ProductsTree->setFocus();
}

// Checks a chosen price against the order and returns its category's key; without a value the
// caller must stop. With FixesCurrency the price sets the order's currency; otherwise a different
// currency is refused, so an order in £ does not take a price in $.
std::optional<int> TfrmAddASubItem::TakePrice(const TSelectedProductPrice& Price,
                                              bool FixesCurrency)
{
    if (!FixesCurrency && ItemsCurrency != Price.Currency) {
        ShowMessageBox(TranslateText(CurrencyMismatch), this);
        return std::nullopt;
    }
    // The category before the currency: a refusal leaves the order as it was.
    const TKeyResult category = FindOrAddCategory(Price.CategoryName);
    if (category.Failed())
        return std::nullopt;
    if (FixesCurrency) {
        ItemsCurrency = Price.Currency;
        ApplyOrderCurrency();
    }
    return category.Key;
}

void TfrmAddASubItem::elbtnAddNewSubitemClick()
{
    const std::optional<TSelectedProductPrice> price = ProductsTree->GetSelectedProductPrice();
    if (!price)
        return;
    QString lines;
    if (edProductQuantity->text().trimmed().isEmpty())
        lines += TranslateText("Please enter the Product Quantity.") + QLatin1String("\r\n");
    const std::optional<int> quantity = QuantityFromField();
    // An empty field fails this test as well, so the message then holds both lines.
    if (!quantity)
        lines += TranslateText(QuantityNotANumber) + QLatin1String("\r\n");
    if (!lines.isEmpty()) {
        ShowMessageBox(
            TranslateText("Please check the following information before adding your Subitem:") +
                QLatin1String("\r\n\r\n\r\n") + lines,
            this);
        return;
    }
    TOrder& order = Order();
    // The price may set the currency when there is no item yet to disagree with it, or when a
    // conversion starts from an order without a currency.
    const std::optional<int> categoryID =
        TakePrice(*price, order.Items.empty() || (ConvertMode && order.OrderCurrency.isEmpty()));
    if (!categoryID)
        return;
    PendingItemChange = false;

    const TSettings& settings = Run_.Settings;
    auto item = std::make_unique<TOrderItem>(&order);
    item->Quantity = *quantity;
    item->StatesID = 0;
    item->OrderItemsID = 0;
    item->Price = price->Price;
    item->OrderCode = price->OrderCode;
    item->Description = price->Description;
    item->ProductID = price->ProductID;
    item->CategoryName = price->CategoryName;
    item->CategoryID = *categoryID;
    // The taxes start from the settings and belong to the item from then on: ToggleItemTax and
    // EditItemTaxRate change this item alone.
    item->Tax1Rate = settings.TaxRate1;
    item->Tax2Rate = settings.TaxRate2;
    item->Tax1Used = settings.UseTaxRate1;
    item->Tax2Used = settings.UseTaxRate2;
    item->ItemCompoundTax = settings.CompoundTax;
    item->Changed = true;
    item->ChartLoaded = false;
    CalculateItemTotals(*item, order.OrderDiscount);
    // Ownership passes to the order here; the local pointer is empty afterwards.
    order.Items.push_back(std::move(item));
    // Runs after the item was appended, so its index is the size less one: the third item is
    // logged as 2.
    if (EditMode)
        ItemChangeLog.append(QStringLiteral("Add OrderItem in OrderItemList at: ") +
                             QString::number(order.Items.size() - 1));

    AfterItemChange();
    btnNext->setEnabled(true);
}

void TfrmAddASubItem::elbtnUpdateSubitemClick()
{
    const std::optional<int> quantity = QuantityFromField();
    if (!quantity) {
        ShowMessageBox(TranslateText(QuantityNotANumber), this);
        return;
    }
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        ShowMessageBox(TranslateText(SelectAnItem), this);
        return;
    }
    const std::optional<TSelectedProductPrice> price = ProductsTree->GetSelectedProductPrice();
    if (!price)
        return;
    // Looked up before TakePrice, which may rebuild the tree and free the row.
    TOrderItem* item = ItemOfRow(row);
    if (!item) {
        // The root row stands for the order: there is nothing to update.
        SetItemButtons(false);
        return;
    }
    // A new currency rebuilds the rows; the item itself stays.
    const std::optional<int> categoryID =
        TakePrice(*price, ConvertMode && Order().OrderCurrency.isEmpty());
    if (!categoryID)
        return;

    // The product, price, quantity and category are replaced; the item's tax rates and tax ticks
    // stay as they were.
    item->ProductID = price->ProductID;
    item->OrderCode = price->OrderCode;
    item->Description = price->Description;
    // A quotation's updated item waits for its price to be set by hand.
    item->Price = QuotationMode ? 0.0 : price->Price;
    item->Quantity = *quantity;
    // Uses the price just stored: 3 at 2.50 make 7.50, while a quotation's item comes to 0 until
    // its price is edited. AfterItemChange then recalculates the item's totals during the rebuild.
    item->LineTotal = item->Quantity * item->Price;
    item->CategoryName = price->CategoryName;
    item->CategoryID = *categoryID;
    item->Changed = true;

    AfterItemChange();
}

void TfrmAddASubItem::btnRemoveItemClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        ShowMessageBox(TranslateText(SelectAnItem), this);
        return;
    }
    // With the order's own row selected nothing is removed, but the page is still reset below.
    if (TOrderItem* item = ItemOfRow(row)) {
        // Logged before the erase, which frees the item whose id is read here.
        if (EditMode)
            ItemChangeLog.append(QStringLiteral("Remove OrderItemID: ") +
                                 QString::number(item->OrderItemsID));
        auto& items = Order().Items;
        const int index = row->data(ItemColumn::Text, ItemIndexRole).toInt();
        // ItemOfRow has already checked this index against the list. The items behind it move down
        // by one: with index 1 of three removed, the old index 2 becomes 1. The rebuild in
        // AfterItemChange gives the rows their new indexes.
        items.erase(items.begin() + index);
    }
    AfterItemChange();
    SelectedRowIndex = -1;
}

void TfrmAddASubItem::btnEditSelectedItemPriceClick()
{
    TOrderItem* item = ItemOfRow(SelectedRow());
    if (!item) {
        ShowMessageBox(TranslateText(SelectAnItem), this);
        return;
    }
    // Shown with fewer places than it has, a price left as shown keeps them all.
    const TShownNumber shown{Formatted(Run_.Settings.PriceFormat, item->Price), item->Price};
    const std::optional<QString> answer =
        AskText(TranslateText("Edit Order Item Per-Product Price"),
                TranslateText("Per-Product Price will be changed to:"), shown.Text);
    if (!answer)
        return;
    // An emptied price is no price.
    const std::optional<double> value =
        ReadLeftAsShown(*answer, shown, [this](const QString& Text) -> std::optional<double> {
            return Text.trimmed().isEmpty() ? 0.0 : AmountFromText(Text);
        });
    if (!value) {
        ShowMessageBox(TranslateText("Please enter a valid Per-Product Price."), this);
        return;
    }
    // The sign is dropped, so an answer of -12.5 is stored as 12.5.
    item->Price = std::abs(*value);
    // The old line total belongs to the old price; it is reset before the refresh runs the item
    // through CalculateItemTotals.
    item->LineTotal = 0;
    item->Changed = true;
    RefreshItemsKeepingRow();
}

void TfrmAddASubItem::itemsSelectionChanged()
{
    if (RefreshingItems)
        return;
    treePurchaseOrdersItemSelectedChange(SelectedRow());
}

// Loads the selected item into the editor, or empties the editor when no row is selected.
// SelectedRowIndex is the row last accepted, and moves on only when the user has not refused to
// give up pending edits.
void TfrmAddASubItem::treePurchaseOrdersItemSelectedChange(QTreeWidgetItem* Row)
{
    if (RefreshingItems)
        return;
    if (!Row) {
        SetItemButtons(false);
        PendingItemChange = false;
        ClearProductSelection();
        ProductsTree->setFocus();
        SelectedRowIndex = -1;
        return;
    }
    const int index = RowIndexOf(Row);
    if (index == SelectedRowIndex)
        return;
    // The Update button is enabled only while an item is loaded. A product picked for a new item
    // is therefore no pending edit of an existing one, and selecting a row then asks nothing.
    if (PendingItemChange && elbtnUpdateSubitem->isEnabled()) {
        if (Reselecting) {
            // The same row again after a rebuild: the user's pending changes stay.
            SelectedRowIndex = index;
            return;
        }
        if (ShowMessageDialog(
                TranslateText("Selecting a new item will cancel your changes which have not "
                              "\r\nyet been applied.  Do you want to cancel the pending changes?"),
                miWarning, mbYesNo, this) != mrYes) {
            // The selection has already moved when the question appears, so a refusal moves it
            // back with the handler muted. If row 2 has edits and the user clicks row 4 and
            // answers No, row 2 is selected again with its edits intact.
            RefreshingItems = true;
            if (QTreeWidgetItem* previous = RowAt(SelectedRowIndex))
                treePurchaseOrders->setCurrentItem(previous);
            else
                treePurchaseOrders->clearSelection();
            RefreshingItems = false;
            return;
        }
        PendingItemChange = false;
    }
    if (TOrderItem* item = ItemOfRow(Row)) {
        LoadingItem = true;
        ProductsTree->SelectProductPrice(item->ProductID, item->Price);
        edProductQuantity->setText(QString::number(item->Quantity));
        LoadingItem = false;
        // What was just loaded is the baseline of a pending change.
        PendingItemChange = false;
        SetItemButtons(true);
    } else {
        // The order's own row has no item to edit. What stands in the product tree and the
        // quantity field is left there.
        SetItemButtons(false);
    }
    SelectedRowIndex = index;
}

// Changes the item and its row without a rebuild, so the selection and any edits in the editor are
// not touched.
void TfrmAddASubItem::ToggleItemTax(int Tax, int ItemIndex, bool Checked)
{
    TOrder& order = Order();
    if (ItemIndex < 0 || ItemIndex >= int(order.Items.size()))
        return;
    TOrderItem& item = *order.Items[std::size_t(ItemIndex)];
    // A reference, so the assignment below reaches the item's own flag.
    bool& used = Tax == 1 ? item.Tax1Used : item.Tax2Used;
    if (used == Checked)
        return;
    used = Checked;
    CalculateItemTotals(item, order.OrderDiscount);
    // Row 0 is the order's row, so the item with index 0 is found at row 1.
    if (QTreeWidgetItem* row = RowAt(ItemIndex + 1)) {
        // An unticked tax shows the currency with a fixed 0.00. The currency is escaped because
        // the cell's text is drawn as HTML.
        row->setText(ItemColumn::TaxAmount(Tax),
                     Checked ? ItemTaxAmountCell(item, Tax)
                             : NavyItemCell(HtmlEscape(ItemsCurrency) +
                                            Formatted(QStringLiteral("0.00"), 0)));
        // A compound tax 2 is charged on tax 1 too: the other amount may have moved.
        const int other = Tax == 1 ? 2 : 1;
        if (other == 1 ? item.Tax1Used : item.Tax2Used)
            row->setText(ItemColumn::TaxAmount(other), ItemTaxAmountCell(item, other));
        FitColumnsWhole(*treePurchaseOrders, *treePurchaseOrders->header());
    }
    UpdateTotalsPanel();
}

void TfrmAddASubItem::EditItemTaxRate(int Tax, int ItemIndex)
{
    TOrder& order = Order();
    if (ItemIndex < 0 || ItemIndex >= int(order.Items.size()))
        return;
    TOrderItem& item = *order.Items[std::size_t(ItemIndex)];
    double& rate = Tax == 1 ? item.Tax1Rate : item.Tax2Rate;
    const QString name = TaxName(Tax);
    // A named tax gives "Enter VAT Rate", for example, and an unnamed one "Enter Tax 1 Rate". The
    // prompt below is put together in the same way.
    const QString title = name.isEmpty()
                              ? TranslateText(QStringLiteral("Enter Tax %1 Rate").arg(Tax))
                              : TranslateText("Enter ") + name + TranslateText(" Rate");
    const QString prompt = name.isEmpty() ? TranslateText(QStringLiteral("Tax %1 Rate:").arg(Tax))
                                          : name + TranslateText(" Rate:");
    const std::optional<double> value = AskRate(title, prompt, rate);
    // Without a value from AskRate the item keeps its rate and no row is touched.
    if (!value)
        return;
    rate = *value;
    CalculateItemTotals(item, order.OrderDiscount);
    // The rate button's caption and the amounts both depend on the new rate, so all rows are
    // rebuilt; the selected row and its unapplied edits are kept.
    RefreshItemsKeepingRow();
}
