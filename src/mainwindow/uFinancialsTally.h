#pragma once

#include "core/uClasses.h"
#include "core/uTextGroups.h"
#include "DateTimeUtils.h"
#include "uFinancialsSummary.h"

#include <cstddef>
#include <cstdint>
#include <QHash>
#include <QVarLengthArray>
#include <utility>
#include <vector>

// The Financials figures and the Product Quantities rows of the loaded list, kept up to date
// one order at a time: each order's share is remembered when it is counted, so a change takes
// its old share out and puts its new one in, and only a reload counts the whole list again.
// Amounts are summed in millionths, so a sum never depends on the order of the additions:
// figures kept up to date equal the figures of a recount to the last digit.
class TFinancialsTally {
public:
    // Every order of the list counted afresh, Leaving excepted.
    void Recount(const TOrderList& Orders, TDateTime Now, const TOrder* Leaving = nullptr);
    // The order's share put in (it is listed at its ListIndex), or taken out (as it was last
    // put in). Taking out an order that named a group or a product row asks for a recount: false
    // then, and nothing changed.
    void Add(const TOrder& Order, TDateTime Now);
    bool Remove(const TOrder& Order);
    // The share of an order that stays where it is listed taken out and put in again. When its
    // groups changed, or it named a product row it no longer has, it asks for a recount: false
    // then, and nothing changed.
    bool Change(const TOrder& Order, TDateTime Now);

    // The groups in order of first appearance in the list, each named by its first order.
    TFinancialsSummary Financials() const;
    // The quantities of the orders' items (Quotations false) or the quotations' items.
    std::vector<TOrderItemSummary> ItemQuantities(bool Quotations) const;

private:
    struct TCount {
        int Count = 0;
        std::int64_t Millionths = 0;
    };
    struct TLines {
        TCount InProgress;
        TCount Total;
    };
    struct TFigures {
        TLines Orders;
        TLines Quotations;
    };
    struct TGroup {
        const TOrder* First = nullptr; // the listed order that names the group
        int Members = 0;
    };
    struct TProductRow {
        TOrderItemSummary Row; // named by its first item
        const TOrder* First = nullptr;
        std::size_t FirstItem = 0;
        int Items = 0;
    };
    struct TShare {
        std::size_t Currency = 0;
        std::size_t Department = 0;
        TFigures Figures;
        bool Quote = false;
        // ProductID and quantity of each item; most orders hold few.
        QVarLengthArray<std::pair<int, int>, 6> Items;
    };
    using TProducts = QHash<int, TProductRow>;

    static TFigures FiguresOf(const TOrder& Order, TDateTime Now);
    static void Apply(TFigures& Sum, const TFigures& Share, int Sign);
    static void Join(std::vector<TGroup>& Groups, std::size_t Index, const TOrder& Order);
    static bool Leave(std::vector<TGroup>& Groups, std::size_t Index, const TOrder& Order);
    void AddItems(const TOrder& Order, TShare& Share);
    void RemoveItems(const TShare& Share);
    bool NamesAProductRow(const TOrder& Order, const TShare& Share) const;
    // The groups with members, in order of their first order's place in the list.
    static std::vector<std::size_t> Listed(const std::vector<TGroup>& Groups);

    TTextGroups Currencies_;
    TTextGroups Departments_;
    std::vector<TGroup> CurrencyGroups_;
    std::vector<TGroup> DepartmentGroups_;
    std::vector<std::vector<TFigures>> Figures_; // [currency][department]
    TProducts Products_[2];                      // the orders' items, the quotations'
    QHash<const TOrder*, TShare> Shares_;
};
