#pragma once

#include "core/uClasses.h"
#include "DateTimeUtils.h"
#include "NumberMask.h"

#include <cstddef>
#include <QString>
#include <QStringList>
#include <vector>

class TfrmMainQML;

// The three summaries of the information pager, rebuilt after every load of the orders and
// after a tick: the Financials figures of the loaded orders per currency and department or
// project code, the quantities their items order per product, and the stock of the products
// that track it.

// How many orders (or quotations) a line counts and the net value of their items
// (TOrder::ItemsNet: after the order's discount, without delivery and taxes).
struct TFinancialsCount {
    int Count = 0;
    double Amount = 0;
};
struct TFinancialsLines {
    TFinancialsCount InProgress;
    TFinancialsCount Total;
};
struct TFinancialsFigures {
    TFinancialsLines Orders;
    TFinancialsLines Quotations;
};

// The loaded orders in groups: currencies and department codes, each in order of first
// appearance, compared without regard to letter case and named by the text seen first; an
// empty department code is a group of its own. Every currency has figures for every
// department.
struct TFinancialsSummary {
    QStringList Currencies;
    QStringList Departments;
    std::vector<std::vector<TFinancialsFigures>> Figures; // [currency][department]

    // A currency's figures summed over the departments.
    TFinancialsFigures Overall(std::size_t Currency) const;
};

// Cancelled orders and quotations count nowhere. An order counts in "Total", and in "In
// Progress" while not completed. A quotation counts in "Total" when completed or while Now is
// before its due date, and in "In Progress" when not completed and Now is before its due date:
// an open quotation past its due date counts nowhere.
TFinancialsSummary SummariseFinancials(const TOrderList& Orders, TDateTime Now);

// The HTML cell of one currency: its lines over all departments, then a section per
// department. The data's texts are escaped; counts are decimal, amounts the currency followed
// by the value with "#,##0".
QString FinancialsCell(const TFinancialsSummary& Summary, std::size_t Currency,
                       const NumberSeparators& Separators);

// The quantity ordered per product by the items of the orders that the order tree's tab Tab
// shows in the grid: on 0 (all) and 1 (orders) the orders only, on 2 (quotations) the
// quotations only, whatever their state. One row per ProductID, named by its first item,
// sorted by order code (letter case ignored; equal codes in order of appearance).
std::vector<TOrderItemSummary> SummariseItemQuantities(const TOrderList& Orders, int Tab);

// The window's routines. BuildFinancialsSummary runs the other two (a failure of either
// leaves its grid as far as it got, with no message) and then fills the Financials grid from
// Window.Orders.
void BuildFinancialsSummary(TfrmMainQML& Window);
// The Product Quantities grid from Window.Orders and the tab of Window.OrderTreeTabs.
void BuildItemQuantitySummary(TfrmMainQML& Window);
// The Stock Levels grid from the catalogue, by category then order code. False when the
// catalogue could not be read: the grid then holds the rows read before the failure.
bool BuildStockLevelSummary(TfrmMainQML& Window);
// The Financials column and the first Product Quantities column fill their pages' width.
void SizeFinancialsColumns(TfrmMainQML& Window);
// The first Stock Levels column fills its page's width.
void SizeStockColumns(TfrmMainQML& Window);

// Adds the pages "Financials", "Product Quantities" and "Stock Levels" to Window.pgcInfo;
// their columns follow the pages' width.
void AddSummaryPages(TfrmMainQML& Window);

// From now on the Financials and Product Quantities pages follow the session's
// announcements by the changed order's share (and the Stock Levels page a change of an
// order's figures), and count the whole list again when it is reloaded.
void KeepFiguresUpToDate(TfrmMainQML& Window);
