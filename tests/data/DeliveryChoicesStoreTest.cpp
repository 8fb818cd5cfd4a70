/*
 * Fills the delivery price and carrier tables with rows in a mixed order and checks the lists read
 * back from them. Charges are ordered by price, while carriers are ordered by name and freed of
 * repeats. Both reads fill a vector passed in by the caller and return a result that holds any
 * error.
 */
#include "data/uReferenceStore.h"
#include "DatabaseTest.h"

#include <vector>

// The reads an order's delivery choices come from: the charges by price and the delivery
// methods' distinct names and default flags.
namespace {

using DeliveryChoicesStoreTest = DatabaseTest;

TEST_F(DeliveryChoicesStoreTest, ChargesComeCheapestFirstWithTheirStoredPrices)
{
    // The dearest charge goes in first and two share a price, so insertion order cannot pass for
    // price order.
    for (const auto& [description, currency, price] : {std::tuple{"Courier", "£", 1234.5678},
                                                       {"Post", "£", 4.99},
                                                       {"Free", "$", 0.0},
                                                       {"Second post", "€", 4.99}})
        InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", description},
                                     {"DeliveryPriceCurrency", currency},
                                     {"DeliveryPrice", price}});
    std::vector<ReferenceStore::TDeliveryCharge> charges;
    ASSERT_TRUE(ReferenceStore::ReadDeliveryChargesByPrice(Db(), charges).Ok());
    ASSERT_EQ(charges.size(), 4u);
    QStringList order;
    for (const auto& charge : charges)
        order.append(charge.Description + " " + charge.Currency);
    EXPECT_EQ(order, QStringList({"Free $", "Post £", "Second post €", "Courier £"}));
    // All four decimals survive, so the price is not rounded to pence on the way.
    EXPECT_EQ(charges.back().Price, 1234.5678);
}

TEST_F(DeliveryChoicesStoreTest, CarriersComeOnceByNameWithTheirDefaultFlags)
{
    for (const auto& [company, contact, isDefault] :
         {std::tuple{QVariant("zoom"), QVariant("Lee"), 1},
          {"Van Co", "Sam", 0},
          {"Zoom", "lee", 1},
          {"Van Co", "Ann", 0},
          {QVariant(), QVariant("Ida"), 0},
          {"Van Co", "Sam", 1}})
        InsertRow(
            "Carriers",
            {{"CompanyName", company}, {"ContactName", contact}, {"CarrierDefault", isDefault}});
    std::vector<ReferenceStore::TCarrierChoice> carriers;
    ASSERT_TRUE(ReferenceStore::ReadCarrierChoices(Db(), carriers).Ok());
    QStringList rows;
    // "zoom/Lee" and "Zoom/lee" count as one carrier, and lower case keeps the check independent
    // of which spelling is returned.
    for (const auto& carrier : carriers)
        rows.append(QString("%1/%2/%3")
                        .arg(carrier.CompanyName, carrier.ContactName)
                        .arg(carrier.CarrierDefault)
                        .toLower());
    // Six rows become five. The two Zoom rows merge, "Van Co/Sam" stays twice because its flags
    // differ, and the carrier without a company comes first with an empty name.
    EXPECT_EQ(rows, QStringList(
                        {"/ida/0", "van co/ann/0", "van co/sam/0", "van co/sam/1", "zoom/lee/1"}));
}

TEST_F(DeliveryChoicesStoreTest, AFailedReadGivesItsReasonAndNoRows)
{
    Exec("drop table DeliveryPrices");
    Exec("drop table Carriers");
    // Each vector starts with one element, so finding it empty afterwards shows that the failed
    // read cleared it.
    std::vector<ReferenceStore::TDeliveryCharge> charges{{}};
    std::vector<ReferenceStore::TCarrierChoice> carriers{{}};
    EXPECT_FALSE(ReferenceStore::ReadDeliveryChargesByPrice(Db(), charges).Error.isEmpty());
    EXPECT_FALSE(ReferenceStore::ReadCarrierChoices(Db(), carriers).Error.isEmpty());
    EXPECT_TRUE(charges.empty());
    EXPECT_TRUE(carriers.empty());
}

} // namespace
