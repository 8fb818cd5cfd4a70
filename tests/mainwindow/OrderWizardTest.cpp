/*
 * Tests RunOrderWizard from the outside by queueing answers for the dialogs it will open. Answers
 * are queued before the run and used in order, one for each dialog, so a test must queue them in
 * the order the steps and questions appear. Record notes each step while it is open, because the
 * lock and the modal state are gone once the run has ended. The result tells how far a run came:
 * Stopped before the lock was taken, Abandoned under the lock without a stored order, Completed
 * after storing.
 */
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uTarnwellShow.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderWizardCommands.h"
#include "OrderBuilders.h"
#include "orderentry/uCompleteOrder.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QTabBar>
#include <QTreeWidget>
#include <vector>

// The driver of the order wizard: its opening, the loop over the steps' results, what follows
// a stored order and the release. The step forms are answered here as the user would leave
// them; the last step's answer stands in for storing the order.
namespace {

using Command = TOrderWizardCommand;

// A snapshot taken while the step is open. Form serves only to compare identities after the run
// and is not followed, so it does not matter whether the window still exists by then.
struct TShownStep {
    QString Name;
    TWizardModes Modes;
    const QDialog* Form;
    bool ModalOpen;
    bool Locked;
};

class OrderWizardTest : public SharedMainWindowFixture {
protected:
    // The three orders must be in the database before the window loads its list. Their creation
    // dates differ by a day each, 46090 to 46092, which gives them a definite order by date.
    void StartWindow() override
    {
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(customer_, {{"InternalOrderNo", "W-00001"},
                                          {"OrderCreationDate", 46090},
                                          {"MasterStatesID", Chart({"Make", "Ship"})}});
        quote_ = AddTestOrder(customer_, {{"Quote", true},
                                          {"QuoteNumber", "Q-00001"},
                                          {"OrderCreationDate", 46091},
                                          {"MasterStatesID", Chart({"Offer"})}});
        cancelled_ = AddTestOrder(customer_, {{"InternalOrderNo", "W-00002"},
                                              {"OrderCreationDate", 46092},
                                              {"OrderCancelled", true}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->CompanyTel = "01632 960000"; // no question about the firm's details
    }

    // Stores a chart with the given stage names and returns its id for use as MasterStatesID. The
    // columns count from 1: Chart({"Make", "Ship"}) fills State1Text and State2Text. No stage is
    // marked as completed.
    static int Chart(const QStringList& Stages)
    {
        QVariantMap columns;
        for (int i = 0; i < Stages.size(); ++i)
            columns.insert(QStringLiteral("State%1Text").arg(i + 1), Stages[i]);
        return InsertRow("States", columns);
    }

    void Record(QDialog& Dialog)
    {
        auto* step = qobject_cast<TWizardStepForm*>(&Dialog);
        // ASSERT_NE leaves only this function. The answer that called it still returns its result,
        // so the run goes on, but the failure is reported and nothing is added to shown_.
        ASSERT_NE(step, nullptr) << Dialog.objectName().toStdString();
        shown_.push_back({step->objectName(),
                          {step->EditMode, step->CopyMode, step->QuotationMode, step->ConvertMode},
                          step,
                          ModalFormOpen(),
                          window_->LockDepth() > 0});
    }

    // The next step window closes with Result.
    void AnswerStep(int Result)
    {
        // Result is captured by value because the callback runs later, inside RunOrderWizard, when
        // this call has long returned.
        answerer_.AnswerWith([this, Result](QDialog& Dialog) {
            Record(Dialog);
            return Result;
        });
    }

    // The last step stores the wizard's order as a row of these columns.
    void AnswerStored(QVariantMap Columns)
    {
        answerer_.AnswerWith([this, Columns](QDialog& Dialog) {
            Record(Dialog);
            TOrderWizardRun& run = qobject_cast<TfrmCompleteOrder*>(&Dialog)->Run();
            // The steps before were answered without being filled in, so there may be no working
            // set yet. It has to exist before WizardOrder() is followed below. One that a command
            // has already loaded is kept.
            if (!run.frmMainAddAnOrder->WorkingSet)
                run.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
            TOrder& order = *run.WizardOrder();
            order.Quote = Columns.value("Quote").toBool();
            // The new row's id is what ties the wizard's order to the database. The other columns,
            // apart from Quote, are not copied to the working order, so the window can get them
            // only by reading the row.
            order.OrderID = AddTestOrder(customer_, Columns);
            return mrStepNext;
        });
    }

    QStringList ShownNames() const
    {
        QStringList names;
        for (const TShownStep& step : shown_)
            names << step.Name;
        return names;
    }

    int customer_ = 0;
    int order_ = 0;
    int quote_ = 0;
    int cancelled_ = 0;
    std::vector<TShownStep> shown_;
};

// A marker for the results lists, not a dialog result: the test queues AnswerStored for it, and
// that answer closes the step with mrStepNext.
constexpr int Store = -1; // the last step stores the order

} // namespace

TEST_F(OrderWizardTest, NextMovesOnBackMovesBackAndOnlyTheStoredOrderEndsTheRun)
{
    const QString s1 = "frmMainAddAnOrder", s2 = "frmAddASubItem", s3 = "frmSelectOrderTemplate",
                  s4 = "frmCompleteOrder";
    const struct {
        const char* name;
        // One result for each dialog shown. In these lists 6 moves on and 7 goes back. With {6, 1,
        // 0} the first step leads to the second, 1 returns to the first, and 0 there leaves the
        // wizard, so the steps shown are s1, s2, s1.
        std::vector<int> results;
        QStringList shown;
        TOrderWizardEnd end;
    } cases[] = {
        {"Cancel or Back on the first step", {mrStepBack}, {s1}, TOrderWizardEnd::Abandoned},
        {"the first step closed", {mrStepClosed}, {s1}, TOrderWizardEnd::Abandoned},
        {"the last step closed",
         {6, 6, 6, mrStepClosed},
         {s1, s2, s3, s4},
         TOrderWizardEnd::Abandoned},
        {"any other result goes back", {6, 1, 0}, {s1, s2, s1}, TOrderWizardEnd::Abandoned},
        {"Back to the first step and on to the end",
         {6, 7, 6, 6, 6, Store},
         {s1, s2, s1, s2, s3, s4},
         TOrderWizardEnd::Completed},
        {"Back from the last step",
         {6, 6, 6, 7, 6, Store},
         {s1, s2, s3, s4, s3, s4},
         TOrderWizardEnd::Completed},
    };
    ShareDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        // A notice from the case before would otherwise satisfy the check on the action below.
        QFile::remove(NoticeFile());
        // The stored order gets no chart, so no question about a first stage follows and no
        // further answer has to be queued.
        for (int result : c.results)
            result == Store ? AnswerStored({{"InternalOrderNo", "W-00009"}}) : AnswerStep(result);
        // Kept only to compare the address. If the list were read again after an abandoned run,
        // its first entry would be a different object.
        const TOrder* loaded = window_->Orders.front().get();
        // Counted anew for each case, since the orders stored by the completed cases stay in the
        // table.
        const int rows = RowCount("Quillmark");

        EXPECT_EQ(RunOrderWizard(*window_, Command::NewOrder), c.end);

        EXPECT_EQ(ShownNames(), c.shown);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        // A step shown again is the same window, as the user left it.
        for (const TShownStep& step : shown_)
            for (const TShownStep& other : shown_)
                if (step.Name == other.Name) {
                    EXPECT_EQ(step.Form, other.Form);
                }
        for (const TShownStep& step : shown_) {
            // Both were recorded inside the open step. A step shown outside the lock would let a
            // colleague change the data while the user is still entering the order.
            EXPECT_TRUE(step.ModalOpen);
            EXPECT_TRUE(step.Locked);
        }
        ExpectReleased();
        EXPECT_EQ(NoticedAction(), "Add an Order"); // even an abandoned run
        if (c.end == TOrderWizardEnd::Abandoned) {
            EXPECT_EQ(window_->Orders.front().get(), loaded); // not reloaded
            EXPECT_EQ(RowCount("Quillmark"), rows);
        } else {
            EXPECT_EQ(RowCount("Quillmark"), rows + 1);
        }
    }
}

// The user moves and enlarges the first step: every later step, and a step shown again,
// comes up in that place at that size.
TEST_F(OrderWizardTest, EveryStepComesUpWhereTheStepBeforeWasLeft)
{
    const QRect placed(40, 30, 1300, 820);
    // Only the first step is moved. The five answers after it just read their geometry, so they
    // can match solely because the place was handed on.
    answerer_.AnswerWith([&placed](QDialog& Dialog) {
        Dialog.setGeometry(placed);
        return mrStepNext;
    });
    std::vector<QRect> shownAt;
    // Together with the first answer these lead through steps 1, 2, 3, 4, back to 3 and on to 4,
    // where the wizard is closed. The five places noted are therefore those of steps 2, 3, 4, 3
    // and 4, which covers new windows as well as ones shown again.
    for (const int result : {mrStepNext, mrStepNext, mrStepBack, mrStepNext, mrStepClosed})
        answerer_.AnswerWith([&shownAt, result](QDialog& Dialog) {
            shownAt.push_back(Dialog.geometry());
            return result;
        });

    EXPECT_EQ(RunOrderWizard(*window_, Command::NewOrder), TOrderWizardEnd::Abandoned);

    EXPECT_EQ(shownAt, std::vector<QRect>(5, placed));
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(OrderWizardTest, EachCommandGivesItsStepsTheirModes)
{
    // The braces without names follow the member order edit, copy, quotation, convert, so {true,
    // true, false, true} is an edit, a copy and a conversion, but no quotation.
    const TWizardModes none{},
        q{.EditMode = false, .CopyMode = false, .QuotationMode = true, .ConvertMode = false};
    const TWizardModes e{true, false, false, false}, eq{true, false, true, false};
    const TWizardModes ec{true, true, false, false}, c{false, true, false, false};
    const TWizardModes ecv{true, true, false, true}, cv{false, true, false, true};
    const struct {
        Command command;
        int* selected;
        QString step3;
        // The modes expected in steps 1 to 4. They can change on the way: a copy counts as an edit
        // until step 3 and no longer in step 4, and a conversion drops the edit mode already at
        // step 3.
        std::vector<TWizardModes> modes;
    } cases[] = {
        {Command::NewOrder, nullptr, "frmSelectOrderTemplate", {none, none, none, none}},
        {Command::NewQuotation, nullptr, "frmSelectOrderTemplate", {q, q, q, q}},
        {Command::Edit, &order_, "frmSetupProcessChartStages", {e, e, e, e}},
        {Command::Edit, &quote_, "frmSetupProcessChartStages", {eq, eq, eq, eq}},
        {Command::Copy, &order_, "frmSetupProcessChartStages", {ec, ec, ec, c}},
        {Command::Copy,
         &quote_,
         "frmSetupProcessChartStages",
         {{true, true, true, false},
          {true, true, true, false},
          {true, true, true, false},
          {false, true, true, false}}},
        {Command::Convert, &quote_, "frmSelectOrderTemplate", {ecv, ecv, cv, cv}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(int(t.command));
        // The two commands for new entries have no order to select and run with whatever is
        // selected.
        if (t.selected)
            SelectOrder(*t.selected);
        shown_.clear();
        for (int i = 0; i < 3; ++i)
            AnswerStep(mrStepNext);
        // Closing the last step ends the run after all four have been seen, without storing
        // anything that could affect the next case.
        AnswerStep(mrStepClosed);

        EXPECT_EQ(RunOrderWizard(*window_, t.command), TOrderWizardEnd::Abandoned);

        // Must stop the test on failure, because the lines below index the four entries directly.
        ASSERT_EQ(shown_.size(), 4u);
        EXPECT_EQ(shown_[2].Name, t.step3);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step + 1);
            EXPECT_EQ(shown_[step].Modes.EditMode, t.modes[step].EditMode);
            EXPECT_EQ(shown_[step].Modes.CopyMode, t.modes[step].CopyMode);
            EXPECT_EQ(shown_[step].Modes.QuotationMode, t.modes[step].QuotationMode);
            EXPECT_EQ(shown_[step].Modes.ConvertMode, t.modes[step].ConvertMode);
        }
        ExpectReleased();
    }
}

// Goes through the reasons for which a command ends before it holds the lock: nothing selected,
// the wrong kind of order, a list that is out of date, and a lock held by a colleague. In each the
// user gets one message, answered with OK, and no step opens.
TEST_F(OrderWizardTest, TheOpeningStopsBeforeTheLockWithoutAStep)
{
    ShareDatabase();
    // No selection for copy and convert; an order is not converted.
    window_->treePurchaseOrders->clearSelection();
    OrderTreeRows::Unselect(*window_);
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunOrderWizard(*window_, Command::Copy), TOrderWizardEnd::Stopped);
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunOrderWizard(*window_, Command::Convert), TOrderWizardEnd::Stopped);
    SelectOrder(order_);
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunOrderWizard(*window_, Command::Convert), TOrderWizardEnd::Stopped);
    // Compared here, before the two further messages below, whose wording this test leaves open.
    EXPECT_EQ(answerer_.Shown(),
              QStringList({"Please select an Order first.", "Please select an Order first.",
                           "You have selected an Order which does not require conversion."}));

    // Another user's change: the list is read again and the command stops.
    window_->LastOrdersLoadTime -= 1;
    ASSERT_TRUE(bob_->link.LockDatabase(false, "Edit an Order", false, false));
    bob_->link.UnlockDatabase(true);
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunOrderWizard(*window_, Command::NewOrder), TOrderWizardEnd::Stopped);

    // A refused lock is not released by the command.
    ASSERT_TRUE(bob_->link.LockDatabase(false, "Options", false, false));
    answerer_.Answer(mrOK);
    EXPECT_EQ(RunOrderWizard(*window_, Command::NewQuotation), TOrderWizardEnd::Stopped);
    // bob still holds the lock. Had the refused command released it, the file would be gone and
    // bob's own release below would not report rrReleased.
    EXPECT_TRUE(QFile::exists(LockFile()));
    EXPECT_EQ(bob_->link.UnlockDatabase(false), rrReleased);

    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}

// The refusal comes after the lock is taken, unlike the ones in the test above. That is why the
// run ends as Abandoned and not as Stopped, and why a notice is written although no step was
// shown.
TEST_F(OrderWizardTest, EditRefusesACancelledOrderUnderTheLockAndTellsColleagues)
{
    ShareDatabase();
    SelectOrder(cancelled_);
    answerer_.Answer(mrOK);

    EXPECT_EQ(RunOrderWizard(*window_, Command::Edit), TOrderWizardEnd::Abandoned);

    EXPECT_EQ(answerer_.Shown(),
              QStringList("You cannot edit orders that have been Cancelled.  Please restore "
                          "this order first by selecting 'Restore this Order...' from the "
                          "Orders menu."));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(NoticedAction(), "Edit an Order");
    ExpectReleased();
}

TEST_F(OrderWizardTest, TheCommandsTabGivesWayToAllFirst)
{
    const struct {
        Command command;
        // The tab before the command and the one expected when the first step opens. A new order
        // may stay on tab 1 but leaves tab 2 for tab 0; a new quotation stays on 2 and leaves 1.
        // The conversion leaves tab 2, since its result is an order.
        int tab;
        int after;
    } cases[] = {
        {Command::NewOrder, 2, 0},     {Command::NewOrder, 1, 1}, {Command::NewQuotation, 1, 0},
        {Command::NewQuotation, 2, 2}, {Command::Convert, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.command));
        window_->OrderTreeTabs->setCurrentIndex(c.tab);
        // Selected after the tab has been set, so that the quotation is the current selection when
        // the command starts.
        if (c.command == Command::Convert)
            SelectOrder(quote_);
        // No case expects -1, so a run that never opens a dialog fails.
        int tabWhenShown = -1;
        answerer_.AnswerWith([&](QDialog&) {
            // Read inside the step, because the switch has to be done by the time the wizard
            // appears, not just by the end of the run.
            tabWhenShown = window_->OrderTreeTabs->currentIndex();
            return mrStepBack;
        });
        RunOrderWizard(*window_, c.command);
        EXPECT_EQ(tabWhenShown, c.after);
    }
}

TEST_F(OrderWizardTest, EmptyFirmDetailsAreOfferedOnceWithEachCommandsQuestion)
{
    const struct {
        Command command;
        int* selected;
        const char* question; // nullptr: none
    } cases[] = {
        {Command::NewOrder, nullptr,
         "It is preferable to enter your own company's details prior to adding a new order.  "
         "Would you like to do this now ?"},
        {Command::NewQuotation, nullptr,
         "It is preferable to enter your own company's details prior to adding a new "
         "Quotation.  Would you like to do this now ?"},
        {Command::Copy, &order_,
         "It is preferable to enter your own company's details prior to copying.  Would you "
         "like to do this now ?"},
        {Command::Convert, &quote_,
         "It is preferable to enter your own company's details prior to converting a "
         "Quotation to a Customer Order.  Would you like to do this now ?"},
        {Command::Edit, &order_, nullptr},
    };
    ShareDatabase();
    // The hook below enters nothing, so the details stay empty and the question comes up again for
    // the next command.
    window_->CompanyTel.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.command));
        if (c.selected)
            SelectOrder(*c.selected);
        int optionsShown = 0;
        // Stands in for the options window. It must be opened at page 0 and under the lock. It
        // leaves 3 behind, as a user who turned the page would, to show that the page is set back
        // to 0 afterwards.
        const TOrderWizardHooks hooks{.ShowOptions = [&] {
            ++optionsShown;
            EXPECT_EQ(window_->OptionsStartPage, 0);
            EXPECT_GT(window_->LockDepth(), 0);
            window_->OptionsStartPage = 3;
        }};
        // Neither the page the options open at nor the one the hook leaves. For Edit, which asks
        // nothing, it must still be 2 at the end.
        window_->OptionsStartPage = 2;
        // The question comes before the first step, so its answer has to be queued first.
        if (c.question)
            answerer_.Answer(mrYes);
        AnswerStep(mrStepBack);
        // Shown() keeps growing through the whole test, so each case looks only at what was added
        // after this point: the question and one step, or the step alone.
        const int before = int(answerer_.Shown().size());

        RunOrderWizard(*window_, c.command, hooks);

        const QStringList shown = answerer_.Shown().mid(before);
        ASSERT_EQ(shown.size(), c.question ? 2 : 1);
        if (c.question) {
            EXPECT_EQ(shown.front(), c.question);
        }
        EXPECT_EQ(optionsShown, c.question ? 1 : 0);
        EXPECT_EQ(window_->OptionsStartPage, c.question ? 0 : 2);
        EXPECT_EQ(shown_.size(), 1u); // the wizard runs whatever was entered
        shown_.clear();
    }

    // One detail entered is enough.
    window_->CompanyRegNo = "12345";
    AnswerStep(mrStepBack);
    RunOrderWizard(*window_, Command::NewOrder);
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(OrderWizardTest, TheStoredOrderIsSelectedAndItsFirstStageOffered)
{
    const struct {
        const char* name;
        Command command;
        int sort;
        QVariantMap stored;
        QString question;
    } cases[] = {
        {"a new order at the top",
         Command::NewOrder,
         0,
         {{"InternalOrderNo", "W-00010"}, {"OrderCreationDate", 46100}},
         "Would you like to automatically complete the Pack Stage of your order?"},
        // The rebuilt tree keeps the order selected before; the new one shares its number.
        {"a new order sorted by customer",
         Command::NewOrder,
         2,
         {{"InternalOrderNo", "W-00001"}, {"OrderCreationDate", 46100}},
         "Would you like to automatically complete the Pack Stage of your order?"},
        {"a new quotation",
         Command::NewQuotation,
         2,
         {{"Quote", true}, {"QuoteNumber", "Q-00001"}, {"OrderCreationDate", 46100}},
         "Would you like to automatically complete the Pack Stage of your Quotation?"},
        {"a copy",
         Command::Copy,
         3,
         {{"InternalOrderNo", "W-00011"}, {"OrderCreationDate", 46100}},
         "Would you like to automatically complete the Pack Stage?"},
        {"a conversion",
         Command::Convert,
         0,
         {{"InternalOrderNo", "W-00012"}, {"OrderCreationDate", 46100}},
         "Would you like to automatically complete the Pack Stage of your Customer Order?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_->SortItems[c.sort]->setChecked(true);
        // Something else is selected before every run, so the stored order can become the current
        // one only if the command selects it.
        SelectOrder(c.command == Command::Convert ? quote_ : order_);
        for (int i = 0; i < 3; ++i)
            AnswerStep(mrStepNext);
        QVariantMap stored = c.stored;
        // Each case gets a chart of its own. Its id is kept in stored, so that the chart row can
        // be looked up after the run.
        stored.insert("MasterStatesID", Chart({"Pack", "Send"}));
        AnswerStored(stored);
        // Follows the four step answers, since the question is asked after the order has been
        // stored. No must leave the first stage open, which the query on State1Completed confirms.
        answerer_.Answer(mrNo);
        const int before = int(answerer_.Shown().size());

        EXPECT_EQ(RunOrderWizard(*window_, c.command), TOrderWizardEnd::Completed);

        // The order just stored is the newest row and so has the highest id.
        const int storedID = Scalar("select max(OrderID) from Quillmark").toInt();
        ASSERT_NE(window_->CurrentOrder, nullptr);
        EXPECT_EQ(window_->CurrentOrder->OrderID, storedID);
        // OrderChart is a plain pointer to a chart that the order owns. It has to move along with
        // the selection, or it would still point to the chart of the order selected before.
        EXPECT_EQ(window_->OrderChart, window_->CurrentOrder->Chart.get());
        // Skips the four steps of this run. The remainder must be exactly one question, worded for
        // the command.
        EXPECT_EQ(answerer_.Shown().mid(before + 4), QStringList(c.question));
        EXPECT_EQ(Scalar("select State1Completed from States where StateID=:id",
                         {{"id", stored.value("MasterStatesID")}})
                      .toInt(),
                  0);
        ExpectReleased();
    }
}

// The order has a single stage, so completing that stage completes the order as well. The stock
// starts at 10 and the order takes 3, which leaves 7; taking it off a second time would leave 4.
TEST_F(OrderWizardTest, YesCompletesAOneStageOrderAndTakesItsStockOffOnce)
{
    ShareDatabase();
    const int product = AddTestProduct(
        "A", {{"StockLevel", 10}, {"TrackStock", 1}, {"CategoryID", AddTestCategory("Parts")}});
    for (int i = 0; i < 3; ++i)
        AnswerStep(mrStepNext);
    answerer_.AnswerWith([this, product](QDialog& Dialog) {
        TOrderWizardRun& run = qobject_cast<TfrmCompleteOrder*>(&Dialog)->Run();
        run.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
        run.WizardOrder()->OrderID =
            AddTestOrder(customer_, {{"InternalOrderNo", "W-00020"},
                                     {"OrderCreationDate", 46100},
                                     {"MasterStatesID", Chart({"Deliver"})}});
        // The item needs the id of the order row, so it is added after that row, and still inside
        // the step, before the driver goes on to the question.
        AddTestItem(run.WizardOrder()->OrderID, product, {{"Quantity", 3}});
        return mrStepNext;
    });
    answerer_.Answer(mrYes);

    EXPECT_EQ(RunOrderWizard(*window_, Command::NewOrder), TOrderWizardEnd::Completed);

    const QVariant stored = Scalar("select max(OrderID) from Quillmark");
    EXPECT_EQ(
        Scalar("select OrderCompleted from Quillmark where OrderID=:id", {{"id", stored}}).toInt(),
        1);
    EXPECT_EQ(
        Scalar("select StockLevel from Products where ProductID=:id", {{"id", product}}).toInt(),
        7);
    // The loaded order must show the completion too, not just its row in the database.
    EXPECT_TRUE(window_->CurrentOrder->OrderCompleted);
    // Completing the stage does not replace the notice: colleagues still read the command the user
    // started.
    EXPECT_EQ(NoticedAction(), "Add an Order");
    ExpectReleased();
}

TEST_F(OrderWizardTest, NoQuestionWithoutAStageOrWhenTheOrderIsFilteredOut)
{
    const struct {
        const char* name;
        QVariantMap stored;
        bool search;
    } cases[] = {
        {"no stages", {{"InternalOrderNo", "W-00030"}}, false},
        {"left out by the search",
         {{"InternalOrderNo", "W-00031"}, {"MasterStatesID", Chart({"Pack"})}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set without reading the list again. The search first takes effect when the command
        // reloads the orders after storing, and the new order does not match it.
        window_->SearchActive = c.search;
        window_->SearchTerm = c.search ? "no such text" : "";
        for (int i = 0; i < 3; ++i)
            AnswerStep(mrStepNext);
        // No answer is queued for a question. The four answers must be used up by the steps alone.
        AnswerStored(c.stored);

        EXPECT_EQ(RunOrderWizard(*window_, Command::NewQuotation), TOrderWizardEnd::Completed);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        if (c.search) {
            // Not listed; the list keeps what it showed.
            const int stored = Scalar("select max(OrderID) from Quillmark").toInt();
            EXPECT_EQ(window_->OrderByID(stored), nullptr);
            ASSERT_NE(window_->CurrentOrder, nullptr);
            EXPECT_NE(window_->CurrentOrder->OrderID, stored);
        }
        ExpectReleased();
    }
}

// The selected order has an open first stage, so the missing question is due to the command being
// an edit and not to the chart.
TEST_F(OrderWizardTest, AnEditedOrderIsReadAgainWithoutAQuestion)
{
    SelectOrder(order_);
    const TOrder* selected = window_->CurrentOrder;
    for (int i = 0; i < 3; ++i)
        AnswerStep(mrStepNext);
    answerer_.AnswerWith([this](QDialog& Dialog) {
        TOrderWizardRun& run = qobject_cast<TfrmCompleteOrder*>(&Dialog)->Run();
        // A fresh working set that is given nothing but the id. The new name is written straight
        // to the database, so the window can show it only by reading the row again.
        run.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
        run.WizardOrder()->OrderID = order_;
        Exec("update Quillmark set OrderName='Renamed' where OrderID=:id", {{"id", order_}});
        return mrStepNext;
    });

    EXPECT_EQ(RunOrderWizard(*window_, Command::Edit), TOrderWizardEnd::Completed);

    // The same object must still be selected: an edit refreshes the loaded order in place. The
    // next line relies on this, as it reads the new name through the pointer taken before the run.
    EXPECT_EQ(window_->CurrentOrder, selected);
    EXPECT_EQ(selected->OrderName, "Renamed");
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}
