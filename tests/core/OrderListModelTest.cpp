/*
 * These tests drive an order list model, and the filter stacked on it, through opening, inserting,
 * taking, editing, resetting, formatting and searching. The fixture fills the model with three
 * orders before each test, while two Qt model testers watch the signals of model and filter and
 * write objections to Qt's log. A message handler installed for the fixture's lifetime gathers
 * those lines in one static list, which is emptied in SetUp and has to be empty still in TearDown.
 * A test can therefore fail on a wrongly announced change although its own expectations hold.
 */
#include "core/uClasses.h"
#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "IsolatedText.h"

#include <gtest/gtest.h>
#include <memory>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

namespace {

// The model checker's complaints, gathered from Qt's log while a test runs.
class ModelCheckLog {
public:
    // The install call returns the handler it replaces. It is kept for the destructor to put back;
    // until then messages are not passed on to it.
    ModelCheckLog() { previous_ = qInstallMessageHandler(&ModelCheckLog::Collect); }
    ~ModelCheckLog() { qInstallMessageHandler(previous_); }
    // A copy's destructor would put the previous handler back while the original was still
    // collecting.
    ModelCheckLog(const ModelCheckLog&) = delete;
    ModelCheckLog& operator=(const ModelCheckLog&) = delete;

    // Qt takes a plain function as handler, with no object to go with it, so the list has to be
    // static. It outlives the fixture and must be cleared between tests.
    static QStringList& Failures()
    {
        static QStringList failures;
        return failures;
    }

private:
    static void Collect(QtMsgType Type, const QMessageLogContext&, const QString& Text)
    {
        // The testers report as warnings. Everything above or beside debug level is kept too, so
        // an unrelated Qt warning during a test also fails it.
        if (Type != QtDebugMsg)
            Failures() << Text;
    }

    QtMessageHandler previous_ = nullptr;
};

// Item keys are the order's ID times ten plus the position counted from 1: order 1 with two items
// gets 11 and 12, coded C11 and C12. Keys stay distinct between orders for up to ten items each.
std::unique_ptr<TOrder> MakeOrder(int OrderID, const QString& Customer,
                                  const QStringList& Items = {})
{
    auto order = std::make_unique<TOrder>();
    order->OrderID = OrderID;
    order->FullName = Customer;
    order->CompanyName = Customer + " Ltd";
    order->InternalOrderNo = QString("W-%1").arg(OrderID);
    order->OrderCurrency = "£";
    int key = OrderID * 10;
    for (const QString& description : Items) {
        // The item gets the order's plain address. Moving the unique_ptr later leaves the order
        // where it is in memory, so that address stays good.
        auto item = std::make_unique<TOrderItem>(order.get());
        item->OrderItemsID = ++key;
        item->Quantity = 2;
        item->OrderCode = "C" + QString::number(key);
        item->Description = description;
        order->Items.push_back(std::move(item));
    }
    return order;
}

// Order 2 has no items, which gives the tests a row that cannot be opened.
TOrderList ThreeOrders()
{
    TOrderList orders;
    orders.push_back(MakeOrder(1, "Ann Oak", {"Lamp", "Desk"}));
    orders.push_back(MakeOrder(2, "Bo Elm"));
    orders.push_back(MakeOrder(3, "Cy Ash", {"Chair"}));
    return orders;
}

// Reads top-level rows through the general model interface, so the same helper serves the model
// and the filter.
QStringList Keys(const QAbstractItemModel& Rows)
{
    QStringList keys;
    for (int row = 0; row < Rows.rowCount(); ++row)
        keys << Rows.index(row, 0).data(OrderIDRole).toString();
    return keys;
}

class OrderListModelTest : public ::testing::Test {
protected:
    // The checks open orders themselves; the checker only watches what opening announces.
    OrderListModelTest()
    {
        // Set while the model is still empty. Left on, the tester would fetch item rows itself and
        // the checks for an unopened order would fail.
        modelCheck_.setUseFetchMore(false);
        filterCheck_.setUseFetchMore(false);
    }

    void SetUp() override
    {
        // Cleared before the orders are set, so that complaints about the reset itself count
        // against the test.
        ModelCheckLog::Failures().clear();
        model_.ResetOrders(ThreeOrders());
    }

    void TearDown() override
    {
        EXPECT_TRUE(ModelCheckLog::Failures().isEmpty())
            << ModelCheckLog::Failures().join('\n').toStdString();
    }

    // The declaration order matters: the log is in place before the testers are built and goes
    // last, the filter needs the model, and the testers need both. Destruction runs the other way
    // round.
    ModelCheckLog log_;
    TOrderListModel model_;
    TOrderListFilter filter_{model_};
    QAbstractItemModelTester modelCheck_{&model_,
                                         QAbstractItemModelTester::FailureReportingMode::Warning};
    QAbstractItemModelTester filterCheck_{&filter_,
                                          QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(OrderListModelTest, ItemRowsAreMadeWhenAnOrderIsFirstOpened)
{
    const QModelIndex first = model_.index(0, 0);
    // The order claims children while its row count is still 0, which lets a view offer to open it
    // before any item row exists.
    EXPECT_TRUE(model_.hasChildren(first));
    EXPECT_EQ(model_.rowCount(first), 0);
    ASSERT_TRUE(model_.canFetchMore(first));
    model_.fetchMore(first);
    EXPECT_FALSE(model_.canFetchMore(first));
    ASSERT_EQ(model_.rowCount(first), 2);
    const QModelIndex desk = model_.index(1, 0, first);
    EXPECT_EQ(desk.parent(), first);
    // Desk is the second item of order 1, so its key is 1 * 10 + 2 = 12, and its search text joins
    // quantity, code and description.
    EXPECT_EQ(desk.data(OrderItemIDRole).toInt(), 12);
    EXPECT_EQ(desk.data(SearchTextRole).toString(), "2 x C12, Desk");
    EXPECT_EQ(model_.OrderAt(desk), model_.Orders()[0].get());
    EXPECT_EQ(model_.ItemAt(desk), model_.Orders()[0]->Items[1].get());

    // An order without items never opens.
    const QModelIndex second = model_.index(1, 0);
    EXPECT_FALSE(model_.hasChildren(second));
    model_.fetchMore(second);
    EXPECT_EQ(model_.rowCount(second), 0);
}

TEST_F(OrderListModelTest, ListedUnlistedAndChangedOrdersAreAnnouncedAndFoundByKey)
{
    const QModelIndex third = model_.index(2, 0);
    model_.fetchMore(third);
    // A persistent index follows its row when rows above it move; a plain index would be out of
    // date after the insert below.
    const QPersistentModelIndex chair = model_.index(0, 0, third);

    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);

    TOrder* listed = model_.InsertOrder(1, MakeOrder(7, "Di Yew", {"Rug"}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Keys(model_), QStringList({"1", "7", "2", "3"}));
    EXPECT_EQ(model_.OrderByID(7), listed);
    // Order 3 stood in row 2, and the insert at row 1 pushes it to row 3. The lookup by key has to
    // follow, as does the parent of the opened item.
    EXPECT_EQ(model_.RowOf(3), 3);
    EXPECT_EQ(chair.parent().row(), 3);
    EXPECT_EQ(chair.data(SearchTextRole).toString(), "2 x C31, Chair");

    // Ownership passes to the caller, so the order is still readable after its row has gone.
    const std::unique_ptr<TOrder> taken = model_.TakeOrder(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->OrderID, 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(Keys(model_), QStringList({"7", "2", "3"}));
    EXPECT_EQ(model_.OrderByID(1), nullptr);
    EXPECT_EQ(model_.TakeOrder(1), nullptr);
    // With row 0 taken, order 3 is back in row 2, and the index stored in the order itself must
    // agree.
    EXPECT_EQ(model_.Orders()[2]->ListIndex, 2);

    // The opened order's items changed: its rows are made again from them.
    TOrder& edited = *model_.OrderByID(3);
    edited.Items.clear();
    for (const char* description : {"Stool", "Bench"}) {
        auto item = std::make_unique<TOrderItem>(&edited);
        item->Description = description;
        edited.Items.push_back(std::move(item));
    }
    edited.FullName = "Cy Ashford";
    model_.OrderChanged(edited);
    const QModelIndex row = model_.IndexOf(3);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model_.rowCount(row), 2);
    // The old item row must be gone, not reused for Stool, or the persistent index would still be
    // valid.
    EXPECT_FALSE(chair.isValid());
    EXPECT_TRUE(model_.index(1, 0, row).data().toString().contains("Bench"));
    EXPECT_TRUE(row.data().toString().contains("Cy Ashford"));

    model_.ResetOrders({});
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_EQ(model_.OrderByID(3), nullptr);
}

TEST_F(OrderListModelTest, CellsShowTheOrderAsTheSettingsWriteIt)
{
    // The fields are set directly on the order without telling the model, so the expectations
    // below hold only if cells are built when asked for.
    model_.Orders()[0]->NetTotal = 1234.5;
    model_.Orders()[0]->HasOpenMemos = true;
    model_.Orders()[0]->CustomerOrderNo = "PO-9";
    const QModelIndex first = model_.index(0, 0);
    EXPECT_EQ(first.siblingAtColumn(OrderTreeColumn::Order).data().toString(),
              "<html><font color=\"clNavy\">" + Isolated("W-1") +
                  "</font><br><font color=clGray>£1,234.50</font>");
    EXPECT_TRUE(first.siblingAtColumn(OrderTreeColumn::MemoImage)
                    .data()
                    .toString()
                    .contains("\"Outstanding\""));
    EXPECT_EQ(first.data(SearchTextRole).toString(), "Ann Oak\nAnn Oak Ltd");

    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    // One signal covers the whole change, and the index taken earlier must stay usable. In the
    // mask, comma and dot only mark places; the characters shown come from Separators, so 1234.5
    // becomes 1.234,50.
    model_.SetFormats({.UseInternalOrderNumber = false,
                       .TotalsFormat = "#,##0.00",
                       .PriceFormat = "0.000",
                       .Separators = {.decimal = u',', .thousands = u'.'}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(first.siblingAtColumn(OrderTreeColumn::Order).data().toString(),
              "<html><font color=\"clNavy\">" + Isolated("PO-9") +
                  "</font><br><font color=clGray>£1.234,50</font>");
}

TEST_F(OrderListModelTest, TheQuickFindKeepsOrdersWhoseCustomerOrItemsHoldTheTerm)
{
    struct Case {
        const char* Term;
        QStringList Orders;
        int ItemsOfFirst; // item rows shown under the first order found
    };
    const Case cases[] = {
        {"desk", {"1"}, 1},          // an item: its order, and of its items only that one
        {"ELM", {"2"}, 0},           // the customer, regardless of case
        {"ltd", {"1", "2", "3"}, 0}, // every customer; no item holds it
        {"nothing", {}, 0},
        {"  ", {"1", "2", "3"}, 2}, // blank: all, with every item made so far
    };
    // No order is opened here, yet "desk" finds an item row under order 1, so searching has to
    // make item rows. The cases depend on their order: the blank term counts two items because
    // earlier searches made them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        filter_.SetFindText(c.Term);
        EXPECT_EQ(Keys(filter_), c.Orders);
        // With no order found, the index would be invalid and rowCount would count top-level rows
        // instead of items.
        if (!c.Orders.isEmpty()) {
            EXPECT_EQ(filter_.rowCount(filter_.index(0, 0)), c.ItemsOfFirst);
        }
    }

    // Rows come and go under the filter.
    filter_.SetFindText("oak");
    // The model now runs 8, 9, 1, 2, 3. "Oaks Farm" matches "oak" regardless of case and "Pine"
    // does not, which leaves 9 and 1.
    model_.InsertOrder(0, MakeOrder(9, "Oaks Farm"));
    model_.InsertOrder(0, MakeOrder(8, "Pine"));
    EXPECT_EQ(Keys(filter_), QStringList({"9", "1"}));
    model_.TakeOrder(9);
    EXPECT_EQ(Keys(filter_), QStringList({"1"}));
    filter_.SetFindText("");
    EXPECT_EQ(Keys(filter_), QStringList({"8", "1", "2", "3"}));
}

} // namespace
