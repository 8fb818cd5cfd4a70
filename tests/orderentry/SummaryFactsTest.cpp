/*
 * Builds orders in memory, stores customers and products to compare them with, and checks what
 * ReadNewOrderFacts finds: whether the customer is new or changed, which products have to be
 * added, and the icon and text of each node. The stored rows must be in place before the call, as
 * the facts are a picture of that moment. The last test hands facts from a failed read to
 * InsertNewOrder, which must then refuse to write.
 */
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "orderentry/uInsertNewOrder.h"
#include "orderentry/uOrderSummaryFacts.h"

#include <memory>
#include <vector>

namespace {

class SummaryFactsTest : public DatabaseTest {
protected:
    // An order of Ann Lee of Oak & Elm, picked as CustomerID.
    static std::unique_ptr<TOrder> OrderOf(int CustomerID)
    {
        // Leaves the title, addresses, VAT number and notes unset. A test that compares with a
        // stored customer has to fill these in itself, or they may count as changes.
        auto order = std::make_unique<TOrder>();
        order->CustomerID = CustomerID;
        order->FullName = "Ann Lee";
        order->CompanyName = "Oak & Elm";
        order->Salutation = "Ann";
        order->AccountNumber = "A-1";
        order->EmailAddress = "ann@oak.example";
        order->OrderCurrency = "£";
        return order;
    }
    static TOrderItem& Item(TOrder& Order, int ProductID, const QString& Code,
                            const QString& Description, const QString& Category, double Price)
    {
        TOrderItem& item = AddOrderItem(Order);
        item.ProductID = ProductID;
        item.OrderCode = Code;
        item.Description = Description;
        item.CategoryName = Category;
        item.Price = Price;
        return item;
    }

    TSettings settings_;
};

TEST_F(SummaryFactsTest, ComparesWithThePickedRowColumnByColumnWithLetterCase)
{
    // The values that OrderOf() also sets are repeated here, so a difference can come only from
    // what the test changes on purpose.
    const QVariantMap same = {{"Salutation", "Ann"},
                              {"AccountNumber", "A-1"},
                              {"EmailAddress", "ann@oak.example"},
                              {"Title", "Mrs"},
                              {"Address2", QString(255, 'x')},
                              {"VATNumber", "GB1"},
                              {"Notes", "Calls first"}};
    // A namesake that matches the order exactly: a look-up by name would find no change.
    AddTestCustomer("Ann Lee", "Oak & Elm", same);
    QVariantMap picked = same;
    // insert() replaces the values of keys already in the map. The title differs by letter case
    // alone, and the postal code is something the order lacks altogether: both must count as
    // changes.
    picked.insert({{"Title", "mrs"},
                   {"EmailAddress", "old@oak.example"},
                   {"VATNumber", "GB2"},
                   {"Notes", "Calls"},
                   {"InvoicePostalCode", "EH1 1AA"}});
    const int pickedID = AddTestCustomer("Ann Lee", "Oak & Elm", picked);

    auto order = OrderOf(pickedID);
    order->Title = "Mrs";
    // Longer than the column keeps: the text it would hold is no change.
    order->Address2 = QString(300, 'x');
    order->VATNumber = "GB1";
    order->Notes = "Calls first";
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);

    ASSERT_TRUE(facts.Ok());
    const TCustomerFacts& customer = facts.Customer;
    EXPECT_EQ(customer.CustomerID, pickedID);
    EXPECT_TRUE(customer.ExistingCustomer);
    EXPECT_FALSE(customer.NewCustomer);
    EXPECT_FALSE(customer.SalutationChanged);
    EXPECT_FALSE(customer.AccountNumberChanged);
    // The email address has its own flag, while the changes to the title, VAT number, notes and
    // postal code are gathered in OtherDetailsChanged.
    EXPECT_TRUE(customer.EmailAddressChanged);
    EXPECT_TRUE(customer.OtherDetailsChanged);
    // Title, VATNumber, Notes, InvoicePostalCode: VATNumber's letter sits before Notes'.
    EXPECT_EQ(customer.ChangedCustomerColumns, "ayqx");
    EXPECT_EQ(facts.CustomerNode.Icon, TSummaryIcon::ExistingCustomer);
    EXPECT_EQ(facts.CustomerNode.Text,
              "<html>Existing Customer<br><font color=clGray>Ann Lee</font>");
    // Only changed details get a line, so the salutation and account number, which match, are
    // absent.
    EXPECT_EQ(facts.CustomerNode.Children,
              QStringList({"<html><font color=\"clRed\">Email Address</font> - ann@oak.example",
                           "<html><font color=\"clRed\">Other Details</font> - changed"}));
}

TEST_F(SummaryFactsTest, WithoutARowOfItsKeyTheCustomerIsNewEvenWhenANamesakeExists)
{
    AddTestCustomer("Ann Lee", "Oak & Elm", {{"Salutation", "Ann"}});
    // Added and deleted again to get a key that was once valid but no longer has a row.
    const int gone = AddTestCustomer("Ann Lee", "Oak & Elm");
    Exec("delete from Customers where CustomerID=:id", {{"id", gone}});

    // Two values that belong to no customer and one whose row is gone must all lead to the same
    // result.
    for (const int customerID : {-1, 0, gone}) {
        SCOPED_TRACE(customerID);
        // The order is a temporary, destroyed at the end of this statement, so the facts have to
        // hold copies of whatever they need from it.
        const TNewOrderFacts facts = ReadNewOrderFacts(*OrderOf(customerID), settings_);
        ASSERT_TRUE(facts.Ok());
        EXPECT_TRUE(facts.Customer.NewCustomer);
        EXPECT_FALSE(facts.Customer.ExistingCustomer);
        // Whatever key the order carried, facts about a new customer give -1, so a stale key is
        // not passed on.
        EXPECT_EQ(facts.Customer.CustomerID, -1);
        EXPECT_EQ(facts.CustomerNode.Icon, TSummaryIcon::NewCustomer);
        // The company's ampersand has to be escaped, as the node's text is HTML.
        EXPECT_EQ(facts.CustomerNode.Text,
                  "<html><b><font color=clNavy>New</b> Customer</font><br><font "
                  "color=clGray>Ann Lee, Oak &amp; Elm</font>");
        EXPECT_EQ(facts.CustomerNode.Children,
                  QStringList({"<html><font color=\"clGray\">A-1</font>",
                               "<html><font color=\"clGray\">Dear Ann</font>",
                               "<html><font color=\"clGray\">ann@oak.example</font>"}));
    }
}

TEST_F(SummaryFactsTest, QueuesEachProductTheCatalogueLacksOnce)
{
    const int tools = AddTestCategory("Tools");
    const int hammer = AddTestProduct("HAM-1", {{"Description", "Hammer"}, {"CategoryID", tools}});
    // Imported without a description: NULL, found by an item with an empty one.
    AddTestProduct("NUL-1", {{"CategoryID", tools}});
    // A key without a row: items that carry it cannot be found by key and have to be looked up by
    // code, description and category.
    const int gone = AddTestProduct("OLD-1", {{"CategoryID", tools}});
    Exec("delete from Products where ProductID=:id", {{"id", gone}});

    auto order = OrderOf(-1);
    // The product chosen in the items step counts while its row exists, whatever the item says.
    Item(*order, hammer, "HAM-9", "Renamed", "Tools", 10);
    Item(*order, gone, "NUL-1", "", "Tools", 2);
    // Names are found without regard to letter case, as the database compares them.
    Item(*order, gone, "ham-1", "HAMMER", "tools", 10);
    // Found neither by key nor by names, so it is the first to be queued as new. The next saw is
    // then known from the queue, not from the Products table, which makes the order of these items
    // matter.
    Item(*order, gone, "SAW-1", "Saw", "Garden", 1234.5);
    Item(*order, 0, "SAW-1", "Saw", "Garden", 1234.5);
    // The same product at another price is known by then.
    Item(*order, 0, "SAW-1", "Saw", "Garden", 99);
    // The catalogue's hammer, but in another category.
    Item(*order, 0, "HAM-1", "Hammer", "Other", 10);
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);

    ASSERT_TRUE(facts.Ok());
    std::vector<TSummaryIcon> icons;
    // The nodes follow the order of the items, one for each, so the list of icons reads in
    // parallel with the items added above.
    for (const TSummaryNode& node : facts.ProductNodes)
        icons.push_back(node.Icon);
    EXPECT_EQ(icons,
              (std::vector<TSummaryIcon>{TSummaryIcon::KnownProduct, TSummaryIcon::KnownProduct,
                                         TSummaryIcon::KnownProduct, TSummaryIcon::NewProduct,
                                         TSummaryIcon::KnownProduct, TSummaryIcon::NewProduct}));
    ASSERT_EQ(facts.ProductNodes.size(), 6u);
    EXPECT_EQ(facts.ProductNodes[3].Text, "<html><font color=clNavy><b>New </b></font>Garden, Saw, "
                                          "SAW-1<br><font color=clGray>£1,234.500</font>");
    EXPECT_EQ(facts.ProductNodes[4].Text,
              "<html>Garden, Saw, SAW-1<br><font color=clGray>£99.000</font>");
    // Six items give two new products: one saw for both saw items, and the hammer in category
    // Other, since a match needs the category as well.
    ASSERT_EQ(facts.NewProducts.size(), 2u);
    EXPECT_EQ(facts.NewProducts[0].CategoryName, "Garden");
    EXPECT_EQ(facts.NewProducts[0].OrderCode, "SAW-1");
    EXPECT_EQ(facts.NewProducts[0].Description, "Saw");
    // The price is the first saw's, 1234.5, not the later 99. It has three decimals and, unlike
    // the node's text, no currency sign.
    EXPECT_EQ(facts.NewProducts[0].PriceText, "1,234.500");
    EXPECT_EQ(facts.NewProducts[1].CategoryName, "Other");
    EXPECT_EQ(facts.NewProducts[1].OrderCode, "HAM-1");
    // Kept with the facts because the price is text: it tells which mark in "1,234.500" starts the
    // decimals.
    EXPECT_EQ(facts.DecimalSeparator, ".");
}

TEST_F(SummaryFactsTest, AnUnreadableCatalogueIsToldAndSuchFactsAreNeverCommitted)
{
    auto order = OrderOf(-1);
    Item(*order, 0, "SAW-1", "Saw", "Garden", 5);
    // Makes the read of the products fail while the order itself is in good shape.
    Exec("alter table Products rename to Products_gone");
    answerer_.Answer(mrOK);
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
    // Put back before InsertNewOrder runs, so that its refusal can come only from the failed facts
    // and not from a missing table.
    Exec("alter table Products_gone rename to Products");

    EXPECT_FALSE(facts.Ok());
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("An error occurred while reading the Customer and "
                                                "Product details of the Summary."));
    answerer_.Answer(mrOK);
    EXPECT_FALSE(InsertNewOrder(*order, facts));
    // No customer row was left behind by a half-finished insert, and the order keeps the key -1 of
    // one that is not stored.
    EXPECT_EQ(RowCount("Customers"), 0);
    EXPECT_EQ(RowCount("Quillmark"), 0);
    EXPECT_EQ(order->OrderID, -1);
}

} // namespace
