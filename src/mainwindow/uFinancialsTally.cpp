/*
 * Keeps running totals per currency and department, and quantities per product, by remembering for
 * each counted order exactly what it added. Add works out an order's share, joins it to its groups
 * and puts in its figures and items. Remove and Change subtract the remembered share rather than
 * reckon it from the order, whose fields may have changed since. Both test first whether a group
 * or row would lose its name, and return false before altering a figure, after which Recount is
 * needed. Groups and rows point at counted orders, so these must stay alive and keep their
 * relative places.
 */
#include "uFinancialsTally.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest millionth, 0.1 and 0.2 become 100000 and 200000 and add up to exactly
// 300000. The 64 bits hold amounts up to about 9.2 million million.
std::int64_t Millionths(double Amount)
{
    return std::llround(Amount * 1e6);
}

double Amount(std::int64_t Millionths)
{
    return double(Millionths) / 1e6;
}

// Whether A comes before B in the list: by place, then by item within one order.
bool ListedBefore(const TOrder& A, std::size_t ItemA, const TOrder& B, std::size_t ItemB)
{
    return A.ListIndex != B.ListIndex ? A.ListIndex < B.ListIndex : ItemA < ItemB;
}

} // namespace

// The result holds for Now only: a quotation counted before its due date stays in progress until
// Change or Recount works it out again with a later time.
TFinancialsTally::TFigures TFinancialsTally::FiguresOf(const TOrder& Order, TDateTime Now)
{
    TFigures figures;
    if (Order.OrderCancelled)
        return figures;
    // A quotation is valid until its due date; an order always is.
    const bool valid = !Order.Quote || Now < Order.OrderDueDate;
    TLines& lines = Order.Quote ? figures.Quotations : figures.Orders;
    const TCount share{1, Millionths(Order.ItemsNet)};
    // A completed quotation counts in Total even past its due date; one that is neither valid nor
    // completed counts nowhere. An order of 12.5 net that is completed gives Total {1, 12500000}
    // and leaves InProgress at zero.
    if (valid || Order.OrderCompleted)
        lines.Total = share;
    if (valid && !Order.OrderCompleted)
        lines.InProgress = share;
    return figures;
}

void TFinancialsTally::Apply(TFigures& Sum, const TFigures& Share, int Sign)
{
    // Share holds zeros for the kind the order is not, so both kinds can be added without asking
    // which it is.
    for (auto [sum, share] :
         {std::pair{&Sum.Orders, &Share.Orders}, std::pair{&Sum.Quotations, &Share.Quotations}}) {
        sum->InProgress.Count += Sign * share->InProgress.Count;
        sum->InProgress.Millionths += Sign * share->InProgress.Millionths;
        sum->Total.Count += Sign * share->Total.Count;
        sum->Total.Millionths += Sign * share->Total.Millionths;
    }
}

void TFinancialsTally::Join(std::vector<TGroup>& Groups, std::size_t Index, const TOrder& Order)
{
    if (Index >= Groups.size())
        Groups.resize(Index + 1);
    TGroup& group = Groups[Index];
    // The lowest ListIndex names the group: an order at place 3 joining a group named by the one
    // at 7 takes over the name.
    if (!group.First || Order.ListIndex < group.First->ListIndex)
        group.First = &Order;
    ++group.Members;
}

// Only answers whether the order can go without the group needing a new name; the caller lowers
// Members. The last member may go, since an empty group needs no name.
bool TFinancialsTally::Leave(std::vector<TGroup>& Groups, std::size_t Index, const TOrder& Order)
{
    TGroup& group = Groups[Index];
    return group.First != &Order || group.Members == 1;
}

void TFinancialsTally::Recount(const TOrderList& Orders, TDateTime Now, const TOrder* Leaving)
{
    // The texts are numbered afresh, so everything indexed by the old numbers has to be emptied
    // with them.
    Currencies_ = {};
    Departments_ = {};
    CurrencyGroups_.clear();
    DepartmentGroups_.clear();
    Figures_.clear();
    Products_[0].clear();
    Products_[1].clear();
    Shares_.clear();
    Shares_.reserve(Orders.size());
    for (const auto& order : Orders) {
        if (order && order.get() != Leaving)
            Add(*order, Now);
    }
}

// The order must not be counted already: its remembered share would be overwritten, and the
// figures it put in before could no longer be taken out.
void TFinancialsTally::Add(const TOrder& Order, TDateTime Now)
{
    TShare& share = Shares_[&Order];
    share.Currency = Currencies_.IndexOf(Order.OrderCurrency);
    share.Department = Departments_.IndexOf(Order.DepartmentCode);
    share.Figures = FiguresOf(Order, Now);
    share.Quote = Order.Quote;
    Join(CurrencyGroups_, share.Currency, Order);
    Join(DepartmentGroups_, share.Department, Order);
    if (share.Currency >= Figures_.size())
        Figures_.resize(share.Currency + 1);
    // Every currency is widened, not just this one, because Financials reads each listed currency
    // against each listed department. The groups are joined first, so their size already covers
    // this order's department.
    for (std::vector<TFigures>& departments : Figures_) {
        if (departments.size() < DepartmentGroups_.size())
            departments.resize(DepartmentGroups_.size());
    }
    Apply(Figures_[share.Currency][share.Department], share.Figures, +1);
    AddItems(Order, share);
}

void TFinancialsTally::AddItems(const TOrder& Order, TShare& Share)
{
    TProducts& products = Products_[Share.Quote ? 1 : 0];
    Share.Items.clear();
    Share.Items.reserve(Order.Items.size());
    // Items are counted whatever the order's state, so a cancelled order adds quantities here
    // though FiguresOf gives it no figures.
    for (std::size_t at = 0; at < Order.Items.size(); ++at) {
        const TOrderItem& item = *Order.Items[at];
        Share.Items.emplace_back(item.ProductID, item.Quantity);
        TProductRow& row = products[item.ProductID];
        if (!row.First || ListedBefore(Order, at, *row.First, row.FirstItem)) {
            // Only the naming fields change hands; the quantity summed so far is carried over.
            row.Row = {item.ProductID, row.Row.Quantity, item.OrderCode, item.Description,
                       item.CategoryName};
            row.First = &Order;
            row.FirstItem = at;
        }
        row.Row.Quantity += item.Quantity;
        // Counts items, not orders: a product listed twice in one order, with quantities 2 and 3,
        // gives Items 2 and Quantity 5.
        ++row.Items;
    }
}

bool TFinancialsTally::NamesAProductRow(const TOrder& Order, const TShare& Share) const
{
    const TProducts& products = Products_[Share.Quote ? 1 : 0];
    for (const auto& [product, quantity] : Share.Items) {
        const auto row = products.constFind(product);
        // With a single item left the row disappears together with the order, so no other order
        // has to name it.
        if (row != products.cend() && row->First == &Order && row->Items > 1)
            return true;
    }
    return false;
}

bool TFinancialsTally::Remove(const TOrder& Order)
{
    const auto found = Shares_.find(&Order);
    if (found == Shares_.end())
        return true;
    const TShare& share = *found;
    // The next order of a group or row would name it: only the list knows which that is.
    if (!Leave(CurrencyGroups_, share.Currency, Order) ||
        !Leave(DepartmentGroups_, share.Department, Order) || NamesAProductRow(Order, share))
        return false;

    for (auto [groups, index] : {std::pair{&CurrencyGroups_, share.Currency},
                                 std::pair{&DepartmentGroups_, share.Department}}) {
        TGroup& group = (*groups)[index];
        // An emptied group keeps its slot, since remembered shares hold indexes into the vector;
        // without a First, the next order to join names it.
        if (--group.Members == 0)
            group.First = nullptr;
    }
    Apply(Figures_[share.Currency][share.Department], share.Figures, -1);
    RemoveItems(share);
    Shares_.erase(found);
    return true;
}

// Share.Items has one entry for each time AddItems raised a row's count, so the count reaches zero
// exactly when the last item has gone.
void TFinancialsTally::RemoveItems(const TShare& Share)
{
    TProducts& products = Products_[Share.Quote ? 1 : 0];
    for (const auto& [product, quantity] : Share.Items) {
        TProductRow& row = products[product];
        row.Row.Quantity -= quantity;
        if (--row.Items == 0)
            products.remove(product);
    }
}

bool TFinancialsTally::Change(const TOrder& Order, TDateTime Now)
{
    const auto found = Shares_.find(&Order);
    if (found == Shares_.end()) {
        Add(Order, Now);
        return true;
    }
    TShare& share = *found;
    if (Currencies_.IndexOf(Order.OrderCurrency) != share.Currency ||
        Departments_.IndexOf(Order.DepartmentCode) != share.Department ||
        Order.Quote != share.Quote)
        return false;
    // A row it names keeps its name while the order still has the product: it stays first.
    const TProducts& products = Products_[share.Quote ? 1 : 0];
    for (const auto& [product, quantity] : share.Items) {
        const auto row = products.constFind(product);
        const bool names = row != products.cend() && row->First == &Order;
        if (names &&
            std::none_of(Order.Items.begin(), Order.Items.end(),
                         [product](const auto& Item) { return Item->ProductID == product; }))
            return false;
    }
    TFigures& figures = Figures_[share.Currency][share.Department];
    Apply(figures, share.Figures, -1);
    share.Figures = FiguresOf(Order, Now);
    Apply(figures, share.Figures, +1);
    // Has to come before the names are cleared: a row that held only this order's items is gone
    // afterwards, and the search below passes over it.
    RemoveItems(share);
    // It is named again from the order's items as they are now.
    TProducts& named = Products_[share.Quote ? 1 : 0];
    for (const auto& [product, quantity] : share.Items) {
        // Left in place, the old name could win over the new one: if the product moved from item 0
        // to item 2, AddItems would not find it listed earlier and would keep the old code and
        // description.
        if (const auto row = named.find(product); row != named.end() && row->First == &Order)
            row->First = nullptr;
    }
    // Comes last because it overwrites share.Items, from which the steps above know the old items.
    AddItems(Order, share);
    return true;
}

std::vector<std::size_t> TFinancialsTally::Listed(const std::vector<TGroup>& Groups)
{
    std::vector<std::size_t> listed;
    for (std::size_t at = 0; at < Groups.size(); ++at) {
        if (Groups[at].Members > 0)
            listed.push_back(at);
    }
    std::sort(listed.begin(), listed.end(), [&Groups](std::size_t A, std::size_t B) {
        // First is set here, as groups without members were left out above.
        return Groups[A].First->ListIndex < Groups[B].First->ListIndex;
    });
    return listed;
}

TFinancialsSummary TFinancialsTally::Financials() const
{
    const std::vector<std::size_t> currencies = Listed(CurrencyGroups_);
    const std::vector<std::size_t> departments = Listed(DepartmentGroups_);
    TFinancialsSummary summary;
    for (const std::size_t c : currencies)
        summary.Currencies << CurrencyGroups_[c].First->OrderCurrency;
    for (const std::size_t d : departments)
        summary.Departments << DepartmentGroups_[d].First->DepartmentCode;
    const auto amounts = [](const TLines& Lines) {
        return TFinancialsLines{{Lines.InProgress.Count, Amount(Lines.InProgress.Millionths)},
                                {Lines.Total.Count, Amount(Lines.Total.Millionths)}};
    };
    for (const std::size_t c : currencies) {
        std::vector<TFinancialsFigures>& row = summary.Figures.emplace_back();
        for (const std::size_t d : departments) {
            // A currency and department that no order combines still have an entry, with zeros.
            const TFigures& figures = Figures_[c][d];
            row.push_back({amounts(figures.Orders), amounts(figures.Quotations)});
        }
    }
    return summary;
}

std::vector<TOrderItemSummary> TFinancialsTally::ItemQuantities(bool Quotations) const
{
    std::vector<const TProductRow*> rows;
    // Pointers are sorted instead of copies. The hash yields its rows in no fixed order, so the
    // tie rule below is what makes the result repeatable.
    for (const TProductRow& row : Products_[Quotations ? 1 : 0])
        rows.push_back(&row);
    // By code, letter case ignored; equal codes in the order they first appear in the list.
    std::sort(rows.begin(), rows.end(), [](const TProductRow* A, const TProductRow* B) {
        const int byCode = A->Row.OrderCode.compare(B->Row.OrderCode, Qt::CaseInsensitive);
        return byCode != 0 ? byCode < 0
                           : ListedBefore(*A->First, A->FirstItem, *B->First, B->FirstItem);
    });
    std::vector<TOrderItemSummary> summary;
    summary.reserve(rows.size());
    for (const TProductRow* row : rows)
        summary.push_back(row->Row);
    return summary;
}
