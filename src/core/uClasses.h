#pragma once

#include "DateTimeUtils.h"

#include <cstddef>
#include <memory>
#include <QString>
#include <vector>

class TGraphicalStateChart;
class TOrder;

// The in-memory records of orders and quotations. Fields are public and mirror their
// columns; a new object starts with every number, flag and date at 0 and every text empty,
// except where a constructor says otherwise. A key is -1 until its row is written.
// Derived amounts (marked "computed") are filled by CalculateOrderTotals and never stored.
//
// An order owns its chart and its items, an item its chart. The charts point back at
// their order and item, so neither class can be copied or moved.

class TOrderItem {
public:
    // The item is not added to Owner's list: the caller does that.
    explicit TOrderItem(TOrder* Owner);
    ~TOrderItem();
    TOrderItem(const TOrderItem&) = delete;
    TOrderItem& operator=(const TOrderItem&) = delete;

    int OrderItemsID = -1; // 0 for an item added in the wizard and not yet stored
    int ProductID = 0;
    int Quantity = 0;
    int StatesID = 0;
    double Price = 0;
    double DiscountedPrice = 0; // computed
    double LineTotal = 0;       // computed
    double NetTotal = 0;        // computed
    int CategoryID = 0;
    QString OrderCode;
    QString Description;
    double Tax1Rate = 0; // percent
    bool Tax1Used = false;
    double Tax2Rate = 0; // percent
    bool Tax2Used = false;
    bool ItemCompoundTax = false;                // tax 2 is charged on the net line plus tax 1
    double Tax1Amount = 0;                       // computed
    double Tax2Amount = 0;                       // computed
    double TaxTotal = 0;                         // computed
    double ItemTotal = 0;                        // computed
    std::unique_ptr<TGraphicalStateChart> Chart; // item kind, never null
    bool ChartLoaded = false;
    bool Changed = false;
    QString CategoryName;
    bool StockDecremented = false;
};

class TOrder {
public:
    TOrder();
    ~TOrder();
    TOrder(const TOrder&) = delete;
    TOrder& operator=(const TOrder&) = delete;

    int ListIndex = 0; // index in the main window's order list
    int OrderID = -1;
    int CustomerID = 0;
    QString InternalOrderNo;
    QString CustomerOrderNo;
    QString AccountNumber;
    QString FullName;
    QString CompanyName;
    QString EmailAddress;
    QString FaxNumber;
    QString MobilePhone;
    QString HomePhone;
    QString WorkExtension;
    QString WorkPhone;
    QString Country;
    QString Region;
    QString PostalCode;
    QString City;
    QString Address1;
    QString Address2;
    QString Address3;
    QString InvoiceCountry;
    QString InvoiceRegion;
    QString InvoicePostalCode;
    QString InvoiceCity;
    QString InvoiceAddress1;
    QString InvoiceAddress2;
    QString InvoiceAddress3;
    QString LastName;
    QString FirstName;
    QString Title;
    QString VATNumber;
    QString OrderNoteEntry;
    int Valid = 0;
    QString Notes;
    TDateTime CreationDate = 0;
    TDateTime EditDate = 0;
    QString WebSite;
    QString OrderName;
    QString AuthorisedBy;
    bool OrderCompleted = false;
    TDateTime OrderCreationDate = 0;
    TDateTime OrderCompletionDate = 0;
    bool OrderInvoiced = false;
    bool OrderPaid = false;
    TDateTime OrderInvoicedDate = 0;
    TDateTime OrderPaidDate = 0;
    TDateTime OrderDueDate = 0; // a quotation's valid-until date
    bool OrderCancelled = false;
    TDateTime OrderCancelledDate = 0;
    bool OrderCancelEmailSent = false;
    TDateTime OrderCancelEmailDate = 0;
    bool OrderOnHold = false;
    TDateTime OrderOnHoldDate = 0;
    QString DeliveryCourier;
    QString TrackingNumber;
    int MasterStatesID = 0;
    std::unique_ptr<TGraphicalStateChart> Chart; // order kind, never null
    bool ChartLoaded = false;
    std::vector<std::unique_ptr<TOrderItem>> Items; // in load order
    QString OrderCurrency;
    int CarrierID = 0;
    int DeliveryLabelID = 0;
    double DeliveryCost = 0; // before taxes
    QString DeliveryPriceDescription;
    double DeliveryTax1 = 0; // percent
    bool DeliveryTax1Used = false;
    double DeliveryTax2 = 0; // percent
    bool DeliveryTax2Used = false;
    bool DeliveryCompoundTax = false; // tax 2 is charged on the cost plus tax 1
    double DeliveryTax1Amount = 0;    // computed
    double DeliveryTax2Amount = 0;    // computed
    double DeliveryTaxTotal = 0;      // computed
    double DeliveryTotal = 0;         // computed
    double Tax1Total = 0;             // computed
    double Tax2Total = 0;             // computed
    double ItemsGross = 0;            // computed
    double DiscountTotal = 0;         // computed
    double ItemsNet = 0;              // computed
    double NetTotal = 0;              // computed: items net plus delivery cost
    double GrossTotal = 0;            // computed
    int PaymentMethodID = 0;
    QString PaymentMethod;
    double AdvancePayment = 0;
    double OrderDiscount = 0; // percent on every item; the wizard starts a new order at -1
    QString SellerName;
    int SellerID = 0;
    bool ReminderShown = false; // a desktop reminder for the order is showing
    QString DepartmentCode;
    bool Quote = false;
    QString QuoteNumber;
    TDateTime QuoteDate = 0;
    QString CustomerReference;
    int QuoteProbability = 0; // percent
    TDateTime CustomerOrderDate = 0;
    QString Salutation;
    bool HideReminder = false;
    bool HasOpenMemos = false;
};

using TOrderList = std::vector<std::unique_ptr<TOrder>>;

// The wizard's working set: Orders[0] is the order or quotation being built or edited.
class TAddOrder {
public:
    TAddOrder();

    TOrderList Orders;
};

// One row of the product-quantities or stock-levels grid.
struct TOrderItemSummary {
    int ProductID = 0;
    int Quantity = 0; // summed over orders, or the stock level
    QString OrderCode;
    QString Description;
    QString CategoryName;
};

using TOrderItemSummaryList = std::vector<std::unique_ptr<TOrderItemSummary>>;

// One mail account found in a mail program's settings. The reader puts 25 into SMTPPort
// when the account names no port.
struct TEmailAccount {
    QString AccountName;
    QString DisplayName;
    QString EmailAddress;
    QString SMTPServer;
    int SMTPPort = 0;
};

using TEmailAccountList = std::vector<std::unique_ptr<TEmailAccount>>;

// Shows "Nil Pointer Error", owned by the main window.
void ReportNilListEntry();

// Frees every entry of List, first to last, then empties it. An empty entry shows
// "Nil Pointer Error" and the loop goes on.
template <typename T> void FreeObjectListItems(std::vector<std::unique_ptr<T>>& List)
{
    // By index: the message runs a modal loop, and List must not be walked by an iterator
    // that something run from that loop could invalidate.
    for (std::size_t i = 0; i < List.size(); ++i) {
        if (List[i])
            List[i].reset();
        else
            ReportNilListEntry();
    }
    List.clear();
}
