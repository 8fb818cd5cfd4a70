/*
 * Tests when an order is due for a reminder and how the main window turns due orders into alerts
 * on screen. The rule tests call DueForReminder and ReminderLine on hand-built records, without a
 * window. The window tests store orders first and then call Start, which runs the load timer's
 * handler and so raises the alerts. They then click alerts and read back the selection, what is
 * visible and the orders' ReminderShown flags. Alerts and orders are matched by OrderID, since a
 * reload replaces the order objects while the alerts stay.
 */
#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uTarnwellShow.h"
#include "DesktopAlert.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOverdueReminders.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"

#include <gmock/gmock.h>
#include <optional>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <stdexcept>

namespace {

// 2026-03-15 10:30, the tests' clock, as a day count.
constexpr TDateTime Now = 46096.4375;
// Dates count in days, so Now + 5 + 1.5 * Hour is five days ahead at 10:30 plus 90 minutes, which
// is noon.
constexpr TDateTime Hour = 1.0 / 24;

struct Status {
    bool Quote = false;
    bool Completed = false;
    bool Cancelled = false;
    bool OnHold = false;
    bool HideReminder = false;
};

TOrderRecord RecordOf(const Status& Of, TDateTime Due)
{
    TOrderRecord order;
    order.Quote = Of.Quote;
    order.OrderCompleted = Of.Completed;
    order.OrderCancelled = Of.Cancelled;
    order.OrderOnHold = Of.OnHold;
    order.HideReminder = Of.HideReminder;
    order.OrderDueDate = Due;
    return order;
}

TEST(OverdueReminderRuleTest, DueByKindStatusAndTime)
{
    // An order is due once its due time has passed, a quotation from Period days before that. With
    // a period of 7, a quotation due at Now + 7 - Hour has been due since 9:30 today, while one
    // due at Now + 7 + Hour has to wait until 11:30. Completed, cancelled and on-hold records stay
    // silent even when long past their date.
    const struct Case {
        const char* What;
        Status Of;
        TDateTime Due;
        int Period;
        bool Expected;
    } cases[] = {
        {"order due earlier today", {}, Now - Hour, 7, true},
        {"order due later today", {}, Now + Hour, 7, false},
        {"order due tomorrow, whatever the period", {}, Now + 1, 7, false},
        {"order long overdue", {}, Now - 400, 7, true},
        {"completed order", {.Completed = true}, Now - 400, 7, false},
        {"cancelled order", {.Cancelled = true}, Now - 400, 7, false},
        {"order on hold", {.OnHold = true}, Now - 400, 7, false},
        // Due on the 20th at noon: reminded from the 13th at noon on.
        {"quotation due in five days", {.Quote = true}, Now + 5 + 1.5 * Hour, 7, true},
        {"quotation due in 7 days, later in the day", {.Quote = true}, Now + 7 + Hour, 7, false},
        {"quotation due in 7 days, earlier in the day", {.Quote = true}, Now + 7 - Hour, 7, true},
        {"quotation past its due date", {.Quote = true}, Now - 5, 7, true},
        {"quotation with no reminder period", {.Quote = true}, Now + Hour, 0, false},
        {"quotation whose reminder is hidden",
         {.Quote = true, .HideReminder = true},
         Now - 5,
         7,
         false},
        {"completed quotation", {.Quote = true, .Completed = true}, Now - 5, 7, false},
        {"cancelled quotation", {.Quote = true, .Cancelled = true}, Now - 5, 7, false},
        {"quotation on hold", {.Quote = true, .OnHold = true}, Now - 5, 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DueForReminder(RecordOf(c.Of, c.Due), Now, c.Period), c.Expected) << c.What;
}

// Quote picks the pair of numbers and UseInternalOrderNumber picks one of the pair: W-1 or PO-7
// for an order, Q-3 or REF-9 for a quotation. All four are filled in, so a wrong choice shows up
// in the text.
TEST(OverdueReminderRuleTest, LineNamesTheNumberTheSettingShows)
{
    TOrderRecord order;
    order.OrderName = "Oak shelves";
    order.InternalOrderNo = "W-1";
    order.CustomerOrderNo = "PO-7";
    order.QuoteNumber = "Q-3";
    order.CustomerReference = "REF-9";
    const struct Case {
        bool Quote;
        bool UseInternalOrderNumber;
        const char* Expected;
    } cases[] = {
        {false, true, "W-1 - Oak shelves"},
        {false, false, "PO-7 - Oak shelves"},
        {true, true, "Q-3 - Oak shelves"},
        {true, false, "REF-9 - Oak shelves"},
    };
    for (const Case& c : cases) {
        order.Quote = c.Quote;
        EXPECT_EQ(ReminderLine(order, c.UseInternalOrderNumber), c.Expected)
            << "quote " << c.Quote << ", internal " << c.UseInternalOrderNumber;
    }
}

// The window of a returning user whose orders the test adds before the start raises the
// reminders.
class OverdueRemindersTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
    }

    // The check follows the base TearDown, so a DesktopAlert still among the top-level widgets has
    // survived the fixture's own clean-up.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<DesktopAlert*>(widget)) << "an alert outlived its window";
    }

    // Name and Due win over entries for the same columns in Columns, because inserting a whole map
    // into a QMap replaces existing keys. Returns the key of the new order.
    int AddOrder(const QString& Name, TDateTime Due, QVariantMap Columns = {}) const
    {
        Columns.insert({{"OrderName", Name}, {"OrderDueDate", Due}});
        return AddTestOrder(customer_, Columns);
    }

    // Calls the timer's handler directly, so no test has to wait for the timer. The date format is
    // set first because the alert headers show the due date in it. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Start()
    {
        window_->DisplayDateFormat = "yyyy-mm-dd";
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    TOverdueReminders& Reminders() const { return *window_->OverdueReminders; }

    // The messages of the alerts on screen, the order alerts in the order raised, then the
    // summary.
    QStringList OnScreen() const
    {
        QStringList shown;
        if (!window_->OverdueReminders)
            return shown;
        // A dismissed alert can remain in OrderAlerts, so being listed is not enough and
        // visibility decides.
        for (const TOrderAlert& entry : Reminders().OrderAlerts)
            if (entry.Alert->isVisible())
                shown << entry.Alert->message();
        if (Reminders().OverdueOrderAlert && Reminders().OverdueOrderAlert->isVisible())
            shown << Reminders().OverdueOrderAlert->message();
        return shown;
    }

    DesktopAlert& AlertOf(int OrderID) const
    {
        for (const TOrderAlert& entry : Reminders().OrderAlerts)
            if (entry.OrderID == OrderID)
                return *entry.Alert;
        // A reference has to be returned, so a miss has nothing to give back: the failure is
        // recorded with the order's key, and the throw then ends the test.
        ADD_FAILURE() << "no alert for order " << OrderID;
        throw std::runtime_error("no alert");
    }

    static void ClickMessage(DesktopAlert& Alert)
    {
        // Clicks halfway across and 12 pixels above the bottom edge: an alert 300 wide and 80 high
        // is hit at (150, 68).
        QTest::mouseClick(&Alert, Qt::LeftButton, {},
                          QPoint(Alert.width() / 2, Alert.height() - 12));
    }

    static void ClickClose(DesktopAlert& Alert)
    {
        QTest::mouseClick(Alert.findChild<QToolButton*>("btnClose"), Qt::LeftButton);
    }

    // Looks the order up by its key on each call, so after a reload this is the flag of the newly
    // loaded object. The order must be among those loaded.
    bool Reminded(int OrderID) const { return window_->OrderByID(OrderID)->ReminderShown; }

    // The key is read from column 0, whichever column is current; -1 means that no row is current.
    int SelectedNodeKey() const
    {
        const QModelIndex row = window_->treePurchaseOrders->currentIndex();
        return row.isValid() ? row.siblingAtColumn(0).data(OrderIDRole).toInt() : -1;
    }

    void Select(int OrderID) const { ASSERT_TRUE(window_->SelectOrderNode(OrderID)); }

    int customer_ = 0;
};

TEST_F(OverdueRemindersTest, RaisesAnAlertForEachDueOrder)
{
    // Now - 1 falls on 14 March and Now + 3 on 18 March, hence the dates in the headers. The
    // quotation is raised three days early, while the order due in an hour is not raised yet.
    const int late = AddOrder("Late shelves", Now - 1, {{"InternalOrderNo", "W-1"}});
    const int quote = AddOrder("Quoted desk", Now + 3,
                               {{"Quote", 1}, {"QuoteNumber", "Q-2"}, {"CustomerReference", "R"}});
    const int later = AddOrder("Later today", Now + Hour, {{"InternalOrderNo", "W-3"}});
    window_->UseInternalOrderNumber = true;
    Start();

    EXPECT_THAT(OnScreen(),
                testing::UnorderedElementsAre("W-1 - Late shelves", "Q-2 - Quoted desk"));
    EXPECT_EQ(AlertOf(late).header(), "Customer Order Reminder - 2026-03-14");
    EXPECT_EQ(AlertOf(quote).header(), "Quotation Reminder - 2026-03-18");
    EXPECT_TRUE(Reminded(late));
    EXPECT_TRUE(Reminded(quote));
    EXPECT_FALSE(Reminded(later));
}

TEST_F(OverdueRemindersTest, TenDueOrdersGetTenAlertsAndElevenOneSummary)
{
    for (int i = 1; i <= 10; ++i)
        AddOrder(QString("Order %1").arg(i), Now - i);
    Start();
    EXPECT_EQ(OnScreen().size(), 10);
    EXPECT_FALSE(Reminders().OverdueOrderAlert);

    // The ten earlier orders are still stored, so the new window finds eleven due. That they count
    // again shows that a reminder raised in one window does not silence the next.
    AddOrder("Order 11", Now - 11);
    CreateAndShow();
    Start();
    EXPECT_TRUE(Reminders().OrderAlerts.empty());
    // An ASSERT, because the lines below dereference the summary alert.
    ASSERT_EQ(OnScreen(), QStringList{"You have 11 Overdue Orders."});
    EXPECT_EQ(Reminders().OverdueOrderAlert->header(), "11 Overdue Orders.");
    // Under the summary the orders have no alerts of their own, yet each one still has to be
    // marked as reminded.
    for (const auto& order : window_->Orders)
        EXPECT_TRUE(order->ReminderShown) << order->OrderName.toStdString();

    ClickMessage(*Reminders().OverdueOrderAlert);
    EXPECT_TRUE(OnScreen().isEmpty());
}

// Two orders share their number and two have none: each click goes by its order's key.
TEST_F(OverdueRemindersTest, ClickSelectsTheOrderOfTheAlert)
{
    const int orders[] = {AddOrder("First", Now - 2, {{"InternalOrderNo", "W-1"}}),
                          AddOrder("Second", Now - 1, {{"InternalOrderNo", "W-1"}}),
                          AddOrder("Third", Now - 1), AddOrder("Fourth", Now - 1)};
    Start();
    int stillShown = 4;
    for (const int order : orders) {
        // Another order is selected before each click, so the selection has to move for the checks
        // to pass.
        Select(order == orders[0] ? orders[1] : orders[0]);
        ClickMessage(AlertOf(order));
        EXPECT_EQ(window_->CurrentOrder->OrderID, order);
        EXPECT_EQ(SelectedNodeKey(), order);
        EXPECT_FALSE(AlertOf(order).isVisible());
        // Dismissing an alert clears the flag again, here by a click on the message and in the
        // next test by the close button.
        EXPECT_FALSE(Reminded(order));
        EXPECT_EQ(OnScreen().size(), --stillShown);
    }
}

TEST_F(OverdueRemindersTest, CloseDismissesTheAlertAndKeepsTheSelection)
{
    const int first = AddOrder("First", Now - 2);
    const int second = AddOrder("Second", Now - 1);
    Start();
    Select(first);
    ClickClose(AlertOf(second));
    EXPECT_FALSE(AlertOf(second).isVisible());
    EXPECT_FALSE(Reminded(second));
    EXPECT_EQ(window_->CurrentOrder->OrderID, first);
    EXPECT_TRUE(AlertOf(first).isVisible());
}

// The orders the alerts were raised for are freed by a reload; the alerts stay on screen.
TEST_F(OverdueRemindersTest, ClickAfterAReloadFindsTheOrderLoadedNow)
{
    const int kept = AddOrder("Kept", Now - 2, {{"CustomerOrderNo", "PO-1"}});
    const int searchedAway = AddOrder("Searched away", Now - 1, {{"CustomerOrderNo", "PO-2"}});
    Start();

    struct Case {
        const char* What;
        bool Search;
        int Clicked;
        bool Selected;
    };
    const Case cases[] = {
        {"reload", false, kept, true},
        {"search that leaves the order out", true, searchedAway, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The term is set in both cases but may count only while SearchActive is on: the plain
        // reload must still load the order named "Searched away", which is selected next.
        window_->SearchActive = c.Search;
        window_->SearchTerm = "Kept";
        window_->ReloadOrders();
        Select(kept == c.Clicked ? searchedAway : kept);
        // Taken after the reload, so it points to an order that is loaded now. When the clicked
        // order was searched away, both this pointer and the node must stay as they are.
        const TOrder* current = window_->CurrentOrder;
        const int node = SelectedNodeKey();

        ClickMessage(AlertOf(c.Clicked));
        EXPECT_FALSE(AlertOf(c.Clicked).isVisible());
        if (c.Selected) {
            EXPECT_EQ(window_->CurrentOrder->OrderID, c.Clicked);
            EXPECT_EQ(SelectedNodeKey(), c.Clicked);
        } else {
            EXPECT_EQ(window_->CurrentOrder, current);
            EXPECT_EQ(SelectedNodeKey(), node);
        }
    }
}

TEST_F(OverdueRemindersTest, CloseAfterAReloadTouchesNoFreedOrder)
{
    const int order = AddOrder("Late", Now - 1);
    Start();
    window_->ReloadOrders();
    ClickClose(AlertOf(order));
    EXPECT_FALSE(AlertOf(order).isVisible());
    EXPECT_FALSE(Reminded(order));
}

TEST_F(OverdueRemindersTest, ALaterPassRaisesTheDismissedAgainAndKeepsTheRest)
{
    const int dismissed = AddOrder("Dismissed", Now - 2);
    const int shown = AddOrder("Shown", Now - 1);
    Start();
    // Keeps the address of the alert itself, to tell the same alert from a new one with the same
    // text.
    const DesktopAlert* kept = &AlertOf(shown);
    ClickClose(AlertOf(dismissed));

    window_->OverdueReminders->ShowOverdueReminders();
    // Two entries and not three: the alert raised again must not be listed beside the dismissed
    // one.
    ASSERT_EQ(Reminders().OrderAlerts.size(), 2u);
    EXPECT_EQ(&AlertOf(shown), kept);
    EXPECT_TRUE(AlertOf(dismissed).isVisible());
    EXPECT_TRUE(Reminded(dismissed));
}

TEST_F(OverdueRemindersTest, NothingIsRaisedWhenSwitchedOffOrAModalWindowIsOpen)
{
    const int order = AddOrder("Late", Now - 1);
    // Each round leaves one reason for silence: with modal false the setting is off, with modal
    // true the setting is on and a modal scope is open.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal window open" : "alerts switched off");
        CreateAndShow();
        window_->EnableOverdueOrderReminderAlerts = modal;
        {
            // The scope lasts until the inner block ends, so it covers Start and is gone before
            // the checks.
            std::optional<TModalFormScope> scope;
            if (modal)
                scope.emplace();
            Start();
        }
        EXPECT_TRUE(OnScreen().isEmpty());
        EXPECT_FALSE(Reminded(order));
    }
}

} // namespace
