/*
 * Checks which products ProductStore::ListTrackedStock gives, in what order, and what it reports
 * when the read fails. The first test mixes products that belong in the list with ones that must
 * be left out, then compares the whole result as text.
 */
#include "data/uProductStore.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"

#include <QStringList>

namespace {

using TrackedStockStoreTest = DatabaseTest;

// The three texts are filled in by one arg call, so a percent sign in one of them is not taken for
// a placeholder.
QStringList Described(const TListResult<ProductStore::TTrackedStock>& Listed)
{
    QStringList rows;
    for (const ProductStore::TTrackedStock& row : Listed.Rows)
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(row.CategoryName, row.OrderCode, row.Description)
                    .arg(row.StockLevel);
    return rows;
}

TEST_F(TrackedStockStoreTest, TrackedProductsOfExistingCategoriesByCategoryThenCode)
{
    const int tools = AddTestCategory("tools");
    const int bolts = AddTestCategory("Bolts");
    const auto product = [](const char* Code, int Category, int Track, int Stock) {
        return AddTestProduct(Code, {{"Description", QString("About ") + Code},
                                     {"CategoryID", Category},
                                     {"TrackStock", Track},
                                     {"StockLevel", Stock}});
    };
    product("b-2", bolts, 1, 7);
    product("HAMMER", tools, 1, -3);
    product("B-1", bolts, -1, 0); // Yes as older rows hold it
    product("B-0", bolts, 0, 50); // not tracked
    product("ORPHAN", 999, 1, 4); // its category is missing
    const int saw = product("saw", tools, 1, 2);
    // The helper gives each product a description, so NULL has to be set afterwards. It reads as
    // empty text, hence the two spaces in "tools saw  2".
    Exec(QString("update Products set Description = NULL where ProductID = %1").arg(saw));

    const auto listed = ProductStore::ListTrackedStock(Db());

    EXPECT_TRUE(listed.Ok());
    EXPECT_EQ(Described(listed), QStringList({"Bolts B-1 About B-1 0", "Bolts b-2 About b-2 7",
                                              "tools HAMMER About HAMMER -3", "tools saw  2"}));
}

TEST_F(TrackedStockStoreTest, AFailedReadGivesNoRowsAndTheReason)
{
    // The list needs the category names, so losing this table must fail the read even though
    // Products is still there.
    Exec("drop table Categories");

    const auto listed = ProductStore::ListTrackedStock(Db());

    EXPECT_FALSE(listed.Ok());
    EXPECT_TRUE(listed.Rows.empty());
    EXPECT_TRUE(listed.Error.contains("Categories")) << listed.Error.toStdString();
}

} // namespace
