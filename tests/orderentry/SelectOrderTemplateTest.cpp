/*
 * Drives the template selection form through its widgets against rows put into OrderTemplates,
 * then checks the list, the preview picture, the form's result and the chart of the wizard order.
 * A test inserts its templates first, builds the form with Form() and then calls show(), because
 * the first show() reads the table and later ones do not. Replies to message boxes and to the
 * manager dialog are queued on answerer_ before the action that opens them, and Shown() afterwards
 * tells which ones appeared, in order.
 */
#include "ChartTestTools.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uSelectOrderTemplate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

// Step 3 of the wizard on the test's database: the templates of the order's kind, their
// preview, and Next copying the chosen one into the wizard order's chart.
namespace {

const QString LoadFailed =
    "An error occurred while loading the Progress Chart Template from the Orders Database.";
const QString NoneSelected = "Please an Progress Chart Template before proceeding.";

class SelectOrderTemplateTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The tests compare whole lists and fixed row numbers, so a template already in the table
        // would shift them.
        Exec("delete from OrderTemplates");
        // The main form has to exist before a working set can be put into it; the tests then reach
        // the new order through run_.WizardOrder().
        run_.frmMainAddAnOrder = std::make_unique<TfrmMainAddAnOrder>(settings_, nullptr);
        run_.frmMainAddAnOrder->WorkingSet = std::make_unique<TAddOrder>();
    }

    void TearDown() override
    {
        // Taken down in reverse of the build: the step's form was made on run_, so it goes before
        // the main form that run_ holds, and the base class comes last.
        form_.reset();
        run_.frmMainAddAnOrder.reset();
        DatabaseTest::TearDown();
    }

    // Inserts one template under a key the test chooses, so that key order can differ from
    // insertion order. Columns for stages beyond the list are left out of the insert.
    static int Template(int ID, const QString& Name, bool Quote, bool Default,
                        const QStringList& Stages)
    {
        // Default is written only to the flag of the template's own kind: Quote and Default both
        // true give QuoteTemplateDefault 1 and OrderTemplateDefault 0. A row whose flags disagree
        // with its kind needs an update afterwards.
        QVariantMap columns = {{"OrderTemplatesID", ID},
                               {"OrderTemplateName", Name},
                               {"QuoteTemplate", Quote ? 1 : 0},
                               {"QuoteTemplateDefault", Quote && Default ? 1 : 0},
                               {"OrderTemplateDefault", !Quote && Default ? 1 : 0}};
        // The stage columns count from 1 while the list counts from 0, so {"Received", "Shipped"}
        // fills State1Text and State2Text.
        for (int i = 0; i < Stages.size(); ++i)
            columns.insert(QStringLiteral("State%1Text").arg(i + 1), Stages[i]);
        return InsertRow("OrderTemplates", columns);
    }

    // Keys out of insertion order, two order defaults, and a quotation flagged as an order
    // default that must not count.
    static void AddTemplates()
    {
        // By key the order templates are 2, 5, 7 in rows 0, 1, 2 and the quotations 3, 4 in rows
        // 0, 1. The tests count on this: Select(2) means Workshop, and row 1, Rush, is the last
        // order default. Changing a key or a flag here changes the expected rows below.
        Template(7, "Workshop", false, false, {"Cut", "Weld", "Paint", "Ship"});
        Template(2, "Standard", false, true, {"Received", "Made", "Delivered"});
        Template(5, "Rush", false, true, {"Received", "Shipped"});
        Template(4, "Offer", true, false, {"Drafted", "Sent"});
        Template(3, "Tender", true, true, {"Priced", "Submitted", "Won"});
        // Template() cannot write this mix. Were the flag honoured for a quotation, Offer would
        // carry the default suffix and, standing after Tender, would take the selection from it.
        Exec("update OrderTemplates set OrderTemplateDefault=1 where OrderTemplatesID=4");
    }

    // Each call replaces the form, so a reference from an earlier call dangles after the next one.
    // The modes are set before the form is shown, because captions and the kind of templates
    // listed depend on them. Without an argument the step runs as for a new order.
    TfrmSelectOrderTemplate& Form(const TWizardModes& Modes = {})
    {
        form_ = std::make_unique<TfrmSelectOrderTemplate>(run_, nullptr);
        form_->SetModes(Modes);
        return *form_;
    }

    // Reads the texts as the user sees them, with the default suffix included. Form() must have
    // been called first.
    QStringList Entries() const
    {
        QStringList entries;
        for (int row = 0; row < form_->lstOrderTemplates->count(); ++row)
            entries << form_->lstOrderTemplates->item(row)->text();
        return entries;
    }

    TGraphicalStateChart& OrderChart() const { return *run_.WizardOrder()->Chart; }

    // Changing the current row emits the list's signal just as a click would, so the preview
    // follows. Choosing the row that is already current emits nothing.
    void Select(int Row) const { form_->lstOrderTemplates->setCurrentRow(Row); }

    TSettings settings_;
    // Constructed from settings_, so it has to stay declared after it; form_ comes last and is
    // therefore destroyed first.
    TOrderWizardRun run_{settings_, nullptr};
    std::unique_ptr<TfrmSelectOrderTemplate> form_;
};

TEST_F(SelectOrderTemplateTest, ListsTheTemplatesOfItsKindInKeyOrderWithTheLastDefaultSelected)
{
    AddTemplates();
    const TWizardModes quotation{
        .EditMode = false, .CopyMode = false, .QuotationMode = true, .ConvertMode = false};
    // A conversion turns a quotation into an order, so QuotationMode is false and the expected
    // list is that of a new order; only the captions differ.
    const TWizardModes convert{
        .EditMode = false, .CopyMode = true, .QuotationMode = false, .ConvertMode = true};
    const struct {
        const char* name;
        TWizardModes modes;
        QStringList entries;
        int selected;
        QStringList stages;
        QString heading;
        QString title;
    } cases[] = {
        {"new order",
         {},
         {"Standard (Default Template)", "Rush (Default Template)", "Workshop"},
         1,
         {"Received", "Shipped"},
         "Add a new Order: Select Template",
         "Add a new Order"},
        {"new quotation",
         quotation,
         {"Tender (Default Template)", "Offer"},
         0,
         {"Priced", "Submitted", "Won"},
         "Add a new Quotation: Select Template",
         "Add a new Quotation"},
        {"conversion",
         convert,
         {"Standard (Default Template)", "Rush (Default Template)", "Workshop"},
         1,
         {"Received", "Shipped"},
         "Convert Quotation to Customer Order: Select Template",
         "Convert Quotation to Customer Order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSelectOrderTemplate& form = Form(c.modes);
        form.show();

        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(form.lstOrderTemplates->currentRow(), c.selected);
        // TemplateIDs holds one key for every row of the list, so the two must have the same
        // length.
        EXPECT_EQ(form.TemplateIDs.size(), c.entries.size());
        EXPECT_EQ(StageNames(*form.PreviewChart), c.stages);
        EXPECT_EQ(form.lblFormCaption->text(), c.heading);
        EXPECT_EQ(form.windowTitle(), c.title);
        EXPECT_TRUE(form.ElGraphicButton1->isEnabled());
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SelectOrderTemplateTest, ThePreviewDrawsTheSelectedTemplateOrThePlainBackground)
{
    TfrmSelectOrderTemplate& empty = Form();
    empty.show();
    EXPECT_EQ(Entries(), QStringList());
    // A set holding exactly one colour proves that nothing at all was drawn on the background.
    EXPECT_EQ(ImageColours(empty.PreviewImage()),
              QSet<QRgb>{TfrmSelectOrderTemplate::PreviewColour});

    AddTemplates();
    TfrmSelectOrderTemplate& form = Form();
    form.show();
    const QImage rush = form.PreviewImage();
    // More than two colours means something beyond a single-coloured shape on the background,
    // while the corner pixel must still be background.
    EXPECT_GT(ImageColours(rush).size(), 2);
    EXPECT_EQ(rush.pixel(0, 0), TfrmSelectOrderTemplate::PreviewColour);
    // The picture on screen is the one drawn.
    EXPECT_EQ(form.imgProcessChart->pixmap().toImage().convertToFormat(rush.format()), rush);

    Select(2);
    EXPECT_EQ(StageNames(*form.PreviewChart), QStringList({"Cut", "Weld", "Paint", "Ship"}));
    EXPECT_NE(form.PreviewImage(), rush);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SelectOrderTemplateTest, NextCopiesTheChosenStagesAndALaterChoiceReplacesThem)
{
    AddTemplates();
    TOrder& order = *run_.WizardOrder();
    // A key other than -1, so that the check after Next can tell that copying a template resets
    // it.
    order.Chart->StatesID = 12;
    TfrmSelectOrderTemplate& form = Form();
    form.show();

    // Nothing was selected by hand, so this takes the default in row 1, Rush.
    form.btnNext->click();
    EXPECT_EQ(form.result(), mrStepNext);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(StageNames(OrderChart()), QStringList({"Received", "Shipped"}));
    EXPECT_EQ(OrderChart().StatesID, -1);
    // Stops the test on a wrong size, since the next two lines index stages 0 and 1 without a
    // check.
    ASSERT_EQ(OrderChart().Stages.size(), 2u);
    EXPECT_TRUE(OrderChart().Stages[0]->Current);
    EXPECT_FALSE(OrderChart().Stages[1]->Current);

    // Back from step 4 shows the step as it was left, even when the templates changed.
    Template(9, "Late", false, true, {"Late"});
    form.show();
    // A fresh read would list Late as a fourth entry and, as the last default, select it in row 3.
    // Three entries with row 1 current show that the list was kept.
    EXPECT_EQ(form.lstOrderTemplates->currentRow(), 1);
    EXPECT_EQ(form.lstOrderTemplates->count(), 3);
    Select(2);
    form.btnNext->click();
    EXPECT_EQ(form.result(), mrStepNext);
    EXPECT_EQ(StageNames(OrderChart()), QStringList({"Cut", "Weld", "Paint", "Ship"}));

    // Back, by the button or by Escape, leaves the order's chart alone.
    form.show();
    // Selects a template other than the one copied, so a Back that wrote to the chart would leave
    // Received, Made, Delivered there.
    Select(0);
    form.btnBack->click();
    EXPECT_EQ(form.result(), mrStepBack);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrStepBack);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(StageNames(OrderChart()), QStringList({"Cut", "Weld", "Paint", "Ship"}));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SelectOrderTemplateTest, NextIsRefusedWithoutATemplateOrWhenItCannotBeRead)
{
    TfrmSelectOrderTemplate& empty = Form();
    empty.show();
    // The reply must be waiting before the click, as the message opens inside it.
    answerer_.Answer(mrOK);
    empty.btnNext->click();
    EXPECT_TRUE(empty.isVisible());
    EXPECT_NE(empty.result(), mrStepNext);
    EXPECT_EQ(answerer_.Shown(), QStringList({NoneSelected}));

    AddTemplates();
    // The first form has already read the empty table, so a new one is needed to see the
    // templates.
    TfrmSelectOrderTemplate& form = Form();
    form.show();
    const QImage shown = form.PreviewImage();
    // Another user deletes the template after the list was filled.
    Exec("delete from OrderTemplates where OrderTemplatesID=7");
    // Two replies, because the vanished template is read twice: once for the preview when row 2 is
    // selected and once more by Next.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);

    Select(2);
    EXPECT_EQ(form.PreviewImage(), shown); // not redrawn
    form.btnNext->click();

    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), mrStepNext);
    // Shown() keeps adding up over the whole test, so the first form's message is still at the
    // front.
    EXPECT_EQ(answerer_.Shown(), QStringList({NoneSelected, LoadFailed, LoadFailed}));
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(SelectOrderTemplateTest, TheManagerButtonListsTheTemplatesAgainWithTheDefaultSelected)
{
    AddTemplates();
    TfrmSelectOrderTemplate& form = Form();
    form.show();
    Select(2);
    // The function runs while the manager dialog is open and plays the user's part in it; its
    // return value becomes the dialog's answer.
    answerer_.AnswerWith([&form](QDialog& Manager) {
        EXPECT_EQ(Manager.objectName(), "frmManageOrderTemplates");
        EXPECT_EQ(Manager.parentWidget(), &form);
        // What the user changed there.
        Template(8, "Express", false, false, {"Booked", "Sent"});
        Exec("delete from OrderTemplates where OrderTemplatesID=7");
        return mrOK;
    });

    form.ElGraphicButton1->click();

    EXPECT_EQ(answerer_.Shown(), QStringList({"Manage Progress Chart Templates"}));
    EXPECT_EQ(Entries(),
              QStringList({"Standard (Default Template)", "Rush (Default Template)", "Express"}));
    // Row 2 was selected before and still exists, now as Express. Row 1 shows that the reload
    // picks the default again instead of keeping the old row.
    EXPECT_EQ(form.lstOrderTemplates->currentRow(), 1);
    EXPECT_EQ(StageNames(*form.PreviewChart), QStringList({"Received", "Shipped"}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SelectOrderTemplateTest, AListThatCannotBeReadIsToldAndLeftEmpty)
{
    AddTemplates();
    // With the table under another name the query itself fails, which is a different case from an
    // empty table.
    Exec("alter table OrderTemplates rename to OldTemplates");
    TfrmSelectOrderTemplate& form = Form();
    // Queued after the form is built and before it is shown, because the read that fails belongs
    // to show().
    answerer_.Answer(mrOK);

    form.show();

    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("An error occurred while loading the Progress "
                                                "Chart Templates from the Orders Database."));
    EXPECT_TRUE(answerer_.Shown()[0].contains("OrderTemplates")); // the database's reason
    EXPECT_EQ(Entries(), QStringList());
    EXPECT_TRUE(form.TemplateIDs.isEmpty());
    EXPECT_EQ(ImageColours(form.PreviewImage()),
              QSet<QRgb>{TfrmSelectOrderTemplate::PreviewColour});
}

} // namespace
