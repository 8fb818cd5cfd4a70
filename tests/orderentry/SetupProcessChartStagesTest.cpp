/*
 * Edits the chart of a wizard order through the tab widgets and key events of the setup form, and
 * checks the chart in memory, the preview and the form's result. SetUp gives the order three
 * stages before Shown() builds the form, and the tabs take their contents from the chart that
 * once. From then on names, check boxes and the stage count act on the chart immediately, whereas
 * email texts stay in the memos until Next writes them. Most checks therefore compare two sides,
 * the widgets through Tabs() and the order through Chart().
 */
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSetupProcessChartStages.h"
#include "orderentry/uStageTabs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>

// Step 3 of an edit or a copy: the wizard order's chart edited through the stage tabs, with
// its preview, its count of stages and Next's refusal and write.
namespace {

// Messages count stages from 1, so this one is about tab and stage index 0.
const QString Unnamed = "Please enter a Stage Name or Title for Stage 1 before continuing.";

// The modes the driver gives this step: edit and copy, each of an order or a quotation.
const TWizardModes EditOrder{true, false, false, false}, EditQuote{true, false, true, false};
// The values stand for EditMode, CopyMode, QuotationMode and ConvertMode in that order, so a copy
// has EditMode set as well as CopyMode.
const TWizardModes CopyOrder{true, true, false, false}, CopyQuote{true, true, true, false};

class SetupProcessChartStagesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        run_.frmMainAddAnOrder = std::make_unique<TfrmMainAddAnOrder>(settings_, nullptr);
        run_.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
        // The open copies of an order's stages, as the edit loads them.
        Chart().AddStage("Received", false, true, false, false, true, "Thanks, [SALUTATION].", 0,
                         0);
        // Differs from its neighbours in having no email prompt and no text, so tabs filled from
        // the wrong stage would show up.
        Chart().AddStage("Made", false, false, false, false, true, "", 0, 0);
        Chart().AddStage("Delivered", false, true, false, false, true, "On its way.", 0, 0);
    }

    void TearDown() override
    {
        // The form works directly on the order's chart, so it has to go before the main form and
        // its working set.
        form_.reset();
        run_.frmMainAddAnOrder.reset();
        DatabaseTest::TearDown();
    }

    // The step made as the driver makes it, and shown.
    TfrmSetupProcessChartStages& Shown(const TWizardModes& Modes = EditOrder)
    {
        // A test that needs other stages must change the chart before calling Shown(), since later
        // changes to it do not reach the tabs. Every call replaces the form and ends the life of
        // earlier references to it.
        form_ = std::make_unique<TfrmSetupProcessChartStages>(run_, nullptr);
        form_->SetModes(Modes);
        form_->show();
        return *form_;
    }

    // Needs a form, so it may be used only after Shown(); Chart() works from SetUp on.
    TStageTabs& Tabs() const { return *form_->StageTabs; }
    TGraphicalStateChart& Chart() const { return *run_.WizardOrder()->Chart; }

    // Lists every stage the chart holds, including blank ones and those past the current count, so
    // its length can exceed StageLimit.
    QStringList Names() const
    {
        QStringList names;
        for (const auto& stage : Chart().Stages)
            names << stage->Text;
        return names;
    }

    QStringList EmailTexts() const
    {
        QStringList texts;
        for (const auto& stage : Chart().Stages)
            texts << stage->EmailText;
        return texts;
    }

    std::vector<bool> EnabledTabs() const
    {
        std::vector<bool> enabled;
        for (int i = 0; i < TStageTabs::TabCount; ++i)
            enabled.push_back(Tabs().pcMain->isTabEnabled(i));
        return enabled;
    }

    // The pattern EnabledTabs() should give for a count: FirstEnabled(3) is three times true, then
    // false up to TabCount. Count must not exceed TabCount, or the fill runs past the end of the
    // vector.
    static std::vector<bool> FirstEnabled(int Count)
    {
        std::vector<bool> enabled(TStageTabs::TabCount, false);
        std::fill_n(enabled.begin(), Count, true);
        return enabled;
    }

    // Brings the tab to the front first, so that the field is visible when the keys arrive. The
    // text is added to what the field holds, not put in its place.
    void TypeName(int Index, const QString& Text) const
    {
        Tabs().pcMain->setCurrentIndex(Index);
        QTest::keyClicks(Tabs().ed[Index], Text);
    }

    TSettings settings_;
    TOrderWizardRun run_{settings_, nullptr};
    std::unique_ptr<TfrmSetupProcessChartStages> form_;
};

TEST_F(SetupProcessChartStagesTest, ShowsTheOrdersChartOnItsOwnPreview)
{
    // Taken before the form exists, to prove later that drawing the preview in its own colour left
    // the chart's colour as it was.
    const QRgb background = Chart().BackgroundColor;
    TfrmSetupProcessChartStages& form = Shown();

    // The same object, not a copy: every edit in the tabs changes the order itself.
    EXPECT_EQ(form.Chart(), &Chart());
    EXPECT_TRUE(form.ChartPrepared);
    TStageTabs& tabs = Tabs();
    EXPECT_EQ(tabs.seNumStages->value(), 3);
    EXPECT_EQ(Chart().StageLimit, 3);
    EXPECT_EQ(EnabledTabs(), FirstEnabled(3));
    // The fourth row is a tab without a stage: blank, but with its check box ticked, which is also
    // how a newly added stage starts.
    const std::vector<std::tuple<QString, bool, QString>> expected = {
        {"Received", true, "Thanks, [SALUTATION]."},
        {"Made", false, ""},
        {"Delivered", true, "On its way."},
        {"", true, ""},
    };
    for (int i = 0; i < int(expected.size()); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(tabs.ed[i]->text(), std::get<0>(expected[i]));
        EXPECT_EQ(tabs.cb[i]->isChecked(), std::get<1>(expected[i]));
        EXPECT_EQ(tabs.elmemo[i]->toPlainText(), std::get<2>(expected[i]));
    }
    EXPECT_EQ(Names(), QStringList({"Received", "Made", "Delivered"})); // filling changed nothing

    const QImage preview = tabs.PreviewImage();
    EXPECT_EQ(preview.width(), TStageTabs::PreviewWidth);
    EXPECT_GE(preview.height(), TStageTabs::PreviewHeight);
    EXPECT_EQ(preview.pixel(0, 0), TStageTabs::PreviewColour);
    EXPECT_EQ(form.imgProcessChart->pixmap().toImage().convertToFormat(preview.format()), preview);
    // Drawing fills in BoxRect, so a rectangle that is not empty means the last stage really was
    // drawn.
    EXPECT_FALSE(Chart().Stages[2]->BoxRect.isEmpty());

    // A click on the check box is drawn at once; the chart never keeps the step's canvas or
    // colour, which go with the form.
    tabs.cb[1]->click();
    // The stage started without the prompt, so one click must turn it on in the chart without
    // waiting for Next.
    EXPECT_TRUE(Chart().Stages[1]->EmailPrompt);
    EXPECT_NE(tabs.PreviewImage(), preview);
    EXPECT_EQ(Chart().Canvas, nullptr);
    EXPECT_EQ(Chart().BackgroundColor, background);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SetupProcessChartStagesTest, CaptionsFollowTheMode)
{
    const struct {
        TWizardModes modes;
        QString heading;
        QString title;
    } cases[] = {
        {EditOrder, "Edit an existing Order: Setup Chart", "Edit an existing Order"},
        {EditQuote, "Edit an existing Quotation: Setup Chart", "Edit an existing Quotation"},
        {CopyOrder, "Edit a Copied Order: Setup Chart", "Edit a Copied Order"},
        {CopyQuote, "Edit a Copied Quotation: Setup Chart", "Edit a Copied Quotation"},
    };
    // The same order serves all four cases; CopyMode alone changes the wording from an existing
    // one to a copied one, and QuotationMode the noun.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TfrmSetupProcessChartStages& form = Shown(c.modes);
        EXPECT_EQ(form.lblFormCaption->text(), c.heading);
        EXPECT_EQ(form.windowTitle(), c.title);
    }
}

TEST_F(SetupProcessChartStagesTest, RaisingTheCountAddsEmptyStagesThatANameBringsIntoTheChart)
{
    Shown();
    Tabs().seNumStages->setValue(5);

    // Going from 3 to 5 must add the stages at index 3 and 4; the loop below indexes them, hence
    // the hard stop.
    ASSERT_EQ(Chart().Stages.size(), 5u);
    for (int i : {3, 4}) {
        SCOPED_TRACE(i + 1);
        const TGraphicalState& added = *Chart().Stages[i];
        EXPECT_TRUE(added.Text.isEmpty());
        EXPECT_TRUE(added.EmailText.isEmpty());
        EXPECT_TRUE(added.EmailPrompt);
        EXPECT_TRUE(added.Current);
        EXPECT_FALSE(added.Completed);
        EXPECT_EQ(added.CompletedDate, 0);
        EXPECT_TRUE(Tabs().cb[i]->isChecked());
    }
    EXPECT_EQ(Chart().StageLimit, 5);
    EXPECT_EQ(EnabledTabs(), FirstEnabled(5));
    // Stage 3 loses its arrow; stage 4's empty box is the last drawn.
    EXPECT_TRUE(Chart().Stages[2]->IsLast);
    EXPECT_FALSE(Chart().Stages[3]->BoxRect.isEmpty());
    EXPECT_TRUE(Chart().Stages[4]->BoxRect.isEmpty());
    const QImage raised = Tabs().PreviewImage();

    // The preview follows every key.
    Tabs().pcMain->setCurrentIndex(3);
    QTest::keyClicks(Tabs().ed[3], "P");
    // Checked after a single key, which shows that the name is written on each change and not when
    // the field loses focus.
    EXPECT_EQ(Chart().Stages[3]->Text, "P");
    EXPECT_NE(Tabs().PreviewImage(), raised);
    QTest::keyClicks(Tabs().ed[3], "acked");
    EXPECT_EQ(Names(), QStringList({"Received", "Made", "Delivered", "Packed", ""}));
    // IsLast goes to the last stage with a name: stage 5 is still blank, so naming stage 4 moves
    // the mark from index 2 to index 3.
    EXPECT_FALSE(Chart().Stages[2]->IsLast);
    EXPECT_TRUE(Chart().Stages[3]->IsLast);
}

TEST_F(SetupProcessChartStagesTest, NextWritesTheEmailTextsAndBlanksTheStagesPastTheCount)
{
    TfrmSetupProcessChartStages& form = Shown();
    TStageTabs& tabs = Tabs();
    tabs.seNumStages->setValue(5);
    TypeName(3, "Packed");
    TypeName(4, "Invoiced");
    tabs.elmemo[3]->setPlainText("Packed today.");
    // Setting the text from code gets past the typing limit. The 300 characters let the test see
    // that Next cuts the stored text to 255.
    tabs.elmemo[0]->setPlainText(QString(300, 'x'));
    tabs.elmemo[1]->setPlainText("Made for you.");

    // Lowering the count hides stages but removes none before Next.
    tabs.seNumStages->setValue(3);
    // Only StageLimit, the tabs and the drawing follow a lower count. Keeping the stages means a
    // user who raises the count again before Next finds the names still there.
    EXPECT_EQ(Names(), QStringList({"Received", "Made", "Delivered", "Packed", "Invoiced"}));
    EXPECT_EQ(Chart().StageLimit, 3);
    EXPECT_EQ(EnabledTabs(), FirstEnabled(3));
    EXPECT_TRUE(Chart().Stages[3]->BoxRect.isEmpty());

    form.btnNext->click();

    EXPECT_EQ(form.result(), mrStepNext);
    EXPECT_FALSE(form.isVisible());
    // The two stages past the count are blanked but stay in the chart, so it still holds five.
    EXPECT_EQ(Names(), QStringList({"Received", "Made", "Delivered", "", ""}));
    EXPECT_EQ(EmailTexts(),
              QStringList({QString(255, 'x'), "Made for you.", "On its way.", "", ""}));

    // Back from the summary and up to five again: the tabs show the stages as now blank.
    form.show();
    tabs.seNumStages->setValue(5);
    // The five stages are all still there, so raising the count again adds none.
    EXPECT_EQ(Chart().Stages.size(), 5u);
    EXPECT_EQ(tabs.ed[3]->text(), "");
    EXPECT_EQ(tabs.elmemo[3]->toPlainText(), "");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SetupProcessChartStagesTest, NextRefusesAnUnnamedFirstStageAndStaysOpen)
{
    TfrmSetupProcessChartStages& form = Shown();
    Tabs().ed[0]->clear();
    Tabs().elmemo[0]->setPlainText("Not taken");
    // Answers through a function instead of a plain reply, to check as well that the message
    // belongs to this form.
    answerer_.AnswerWith([&form](QDialog& Message) {
        EXPECT_EQ(Message.parentWidget(), &form);
        return mrOK;
    });

    form.btnNext->click();

    EXPECT_EQ(answerer_.Shown(), QStringList({Unnamed}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), mrStepNext);
    // The name is checked before any email text is written, so a refused Next leaves the stored
    // texts untouched.
    EXPECT_EQ(Chart().Stages[0]->EmailText, "Thanks, [SALUTATION].");
}

TEST_F(SetupProcessChartStagesTest, ShowingAgainAfterBackKeepsTheUsersEdits)
{
    TfrmSetupProcessChartStages& form = Shown();
    Tabs().ed[0]->setText("Booked");
    Tabs().seNumStages->setValue(4);
    Tabs().elmemo[1]->setPlainText("Half done.");
    // Escape must act as Back does, with the same result, not as a plain cancel.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrStepBack);
    EXPECT_FALSE(form.isVisible());

    // The tabs are not filled again from the chart, whatever it holds meanwhile.
    Chart().Stages[1]->Text = "Changed elsewhere";
    // A refill at this point would put the changed name in tab 2 and lose "Half done.", which is
    // in the memo only, as Next has not run.
    form.show();
    EXPECT_EQ(Tabs().ed[0]->text(), "Booked");
    EXPECT_EQ(Tabs().ed[1]->text(), "Made");
    EXPECT_EQ(Tabs().elmemo[1]->toPlainText(), "Half done.");
    EXPECT_EQ(Tabs().seNumStages->value(), 4);
    EXPECT_EQ(EnabledTabs(), FirstEnabled(4));
    EXPECT_EQ(Chart().Stages.size(), 4u);

    form.btnBack->click();
    EXPECT_EQ(form.result(), mrStepBack);
}

TEST_F(SetupProcessChartStagesTest, MergeTokensGoInAtTheCaretOfTheActiveTabsMemo)
{
    Shown();
    TStageTabs& tabs = Tabs();
    // start and end are the anchor and the caret, equal when nothing is selected; item is the
    // token's position in its menu. For "Due: soon" with 5 to 9 selected, the token goes in at 5
    // and the selected word stays behind it. In the last case the memo grows from 255 to 269
    // characters, as a token is not held to the typing limit.
    const struct {
        const char* name;
        QString text;
        int start;
        int end;
        QMenu* menu;
        int item;
        QString result;
    } cases[] = {
        {"empty memo", "", 0, 0, tabs.popupmenu_CustomerFields, 0, "[TITLE]"},
        {"caret in the middle", "Dear ,", 5, 5, tabs.popupmenu_CustomerFields, 4,
         "Dear [SALUTATION],"},
        {"a selection stays", "Due: soon", 5, 9, tabs.popupmenu_OrderFields, 0,
         "Due: [ORDER_DUE_DATE]soon"},
        {"past the limit", QString(255, 'a'), 255, 255, tabs.popupmenu_OrderFields, 3,
         QString(255, 'a') + "[QUOTATION_NO]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabs.pcMain->setCurrentIndex(1);
        QPlainTextEdit* memo = tabs.elmemo[1];
        memo->setPlainText(c.text);
        // The selection is made after the text is set, because setPlainText() resets the caret.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(c.start);
        cursor.setPosition(c.end, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);

        // Triggers the action without opening the menu; the active tab alone decides which memo
        // receives the token.
        c.menu->actions().at(c.item)->trigger();

        EXPECT_EQ(memo->toPlainText(), c.result);
        EXPECT_EQ(tabs.elmemo[0]->toPlainText(), "Thanks, [SALUTATION].");
    }

    // Each button opens its menu of tokens.
    tabs.btnMMOF[1]->click();
    // click() has returned with the menu still open. A button that ran its menu with exec() would
    // wait here for a choice that never comes.
    EXPECT_TRUE(tabs.popupmenu_OrderFields->isVisible());
    EXPECT_EQ(tabs.popupmenu_OrderFields->actions().size(), 4);
    tabs.popupmenu_OrderFields->close();
    tabs.btnMMCF[1]->click();
    EXPECT_TRUE(tabs.popupmenu_CustomerFields->isVisible());
    EXPECT_EQ(tabs.popupmenu_CustomerFields->actions().size(), 6);
    tabs.popupmenu_CustomerFields->close();
}

TEST_F(SetupProcessChartStagesTest, TypingStopsAtTheLimitsAndAFullMemoBeeps)
{
    // Stored before the form is built, so the tab is filled with a name longer than the 35
    // characters a user may type.
    Chart().Stages[2]->Text = QString(40, 'n');
    Shown();
    TStageTabs& tabs = Tabs();
    int beeps = 0;
    // Replaces the sound with a counter. The counter is local to the test while the form lives
    // until TearDown, so the function must not be called after the test body.
    tabs.Beep = [&beeps] {
        ++beeps;
    };

    QPlainTextEdit* memo = tabs.elmemo[0];
    // One character below the limit: "a" makes 255 without a beep, then "b" and Return are each
    // refused with one. A line break counts as a character too.
    memo->setPlainText(QString(254, 'm'));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_A);
    EXPECT_EQ(beeps, 0);
    QTest::keyClick(memo, Qt::Key_B);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(memo->toPlainText(), QString(254, 'm') + "a");
    // Deleting must work in a full memo and must not beep.
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(memo->toPlainText().size(), 254);
    // A paste fills the memo up to the limit.
    QGuiApplication::clipboard()->setText("0123456789");
    // With 254 characters there is room for one, so only "0" of the ten is taken.
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QString(254, 'm') + "0");

    // A name stops at 35 characters; a longer stored one shows whole and may be shortened.
    tabs.pcMain->setCurrentIndex(1);
    // "Made" has 4 characters, which leaves room for 31 of the 40 typed.
    QTest::keyClicks(tabs.ed[1], QString(40, 'k'));
    EXPECT_EQ(Chart().Stages[1]->Text, "Made" + QString(31, 'k'));
    EXPECT_EQ(tabs.ed[2]->text(), QString(40, 'n'));
    tabs.pcMain->setCurrentIndex(2);
    tabs.ed[2]->end(false);
    // At 40 the name is already past 35, so a further letter is refused while Backspace still
    // works and brings it to 39.
    QTest::keyClick(tabs.ed[2], Qt::Key_N);
    EXPECT_EQ(tabs.ed[2]->text().size(), 40);
    QTest::keyClick(tabs.ed[2], Qt::Key_Backspace);
    EXPECT_EQ(Chart().Stages[2]->Text, QString(39, 'n'));
    // Still two: neither the shortened paste nor the refused letters in the name fields beeped.
    EXPECT_EQ(beeps, 2);
}

} // namespace
