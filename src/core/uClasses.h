#pragma once

#include "data/uOrderRecords.h"
#include "DateTimeUtils.h"

#include <cstddef>
#include <memory>
#include <QString>
#include <vector>

class TGraphicalStateChart;
class TOrder;
class TOrderItem;

// The in-memory records of orders and quotations. Fields are public and mirror their
// columns; a new object starts with every number, flag and date at 0 and every text empty,
// except where a constructor says otherwise. A key is -1 until its row is written.
// Derived amounts (marked "computed") are filled by CalculateOrderTotals and never stored.
//
// An order owns its chart and its items, an item its chart. The charts point back at
// their order and item, so neither class can be copied or moved.

// An order's or item's progress chart, made when it is first used: a list of years of orders
// shows few of them, so most are never made. It reads as a pointer that is never null.
class TChartSlot {
public:
    TChartSlot(TOrder* Owner, TOrderItem* Item);
    ~TChartSlot();
    TChartSlot(const TChartSlot&) = delete;
    TChartSlot& operator=(const TChartSlot&) = delete;

    TGraphicalStateChart* get() const;
    TGraphicalStateChart* operator->() const { return get(); }
    TGraphicalStateChart& operator*() const { return *get(); }
    explicit operator bool() const { return true; }
    friend bool operator==(const TChartSlot&, std::nullptr_t) { return false; }

private:
    TOrder* Owner_;
    TOrderItem* Item_;
    mutable std::unique_ptr<TGraphicalStateChart> Chart_;
};

class TOrderItem : public TOrderItemRecord {
public:
    // The item is not added to Owner's list: the caller does that.
    explicit TOrderItem(TOrder* Owner);
    ~TOrderItem();
    TOrderItem(const TOrderItem&) = delete;
    TOrderItem& operator=(const TOrderItem&) = delete;

    double DiscountedPrice = 0; // computed
    double LineTotal = 0;       // computed
    double NetTotal = 0;        // computed
    double Tax1Amount = 0;      // computed
    double Tax2Amount = 0;      // computed
    double TaxTotal = 0;        // computed
    double ItemTotal = 0;       // computed
    TChartSlot Chart;           // item kind
    bool ChartLoaded = false;
    bool Changed = false;
};

class TOrder : public TOrderRecord {
public:
    TOrder();
    ~TOrder();
    TOrder(const TOrder&) = delete;
    TOrder& operator=(const TOrder&) = delete;

    int ListIndex = 0; // index in the main window's order list
    TChartSlot Chart;  // order kind
    bool ChartLoaded = false;
    std::vector<std::unique_ptr<TOrderItem>> Items; // in load order
    double DeliveryTax1Amount = 0;                  // computed
    double DeliveryTax2Amount = 0;                  // computed
    double DeliveryTaxTotal = 0;                    // computed
    double DeliveryTotal = 0;                       // computed
    double Tax1Total = 0;                           // computed
    double Tax2Total = 0;                           // computed
    double ItemsGross = 0;                          // computed
    double DiscountTotal = 0;                       // computed
    double ItemsNet = 0;                            // computed
    double NetTotal = 0;                            // computed: items net plus delivery cost
    double GrossTotal = 0;                          // computed
    bool ReminderShown = false;                     // a desktop reminder for the order is showing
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
