#pragma once

#include "NumberMask.h"
#include "uWizardStep.h"

#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class TAmountBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TOrder;
class TOrderItem;
class TOrderWizardRun;
class TProductsTree;
struct TSelectedProductPrice;

// Step 2 of the order wizard: the items of the working order, its delivery, payment,
// discount and totals. The items half lives in uAddASubItem.cpp, the delivery, payment and
// totals half in uAddASubItemDelivery.cpp.
//
// Every refusal is a message; the step stays open and the order is left as it was.
class TfrmAddASubItem : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmAddASubItem(TOrderWizardRun& Run, QWidget* Owner = nullptr);
    ~TfrmAddASubItem() override;

    // --- the items ---------------------------------------------------------------------
    TProductsTree* ProductsTree;
    // One root row for the order, then one row per item in the order of its Items.
    QTreeWidget* treePurchaseOrders;
    QLineEdit* edProductQuantity;
    QLabel* lblCurrentStockLevel; // stays hidden
    QPushButton* elbtnAddNewSubitem;
    QPushButton* elbtnUpdateSubitem;
    QPushButton* btnRemoveItem;
    QPushButton* btnEditSelectedItemPrice;

    // --- delivery, payment, discount, note and totals ------------------------------------
    QLabel* lblDeliveryChargeLabel;
    QComboBox* comboDelivery;
    QLineEdit* edDeliveryCharge;
    QLabel* lblDeliveryChargeName;
    QCheckBox* chkDeliveryUseTax1;
    QCheckBox* chkDeliveryUseTax2;
    QPushButton* btnDeliveryTax1;
    QPushButton* btnDeliveryTax2;
    QLabel* lblDeliveryChargeTax1Amount;
    QLabel* lblDeliveryChargeTax2Amount;
    QComboBox* comboCarrier;
    QLabel* lblCarrierChosen;
    QComboBox* ComboPaymentMethod;
    QLabel* lblPaymentMethod;
    QLabel* lblAdvancePaymentCurrency;
    QLineEdit* txtAdvancePayment;
    QLineEdit* txtOrderNoteEntry;
    TAmountBox* txtSupplierDiscount;
    QGroupBox* grpOrderTotals;
    QLabel* lblItemSubtotal;
    QLabel* lblDiscount;
    QLabel* lblDeliveryTotal;
    QLabel* lblTax1SubtotalCaption;
    QLabel* lblTax1Subtotal;
    QLabel* lblTax2SubtotalCaption;
    QLabel* lblTax2Subtotal;
    QLabel* lblOrderTotal;

    QPushButton* btnBack;
    QPushButton* btnNext;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

    // The step has been filled from the working order.
    bool PagePrepared = false;
    // The order currency as this step holds it; Next writes it back to the order.
    QString ItemsCurrency;
    // In EditMode one line per item added or removed, in the order of the actions.
    QStringList ItemChangeLog;
    // The list is being rebuilt or a previous row put back: its selection event waits.
    bool RefreshingItems = false;
    // The row (root 0, items from 1) the selection event last handled; -1 when none.
    int SelectedRowIndex = -1;
    // The quantity or the products tree changed since an item was loaded for updating.
    bool PendingItemChange = false;
    // A discount or currency change is rebuilding the list and reselecting its row.
    bool Reselecting = false;
    // A selected item is being loaded into the products tree and the quantity field.
    bool LoadingItem = false;
    // Per entry of comboDelivery: the charge's stored price and its currency (0 and empty
    // for the two closing entries).
    std::vector<double> DeliveryPriceValues;
    QStringList DeliveryPriceCurrencies;

    // The first showing fills the step from the working order; later showings keep the
    // user's state but show the discount the order holds now.
    void FormShow();

    void FillOrderItemsTree();
    // Makes ItemsCurrency the order's currency and refreshes what shows it.
    void ApplyOrderCurrency();
    void elbtnAddNewSubitemClick();
    void elbtnUpdateSubitemClick();
    void btnRemoveItemClick();
    void btnEditSelectedItemPriceClick();
    // Row is null when the selection was cleared.
    void treePurchaseOrdersItemSelectedChange(QTreeWidgetItem* Row);
    // Tax is 1 or 2; ItemIndex the item's index in the order's Items.
    void ToggleItemTax(int Tax, int ItemIndex, bool Checked);
    void EditItemTaxRate(int Tax, int ItemIndex);
    void ClearProductSelection();

    void SetTaxSubtotalLabels();
    void ShowDeliveryDetails();
    void ShowPaymentMethod();
    void ShowAdvancePayment();
    void ShowDeliveryTaxes();
    void UpdateTotalsPanel();
    void FillDeliveryCharges();
    void FillCarriers();
    void FillPaymentMethods();
    // The handlers of the drop-downs act on their current entry.
    void comboDeliveryChange();
    void comboCarrierChange();
    void ComboPaymentMethodChange();
    void chkDeliveryUseTaxClick(int Tax);
    void btnDeliveryTaxClick(int Tax);
    void txtSupplierDiscountChange();
    // Checks the page, stores it in the order and closes with mrStepNext; a refusal keeps
    // the step open.
    void nClick();

protected:
    void showEvent(QShowEvent* Event) override;
    // A click on the advance payment's currency label focuses the field.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TOrder& Order() const;
    NumberSeparators Separators() const;
    QString Formatted(const QString& Mask, double Value) const;
    // A rate as its buttons show it: "#0.0#" and "%".
    QString RateCaption(double Rate) const;
    // An amount or rate typed or shown as the firm writes amounts (ReadAmount), the order's
    // currency symbol allowed as its sign.
    std::optional<double> AmountFromText(const QString& Text) const;
    // The text the user enters in a small input dialog; nothing on Cancel.
    std::optional<QString> AskText(const QString& Title, const QString& Prompt,
                                   const QString& Value);
    // A tax rate asked for in a small input dialog that shows Rate: the rate typed, or Rate
    // itself with every place when its text is left as shown; nothing on Cancel or after the
    // rate's message.
    std::optional<double> AskRate(const QString& Title, const QString& Prompt, double Rate);
    QString TaxName(int Tax) const;

    void BuildItemsPart(QWidget* Parent);
    QWidget* BuildDeliveryPart(QWidget* Parent);
    void FillFirstShowing();
    void SetItemButtons(bool Enabled);
    // The row (root 0) at that absolute index, or null.
    QTreeWidgetItem* RowAt(int Index) const;
    int RowIndexOf(const QTreeWidgetItem* Row) const;
    // The item of a row, null for the root row or none.
    TOrderItem* ItemOfRow(const QTreeWidgetItem* Row) const;
    QTreeWidgetItem* SelectedRow() const;
    QString RootRowText() const;
    void AddItemRow(QTreeWidgetItem* Root, TOrderItem& Item, int Index);
    QString ItemTaxAmountCell(const TOrderItem& Item, int Tax) const;
    // Rebuilds the list with the order's discount and currency and reselects its row.
    void RefreshItemsKeepingRow();
    void ShowOrderDiscount();
    void AfterItemChange();
    std::optional<int> QuantityFromField() const;
    // The chosen price's category key, found or added, once its currency suits the order;
    // with FixesCurrency its currency becomes the order's. Nothing after the currency
    // message or a category that could not be added.
    std::optional<int> TakePrice(const TSelectedProductPrice& Price, bool FixesCurrency);
    void itemsSelectionChanged();

    TOrderWizardRun& Run_;
    // The discount the rows were last computed with.
    double ListedDiscount_ = 0;
};
