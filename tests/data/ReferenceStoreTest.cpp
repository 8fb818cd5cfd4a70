#include "data/uReferenceStore.h"
#include "DatabaseTest.h"

#include <vector>

namespace {

using ReferenceStoreTest = DatabaseTest;

TEST_F(ReferenceStoreTest, AStarterDefaultThatCannotBeFlaggedNeverLeavesTwoDefaultsOrNone)
{
    struct TCase {
        const char* Name;
        const char* Trigger;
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
        Exec("delete from Carriers");
        InsertRow("Carriers", {{"CompanyName", "Own Van"}, {"CarrierDefault", 1}});
        Exec(c.Trigger);

        EXPECT_TRUE(ReferenceStore::InsertDefaultCarriersAndDeliveryPrices(Db()).Ok());

        Exec("drop trigger refuse");
        EXPECT_EQ(RowCount("Carriers"), c.Rows);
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

    EXPECT_EQ(Scalar("select group_concat(DeliveryPriceDescription, '|') from "
                     "(select DeliveryPriceDescription from DeliveryPrices order by "
                     "DeliveryPriceID)")
                  .toString(),
              "Standard Carriage|Express Carriage|Air Mail|Normal Delivery");
}

} // namespace
