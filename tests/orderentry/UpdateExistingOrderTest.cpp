/*
 * Runs edits of stored orders and quotations against a test database and checks the rows, the
 * stock, the order in memory and the summary step afterwards. A test stores an order, loads it
 * into a wizard run, changes the wizard's order and its item change log together, then either
 * calls UpdateExistingOrder directly or clicks Finish on the summary step. The log matters as much
 * as the item list, because removed items are found through its lines. Failure cases compare table
 * snapshots taken before and after, with triggers refusing one write at a time.
 */
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "data/uOrderListStore.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "mainwindow/uStageTicking.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uEditedItems.h"
#include "orderentry/uInsertNewOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderSummaryFacts.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uUpdateExistingOrder.h"
#include "reports/uOrderDocuments.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <QDir>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

// Writing back an order or quotation the wizard edited, and the summary step of an edit.
namespace {

// Later than the dates the fixture stores, the latest of which is 46120.5.
constexpr TDateTime FarFuture = 60000;
// Days with a fraction. The quarter day is exact in binary, so the value can be compared for
// equality after a trip through the database.
constexpr TDateTime CompletedOn = 46000.25;
// The tables Snapshot reads. A table that an edit starts to write must be added here, or a missed
// rollback in it goes unnoticed.
const QStringList TouchedTables = {"Customers", "Products",  "Categories",
                                   "States",    "Quillmark", "OrderItems"};

// Ann Lee's stored order W-00041 of three stages: two hammers (tracked), a saw (untracked)
// and three nails (tracked, no description), each item with a chart row of its own. The
// edit runs the wizard's real basics step on it, as the edit command does.
class UpdateExistingOrderTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the inserts below would still run after a failed start.
        if (HasFatalFailure())
            return;
        // These three settings make 1234.5 appear as 1,234.50 in the summary test, whatever the
        // machine's locale.
        settings_.TotalsFormat = "#,##0.00";
        settings_.DecimalSeparator = ".";
        settings_.ThousandSeparator = ",";
        // With the preview off, a successful Finish asks no question, so the failure cases can
        // expect exactly one message. The Finish test turns it on.
        settings_.PreviewOrderPrintout = false;
        tools_ = AddTestCategory("Tools");
        const auto product = [this](const char* Code, const char* Description, int Stock,
                                    bool Tracked) {
            QVariantMap columns = {
                {"CategoryID", tools_}, {"StockLevel", Stock}, {"TrackStock", Tracked ? 1 : 0}};
            // A null Description leaves the column out of the insert, which gives the nails a
            // product without a description. The first write test depends on that when it looks
            // one up with an empty text.
            if (Description)
                columns.insert("Description", Description);
            return AddTestProduct(Code, columns);
        };
        hammer_ = product("HAM-1", "Hammer", 10, true);
        saw_ = product("SAW-1", "Saw", 5, false);
        nail_ = product("NAIL", nullptr, 50, true);
        chisel_ = product("CHI-1", "Chisel", 20, true);
        customer_ = AddTestCustomer("Ann Lee", "Oak Ltd",
                                    {{"Salutation", "Ann"}, {"Title", "Mrs"}, {"Notes", "Old"}});
    }
    void TearDown() override
    {
        // The run goes before the order it was loaded from, and both go before the base class ends
        // the database test.
        run_.reset();
        source_.reset();
        DatabaseTest::TearDown();
    }

    // The stored order; Completed: its three stages are complete, the order is, and its
    // tracked items have been taken off stock.
    int StoreOrder(bool Completed, bool Quote = false)
    {
        // Serves as the flag for the three stages and the order, and as a factor for the
        // completion date: 46000.25 * 1 when completed, 0 when open.
        const int done = Completed ? 1 : 0;
        // One States row holds a whole chart, a numbered group of columns for each stage. The
        // order points to its row through MasterStatesID, an item through StatesID.
        const int chart = InsertRow("States", {{"State1Text", "Ordered"},
                                               {"State1Completed", done},
                                               {"State2Text", "Made"},
                                               {"State2Completed", done},
                                               {"State3Text", "Shipped"},
                                               {"State3Completed", done}});
        const int order = AddTestOrder(customer_, {{"InternalOrderNo", "W-00041"},
                                                   {"CustomerOrderNo", "PO-7"},
                                                   {"Quote", Quote ? 1 : 0},
                                                   {"QuoteNumber", Quote ? "Q-00003" : ""},
                                                   {"MasterStatesID", chart},
                                                   {"OrderCreationDate", 45990.5},
                                                   {"OrderDueDate", 46100},
                                                   {"ItemsCount", 3},
                                                   {"OrderCurrency", "£"},
                                                   {"OrderCompleted", done},
                                                   {"OrderCompletionDate", CompletedOn * done},
                                                   {"OrderInvoiced", 1},
                                                   {"OrderInvoicedDate", 46001},
                                                   {"TrackingNumber", "TRK-1"}});
        // StockDecremented is set just for tracked items of a completed order that is no
        // quotation. The product stock is not lowered here: the 10 hammers and 50 nails of SetUp
        // already stand for what is left after such an order.
        const auto item = [&](int Product, int Quantity, const char* Stage, bool Tracked) {
            return AddTestItem(order, Product,
                               {{"Quantity", Quantity},
                                {"Price", 2.5},
                                {"StatesID", InsertRow("States", {{"State1Text", Stage}})},
                                {"StockDecremented", Completed && Tracked && !Quote ? 1 : 0}});
        };
        hammerItem_ = item(hammer_, 2, "Cut", true);
        sawItem_ = item(saw_, 1, "Sharpen", false);
        nailItem_ = item(nail_, 3, "Count", true);
        return order;
    }

    // The order as the main window holds it once loaded.
    static std::unique_ptr<TOrder> Loaded(int OrderID)
    {
        // The checks in this function are EXPECT, since a fatal ASSERT cannot be used in a
        // function that returns a value.
        auto order = std::make_unique<TOrder>();
        TOrderRecord row;
        EXPECT_TRUE(OrderListStore::ReadOne(Db(), OrderID, row).Found);
        // Assigns the record part alone, so the chart and the item list of the new TOrder stay as
        // constructed and are filled by the next two calls.
        static_cast<TOrderRecord&>(*order) = row;
        // Each row read adds an item to the order, and Read then fills that item.
        OrderListStore::ReadItems(Db(), OrderID,
                                  [&](int, const TReadItem& Read) { Read(AddOrderItem(*order)); });
        // The chart is loaded last because its key, MasterStatesID, comes with the record copied
        // above.
        EXPECT_TRUE(order->Chart->LoadFromStates(order->MasterStatesID, FarFuture));
        return order;
    }

    // A wizard run on the stored order OrderID, up to the items step.
    void Edit(int OrderID, bool Quote = false)
    {
        quote_ = Quote;
        // The old run is dropped before source_ is replaced, so the order it was loaded from
        // outlives it. This also discards the old summary step, and the next Summary() builds a
        // new one.
        run_.reset();
        source_ = Loaded(OrderID);
        run_ = std::make_unique<TOrderWizardRun>(settings_, nullptr);
        run_->frmMainAddAnOrder = std::make_unique<TfrmMainAddAnOrder>(settings_, nullptr);
        run_->frmMainAddAnOrder->SetModes({.QuotationMode = Quote});
        // Order() is the wizard's own order from here on. Changes to it do not reach the database
        // until UpdateExistingOrder runs.
        run_->frmMainAddAnOrder->LoadOrder(*source_, false);
        // Created for its ItemChangeLog, which the tests write to directly in place of the items
        // step.
        run_->frmAddASubItem = std::make_unique<TfrmAddASubItem>(*run_, nullptr);
    }
    TOrder& Order() const { return *run_->WizardOrder(); }
    // Returns a reference, so tests can append lines or replace the whole log.
    QStringList& Log() const { return run_->frmAddASubItem->ItemChangeLog; }
    // The chart row noted when the order was loaded. UpdateExistingOrder takes it as a separate
    // argument and writes stage definitions only if it is a real row, as the cases with 0 and -1
    // check.
    int LoadedChart() const { return run_->frmMainAddAnOrder->Originals.MasterStatesID; }

    // The summary step of the edit, made once and shown.
    TfrmCompleteOrder& Summary()
    {
        // The step is kept for the rest of the run, so make the changes it should list before the
        // first call. A later call returns the same form without setting its modes again.
        if (!run_->frmCompleteOrder) {
            run_->frmCompleteOrder = std::make_unique<TfrmCompleteOrder>(*run_, nullptr);
            run_->frmCompleteOrder->SetModes({.EditMode = true, .QuotationMode = quote_});
            run_->frmCompleteOrder->show();
        }
        return *run_->frmCompleteOrder;
    }

    // As the items step removes and adds items in EditMode.
    void RemoveItem(int OrderItemsID)
    {
        auto& items = Order().Items;
        // Looks the item up by its row key, as positions shift with each removal. The log line
        // carries the same key, and it is what leads to the row being deleted.
        for (auto it = items.begin(); it != items.end(); ++it) {
            if ((*it)->OrderItemsID == OrderItemsID) {
                Log() << QString("Remove OrderItemID: %1").arg(OrderItemsID);
                // Erasing invalidates the iterator, so the loop must end here.
                items.erase(it);
                return;
            }
        }
        ADD_FAILURE() << "no item " << OrderItemsID;
    }
    TOrderItem& AddItem(int ProductID, const QString& Code, const QString& Description,
                        int Quantity)
    {
        TOrderItem& item = AddOrderItem(Order());
        // Zero keys mark an item that has no row and no chart row yet; the write fills both in. A
        // ProductID of 0 leaves the product to be found by code and description, or created.
        item.OrderItemsID = 0;
        item.StatesID = 0;
        item.ProductID = ProductID;
        item.OrderCode = Code;
        item.Description = Description;
        // The name of the fixture's category, which is how a product created for this item ends up
        // in tools_.
        item.CategoryName = "Tools";
        item.Price = 4;
        item.Quantity = Quantity;
        // The line holds the item's position in the list. With the saw removed two items remain,
        // so the first one added is logged at 2.
        Log() << QString("Add OrderItem in OrderItemList at: %1").arg(Order().Items.size() - 1);
        return item;
    }

    // The edit the failure cases make: a new salutation, the saw removed, the hammers' quantity
    // changed, a chisel of the catalogue and glue it lacks added, the first stage renamed.
    void MakeEdit()
    {
        // The edit is chosen so that each trigger of the failure cases has a write to refuse: a
        // customer change, a deletion, a kept item, a catalogue item, a new product and a renamed
        // stage. Dropping one of these would leave a case with nothing to refuse.
        Order().Salutation = "Dr Lee";
        RemoveItem(sawItem_);
        // The saw is already gone, yet index 0 is still the hammers, as they were stored first.
        Order().Items[0]->Quantity = 5;
        AddItem(chisel_, "CHI-1", "Chisel", 4)
            .Chart->AddStage("Hone", false, false, false, false, true, "", 0, 0);
        AddItem(0, "GLUE", "Glue", 1);
        Order().Chart->Stages[0]->Text = "Received";
    }

    static QSqlRecord Row(const QString& Table, const QString& Key, int Id)
    {
        // Table and key names cannot be bound as parameters and are joined into the text; the id
        // is bound. If no row matches, the check fails and the record returned holds no values.
        QSqlQuery query = Exec("select * from " + Table + " where " + Key + "=:id", {{"id", Id}});
        EXPECT_TRUE(query.next()) << Table.toStdString() << " " << Id;
        return query.record();
    }
    static bool Exists(const QString& Table, const QString& Key, int Id)
    {
        return Scalar("select count(*) from " + Table + " where " + Key + "=:id", {{"id", Id}})
                   .toInt() == 1;
    }
    static int Stock(int ProductID)
    {
        return Scalar("select StockLevel from Products where ProductID=:id", {{"id", ProductID}})
            .toInt();
    }
    // Every row of the tables an edit may write.
    static std::map<QString, QStringList> Snapshot()
    {
        std::map<QString, QStringList> tables;
        // Rows are kept under their table's name, so two snapshots are equal only if each table
        // has the same rows in the same order.
        for (const QString& table : TouchedTables)
            tables[table] = TableRows({table}).split('\n', Qt::SkipEmptyParts);
        return tables;
    }
    // Each item's keys in memory: its row, its chart row (twice) and its product.
    QStringList MemoryKeys() const
    {
        // Compared before and after a failed write: keys left over from rolled back inserts would
        // make the next attempt treat new items as stored ones.
        QStringList keys;
        for (const auto& item : Order().Items)
            keys << QString("%1/%2/%3/%4")
                        .arg(item->OrderItemsID)
                        .arg(item->StatesID)
                        .arg(item->Chart->StatesID)
                        .arg(item->ProductID);
        return keys;
    }

    // Members are destroyed in reverse order, so run_ goes before source_, and both before the
    // settings the run was built with.
    TSettings settings_;
    std::unique_ptr<TOrder> source_;
    std::unique_ptr<TOrderWizardRun> run_;
    bool quote_ = false;
    // Keys are -1 until SetUp or StoreOrder sets them. The three item keys belong to the order
    // stored last.
    int tools_ = -1;
    int hammer_ = -1, saw_ = -1, nail_ = -1, chisel_ = -1;
    int customer_ = -1;
    int hammerItem_ = -1, sawItem_ = -1, nailItem_ = -1;
};

TEST_F(UpdateExistingOrderTest, WritesTheCustomerTheOrderRowAndTheRemovedKeptAndAddedItems)
{
    // Completed, so that the stored status has values which a write of the wizard's order could
    // wrongly overwrite.
    const int order = StoreOrder(true);
    Edit(order);
    const QSqlRecord before = Row("Quillmark", "OrderID", order);
    // Read now, because the row that names this chart is gone after the write.
    const int sawChart = Row("OrderItems", "OrderItemsID", sawItem_).value("StatesID").toInt();
    Order().Salutation = "Dr Lee";
    Order().AccountNumber = "AC-9";
    Order().EmailAddress = "ann@oak.test";
    Order().CompanyName = "Oak & Sons";
    Order().Title = "Ms"; // not one of the five columns
    // The texts are longer than some columns take, so that the cut lengths show below.
    Order().OrderName = QString(300, 'n');
    Order().OrderCurrency = QString(60, 'c');
    Order().DeliveryPriceDescription = QString(300, 'd');
    Order().CustomerReference = QString(300, 'r');
    Order().CustomerOrderNo = QString(300, 'o');
    Order().AuthorisedBy = "Sam";
    Order().OrderDueDate = 46120.5;
    Order().DeliveryCost = 7.5;
    Order().DeliveryTax1Used = true;
    Order().QuoteProbability = 60;
    RemoveItem(sawItem_);
    // With the saw removed, index 0 is the hammers and index 1 the nails. The three items added
    // below take 2, 3 and 4.
    TOrderItem& hammer = *Order().Items[0];
    hammer.Price = 3.75;
    hammer.Quantity = 5;
    hammer.Tax1Rate = 20;
    hammer.Tax1Used = true;
    hammer.ItemCompoundTax = true;
    // Picked with the chisel's key under a code of its own: the key wins. Glue is new; the
    // nails' product has no description, which an empty one finds.
    AddItem(chisel_, "CHI-X", "Chisel", 1)
        .Chart->AddStage("Hone", false, false, false, false, true, "", 0, 0);
    AddItem(0, "GLUE", "Glue", 2);
    AddItem(0, "NAIL", "", 4);
    // Added and removed again in this run: no row to delete.
    Log() << "Remove OrderItemID: 0";
    // Counted just before the write. Of the three added items only the glue needs a new product,
    // so the count must rise by one.
    const int products = RowCount("Products");

    ASSERT_TRUE(UpdateExistingOrder(Order(), Log(), LoadedChart()));
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // Five customer columns are looked after by an edit. The title was changed to Ms in memory,
    // but the row must still say Mrs.
    const QSqlRecord customer = Row("Customers", "CustomerID", customer_);
    EXPECT_EQ(customer.value("Salutation").toString(), "Dr Lee");
    EXPECT_EQ(customer.value("AccountNumber").toString(), "AC-9");
    EXPECT_EQ(customer.value("EmailAddress").toString(), "ann@oak.test");
    EXPECT_EQ(customer.value("CompanyName").toString(), "Oak & Sons");
    EXPECT_EQ(customer.value("FullName").toString(), "Ann Lee");
    EXPECT_EQ(customer.value("Title").toString(), "Mrs");

    const QSqlRecord row = Row("Quillmark", "OrderID", order);
    // From 300 characters the order name is kept whole, while two columns are cut to 254 and the
    // customer's order number to 255. The currency goes from 60 to 50.
    EXPECT_EQ(row.value("OrderName").toString(), QString(300, 'n'));
    EXPECT_EQ(row.value("OrderCurrency").toString(), QString(50, 'c'));
    EXPECT_EQ(row.value("DeliveryPriceDescription").toString(), QString(254, 'd'));
    EXPECT_EQ(row.value("CustomerReference").toString(), QString(254, 'r'));
    EXPECT_EQ(row.value("CustomerOrderNo").toString(), QString(255, 'o'));
    EXPECT_EQ(row.value("AuthorisedBy").toString(), "Sam");
    EXPECT_EQ(row.value("OrderDueDate").toDouble(), 46120.5);
    EXPECT_EQ(row.value("DeliveryCost").toDouble(), 7.5);
    EXPECT_EQ(row.value("DeliveryTax1Used").toInt(), 1);
    EXPECT_EQ(row.value("QuoteProbability").toInt(), 60);
    // The wizard's order carries a new order's status: the stored one stays.
    for (const char* kept :
         {"OrderCreationDate", "MasterStatesID", "ItemsCount", "OrderCompleted",
          "OrderCompletionDate", "OrderInvoiced", "OrderInvoicedDate", "TrackingNumber"})
        EXPECT_EQ(row.value(kept), before.value(kept)) << kept;

    // The removed item takes its chart row with it, since no other row uses that chart.
    EXPECT_FALSE(Exists("OrderItems", "OrderItemsID", sawItem_));
    EXPECT_FALSE(Exists("States", "StateID", sawChart));
    const QSqlRecord kept = Row("OrderItems", "OrderItemsID", hammerItem_);
    EXPECT_EQ(kept.value("Price").toDouble(), 3.75);
    EXPECT_EQ(kept.value("Quantity").toInt(), 5);
    EXPECT_EQ(kept.value("Tax1Rate").toDouble(), 20);
    EXPECT_EQ(kept.value("Tax1Used").toInt(), 1);
    EXPECT_EQ(kept.value("ItemCompoundTax").toInt(), 1);
    // The quantity went from 2 to 5, but the mark stays set: these hammers have already left the
    // stock.
    EXPECT_EQ(kept.value("StockDecremented").toInt(), 1);
    EXPECT_EQ(kept.value("ProductID").toInt(), hammer_);

    // Each added item has a row of this order and a chart row of its own.
    EXPECT_EQ(RowCount("Products"), products + 1);
    ASSERT_EQ(Order().Items.size(), 5u);
    // Indexed like the order's items. -1 means no particular product is expected: 0 and 1 are kept
    // items the loop skips, and 3 is the glue, whose key is not known beforehand.
    const int expectedProducts[] = {-1, -1, chisel_, -1, nail_};
    QSet<int> charts;
    for (std::size_t i = 2; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TOrderItem& item = *Order().Items[i];
        // Fatal, because the lookups below need the key of a stored row.
        ASSERT_GT(item.OrderItemsID, 0);
        const QSqlRecord added = Row("OrderItems", "OrderItemsID", item.OrderItemsID);
        EXPECT_EQ(added.value("QuillmarkID").toInt(), order);
        EXPECT_EQ(added.value("StatesID").toInt(), item.StatesID);
        EXPECT_EQ(item.Chart->StatesID, item.StatesID);
        EXPECT_EQ(added.value("ProductID").toInt(), item.ProductID);
        EXPECT_GT(item.ProductID, 0);
        if (expectedProducts[i] > 0) {
            EXPECT_EQ(item.ProductID, expectedProducts[i]);
        }
        charts << item.StatesID;
    }
    // A set drops duplicates, so three entries prove that no two added items share a chart row.
    EXPECT_EQ(charts.size(), 3);
    EXPECT_EQ(Row("States", "StateID", Order().Items[2]->StatesID).value("State1Text").toString(),
              "Hone");
    // The glue was added without stages. It still gets a chart row, with an empty text in it and
    // not null.
    const QSqlRecord empty = Row("States", "StateID", Order().Items[3]->StatesID);
    EXPECT_EQ(empty.value("State1Text").toString(), "");
    EXPECT_FALSE(empty.value("State1Text").isNull());
    const QSqlRecord glue = Row("Products", "ProductID", Order().Items[3]->ProductID);
    EXPECT_EQ(glue.value("OrderCode").toString(), "GLUE");
    EXPECT_EQ(glue.value("CategoryID").toInt(), tools_);
    // The new product takes the currency from the order in memory, at its full 60 characters,
    // although the order's own row holds 50.
    EXPECT_EQ(glue.value("PriceCurrency1").toString(), QString(60, 'c'));
    EXPECT_EQ(Scalar("select count(*) from OrderItems where ProductID<=0").toInt(), 0);
}

TEST_F(UpdateExistingOrderTest, StageDefinitionsAreWrittenOnlyIntoALoadedChartRow)
{
    // The order starts with Ordered, Made and Shipped. A chart argument of 0 or -1 must leave
    // these as they are, even though the stages in memory were changed.
    const struct {
        const char* name;
        int loadedChart; // 1: the order's own row
        int stages;      // the chart's stages after the edit
        QStringList stored;
    } cases[] = {
        {"lowered", 1, 2, {"Received", "Made", ""}},
        {"raised", 1, 4, {"Received", "Made", "Shipped", "Extra"}},
        {"chart row 0", 0, 2, {"Ordered", "Made", "Shipped"}},
        {"chart row -1", -1, 2, {"Ordered", "Made", "Shipped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = StoreOrder(true);
        Edit(order);
        const int chart = Order().MasterStatesID;
        TGraphicalStateChart& edited = *Order().Chart;
        edited.Stages[0]->Text = "Received";
        // Can only shorten the chart: min(3, 2) gives 2, and min(3, 4) gives 3, to which the
        // raised case then adds its fourth stage.
        edited.Stages.resize(std::min(edited.Stages.size(), std::size_t(c.stages)));
        if (c.stages > 3)
            edited.AddStage("Extra", false, false, false, false, false, "", 0, 0);

        ASSERT_TRUE(UpdateExistingOrder(Order(), Log(), c.loadedChart > 0 ? chart : c.loadedChart));

        // Lowering to two stages must blank the third text. For n = 4, value(3) lies past the end
        // of a three-entry list and gives an empty string, which is what an unused stage holds.
        const QSqlRecord row = Row("States", "StateID", chart);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(row.value(QString("State%1Text").arg(n)).toString(), c.stored.value(n - 1))
                << n;
            // The completion columns are never written.
            EXPECT_EQ(row.value(QString("State%1Completed").arg(n)).toInt(), n <= 3 ? 1 : 0);
        }
    }
}

TEST_F(UpdateExistingOrderTest, ARemovedItemsChartRowIsKeptWhileAnotherRowUsesIt)
{
    const struct {
        const char* name;
        // Runs after the order is stored and before it is loaded, so the edit starts with the
        // sharing in place.
        std::function<void(int Order, int Chart)> share;
        bool kept;
    } cases[] = {
        {"its own", [](int, int) {}, false},
        {"another item's too",
         [this](int, int Chart) {
             // Points the nails at the saw's chart row, so deleting it with the saw would leave
             // the nails without a chart.
             Exec("update OrderItems set StatesID=:c where OrderItemsID=:i",
                  {{"c", Chart}, {"i", nailItem_}});
         },
         true},
        {"another order's chart",
         [](int, int Chart) {
             // Here the row is used as an order's main chart, so the check has to cover
             // Quillmark.MasterStatesID as well as the items.
             AddTestOrder({{"MasterStatesID", Chart}});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = StoreOrder(false);
        const int chart = Row("OrderItems", "OrderItemsID", sawItem_).value("StatesID").toInt();
        c.share(order, chart);
        Edit(order);
        RemoveItem(sawItem_);

        ASSERT_TRUE(UpdateExistingOrder(Order(), Log(), LoadedChart()));

        EXPECT_FALSE(Exists("OrderItems", "OrderItemsID", sawItem_));
        // The item row goes in each case; the chart row goes only when nothing else points to it.
        EXPECT_EQ(Exists("States", "StateID", chart), c.kept);
    }
}

TEST_F(UpdateExistingOrderTest, ARemovalThatCannotBeReadStoresNothing)
{
    const int order = StoreOrder(false);
    Edit(order);
    // A valid change next to the unreadable log line. It must not be stored either, which the
    // snapshot shows.
    Order().OrderName = "Changed";
    // The text after the colon is not a number, so there is no row key to delete by.
    Log() << "Remove OrderItemID: x";
    const auto before = Snapshot();
    // Queued before the call, as the answer to the message the failure brings up.
    answerer_.Answer(mrOK);

    EXPECT_FALSE(UpdateExistingOrder(Order(), Log(), LoadedChart()));

    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Remove OrderItemID: x"));
}

// A trigger that refuses one of the edit's writes.
struct Refusal {
    // Becomes part of the test's name through the generator below, so it must be made of letters
    // and digits, without spaces.
    const char* name;
    // The part of the statement between the trigger's name and its body: when it fires, and on
    // which table or column.
    const char* trigger;
    // The stock store tells no database reason: the system's text stands for it.
    const char* reason = "refused here";
};
// GoogleTest finds this by argument type and prints the name for a parameter, so it must stay in
// the same namespace as Refusal.
void PrintTo(const Refusal& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class UpdateExistingOrderFailureTest : public UpdateExistingOrderTest,
                                       public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpdateExistingOrderFailureTest, RollsBackEverythingAndKeepsTheStepOpenForAnotherFinish)
{
    const int order = StoreOrder(true);
    Edit(order);
    // The edit comes before Summary(), which builds the step once for this run.
    MakeEdit();
    TfrmCompleteOrder& step = Summary();
    ASSERT_TRUE(step.btnFinish->isEnabled());
    // Both pictures are taken after the edit and before Finish: the rows as stored, and the keys
    // as the wizard holds them.
    const auto before = Snapshot();
    const QStringList keys = MemoryKeys();
    // In SQLite, raise(abort) undoes just the statement that fired the trigger and leaves the
    // transaction open. The writes made before it disappear only if the code under test rolls
    // back.
    Exec(QString("create trigger refuse ") + GetParam().trigger +
         " begin select raise(abort, 'refused here'); end");
    // One answer for one message. The second Finish succeeds without asking anything.
    answerer_.Answer(mrOK);

    step.btnFinish->click();

    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(
        "The changes to the Order could not be saved, so none of them was stored. It is still "
        "open: select Finish to try again."))
        << answerer_.Shown()[0].toStdString();
    EXPECT_TRUE(answerer_.Shown()[0].contains(GetParam().reason));
    EXPECT_TRUE(step.isVisible());
    // Still 0, so the dialog has not been finished and the user can try again.
    EXPECT_EQ(step.result(), 0);
    EXPECT_TRUE(step.btnFinish->isEnabled());
    // The added items must be back to their zero keys, or the second Finish could not insert them.
    EXPECT_EQ(MemoryKeys(), keys);
    EXPECT_EQ(Order().Chart->StatesID, Order().MasterStatesID);

    Exec("drop trigger refuse");
    // The same step and the same order in memory, with no reload. This shows that the failed
    // attempt left nothing behind that disturbs the next.
    step.btnFinish->click();

    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_EQ(answerer_.Shown().size(), 1);
    // Three stored items less the saw, plus the chisel and the glue, make 4.
    EXPECT_EQ(RowCount("OrderItems"), 4);
    // The order is completed, so the 4 added chisels leave the stock: 20 - 4 = 16. The hammers
    // went from 2 to 5 but were taken off before, so 10 stays.
    EXPECT_EQ(Stock(chisel_), 16);
    EXPECT_EQ(Stock(hammer_), 10);
    EXPECT_EQ(Row("Customers", "CustomerID", customer_).value("Salutation").toString(), "Dr Lee");
}

// A trigger limited to a column fires when an update names that column, which singles out the
// stage texts, the completion status and the two stock writes. One on a whole table fires on the
// first update, insert or delete there.
INSTANTIATE_TEST_SUITE_P(
    EachWrite, UpdateExistingOrderFailureTest,
    ::testing::Values(Refusal{"CustomerUpdate", "before update on Customers"},
                      Refusal{"OrderUpdate", "before update on Quillmark"},
                      Refusal{"ItemDelete", "before delete on OrderItems"},
                      Refusal{"ChartRowDelete", "before delete on States"},
                      Refusal{"ItemUpdate", "before update on OrderItems"},
                      Refusal{"ChartRowInsert", "before insert on States"},
                      Refusal{"ProductInsert", "before insert on Products"},
                      Refusal{"ItemInsert", "before insert on OrderItems"},
                      Refusal{"StageDefinitions", "before update of State1Text on States"},
                      Refusal{"Status", "before update of OrderCompleted on Quillmark"},
                      Refusal{"ProductStock", "before update of StockLevel on Products",
                              "An error occurred while modifying the Stock Information"},
                      Refusal{
                          "ItemStockMark", "before update of StockDecremented on OrderItems",
                          "An error occurred while modifying the Order Item Stock Information"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A completed order edited, reopened, completed again and copied, the copy completed by a
// tick: every item row's quantity leaves the stock once.
TEST_F(UpdateExistingOrderTest, EachItemLeavesTheStockOnceThroughEditsCopiesAndTicks)
{
    const int order = StoreOrder(true);
    // The date the row is expected to hold. It changes only in the step marked redated, so
    // reopening the order must leave the old date in place.
    TDateTime completedOn = CompletedOn;
    const struct {
        const char* name;
        std::function<void()> edit;
        bool completed;
        bool redated; // completed on the clock's day by this edit
        // Stock expected after the step. The steps build on one another, so these are running
        // totals and the order of the table matters.
        int hammer, nail, chisel;
    } steps[] = {
        {"a kept item's quantity", [this] { Order().Items[0]->Quantity = 7; }, true, false, 10, 50,
         20},
        {"an item added", [this] { AddItem(chisel_, "CHI-1", "Chisel", 4); }, true, false, 10, 50,
         16},
        {"a stage added",
         [this] {
             Order().Chart->AddStage("Invoiced", false, false, false, false, false, "", 0, 0);
         },
         false, false, 10, 50, 16},
        {"an item added to the open order", [this] { AddItem(chisel_, "CHI-1", "Chisel", 1); },
         false, false, 10, 50, 16},
        {"the stage removed again", [this] { Order().Chart->Stages.pop_back(); }, true, true, 10,
         50, 15},
        {"nothing", [] {}, true, false, 10, 50, 15},
    };
    // Each pass loads the order afresh, so a step works on what the one before stored. The fourth,
    // open stage makes the order incomplete, and the chisel added meanwhile waits: the stock stays
    // at 16 until that stage is removed, then drops to 15.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Edit(order);
        s.edit();

        ASSERT_TRUE(UpdateExistingOrder(Order(), Log(), LoadedChart()));

        const QSqlRecord row = Row("Quillmark", "OrderID", order);
        EXPECT_EQ(row.value("OrderCompleted").toInt(), s.completed ? 1 : 0);
        if (s.redated)
            completedOn = Now();
        // An exact comparison, so Now() must give the same value here as it did during the write.
        EXPECT_EQ(row.value("OrderCompletionDate").toDouble(), completedOn);
        EXPECT_EQ(Stock(hammer_), s.hammer);
        EXPECT_EQ(Stock(nail_), s.nail);
        EXPECT_EQ(Stock(chisel_), s.chisel);
        // The saw is untracked, so its stock never moves, whether the order is open or completed.
        EXPECT_EQ(Stock(saw_), 5);
        // Memory follows the rows.
        for (const auto& item : Order().Items)
            EXPECT_EQ(item->StockDecremented, Row("OrderItems", "OrderItemsID", item->OrderItemsID)
                                                      .value("StockDecremented")
                                                      .toInt() != 0)
                << item->OrderItemsID;
    }
    EXPECT_EQ(Scalar("select count(*) from OrderItems where StockDecremented=0").toInt(), 1)
        << "only the untracked saw";

    // A copy: its rows are new and open, whatever the source's marks in memory say.
    Edit(order);
    // The wizard's order itself is inserted as the copy. Its items still carry the marks of the
    // completed source, which must not reach the new rows.
    TOrder& copy = Order();
    copy.InternalOrderNo = "W-00042";
    ASSERT_TRUE(InsertNewOrder(copy, ReadNewOrderFacts(copy, settings_)));
    EXPECT_EQ(Stock(chisel_), 15);
    // Five rows: hammers, saw, nails and the two chisel entries.
    EXPECT_EQ(Scalar("select count(*) from OrderItems where QuillmarkID=:id and "
                     "StockDecremented=0",
                     {{"id", copy.OrderID}})
                  .toInt(),
              5);

    TDatabaseLink link(settings_);
    link.LockIDFile = TempPath("alice.ini");
    const std::unique_ptr<TOrder> stored = Loaded(copy.OrderID);
    // The chart is drawn first, because the point to click is then taken from the last stage's
    // box.
    stored->Chart->DrawChart(300, 0);
    const QPoint last = stored->Chart->Stages.back()->BoxRect.center();
    // A tick on the last stage alone must complete the order, which is when the copy's items leave
    // the stock.
    ASSERT_EQ(TickOrderStage(*stored, link, last.x(), last.y()), TStageTickResult::Ticked);
    EXPECT_TRUE(stored->OrderCompleted);
    // The copy carries the edited quantities: 10 - 7 = 3 hammers, 50 - 3 = 47 nails and 15 - (4 +
    // 1) = 10 chisels.
    EXPECT_EQ(Stock(hammer_), 3);
    EXPECT_EQ(Stock(nail_), 47);
    EXPECT_EQ(Stock(chisel_), 10);
    EXPECT_EQ(Stock(saw_), 5);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(UpdateExistingOrderTest, ACompletedQuotationTakesNothingOffStock)
{
    const int order = StoreOrder(false, true);
    Edit(order, true);
    AddItem(chisel_, "CHI-1", "Chisel", 4);
    // The three stages are replaced by a single one, so one completed stage is enough to complete
    // the quotation.
    Order().Chart->Stages.resize(0);
    Order().Chart->AddStage("Sent", false, false, false, false, false, "", 0, 0);
    // Set directly in the row, because an edit does not write completion columns. The stage in
    // memory stays open, so the completion expected below has to come from the stored row.
    Exec("update States set State1Completed=1 where StateID=:id", {{"id", LoadedChart()}});

    ASSERT_TRUE(UpdateExistingOrder(Order(), Log(), LoadedChart()));

    const QSqlRecord row = Row("Quillmark", "OrderID", order);
    EXPECT_EQ(row.value("OrderCompleted").toInt(), 1);
    EXPECT_EQ(row.value("OrderCompletionDate").toDouble(), Now());
    // Still 20 and 10 although the quotation is completed, and no item is marked as taken off.
    EXPECT_EQ(Stock(chisel_), 20);
    EXPECT_EQ(Stock(hammer_), 10);
    EXPECT_EQ(Scalar("select count(*) from OrderItems where StockDecremented<>0").toInt(), 0);
}

// --- the summary step of an edit ------------------------------------------------------------

TEST_F(UpdateExistingOrderTest, TheEditSummaryListsEachChangedBasicAndCountsTheItemChanges)
{
    // Builds the expected line for a changed field. Value must be passed in already escaped, as in
    // "Oak &amp; Sons".
    const auto gray = [](const char* Label, const QString& Value) {
        return QString("<html><font color=\"clRed\">%1</font><font color=\"clGray\">%2</font>")
            .arg(Label, Value);
    };
    const struct {
        const char* name;
        bool quote;
        std::function<void(TOrder&)> change;
        QStringList children;
    } cases[] = {
        {"nothing", false, [](TOrder&) {}, {}},
        {"every basic of an order",
         false,
         [](TOrder& Order) {
             // Raising the key is enough to be reported as a different customer. That line carries
             // no value.
             Order.CustomerID += 1;
             Order.CompanyName = "Oak & Sons";
             Order.FullName = "Ann <Lee>";
             Order.Salutation = "Dr Lee";
             Order.AccountNumber = "AC-9";
             Order.EmailAddress = "ann@oak.test";
             Order.CustomerOrderNo = "PO-8";
             Order.InternalOrderNo = "W-00099";
             Order.OrderName = "Shelves";
             Order.AuthorisedBy = "Sam";
             Order.OrderDueDate = DateTimeToDays(QDateTime(QDate(2026, 4, 1), QTime(14, 5)));
             Order.OrderCurrency = "€";
             // A different key is enough for a line. The expected delivery method is empty, while
             // the payment method shows the text set below.
             Order.CarrierID += 1;
             Order.DeliveryCost = 7.5;
             Order.PaymentMethodID += 1;
             Order.PaymentMethod = "Cheque";
             // Shown with the order's new currency and the fixture's separators: 1234.5 becomes
             // €1,234.50.
             Order.AdvancePayment = 1234.5;
             Order.OrderNoteEntry = "Ring first";
             Order.OrderDiscount = 12.5;
             Order.DepartmentCode = "D-9";
             // Not compared: a kept item's price, the probability.
             Order.Items[0]->Price = 99;
             Order.QuoteProbability = 10;
         },
         {"<html><font color=\"clRed\">Different Customer selected</font>",
          gray("Company ", "Oak &amp; Sons"), gray("Full Name ", "Ann &lt;Lee&gt;"),
          gray("Salutation ", "Dr Lee"), gray("Account Number ", "AC-9"),
          gray("Email ", "ann@oak.test"), gray("Customer's Order No. ", "PO-8"),
          gray("Customer Order No. ", "W-00099"), gray("Order Description ", "Shelves"),
          gray("Authorised By ", "Sam"), gray("Dispatch date ", "01 Apr 2026 14:05"),
          gray("Order Currency ", "€"), gray("Delivery Method ", ""),
          gray("Delivery Cost ", "€7.50"), gray("Payment Method ", "Cheque"),
          gray("Advance Payment ", "€1,234.50"), gray("Order Note ", "Ring first"),
          gray("Order Discount ", "12.5%"), gray("Department Code ", "D-9")}},
        {"a quotation's numbers",
         true,
         [](TOrder& Order) {
             Order.CustomerReference = "REF-2";
             Order.QuoteNumber = "Q-00009";
             // In quotation mode this field is not compared, so the change must add no line.
             Order.CustomerOrderNo = "ignored";
         },
         {gray("Customer Reference ", "REF-2"), gray("Quotation Number ", "Q-00009")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new order and a new run for each case, so neither changes nor the summary step carry
        // over.
        Edit(StoreOrder(false, c.quote), c.quote);
        c.change(Order());
        TfrmCompleteOrder& step = Summary();

        ASSERT_EQ(step.treeCustomer->topLevelItemCount(), 1);
        QTreeWidgetItem* basics = step.treeCustomer->topLevelItem(0);
        // The heading says Changed exactly when lines are expected below it.
        EXPECT_EQ(basics->text(0), c.children.isEmpty()
                                       ? "<html>Order Basics: <font color=clGray>No changes</font>"
                                       : "<html>Order Basics: <font color=clRed>Changed</font>");
        EXPECT_FALSE(basics->icon(0).isNull());
        QStringList children;
        for (int i = 0; i < basics->childCount(); ++i)
            children << basics->child(i)->text(0);
        EXPECT_EQ(children, c.children);
        // The expanded state is checked only when there are children to show.
        EXPECT_TRUE(basics->isExpanded() || c.children.isEmpty());
        EXPECT_EQ(step.lblFormCaption->text(), c.quote ? "Edit an existing Quotation: Summary"
                                                       : "Edit an existing Order: Summary");
        EXPECT_EQ(step.windowTitle(),
                  c.quote ? "Edit an existing Quotation" : "Edit an existing Order");
        EXPECT_TRUE(step.btnFinish->isEnabled());
    }

    // Items: the lines of the log by kind; a price change alone is none.
    const struct {
        // Two Remove lines and one Add line give Deletions 2 and Additions 1. The removal with key
        // 0 counts here, though it has no row to delete.
        QStringList log;
        QString root;
        QStringList children;
    } items[] = {
        {{}, "<html>Order Items: <font color=clGray>No changes</font>", {}},
        {{"Remove OrderItemID: 7", "Add OrderItem in OrderItemList at: 3", "Remove OrderItemID: 0"},
         "<html>Order Items: <font color=clRed>Changed</font>",
         {"<html>Deletions: <font color=\"clRed\">2</font>",
          "<html>Additions: <font color=\"clRed\">1</font>"}},
        {{"Add OrderItem in OrderItemList at: 3"},
         "<html>Order Items: <font color=clRed>Changed</font>",
         {"<html>Additions: <font color=\"clRed\">1</font>"}},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.log.join(", ").toStdString());
        Edit(StoreOrder(false));
        // The log is replaced while the order's items stay untouched, so the counts can come only
        // from the log.
        Log() = c.log;
        QTreeWidgetItem* root = Summary().treeProducts->topLevelItem(0);
        // topLevelItem gives null for an empty tree, and the lines below use the pointer.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(0), c.root);
        QStringList children;
        for (int i = 0; i < root->childCount(); ++i)
            children << root->child(i)->text(0);
        EXPECT_EQ(children, c.children);
    }
}

TEST_F(UpdateExistingOrderTest, FinishWritesTheEditThenItsPdfCopiesAndOffersAPreview)
{
    // Set before Edit, which builds the run with these settings.
    settings_.PreviewOrderPrintout = true;
    TOrderDocuments documents(settings_);
    const int order = StoreOrder(false);
    Edit(order);
    // Finish writes the PDF copies through this, so it is set before the step is built.
    run_->Documents = &documents;
    MakeEdit();
    TfrmCompleteOrder& step = Summary();
    // Declines the preview, the one question a successful Finish asks with the setting on.
    answerer_.Answer(mrNo);

    step.btnFinish->click();

    EXPECT_EQ(step.result(), mrStepNext);
    EXPECT_FALSE(step.btnFinish->isEnabled());
    EXPECT_EQ(answerer_.Shown(), QStringList({"Would you like to Preview your Customer Order?"}));
    // The file name starts with the internal order number, and the wildcard accepts whatever
    // follows it.
    EXPECT_FALSE(QDir(PdfFolder).entryList({"W-00041*.pdf"}, QDir::Files).isEmpty());
    EXPECT_EQ(Row("States", "StateID", Order().MasterStatesID).value("State1Text").toString(),
              "Received");
    // The edit changes the stored order in place and must not insert a second one.
    EXPECT_EQ(RowCount("Quillmark"), 1);
    // Covers the added items too, whose keys in memory must by now name real rows.
    for (const auto& item : Order().Items)
        EXPECT_TRUE(Exists("OrderItems", "OrderItemsID", item->OrderItemsID));
}

} // namespace
