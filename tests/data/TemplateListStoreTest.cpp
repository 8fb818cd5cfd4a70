/*
 * Checks which OrderTemplates rows StageStore::ListTemplates gives for orders and for quotations,
 * and what it reports when the read fails. Each test prepares the table through the fixture, then
 * reads it through the store.
 */
#include "data/uStageStore.h"
#include "DatabaseTest.h"

#include <QStringList>

namespace {

using TemplateListStoreTest = DatabaseTest;

// One line per row, with a star for a default template: ID 3, name Order and IsDefault set give "3
// Order*".
QStringList Described(const TTemplateListResult& Listed)
{
    QStringList rows;
    for (const TTemplateListRow& row : Listed.Rows)
        rows << QStringLiteral("%1 %2%3")
                    .arg(row.TemplateID)
                    .arg(row.Name, row.IsDefault ? "*" : "");
    return rows;
}

TEST_F(TemplateListStoreTest, OlderRowsHoldingMinusOneForTrueCountAsTrue)
{
    // Rows already in the table would otherwise appear in the lists compared below.
    Exec("delete from OrderTemplates");
    InsertRow("OrderTemplates", {{"OrderTemplatesID", 6},
                                 {"OrderTemplateName", "Quote"},
                                 {"QuoteTemplate", -1},
                                 {"QuoteTemplateDefault", -1}});
    InsertRow(
        "OrderTemplates",
        {{"OrderTemplatesID", 3}, {"OrderTemplateName", "Order"}, {"OrderTemplateDefault", -1}});
    // Added last but expected first, so the lists cannot simply follow the order of insertion.
    // With no quote flag given, it counts as an order template.
    InsertRow("OrderTemplates", {{"OrderTemplatesID", 1}, {"OrderTemplateName", "Plain"}});

    const TTemplateListResult orders = StageStore::ListTemplates(Db(), false);
    const TTemplateListResult quotations = StageStore::ListTemplates(Db(), true);

    EXPECT_TRUE(orders.Ok());
    EXPECT_EQ(Described(orders), QStringList({"1 Plain", "3 Order*"}));
    EXPECT_TRUE(quotations.Ok());
    EXPECT_EQ(Described(quotations), QStringList({"6 Quote*"}));
}

TEST_F(TemplateListStoreTest, AFailedReadGivesNoRowsAndTheReason)
{
    InsertRow("OrderTemplates", {{"OrderTemplateName", "Order"}});
    Exec("drop table OrderTemplates");

    const TTemplateListResult listed = StageStore::ListTemplates(Db(), false);

    EXPECT_FALSE(listed.Ok());
    EXPECT_TRUE(listed.Rows.empty());
    EXPECT_TRUE(listed.Error.contains("OrderTemplates")) << listed.Error.toStdString();
}

} // namespace
