/*
 * Checks how a new order is stored: the customer, product, category, chart and item rows written
 * for it, the keys put back into the order, and the step of the order counter. A test builds an
 * order in memory, has ReadNewOrderFacts compare it with the database, and passes both to
 * InsertNewOrder, or to CommitNewOrder where messages, rollback and numbering matter too. The
 * order has to be complete before its facts are read. Row counts taken before and after show what
 * was added, and after a failure that nothing was.
 */
#include "core/uClasses.h"
#include "core/uOrderNumbering.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "orderentry/uInsertNewOrder.h"
#include "orderentry/uOrderSummaryFacts.h"

#include <map>
#include <memory>
#include <ostream>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <unistd.h>

namespace {

// The tables whose row counts are compared around a commit, so that a row left behind in any of
// them is noticed.
const QStringList TouchedTables = {"Customers", "Products",  "Categories",
                                   "States",    "Quillmark", "OrderItems"};

// A quotation or order of Ann Lee with two items: a hammer of the catalogue, and a saw that
// the catalogue lacks, copied from a stored order (its item keys are the source's).
class InsertNewOrderTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the rows below would be added to a database that may not be ready.
        if (HasFatalFailure())
            return;
        tools_ = AddTestCategory("Tools");
        hammer_ = AddTestProduct("HAM-1", {{"Description", "Hammer"}, {"CategoryID", tools_}});
        // These details equal those TwoItemOrder puts in the order, so a commit has nothing to
        // change in the customer unless a test alters one of them first.
        customer_ = AddTestCustomer("Ann Lee", "Oak Ltd",
                                    {{"Salutation", "Ann"}, {"Title", "Mrs"}, {"Notes", "Old"}});
        // Belongs to the number W-00005, which the order carries and the commit tests pass as the
        // proposal.
        settings_.NextInternalOrderNo = 5;
    }

    // Built from the current customer_ and hammer_, so a test that replaces either has to do so
    // before calling this. The caller owns the order.
    std::unique_ptr<TOrder> TwoItemOrder() const
    {
        auto order = std::make_unique<TOrder>();
        order->CustomerID = customer_;
        order->FullName = "Ann Lee";
        order->CompanyName = "Oak Ltd";
        order->Salutation = "Ann";
        order->Title = "Mrs";
        order->Notes = "Old";
        // Like 902, 903, 55 and 56 below, a key of the source order. A commit has to replace these
        // keys with those of its own new rows, and a failed commit has to leave them as they are.
        order->MasterStatesID = 901;
        // Equal to the proposal in the commit tests, so a stored order moves NextInternalOrderNo
        // from 5 to 6.
        order->InternalOrderNo = "W-00005";
        order->OrderCurrency = "£";
        order->OrderDiscount = 12.5;
        order->Chart->AddStage("Ordered", false, true, false, false, true, "Thanks", 0, 0);
        order->Chart->AddStage("Dispatched", false, false, false, false, false, "", 0, 0);
        order->Chart->StatesID = 901;

        TOrderItem& hammer = AddOrderItem(*order);
        hammer.OrderItemsID = 55;
        hammer.StatesID = 902;
        hammer.ProductID = hammer_;
        hammer.OrderCode = "HAM-1";
        hammer.Description = "Hammer";
        hammer.CategoryName = "Tools";
        hammer.Price = 9.95;
        hammer.Quantity = 3;
        hammer.Tax1Rate = 20;
        hammer.Tax1Used = true;
        hammer.Chart->AddStage("Cut", false, false, false, false, true, "", 0, 0);
        hammer.Chart->StatesID = 902;

        // No ProductID is set, and neither this code nor the category Garden is in the catalogue,
        // so storing the saw adds one product and one category.
        TOrderItem& saw = AddOrderItem(*order);
        saw.OrderItemsID = 56;
        saw.StatesID = 903;
        saw.OrderCode = "SAW-1";
        saw.Description = "Saw";
        saw.CategoryName = "Garden";
        saw.Price = 1234.5;
        saw.Quantity = 1;
        saw.Tax2Rate = 5;
        saw.Tax2Used = true;
        saw.ItemCompoundTax = true;
        // The chart has no stages, yet the item still gets a chart row of its own, with empty
        // texts.
        saw.Chart->StatesID = 903;
        return order;
    }

    static std::map<QString, int> Counts()
    {
        std::map<QString, int> counts;
        for (const QString& table : TouchedTables)
            counts[table] = RowCount(table);
        return counts;
    }
    // The counts once the two-item order is stored: its order row, chart rows and items, and
    // the saw with its category.
    static std::map<QString, int> TwoItemOrderStored(std::map<QString, int> Counts)
    {
        // Customers is left out on purpose: the order's details match the picked row, so no
        // customer is added.
        Counts["Quillmark"] += 1;
        Counts["OrderItems"] += 2;
        Counts["States"] += 3;
        Counts["Products"] += 1;
        Counts["Categories"] += 1;
        return Counts;
    }
    // The row of Table whose Key is Id, by column name.
    static QSqlRecord Row(const QString& Table, const QString& Key, int Id)
    {
        // Table and Key become part of the statement itself and only the id is bound, so pass
        // plain table and column names. A missing row is reported as a failure, but the test goes
        // on.
        QSqlQuery query = Exec("select * from " + Table + " where " + Key + "=:id", {{"id", Id}});
        EXPECT_TRUE(query.next()) << Table.toStdString() << " " << Id;
        return query.record();
    }

    // The keys stay at -1 until SetUp has added the rows.
    int tools_ = -1;
    int hammer_ = -1;
    int customer_ = -1;
    TSettings settings_;
};

// Stores a quotation with as many fields filled as possible, then follows the keys from the order
// to its rows: order to chart, order to items, and each item to its own chart and product.
TEST_F(InsertNewOrderTest, WritesTheOrderItsChartsAndItemsWithTheirOwnKeys)
{
    // Same code, description and category as the chosen hammer, but older: never taken.
    const int older = hammer_;
    // The new key takes the place of the old one in hammer_ before the order is built, so the item
    // refers to the younger of two products that are alike in everything but their key.
    hammer_ = AddTestProduct("HAM-1", {{"Description", "Hammer"}, {"CategoryID", tools_}});
    auto order = TwoItemOrder();
    ASSERT_GT(hammer_, older);
    order->Quote = true;
    // Each text is 300 letters long, more than most of these columns are given, so that every cut
    // shows in the length read back.
    order->QuoteNumber = QString(300, 'q');
    order->CustomerReference = QString(300, 'r');
    order->CustomerOrderNo = QString(300, 'c');
    order->OrderName = QString(300, 'n');
    order->DeliveryPriceDescription = QString(300, 'd');
    order->OrderNoteEntry = QString(300, 'e');
    order->OrderCreationDate = 46000.25;
    order->OrderDueDate = 46030.5;
    order->DeliveryCost = 7.5;
    order->DeliveryTax1Used = true;
    order->QuoteProbability = 60;
    order->SellerID = 4;
    // Read after the last change to the order, so that the facts describe the order that is
    // stored.
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);

    ASSERT_TRUE(InsertNewOrder(*order, facts));

    ASSERT_EQ(RowCount("Quillmark"), 1);
    // Written back by the insert, and used from here on to find the rows that belong to the order.
    EXPECT_GT(order->OrderID, 0);
    const QSqlRecord row = Row("Quillmark", "OrderID", order->OrderID);
    EXPECT_EQ(row.value("CustomerID").toInt(), customer_);
    EXPECT_EQ(row.value("ItemsCount").toInt(), 2);
    EXPECT_EQ(row.value("Quote").toInt(), 1);
    // The limits differ by column: the quotation number, the delivery description and the note
    // keep 254 letters, the two customer texts keep 255, and the order name keeps all 300.
    EXPECT_EQ(row.value("QuoteNumber").toString(), QString(254, 'q'));
    EXPECT_EQ(row.value("CustomerReference").toString(), QString(255, 'r'));
    EXPECT_EQ(row.value("CustomerOrderNo").toString(), QString(255, 'c'));
    EXPECT_EQ(row.value("OrderName").toString(), QString(300, 'n'));
    EXPECT_EQ(row.value("DeliveryPriceDescription").toString(), QString(254, 'd'));
    EXPECT_EQ(row.value("OrderNoteEntry").toString(), QString(254, 'e'));
    EXPECT_EQ(row.value("OrderCurrency").toString(), "£");
    EXPECT_EQ(row.value("OrderCreationDate").toDouble(), 46000.25);
    EXPECT_EQ(row.value("OrderDueDate").toDouble(), 46030.5);
    EXPECT_EQ(row.value("DeliveryCost").toDouble(), 7.5);
    EXPECT_EQ(row.value("DeliveryTax1Used").toInt(), 1);
    EXPECT_EQ(row.value("OrderDiscount").toDouble(), 12.5);
    EXPECT_EQ(row.value("QuoteProbability").toInt(), 60);
    EXPECT_EQ(row.value("SellerID").toInt(), 4);
    EXPECT_EQ(row.value("OrderCompleted").toInt(), 0);

    // The chart rows: the order's stages, the hammer's, and empty texts for the saw's.
    EXPECT_EQ(RowCount("States"), 3);
    // The new chart key has to arrive in three places: the order row, MasterStatesID and the chart
    // itself. The old 901 may not survive in any of them.
    EXPECT_EQ(order->MasterStatesID, row.value("MasterStatesID").toInt());
    EXPECT_EQ(order->Chart->StatesID, order->MasterStatesID);
    const QSqlRecord chart = Row("States", "StateID", order->MasterStatesID);
    EXPECT_EQ(chart.value("State1Text").toString(), "Ordered");
    EXPECT_EQ(chart.value("State1EmailText").toString(), "Thanks");
    EXPECT_EQ(chart.value("State1EmailPrompt").toInt(), 1);
    EXPECT_EQ(chart.value("State2Text").toString(), "Dispatched");
    EXPECT_EQ(chart.value("State3Text").toString(), "");

    ASSERT_EQ(RowCount("OrderItems"), 2);
    const TOrderItem& hammer = *order->Items[0];
    const TOrderItem& saw = *order->Items[1];
    // The items bring keys from the order they were copied from; a kept key would make the item
    // look like the source's row.
    EXPECT_NE(hammer.OrderItemsID, 55);
    EXPECT_NE(saw.OrderItemsID, 56);
    const QSqlRecord first = Row("OrderItems", "OrderItemsID", hammer.OrderItemsID);
    EXPECT_EQ(first.value("QuillmarkID").toInt(), order->OrderID);
    EXPECT_EQ(first.value("ProductID").toInt(), hammer_);
    EXPECT_EQ(first.value("StatesID").toInt(), hammer.StatesID);
    EXPECT_EQ(first.value("Price").toDouble(), 9.95);
    EXPECT_EQ(first.value("Quantity").toInt(), 3);
    EXPECT_EQ(first.value("Tax1Rate").toDouble(), 20);
    EXPECT_EQ(first.value("Tax1Used").toInt(), 1);
    EXPECT_EQ(Row("States", "StateID", hammer.StatesID).value("State1Text").toString(), "Cut");
    const QSqlRecord second = Row("OrderItems", "OrderItemsID", saw.OrderItemsID);
    EXPECT_EQ(second.value("QuillmarkID").toInt(), order->OrderID);
    // The saw had no product, so this also shows that the key of the product just added was put
    // into the item before its row was written.
    EXPECT_EQ(second.value("ProductID").toInt(), saw.ProductID);
    EXPECT_EQ(second.value("Tax2Rate").toDouble(), 5);
    EXPECT_EQ(second.value("Tax2Used").toInt(), 1);
    EXPECT_EQ(second.value("ItemCompoundTax").toInt(), 1);
    const QSqlRecord empty = Row("States", "StateID", saw.StatesID);
    EXPECT_EQ(empty.value("State1Text").toString(), "");
    // A null would read as an empty string too, so the check above cannot tell the two apart.
    EXPECT_FALSE(empty.value("State1Text").isNull());
    EXPECT_EQ(Row("Products", "ProductID", saw.ProductID).value("OrderCode").toString(), "SAW-1");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// Two customers share name, company and details, so only the key can tell which one to update. The
// order has to stay with the picked one, and no third customer may appear.
TEST_F(InsertNewOrderTest, ChangesGoToThePickedCustomerOnlyAndNotesKeepTheirQuotes)
{
    const QVariantMap before = {{"Salutation", "Ann"}, {"Title", "Mrs"}, {"Notes", "Old"}};
    const int namesake = AddTestCustomer("Ann Lee", "Oak Ltd", before);
    auto order = TwoItemOrder();
    order->Salutation = "Dr Lee";
    // Differs from the stored title in letter case only, and still counts as a change.
    order->Title = "mrs";
    // Holds both kinds of quote and a semicolon, which would break a statement pieced together
    // from text, and runs past 300 letters to show that notes are not cut.
    order->Notes = QString("Ring \"after\" 5; it's ") + QString(300, 'x');
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);

    ASSERT_TRUE(InsertNewOrder(*order, facts));

    EXPECT_EQ(RowCount("Customers"), 2);
    const QSqlRecord picked = Row("Customers", "CustomerID", customer_);
    EXPECT_EQ(picked.value("Salutation").toString(), "Dr Lee");
    EXPECT_EQ(picked.value("Title").toString(), "mrs");
    EXPECT_EQ(picked.value("Notes").toString(), order->Notes);
    const QSqlRecord other = Row("Customers", "CustomerID", namesake);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(other.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(Scalar("select CustomerID from Quillmark").toInt(), customer_);
    EXPECT_EQ(order->CustomerID, customer_);
}

// A customer can be missing in two ways: none was picked, or the row disappeared between reading
// the facts and storing. Both have to add exactly one customer and give its key to the order.
TEST_F(InsertNewOrderTest, ACustomerIsAddedOnlyWhenThePickedRowIsMissing)
{
    struct Case {
        const char* name;
        bool pickNone;       // no customer picked in the basics step
        bool goneAfterFacts; // the row went after the summary read it
    };
    // The order of the cases matters, as the second deletes the customer that SetUp added.
    for (const Case c : {Case{"none picked", true, false}, Case{"row gone", false, true}}) {
        SCOPED_TRACE(c.name);
        // Leaves one order per round, so that the query for its CustomerID has a single row to
        // read.
        Exec("delete from Quillmark");
        auto order = TwoItemOrder();
        if (c.pickNone)
            order->CustomerID = -1;
        const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
        if (c.goneAfterFacts)
            Exec("delete from Customers where CustomerID=:id", {{"id", customer_}});
        // Counted after the deletion, so that one more row is expected in both cases.
        const int customers = RowCount("Customers");

        ASSERT_TRUE(InsertNewOrder(*order, facts));

        EXPECT_EQ(RowCount("Customers"), customers + 1);
        // The customer just added has the highest key, also in the second round, where the first
        // round's customer is still there.
        const int added = Scalar("select max(CustomerID) from Customers").toInt();
        EXPECT_EQ(Scalar("select CustomerID from Quillmark").toInt(), added);
        EXPECT_EQ(order->CustomerID, added);
        const QSqlRecord row = Row("Customers", "CustomerID", added);
        // The order's own discount, 12.5, becomes the discount of the customer added for it.
        EXPECT_EQ(row.value("Discount").toDouble(), 12.5);
        EXPECT_EQ(row.value("FullName").toString(), "Ann Lee");
        EXPECT_EQ(row.value("Salutation").toString(), "Ann");
    }
}

// Four items lead to two new products: the hammer is in the catalogue, both saws share one
// product, and the nail is the other.
TEST_F(InsertNewOrderTest, QueuedProductsArePricedFromTheirTextInTheirCategoryAndCurrency)
{
    // The default chart row of a new product comes from the first product of its code.
    AddTestProduct("SAW-1", {{"Description", "Old saw"}, {"DefaultStateID", 7}});
    // The mask groups thousands and keeps two decimals. The saw's 1234.5 has to survive the
    // grouping, and the nail's 0.125 becomes 0.13.
    settings_.PriceFormat = "#,##0.00";
    auto order = TwoItemOrder();
    order->OrderCurrency = "€";
    // The same saw again at another price, and a product without description in a known
    // category whose price the mask rounds.
    TOrderItem& again = AddOrderItem(*order);
    again.OrderCode = "SAW-1";
    again.Description = "Saw";
    again.CategoryName = "Garden";
    again.Price = 1500;
    TOrderItem& nail = AddOrderItem(*order);
    nail.OrderCode = "NAIL";
    nail.CategoryName = "Tools";
    nail.Price = 0.125;
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
    // The second saw has the same code, description and category as the first, so it queues
    // nothing, although its price differs.
    ASSERT_EQ(facts.NewProducts.size(), 2u);
    const int products = RowCount("Products");
    const int categories = RowCount("Categories");

    ASSERT_TRUE(InsertNewOrder(*order, facts));

    EXPECT_EQ(RowCount("Products"), products + 2);
    // Only Garden is new; the nail's category, Tools, exists already and is reused.
    EXPECT_EQ(RowCount("Categories"), categories + 1);
    const QSqlRecord saw = Row("Products", "ProductID", order->Items[1]->ProductID);
    EXPECT_EQ(saw.value("Description").toString(), "Saw");
    // The first saw sets the price of the shared product; the 1500 of the second does not replace
    // it.
    EXPECT_EQ(saw.value("Price").toDouble(), 1234.5);
    EXPECT_EQ(saw.value("PriceCurrency1").toString(), "€");
    // Taken from the old saw, which shares the code SAW-1 but not the description. It lends its
    // default chart row without being used as the item's product.
    EXPECT_EQ(saw.value("DefaultStateID").toInt(), 7);
    EXPECT_EQ(Scalar("select CategoryName from Categories where CategoryID=:id",
                     {{"id", saw.value("CategoryID")}})
                  .toString(),
              "Garden");
    EXPECT_EQ(order->Items[2]->ProductID, order->Items[1]->ProductID);
    const QSqlRecord queuedNail = Row("Products", "ProductID", order->Items[3]->ProductID);
    EXPECT_EQ(queuedNail.value("Price").toDouble(), 0.13);
    EXPECT_EQ(queuedNail.value("CategoryID").toInt(), tools_);
    EXPECT_EQ(queuedNail.value("Description").toString(), "");
}

// A trigger that refuses one of the commit's writes.
struct Refusal {
    const char* name;
    // The part of the statement between the trigger's name and its body: when it fires, on which
    // table and, if wanted, under which condition.
    const char* trigger;
};
// GoogleTest finds this function by the type of its argument and uses it to show the parameter by
// name in its output.
void PrintTo(const Refusal& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class InsertNewOrderFailureTest : public InsertNewOrderTest,
                                  public ::testing::WithParamInterface<Refusal> {};

// Breaks the commit at one write, checks that database, numbering file, settings and order are all
// as before, then removes the obstacle and commits again with the same order and facts. The retry
// has to store everything once, which works only if the failed attempt left no new keys in the
// order.
TEST_P(InsertNewOrderFailureTest, RollsBackEverythingKeepsTheOrderAndStoresOnceWhenRetried)
{
    // Writes the numbering file first, so that there are contents to compare after the failed
    // commit.
    ASSERT_TRUE(SaveOrderNumbering(settings_, false));
    const QString numbering = OrderNumberingFileName(settings_);
    const QByteArray numbers = ReadFile(numbering);
    auto order = TwoItemOrder();
    // A change to the customer, so that its row is written.
    order->Salutation = "Dr Lee";
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
    const auto before = Counts();
    // In SQLite this kind of abort undoes the refused statement alone and leaves the transaction
    // open. Rows written earlier in the commit therefore disappear only if the commit itself rolls
    // back.
    Exec(QString("create trigger refuse ") + GetParam().trigger +
         " begin select raise(abort, 'refused here'); end");

    // Answers the one message that the failed commit shows.
    answerer_.Answer(mrOK);
    EXPECT_FALSE(CommitNewOrder(settings_, *order, facts, "W-00005", false));

    EXPECT_EQ(Counts(), before);
    EXPECT_EQ(Scalar("select Salutation from Customers where CustomerID=:id", {{"id", customer_}})
                  .toString(),
              "Ann");
    EXPECT_EQ(ReadFile(numbering), numbers);
    // The number was not used, so it stays free for the retry.
    EXPECT_EQ(settings_.NextInternalOrderNo, 5);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "The Order could not be saved, so nothing of it was stored. It is still open: select "
        "Finish to try again."));
    // The database's own reason is part of the message, after the fixed text.
    EXPECT_TRUE(answerer_.Shown()[0].contains("refused here"));
    // From here on the order in memory is compared field by field with its state before the
    // attempt. A key of a row that was rolled back would point to nothing.
    EXPECT_EQ(order->OrderID, -1);
    EXPECT_EQ(order->CustomerID, customer_);
    EXPECT_EQ(order->MasterStatesID, 901);
    EXPECT_EQ(order->Chart->StatesID, 901);
    EXPECT_EQ(order->Items[0]->OrderItemsID, 55);
    EXPECT_EQ(order->Items[0]->Chart->StatesID, 902);
    EXPECT_EQ(order->Items[1]->OrderItemsID, 56);
    EXPECT_EQ(order->Items[1]->StatesID, 903);
    EXPECT_EQ(order->Items[1]->Chart->StatesID, 903);
    // The saw is again without a product, even where its product had been inserted before the
    // refusal.
    EXPECT_EQ(order->Items[1]->ProductID, 0);

    Exec("drop trigger refuse");
    ASSERT_TRUE(CommitNewOrder(settings_, *order, facts, "W-00005", false));
    // Starts from the counts before the failed attempt, so rows left over from it would make the
    // totals too high.
    auto after = before;
    after["Quillmark"] += 1;
    after["OrderItems"] += 2;
    after["States"] += 3;
    after["Products"] += 1;
    after["Categories"] += 1;
    EXPECT_EQ(Counts(), after);
    EXPECT_GT(order->OrderID, 0);
    EXPECT_EQ(settings_.NextInternalOrderNo, 6);
    EXPECT_NE(ReadFile(numbering), numbers);
}

// Each trigger stops the commit at another write. ItemChartRow refuses only the hammer's chart
// row, known by its stage Cut, and lets other chart rows pass. SecondItem counts the items already
// stored for the order: with 0 the first one passes, with 1 the second is refused. The names also
// end up in the test names, where GoogleTest allows letters, digits and underscores only, so keep
// them free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EachWrite, InsertNewOrderFailureTest,
    ::testing::Values(Refusal{"CustomerUpdate", "before update on Customers"},
                      Refusal{"ProductInsert", "before insert on Products"},
                      Refusal{"ItemChartRow", "before insert on States when new.State1Text='Cut'"},
                      Refusal{"OrderRow", "before insert on Quillmark"},
                      Refusal{"SecondItem",
                              "before insert on OrderItems when (select count(*) "
                              "from OrderItems where QuillmarkID=new.QuillmarkID)>0"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// The connection is read-only while the file itself can be written. The commit has to get past
// that by itself: no message, every row stored once, and the counter moved on.
TEST_F(InsertNewOrderTest, AConnectionOpenedReadOnlyStoresOnceTheFileCanBeWritten)
{
    // As SQLite opens a file that this user could not write at the start.
    dmOrders->Disconnect();
    // Copies of a QSqlDatabase stand for the same connection, so the option set here applies to
    // the one dmOrders uses. It takes effect on opening, hence the disconnect before it.
    QSqlDatabase shared = dmOrders->dbTarnwell();
    shared.setConnectOptions("QSQLITE_OPEN_READONLY");
    shared.setDatabaseName(DatabasePath());
    ASSERT_TRUE(shared.open());
    auto order = TwoItemOrder();
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
    const auto before = Counts();

    EXPECT_TRUE(CommitNewOrder(settings_, *order, facts, "W-00005", false));

    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_EQ(Counts(), TwoItemOrderStored(before));
    EXPECT_EQ(settings_.NextInternalOrderNo, 6);
}

// Root writes whatever the permissions say, so this runs as an ordinary user (scripts/test
// runs it so when the suite runs as root).
TEST_F(InsertNewOrderTest, TheRetryAfterTheFileBecameWritableStoresTheOrderOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    const QFileDevice::Permissions was = QFile::permissions(DatabasePath());
    // A shared pointer made from nullptr with a deleter still runs that deleter, so the
    // permissions return at the end of the scope, also when an ASSERT leaves the test early.
    const std::shared_ptr<void> restore(nullptr,
                                        [&](void*) { QFile::setPermissions(DatabasePath(), was); });
    ASSERT_TRUE(QFile::setPermissions(DatabasePath(), QFileDevice::ReadOwner));
    // Connects again after the permissions changed, so that the connection is opened on a file it
    // cannot write.
    ASSERT_TRUE(dmOrders->Connect(DatabasePath()));
    auto order = TwoItemOrder();
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);
    const auto before = Counts();
    answerer_.Answer(mrOK);
    EXPECT_FALSE(CommitNewOrder(settings_, *order, facts, "W-00005", false));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "The Order could not be saved, so nothing of it was stored. It is still open: select "
        "Finish to try again."));
    EXPECT_EQ(Counts(), before);

    // Only the file changes here; the test does not reconnect, so the retry has to manage with the
    // connection as it was left.
    ASSERT_TRUE(QFile::setPermissions(DatabasePath(), was));
    EXPECT_TRUE(CommitNewOrder(settings_, *order, facts, "W-00005", false));

    // Still the one message from the first attempt: the retry shows none.
    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(Counts(), TwoItemOrderStored(before));
    EXPECT_EQ(settings_.NextInternalOrderNo, 6);
}

// A counter moves on only when the order kept the number proposed for its own series. With Q-00003
// proposed and kept, the quotation counter goes from 3 to 4; with Q-7 typed over it, it stays at
// 3. A quotation is judged by its QuoteNumber alone, so W-00005 in its order number moves nothing,
// even when that was the proposal.
TEST_F(InsertNewOrderTest, OnlyAKeptProposalAdvancesItsSeries)
{
    struct Case {
        const char* name;
        bool quotation;
        QString proposed;
        QString quoteNumber;
        QString orderNumber;
        int nextQuote;
        int nextOrder;
    };
    const Case cases[] = {
        {"quotation kept", true, "Q-00003", "Q-00003", "", 4, 5},
        {"quotation overwritten", true, "Q-00003", "Q-7", "", 3, 5},
        {"quotation bearing the order's proposal", true, "W-00005", "Q-7", "W-00005", 3, 5},
        {"order kept", false, "W-00005", "", "W-00005", 3, 6},
        {"order overwritten", false, "W-00005", "", "W-5", 3, 5},
        {"nothing proposed", false, "", "", "", 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSettings settings;
        settings.NextQuoteNo = 3;
        settings.NextInternalOrderNo = 5;
        // Puts 3 and 5 back into the file for every row, so that no row sees the advance of the
        // one before.
        ASSERT_TRUE(SaveOrderNumbering(settings, false));
        TOrder order;
        order.QuoteNumber = c.quoteNumber;
        order.InternalOrderNo = c.orderNumber;

        const TCounterAdvance advance =
            AdvanceOrderCounter(settings, order, c.proposed, c.quotation);

        // Derived from the expected counters: a row that expects anything other than 3 and 5
        // expects Advanced.
        const bool advanced = c.nextQuote != 3 || c.nextOrder != 5;
        EXPECT_EQ(advance, advanced ? TCounterAdvance::Advanced : TCounterAdvance::Unchanged);
        // Loaded into fresh settings, so these values come from the file; the settings passed in
        // are checked separately below.
        TSettings stored;
        ASSERT_TRUE(LoadOrderNumbering(stored));
        EXPECT_EQ(stored.NextQuoteNo, c.nextQuote);
        EXPECT_EQ(stored.NextInternalOrderNo, c.nextOrder);
        EXPECT_EQ(settings.NextQuoteNo, c.nextQuote);
        EXPECT_EQ(settings.NextInternalOrderNo, c.nextOrder);
    }
}

// The order is stored before its number is recorded, so a failure to write the numbering is
// reported without undoing the order.
TEST_F(InsertNewOrderTest, ANumberingFileThatCannotBeWrittenIsToldAndTheOrderStaysSaved)
{
    const QString numbering = OrderNumberingFileName(settings_);
    // A directory under the file's name stops the file from being written, whatever rights the
    // user has.
    ASSERT_TRUE(QDir().mkpath(numbering));
    auto order = TwoItemOrder();
    const TNewOrderFacts facts = ReadNewOrderFacts(*order, settings_);

    answerer_.Answer(mrOK);
    // The result tells whether the order was stored, so it is true although a message was shown.
    EXPECT_TRUE(CommitNewOrder(settings_, *order, facts, "W-00005", false));

    ASSERT_EQ(answerer_.Shown().size(), 1);
    // The message has to name the path, so that the user knows which file could not be written.
    EXPECT_TRUE(answerer_.Shown()[0].contains(numbering)) << answerer_.Shown()[0].toStdString();
    EXPECT_EQ(RowCount("Quillmark"), 1);
    EXPECT_GT(order->OrderID, 0);
    // The number is used: it is not proposed again in this run.
    EXPECT_EQ(settings_.NextInternalOrderNo, 6);
}

} // namespace
