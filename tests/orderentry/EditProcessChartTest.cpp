/*
 * Drives the chart editor as a shown window over a chart of three stages, and checks what it
 * displays, what Finish refuses and what each way out leaves behind. A test calls Open, which
 * builds a fresh editor in one of three modes, loads the source chart into it and shows it; the
 * test then fills in stage tabs or template fields and presses a button. Outcomes are read from
 * the editor's own chart, from the source chart, which has to stay as it was, and from rows of the
 * States table. A message box is answered through answerer_, so its answer has to be queued before
 * the click that raises it.
 */
#include "ChartTestTools.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "orderentry/uEditProcessChart.h"
#include "orderentry/uStageTabs.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest/QTest>

// The chart editor in its three modes: the open copies it edits, Finish's checks and what it
// leaves in its chart, and Cancel.
namespace {

// Expected texts, compared whole. Finish looks at the template name first, then at the first
// stage, then at the kind: with nothing filled in NoName appears, with a name alone Unnamed, and
// with a name and a stage NoKind.
const QString NoName = "Please enter a Template Name before continuing.";
const QString Unnamed = "Please enter a Stage Name or Title for Stage 1 before continuing.";
const QString NoKind = "Please select if this Template is a Customer Order Template or "
                       "Quotation Template before continuing.";

enum class TMode { OrderChart, AddTemplate, EditTemplate };

class EditProcessChartTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // An order's chart halfway through, as the order list holds it.
        source_.StatesID = 41;
        // This stage is already completed, so a copy that kept the order's progress would show up
        // when the open copies are checked.
        source_.AddStage("Received", true, true, true, false, false, "Thanks.", 46000, 46000);
        source_.AddStage("Made", false, false, false, false, true, "", 0, 0);
        source_.AddStage("Delivered", false, true, false, false, false, "On its way.", 0, 0);
    }

    void TearDown() override
    {
        // The window goes before the base fixture takes down what it set up, so no editor is left
        // over at that point.
        editor_.reset();
        DatabaseTest::TearDown();
    }

    // Fields count in EditTemplate mode only; the other two modes ignore them. Each call replaces
    // the previous editor, so a reference returned earlier is dead after the next call.
    TfrmEditProcessChart& Open(TMode Mode, const TTemplateFields& Fields = {})
    {
        editor_ = std::make_unique<TfrmEditProcessChart>();
        switch (Mode) {
        case TMode::OrderChart:
            editor_->EditOrderChart();
            break;
        case TMode::AddTemplate:
            editor_->AddTemplate();
            break;
        case TMode::EditTemplate:
            editor_->EditTemplate(Fields);
            break;
        }
        // The mode is set before the chart is loaded, and the chart is the same in all three
        // modes.
        editor_->LoadChart(source_);
        // A Qt control counts as visible only while its window is shown, so the visibility checks
        // need this call.
        editor_->show();
        return *editor_;
    }

    // Needs an editor, so call Open first.
    TStageTabs& Tabs() const { return *editor_->StageTabs; }

    // The caller's chart. The editor gets it through LoadChart and works on copies, so tests
    // compare it afterwards to prove that nothing leaked back.
    TGraphicalStateChart source_{nullptr, nullptr, 0};
    std::unique_ptr<TfrmEditProcessChart> editor_;
};

// Each row gives a mode with its fields and what the window should then show. For example,
// {"Tender", true, true} is a quotation template used as default: the name field holds Tender, the
// quotation button is on, the order button is off and the default box is ticked. When a template
// is added, neither kind is chosen beforehand.
TEST_F(EditProcessChartTest, EachModeShowsItsCaptionsAndTemplateFields)
{
    const QString longName(40, 'L');
    const struct {
        const char* name;
        TMode mode;
        TTemplateFields fields;
        QString title;
        bool templateShown;
        QString templateName;
        bool orderKind, quotationKind, isDefault;
    } cases[] = {
        {"order chart",
         TMode::OrderChart,
         {},
         "Edit Progress Chart",
         false,
         "",
         false,
         false,
         false},
        {"add template", TMode::AddTemplate, {}, "Add a Template", true, "", false, false, false},
        {"edit quotation template",
         TMode::EditTemplate,
         {"Tender", true, true},
         "Edit Template",
         true,
         "Tender",
         false,
         true,
         true},
        // A name stored before the limit shows whole.
        {"edit order template",
         TMode::EditTemplate,
         {longName, false, false},
         "Edit Template",
         true,
         longName,
         true,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmEditProcessChart& editor = Open(c.mode, c.fields);
        EXPECT_EQ(editor.windowTitle(), c.title);
        EXPECT_EQ(editor.lblFormTitle->text(), c.title);
        EXPECT_EQ(editor.TemplateMode(), c.templateShown);
        // All six template controls appear or vanish together with the mode; the object name in
        // the output tells which one did not follow.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 editor.lblTemplateType, editor.optPurchaseOrderTemplate,
                 editor.optQuotationRequestTemplate, editor.lblTemplateName, editor.txtTemplateName,
                 editor.chkUseAsDefault})
            EXPECT_EQ(control->isVisible(), c.templateShown) << control->objectName().toStdString();
        EXPECT_EQ(editor.txtTemplateName->text(), c.templateName);
        EXPECT_EQ(editor.optPurchaseOrderTemplate->isChecked(), c.orderKind);
        EXPECT_EQ(editor.optQuotationRequestTemplate->isChecked(), c.quotationKind);
        EXPECT_EQ(editor.chkUseAsDefault->isChecked(), c.isDefault);
    }
}

// Covers both halves of the copy: how the loaded stages differ from the source, and that typing
// afterwards reaches the copies and the preview but not the source.
TEST_F(EditProcessChartTest, LoadChartEditsOpenCopiesOnItsOwnPreview)
{
    TfrmEditProcessChart& editor = Open(TMode::OrderChart);
    const TGraphicalStateChart& chart = *editor.Chart;

    EXPECT_EQ(StageNames(chart), QStringList({"Received", "Made", "Delivered"}));
    EXPECT_EQ(chart.StatesID, 41);
    for (const auto& stage : chart.Stages) {
        SCOPED_TRACE(stage->Text.toStdString());
        // Loading resets progress: Received is completed in the source, yet its copy is neither
        // completed nor emailed, and each copy is current.
        EXPECT_FALSE(stage->Completed);
        EXPECT_FALSE(stage->Emailed);
        EXPECT_TRUE(stage->Current);
    }
    // Compares pointers: the tabs work on the editor's chart object itself, not on a further copy,
    // which is why a typed name is in the chart at once.
    EXPECT_EQ(Tabs().Chart, editor.Chart.get());
    EXPECT_EQ(Tabs().seNumStages->value(), 3);
    EXPECT_EQ(Tabs().ed[2]->text(), "Delivered");
    EXPECT_FALSE(Tabs().cb[1]->isChecked());
    EXPECT_EQ(Tabs().elmemo[0]->toPlainText(), "Thanks.");
    EXPECT_EQ(editor.imgviewChart->objectName(), "imgviewChart");
    // Kept as it was before the typing, to be compared again after it.
    const QImage preview = Tabs().PreviewImage();
    EXPECT_EQ(preview.pixel(0, 0), TStageTabs::PreviewColour);
    // Images of different formats never compare equal, so the label's picture is converted to the
    // preview's format first.
    EXPECT_EQ(editor.imgviewChart->pixmap().toImage().convertToFormat(preview.format()), preview);

    // The edits change the editor's chart only.
    QTest::keyClicks(Tabs().ed[1], " well");
    // The typed text lands behind the old name, and it is in the chart without Finish being
    // pressed.
    EXPECT_EQ(chart.Stages[1]->Text, "Made well");
    EXPECT_NE(Tabs().PreviewImage(), preview);
    EXPECT_EQ(StageNames(source_), QStringList({"Received", "Made", "Delivered"}));
    EXPECT_TRUE(source_.Stages[0]->Completed);
}

// Every row fills in the same fields and presses Finish once. A refusal has to show exactly one
// message, keep the window open and leave the chart's email text alone; an accepted row has to
// close without any message.
TEST_F(EditProcessChartTest, FinishChecksInTheirOrderInEachMode)
{
    enum TKind { None, Order, Quotation };
    const struct {
        const char* name;
        TMode mode;
        QString templateName;
        QString firstStage;
        TKind kind;
        QString refusal; // empty: Finish closes with 1
    } cases[] = {
        {"order chart, unnamed first stage", TMode::OrderChart, "", "", None, Unnamed},
        // The hidden template fields are not checked.
        {"order chart", TMode::OrderChart, "", "Booked", None, ""},
        {"add: nothing given", TMode::AddTemplate, "", "", None, NoName},
        {"add: a name of spaces", TMode::AddTemplate, "   ", "Booked", Quotation, NoName},
        {"add: named, unnamed first stage", TMode::AddTemplate, "Rush", "", None, Unnamed},
        {"add: no kind", TMode::AddTemplate, "Rush", "Booked", None, NoKind},
        {"add: complete", TMode::AddTemplate, " Rush ", "Booked", Quotation, ""},
        {"edit: name cleared", TMode::EditTemplate, "", "Booked", Order, NoName},
        {"edit: first stage cleared", TMode::EditTemplate, "Standard", "", Order, Unnamed},
        {"edit: complete", TMode::EditTemplate, "Standard", "Booked", Order, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the edit rows take these fields. They start as a quotation template, so the rows
        // with kind Order also switch the kind before Finish.
        TfrmEditProcessChart& editor = Open(c.mode, {"Old name", true, false});
        editor.txtTemplateName->setText(c.templateName);
        Tabs().ed[0]->setText(c.firstStage);
        // None leaves the buttons as the mode set them. In add mode both are off, which is what
        // brings up NoKind.
        if (c.kind != None)
            (c.kind == Order ? editor.optPurchaseOrderTemplate : editor.optQuotationRequestTemplate)
                ->setChecked(true);
        // Email texts, unlike stage names, reach the chart only when Finish succeeds, so this text
        // tells an accepted Finish from a refused one.
        Tabs().elmemo[0]->setPlainText("Taken at Finish only");
        // The list of shown messages grows over all rows, so its length here marks where this
        // row's messages begin.
        const qsizetype shown = answerer_.Shown().size();
        // Queued only where a refusal is expected. The answer also checks that the message belongs
        // to the editor window.
        if (!c.refusal.isEmpty())
            answerer_.AnswerWith([&editor](QDialog& Message) {
                EXPECT_EQ(Message.parentWidget(), &editor);
                return mrOK;
            });

        editor.btnFinish->click();

        if (c.refusal.isEmpty()) {
            EXPECT_EQ(answerer_.Shown().size(), shown);
            EXPECT_EQ(editor.result(), mrOK);
            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(editor.Chart->Stages[0]->EmailText, "Taken at Finish only");
        } else {
            EXPECT_EQ(answerer_.Shown().mid(shown), QStringList({c.refusal}));
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.Chart->Stages[0]->EmailText, "Thanks.");
        }
    }
    // What the template manager reads after Finish.
    TfrmEditProcessChart& added = Open(TMode::AddTemplate);
    // Spaces at both ends are dropped when the fields are read: "  Rush " comes back as "Rush".
    added.txtTemplateName->setText("  Rush ");
    added.optQuotationRequestTemplate->setChecked(true);
    added.chkUseAsDefault->setChecked(true);
    added.btnFinish->click();
    ASSERT_EQ(added.result(), mrOK);
    const TTemplateFields fields = added.TemplateFields();
    EXPECT_EQ(fields.Name, "Rush");
    EXPECT_TRUE(fields.IsQuotation);
    EXPECT_TRUE(fields.IsDefault);
}

// The three ways out are interchangeable: each ends with mrCancel, without a question, and with
// the source chart and its stored row unchanged.
TEST_F(EditProcessChartTest, CancelEscapeAndClosingLeaveTheCallersChartAndRowAlone)
{
    // A real row for the chart's StatesID, so that a write made while cancelling would be seen in
    // the database.
    const int row = InsertRow(
        "States",
        {{"State1Text", "Received"}, {"State2Text", "Made"}, {"State3Text", "Delivered"}});
    source_.StatesID = row;
    const auto ways =
        std::initializer_list<std::pair<const char*, void (*)(TfrmEditProcessChart&)>>{
            {"Cancel",
             [](TfrmEditProcessChart& Editor) {
                 Editor.btnCancel->click();
             }},
            {"Escape",
             [](TfrmEditProcessChart& Editor) {
                 QTest::keyClick(&Editor, Qt::Key_Escape);
             }},
            {"close",
             [](TfrmEditProcessChart& Editor) {
                 Editor.close();
             }},
        };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        TfrmEditProcessChart& editor = Open(TMode::OrderChart);
        // Changes a name, the stage count and the email text of a later stage, so that leaving has
        // several kinds of edit to drop.
        Tabs().ed[0]->setText("Booked");
        Tabs().seNumStages->setValue(1);
        Tabs().elmemo[2]->setPlainText("Changed");

        leave(editor);

        EXPECT_EQ(editor.result(), mrCancel);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(StageNames(source_), QStringList({"Received", "Made", "Delivered"}));
        EXPECT_EQ(StageEmailTexts(source_), QStringList({"Thanks.", "", "On its way."}));
        EXPECT_EQ(source_.StatesID, row);
    }
    EXPECT_EQ(Scalar("select State1Text || State2Text || State3Text from States where StateID=" +
                     QString::number(row))
                  .toString(),
              "ReceivedMadeDelivered");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// Follows a lowered stage count through Finish, saving and loading. The chart in memory keeps five
// stages with blanked ones at its end, while the stored row reads back with two.
TEST_F(EditProcessChartTest, ALoweredCountBlanksTheLaterStagesWhichThenReadBackShorter)
{
    source_.AddStage("Invoiced", false, true, false, false, false, "Your invoice.", 0, 0);
    source_.AddStage("Paid", false, true, false, false, false, "Thank you.", 0, 0);
    // The row starts with five names, so saving has to overwrite the last three with blanks; names
    // left standing there would be read back as stages.
    const int row = InsertRow("States", {{"State1Text", "Received"},
                                         {"State2Text", "Made"},
                                         {"State3Text", "Delivered"},
                                         {"State4Text", "Invoiced"},
                                         {"State5Text", "Paid"}});
    TfrmEditProcessChart& editor = Open(TMode::OrderChart);
    Tabs().seNumStages->setValue(2);
    EXPECT_EQ(StageNames(*editor.Chart).size(), 5); // nothing goes before Finish

    editor.btnFinish->click();

    ASSERT_EQ(editor.result(), mrOK);
    // Finish blanks both the name and the email text of stages 3 to 5 and removes none of them, so
    // the chart still has five entries.
    EXPECT_EQ(StageNames(*editor.Chart), QStringList({"Received", "Made", "", "", ""}));
    EXPECT_EQ(StageEmailTexts(*editor.Chart), QStringList({"Thanks.", "", "", "", ""}));
    EXPECT_EQ(StageNames(source_).size(), 5);
    // Stored as "Progress Chart..." stores it, the row ends after stage 2.
    ASSERT_TRUE(editor.Chart->SaveStageDefinitions(row));
    // A separate chart, filled from the row alone, so nothing in the editor's memory can influence
    // what is read back.
    TGraphicalStateChart stored(nullptr, nullptr, 0);
    ASSERT_TRUE(stored.LoadFromStates(row, 0));
    EXPECT_EQ(StageNames(stored), QStringList({"Received", "Made"}));
}

} // namespace
