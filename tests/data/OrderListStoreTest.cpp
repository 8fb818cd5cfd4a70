#include "data/uOrderListStore.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

namespace {

using OrderListStoreTest = DatabaseTest;

TEST_F(OrderListStoreTest, FindByNumberLooksOnlyAmongRowsOfTheSameKindWithoutRegardToCase)
{
    const int order = AddTestOrder({{"InternalOrderNo", "W-00001"}, {"Quote", 0}});
    // Quotations made by older versions hold -1 for true.
    const int quotation =
        AddTestOrder({{"QuoteNumber", "Q-00007"}, {"InternalOrderNo", "W-00002"}, {"Quote", -1}});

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
        EXPECT_FALSE(found.Failed()) << found.Error.toStdString();
        EXPECT_EQ(found.Key, c.Key);
    }
}

TEST_F(OrderListStoreTest, FindByNumberGivesTheReasonOfAFailure)
{
    Exec("alter table Quillmark rename to Elsewhere");
    const TKeyResult found = OrderListStore::FindByNumber(Db(), false, "W-00001");
    EXPECT_TRUE(found.Failed());
    EXPECT_FALSE(found.Found());
}

} // namespace
