/*
 * Switches the sample orders on and off through ToggleSampleOrders and compares the database, the
 * remembered settings, the order list and the PDF folder before and after. Adding the set stores
 * its row keys in the Demo members of the settings, and a later removal works from those keys. The
 * tests therefore cover both directions, rows that the user mixed with the set, and keys that
 * belong to another database. Most removal and failure tests take a text snapshot of the tables
 * with TableRows, so a single changed row shows up. Bob's link supplies the competing lock.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uSampleOrders.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "PdfTools.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

// The sample orders switched on and off on a database shared with Bob: the rows written as
// one set, shown in the order list with their PDF copies, and removed again without taking
// anything of the user's.
namespace {

// Every table the set writes to but Sellers (the seller row stays, as the user's name).
const QStringList SampleTables = {"Customers",  "Categories", "Products", "Quillmark",
                                  "OrderItems", "Tasks",      "States"};

class SampleOrdersTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        MainWindowFixture::StartWindow();
        // The deferred start is run by hand and finished before the folder is shared, so it cannot
        // fall in the middle of a toggle.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        ShareDatabase();
    }

    // The user ticked or unticked "View Sample Orders".
    void Toggle()
    {
        // The tick changes before the handler runs, as it does when a user clicks a checkable
        // item. Since setChecked does not emit triggered, the handler is called directly.
        window_->tbiShowSampleOrders->setChecked(!window_->tbiShowSampleOrders->isChecked());
        ToggleSampleOrders(*window_);
    }

    // Each remembered key of one list, in the order of the set.
    std::vector<int> Remembered(std::initializer_list<int TSettings::*> Members) const
    {
        std::vector<int> keys;
        // Pointers to members let one helper read any choice of the numbered settings, in the
        // order the caller lists them.
        for (int TSettings::*member : Members)
            keys.push_back(window_.get()->*member);
        return keys;
    }
    // Returns the first column of the query as integers. The result keeps the query's order, so
    // statements compared with Remembered need an order by.
    static std::vector<int> Keys(const QString& Sql)
    {
        std::vector<int> keys;
        QSqlQuery query = Exec(Sql);
        while (query.next())
            keys.push_back(query.value(0).toInt());
        return keys;
    }

    // Orders are found by their order number and quotations by their quote number. With no match
    // the test is marked failed but goes on with the first order, so the list must not be empty
    // when this is called.
    const TOrder& OrderNumbered(const QString& InternalOrQuoteNumber) const
    {
        for (const auto& order : window_->Orders)
            if (order->InternalOrderNo == InternalOrQuoteNumber ||
                order->QuoteNumber == InternalOrQuoteNumber)
                return *order;
        ADD_FAILURE() << InternalOrQuoteNumber.toStdString();
        return *window_->Orders.front();
    }

    static QStringList PdfCopies(const QString& Number)
    {
        // The hyphen after the number keeps a longer number out: sample-W0-01 does not pick up
        // files of sample-W0-011.
        return QDir(PdfFolder).entryList({Number + "-*.pdf"}, QDir::Files);
    }

    // Times is the total since the test began, not since the last call, because the audit rows add
    // up: 1 after adding, 2 after adding and removing.
    void ExpectSampleLockUsed(int Times) const
    {
        ExpectReleased();
        EXPECT_EQ(Scalar("select count(*) from Audit where Detail='Sample Orders'").toInt(), Times);
        EXPECT_EQ(NoticedAction(), "Sample Orders");
    }
};

TEST_F(SampleOrdersTest, TheSetIsWrittenWithItsKeysAndShownInTheOrderList)
{
    // The starter database has a category of its own.
    const int starterCategories = RowCount("Categories");
    Toggle();

    // Streaming the windows' texts makes an unexpected message readable in the failure output.
    EXPECT_TRUE(answerer_.Shown().isEmpty()) << answerer_.Shown().join("|").toStdString();
    EXPECT_TRUE(window_->DemoEntryAdded);
    EXPECT_TRUE(window_->tbiShowSampleOrders->isChecked());
    ExpectSampleLockUsed(1);

    // Categories are counted on top of the starter rows; the other tables are expected to hold
    // nothing but the set.
    const std::pair<const char*, int> counts[] = {
        {"Customers", 3},  {"Categories", starterCategories + 4},
        {"Products", 5},   {"Quillmark", 3},
        {"OrderItems", 6}, {"Tasks", 7}};
    for (const auto& [table, rows] : counts)
        EXPECT_EQ(RowCount(table), rows) << table;

    // The products with their categories, default charts and stock.
    QSqlQuery products = Exec(
        "select OrderCode, Price, TrackStock, StockLevel, CategoryName, DefaultStateID from "
        "Products join Categories on Categories.CategoryID=Products.CategoryID order by ProductID");
    // Each product becomes one line of code, price, stock flag, stock level, category and chart.
    // The chart keys are only known at run time, so they are replaced by chart1 or chart2 before
    // the comparison.
    QStringList catalogue;
    while (products.next())
        catalogue << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(products.value(0).toString(), products.value(1).toString())
                         .arg(products.value(2).toInt())
                         .arg(products.value(3).toInt())
                         .arg(products.value(4).toString())
                         .arg(products.value(5).toInt() == window_->DemoStateID1   ? "chart1"
                              : products.value(5).toInt() == window_->DemoStateID2 ? "chart2"
                                                                                   : "other");
    EXPECT_EQ(catalogue,
              QStringList(
                  {"XY-P400 399 1 17 Televisions chart1", "XY-T400 369 1 8 Televisions chart1",
                   "XY-S550 199 1 22 DVD Players chart2", "XY-SP700 149 1 3 Video Recorders chart2",
                   "XZ-TVR 99.95 0 0 Service Repairs chart2"}));

    // Every key is remembered, in the order of the set.
    using S = TSettings;
    // Both sides are ordered lists, so a key stored in the wrong numbered member fails even when
    // the set of keys is right.
    EXPECT_EQ(Remembered({&S::DemoCustomerID1, &S::DemoCustomerID2, &S::DemoCustomerID3}),
              Keys("select CustomerID from Customers order by CustomerID"));
    EXPECT_EQ(Remembered({&S::DemoCategoryID1, &S::DemoCategoryID2, &S::DemoCategoryID3,
                          &S::DemoCategoryID4}),
              Keys("select CategoryID from Categories where CategoryName in ('Televisions', "
                   "'DVD Players', 'Video Recorders', 'Service Repairs') order by CategoryID"));
    EXPECT_EQ(Remembered({&S::DemoProductID1, &S::DemoProductID2, &S::DemoProductID3,
                          &S::DemoProductID4, &S::DemoProductID5}),
              Keys("select ProductID from Products order by ProductID"));
    EXPECT_EQ(Remembered({&S::DemoOrderID1, &S::DemoOrderID2, &S::DemoOrderID3}),
              Keys("select OrderID from Quillmark order by OrderID"));
    // Read through the orders rather than from States, which also proves that chart n belongs to
    // order n.
    EXPECT_EQ(Remembered({&S::DemoStateID1, &S::DemoStateID2, &S::DemoStateID3}),
              Keys("select MasterStatesID from Quillmark order by OrderID"));
    EXPECT_EQ(Remembered({&S::DemoOrderItemID1, &S::DemoOrderItemID2, &S::DemoOrderItemID3,
                          &S::DemoOrderItemID4, &S::DemoOrderItemID5, &S::DemoOrderItemID6}),
              Keys("select OrderItemsID from OrderItems order by OrderItemsID"));
    EXPECT_EQ(Remembered({&S::DemoTaskItemID1, &S::DemoTaskItemID2, &S::DemoTaskItemID3,
                          &S::DemoTaskItemID4, &S::DemoTaskItemID5, &S::DemoTaskItemID6,
                          &S::DemoTaskItemID7}),
              Keys("select TaskID from Tasks order by TaskID"));

    // Each item has a chart row of its own, none of them an order's.
    EXPECT_EQ(RowCount("States"), 9);
    // Six different keys for six items means that no two items share a chart, so progress on one
    // cannot show on another.
    EXPECT_EQ(Scalar("select count(distinct StatesID) from OrderItems").toInt(), 6);
    EXPECT_EQ(Scalar("select count(*) from OrderItems join Quillmark on "
                     "OrderItems.StatesID=Quillmark.MasterStatesID")
                  .toInt(),
              0);

    // The list: the first order overdue, the quotation open and valid, their totals.
    ASSERT_EQ(OrderTreeRows::Count(*window_), 3);
    // What one listed order should show: its status picture, its number of items, its gross total
    // and its count of memos.
    struct TShown {
        const char* Number;
        int Picture;
        std::size_t Items;
        double Gross;
        int Memos;
    };
    // The rows agree with the table counts above: 2 + 3 + 1 items make 6, and 3 + 1 + 3 memos make
    // 7.
    for (const TShown& shown :
         {TShown{"sample-W0-01", 2, 2, 3244.175, 3}, TShown{"sample-Q0-01", 5, 3, 760, 1},
          TShown{"sample-W0-02", 0, 1, 99.95, 3}}) {
        const TOrder& order = OrderNumbered(shown.Number);
        EXPECT_EQ(TfrmMainQML::OrderStatusPicture(order, Now()), shown.Picture) << shown.Number;
        EXPECT_EQ(order.Items.size(), shown.Items) << shown.Number;
        // The first total, 3244.175, has three decimals, so the stored total must not be rounded
        // to pence; the tolerance only absorbs floating-point error.
        EXPECT_NEAR(order.GrossTotal, shown.Gross, 1e-6) << shown.Number;
        EXPECT_EQ(
            Scalar("select count(*) from Tasks where OrderID=:id", {{"id", order.OrderID}}).toInt(),
            shown.Memos)
            << shown.Number;
        EXPECT_EQ(order.SellerName, "Tess Tester");
        EXPECT_FALSE(PdfCopies(shown.Number).isEmpty()) << shown.Number;
    }

    // The copies are whole documents of the orders as stored.
    const QStringList copies = PdfCopies("sample-W0-01");
    // The size limit catches an empty or cut-off file even where no PDF tools are installed.
    for (const QString& copy : copies)
        EXPECT_GE(QFileInfo(PdfFolder + copy).size(), 2048) << copy.toStdString();
    // The text can only be read with the external tools; without them this check is left out and
    // the rest still counts.
    if (HavePdfTools()) {
        EXPECT_TRUE(PdfToolOutput("pdftotext", {PdfFolder + copies.first(), "-"})
                        .contains("Panasonic PKX-400"));
    }
}

TEST_F(SampleOrdersTest, TheSecondRunRemovesTheSetAndTheUsersRowsStay)
{
    // A customer, category and product of the user's, so that the removal has more than the
    // set around it.
    const int chairs = AddTestCategory("Chairs");
    AddTestProduct("CH-1", {{"CategoryID", chairs}});
    AddTestCustomer("Ann Oak", "Oak Ltd");
    // Taken after the user's rows exist and before the set is added, so equality later means that
    // the set is gone and these rows are untouched.
    const QString before = TableRows(SampleTables);

    Toggle();
    ASSERT_TRUE(window_->DemoEntryAdded);
    Toggle();

    EXPECT_TRUE(answerer_.Shown().isEmpty()) << answerer_.Shown().join("|").toStdString();
    EXPECT_EQ(TableRows(SampleTables), before);
    EXPECT_FALSE(window_->DemoEntryAdded);
    EXPECT_FALSE(window_->tbiShowSampleOrders->isChecked());
    EXPECT_TRUE(window_->Orders.empty());
    EXPECT_EQ(OrderTreeRows::Count(*window_), 0);
    // One lock for adding and one for removing.
    ExpectSampleLockUsed(2);
}

// The set contains a customer of this name. The existing row is taken instead of a duplicate,
// which is why the count is 3 and not 4, and its key is remembered like that of a newly written
// row.
TEST_F(SampleOrdersTest, AnExistingCustomerIsUsedAndRemovedWithTheSet)
{
    const int hayes = AddTestCustomer("Robert Hayes (sample)", "Lone Star Home Cinema Inc.",
                                      {{"EmailAddress", "r.hayes@example.com"}});

    Toggle();
    EXPECT_EQ(RowCount("Customers"), 3);
    EXPECT_EQ(window_->DemoCustomerID2, hayes);
    EXPECT_EQ(Scalar("select CustomerID from Quillmark where QuoteNumber='sample-Q0-01'").toInt(),
              hayes);

    Toggle();
    // The row that was there before the set is deleted too, since its key is among the remembered
    // ones.
    EXPECT_EQ(RowCount("Customers"), 0);
}

// Rows of the set survive here when a row of the user's depends on them, and the dependency is
// followed one step further. The user's item uses product 3, XY-S550, so that product stays, and
// its category DVD Players stays because the product needs it.
TEST_F(SampleOrdersTest, TheRemovalKeepsWhatTheUserAddedToTheSetOrUsesOfIt)
{
    // The starter categories, read before the set exists; the one surviving category of the set is
    // appended further down.
    std::vector<int> categories = Keys("select CategoryID from Categories order by CategoryID");
    Toggle();
    const int order = AddTestOrder(window_->DemoCustomerID1, {{"InternalOrderNo", "W-00001"}});
    AddTestItem(order, window_->DemoProductID3);
    // Listed as a colleague's order is once the update check has read the list again.
    window_->ReloadOrders();
    // A memo the user wrote on an order of the set. It has to outlive that order, unlike the
    // edited memo below, whose key is remembered.
    const int memo = InsertRow(
        "Tasks", {{"OrderID", window_->DemoOrderID1}, {"TaskShort", "Ring before delivery"}});
    // A memo of the set the user edited goes with the set.
    Exec("update Tasks set TaskShort='Edited' where TaskID=:id",
         {{"id", window_->DemoTaskItemID1}});

    Toggle();

    EXPECT_FALSE(window_->DemoEntryAdded);
    // The expected keys are read from the settings after the removal, so the check also relies on
    // those members keeping their values.
    EXPECT_EQ(Keys("select CustomerID from Customers"), std::vector<int>{window_->DemoCustomerID1});
    EXPECT_EQ(Keys("select ProductID from Products"), std::vector<int>{window_->DemoProductID3});
    // Appending keeps the list sorted, because the set's category was inserted after the starter
    // rows and has a higher key.
    categories.push_back(window_->DemoCategoryID2);
    EXPECT_EQ(Keys("select CategoryID from Categories order by CategoryID"), categories);
    // The three orders of the set are gone, although a memo of the user's was attached to the
    // first.
    EXPECT_EQ(Keys("select OrderID from Quillmark"), std::vector<int>{order});
    EXPECT_EQ(RowCount("OrderItems"), 1);
    EXPECT_EQ(Keys("select TaskID from Tasks"), std::vector<int>{memo});
    ASSERT_EQ(window_->Orders.size(), 1u);
    EXPECT_EQ(window_->Orders.front()->OrderID, order);
}

// A remembered key is not enough to delete a row: the row must also be recognisable as part of the
// set. Here the keys all point at real rows with other contents, and nothing may be removed.
TEST_F(SampleOrdersTest, AfterAChangeOfDatabaseTheRememberedKeysRemoveNothingOfTheUsers)
{
    // The keys remembered for another database's set are those of the user's rows here,
    // none of which any other row uses but the memo's order.
    const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
    const int category = AddTestCategory("Chairs");
    const int product = AddTestProduct("CH-1");
    // The hardest case: this order even has a number from the set, and still has to stay.
    const int order =
        AddTestOrder({{"InternalOrderNo", "sample-W0-01"}, {"CustomerOrderNo", "PO-77"}});
    const int quotation = AddTestOrder({{"Quote", 1}, {"QuoteNumber", "Q-00001"}});
    const int memo = InsertRow("Tasks", {{"OrderID", order}, {"TaskShort", "Call"}});
    window_->DemoEntryAdded = true;
    window_->DemoCustomerID2 = customer;
    window_->DemoCategoryID1 = category;
    window_->DemoProductID1 = product;
    window_->DemoOrderID1 = order;
    window_->DemoOrderID2 = quotation;
    window_->DemoTaskItemID1 = memo;
    // The tick is made to agree with DemoEntryAdded, so that the toggle below unticks it and runs
    // as a removal.
    window_->tbiShowSampleOrders->setChecked(true);
    const QString before = TableRows(SampleTables);

    Toggle();

    EXPECT_TRUE(answerer_.Shown().isEmpty()) << answerer_.Shown().join("|").toStdString();
    EXPECT_EQ(TableRows(SampleTables), before);
    // The set counts as removed although no row was deleted, so the stale keys are not tried
    // again.
    EXPECT_FALSE(window_->DemoEntryAdded);
    EXPECT_FALSE(window_->tbiShowSampleOrders->isChecked());
}

// A write refused half-way leaves nothing of the set; the state stays as it was.
TEST_F(SampleOrdersTest, AFailureHalfWayLeavesNothing)
{
    // Trigger is the part of the create trigger statement that names the refused write; Message is
    // the start of the text the user must see.
    struct TCase {
        const char* Trigger;
        const char* Message;
        bool Added; // the set is there before the run
    };
    const TCase cases[] = {
        {"before insert on Tasks", "An Error occurred while adding the New Task.", false},
        {"before insert on OrderItems", "An Error occurred while adding the New Order Item.",
         false},
        {"before delete on Categories", "An error occurred while deleting the Category", true},
        {"before delete on Quillmark", "An error occurred while Deleting the Order.", true},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Trigger);
        // Brings the window to the state the case starts from. Since a failed run must leave the
        // state alone, this adds the set just once, before the third case.
        if (test.Added != window_->DemoEntryAdded)
            Toggle();
        ASSERT_EQ(window_->DemoEntryAdded, test.Added);
        // The remembered keys must go back together with the rows, or they would point at rows
        // that were never kept.
        const int firstOrder = window_->DemoOrderID1;
        // In SQLite raise(abort) undoes only the statement that fired the trigger and leaves the
        // transaction open. Earlier writes of the set disappear only if the application rolls back
        // itself.
        Exec(QStringLiteral("create trigger Refuse %1 begin select raise(abort, 'refused'); end")
                 .arg(test.Trigger));
        // Sellers is included here, unlike in the other snapshots: a failed run may not leave even
        // the seller row behind.
        const QString before = TableRows(SampleTables + QStringList{"Sellers"});
        // Covers both directions: a failed addition leaves no new copy, and a failed removal
        // deletes none.
        const QStringList pdfs = QDir(PdfFolder).entryList(QDir::Files);
        const std::size_t shown = answerer_.Shown().size();

        answerer_.Answer(mrOK);
        Toggle();

        ASSERT_EQ(answerer_.Shown().size(), shown + 1);
        EXPECT_TRUE(answerer_.Shown().back().startsWith(test.Message))
            << answerer_.Shown().back().toStdString();
        // The database's own reason has to reach the user along with the application's sentence.
        EXPECT_TRUE(answerer_.Shown().back().contains("refused"));
        EXPECT_EQ(TableRows(SampleTables + QStringList{"Sellers"}), before);
        EXPECT_EQ(QDir(PdfFolder).entryList(QDir::Files), pdfs);
        EXPECT_EQ(window_->DemoEntryAdded, test.Added);
        // Toggle has already flipped the tick, so the handler must put it back after the failure.
        EXPECT_EQ(window_->tbiShowSampleOrders->isChecked(), test.Added);
        EXPECT_EQ(window_->DemoOrderID1, firstOrder);
        ExpectReleased();
        // The next case creates a trigger of the same name, and its preparing toggle must be able
        // to write.
        Exec("drop trigger Refuse");
    }
}

// The refusal comes before any write: one message names Bob and his action, and the tick that
// Toggle set is taken back.
TEST_F(SampleOrdersTest, ALockHeldByAColleagueChangesNothing)
{
    ASSERT_TRUE(bob_->link.LockDatabase(true, "Edit an Order", false, false));
    const QString before = TableRows(SampleTables);

    answerer_.Answer(mrOK);
    Toggle();

    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].contains("Bob\nEdit an Order"));
    EXPECT_EQ(TableRows(SampleTables), before);
    EXPECT_FALSE(window_->DemoEntryAdded);
    EXPECT_FALSE(window_->tbiShowSampleOrders->isChecked());
    // Bob's lock is still his to release after the refused toggle.
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);
}

} // namespace
