/*
 * Runs the order list store against rows that each test inserts into the test database: finding an
 * order by number, reading the orders a search may match, and reading details and items. The
 * reading calls take a callback, and the tests collect what it is handed and compare that with the
 * rows they inserted. Rows are added before the case tables are built, because the expected keys
 * are those the insert helpers return. Where cases carry a name, SCOPED_TRACE puts it into the
 * failure message.
 */
#include "data/uOrderListStore.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

#include <algorithm>
#include <vector>

namespace {

using OrderListStoreTest = DatabaseTest;

TEST_F(OrderListStoreTest, FindByNumberLooksOnlyAmongRowsOfTheSameKindWithoutRegardToCase)
{
    // The quotation carries both kinds of number, so looking up W-00002 among orders has to miss
    // although a row with that internal number exists.
    const int order = AddTestOrder({{"InternalOrderNo", "W-00001"}, {"Quote", 0}});
    // Quotations made by older versions hold -1 for true.
    const int quotation =
        AddTestOrder({{"QuoteNumber", "Q-00007"}, {"InternalOrderNo", "W-00002"}, {"Quote", -1}});

    // A Key of -1 stands for "no such row".
    const struct {
        const char* Name;
        bool Quote;
        const char* Number;
        int Key;
    } cases[] = {
        {"an order's number", false, "W-00001", order},
        {"in another letter case", false, "w-00001", order},
        {"a quotation's internal number", false, "W-00002", -1},
        {"a quotation's number", true, "q-00007", quotation},
        {"an order's number for a quotation", true, "W-00001", -1},
        {"an empty number", false, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TKeyResult found = OrderListStore::FindByNumber(Db(), c.Quote, c.Number);
        // Finding nothing is not a failure: the cases that expect -1 must still come back without
        // an error.
        EXPECT_FALSE(found.Failed()) << found.Error.toStdString();
        EXPECT_EQ(found.Key, c.Key);
    }
}

// The orders a search reads: only those whose texts may contain the term, its % and _ taken
// as they are, letters A to Z compared without regard to case and no others.
TEST_F(OrderListStoreTest, ASearchReadsTheOrdersWhoseTextsContainTheTermAsTyped)
{
    // Leeds stands only in the customer's city, so whether that term finds anything depends on
    // CustomerDetails alone.
    const int customer = AddTestCustomer("Ann Oak", "Oak Supplies", {{"City", "Leeds"}});
    const auto order = [customer](const char* Name) {
        return AddTestOrder(customer, {{"OrderName", QString::fromUtf8(Name)}});
    };
    // The names come in pairs that part a literal match from a wildcard one: as a LIKE pattern
    // "50%" would also take "500 off", and "a_b" would also take "axb".
    const int percent = order("50% off");
    const int fifty = order("500 off");
    const int underscore = order("a_b");
    const int axb = order("axb");
    const int slash = order("back\\slash");
    const int cafe = order("CAFÉ");
    const int upper = order("OFFCUTS");

    const struct {
        const char* Name;
        const char* Term;
        bool CustomerDetails;
        // Has to be in ascending order, because the keys read are sorted before the comparison.
        std::vector<int> Keys;
    } cases[] = {
        {"a percent sign", "50%", false, {percent}},
        {"an underscore", "a_b", false, {underscore}},
        {"a backslash", "k\\s", false, {slash}},
        {"letters A to Z in any case", "oFf", false, {percent, fifty, upper}},
        {"other letters in any case", "café", false, {cafe}},
        {"accents counting", "CAFE", false, {}},
        {"the customer's texts when asked",
         "leeds",
         true,
         {percent, fifty, underscore, axb, slash, cafe, upper}},
        {"not when not asked", "leeds", false, {}},
        {"an empty term", "", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TOrderListQuery query{.Search =
                                        TOrderListSearch{.Term = QString::fromUtf8(c.Term),
                                                         .OrderDetails = true,
                                                         .CustomerDetails = c.CustomerDetails}};
        std::vector<int> read;
        // The callback gets a reader instead of a finished record: the record is filled only when
        // the callback passes its own to Read.
        const TStoreResult result =
            OrderListStore::ReadList(Db(), query, [&read](const TReadOrder& Read) {
                TOrderRecord record;
                Read(record);
                read.push_back(record.OrderID);
            });
        EXPECT_TRUE(result.Ok()) << result.Error.toStdString();
        // The order of the list is not under test here, so sorting takes it out of the comparison.
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, c.Keys);
    }
}

// The detail groups are narrowed alike before their texts are checked: an item by its
// product's texts, a memo by its text, a mail by any of its texts.
TEST_F(OrderListStoreTest, TheDetailGroupsHandOnlyTextsThatMayContainTheTerm)
{
    // Both orders get the same three kinds of detail, differing only in "50%" against "500", so
    // texts of the second order turn up only if % acts as a wildcard.
    const int customer = AddTestCustomer("Ann Oak");
    const int first = AddTestOrder(customer);
    const int second = AddTestOrder(customer);
    AddTestItem(first, AddTestProduct("P-1", {{"Description", "Card, 50% recycled"}}));
    AddTestItem(second, AddTestProduct("P-2", {{"Description", "Card, 500 sheets"}}));
    InsertRow("Tasks", {{"OrderID", first}, {"TaskShort", "Take a 50% deposit"}});
    InsertRow("Tasks", {{"OrderID", second}, {"TaskShort", "Take a 500 deposit"}});
    InsertRow("EmailStore", {{"OrderID", first}, {"Title", "Invoice"}, {"Body", "50% now"}});
    InsertRow("EmailStore", {{"OrderID", second}, {"Title", "Invoice"}, {"Body", "500 now"}});

    const struct {
        const char* Name;
        TOrderDetails Group;
        // The texts in the order the callback receives them. A row that passes hands over all its
        // texts, not just the matching one: the item gives its code P-1 as well as its
        // description, and the mail gives eight texts, of which the inserted row fills only the
        // title and the body.
        QStringList Handed;
    } cases[] = {
        {"items", TOrderDetails::Items, {"P-1", "Card, 50% recycled"}},
        {"memos", TOrderDetails::Memos, {"Take a 50% deposit"}},
        {"mails", TOrderDetails::Emails, {"", "", "", "", "Invoice", "50% now", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList handed;
        // The callback answers false to each text, so no order counts as found and the reading
        // goes on to the last text. This shows what the store hands over, apart from what the
        // caller then accepts, and it is why the result is empty although "50%" occurs in the
        // texts.
        const TOrderKeys found = OrderListStore::OrdersWithDetail(Db(), c.Group, -1, "50%",
                                                                  [&handed](const QString& Text) {
                                                                      handed << Text;
                                                                      return false;
                                                                  });
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(handed, c.Handed);
    }
}

// An item keeps its own columns whatever became of its product: the product's texts and
// category read as empty then.
TEST_F(OrderListStoreTest, ItemsStayWithTheirOrderWhenTheirProductOrCategoryIsMissing)
{
    const int parts = AddTestCategory("Parts");
    const int removed = AddTestCategory("Removed");
    const int order = AddTestOrder(AddTestCustomer("Ann Oak"));
    // The quantity also sets StatesID, so each item has values of its own and a mix-up between
    // rows shows: quantity 3 gives 43.
    const auto item = [order](int Product, int Quantity, double Price) {
        AddTestItem(order, Product,
                    {{"Quantity", Quantity},
                     {"Price", Price},
                     {"StatesID", 40 + Quantity},
                     {"Tax1Rate", 20},
                     {"Tax1Used", 1},
                     {"StockDecremented", 1}});
    };
    // One item for each situation: product and category both there, a product with category 0, a
    // product whose category gets deleted, and a product that gets deleted itself.
    item(AddTestProduct("P-1", {{"Description", "Card"}, {"CategoryID", parts}}), 1, 1.5);
    item(AddTestProduct("NC-1", {{"Description", "Loose"}, {"CategoryID", 0}}), 2, 2.5);
    item(AddTestProduct("RC-1", {{"Description", "Orphan"}, {"CategoryID", removed}}), 3, 3.5);
    const int gone = AddTestProduct("GONE-1", {{"Description", "Old"}, {"CategoryID", parts}});
    item(gone, 4, 4.5);
    // The deletions come after the items are added, so that the rows keep keys which no longer
    // lead anywhere.
    Exec("delete from Categories where CategoryID = :id", {{"id", removed}});
    Exec("delete from Products where ProductID = :id", {{"id", gone}});
    // Another order's item, passed over when one order is read.
    AddTestItem(AddTestOrder(), gone, {{"Quantity", 9}});

    // The product whose category has gone keeps the category's key and loses only its name. The
    // item whose product has gone reads "||0||4|4.5|44|20|1|1": code, description and category
    // name are empty and the category is 0, while quantity, price, state, tax and stock values are
    // the item's own.
    const QStringList expected = {
        QString("P-1|Card|%1|Parts|1|1.5|41|20|1|1").arg(parts),
        "NC-1|Loose|0||2|2.5|42|20|1|1",
        QString("RC-1|Orphan|%1||3|3.5|43|20|1|1").arg(removed),
        "||0||4|4.5|44|20|1|1",
    };
    // With -1 the items of every order are read, so the callback has to pass over those of the
    // other order. Reading the one order by its key must give the same four lines.
    for (const int wanted : {-1, order}) {
        SCOPED_TRACE(wanted);
        QStringList read;
        std::vector<int> products;
        const TStoreResult result =
            OrderListStore::ReadItems(Db(), wanted, [&](int OrderID, const TReadItem& Read) {
                if (OrderID != order)
                    return;
                TOrderItemRecord i;
                Read(i);
                products.push_back(i.ProductID);
                read << QStringList{i.OrderCode,
                                    i.Description,
                                    QString::number(i.CategoryID),
                                    i.CategoryName,
                                    QString::number(i.Quantity),
                                    QString::number(i.Price),
                                    QString::number(i.StatesID),
                                    QString::number(i.Tax1Rate),
                                    QString::number(i.Tax1Used),
                                    QString::number(i.StockDecremented)}
                            .join('|');
            });
        EXPECT_TRUE(result.Ok()) << result.Error.toStdString();
        EXPECT_EQ(read, expected);
        // A fatal check, because back() on an empty vector is undefined. The last entry belongs to
        // the item whose product was deleted.
        ASSERT_EQ(products.size(), 4u);
        EXPECT_EQ(products.back(), gone) << "the item keeps its product's key";
    }
}

TEST_F(OrderListStoreTest, FindByNumberGivesTheReasonOfAFailure)
{
    // With the table renamed the query itself cannot run. Failed() then tells this apart from a
    // number that is merely absent, which also finds nothing.
    Exec("alter table Quillmark rename to Elsewhere");
    const TKeyResult found = OrderListStore::FindByNumber(Db(), false, "W-00001");
    EXPECT_TRUE(found.Failed());
    EXPECT_FALSE(found.Found());
}

} // namespace
