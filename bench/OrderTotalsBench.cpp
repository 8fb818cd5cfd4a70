/*
 * Times CalculateOrderTotals over 10,000 generated orders of five items each and sets it against
 * PlainTotals, which works out the amounts on flat structs. MakeNumbers draws one set of inputs
 * and MakeOrders copies it into the order model in the same sequence, so orders[i] and numbers[i]
 * describe the same order. The benchmark then times the two passes separately and compares the
 * gross totals once the loop has ended. A single difference there turns the run into an error, and
 * no counters are set.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

// The totals of a loaded order list, against a plain loop over the same numbers laid out
// flat. Both passes run in every iteration, one after the other, so the ratio compares
// them under the same conditions.
namespace {
constexpr int OrderCount = 10000;
constexpr int ItemsPerOrder = 5;

// The fields down to compound are inputs, which MakeOrders copies into the model. The last line
// holds results, which PlainTotals overwrites on each pass.
struct PlainItem {
    double price;
    int quantity;
    double tax1Rate;
    bool tax1Used;
    double tax2Rate;
    bool tax2Used;
    bool compound;
    double discountedPrice, lineTotal, netTotal, tax1Amount, tax2Amount, taxTotal, itemTotal;
};

// The items sit inside the order, so the whole vector is one block of memory with no pointers to
// follow.
struct PlainOrder {
    std::array<PlainItem, ItemsPerOrder> items;
    double discount;
    double deliveryCost;
    double deliveryTax1;
    bool deliveryTax1Used;
    double deliveryTax2;
    bool deliveryTax2Used;
    bool deliveryCompound;
    double tax1Total, tax2Total, itemsGross, discountTotal, itemsNet, netTotal, grossTotal;
};

// The seed is fixed, so each run with the same standard library works on the same numbers. Adding
// or moving a draw shifts all the values drawn after it.
std::vector<PlainOrder> MakeNumbers()
{
    std::mt19937 random(20260315);
    const double rates[] = {0, 5, 7.5, 17.5, 20};
    const double discounts[] = {0, 5, 10, 12.5};
    auto pick = [&](const auto& values) {
        // Both ends of the distribution are included, hence the - 1: five rates give indexes 0 to
        // 4.
        return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(random)];
    };
    auto coin = [&] {
        return std::bernoulli_distribution(0.5)(random);
    };
    auto cents = [&](int most) {
        // Draws whole cents from 1 up, so no amount is zero: cents(50000) gives 0.01 to 500.00.
        return std::uniform_int_distribution(1, most)(random) / 100.0;
    };

    std::vector<PlainOrder> numbers(OrderCount);
    for (PlainOrder& order : numbers) {
        for (PlainItem& item : order.items) {
            item = {};
            item.price = cents(50000);
            item.quantity = std::uniform_int_distribution(1, 20)(random);
            item.tax1Rate = pick(rates);
            item.tax1Used = coin();
            item.tax2Rate = pick(rates);
            item.tax2Used = coin();
            item.compound = coin();
        }
        order.discount = pick(discounts);
        order.deliveryCost = cents(5000);
        order.deliveryTax1 = pick(rates);
        order.deliveryTax1Used = coin();
        order.deliveryTax2 = pick(rates);
        order.deliveryTax2Used = coin();
        order.deliveryCompound = coin();
    }
    return numbers;
}

// Copies inputs only; the model's results are left for CalculateOrderTotals to fill.
TOrderList MakeOrders(const std::vector<PlainOrder>& Numbers)
{
    TOrderList orders;
    orders.reserve(Numbers.size());
    for (const PlainOrder& numbers : Numbers) {
        auto order = std::make_unique<TOrder>();
        for (const PlainItem& n : numbers.items) {
            // The item is given a plain pointer to its order. The order lives on the heap, so that
            // address still holds after the unique_ptr moves into the list.
            auto item = std::make_unique<TOrderItem>(order.get());
            item->Price = n.price;
            item->Quantity = n.quantity;
            item->Tax1Rate = n.tax1Rate;
            item->Tax1Used = n.tax1Used;
            item->Tax2Rate = n.tax2Rate;
            item->Tax2Used = n.tax2Used;
            item->ItemCompoundTax = n.compound;
            order->Items.push_back(std::move(item));
        }
        order->OrderDiscount = numbers.discount;
        order->DeliveryCost = numbers.deliveryCost;
        order->DeliveryTax1 = numbers.deliveryTax1;
        order->DeliveryTax1Used = numbers.deliveryTax1Used;
        order->DeliveryTax2 = numbers.deliveryTax2;
        order->DeliveryTax2Used = numbers.deliveryTax2Used;
        order->DeliveryCompoundTax = numbers.deliveryCompound;
        orders.push_back(std::move(order));
    }
    return orders;
}

// The same formulas, written straight over the flat numbers.
void PlainTotals(std::vector<PlainOrder>& Numbers)
{
    for (PlainOrder& o : Numbers) {
        double lines = 0, nets = 0, tax1 = 0, tax2 = 0;
        for (PlainItem& i : o.items) {
            i.discountedPrice = i.price - (i.price / 100) * o.discount;
            // With price 10, quantity 3 and discount 10, lineTotal is 30 and netTotal 27. A first
            // tax of 20 adds 5.40. A second tax of 5 adds 1.62 when compound, as it is taken on
            // 32.40, and 1.35 when not.
            i.lineTotal = i.quantity * i.price;
            i.netTotal = i.lineTotal - (i.lineTotal / 100) * o.discount;
            i.tax1Amount = i.tax1Used ? (i.netTotal / 100) * i.tax1Rate : 0.0;
            i.tax2Amount = !i.tax2Used  ? 0.0
                           : i.compound ? ((i.netTotal + i.tax1Amount) / 100) * i.tax2Rate
                                        : (i.netTotal / 100) * i.tax2Rate;
            i.taxTotal = i.tax1Amount + i.tax2Amount;
            i.itemTotal = i.netTotal + i.taxTotal;
            lines += i.lineTotal;
            nets += i.netTotal;
            tax1 += i.tax1Amount;
            tax2 += i.tax2Amount;
        }
        // The order discount does not touch delivery, which is taxed on its full cost by the same
        // compound rule as an item.
        const double dTax1 = o.deliveryTax1Used ? (o.deliveryCost / 100) * o.deliveryTax1 : 0.0;
        const double dTax2 = !o.deliveryTax2Used ? 0.0
                             : o.deliveryCompound
                                 ? ((o.deliveryCost + dTax1) / 100) * o.deliveryTax2
                                 : (o.deliveryCost / 100) * o.deliveryTax2;
        o.tax1Total = tax1 + dTax1;
        o.tax2Total = tax2 + dTax2;
        o.itemsGross = lines;
        o.itemsNet = nets;
        o.discountTotal = lines - nets;
        o.netTotal = nets + o.deliveryCost;
        // The grouping matters: floating-point sums can differ in the last bit when reordered, and
        // BM_OrderTotals compares this value exactly.
        o.grossTotal = (o.netTotal + o.tax1Total) + o.tax2Total;
    }
}

void BM_OrderTotals(benchmark::State& state)
{
    std::vector<PlainOrder> numbers = MakeNumbers();
    TOrderList orders = MakeOrders(numbers);

    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> modelTime{0}, plainTime{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& order : orders)
            CalculateOrderTotals(*order);
        // Makes the compiler carry out the pending writes before the clock is read, so no work is
        // dropped or moved out of its pass.
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        PlainTotals(numbers);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        modelTime += middle - start;
        plainTime += end - middle;
        // Only the model's pass counts as the iteration's time; the plain pass shows up in the
        // counters alone.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }

    // Both must have computed the same amounts, or the comparison means nothing.
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (orders[i]->GrossTotal != numbers[i].grossTotal) {
            state.SkipWithError("the plain loop and the order model disagree");
            return;
        }
    }

    // Turns total seconds into nanoseconds per order: after 100 iterations, a million orders, the
    // factor is 1000, so 0.5 s becomes 500 ns.
    const double perOrder = 1e9 / (static_cast<double>(state.iterations()) * OrderCount);
    state.counters["order_ns"] = modelTime.count() * perOrder;
    state.counters["plain_ns"] = plainTime.count() * perOrder;
    state.counters["ratio"] = modelTime.count() / plainTime.count();
    state.SetItemsProcessed(state.iterations() * OrderCount);
}
BENCHMARK(BM_OrderTotals)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
