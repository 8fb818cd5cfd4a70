/*
 * Checks how a progress chart behaves when its stages are clicked, loaded, stored, copied and made
 * into templates. A typical test writes a row to the States table, loads a chart from it, draws
 * the chart so that its boxes and icons have positions, clicks one of them and compares the chart
 * in memory with a fresh load of the row. The fixture shares a fake e-mail host, which has to be
 * installed before a click, and a small image to draw on. Completion dates can be compared with
 * Now() because the clock stands still during a test.
 */
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "DateTimeUtils.h"
#include "Printers.h"

#include <functional>
#include <memory>
#include <QImage>
#include <QRegularExpression>
#include <vector>

namespace {

constexpr TDateTime OldDate = 46000.25; // a morning in 2025, long before the fixed clock
// A due date after the fixed clock, so that a chart loaded with it has no overdue stage.
constexpr TDateTime FarFuture = 60000;
// This text and the next are compared word for word with what the message windows show, so a new
// wording in the program has to be repeated here.
const char AlreadySent[] = "You have already sent an email to the Customer for this Order Stage.";
const char NotSaved[] = "An error occurred while saving the Progress Chart. The change to its "
                        "stages has not been saved.";

// Stands in for the main window: records the e-mails offered and answers them.
class FakeHost : public TStateChartHost {
public:
    // Entry n of FirstStageFlags belongs to entry n of Offered. The stage is left unchanged here:
    // setting or clearing its e-mail mark after the answer is the work of the chart under test.
    int SendStageEmail(TGraphicalState& Stage, bool IsFirstStage, const QString& StageText) override
    {
        // The chart passes the stage and its name separately; a mismatch would offer one stage's
        // e-mail under the name of another.
        EXPECT_EQ(Stage.Text, StageText);
        Offered << StageText;
        FirstStageFlags.push_back(IsFirstStage);
        return Answer;
    }

    // Unless a test sets another value, the e-mail counts as not sent, which takes an existing
    // mark off the stage.
    int Answer = mrNo;
    QStringList Offered;
    std::vector<bool> FirstStageFlags;
};

// One stage's columns in a States row. Tests fill it by position, so the order of the members
// matters: {"Dispatch", false, 0, true} is an open, undated stage that asks for an e-mail. Members
// left out mean open, undated and without e-mail.
struct StageRow {
    QString Text{};
    bool Completed = false;
    TDateTime CompletedDate = 0;
    bool EmailPrompt = false;
    bool Emailed = false;
    TDateTime EmailedDate = 0;
    QString EmailText{};
};

// "x" for a stage whose flag is set, "." otherwise, in stage order.
QString Marks(const TGraphicalStateChart& Chart, bool TGraphicalState::*Flag)
{
    // The text is as long as the list of stages, so one comparison such as "xx..." also catches a
    // missing or an extra stage.
    QString marks;
    for (const auto& stage : Chart.Stages)
        marks += (*stage).*Flag ? u'x' : u'.';
    return marks;
}

// Makes one row for each character, so the pattern also sets the number of stages. "x...." gives
// Stage 1 completed on OldDate and Stages 2 to 5 open with date 0, which stands for no date.
std::vector<StageRow> FiveStages(const QString& Completed)
{
    std::vector<StageRow> rows;
    for (int i = 0; i < Completed.size(); ++i) {
        const bool done = Completed[i] == u'x';
        rows.push_back({QStringLiteral("Stage %1").arg(i + 1), done, done ? OldDate : 0});
    }
    return rows;
}

// Gives each test a database, the fake host and a canvas, and helpers that take a chart from row
// to click and back to a fresh load.
class StateChartTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        SetStateChartHost(&host_);
    }
    // Also undoes what single tests change, such as a null host or an empty printer name, so that
    // none of it reaches the next test. The base class is closed last, in the reverse order of
    // SetUp.
    void TearDown() override
    {
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        // host_ goes away with the fixture, so its address must not stay registered.
        SetStateChartHost(nullptr);
        DatabaseTest::TearDown();
    }

    // Writes the columns directly instead of through the chart, so that a fault in saving cannot
    // hide a matching fault in loading. Rows[0] fills State1Text, State1Completed and so on,
    // Rows[1] fills State2Text. Returns the number of the new row, which the tests use as StateID.
    static int InsertStates(const std::vector<StageRow>& Rows)
    {
        QVariantMap values{{"EntryKey", "test"}};
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            const StageRow& row = Rows[i];
            const QString prefix = QStringLiteral("State%1").arg(i + 1);
            values[prefix + "Text"] = row.Text;
            values[prefix + "Completed"] = row.Completed ? 1 : 0;
            values[prefix + "CompletedDate"] = row.CompletedDate;
            values[prefix + "EmailPrompt"] = row.EmailPrompt ? 1 : 0;
            values[prefix + "Emailed"] = row.Emailed ? 1 : 0;
            values[prefix + "EmailedDate"] = row.EmailedDate;
            values[prefix + "EmailText"] = row.EmailText;
        }
        return InsertRow("States", values);
    }

    // A chart loaded from its row and drawn, so that its boxes can be clicked.
    std::unique_ptr<TGraphicalStateChart> LoadChart(int StateID, TDateTime DueDate = FarFuture)
    {
        auto chart = std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0);
        // The chart holds a pointer to the fixture's image, so it must not outlive the test.
        chart->Canvas = &canvas_;
        EXPECT_TRUE(chart->LoadFromStates(StateID, DueDate));
        chart->DrawChart(300, 0);
        return chart;
    }

    // Box and Icon give the top left pixel, which lies inside the rectangle. They need a drawn
    // chart: one from LoadChart will do, one from Reload will not, as it is never drawn.
    static QPoint Box(const TGraphicalStateChart& Chart, int Index)
    {
        return Chart.Stages[std::size_t(Index)]->BoxRect.topLeft();
    }
    static QPoint Icon(const TGraphicalStateChart& Chart, int Index)
    {
        return Chart.Stages[std::size_t(Index)]->EmailIconRect.topLeft();
    }
    static TStageClickResult Click(TGraphicalStateChart& Chart, QPoint Point)
    {
        return Chart.ClickStage(Point.x(), Point.y());
    }

    // What a fresh load of the row gives, to compare with the chart in memory.
    std::unique_ptr<TGraphicalStateChart> Reload(int StateID)
    {
        auto chart = std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0);
        EXPECT_TRUE(chart->LoadFromStates(StateID, FarFuture));
        return chart;
    }

    // InsertStates writes no column for Current; a load works it out from the completed stages.
    // Comparing it therefore checks that a click leaves the same current stage in memory as the
    // next load will show. Overdue is not compared.
    static void ExpectSameStatus(const TGraphicalStateChart& Actual,
                                 const TGraphicalStateChart& Expected)
    {
        // Leaves this helper when the counts differ, because the loop below uses one index for
        // both lists. The calling test still goes on.
        ASSERT_EQ(Actual.Stages.size(), Expected.Stages.size());
        EXPECT_EQ(Marks(Actual, &TGraphicalState::Completed),
                  Marks(Expected, &TGraphicalState::Completed));
        EXPECT_EQ(Marks(Actual, &TGraphicalState::Current),
                  Marks(Expected, &TGraphicalState::Current));
        EXPECT_EQ(Marks(Actual, &TGraphicalState::Emailed),
                  Marks(Expected, &TGraphicalState::Emailed));
        for (std::size_t i = 0; i < Actual.Stages.size(); ++i) {
            EXPECT_DOUBLE_EQ(Actual.Stages[i]->CompletedDate, Expected.Stages[i]->CompletedDate)
                << "stage " << i + 1;
            EXPECT_DOUBLE_EQ(Actual.Stages[i]->EmailedDate, Expected.Stages[i]->EmailedDate)
                << "stage " << i + 1;
        }
    }

    FakeHost host_;
    // One row of pixels is enough, as the tests read the rectangles of the stages and not the
    // picture.
    QImage canvas_{300, 1, QImage::Format_ARGB32};
};

// One click and what it should leave behind. The patterns need five characters, since the test
// reads DatedNow and Before at index 0 to 4. Clicked counts from 0, so 2 means Stage 3.
struct ToggleCase {
    const char* Name;
    const char* Before;   // completed stages before the click
    int Clicked;          // index of the box clicked
    const char* Complete; // completed after
    const char* Current;  // current after
    const char* DatedNow; // stages whose completion date became now
};

class StateChartToggleTest : public StateChartTest,
                             public ::testing::WithParamInterface<ToggleCase> {};

} // namespace

// Clicking an open box completes it and the open stages before it; clicking a completed box
// reopens it and the stages after it. The first open stage then becomes current. From "x.x.." with
// index 3 clicked, Stages 2 and 4 are completed now, Stages 1 and 3 keep OldDate and Stage 5 is
// current.
TEST_P(StateChartToggleTest, ClickTogglesTheStageAndItsNeighboursAndStoresThem)
{
    const ToggleCase& c = GetParam();
    const int id = InsertStates(FiveStages(QString::fromLatin1(c.Before)));
    auto chart = LoadChart(id);

    EXPECT_EQ(Click(*chart, Box(*chart, c.Clicked)), TStageClickResult::Saved);

    EXPECT_EQ(Marks(*chart, &TGraphicalState::Completed), QString::fromLatin1(c.Complete));
    EXPECT_EQ(Marks(*chart, &TGraphicalState::Current), QString::fromLatin1(c.Current));
    const QString before = QString::fromLatin1(c.Before);
    // A stage marked in DatedNow has the time of the click, one that was completed before has
    // OldDate, and the rest have 0. From "xxxx." with index 1 clicked, Stages 2 to 4 are open
    // again but still carry OldDate.
    for (int i = 0; i < 5; ++i) {
        // Reopened stages keep their old dates as a record.
        const TDateTime expected = c.DatedNow[i] == 'x' ? Now() : before[i] == u'x' ? OldDate : 0;
        EXPECT_DOUBLE_EQ(chart->Stages[std::size_t(i)]->CompletedDate, expected)
            << "stage " << i + 1;
    }
    ExpectSameStatus(*chart, *Reload(id));
    // FiveStages asks for no e-mails, so completing a stage here must not bring up the e-mail
    // window.
    EXPECT_TRUE(host_.Offered.isEmpty());
}

// The name of a case becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateChartToggleTest,
    ::testing::Values(
        ToggleCase{"CompleteFirst", ".....", 0, "x....", ".x...", "x...."},
        ToggleCase{"CompleteMiddleCompletesEarlierOpen", ".....", 2, "xxx..", "...x.", "xxx.."},
        ToggleCase{"CompleteNextKeepsEarlierDates", "xx...", 2, "xxx..", "...x.", "..x.."},
        ToggleCase{"CompleteLastLeavesNoneCurrent", "xxxx.", 4, "xxxxx", ".....", "....x"},
        ToggleCase{"CompleteAfterAGapFillsIt", "x.x..", 3, "xxxx.", "....x", ".x.x."},
        ToggleCase{"ReopenMiddleReopensLater", "xxxx.", 1, "x....", ".x...", "....."},
        ToggleCase{"ReopenFirstReopensAll", "xxx..", 0, ".....", "x....", "....."},
        ToggleCase{"ReopenLast", "xxxxx", 4, "xxxx.", "....x", "....."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// One click on the second of two stages, with the answer of the e-mail window and the state
// expected afterwards. Answer has no effect in cases where Offered is false.
struct EmailCase {
    const char* Name;
    bool Completed; // stage 2 before the click (stage 1 alike)
    bool Emailed;   // stage 2 before the click
    bool OnIcon;    // the click is on stage 2's e-mail icon, else on its box
    int Answer;     // of the e-mail window
    bool Offered;
    bool CompletedAfter;
    bool EmailedAfter;
    bool DatedNow; // EmailedDate became now
};

class StateChartEmailTest : public StateChartTest,
                            public ::testing::WithParamInterface<EmailCase> {};

} // namespace

// Both stages ask for an e-mail and start alike. Completing Dispatch from open therefore completes
// Acknowledge too, which would show if the chart offered more than the clicked stage's e-mail.
TEST_P(StateChartEmailTest, StageEmailIsOfferedAndMarked)
{
    const EmailCase& c = GetParam();
    std::vector<StageRow> rows = {{"Acknowledge", c.Completed, c.Completed ? OldDate : 0, true},
                                  {"Dispatch", c.Completed, c.Completed ? OldDate : 0, true,
                                   c.Emailed, c.Emailed ? OldDate : 0}};
    const int id = InsertStates(rows);
    auto chart = LoadChart(id);
    host_.Answer = c.Answer;

    // Saved is about the status of the stages: it is also the result when the e-mail is not sent
    // or not offered at all.
    EXPECT_EQ(Click(*chart, c.OnIcon ? Icon(*chart, 1) : Box(*chart, 1)), TStageClickResult::Saved);

    // Only the clicked stage's e-mail, never that of a stage completed along with it.
    EXPECT_EQ(host_.Offered, c.Offered ? QStringList{"Dispatch"} : QStringList{});
    // Dispatch is at index 1, so the host must be told that it is not the first stage.
    EXPECT_EQ(host_.FirstStageFlags, c.Offered ? std::vector<bool>{false} : std::vector<bool>{});
    const TGraphicalState& stage = *chart->Stages[1];
    EXPECT_EQ(stage.Completed, c.CompletedAfter);
    EXPECT_EQ(stage.Emailed, c.EmailedAfter);
    // Taking the mark away leaves the date alone: in IconNotSentClearsTheMark, Emailed turns false
    // while EmailedDate stays at OldDate.
    EXPECT_DOUBLE_EQ(stage.EmailedDate, c.DatedNow ? Now() : (c.Emailed ? OldDate : 0));
    EXPECT_FALSE(chart->Stages[0]->Emailed);
    ExpectSameStatus(*chart, *Reload(id));
}

// mrYes sets the mark with the present time, mrNo clears it, and after mrCancel an unmarked stage
// stays unmarked. A box click offers the e-mail when it completes a stage without the mark. An
// icon click offers it without completing or reopening anything, and on an open stage even when
// the mark is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateChartEmailTest,
    ::testing::Values(
        EmailCase{"CompletingSendsAndMarks", false, false, false, mrYes, true, true, true, true},
        EmailCase{"CompletingNotSent", false, false, false, mrNo, true, true, false, false},
        EmailCase{"CompletingOtherResultChangesNothing", false, false, false, mrCancel, true, true,
                  false, false},
        EmailCase{"CompletingAlreadyEmailedOffersNothing", false, true, false, mrYes, false, true,
                  true, false},
        EmailCase{"ReopeningOffersNothing", true, false, false, mrYes, false, false, false, false},
        EmailCase{"IconOfOpenStageSends", false, false, true, mrYes, true, false, true, true},
        EmailCase{"IconOfCompletedStageNotYetSent", true, false, true, mrYes, true, true, true,
                  true},
        EmailCase{"IconNotSentClearsTheMark", false, true, true, mrNo, true, false, false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The refusal needs both flags, completed and e-mailed. With one of them missing, a click on the
// icon offers the e-mail, as the cases above show.
TEST_F(StateChartTest, EmailIconOfASentCompletedStageIsRefusedAndNothingSaved)
{
    const int id = InsertStates({{"Acknowledge", true, OldDate, true, true, OldDate}});
    auto chart = LoadChart(id);
    // Set before the click, because the click itself shows the message and waits for its answer.
    answerer_.Answer(mrOK);

    EXPECT_EQ(Click(*chart, Icon(*chart, 0)), TStageClickResult::AlreadyEmailed);

    EXPECT_EQ(answerer_.Shown(), QStringList{AlreadySent});
    EXPECT_TRUE(host_.Offered.isEmpty());
    ExpectSameStatus(*chart, *Reload(id));
}

// Three clicks give one offer. The first sends and sets the mark, the second reopens the stage but
// leaves the mark, and the third finds it and completes the stage without asking.
TEST_F(StateChartTest, SentEmailIsNotOfferedAgainAfterReopening)
{
    const int id = InsertStates({{"Acknowledge", false, 0, true}, {"Dispatch"}});
    auto chart = LoadChart(id);
    host_.Answer = mrYes;

    // One point serves for the three clicks, since the box stays in place while the state of its
    // stage changes.
    const QPoint box = Box(*chart, 0);
    EXPECT_EQ(Click(*chart, box), TStageClickResult::Saved); // completes, sends
    EXPECT_EQ(Click(*chart, box), TStageClickResult::Saved); // reopens
    EXPECT_TRUE(chart->Stages[0]->Emailed) << "the mark stays while the stage is open";
    EXPECT_EQ(Click(*chart, box), TStageClickResult::Saved); // completes again

    EXPECT_EQ(host_.Offered, QStringList{"Acknowledge"});
    EXPECT_EQ(host_.FirstStageFlags, std::vector<bool>{true});
    ExpectSameStatus(*chart, *Reload(id));
}

// Until e-mail sending is installed nothing is offered, so no earlier e-mail mark is lost.
TEST_F(StateChartTest, WithoutAnEmailWindowTheEmailMarksStayAsStored)
{
    // Takes out the host that SetUp installed. A missing host must not be treated like the answer
    // mrNo, which would clear the mark of the first stage.
    SetStateChartHost(nullptr);
    const int id = InsertStates(
        {{"Acknowledge", false, 0, true, true, OldDate}, {"Dispatch", false, 0, true}});
    auto chart = LoadChart(id);

    EXPECT_EQ(Click(*chart, Icon(*chart, 0)), TStageClickResult::Saved);
    // The icon click before this completes nothing. This click completes both stages: the second
    // because it was clicked, the first because it is an open stage before it.
    EXPECT_EQ(Click(*chart, Box(*chart, 1)), TStageClickResult::Saved);

    EXPECT_EQ(Marks(*chart, &TGraphicalState::Completed), "xx");
    EXPECT_EQ(Marks(*chart, &TGraphicalState::Emailed), "x.");
    EXPECT_DOUBLE_EQ(chart->Stages[0]->EmailedDate, OldDate);
    ExpectSameStatus(*chart, *Reload(id));
}

// Probes just outside the first box, to the left and below. A missed click has a result of its
// own, so it can be told from one that saved something.
TEST_F(StateChartTest, ClickBesideTheBoxesChangesNothing)
{
    const int id = InsertStates(FiveStages("....."));
    auto chart = LoadChart(id);
    const QRect first = chart->Stages[0]->BoxRect;

    EXPECT_EQ(chart->ClickStage(first.left() - 1, first.top()), TStageClickResult::Missed);
    // QRect::bottom() is the last row inside the rectangle, so this is the second row below it.
    EXPECT_EQ(chart->ClickStage(first.left(), first.bottom() + 2), TStageClickResult::Missed);
    EXPECT_EQ(Marks(*chart, &TGraphicalState::Completed), ".....");
}

// PDF copies need no printer: a computer without one sends stage e-mails all the same.
TEST_F(StateChartTest, AStageEmailNeedsNoDefaultPrinter)
{
    // The empty name stands for a computer without a default printer until TearDown takes the
    // setting off again.
    Printers::SetDefaultPrinterNameForTesting(QString());
    host_.Answer = mrYes;
    const int id = InsertStates({{"Acknowledge", false, 0, true}});
    auto chart = LoadChart(id);

    EXPECT_EQ(Click(*chart, Box(*chart, 0)), TStageClickResult::Saved);

    // No message may appear either: a warning about the printer would hold up the e-mail.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_EQ(host_.Offered, QStringList{"Acknowledge"});
    EXPECT_TRUE(Reload(id)->Stages[0]->Emailed);
}

// Clicking Stage 3 completes Stages 2 and 3 in memory and sends the e-mail, and then the write
// fails. The stages must go back to "x....", with Stage 2 current again, while the e-mail mark
// stays. Without the mark, completing the stage later would offer the same e-mail a second time.
TEST_F(StateChartTest, StatusThatCannotBeStoredIsReportedOnceAndUndone)
{
    struct Case {
        const char* Name;
        std::function<void(int)> Break;
    };
    // With the row gone, a write has nothing to change; with the table gone, the statement itself
    // fails. Both have to end in the same way. The drop comes last because every case first
    // inserts a row into that table.
    const Case cases[] = {
        {"row deleted by someone else",
         [](int Id) {
             Exec("delete from States where StateID = :id", {{"id", Id}});
         }},
        {"database refuses the write",
         [](int) {
             Exec("drop table States");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<StageRow> rows = FiveStages("x....");
        rows[2].EmailPrompt = true;
        auto chart = LoadChart(InsertStates(rows));
        host_.Answer = mrYes;
        // The damage is done after the load, so the chart still holds the number of a row that is
        // no longer there.
        c.Break(chart->StatesID);
        answerer_.Answer(mrOK);
        // The messages of earlier cases stay in the list. Counting them first lets the check below
        // see just the new ones, of which there must be exactly one.
        const qsizetype shown = answerer_.Shown().size();

        EXPECT_EQ(Click(*chart, Box(*chart, 2)), TStageClickResult::NotSaved);

        EXPECT_EQ(answerer_.Shown().mid(shown), QStringList{NotSaved});
        EXPECT_EQ(Marks(*chart, &TGraphicalState::Completed), "x....");
        EXPECT_EQ(Marks(*chart, &TGraphicalState::Current), ".x...");
        // The customer has the mail, whatever became of the change.
        EXPECT_TRUE(chart->Stages[2]->Emailed);
        EXPECT_EQ(chart->Stages[2]->EmailedDate, Now());
    }
}

// A stage with an empty name counts neither as open nor as completed, and at least one named stage
// is needed. So {"A", true}, {"B", true}, {"", false} gives true, while {"", true} with no named
// stage gives false, as does a chart without stages.
TEST_F(StateChartTest, AllStagesCompletedCountsNamedStagesOnly)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, bool>> Stages; // name, completed
        bool Expected;
    };
    const Case cases[] = {
        {"all completed", {{"A", true}, {"B", true}, {"C", true}}, true},
        {"one open", {{"A", true}, {"B", false}, {"C", true}}, false},
        {"trailing empty stage", {{"A", true}, {"B", true}, {"", false}}, true},
        {"only empty stages", {{"", true}, {"", false}}, false},
        {"no stages", {}, false},
    };
    for (const Case& c : cases) {
        TGraphicalStateChart chart(nullptr, nullptr, 0);
        for (const auto& [name, completed] : c.Stages)
            chart.AddStage(name, completed, false, false, false, false, "", 0, 0);
        EXPECT_EQ(chart.AllStagesCompleted(), c.Expected) << c.Name;
    }
}

// The blank third name ends the list, so Dispatch in the fourth place is not reached. EmailedDate
// lies one day after CompletedDate, so that mixing up the two columns would show.
TEST_F(StateChartTest, LoadingARowStopsAtTheFirstEmptyStageName)
{
    const int id = InsertStates({{"Acknowledge", true, OldDate, true, true, OldDate + 1, "Hi"},
                                 {"Pack", false, 0, false, false, 0, "Packed"},
                                 {""},
                                 {"Dispatch"}});
    // A date column left empty reads as no date.
    Exec("update States set State2CompletedDate = null where StateID = :id", {{"id", id}});
    TGraphicalStateChart chart(nullptr, nullptr, 0);

    ASSERT_TRUE(chart.LoadFromStates(id, FarFuture));

    EXPECT_EQ(chart.StatesID, id);
    ASSERT_EQ(chart.Stages.size(), 2u);
    const TGraphicalState& first = *chart.Stages[0];
    EXPECT_EQ(first.Text, "Acknowledge");
    EXPECT_EQ(first.EmailText, "Hi");
    EXPECT_TRUE(first.Completed && first.EmailPrompt && first.Emailed);
    EXPECT_DOUBLE_EQ(first.CompletedDate, OldDate);
    EXPECT_DOUBLE_EQ(first.EmailedDate, OldDate + 1);
    // IsLast goes to the last stage loaded, here Pack, and not to the last one that has a name in
    // the row.
    EXPECT_FALSE(first.IsLast);
    const TGraphicalState& second = *chart.Stages[1];
    EXPECT_EQ(second.Text, "Pack");
    EXPECT_DOUBLE_EQ(second.CompletedDate, 0);
    EXPECT_TRUE(second.Current);
    EXPECT_TRUE(second.IsLast);
    EXPECT_EQ(Marks(chart, &TGraphicalState::Overdue), "..");
}

// The same chart is loaded three times and has five marks after each, so a load replaces the
// stages and does not add to them.
TEST_F(StateChartTest, LoadingMarksCurrentAndOverdueStages)
{
    const int id = InsertStates(FiveStages("x.x.."));
    TGraphicalStateChart chart(nullptr, nullptr, 0);

    // A row with a gap shows as stored: every open stage after a completed one is current.
    ASSERT_TRUE(chart.LoadFromStates(id, FarFuture));
    // Stage 5 is open as well, but it follows the open Stage 4 and so is not current.
    EXPECT_EQ(Marks(chart, &TGraphicalState::Current), ".x.x.");
    EXPECT_EQ(Marks(chart, &TGraphicalState::Overdue), ".....");

    // Past the due date every stage is overdue, completed ones too; due now is not past.
    ASSERT_TRUE(chart.LoadFromStates(id, Now() - 1));
    EXPECT_EQ(Marks(chart, &TGraphicalState::Overdue), "xxxxx");
    ASSERT_TRUE(chart.LoadFromStates(id, Now()));
    EXPECT_EQ(Marks(chart, &TGraphicalState::Overdue), ".....");
}

// A failed load still removes the stages that were there, so they cannot be taken for those of the
// requested row. StatesID takes the requested number all the same; callers have to go by the
// return value to know whether the row exists.
TEST_F(StateChartTest, LoadingAMissingRowLeavesNoStages)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    chart.AddStage("Old", false, false, false, false, true, "", 0, 0);

    EXPECT_FALSE(chart.LoadFromStates(9999, FarFuture));

    EXPECT_TRUE(chart.Stages.empty());
    EXPECT_EQ(chart.StatesID, 9999);
}

// The first stage is added as completed and e-mailed, with dates, to show that inserting a row
// keeps names, e-mail texts and prompts but drops the status.
TEST_F(StateChartTest, InsertedRowReadsBackWithNothingCompleted)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    chart.AddStage("Acknowledge", true, true, true, false, false, "Dear [SALUTATION]", Now(),
                   Now());
    // Name and e-mail text are longer than what is stored: of 300 characters each, 255 come back,
    // and the insert still succeeds.
    chart.AddStage(QString(300, u'P'), false, false, false, false, true, QString(300, u'e'), 0, 0);
    chart.AddStage("Dispatch", false, true, false, false, false, "", 0, 0);

    QString error;
    const int id = chart.InsertStatesRow(&error);

    ASSERT_GT(id, 0) << error.toStdString();
    EXPECT_EQ(chart.StatesID, id);
    TGraphicalStateChart loaded(nullptr, nullptr, 0);
    ASSERT_TRUE(loaded.LoadFromStates(id, FarFuture));
    ASSERT_EQ(loaded.Stages.size(), 3u);
    EXPECT_EQ(loaded.Stages[0]->Text, "Acknowledge");
    EXPECT_EQ(loaded.Stages[0]->EmailText, "Dear [SALUTATION]");
    EXPECT_EQ(loaded.Stages[1]->Text, QString(255, u'P'));
    EXPECT_EQ(loaded.Stages[1]->EmailText, QString(255, u'e'));
    EXPECT_EQ(Marks(loaded, &TGraphicalState::EmailPrompt), "x.x");
    EXPECT_EQ(Marks(loaded, &TGraphicalState::Completed), "...");
    EXPECT_EQ(Marks(loaded, &TGraphicalState::Emailed), "...");
    // With nothing completed in the row, the first stage is the current one, although the chart in
    // memory was built without a current stage.
    EXPECT_EQ(Marks(loaded, &TGraphicalState::Current), "x..");
    EXPECT_DOUBLE_EQ(loaded.Stages[0]->CompletedDate, 0);
}

// The clock is fixed, so both rows are written in the same millisecond.
TEST_F(StateChartTest, ChartsSavedInTheSameMillisecondGetTheirOwnRows)
{
    // The stage names differ so that each row can be recognised. If the second save had reused the
    // first row, either the numbers would be equal or one name would come back twice.
    TGraphicalStateChart order(nullptr, nullptr, 0);
    order.AddStage("Order stage", false, false, false, false, true, "", 0, 0);
    TGraphicalStateChart item(nullptr, nullptr, 1);
    item.AddStage("Item stage", false, false, false, false, true, "", 0, 0);

    const int orderRow = order.InsertStatesRow();
    const int itemRow = item.InsertStatesRow();

    ASSERT_GT(orderRow, 0);
    ASSERT_GT(itemRow, 0);
    EXPECT_NE(orderRow, itemRow);
    TGraphicalStateChart loaded(nullptr, nullptr, 0);
    ASSERT_TRUE(loaded.LoadFromStates(orderRow, FarFuture));
    EXPECT_EQ(loaded.Stages[0]->Text, "Order stage");
    ASSERT_TRUE(loaded.LoadFromStates(itemRow, FarFuture));
    EXPECT_EQ(loaded.Stages[0]->Text, "Item stage");

    // The key begins with the time in milliseconds: a day has 86400000, so a time of 1.5 would
    // give 129600000. Rounding removes the small error of a day fraction held as a double. This
    // part is the same for both rows, which leaves the one to four digits after the underscore to
    // tell them apart.
    const QString milliseconds = QString::number(qRound64(Now() * 86400000.0));
    const QRegularExpression shape("^" + milliseconds + "_\\d{1,4}$");
    for (const int row : {orderRow, itemRow}) {
        const QString key =
            Scalar("select EntryKey from States where StateID = :id", {{"id", row}}).toString();
        EXPECT_TRUE(shape.match(key).hasMatch()) << key.toStdString();
    }
}

// SaveStageStatus writes the status of one stage; SaveStageDefinitions writes the names, e-mail
// texts and prompts of the stages in the chart. The chart is made to differ from the row on
// purpose, so that a column written by the wrong method is noticed.
TEST_F(StateChartTest, SavingStatusAndDefinitionsKeepsTheOtherColumns)
{
    const int id = InsertStates({{"Acknowledge", false, 0, true, false, 0, "old text"},
                                 {"Pack", true, OldDate},
                                 {"Dispatch", true, OldDate}});
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    ASSERT_TRUE(chart.LoadFromStates(id, FarFuture));

    chart.Stages[0]->Completed = true;
    chart.Stages[0]->CompletedDate = Now();
    // Changed in memory but not meant to be saved: if the call below wrote more than index 0,
    // Stage 2 would come back open.
    chart.Stages[1]->Completed = false;
    ASSERT_TRUE(chart.SaveStageStatus(0));
    auto loaded = Reload(id);
    EXPECT_EQ(Marks(*loaded, &TGraphicalState::Completed), "xxx") << "only stage 1 written";
    EXPECT_DOUBLE_EQ(loaded->Stages[0]->CompletedDate, Now());

    // The editors blank stages instead of removing them; a two-stage chart leaves stage 3.
    chart.Stages.pop_back();
    chart.Stages[0]->Text = "Received";
    chart.Stages[0]->EmailText = "new text";
    chart.Stages[0]->EmailPrompt = false;
    ASSERT_TRUE(chart.SaveStageDefinitions(id));
    loaded = Reload(id);
    ASSERT_EQ(loaded->Stages.size(), 3u);
    EXPECT_EQ(loaded->Stages[0]->Text, "Received");
    EXPECT_EQ(loaded->Stages[0]->EmailText, "new text");
    EXPECT_FALSE(loaded->Stages[0]->EmailPrompt);
    EXPECT_EQ(loaded->Stages[2]->Text, "Dispatch");
    EXPECT_EQ(Marks(*loaded, &TGraphicalState::Completed), "xxx") << "status untouched";

    // Row number 0 is accepted and gives success, whereas saving the status of stage 0 fails in a
    // chart that has no stages.
    EXPECT_TRUE(chart.SaveStageDefinitions(0));
    EXPECT_FALSE(TGraphicalStateChart(nullptr, nullptr, 0).SaveStageStatus(0));
}

// The number -1 adds a template, 0 adds none and still succeeds, and a number without a row fails
// with a message. The sixth argument picks the kind, quote or order. A new default replaces the
// earlier one of its own kind, so Second takes over from First while Quote stays the default for
// quotes.
TEST_F(StateChartTest, TemplatesKeepOneDefaultOfEachKindAndLoadOpen)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    chart.LoadDefaultTemplate(QString(), false, false);
    const int before = RowCount("OrderTemplates");

    ASSERT_TRUE(chart.SaveAsTemplate(-1, true, "Quote", true, Db(), true));
    ASSERT_TRUE(chart.SaveAsTemplate(-1, true, "First", true, Db(), false));
    ASSERT_TRUE(chart.SaveAsTemplate(-1, true, "Second", true, Db(), false));
    EXPECT_TRUE(chart.SaveAsTemplate(0, true, "Nothing", false, Db(), false));

    EXPECT_EQ(RowCount("OrderTemplates"), before + 3);
    // group_concat joins the matching names with commas, so equality with a single name also
    // proves that there is just one default. A default left on First would add its name to the
    // result.
    EXPECT_EQ(Scalar("select group_concat(OrderTemplateName) from OrderTemplates "
                     "where OrderTemplateDefault = 1")
                  .toString(),
              "Second");
    EXPECT_EQ(Scalar("select group_concat(OrderTemplateName) from OrderTemplates "
                     "where QuoteTemplateDefault = 1")
                  .toString(),
              "Quote");

    const int second =
        Scalar("select OrderTemplatesID from OrderTemplates where OrderTemplateName = 'Second'")
            .toInt();
    TGraphicalStateChart loaded(nullptr, nullptr, 0);
    ASSERT_TRUE(loaded.LoadFromTemplate(second));
    // A template is not a States row, so the chart gets no row number until one is inserted for
    // it.
    EXPECT_EQ(loaded.StatesID, -1);
    ASSERT_EQ(loaded.Stages.size(), 4u);
    EXPECT_EQ(loaded.Stages[1]->Text, "Allocate Stock");
    EXPECT_EQ(loaded.Stages[1]->EmailText, chart.Stages[1]->EmailText);
    EXPECT_EQ(Marks(loaded, &TGraphicalState::Current), "x...");
    EXPECT_TRUE(loaded.Stages[3]->IsLast);

    answerer_.Answer(mrOK);
    EXPECT_FALSE(chart.SaveAsTemplate(9999, false, "Gone", false, Db(), false));
    EXPECT_EQ(answerer_.Shown(), QStringList{"An error occurred while updating the Template."});
}

// Clearing the old default and writing the new template must both happen or neither. In SQLite,
// raise(abort) takes back the refused statement alone. If the old default has been cleared by the
// time the insert is refused, Old remains the default only when that earlier update is undone as
// well.
TEST_F(StateChartTest, ATemplateThatCannotBeStoredKeepsTheOldDefault)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    chart.LoadDefaultTemplate(QString(), false, false);
    // The update trigger fires for each updated row, so there has to be a default to clear before
    // it can refuse anything.
    ASSERT_TRUE(chart.SaveAsTemplate(-1, true, "Old", true, Db(), false));
    const int before = RowCount("OrderTemplates");

    const struct {
        const char* name;
        const char* trigger;
    } cases[] = {
        {"clearing the old default fails", "create trigger refuse before update on OrderTemplates "
                                           "begin select raise(abort, 'refused'); end"},
        {"writing the new template fails", "create trigger refuse before insert on OrderTemplates "
                                           "begin select raise(abort, 'refused'); end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(c.trigger);
        QString error;
        // The error argument receives the database's own reason, here the word raised by the
        // trigger.
        EXPECT_FALSE(chart.SaveAsTemplate(-1, true, "New", true, Db(), false, &error));
        EXPECT_TRUE(error.contains("refused")) << error.toStdString();
        // Both cases use the same trigger name, so it has to be gone before the next one is
        // created.
        Exec("drop trigger refuse");
        EXPECT_EQ(RowCount("OrderTemplates"), before);
        EXPECT_EQ(Scalar("select group_concat(OrderTemplateName) from OrderTemplates "
                         "where OrderTemplateDefault = 1")
                      .toString(),
                  "Old");
    }
}

TEST_F(StateChartTest, StageFileLoadsUpToTheFirstMissingStage)
{
    const QString path = TempPath("tarnwell_states.ini");
    // Stage 3 has a prompt but no StageText, which makes it the first missing stage, and Stage 4
    // is cut off although it has a name. Stage 2 has only a name, to show the defaults.
    WriteFile(path, "[Stage 1]\r\n"
                    "StageText=Received\r\n"
                    "EmailText=Dear [SALUTATION]<br><br>Thanks.<BR>\r\n"
                    "[Stage 2]\r\n"
                    "StageText=Checked\r\n"
                    "[Stage 3]\r\n"
                    "EmailPrompt=1\r\n"
                    "[Stage 4]\r\n"
                    "StageText=Never read\r\n");
    TGraphicalStateChart chart(nullptr, nullptr, 0);

    // Both flags are set, and still the stages come from the file and not from a built-in list.
    chart.LoadDefaultTemplate(path, true, true);

    ASSERT_EQ(chart.Stages.size(), 2u);
    EXPECT_EQ(chart.Stages[0]->Text, "Received");
    // Each <br> becomes a carriage return, but the match depends on case, so <BR> stays in the
    // text.
    EXPECT_EQ(chart.Stages[0]->EmailText, "Dear [SALUTATION]\r\rThanks.<BR>");
    // A stage without EmailText gets one made from its number, not from its name Checked.
    EXPECT_EQ(chart.Stages[1]->EmailText, "Stage 2 is complete");
    EXPECT_EQ(Marks(chart, &TGraphicalState::EmailPrompt), "x.") << "defaults: only stage 1";
    EXPECT_EQ(Marks(chart, &TGraphicalState::Completed), "..");
    EXPECT_EQ(Marks(chart, &TGraphicalState::Current), "x.");
    EXPECT_EQ(Marks(chart, &TGraphicalState::IsLast), ".x");
}

// A repair outranks a quotation: with both flags set, the repair list is used. The quotation list
// asks for an e-mail at its first stage only, the other two at every stage.
TEST_F(StateChartTest, BuiltInListsServeWhenThereIsNoStageFile)
{
    struct Case {
        bool IsQuotation;
        bool IsRepair;
        QStringList Names;
        const char* Prompts;
        const char* Gap; // between the greeting and the text: no line feeds in order texts
    };
    const Case cases[] = {
        {false, false, {"Acknowledge", "Allocate Stock", "Pack", "Dispatch"}, "xxxx", "\r\r"},
        {true,
         false,
         {"Quotation Sent", "Quotation Received", "Order Received"},
         "x..",
         "\r\n\r\n"},
        {false,
         true,
         {"Acknowledge", "Goods Checked", "Under Repair", "Dispatch"},
         "xxxx",
         "\r\n\r\n"},
        {true,
         true,
         {"Acknowledge", "Goods Checked", "Under Repair", "Dispatch"},
         "xxxx",
         "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Names.join(", ").toStdString());
        TGraphicalStateChart chart(nullptr, nullptr, 0);
        chart.LoadDefaultTemplate(TempPath("no such file.ini"), c.IsQuotation, c.IsRepair);

        QStringList names;
        for (const auto& stage : chart.Stages)
            names << stage->Text;
        EXPECT_EQ(names, c.Names);
        EXPECT_EQ(Marks(chart, &TGraphicalState::EmailPrompt), c.Prompts);
        EXPECT_EQ(Marks(chart, &TGraphicalState::Completed), QString(c.Names.size(), u'.'));
        EXPECT_TRUE(chart.Stages[0]->Current);
        EXPECT_TRUE(chart.Stages.back()->IsLast);
        // Only the start of the text is compared, which is enough to check the greeting and the
        // kind of line break after it.
        EXPECT_TRUE(chart.Stages[0]->EmailText.startsWith(QString("Dear [SALUTATION]") + c.Gap));
    }
}

// A copy takes over names, texts, dates and the number of the row, but clears completed, e-mailed
// and overdue. Every stage becomes current, unlike after a load, where that depends on the stage
// before. Dates stay even though the flags are cleared, so a date alone does not mean that a stage
// is completed.
TEST_F(StateChartTest, CopiesAreOpenAndCurrentAndKeepTheSourceRow)
{
    TGraphicalStateChart source(nullptr, nullptr, 0);
    source.StatesID = 42;
    source.AddStage("Acknowledge", true, true, true, true, false, "Hi", OldDate, OldDate);
    source.AddStage("Dispatch", false, false, false, true, true, "", 0, 0);
    TGraphicalStateChart copy(nullptr, nullptr, 0);

    copy.CopyStagesFrom(source);

    EXPECT_EQ(copy.StatesID, 42);
    ASSERT_EQ(copy.Stages.size(), 2u);
    EXPECT_EQ(copy.Stages[0]->Text, "Acknowledge");
    EXPECT_EQ(copy.Stages[0]->EmailText, "Hi");
    EXPECT_DOUBLE_EQ(copy.Stages[0]->CompletedDate, OldDate);
    EXPECT_EQ(Marks(copy, &TGraphicalState::Completed), "..");
    EXPECT_EQ(Marks(copy, &TGraphicalState::Emailed), "..");
    EXPECT_EQ(Marks(copy, &TGraphicalState::Overdue), "..");
    EXPECT_EQ(Marks(copy, &TGraphicalState::Current), "xx");

    // An empty source removes the stages but does not pass on its row number: the copy stays with
    // row 42.
    const TGraphicalStateChart empty(nullptr, nullptr, 0);
    copy.CopyStagesFrom(empty);
    EXPECT_TRUE(copy.Stages.empty());
    EXPECT_EQ(copy.StatesID, 42);
}
