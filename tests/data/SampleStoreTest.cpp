/*
 * Checks what counts as a firm's own data by filling the tables in different ways and asking the
 * store each time.
 */
#include "data/uSampleStore.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

#include <functional>
#include <vector>

namespace {

using SampleStoreTest = DatabaseTest;

// A firm's data is what its orders and products are; customers alone (the first-run
// wizard's import) are not.
TEST_F(SampleStoreTest, AnOrderOrAProductIsTheFirmsData)
{
    struct TCase {
        const char* Name;
        std::function<void()> Fill;
        bool Found;
    };
    const std::vector<TCase> cases = {
        {"empty", [] {}, false},
        {"customers only", [] { AddTestCustomer("Ann Smith", "Smith Ltd"); }, false},
        {"a product", [] { AddTestProduct("TV-01"); }, true},
        {"an order", [] { AddTestOrder(); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Customers from an earlier case stay in place, which does no harm because they do not
        // count.
        Exec("delete from Quillmark");
        Exec("delete from Products");
        c.Fill();
        const TFirmDataResult found = SampleStore::FindFirmData(Db());
        EXPECT_FALSE(found.Failed());
        EXPECT_EQ(found.Found, c.Found);
    }

    // A query that cannot run has to be told apart from an empty database, as both find nothing.
    Exec("alter table Products rename to ProductsGone");
    EXPECT_TRUE(SampleStore::FindFirmData(Db()).Failed());
}

} // namespace
