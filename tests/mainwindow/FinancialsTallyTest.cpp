/*
 * Checks that a tally kept up to date order by order holds the same figures as summaries computed
 * afresh from the whole list. TRandomOrders makes orders and random changes, TTalliedList applies
 * them to the list and the tally together, and Mismatch compares the two after a step. When the
 * tally refuses a change or removal it is recounted from the list, and the refusals are added up
 * so that the test can limit them. The order of calls matters: a removed order leaves the tally
 * before the list, while inserted and changed orders reach the tally afterwards.
 */
#include "core/uOrderListModel.h"
#include "mainwindow/uFinancialsSummary.h"
#include "mainwindow/uFinancialsTally.h"
#include "OrderBuilders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace {

// 2026-03-15 10:30, the tests' clock, as a day count.
constexpr TDateTime Now = 46096.4375;

// The Financials figures and the Product Quantities rows of both kinds.
struct TFigures {
    TFinancialsSummary Financials;
    std::vector<TOrderItemSummary> Orders;
    std::vector<TOrderItemSummary> Quotations;
};

// The flag picks the kind of item rows: false for orders, true for quotations.
TFigures TalliedFigures(const TFinancialsTally& Tally)
{
    return {Tally.Financials(), Tally.ItemQuantities(false), Tally.ItemQuantities(true)};
}

TFigures ListFigures(const TOrderList& Orders)
{
    // The last argument picks the kind: 0 gives the orders' rows and 2 the quotations'. Only the
    // financial figures take the time, since due dates decide which quotations count.
    return {SummariseFinancials(Orders, Now), SummariseItemQuantities(Orders, 0),
            SummariseItemQuantities(Orders, 2)};
}

bool Same(const TFinancialsCount& A, const TFinancialsCount& B)
{
    // Adding and subtracting amounts step by step rounds differently from one fresh sum, so
    // amounts get a tolerance. It lies far below 0.001, the smallest step between the random
    // amounts, so a missed change still shows. Counts must match exactly.
    return A.Count == B.Count && std::abs(A.Amount - B.Amount) <= 1e-6;
}

bool Same(const TFinancialsLines& A, const TFinancialsLines& B)
{
    return Same(A.InProgress, B.InProgress) && Same(A.Total, B.Total);
}

bool Same(const std::vector<TOrderItemSummary>& A, const std::vector<TOrderItemSummary>& B)
{
    // Given both ends of both lists, std::equal also returns false when the lengths differ. The
    // order of the rows and the names on them must agree, not just the quantities.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const auto& A, const auto& B) {
        return A.ProductID == B.ProductID && A.Quantity == B.Quantity &&
               A.OrderCode == B.OrderCode && A.Description == B.Description &&
               A.CategoryName == B.CategoryName;
    });
}

bool Same(const TFigures& A, const TFigures& B)
{
    const TFinancialsSummary &a = A.Financials, &b = B.Financials;
    // Names are compared with their letter case, so a group must also keep the right spelling. The
    // equal sizes checked here are what allow the loop below to index both tables with c.
    if (a.Currencies != b.Currencies || a.Departments != b.Departments ||
        a.Figures.size() != b.Figures.size() || !Same(A.Orders, B.Orders) ||
        !Same(A.Quotations, B.Quotations))
        return false;
    for (std::size_t c = 0; c < a.Figures.size(); ++c) {
        if (!std::equal(a.Figures[c].begin(), a.Figures[c].end(), b.Figures[c].begin(),
                        b.Figures[c].end(), [](const auto& A, const auto& B) {
                            return Same(A.Orders, B.Orders) && Same(A.Quotations, B.Quotations);
                        }))
            return false;
    }
    return true;
}

std::string Text(const std::vector<TOrderItemSummary>& Rows)
{
    std::string text;
    for (const TOrderItemSummary& row : Rows)
        text += std::to_string(row.ProductID) + " x" + std::to_string(row.Quantity) + " " +
                (row.OrderCode + " / " + row.Description + " / " + row.CategoryName).toStdString() +
                "\n";
    return text;
}

std::string Text(const TFigures& Figures)
{
    const TFinancialsSummary& summary = Figures.Financials;
    std::string text = "currencies: " + summary.Currencies.join(" | ").toStdString() +
                       "\ndepartments: " + summary.Departments.join(" | ").toStdString() + "\n";
    const auto count = [](const TFinancialsCount& Count) {
        char figures[64];
        std::snprintf(figures, sizeof figures, " %d %.6f", Count.Count, Count.Amount);
        return std::string(figures);
    };
    for (std::size_t c = 0; c < summary.Figures.size(); ++c) {
        for (std::size_t d = 0; d < summary.Figures[c].size(); ++d) {
            const TFinancialsFigures& figures = summary.Figures[c][d];
            // A line reads currency index / department index, then count and amount for In
            // Progress and Total, orders before the bar and quotations after it, such as "0/1: 1
            // 12.500000 2 20.000000 | 0 0.000000 0 0.000000".
            text += std::to_string(c) + "/" + std::to_string(d) + ":" +
                    count(figures.Orders.InProgress) + count(figures.Orders.Total) + " |" +
                    count(figures.Quotations.InProgress) + count(figures.Quotations.Total) + "\n";
        }
    }
    return text + "orders:\n" + Text(Figures.Orders) + "quotations:\n" + Text(Figures.Quotations);
}

// Empty when the tally keeps what the full summaries make of the list as it stands; else both.
std::string Mismatch(const TFinancialsTally& Tally, const TOrderList& Orders)
{
    const TFigures tallied = TalliedFigures(Tally);
    const TFigures listed = ListFigures(Orders);
    // The long text is built only when the figures differ, which matters because this runs after
    // every step.
    return Same(tallied, listed) ? std::string()
                                 : "\ntally:\n" + Text(tallied) + "list:\n" + Text(listed);
}

// Orders drawn from small sets, so that groups, product rows and their names are shared and
// lost often: currencies and departments in several letter cases, products with equal codes,
// items of one product named differently.
class TRandomOrders {
public:
    explicit TRandomOrders(unsigned Seed)
        : Random_(Seed)
    {
    }

    // Gives 0 to Count - 1. Count must be above zero, since the remainder of a division by zero is
    // undefined; callers check for empty lists first. The C++ standard fixes the generator's
    // sequence, so a seed reported by a failure draws the same numbers again.
    int Pick(int Count) { return int(Random_() % unsigned(Count)); }

    std::unique_ptr<TOrder> NewOrder()
    {
        auto order = std::make_unique<TOrder>();
        // Numbers are not reused, so removal by OrderID cannot hit a different order.
        order->OrderID = NextID_++;
        order->OrderCurrency = Currency();
        order->DepartmentCode = Department();
        // Drawn independently of the items below, so amounts and product quantities vary
        // separately.
        order->ItemsNet = Net();
        order->Quote = Pick(3) == 0;
        order->OrderCancelled = Pick(6) == 0;
        order->OrderCompleted = Pick(3) == 0;
        order->OrderDueDate = Due();
        // Zero to four items; an order without items still counts in the financial figures.
        for (int items = Pick(5); items > 0; --items)
            SetItem(AddOrderItem(*order));
        return order;
    }

    // One change of the order in place; what it was.
    std::string Change(TOrder& Order)
    {
        // Eleven equally likely outcomes, the last falling to default. A draw may leave the order
        // as it was, for example by picking the same currency again, and the tally is told of a
        // change all the same.
        switch (Pick(11)) {
        case 0:
            Order.OrderCurrency = Currency();
            return "currency " + Order.OrderCurrency.toStdString();
        case 1:
            Order.DepartmentCode = Department();
            return "department '" + Order.DepartmentCode.toStdString() + "'";
        case 2:
            Order.ItemsNet = Net();
            return "net " + std::to_string(Order.ItemsNet);
        case 3:
            Order.Quote = !Order.Quote;
            return "quote " + std::to_string(Order.Quote);
        case 4:
            Order.OrderCancelled = !Order.OrderCancelled;
            return "cancelled " + std::to_string(Order.OrderCancelled);
        case 5:
            Order.OrderCompleted = !Order.OrderCompleted;
            return "completed " + std::to_string(Order.OrderCompleted);
        case 6:
            Order.OrderDueDate = Due();
            return "due " + std::to_string(Order.OrderDueDate - Now);
        case 7: {
            // One more than the number of items, so that the new item can also go at the end.
            const std::size_t at = std::size_t(Pick(int(Order.Items.size()) + 1));
            Order.Items.insert(Order.Items.begin() + std::ptrdiff_t(at),
                               std::make_unique<TOrderItem>(&Order));
            SetItem(*Order.Items[at]);
            return "item added at " + std::to_string(at);
        }
        case 8:
            if (Order.Items.empty())
                return "no item to remove";
            Order.Items.erase(Order.Items.begin() + Pick(int(Order.Items.size())));
            return "item removed";
        case 9:
            if (Order.Items.empty())
                return "no item to change";
            SetItem(*Order.Items[std::size_t(Pick(int(Order.Items.size())))]);
            return "item changed";
        default:
            if (Order.Items.size() < 2)
                return "no items to reorder";
            // The first item moves to the end. No quantity changes, but another item of a product
            // may now come first, with a different code, description or category.
            std::rotate(Order.Items.begin(), Order.Items.begin() + 1, Order.Items.end());
            return "items rotated";
        }
    }

private:
    QString Currency()
    {
        // The last three are one group, so a change among them can alter only the spelling that
        // the group shows.
        static const QString currencies[] = {"£", "$", "€", "eur", "EUR", "Eur"};
        return currencies[Pick(6)];
    }

    QString Department()
    {
        // Two of the six entries are empty, so a third of the draws have no department.
        static const QString departments[] = {{}, {}, "Sales", "SALES", "sales", "R&D"};
        return departments[Pick(6)];
    }

    // From 0 to 99.999 in steps of 0.001.
    double Net() { return Pick(100000) / 1000.0; }

    TDateTime Due()
    {
        // The offsets are in days: 0.01 is about 14 minutes, and 0 is exactly Now, the moment at
        // which an open quotation stops counting.
        static const TDateTime offsets[] = {-3, -0.01, 0, 0.01, 5};
        return Now + offsets[Pick(5)];
    }

    // Products 1 and 2 share a code but for its case, 3 and 4 share one; 5 was renamed, so
    // its items carry either code.
    void SetItem(TOrderItem& Item)
    {
        static const char* const codes[] = {"A-1", "a-1", "B-2", "B-2", "C-3"};
        const int product = Pick(5);
        Item.ProductID = product + 1;
        Item.Quantity = 1 + Pick(5);
        // The second draw happens only for product 5. "0-C3" sorts before the other codes, so
        // renaming can move the product's row from the end to the top.
        Item.OrderCode = product == 4 && Pick(2) ? "0-C3" : codes[product];
        Item.Description = "Item " + QString::number(Pick(4));
        Item.CategoryName = Pick(2) ? "Parts" : "Tools";
    }

    std::mt19937 Random_;
    int NextID_ = 1;
};

// The list and its tally, changed as the window's figures keeper changes them.
struct TTalliedList {
    TOrderListModel List;
    TFinancialsTally Tally;
    int Refused = 0; // changes and removals the tally sent back for a recount

    void Insert(std::size_t Row, std::unique_ptr<TOrder> Order)
    {
        // The order is moved into the list first, and the tally then reads it from there.
        Tally.Add(*List.InsertOrder(Row, std::move(Order)), Now);
    }

    void Remove(std::size_t Row)
    {
        // This reference points into the list, so the order must stay there until the tally is
        // done with it. It is no longer valid once TakeOrder's result is dropped.
        const TOrder& order = *List.Orders()[Row];
        if (!Tally.Remove(order)) {
            ++Refused;
            // The list still holds the order at this point, so the recount is told to leave it
            // out.
            Tally.Recount(List.Orders(), Now, &order);
        }
        List.TakeOrder(order.OrderID);
    }

    // After Order changed in place.
    void Changed(const TOrder& Order)
    {
        // The order already has its new values, so the tally has to know from its own records what
        // it had counted for it before.
        if (!Tally.Change(Order, Now)) {
            ++Refused;
            Tally.Recount(List.Orders(), Now);
        }
    }
};

// One insertion at a random row, removal or change in place, kept in the tally; what it was.
std::string RandomStep(TTalliedList& Tallied, TRandomOrders& Random)
{
    const std::size_t size = Tallied.List.Orders().size();
    // An empty list can only grow and one of 30 can only shrink, so the size stays between 0 and
    // 30 and the row draws below never get a count of zero. Otherwise a quarter of the steps
    // insert, a quarter remove and half change an order.
    const int kind = size == 0 ? 0 : size >= 30 ? 1 : Random.Pick(4);
    if (kind == 0) {
        const std::size_t row = std::size_t(Random.Pick(int(size) + 1));
        Tallied.Insert(row, Random.NewOrder());
        return "insert at row " + std::to_string(row);
    }
    const std::size_t row = std::size_t(Random.Pick(int(size)));
    if (kind == 1) {
        Tallied.Remove(row);
        return "remove row " + std::to_string(row);
    }
    TOrder& order = *Tallied.List.Orders()[row];
    // Building this text is what changes the order, so it must come before the call to Changed.
    const std::string what = "change row " + std::to_string(row) + ": " + Random.Change(order);
    Tallied.Changed(order);
    return what;
}

TEST(FinancialsTallyTest, RandomChangesKeepTheFiguresOfTheList)
{
    constexpr int Seeds = 4;
    constexpr int Steps = 300;
    int refused = 0;
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        TRandomOrders random(seed);
        TTalliedList tallied;
        TOrderList orders;
        // Starts with 5 to 30 orders.
        for (int count = 5 + random.Pick(26); count > 0; --count)
            orders.push_back(random.NewOrder());
        tallied.List.ResetOrders(std::move(orders));
        tallied.Tally.Recount(tallied.List.Orders(), Now);
        // Step 0 changes nothing and checks the first recount itself, so a later mismatch can be
        // put down to the step it names.
        for (int step = 0; step <= Steps; ++step) {
            const std::string what = step == 0 ? "first count" : RandomStep(tallied, random);
            const std::string mismatch = Mismatch(tallied.Tally, tallied.List.Orders());
            // Stops at the first mismatch, because a tally that has gone wrong would most likely
            // fail the following steps too.
            ASSERT_TRUE(mismatch.empty())
                << "seed " << seed << ", step " << step << " (" << what << ")" << mismatch;
        }
        // Summed over the seeds: of 4 x 300 = 1200 steps, fewer than 600 may have needed a
        // recount.
        refused += tallied.Refused;
    }
    // Most steps must be kept without a recount, or the test shows little of the tally.
    EXPECT_LT(refused, Seeds * Steps / 2);
}

} // namespace
