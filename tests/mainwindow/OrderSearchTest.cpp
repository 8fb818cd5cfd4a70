/*
 * Drives the order search of the main window through its own actions and widgets, then checks the
 * loaded orders, the search controls and the messages shown. Each test starts from the same six
 * records, which the fixture writes straight to the database before making the window reload.
 * Messages are answered from a queue, so a test has to queue its answer before the action that
 * brings the message up. The list of shown messages grows through a test, which is why later
 * checks name earlier messages too or look at the tail alone.
 */
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderListCommands.h"
#include "MainWindowFixture.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "TypedSearches.h"

#include <map>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The tests compare these texts whole, so a change of wording or of a line break in the window's
// messages has to be made here as well.
const QString NoTerm = "Please enter a Search Term before Searching.";
const QString NoOption = "You must select at least 1 Search Option before you can do a Search.";
const QString InProgress =
    "A Search is currently in progress.\r\n\r\nWould you like to start a new Search?";
const QString NotFound = "Quillmark was unable to find any Orders that match your Search Term."
                         "\r\n\r\nThe Search will be aborted.";

// Orders and quotations where "foundry" is found in a memo, an e-mail and an order's
// details, a completed and a cancelled order, all listed newest first, and the window as
// the start leaves it.
class OrderSearchTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so without this check
        // the lines below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        const int customer = AddTestCustomer("Ada Smith", "Smith Tools");
        const auto add = [customer](const char* Name, bool Quote, double Created, double Due,
                                    QVariantMap Columns = {}) {
            // Inserting a map into a map overwrites equal keys, so these four columns win over the
            // same names in Columns; extra columns such as CustomerReference are kept.
            Columns.insert({{"OrderName", Name},
                            {"Quote", int(Quote)},
                            {"OrderCreationDate", Created},
                            {"OrderDueDate", Due}});
            return AddTestOrder(customer, Columns);
        };
        // Creation dates fall from 6 to 1, so newest first gives the names in alphabetical order.
        // The due dates run differently (30, 10, 40, 20, 50, 60), so a sort by due date can be
        // told from one by creation.
        const int anvil = add("Anvil", false, 6, 30);
        const int bellows = add("Bellows", true, 5, 10);
        add("Chisel", false, 4, 40);
        add("Drill", true, 3, 20, {{"CustomerReference", "FOUNDRY-7"}});
        add("Emery", false, 2, 50, {{"OrderCompleted", 1}});
        add("File", false, 1, 60, {{"OrderCancelled", 1}});
        // The three matches each come from a different place and in a different case: this memo
        // for Anvil, the e-mail title for Bellows and the customer reference for Drill. Switching
        // off one search option therefore removes a known order.
        InsertRow("Tasks", {{"OrderID", anvil}, {"TaskShort", "Call the Foundry"}});
        InsertRow("EmailStore", {{"OrderID", bellows}, {"Title", "Your foundry quotation"}});

        // The rows were written without the window knowing, so it has to reload before Listed()
        // can see them.
        window_->EnableCommands(true);
        window_->ReloadOrders();
    }

    // Adds a setting to the base text so that sample orders stay out of the lists, which are
    // compared name by name. The line is appended as it is, so the base text has to end with a
    // line break.
    QByteArray SettingsFileText() const override
    {
        return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
    }

    // Reads the window's loaded orders, not the tree, and keeps their order, so comparisons check
    // sorting too. ExpectTreeShowsList covers the tree.
    QStringList Listed() const
    {
        QStringList names;
        for (const auto& order : window_->Orders)
            names << order->OrderName;
        return names;
    }

    // Setting the text alone starts nothing; the search runs inside trigger(), so its results and
    // messages can be checked as soon as this returns.
    void SearchFor(const QString& Term) const
    {
        window_->txtSearchTerm->setText(Term);
        window_->tbiSearchNow->trigger();
    }

    // The box and the label take turns: the box shows while idle, the label while searching.
    // isHidden() is asked of the widgets because it reports their own state even if a parent is
    // not on screen; for the action, isVisible() is already its own flag.
    void ExpectIdle() const
    {
        EXPECT_FALSE(window_->SearchActive);
        EXPECT_FALSE(window_->txtSearchTerm->isHidden());
        EXPECT_TRUE(window_->lblSearchTerm->isHidden());
        EXPECT_FALSE(window_->tbiCancelSearch->isVisible());
    }

    void ExpectSearching(const QString& Term) const
    {
        EXPECT_TRUE(window_->SearchActive);
        EXPECT_EQ(window_->SearchTerm, Term);
        EXPECT_TRUE(window_->txtSearchTerm->isHidden());
        EXPECT_FALSE(window_->lblSearchTerm->isHidden());
        EXPECT_EQ(window_->lblSearchTerm->text(), Term);
        EXPECT_TRUE(window_->tbiCancelSearch->isVisible());
    }

    // The tree shows what was loaded.
    void ExpectTreeShowsList() const
    {
        EXPECT_FALSE(window_->treePurchaseOrders->isHidden());
        EXPECT_EQ(OrderTreeRows::Count(*window_), int(window_->Orders.size()));
    }

    // A toolbar makes a tool button for a plain action added to it, and a menu is added through
    // its menuAction(), so the button is found by its default action. Returns null if the toolbar
    // has no such button, which callers assert before using it.
    QToolButton* ButtonOf(QToolBar* Toolbar, QMenu* Menu) const
    {
        for (QToolButton* button : Toolbar->findChildren<QToolButton*>())
            if (button->defaultAction() == Menu->menuAction())
                return button;
        return nullptr;
    }

    // The expected lists are in newest-first order, as shown on the first tab with orders and
    // quotations together.
    const QStringList All = {"Anvil", "Bellows", "Chisel", "Drill", "Emery", "File"};
    const QStringList Found = {"Anvil", "Bellows", "Drill"};
};

TEST_F(OrderSearchTest, RefusalsComeInOrderAndLeaveTheListAsItWas)
{
    struct Case {
        const char* Name;
        const char* Term;
        bool OptionsTicked;
        int Tab;
        QString Message;
    };
    // The second case lacks both term and option and expects the message about the term, which
    // fixes the order of the two checks.
    const Case cases[] = {
        {"no term", "", true, 0, NoTerm},
        {"no term and no option", "", false, 2, NoTerm},
        {"no option", "foundry", false, 2, NoOption},
        {"no option on the orders tab", "foundry", false, 1, NoOption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The tab is chosen before the list is noted, because changing tabs reloads it.
        window_->OrderTreeTabs->setCurrentIndex(c.Tab);
        // The menu also holds Search Now, which is not checkable and must be passed over.
        for (QAction* option : window_->tbsSearch->actions())
            if (option->isCheckable())
                option->setChecked(c.OptionsTicked);
        const QStringList before = Listed();
        answerer_.Answer(mrOK);

        SearchFor(c.Term);

        EXPECT_EQ(answerer_.Shown().last(), c.Message);
        EXPECT_EQ(Listed(), before);
        EXPECT_EQ(window_->OrderTreeTabs->currentIndex(), c.Tab);
        EXPECT_EQ(window_->txtSearchTerm->text(), c.Term);
        ExpectIdle();
        ExpectTreeShowsList();
    }
    // Four answers were queued and none is left, so each refusal took exactly one.
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(OrderSearchTest, ASearchFromAnyTabListsTheMatchingOrdersAndQuotations)
{
    for (const int tab : {0, 1, 2}) {
        SCOPED_TRACE(tab);
        // Ends the search of the previous pass, so that the next one starts idle and brings up no
        // question about a search in progress.
        window_->tbiCancelSearch->trigger();
        window_->OrderTreeTabs->setCurrentIndex(tab);

        SearchFor("foundry");

        EXPECT_EQ(Listed(), Found);
        // Whatever tab the search began on, it ends on the first one, since the matches include
        // both an order (Anvil) and quotations (Bellows, Drill).
        EXPECT_EQ(window_->OrderTreeTabs->currentIndex(), 0);
        EXPECT_EQ(window_->LastOrderTreeTab, 0);
        ExpectSearching("foundry");
        ExpectTreeShowsList();
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// Each name in five orders, one for each group of details the search looks in.
TEST_F(OrderSearchTest, ASearchFindsNamesInEveryScriptWithoutRegardToCaseInEveryGroup)
{
    const int neutral = AddTestCustomer("Ann", "Neutral");
    // Maps an order's ID to the name that should find it, since four of the five orders carry the
    // name somewhere other than in OrderName.
    std::map<int, QString> nameOf;
    for (const QString& name : TypedSearchNames()) {
        nameOf[AddTestOrder(neutral, {{"OrderName", name}})] = name;
        nameOf[AddTestOrder(AddTestCustomer("Bo", name), {{"OrderName", "of the customer"}})] =
            name;
        const int memo = AddTestOrder(neutral, {{"OrderName", "of the memo"}});
        InsertRow("Tasks", {{"OrderID", memo}, {"TaskShort", name}});
        const int email = AddTestOrder(neutral, {{"OrderName", "of the e-mail"}});
        InsertRow("EmailStore", {{"OrderID", email}, {"Title", name}});
        const int item = AddTestOrder(neutral, {{"OrderName", "of the item"}});
        AddTestItem(item, AddTestProduct({}, {{"Description", name}}));
        nameOf[memo] = nameOf[email] = nameOf[item] = name;
    }
    // Ticks all five groups explicitly, because an unticked one would leave its order out and the
    // count below five.
    for (QAction* option : {window_->tbiSearchOrderDetails, window_->tbiSearchSupplierDetails,
                            window_->tbiSearchOrderItemDetails, window_->tbiSearchOrderMemos,
                            window_->tbiSearchOrderEmails})
        option->setChecked(true);
    window_->ReloadOrders();

    ExpectTypedSearches([&](const QString& Typed) {
        window_->tbiCancelSearch->trigger();
        // Keeps one answer waiting at most: a search with matches leaves it unused, and the next
        // search then adds no second one.
        if (answerer_.Unanswered() == 0)
            answerer_.Answer(mrOK); // for a search that finds nothing
        SearchFor(Typed);
        std::map<QString, int> found;
        // After a search without matches the window lists all orders again, so the list counts as
        // a result only while the search is active.
        if (window_->SearchActive)
            for (const auto& order : window_->Orders)
                ++found[nameOf.count(order->OrderID) ? nameOf[order->OrderID] : order->OrderName];
        // A name found in all five groups is returned bare. One found in four comes back as "name
        // in 4 of 5 orders", and an unexpected order such as Anvil as "Anvil in 1 of 5 orders", so
        // either makes the comparison fail with a telling text.
        QStringList names;
        for (const auto& [name, orders] : found)
            names << (orders == 5 ? name : name + QString(" in %1 of 5 orders").arg(orders));
        return names;
    });
    // A last search that finds nothing takes the answer kept for one.
    window_->tbiCancelSearch->trigger();
    if (answerer_.Unanswered() == 0)
        answerer_.Answer(mrOK);
    SearchFor("none of the names");
    EXPECT_EQ(answerer_.Shown().last(), NotFound);
}

TEST_F(OrderSearchTest, ASearchThatFindsNothingIsUndone)
{
    // Starts on the third tab to show that undoing the search does not go back there: the first
    // tab stays selected, with its full list, and the box is emptied.
    window_->OrderTreeTabs->setCurrentIndex(2);
    answerer_.Answer(mrOK);

    SearchFor("<b>nothing</b>");

    ASSERT_EQ(answerer_.Shown(), QStringList({NotFound}));
    EXPECT_EQ(Listed(), All);
    EXPECT_EQ(window_->OrderTreeTabs->currentIndex(), 0);
    EXPECT_TRUE(window_->txtSearchTerm->text().isEmpty());
    ExpectIdle();
    ExpectTreeShowsList();
}

TEST_F(OrderSearchTest, SearchNowDuringASearchAsksFirst)
{
    SearchFor("foundry");
    ASSERT_EQ(Listed(), Found);

    // No: the search goes on as it was.
    answerer_.Answer(mrNo);
    window_->tbiSearchNow->trigger();
    EXPECT_EQ(answerer_.Shown(), QStringList({InProgress}));
    EXPECT_EQ(Listed(), Found);
    ExpectSearching("foundry");

    // Yes: the search ends, and the box it leaves empty is refused.
    answerer_.Answer(mrYes);
    // Answers are taken in the order queued: Yes goes to the question, OK to the refusal that
    // follows within the same trigger.
    answerer_.Answer(mrOK);
    window_->tbiSearchNow->trigger();
    EXPECT_EQ(answerer_.Shown(), QStringList({InProgress, InProgress, NoTerm}));
    EXPECT_EQ(Listed(), All);
    EXPECT_TRUE(window_->txtSearchTerm->text().isEmpty());
    ExpectIdle();
    ExpectTreeShowsList();
}

TEST_F(OrderSearchTest, ClearAndANewShowingEndTheSearch)
{
    SearchFor("foundry");
    window_->tbiCancelSearch->trigger();
    EXPECT_EQ(Listed(), All);
    EXPECT_TRUE(window_->txtSearchTerm->text().isEmpty());
    EXPECT_TRUE(window_->SearchTerm.isEmpty());
    ExpectIdle();
    ExpectTreeShowsList();

    SearchFor("foundry");
    // Called directly, as if the window were shown again; the search has to end without a
    // question.
    window_->FormShow();
    EXPECT_TRUE(window_->txtSearchTerm->text().isEmpty());
    ExpectIdle();
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(OrderSearchTest, OptionsAndSortsDuringASearchKeepIt)
{
    SearchFor("foundry");

    // Most overdue first: the same orders in another order.
    window_->SortItems[1]->trigger();
    // By due date: Bellows 10, Drill 20, Anvil 30.
    EXPECT_EQ(Listed(), QStringList({"Bellows", "Drill", "Anvil"}));
    // Back to newest first, which the comparison with Found further down relies on.
    window_->SortItems[0]->trigger();

    // Triggering a checkable action toggles it and, unlike setChecked(), runs its command. Anvil
    // matches through its memo alone, so it drops out until the second trigger.
    window_->tbiSearchOrderMemos->trigger();
    EXPECT_EQ(Listed(), QStringList({"Bellows", "Drill"}));
    window_->tbiSearchOrderMemos->trigger();
    EXPECT_EQ(Listed(), Found);
    ExpectSearching("foundry");

    // Nothing left to look in: an empty list, still searching, nothing said.
    for (QAction* option : {window_->tbiSearchSupplierDetails, window_->tbiSearchOrderDetails,
                            window_->tbiSearchOrderItemDetails, window_->tbiSearchOrderMemos,
                            window_->tbiSearchOrderEmails})
        option->trigger();
    EXPECT_TRUE(Listed().isEmpty());
    ExpectSearching("foundry");
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // A new search ends this one, then wants a term and an option.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    window_->tbiSearchNow->trigger();
    EXPECT_EQ(Listed(), All);
    // The options are still unticked from above, so with a term given the refusal is now about the
    // option.
    answerer_.Answer(mrOK);
    SearchFor("foundry");
    EXPECT_EQ(answerer_.Shown(), QStringList({InProgress, NoTerm, NoOption}));
    EXPECT_EQ(Listed(), All);
    ExpectIdle();
}

TEST_F(OrderSearchTest, TheToolbarsHoldTheListsControlsAndRunTheSearch)
{
    QToolBar* list = window_->tbOrdersList;
    QToolBar* search = window_->tbSearchOrdersList;
    EXPECT_TRUE(list->actions().contains(window_->tbiShowCompletedOrders));
    EXPECT_TRUE(list->actions().contains(window_->tbiShowCancelledOrders));
    EXPECT_TRUE(list->actions().contains(window_->tbiShowSampleOrders));
    ASSERT_NE(ButtonOf(list, window_->tbsMenuSort), nullptr);
    EXPECT_TRUE(search->isAncestorOf(window_->txtSearchTerm));
    EXPECT_TRUE(search->isAncestorOf(window_->lblSearchTerm));
    EXPECT_TRUE(search->actions().contains(window_->tbiCancelSearch));
    QToolButton* fullSearch = ButtonOf(search, window_->tbsSearch);
    ASSERT_NE(fullSearch, nullptr);
    EXPECT_EQ(fullSearch->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(window_->tbsSearch->actions().contains(window_->tbiSearchNow));

    // Both toolbars above the tabs, with the commands that need a database.
    QLayout* panel = window_->panPurchaseOrderTree->layout();
    for (QToolBar* toolbar : {list, search}) {
        // Asks whether the toolbar would show if the window did, so the result does not depend on
        // the window being on screen.
        EXPECT_TRUE(toolbar->isVisibleTo(window_.get()));
        EXPECT_LT(panel->indexOf(toolbar), panel->indexOf(window_->OrderTreeTabs));
        window_->EnableCommands(false);
        EXPECT_FALSE(toolbar->isEnabled());
        // Enabled again before the next pass, and for the key presses and clicks below, which
        // disabled widgets would ignore.
        window_->EnableCommands(true);
        EXPECT_TRUE(toolbar->isEnabled());
    }

    // Enter in the box and a click on Full Search both run Search Now.
    answerer_.Answer(mrOK);
    // The box is still empty here, so Enter brings up the refusal, which proves that the key
    // reaches the command.
    QTest::keyClick(window_->txtSearchTerm, Qt::Key_Return);
    EXPECT_EQ(answerer_.Shown(), QStringList({NoTerm}));
    window_->txtSearchTerm->setText("foundry");
    QTest::keyClick(window_->txtSearchTerm, Qt::Key_Return);
    EXPECT_EQ(Listed(), Found);
    window_->tbiCancelSearch->trigger();
    window_->txtSearchTerm->setText("foundry-7");
    // With MenuButtonPopup a click on the button's main part triggers its action instead of
    // opening the menu. The longer term matches Drill's reference "FOUNDRY-7" and nothing else.
    fullSearch->click();
    EXPECT_EQ(Listed(), QStringList({"Drill"}));
    ExpectSearching("foundry-7");

    // The six search controls go off and on together (Clear is shown while searching).
    const auto enabled = [&] {
        // Seven values for six controls, as the Full Search menu action and its toolbar button are
        // both asked.
        return QList<bool>{window_->txtSearchTerm->isEnabled(),
                           window_->tbiCancelSearch->isEnabled(),
                           window_->tbsSearch->menuAction()->isEnabled(),
                           fullSearch->isEnabled(),
                           window_->lblOrderTreeFindFast->isEnabled(),
                           window_->txtOrderTreeFindFast->isEnabled(),
                           window_->btnOrderTreeSearch->isEnabled()};
    };
    window_->DisableSearchControls();
    // The parentheses matter: they make seven equal elements, where braces would be read as a list
    // of elements.
    EXPECT_EQ(enabled(), QList<bool>(7, false));
    window_->EnableSearchControls();
    EXPECT_EQ(enabled(), QList<bool>(7, true));
}

TEST_F(OrderSearchTest, ClickingTheSelectedTabDoesNotReload)
{
    const int customer = AddTestCustomer("Bo", "Bo Ltd");
    AddTestOrder(customer, {{"OrderName", "Gouge"}, {"OrderCreationDate", 7.0}});
    // Gouge is in the database but not yet loaded, so a reload would show it. The tab change is
    // reported for the tab already selected, and the list must stay as it was.
    OrderTreeTabsChange(*window_, 0);
    EXPECT_EQ(Listed(), All);

    window_->OrderTreeTabs->setCurrentIndex(2);
    EXPECT_EQ(Listed(), QStringList({"Bellows", "Drill"}));
    AddTestOrder(customer, {{"OrderName", "Hammer"}, {"Quote", 1}, {"OrderCreationDate", 8.0}});
    OrderTreeTabsChange(*window_, 2);
    EXPECT_EQ(Listed(), QStringList({"Bellows", "Drill"}));
    // The call that skips the reload must still leave the tab bar usable.
    EXPECT_TRUE(window_->OrderTreeTabs->isEnabled());

    window_->OrderTreeTabs->setCurrentIndex(0);
    // A real change of tab does reload, and both additions appear, newest first: Hammer at 8,
    // Gouge at 7, ahead of Anvil at 6.
    EXPECT_EQ(Listed().mid(0, 2), QStringList({"Hammer", "Gouge"}));
}

TEST_F(OrderSearchTest, HideItemsAreRefusedWhileSampleOrdersAreOffered)
{
    const QString howToRemove =
        "\r\n\r\nTo remove the Sample Orders, uncheck the \"View Sample Orders\" button above the "
        "Orders List on the main interface.\r\n\r\nIf that option is not displayed, select the "
        "Tools->Options menu option, then uncheck the \"Sample Orders\" checkbox in the General "
        "tab.";
    struct Case {
        const char* Name;
        bool SampleOrders;
        THiddenOrders Hidden;
        QStringList Listed;
        QString Message; // empty: none
    };
    const Case cases[] = {
        {"completed",
         false,
         THiddenOrders::Completed,
         QStringList({"Anvil", "Bellows", "Chisel", "Drill", "File"}),
         {}},
        {"cancelled",
         false,
         THiddenOrders::Cancelled,
         QStringList({"Anvil", "Bellows", "Chisel", "Drill", "Emery"}),
         {}},
        {"completed with samples", true, THiddenOrders::Completed, All,
         "You cannot hide Completed Orders while you are displaying Sample Orders." + howToRemove},
        {"cancelled with samples", true, THiddenOrders::Cancelled, All,
         "You cannot hide Cancelled Orders while you are displaying Sample Orders." + howToRemove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The window is shared by all cases, so the flags and buttons a previous case changed are
        // put back first. setChecked() sets the button without triggering its command.
        window_->SampleOrdersCheckbox = c.SampleOrders;
        window_->ShowCompletedOrders = true;
        window_->ShowCancelledOrders = true;
        window_->tbiShowCompletedOrders->setChecked(false);
        window_->tbiShowCancelledOrders->setChecked(false);
        // Messages of earlier cases stay in the list; its length now marks where this case's own
        // begin.
        const QStringList before = answerer_.Shown();
        if (!c.Message.isEmpty())
            answerer_.Answer(mrOK);

        (c.Hidden == THiddenOrders::Completed ? window_->tbiShowCompletedOrders
                                              : window_->tbiShowCancelledOrders)
            ->trigger();

        EXPECT_EQ(answerer_.Shown().mid(before.size()),
                  c.Message.isEmpty() ? QStringList() : QStringList({c.Message}));
        EXPECT_EQ(Listed(), c.Listed);
        // A checked button means hidden, the opposite of the Show flag. When hiding is refused,
        // the flag stays true and the button, which the trigger had just checked, has to be
        // unchecked again.
        const bool completedHidden = !c.SampleOrders && c.Hidden == THiddenOrders::Completed;
        const bool cancelledHidden = !c.SampleOrders && c.Hidden == THiddenOrders::Cancelled;
        EXPECT_EQ(window_->ShowCompletedOrders, !completedHidden);
        EXPECT_EQ(window_->ShowCancelledOrders, !cancelledHidden);
        EXPECT_EQ(window_->tbiShowCompletedOrders->isChecked(), completedHidden);
        EXPECT_EQ(window_->tbiShowCancelledOrders->isChecked(), cancelledHidden);
    }
}

} // namespace
