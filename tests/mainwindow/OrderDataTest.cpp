/*
 * Checks the functions that add, find, save and delete the rows behind an order, from customers
 * and products to charts and tasks, by calling them against a test database and reading the tables
 * back with plain SQL. Failures are provoked in the database itself: a table is renamed away or a
 * trigger refuses the statement. The message a failure opens needs its answer queued before the
 * call, and its text is then collected with TakeShown. SampleOrder gives the order tests one
 * filled-in order, many of whose values the AddOrder test expects back from the row.
 */
#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "mainwindow/uOrderData.h"
#include "OrderBuilders.h"

#include <functional>
#include <memory>
#include <QSqlQuery>
#include <QVariant>
#include <vector>

namespace {

// One text for a product that could not be stored, whether it was added directly, from an item or
// after a look-up by item.
const char ProductFailure[] = "An Error occurred while adding the New Product.";

class OrderDataTest : public DatabaseTest {
protected:
    // SQL cannot bind table or column names, so these are joined into the statement and must be
    // fixed names from the tests; the id is bound. A row that is not there is expected to give an
    // invalid QVariant, which the DeleteIfUnused test relies on.
    static QVariant Column(const QString& Table, const QString& Column, const QString& Key, int Id)
    {
        return Scalar("select " + Column + " from " + Table + " where " + Key + "=:id",
                      {{"id", Id}});
    }
    // Renames a table away for the life of the returned guard: every statement on it fails.
    static std::shared_ptr<void> Break(const QString& Table)
    {
        // The rename happens at once, so the caller must hold the guard in a named variable: a
        // temporary would bring the table back at the end of its own statement.
        Exec("alter table " + Table + " rename to " + Table + "_gone");
        // A shared_ptr built with a deleter runs it even for a null pointer, which a unique_ptr
        // would not. Table is captured by value because the deleter runs after Break has returned.
        return std::shared_ptr<void>(
            nullptr, [Table](void*) { Exec("alter table " + Table + "_gone rename to " + Table); });
    }
    // The message windows shown since the last call.
    QStringList TakeShown()
    {
        // Shown() goes on growing through the test, so mid(seen_) cuts off what earlier calls
        // returned. With 3 windows shown and seen_ at 2, the third comes back and seen_ becomes 3.
        const QStringList shown = answerer_.Shown().mid(seen_);
        seen_ = int(answerer_.Shown().size());
        return shown;
    }

private:
    int seen_ = 0;
};

// DateSet and Quote are all that differs between the two kinds. The column FirstNumber and
// SecondNumber each end up in depends on the kind, as AddOrderPlacesItsNumbersByKind shows.
TNewOrder SampleOrder(bool Quote)
{
    TNewOrder order;
    order.FirstNumber = "FIRST-1";
    order.SecondNumber = "SECOND-2";
    order.MasterStatesID = 7;
    order.CustomerID = 3;
    order.DateSet = Quote ? 2 : 1;
    order.OrderName = "Spring fair";
    order.DeliveryCost = 99.95;
    order.DeliveryTax1 = 17.5;
    order.DeliveryTax2 = 0.1;
    order.DeliveryPriceDescription = "Courier";
    order.DeliveryTax1Used = true;
    order.DeliveryCompoundTax = true;
    order.SellerName = "Morag";
    order.SellerID = 4;
    order.DepartmentCode = "D1";
    order.OrderCurrency = "€";
    order.Quote = Quote;
    return order;
}

TEST_F(OrderDataTest, AddCustomerCutsItsTextsAndEachCallAddsANewRow)
{
    TCustomerDetails customer;
    customer.FullName = "Ann Lee";
    // SQLite does not enforce a declared text length, so the cut from 300 to the 255 characters
    // expected below has to be made by AddCustomer.
    customer.CompanyName = QString(300, 'c');
    customer.Discount = 12.5;
    customer.InvoicePostalCode = "EH1 1AA";

    const int first = AddCustomer(customer);
    // The same details again: no existing customer is looked up, so a second row with a higher key
    // must follow.
    const int second = AddCustomer(customer);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(Column("Customers", "CompanyName", "CustomerID", second).toString(),
              QString(255, 'c'));
    EXPECT_EQ(Column("Customers", "Discount", "CustomerID", second).toDouble(), 12.5);
    EXPECT_EQ(Column("Customers", "InvoicePostalCode", "CustomerID", second).toString(), "EH1 1AA");
    // Exact equality needs Now() to give the test the same value that the insert got.
    EXPECT_EQ(Column("Customers", "CreationDate", "CustomerID", second).toDouble(), Now());
    // Texts never given are stored empty, not NULL, so that look-ups by them match.
    EXPECT_EQ(Scalar("select count(*) from Customers where EmailAddress=''").toInt(), 2);
}

TEST_F(OrderDataTest, AddProductKeepsPricesAsDoubles)
{
    TProductDetails product;
    product.OrderCode = "W-1";
    product.Description = "Widget";
    product.Price = 99.95;
    product.Price2 = 0.1;
    // A detour through a float would show here: the nearest float to 1234567.89 is 1234567.875,
    // and the comparison below is exact.
    product.Price3 = 1234567.89;
    product.PriceCurrency2 = "£";
    product.StockLevel = 12;
    product.TrackStock = true;

    const int first = AddProduct(product);
    const int second = AddProduct(product);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    QSqlQuery row = Exec("select Price, Price2, Price3, PriceCurrency2, StockLevel, TrackStock "
                         "from Products where ProductID=:id",
                         {{"id", second}});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toDouble(), 99.95);
    EXPECT_EQ(row.value(1).toDouble(), 0.1);
    EXPECT_EQ(row.value(2).toDouble(), 1234567.89);
    EXPECT_EQ(row.value(3).toString(), "£");
    EXPECT_EQ(row.value(4).toInt(), 12);
    EXPECT_EQ(row.value(5).toInt(), 1);
}

TEST_F(OrderDataTest, AddOrderPlacesItsNumbersByKind)
{
    // The sample order names no carrier and no payment method, so the two keys expected below must
    // be found by AddOrder among the rows of these tables.
    const int carrier = InsertRow("Carriers", {{"CompanyName", "Normal Delivery"}});
    const int payment = InsertRow("PaymentMethod", {{"PaymentMethodDescription", "Invoice"}});
    // An order puts FirstNumber into CustomerOrderNo and SecondNumber into InternalOrderNo. A
    // quotation puts them into CustomerReference and QuoteNumber instead, and the pair of the
    // other kind stays empty.
    struct Case {
        bool quote;
        const char *customerOrderNo, *internalOrderNo, *customerReference, *quoteNumber;
        TDateTime created, due;
    };
    // Dates count in days. The order, with DateSet 1, is dated 5 days back and due in 25; the
    // quotation, with DateSet 2, is dated 60 days back and due in 45.
    const Case cases[] = {
        {false, "FIRST-1", "SECOND-2", "", "", Now() - 5, Now() + 25},
        {true, "", "", "FIRST-1", "SECOND-2", Now() - 60, Now() + 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quote ? "quotation" : "order");
        const int id = AddOrder(SampleOrder(c.quote));
        ASSERT_GT(id, 0);
        QSqlQuery row =
            Exec("select CustomerOrderNo, InternalOrderNo, CustomerReference, QuoteNumber, "
                 "AuthorisedBy, SellerName, DeliveryCost, DeliveryTax1, DeliveryTax2, CarrierID, "
                 "PaymentMethodID, OrderCreationDate, CustomerOrderDate, OrderDueDate, Quote, "
                 "OrderCompleted, QuoteProbability from Quillmark where OrderID=:id",
                 {{"id", id}});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), c.customerOrderNo);
        EXPECT_EQ(row.value(1).toString(), c.internalOrderNo);
        EXPECT_EQ(row.value(2).toString(), c.customerReference);
        EXPECT_EQ(row.value(3).toString(), c.quoteNumber);
        // The one seller name fills both AuthorisedBy and SellerName.
        EXPECT_EQ(row.value(4).toString(), "Morag");
        EXPECT_EQ(row.value(5).toString(), "Morag");
        EXPECT_EQ(row.value(6).toDouble(), 99.95);
        EXPECT_EQ(row.value(7).toDouble(), 17.5);
        EXPECT_EQ(row.value(8).toDouble(), 0.1);
        EXPECT_EQ(row.value(9).toInt(), carrier);
        EXPECT_EQ(row.value(10).toInt(), payment);
        EXPECT_EQ(row.value(11).toDouble(), c.created);
        EXPECT_EQ(row.value(12).toDouble(), c.created);
        EXPECT_EQ(row.value(13).toDouble(), c.due);
        EXPECT_EQ(row.value(14).toInt(), c.quote ? 1 : 0);
        EXPECT_EQ(row.value(15).toInt(), 0);
        EXPECT_EQ(row.value(16).toInt(), 100);
    }
}

// Another row written right after ours (here by a trigger) must not be taken for ours, as
// "the highest key of the table" would.
TEST_F(OrderDataTest, NewKeysAreTheInsertsOwn)
{
    struct Case {
        const char* table;
        const char* key;
        const char* column; // what tells our row from the other
        QVariant ours;
        // Held as a function because the insert has to wait until the loop has created the
        // trigger.
        std::function<int()> add;
    };
    const Case cases[] = {
        {"Quillmark", "OrderID", "OrderName", "Spring fair",
         [] {
             return AddOrder(SampleOrder(false));
         }},
        {"OrderItems", "OrderItemsID", "Quantity", 5,
         [] {
             return AddOrderItemRow({.StatesID = 1,
                                     .ProductID = 2,
                                     .OrderID = 3,
                                     .Price = 99.95,
                                     .Quantity = 5,
                                     .Tax1Rate = 20,
                                     .Tax1Used = true});
         }},
        {"Tasks", "TaskID", "TaskShort", "Ring back",
         [] {
             return AddTask("Ring back", true, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The trigger's own row leaves the column null, so the when clause keeps it from setting
        // the trigger off again.
        Exec(QStringLiteral("create trigger other after insert on %1 when new.%2 is not null "
                            "begin insert into %1 (%2) values (null); end")
                 .arg(c.table, c.column));
        const int id = c.add();
        // Dropped before the next case, which creates a trigger of the same name.
        Exec("drop trigger other");
        ASSERT_GT(id, 0);
        // A higher maximum proves that the trigger's row did come after ours. Without that row the
        // next check would also pass for a key read as the table's maximum.
        EXPECT_GT(Scalar(QStringLiteral("select max(%1) from %2").arg(c.key, c.table)).toInt(), id);
        // The trigger's row holds null in this column, so a match shows that id belongs to the row
        // we asked for.
        EXPECT_EQ(Column(c.table, c.column, c.key, id), c.ours);
    }
    // The memo's own columns.
    QSqlQuery task = Exec("select TaskLong, Completed, CreatedDate from Tasks where "
                          "TaskShort='Ring back'");
    ASSERT_TRUE(task.next());
    // NULL is checked by itself, as toString() gives an empty string for it too.
    EXPECT_FALSE(task.value(0).isNull());
    EXPECT_EQ(task.value(0).toString(), "");
    EXPECT_EQ(task.value(1).toInt(), 1);
    EXPECT_EQ(task.value(2).toDouble(), Now());
}

TEST_F(OrderDataTest, DefaultStatesRowHoldsTheBuiltInStagesOfItsKind)
{
    for (const bool quote : {false, true}) {
        SCOPED_TRACE(quote ? "quotation" : "order");
        // The template loaded here is the yardstick; the stored row is read back into a second
        // chart and compared with it stage by stage.
        TGraphicalStateChart expected(nullptr, nullptr, 0);
        expected.LoadDefaultTemplate(QString(), quote, false);
        // With no stages on either side the loop below would compare nothing and pass.
        ASSERT_FALSE(expected.Stages.empty());

        const int id = AddDefaultStatesRow(quote);
        ASSERT_GT(id, 0);
        TGraphicalStateChart stored(nullptr, nullptr, 0);
        ASSERT_TRUE(stored.LoadFromStates(id, 0));
        // A difference has to stop the test here, since the loop indexes both lists with one
        // counter.
        ASSERT_EQ(stored.Stages.size(), expected.Stages.size());
        for (std::size_t i = 0; i < stored.Stages.size(); ++i) {
            EXPECT_EQ(stored.Stages[i]->Text, expected.Stages[i]->Text);
            EXPECT_FALSE(stored.Stages[i]->Completed);
        }
    }
}

TEST_F(OrderDataTest, ItemProductsAreFoundOrAddedOnce)
{
    // The item names no currency, so the default one is expected in PriceCurrency1 of the product
    // added further down.
    InsertRow("Currencies", {{"CurrencySymbol", "€"}, {"CurrencyDefault", 1}});
    const int existing = AddTestProduct("W-1", {{"Description", "Widget"}});
    TOrderItem item(nullptr);
    item.OrderCode = "w-1"; // letter case plays no part
    item.Description = "WIDGET";
    EXPECT_EQ(FindOrAddProductForItem(item), existing);
    EXPECT_EQ(RowCount("Products"), 1);

    // A code longer than the column is found again by the next item of that product.
    item.OrderCode = QString(300, 'k');
    item.Price = 99.95;
    item.CategoryID = 6;
    // The description is still "WIDGET", so the code alone makes this a different product. Its
    // code is stored cut to 255 characters, and the next look-up must cut its 300 in the same way,
    // or it would find nothing and add a third row.
    const int added = FindOrAddProductForItem(item);
    ASSERT_GT(added, existing);
    EXPECT_EQ(FindOrAddProductForItem(item), added);
    EXPECT_EQ(RowCount("Products"), 2);
    QSqlQuery row = Exec("select OrderCode, Price, CategoryID, PriceCurrency1 from Products "
                         "where ProductID=:id",
                         {{"id", added}});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QString(255, 'k'));
    EXPECT_EQ(row.value(1).toDouble(), 99.95);
    EXPECT_EQ(row.value(2).toInt(), 6);
    EXPECT_EQ(row.value(3).toString(), "€");
}

TEST_F(OrderDataTest, ProductThatCannotBeAddedLeavesNoItemRow)
{
    // Inserts are refused while reading still works, so the call gets past its look-up and fails
    // at the insert.
    Exec("create trigger refuse before insert on Products begin select raise(abort, 'full'); "
         "end");
    TOrderItem item(nullptr);
    item.OrderCode = "NEW-1";
    item.Description = "New thing";
    answerer_.Answer(mrOK);
    const int product = FindOrAddProductForItem(item);
    EXPECT_LE(product, 0);
    EXPECT_EQ(TakeShown(), QStringList{ProductFailure});

    // The commit goes on to the item with what it got: no row, and nothing more to read.
    for (const int key : {product, 0})
        EXPECT_EQ(AddOrderItemRow(
                      {.StatesID = 1, .ProductID = key, .OrderID = 2, .Price = 5.0, .Quantity = 1}),
                  -1);
    EXPECT_EQ(RowCount("OrderItems"), 0);
    // The two item calls had no answer queued and must not need one: a missing product key is
    // turned down without a message of its own.
    EXPECT_TRUE(TakeShown().isEmpty());
}

TEST_F(OrderDataTest, FailedAddsShowTheirMessageAndGiveNoKey)
{
    // Declared before the cases, whose functions hold it by reference.
    TOrderItem item(nullptr);
    item.OrderCode = "X";
    struct Case {
        const char* table;
        std::function<int()> add;
        const char* message;
    };
    const Case cases[] = {
        {"Customers", [] { return AddCustomer({}); },
         "An Error occurred while adding the New Customer."},
        {"Products", [] { return AddProduct({}); }, ProductFailure},
        {"Products", [&item] { return FindOrAddProductForItem(item); }, ProductFailure},
        {"Products", [&item] { return AddProductFromItem(item); }, ProductFailure},
        {"States", [] { return AddDefaultStatesRow(false); },
         "An Error occurred while adding the New State."},
        {"Tasks", [] { return AddTask("x", false, 1); },
         "An Error occurred while adding the New Task."},
        {"Quillmark", [] { return AddOrder(SampleOrder(false)); },
         "An Error occurred while adding the New Order."},
        {"OrderItems",
         [] {
             return AddOrderItemRow(
                 {.StatesID = 1, .ProductID = 2, .OrderID = 3, .Price = 1.0, .Quantity = 1});
         },
         "An Error occurred while adding the New Order Item."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The guard lives for one pass of the loop, so the table is back before the next case,
        // which may break the same one.
        const auto broken = Break(c.table);
        answerer_.Answer(mrOK);
        EXPECT_EQ(c.add(), -1);
        // Exactly one message is allowed, even from FindOrAddProductForItem, which needs the table
        // both for its look-up and for its insert.
        EXPECT_EQ(TakeShown(), QStringList{c.message});
    }
}

TEST_F(OrderDataTest, DeleteOrderRemovesItsRowsTogetherOrNotAtAll)
{
    // Here the chart keys are set on the objects in memory, while the order and item rows are
    // inserted without them. DeletedOrderLeavesNoItemOrChartRowOfItsOwn covers the opposite case.
    auto order = std::make_unique<TOrder>();
    order->OrderID = AddTestOrder({{"OrderName", "doomed"}});
    order->MasterStatesID = InsertRow("States", {{"State1Text", "Order"}});
    for (int i = 0; i < 2; ++i) {
        TOrderItem& item = AddOrderItem(*order);
        item.StatesID = InsertRow("States", {{"State1Text", "Item"}});
        item.OrderItemsID = InsertRow("OrderItems", {{"QuillmarkID", order->OrderID}});
    }
    const int other = AddTestOrder({{"OrderName", "kept"}});
    InsertRow("States", {{"State1Text", "Other"}});
    InsertRow("Tasks", {{"OrderID", order->OrderID}, {"TaskShort", "memo"}});

    // The refusal hits the item rows, so anything else the same call has deleted must be rolled
    // back.
    Exec("create trigger refuse before delete on OrderItems begin select raise(abort, 'no'); "
         "end");
    answerer_.Answer(mrOK);
    EXPECT_FALSE(DeleteOrder(*order));
    EXPECT_EQ(TakeShown(), QStringList{"An error occurred while Deleting the Order."});
    // Two orders, four charts (the order's, two of its items and an unrelated one) and two items:
    // all 8 rows are still there.
    EXPECT_EQ(RowCount("Quillmark") + RowCount("States") + RowCount("OrderItems"), 2 + 4 + 2);

    Exec("drop trigger refuse");
    EXPECT_TRUE(DeleteOrder(*order));
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(RowCount("States"), 1);
    EXPECT_EQ(RowCount("OrderItems"), 0);
    EXPECT_EQ(RowCount("Tasks"), 1); // memos stay
    // Keys are never handed out again.
    EXPECT_GT(AddOrder(SampleOrder(false)), std::max(order->OrderID, other));

    // The wanted order sits in the middle, so that taking it moves the one behind it. Its row is
    // already deleted, which does not matter to a search of the list.
    std::vector<std::unique_ptr<TOrder>> orders;
    for (const int id : {other, order->OrderID, 99}) {
        orders.push_back(std::make_unique<TOrder>());
        orders.back()->OrderID = id;
        orders.back()->ListIndex = int(orders.size()) - 1;
    }
    // Ownership moves into taken, so a plain pointer is kept to show that the object itself was
    // handed over and not a copy.
    const TOrder* listed = orders[1].get();
    const std::unique_ptr<TOrder> taken = TakeOrderFromList(orders, order->OrderID);
    EXPECT_EQ(taken.get(), listed);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1]->OrderID, 99);
    // ListIndex has to follow the position in the list: order 99 goes from 2 to 1.
    EXPECT_EQ(orders[1]->ListIndex, 1);
    EXPECT_EQ(TakeOrderFromList(orders, 12345), nullptr);
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(OrderDataTest, DeleteIfUnusedTellsDeletedInUseAndFailedApart)
{
    enum Situation { Unused, Used, Missing, CheckFails, DeleteFails };
    struct Case {
        bool product;
        Situation situation;
        TDeleteResult expected;
        // Null where no window may open; no answer is queued then either.
        const char* message;
    };
    const char* customerCheck =
        "An error occurred while attempting to check if the Customer was being used.";
    const char* productCheck =
        "An error occurred while attempting to check if the Product was in use.";
    const Case cases[] = {
        {false, Unused, TDeleteResult::Deleted, nullptr},
        {false, Used, TDeleteResult::InUse, nullptr},
        {false, Missing, TDeleteResult::NotFound, nullptr},
        {false, CheckFails, TDeleteResult::Failed, customerCheck},
        {false, DeleteFails, TDeleteResult::Failed,
         "An error occurred while deleting the Customer."},
        {true, Unused, TDeleteResult::Deleted, nullptr},
        {true, Used, TDeleteResult::InUse, nullptr},
        {true, Missing, TDeleteResult::NotFound, nullptr},
        {true, CheckFails, TDeleteResult::Failed, productCheck},
        {true, DeleteFails, TDeleteResult::Failed, "An error occurred while deleting the Product"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.product ? "product " : "customer ") << c.situation);
        const QString table = c.product ? "Products" : "Customers";
        const QString key = c.product ? "ProductID" : "CustomerID";
        // The table searched for uses: items refer to products, orders to customers. Breaking it
        // makes the check fail while the row itself can still be read.
        const QString user = c.product ? "OrderItems" : "Quillmark";
        int id = InsertRow(table, {{key == "ProductID" ? "OrderCode" : "FullName", "x"}});
        if (c.situation == Used)
            InsertRow(user, {{key, id}});
        // Moves the key far above the rows made here, so that it belongs to none of them.
        if (c.situation == Missing)
            id += 1000;
        // Declared outside the if, so that the table stays broken through the delete and the
        // checks of this pass.
        std::shared_ptr<void> broken;
        if (c.situation == CheckFails)
            broken = Break(user);
        if (c.situation == DeleteFails)
            Exec("create trigger refuse before delete on " + table +
                 " begin select raise(abort, 'no'); end");
        if (c.message)
            answerer_.Answer(mrOK);

        EXPECT_EQ(c.product ? DeleteProductIfUnused(id) : DeleteCustomerIfUnused(id), c.expected);
        EXPECT_EQ(TakeShown(), c.message ? QStringList{c.message} : QStringList{});
        // A missing key has no row to look at. In the other situations the row must be gone after
        // Deleted and still be there after InUse or Failed.
        if (c.situation != Missing) {
            EXPECT_EQ(Column(table, key, key, id).isValid(), c.expected != TDeleteResult::Deleted);
        }
        if (c.situation == DeleteFails)
            Exec("drop trigger refuse");
    }
}

TEST_F(OrderDataTest, DeleteTaskReportsAFailure)
{
    const int task = InsertRow("Tasks", {{"TaskShort", "memo"}});
    {
        // The guard ends with this inner block, which brings the table back for the second delete.
        const auto broken = Break("Tasks");
        answerer_.Answer(mrOK);
        EXPECT_FALSE(DeleteTask(task));
        EXPECT_EQ(TakeShown(), QStringList{"An error occurred while deleting the Task"});
    }
    EXPECT_TRUE(DeleteTask(task));
    EXPECT_EQ(RowCount("Tasks"), 0);
}

TEST_F(OrderDataTest, SaveOrderStatusWritesTheStatusOrSaysItCouldNot)
{
    TOrder order;
    order.OrderID = AddTestOrder({{"OrderName", "o"}, {"OrderCompleted", 0}});
    order.OrderCreationDate = 46000.25;
    order.OrderCompleted = true;
    order.OrderCompletionDate = 46010.5;
    order.OrderPaid = true;
    order.OrderPaidDate = 46011;
    order.OrderOnHold = true;
    order.OrderOnHoldDate = 46012;
    order.HideReminder = true;
    ASSERT_TRUE(SaveOrderStatus(order));
    QSqlQuery row = Exec("select OrderCreationDate, OrderCompleted, OrderCompletionDate, "
                         "OrderPaid, OrderPaidDate, OrderOnHold, OrderOnHoldDate, HideReminder, "
                         "OrderInvoiced, OrderCancelled from Quillmark where OrderID=:id",
                         {{"id", order.OrderID}});
    ASSERT_TRUE(row.next());
    // The values follow the order of the selected columns. The last two, invoiced and cancelled,
    // were not set on the order and are stored as 0. Comparing all as doubles lets flags and dates
    // share one list.
    const QVariantList expected = {46000.25, 1, 46010.5, 1, 46011.0, 1, 46012.0, 1, 0, 0};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(row.value(i).toDouble(), expected[i].toDouble()) << "column " << i;

    const char* failure = "Error updating Order Information";
    {
        const auto broken = Break("Quillmark");
        answerer_.Answer(mrOK);
        EXPECT_FALSE(SaveOrderStatus(order));
        EXPECT_EQ(TakeShown(), QStringList{failure});
    }
    // An update that meets no row is no error in SQL, yet it has to count as a failure here, or
    // the status would be lost without a word.
    Exec("delete from Quillmark");
    answerer_.Answer(mrOK);
    EXPECT_FALSE(SaveOrderStatus(order)); // the row has gone
    EXPECT_EQ(TakeShown(), QStringList{failure});
}

} // namespace

TEST_F(OrderDataTest, DeletedOrderLeavesNoItemOrChartRowOfItsOwn)
{
    // The list holds only the items it could show, and what it read at its last load.
    auto order = std::make_unique<TOrder>();
    const int chart = InsertRow("States", {{"State1Text", "Order"}});
    order->OrderID = AddTestOrder({{"OrderName", "doomed"}, {"MasterStatesID", chart}});
    // The order in memory knows neither its chart nor its item, so DeleteOrder has to find both
    // through the rows in the database.
    order->MasterStatesID = 0;
    const int unseenChart = InsertRow("States", {{"State1Text", "Unseen item"}});
    // No product is added in this test, so the item points to one that does not exist.
    AddTestItem(order->OrderID, 4242, {{"StatesID", unseenChart}});
    // The other order and its item share this chart, which must outlive the delete.
    const int keptChart = InsertRow("States", {{"State1Text", "Other order"}});
    const int other = AddTestOrder({{"OrderName", "kept"}, {"MasterStatesID", keptChart}});
    InsertRow("OrderItems", {{"QuillmarkID", other}, {"StatesID", keptChart}});

    EXPECT_TRUE(DeleteOrder(*order));
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_EQ(RowCount("OrderItems"), 1);
    EXPECT_EQ(RowCount("States"), 1);
    EXPECT_EQ(Column("States", "StateID", "StateID", keptChart).toInt(), keptChart);
}
