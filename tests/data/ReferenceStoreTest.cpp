/*
 * Checks how starter rows are written into a database that may already hold a firm's own, and how
 * the list filters match. Each test clears or alters the tables it needs, calls the store and
 * reads the outcome back by SQL or through the stores' listing calls. The carrier and authoriser
 * tests share one rule: whatever is added or refused, exactly one row ends up as the default, and
 * a default the firm already had stays.
 */
#include "data/uProductStore.h"
#include "data/uReferenceStore.h"
#include "data/uStoreSupport.h"
#include "DatabaseTest.h"

#include <utility>
#include <vector>

namespace {

using ReferenceStoreTest = DatabaseTest;

TEST_F(ReferenceStoreTest, AStarterDefaultThatCannotBeFlaggedNeverLeavesTwoDefaultsOrNone)
{
    struct TCase {
        const char* Name;
        const char* Trigger;
        // Counts the existing carrier too. When only the clearing is refused, all six starter
        // carriers still go in beside Own Van, which makes 7; when Normal Delivery itself is
        // refused, 6 remain.
        int Rows;
        QString Default;
    };
    const std::vector<TCase> cases = {
        {"the old default cannot be cleared",
         "create trigger refuse before update on Carriers begin select raise(abort, 'no'); end", 7,
         "Own Van"},
        {"the new default cannot be written",
         "create trigger refuse before insert on Carriers when new.CompanyName='Normal Delivery' "
         "begin select raise(abort, 'no'); end",
         6, "Own Van"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows are set up before the trigger exists, so that it can refuse only what the store
        // does. It is dropped before the checks because both cases create it under the same name.
        Exec("delete from Carriers");
        InsertRow("Carriers", {{"CompanyName", "Own Van"}, {"CarrierDefault", 1}});
        Exec(c.Trigger);

        // The call reports success although a statement was refused: a starter default that cannot
        // be set does not fail the whole step.
        EXPECT_TRUE(ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(Db()).Ok());

        Exec("drop trigger refuse");
        EXPECT_EQ(RowCount("Carriers"), c.Rows);
        // One comparison covers both ways of going wrong: two defaults would read as two names
        // with a comma between them, and no default as an empty text.
        EXPECT_EQ(Scalar("select group_concat(CompanyName) from Carriers where CarrierDefault<>0")
                      .toString(),
                  c.Default);
    }
}

TEST_F(ReferenceStoreTest, AnUpgradedDatabaseWithoutTheChargesFlagGetsEveryStarterCharge)
{
    // The upgrades never made DeliveryPriceDefault: the flagged starter charge is written
    // without it instead of being lost.
    Exec("alter table DeliveryPrices drop column DeliveryPriceDefault");

    EXPECT_TRUE(ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(Db()).Ok());

    // The inner select puts the charges in key order before group_concat joins them. Normal
    // Delivery closes the list, so each of the four was written.
    EXPECT_EQ(Scalar("select group_concat(DeliveryPriceDescription, '|') from "
                     "(select DeliveryPriceDescription from DeliveryPrices order by "
                     "DeliveryPriceID)")
                  .toString(),
              "Standard Carriage|Express Carriage|Air Mail|Normal Delivery");
}

// A colleague's first start on the firm's database: the firm's default authoriser stays.
TEST_F(ReferenceStoreTest, TheStarterAuthoriserIsTheDefaultOnlyWhereNoneIs)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, bool>> FirmsRows; // name, default
        QString Authorisers;
        QString Default;
    };
    // In the last case "colin" already stands for "Colin" despite the letter case, so no second
    // row is added and the firm's spelling is kept.
    const std::vector<TCase> cases = {
        {"a new firm", {}, "Colin", "Colin"},
        {"a firm with its default", {{"Fiona", true}}, "Fiona|Colin", "Fiona"},
        {"a firm listing the colleague",
         {{"Fiona", true}, {"colin", false}},
         "Fiona|colin",
         "Fiona"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from Authorisers");
        for (const auto& [name, isDefault] : c.FirmsRows)
            InsertRow("Authorisers", {{"AuthoriserName", name}, {"AuthoriserDefault", isDefault}});

        EXPECT_TRUE(ReferenceStore::InsertDefaultLookups(Db(), "Colin").Ok());

        EXPECT_EQ(Scalar("select group_concat(AuthoriserName, '|') from "
                         "(select AuthoriserName from Authorisers order by AuthoriserID)")
                      .toString(),
                  c.Authorisers);
        // Reads the flagged names separately from the full list, so a second default would show up
        // as a second name.
        EXPECT_EQ(Scalar("select group_concat(AuthoriserName, '|') from Authorisers where "
                         "AuthoriserDefault<>0")
                      .toString(),
                  c.Default);
    }
}

// The filters of the reference lists and of the product manager match the text as typed:
// "%" and "_" are characters like any other, and only the letters' case is let go.
TEST_F(ReferenceStoreTest, AFilterMatchesTheBeginningOfTheTextAsTyped)
{
    Exec("delete from DepartmentCode");
    Exec("delete from Products");
    // Chosen so that wildcards would give themselves away: as a LIKE pattern "50%" would also
    // match "500 club", and "5_" would match "500 club" and "50% off" too.
    const QStringList texts = {"500 club", "50% off", "5_0 rule", "a\\b", "AB", "abc"};
    for (const QString& text : texts) {
        InsertRow("DepartmentCode", {{"DepartmentCode", text}});
        InsertRow("Products", {{"Description", text}, {"CategoryID", 0}});
    }
    // Applied to the expected and the found texts alike, so the order in which the stores list
    // rows does not matter.
    const auto sorted = [](QStringList List) {
        List.sort();
        return List;
    };
    const auto codes = [&](const QString& Filter) {
        std::vector<ReferenceStore::TReferenceListRow> rows;
        EXPECT_TRUE(ReferenceStore::ListRows(Db(), ReferenceStore::TReferenceList::DepartmentCodes,
                                             Filter, rows)
                        .Ok());
        QStringList found;
        for (const auto& row : rows)
            found << row.Text;
        return sorted(found);
    };
    const auto products = [&](const QString& Filter) {
        const auto listed = ProductStore::ListProducts(Db(), Filter);
        EXPECT_TRUE(listed.Ok()) << listed.Error.toStdString();
        QStringList found;
        for (const auto& row : listed.Rows)
            found << row.Description;
        return sorted(found);
    };
    // "%" and "_" find nothing because no text begins with them, although both occur further in.
    // An empty filter lets every row through.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"_", {}},
        {"%", {}},
        {"50%", {"50% off"}},
        {"5_", {"5_0 rule"}},
        {"a\\", {"a\\b"}},
        {"ab", {"AB", "abc"}},
        {"", texts},
    };
    for (const auto& [filter, expected] : cases) {
        SCOPED_TRACE(filter.toStdString());
        EXPECT_EQ(codes(filter), sorted(expected));
        EXPECT_EQ(products(filter), sorted(expected));
    }
}

} // namespace
