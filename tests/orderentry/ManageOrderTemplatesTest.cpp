/*
 * Runs the template manager window against a table emptied and refilled with seven known rows,
 * then compares what the window shows with what the table holds. A test opens the window, picks or
 * filters rows through small helpers, and calls the window's click handlers directly. Dialogs run
 * inside those calls, so each answer has to be queued on the shared answerer before the action
 * that raises the dialog. The log of dialogs shown is then compared in order, which also catches a
 * message too many.
 */
#include "ChartTestTools.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "GridColumns.h"
#include "orderentry/uEditProcessChart.h"
#include "orderentry/uManageOrderTemplates.h"
#include "orderentry/uStageTabs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// The template manager on the test's database: its rows, counts, filter and preview, and
// adding, editing and removing templates through the chart editor.
namespace {

// Expected both when a vanished template is selected for the preview and when it is opened for
// editing.
const QString LoadFailed =
    "An error occurred while loading the Progress Chart Template from the Orders Database.";
// The font tag is left open in both kinds. A row ends it either with a bare closing tag or with
// DefaultMark, which brings its own, so exactly one of the two has to follow.
const QString OrderKind = "<html><font color=clBlue><br>Customer Order Template";
const QString QuoteKind = "<html><font color=clRed><br>Quotation Template";
const QString DefaultMark = "<br><strong>(Default)</strong></font>";

class ManageOrderTemplatesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the statements below need its database. Clearing the
        // table makes the seven rows the whole content, which the totals and key lists in the
        // tests count on.
        DatabaseTest::SetUp();
        Exec("delete from OrderTemplates");
        // Names in mixed case, and an older row holding -1 for true.
        Template(1, "standard", 1, true, {"Received", "Made", "Delivered"});
        // The third argument is the number stored for a flag that is set. Rush and quota are
        // neither quotations nor defaults, so their 0 is never used for a set flag.
        Template(2, "Rush", 0, false, {"Received", "Shipped"});
        Template(3, "Tender", 1, true, {"Priced", "Submitted", "Won"}, true);
        // The ampersand and angle brackets have to reach the list escaped, since the name column
        // is shown as html.
        Template(4, "Offer & <More>", 1, false, {"Drafted", "Sent"}, true);
        Template(5, "Legacy", -1, false, {"Asked"}, true);
        Template(6, "Quote Basic", 1, false, {"Quoted"}, true);
        // Shares the letters "quo" with Quote Basic but is of the other kind and in lower case, so
        // one filter text tests matching without regard to case and the order of kinds together.
        Template(7, "quota", 0, false, {"Counted", "Packed", "Sent", "Paid"});
    }

    void TearDown() override
    {
        // The window is destroyed while everything the base class set up still exists.
        form_.reset();
        DatabaseTest::TearDown();
    }

    static void Template(int ID, const QString& Name, int True, bool Default,
                         const QStringList& Stages, bool Quote = false)
    {
        // A default is stored only in the column of the template's own kind. Tender, passed as 1,
        // default and quotation, gets QuoteTemplate 1, QuoteTemplateDefault 1 and
        // OrderTemplateDefault 0.
        QVariantMap columns = {{"OrderTemplatesID", ID},
                               {"OrderTemplateName", Name},
                               {"QuoteTemplate", Quote ? True : 0},
                               {"QuoteTemplateDefault", Quote && Default ? True : 0},
                               {"OrderTemplateDefault", !Quote && Default ? True : 0}};
        // Stage columns count from 1, so the first stage goes to State1Text. Columns past the end
        // of the list are left out of the insert, and Stored reads no further than State7Text.
        for (int i = 0; i < Stages.size(); ++i)
            columns.insert(QStringLiteral("State%1Text").arg(i + 1), Stages[i]);
        InsertRow("OrderTemplates", columns);
    }

    TfrmManageOrderTemplates& Open()
    {
        // The list is read while the window opens, so a row that has to be in the first listing
        // must be inserted before this call.
        form_ = std::make_unique<TfrmManageOrderTemplates>();
        form_->show();
        return *form_;
    }

    // The rows as "kind | name" and their keys.
    QStringList Rows() const
    {
        QStringList rows;
        for (int n = 0; n < form_->Tree->topLevelItemCount(); ++n)
            rows << form_->Tree->topLevelItem(n)->text(0) + " | " +
                        form_->Tree->topLevelItem(n)->text(1);
        return rows;
    }
    QList<int> Keys() const
    {
        // The keys come in display order. They therefore check the sorting, and a position in this
        // list is also the row's position in the tree.
        QList<int> keys;
        for (int n = 0; n < form_->Tree->topLevelItemCount(); ++n)
            keys << form_->Tree->topLevelItem(n)->data(0, TReferenceListWindow::KeyRole).toInt();
        return keys;
    }
    void Select(int Key) const
    {
        const int row = int(Keys().indexOf(Key));
        // A key that is not listed gives -1. The assertion then leaves only this helper, so the
        // calling test goes on with its old selection and a recorded failure.
        ASSERT_GE(row, 0) << Key;
        form_->Tree->setCurrentItem(form_->Tree->topLevelItem(row));
    }
    void Filter(const QString& Text) const
    {
        // Changing the text starts the real timer. Calling its handler directly gives the result
        // at once instead of after the 650 ms wait.
        form_->edCompanyFilter->setText(Text);
        form_->tmrCompleteLookupTimer();
    }

    QStringList PreviewNames() const { return StageNames(*form_->PreviewChart); }

    // A template's name, flags and stage names as stored.
    static QString Stored(int ID)
    {
        QSqlQuery row =
            Exec("select * from OrderTemplates where OrderTemplatesID=:p_ID", {{"p_ID", ID}});
        // A missing row is reported as a word, so a test can check a removal with the same helper.
        if (!row.next())
            return "none";
        QStringList stages;
        // Reading stops at the first empty stage. A template cut from three stages to two
        // therefore reads "Received, Made" only if its third column was emptied as well.
        for (int n = 1; n <= 7 && !row.value(QString("State%1Text").arg(n)).toString().isEmpty();
             ++n)
            stages << row.value(QString("State%1Text").arg(n)).toString();
        return QString("%1 q%2 qd%3 od%4: %5")
            .arg(row.value("OrderTemplateName").toString())
            .arg(row.value("QuoteTemplate").toInt())
            .arg(row.value("QuoteTemplateDefault").toInt())
            .arg(row.value("OrderTemplateDefault").toInt())
            .arg(stages.join(", "));
    }

    // Answers the chart editor with Fill, then its Finish or Cancel.
    void AnswerEditor(const std::function<void(TfrmEditProcessChart&)>& Fill, bool Finish)
    {
        // Fill and Finish are copied into the lambda because it runs later, when the editor opens,
        // and by then this method has returned.
        answerer_.AnswerWith([Fill, Finish](QDialog& Dialog) {
            auto* editor = qobject_cast<TfrmEditProcessChart*>(&Dialog);
            if (!editor) {
                // An unexpected dialog is recorded as a failure and cancelled, so the test runs on
                // instead of waiting for input.
                ADD_FAILURE() << "not the chart editor: " << Dialog.objectName().toStdString();
                return mrCancel;
            }
            // The fields are filled before the click, because the button's handler works on what
            // they hold at that moment.
            Fill(*editor);
            (Finish ? editor->btnFinish : editor->btnCancel)->click();
            return editor->result();
        });
    }

    // Empty until Open is called; the helpers that read the window use it without a check.
    std::unique_ptr<TfrmManageOrderTemplates> form_;
};

TEST_F(ManageOrderTemplatesTest, ListsOrderTemplatesFirstThenQuotationsEachByName)
{
    TfrmManageOrderTemplates& form = Open();

    EXPECT_EQ(form.windowTitle(), "Manage Progress Chart Templates");
    EXPECT_EQ(form.Tree->objectName(), "treeCarriers");
    // Names sort without regard to case: quota comes before Rush, which a plain character
    // comparison would reverse. Legacy, stored with -1, has to appear among the quotations.
    EXPECT_EQ(Rows(),
              QStringList({OrderKind + "</font> | <html>quota", OrderKind + "</font> | <html>Rush",
                           OrderKind + DefaultMark + " | <html>standard",
                           QuoteKind + "</font> | <html>Legacy",
                           QuoteKind + "</font> | <html>Offer &amp; &lt;More&gt;",
                           QuoteKind + "</font> | <html>Quote Basic",
                           QuoteKind + DefaultMark + " | <html>Tender"}));
    EXPECT_EQ(Keys(), QList<int>({7, 2, 1, 5, 4, 6, 3}));
    EXPECT_EQ(form.lblTotal->text(), "7");
    EXPECT_EQ(form.lblVisible->text(), "7");
    // The first row is chosen and drawn.
    EXPECT_EQ(form.Tree->currentItem(), form.Tree->topLevelItem(0));
    EXPECT_EQ(PreviewNames(), QStringList({"Counted", "Packed", "Sent", "Paid"}));
    EXPECT_EQ(form.imgChart->objectName(), "imgChart");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(ManageOrderTemplatesTest, TheListShowsBothColumnsWholeWithTheNameTakingTheRest)
{
    Template(8, "Made to measure, fitted on site and signed off by the customer", 1, false,
             {"Measured"});
    TfrmManageOrderTemplates& form = Open();

    // An empty answer means that no column cuts off its text, even with the long name in the list.
    EXPECT_EQ(CutColumns(*form.Tree, *form.Tree->header()), "");
}

TEST_F(ManageOrderTemplatesTest, ThePreviewDrawsTheSelectedTemplateAndTellsOneThatIsGone)
{
    TfrmManageOrderTemplates& form = Open();
    const QImage quota = form.PreviewImage();
    EXPECT_EQ(quota.width(), TfrmManageOrderTemplates::PreviewWidth);
    // The width is fixed, but the height is only a minimum that a chart may exceed.
    EXPECT_GE(quota.height(), TfrmManageOrderTemplates::PreviewHeight);
    EXPECT_EQ(quota.pixel(0, 0), TfrmManageOrderTemplates::PreviewColour);
    // One colour is the background, so more than two prove that something was drawn on it.
    EXPECT_GT(ImageColours(quota).size(), 2);
    // The label's picture is converted first because two images of different formats never compare
    // equal in Qt.
    EXPECT_EQ(form.imgChart->pixmap().toImage().convertToFormat(quota.format()), quota);

    Select(3);
    EXPECT_EQ(PreviewNames(), QStringList({"Priced", "Submitted", "Won"}));
    const QImage tender = form.PreviewImage();
    EXPECT_NE(tender, quota);

    // Another user removes a template after the list was read.
    Exec("delete from OrderTemplates where OrderTemplatesID=2");
    // Queued before the selection changes, since the failed load shows its message from within
    // that change.
    answerer_.Answer(mrOK);
    Select(2);
    EXPECT_EQ(answerer_.Shown(), QStringList({LoadFailed}));
    // A failed load leaves the last good picture in place rather than a blank one.
    EXPECT_EQ(form.PreviewImage(), tender);
    // Editing it is refused the same way and the list catches up.
    answerer_.Answer(mrOK);
    form.EditClick();
    EXPECT_EQ(answerer_.Shown(), QStringList({LoadFailed, LoadFailed}));
    EXPECT_FALSE(Keys().contains(2));
    EXPECT_EQ(answerer_.Unanswered(), 0);
}

TEST_F(ManageOrderTemplatesTest, TheFilterWaitsForItsTimerAndKeepsTheTotal)
{
    TfrmManageOrderTemplates& form = Open();
    form.edCompanyFilter->setText("Quo");
    EXPECT_TRUE(form.tmrCompleteLookup->isActive());
    EXPECT_TRUE(form.tmrCompleteLookup->isSingleShot());
    EXPECT_EQ(form.tmrCompleteLookup->interval(), 650);
    EXPECT_EQ(Keys().size(), 7); // nothing asked before the timer fires

    form.tmrCompleteLookupTimer();
    // Both "quota" and "Quote Basic" contain the text. The order template still comes before the
    // quotation, giving 7 and then 6.
    EXPECT_EQ(Keys(), QList<int>({7, 6}));
    EXPECT_EQ(form.lblVisible->text(), "2");
    EXPECT_EQ(form.lblTotal->text(), "7");
    EXPECT_EQ(PreviewNames(), QStringList({"Counted", "Packed", "Sent", "Paid"}));

    Filter("zzz");
    EXPECT_TRUE(Keys().isEmpty());
    EXPECT_EQ(form.lblVisible->text(), "0");
    EXPECT_EQ(form.lblTotal->text(), "7");
    // With no row left to draw, the preview is cleared to its background colour, so the chart of a
    // row filtered out does not linger.
    EXPECT_EQ(ImageColours(form.PreviewImage()),
              QSet<QRgb>{TfrmManageOrderTemplates::PreviewColour});
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(ManageOrderTemplatesTest, AddStoresTheEditorsChartAsANewTemplateOfItsKind)
{
    TfrmManageOrderTemplates& form = Open();
    // Leaves only template 4 listed. The filter stays in force through both adds, so the second
    // one shows whether the refill respects it.
    Filter("Of");
    // Cancelled: nothing stored.
    AnswerEditor([](TfrmEditProcessChart& Editor) { Editor.txtTemplateName->setText("Nope"); },
                 false);
    form.AddClick();
    EXPECT_EQ(RowCount("OrderTemplates"), 7);

    AnswerEditor(
        [](TfrmEditProcessChart& Editor) {
            EXPECT_EQ(Editor.windowTitle(), "Add a Template");
            // A new chart starts with one stage that is switched on but has no name.
            EXPECT_EQ(Editor.Chart->Stages.size(), 1u);
            EXPECT_TRUE(Editor.StageTabs->cb[0]->isChecked());
            EXPECT_TRUE(Editor.StageTabs->ed[0]->text().isEmpty());
            Editor.txtTemplateName->setText("Offer Plus");
            Editor.optQuotationRequestTemplate->setChecked(true);
            Editor.chkUseAsDefault->setChecked(true);
            Editor.StageTabs->ed[0]->setText("Drafted");
            // The stage count goes up before the second name is entered, because the new chart has
            // only one stage so far.
            Editor.StageTabs->seNumStages->setValue(2);
            Editor.StageTabs->ed[1]->setText("Chased");
        },
        true);
    form.AddClick();

    // The test does not know the new key in advance and takes the highest one, which lies above
    // the seven it inserted itself.
    const int added = Scalar("select max(OrderTemplatesID) from OrderTemplates").toInt();
    EXPECT_EQ(Stored(added), "Offer Plus q1 qd1 od0: Drafted, Chased");
    // The new default is the only one of its kind; the order default stands.
    EXPECT_EQ(Stored(3), "Tender q1 qd0 od0: Priced, Submitted, Won");
    EXPECT_EQ(Stored(1), "standard q0 qd0 od1: Received, Made, Delivered");
    // Listed again under the filter in force, and counted among every template stored.
    EXPECT_EQ(Keys(), QList<int>({4, added}));
    EXPECT_EQ(Rows().last(), QuoteKind + DefaultMark + " | <html>Offer Plus");
    EXPECT_EQ(form.lblTotal->text(), "8");
    EXPECT_EQ(answerer_.Shown(), QStringList({"Add a Template", "Add a Template"}));
}

TEST_F(ManageOrderTemplatesTest, EditCanMoveATemplateToTheOtherKindAsItsDefault)
{
    TfrmManageOrderTemplates& form = Open();
    Select(1);
    // Cancelled: nothing stored.
    AnswerEditor([](TfrmEditProcessChart& Editor) { Editor.txtTemplateName->setText("Nope"); },
                 false);
    form.EditClick();
    EXPECT_EQ(Stored(1), "standard q0 qd0 od1: Received, Made, Delivered");

    Select(1);
    AnswerEditor(
        [](TfrmEditProcessChart& Editor) {
            EXPECT_EQ(Editor.windowTitle(), "Edit Template");
            EXPECT_EQ(Editor.txtTemplateName->text(), "standard");
            EXPECT_TRUE(Editor.optPurchaseOrderTemplate->isChecked());
            EXPECT_TRUE(Editor.chkUseAsDefault->isChecked());
            EXPECT_EQ(Editor.StageTabs->seNumStages->value(), 3);
            EXPECT_EQ(Editor.StageTabs->ed[1]->text(), "Made");
            Editor.txtTemplateName->setText("Standard");
            Editor.optQuotationRequestTemplate->setChecked(true);
            // Only the name, kind and count change here. The default box stays ticked, so the
            // default moves with the template to the quotations, and dropping to two stages
            // removes "Delivered".
            Editor.StageTabs->seNumStages->setValue(2);
        },
        true);
    form.EditClick();

    EXPECT_EQ(Stored(1), "Standard q1 qd1 od0: Received, Made");
    EXPECT_EQ(Stored(3), "Tender q1 qd0 od0: Priced, Submitted, Won");
    // Template 1 leaves the order group and sorts between Quote Basic and Tender. Tender loses its
    // default mark, and no order default remains.
    EXPECT_EQ(Keys(), QList<int>({7, 2, 5, 4, 6, 1, 3}));
    EXPECT_EQ(Rows()[5], QuoteKind + DefaultMark + " | <html>Standard");
    EXPECT_EQ(answerer_.Shown(), QStringList({"Edit Template", "Edit Template"}));
}

TEST_F(ManageOrderTemplatesTest, RemoveAsksFirstCountsWhatIsStoredAndKeepsTheLastTemplate)
{
    TfrmManageOrderTemplates& form = Open();
    const QString keepOne = "There must be at least one Template available.  Please add another "
                            "Template before attempting to delete this one.";
    const QString question = "Do you wish to delete the currently selected Template?";
    const QString removed = "The currently selected Template has been deleted.";

    // One row shown of several stored: asked.
    Filter("Rush");
    answerer_.Answer(mrNo);
    form.RemoveClick();
    EXPECT_EQ(RowCount("OrderTemplates"), 7);

    Filter("");
    // Clearing the selection leaves Qt's current row set. The handler has to go by the selection
    // to reach the message that asks for a template.
    form.Tree->clearSelection();
    answerer_.Answer(mrOK);
    form.RemoveClick();

    Select(2);
    answerer_.Answer(mrNo);
    form.RemoveClick();
    EXPECT_EQ(RowCount("OrderTemplates"), 7);

    Select(2);
    answerer_.Answer(mrYes);
    // This answers the second dialog, the notice after the deletion, and looks at the list while
    // that notice is still open.
    answerer_.AnswerWith([this](QDialog&) {
        EXPECT_FALSE(Keys().contains(2)); // the list is read again first
        return mrOK;
    });
    form.RemoveClick();
    EXPECT_EQ(Stored(2), "none");
    EXPECT_EQ(form.lblTotal->text(), "6");

    // Removed under a filter: the total still counts every template stored.
    Filter("Quo");
    Select(6);
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    form.RemoveClick();
    EXPECT_EQ(Keys(), QList<int>({7}));
    EXPECT_EQ(form.lblTotal->text(), "5");

    // The last template stored is kept.
    Exec("delete from OrderTemplates where OrderTemplatesID <> 7");
    // A single answer is enough: the refusal comes in place of the question, not after it.
    answerer_.Answer(mrOK);
    form.RemoveClick();
    EXPECT_NE(Stored(7), "none");

    EXPECT_EQ(answerer_.Shown(),
              QStringList({question, "Please select an Template first.", question, question,
                           removed, question, removed, keepOne}));
}

TEST_F(ManageOrderTemplatesTest, KeysTypedInTheFilterAroundARefillAllReachTheFilter)
{
    TfrmManageOrderTemplates& form = Open();
    form.edCompanyFilter->setFocus();
    // Keys go to whichever widget has the focus, not straight to the filter line. If the refill
    // moved the focus to the tree, the "u" would miss the filter and the text would stay "Q".
    QTest::keyClick(form.focusWidget(), 'Q');
    form.tmrCompleteLookupTimer();
    EXPECT_EQ(Keys(), QList<int>({7, 6}));
    // The refill selects the first row, and it has to do so without taking the focus.
    EXPECT_TRUE(form.Tree->topLevelItem(0)->isSelected());
    QTest::keyClick(form.focusWidget(), 'u');
    EXPECT_EQ(form.edCompanyFilter->text(), "Qu");
    EXPECT_EQ(form.focusWidget(), form.edCompanyFilter);
}

} // namespace
