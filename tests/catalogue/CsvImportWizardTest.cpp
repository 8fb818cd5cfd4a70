/*
 * Drives the two CSV import wizards, one for customers and one for products, by clicking their own
 * widgets, then checks the page shown, the message raised and the rows in the database. A typical
 * test opens a form and goes through ToPreview, ToMapping, Map where needed and Import, in that
 * order, because each helper starts from the page the one before it led to. The open form is held
 * in form_ as the shared base TCsvImportWizard, so the same helpers serve both wizards. Dialogs
 * are answered through answerer_, whose reply has to be set before the click that raises the
 * dialog.
 */
#include "catalogue/uCustomerImport.h"
#include "catalogue/uProductsImport.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "OrderBuilders.h"
#include "StepSizes.h"

#include <memory>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

// The tests append "Customer Information." or "Product Information." and compare only the start of
// the message, so the text after that may vary with the cause.
const char ReadFailureStart[] = "An error occurred while importing the ";
// Also compared as a beginning only; what follows it in the message is left open.
const char ImportFailure[] =
    "An error occurred while importing your information.  The import process will now end.";
// This is the whole message when nothing was left unread. After an unclosed quote it is followed
// by a blank line and the text about the unread lines.
const char Imported[] = "Your information has now been Imported!";

// Holds one open wizard at a time and the steps that walk through its pages. The helpers depend on
// the current page of form_, so a test that skips a step finds the wrong page.
class CsvImportWizardTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The form is destroyed before the base class tears down. Left to the smart pointer alone
        // it would live until the fixture's destructor, which runs after TearDown.
        form_.reset();
        DatabaseTest::TearDown();
    }

    // Returns the form by its own type, so that a test can reach members the shared base lacks,
    // such as optImportOutlook. The reference is good only until the next Open or reset, which
    // destroys the form.
    template <typename Form> Form& Open()
    {
        auto* form = new Form(nullptr);
        // The new form already exists when the earlier one is destroyed here. A test that wants no
        // overlap resets form_ first.
        form_.reset(form);
        // Fixed to a point so that a price such as 0.25 reads alike whatever default the form
        // would start with. A test wanting another separator has to set it after Open.
        form->DecimalSeparator = ".";
        form->show();
        return *form;
    }

    // A file of the test's own folder holding Bytes.
    QString Csv(const QByteArray& Bytes, const QString& Name = "import.csv")
    {
        // Calls with the same Name share one path, so a second file under the default name takes
        // the place of the first. Two files needed at once must have different names.
        const QString path = TempPath(Name);
        WriteFile(path, Bytes);
        return path;
    }

    // The browse button, its dialog answered with Path (none: cancelled).
    void Browse(const QString& Path)
    {
        // The reply is prepared before the click because the checks that follow Browse expect the
        // dialog to be over when the click returns.
        answerer_.AnswerWith([Path](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            EXPECT_NE(files, nullptr);
            // A dialog of another kind is rejected as well, so the test reports the failed
            // expectation above and goes on without using a null pointer.
            if (!files || Path.isEmpty())
                return int(QDialog::Rejected);
            // Selecting the file only fills in the dialog; it is the Accepted below that makes the
            // form take the name.
            files->selectFile(Path);
            return int(QDialog::Accepted);
        });
        form_->btnBrowseImportFilename->click();
    }

    // The first page filled and left; customers read as Excel writes.
    void ToPreview(const QString& Path)
    {
        // The customer wizard keeps Next disabled until an application is chosen as well as a
        // file. For the product wizard the cast gives null and the step is left out, as it has no
        // such choice.
        if (auto* customers = qobject_cast<TfrmCustomerImport*>(form_.get()))
            customers->optImportOther->click();
        Browse(Path);
        // A failed ASSERT in a helper ends only the helper. The calling test goes on, so later
        // failures in the same test may just follow from this one.
        ASSERT_TRUE(form_->btnIntroductionNext->isEnabled());
        form_->btnIntroductionNext->click();
    }

    // On to the mapping page from grid row Row (from 1), titles or not.
    void ToMapping(int Row, bool Titles)
    {
        // Rows count from 1 here and from 0 in the grid: Row 2 selects index 1.
        form_->sgrdImportStart->selectRow(Row - 1);
        // The box has to be set before Next is clicked, since leaving the page is what turns the
        // chosen row into titles or into the first sample.
        form_->chkFirstRowContainsTitles->setChecked(Titles);
        form_->btnImportStartNext->click();
    }

    // The tree has one top item, which carries the file's name, and below it one child for each
    // column in file order. The child's index is therefore the column's index, counted from 0.
    QTreeWidgetItem* MappingRow(int Column) const
    {
        return form_->treeFieldMappings->topLevelItem(0)->child(Column);
    }

    // The rows as "title=target" joined by "|".
    QString Mappings() const
    {
        QStringList rows;
        const QTreeWidgetItem* root = form_->treeFieldMappings->topLevelItem(0);
        // With no columns the loop adds nothing and the result is an empty string, which the test
        // of the empty file relies on. Two unmapped columns without titles would give "Field
        // #0=(None)|Field #1=(None)".
        for (int i = 0; i < root->childCount(); ++i)
            rows << root->child(i)->text(0) + "=" + root->child(i)->text(1);
        return rows.join("|");
    }

    // Picks Target in the in-place list of column Column's row.
    void Map(int Column, const QString& Target)
    {
        // The double-click handler is called directly with the target column, which brings up the
        // drop-down list for that row. No mouse position has to be worked out.
        form_->treeFieldMappingsDoubleClick(MappingRow(Column), TCsvImportWizard::TargetColumn);
        QComboBox* list = form_->cboFieldMappingsInPlace;
        ASSERT_TRUE(list->isVisible());
        // A target the wizard does not offer gives -1 here, and the assertion below then names it.
        const int index = list->findText(Target);
        ASSERT_GE(index, 0) << Target.toStdString();
        // Setting the index from code would not send activated, which Qt keeps for a choice made
        // by the user, so the signal is sent by hand with the index found.
        emit list->activated(index);
        // The list goes away after a refused choice as well as after an accepted one.
        EXPECT_FALSE(list->isVisible());
    }

    QStringList Samples(int Column) const
    {
        // The sample list follows the current row of the tree, so the row has to be made current
        // before the list is read.
        form_->treeFieldMappings->setCurrentItem(MappingRow(Column));
        QStringList samples;
        for (int i = 0; i < form_->lstSampleInformation->count(); ++i)
            samples << form_->lstSampleInformation->item(i)->text();
        return samples;
    }

    // The mapping page left and the import run; the end's message is answered.
    void Import()
    {
        form_->btnSelectFieldMappingsNext->click();
        // Next stays on the mapping page while a required target is missing. Stopping here keeps
        // the import button from being clicked on a page that was never reached.
        ASSERT_EQ(form_->pgcMain->currentWidget(), form_->tabImportFields);
        // The import and its closing message both take place inside the click below, so the reply
        // must be waiting. When the click returns, the rows can be read from the database.
        answerer_.Answer(mrOK);
        form_->btnImport->click();
    }

    // With nothing shown yet the index is -1, for which value() gives an empty string instead of
    // failing.
    QString LastMessage() const { return answerer_.Shown().value(answerer_.Shown().size() - 1); }

    // Joins the first column of the result by "|", in the order the query gives, so callers with
    // several rows add an order by. No rows and a single null both come out as an empty string.
    static QString Column(const QString& Sql)
    {
        QStringList values;
        QSqlQuery query = Exec(Sql);
        while (query.next())
            values << query.value(0).toString();
        return values.join("|");
    }

    std::unique_ptr<TCsvImportWizard> form_;
};

// Three titles differ from the targets at most in upper and lower case, and Phone matches none.
// The apostrophe and the ampersand in the company names have to come through reading unchanged.
const QByteArray Contacts = "FullName,companyname,EMAILADDRESS,Phone\r\n"
                            "Ann Lee,Ocean's Supplies,ann@example.com,1\r\n"
                            "Bob Ray,Ray & Co,bob@example.com,2\r\n";

// Goes through both orders on one form, file first and then application first. Next must stay
// disabled after the first of the two, whichever it is.
TEST_F(CsvImportWizardTest, CustomerNextNeedsAFileAndAnApplicationInEitherOrder)
{
    const QString path = Csv(Contacts);
    auto& form = Open<TfrmCustomerImport>();
    EXPECT_EQ(form.windowTitle(), "Import Customer Records");
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    Browse(QString()); // cancelled
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    Browse(path);
    EXPECT_EQ(form.ImportFileName, QDir::toNativeSeparators(path));
    // A file alone is not enough for customers: the application decides how a short record is
    // treated.
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    form.optImportGoldmine->click();
    EXPECT_TRUE(form.btnIntroductionNext->isEnabled());

    // Shown again: no choice ticked, no file; this time the application comes first.
    form.hide();
    form.show();
    for (QRadioButton* choice : form.findChildren<QRadioButton*>())
        EXPECT_FALSE(choice->isChecked()) << choice->objectName().toStdString();
    EXPECT_TRUE(form.ImportFileName.isEmpty());
    EXPECT_TRUE(form.txtImportFilename->text().isEmpty());
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    form.optImportOutlook->click();
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    Browse(path);
    ASSERT_TRUE(form.btnIntroductionNext->isEnabled());
    form.btnIntroductionNext->click();
    EXPECT_EQ(form.pgcMain->currentWidget(), form.tabImportStart);
    EXPECT_EQ(form.lblHeading->text(), "Beginning of Information to Import");
}

// The product wizard has no application to choose, so its Next depends on the file alone.
TEST_F(CsvImportWizardTest, ProductNextFollowsTheChosenFile)
{
    auto& form = Open<TfrmProductsImport>();
    EXPECT_EQ(form.windowTitle(), "Import Products");
    EXPECT_EQ(form.findChildren<QRadioButton*>().size(), 0);
    EXPECT_FALSE(form.btnIntroductionNext->isEnabled());
    Browse(Csv("Description\r\n"));
    EXPECT_TRUE(form.btnIntroductionNext->isEnabled());
}

TEST_F(CsvImportWizardTest, ThePreviewGridShowsTheRecordsOfTheFirstSixtyLines)
{
    // The first three records have 3, 2 and 4 fields. The widest sets the grid's four columns,
    // although it is not the first.
    QByteArray lines = "a,bb,c\r\nd,e\r\nf,g,h,a much longer text\r\n";
    for (int line = 4; line <= 70; ++line)
        lines += "row " + QByteArray::number(line) + ",x\r\n";
    Open<TfrmCustomerImport>();
    ToPreview(Csv(lines));
    const QTableWidget* grid = form_->sgrdImportStart;
    ASSERT_EQ(grid->rowCount(), 60);
    ASSERT_EQ(grid->columnCount(), 4);
    // The fixed row and column are there, and empty.
    EXPECT_TRUE(grid->horizontalHeader()->isVisibleTo(form_.get()));
    EXPECT_TRUE(grid->verticalHeader()->isVisibleTo(form_.get()));
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "");
    EXPECT_EQ(grid->item(0, 1)->text(), "bb");
    EXPECT_EQ(grid->item(1, 2)->text(), ""); // a shorter record is padded
    EXPECT_EQ(grid->item(2, 3)->text(), "a much longer text");
    EXPECT_EQ(grid->item(59, 0)->text(), "row 60");
    // Rows have a fixed height, unlike the columns, whose width follows their text.
    EXPECT_EQ(grid->rowHeight(0), 20);
    // A column is as wide as its widest text and two blanks.
    const QFontMetrics metrics(grid->font());
    // Measured in the grid's own font, as the widths differ between fonts and machines. The
    // longest text of column 3 stands in the third row, so the title row alone does not decide the
    // width.
    EXPECT_EQ(grid->columnWidth(3),
              metrics.horizontalAdvance("a much longer text") + 2 * metrics.horizontalAdvance(' '));
    // The first row is selected from the start, so the user can go on without choosing one.
    EXPECT_EQ(grid->selectedRanges().value(0).topRow(), 0);
    EXPECT_TRUE(form_->lblUnreadLines->isHidden());

    // An empty file: one empty cell, no columns to map, no way on.
    form_->btnImportStartBack->click();
    // The grid pointer stays good because this is the same form gone back a page, not a new one.
    ToPreview(Csv(""));
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_FALSE(grid->horizontalHeader()->isVisibleTo(form_.get()));
    ToMapping(1, true);
    EXPECT_EQ(Mappings(), "");
    answerer_.Answer(mrOK);
    // With no column there is nothing to map, so the mapping check keeps the wizard on its page.
    form_->btnSelectFieldMappingsNext->click();
    EXPECT_EQ(LastMessage(), "Please select a Field Mapping to continue.");
    EXPECT_EQ(form_->pgcMain->currentWidget(), form_->tabSelectFieldMappings);
}

TEST_F(CsvImportWizardTest, TheFirstRowGivesTitlesAndSamplesAsOftenAsThePageIsLeft)
{
    Open<TfrmCustomerImport>();
    // Record 1 is a line of no use, record 2 holds the titles, and records 3 to 5 are data, the
    // last of them with two fields instead of four.
    ToPreview(Csv("Exported,by,hand\r\n" + Contacts + "Cy Dunn,Dunn Ltd\r\n"));
    ToMapping(2, true);
    // Counted from 0: the titles are at index 1, so the data begins at index 2.
    EXPECT_EQ(form_->FirstDataRow, 2);
    EXPECT_EQ(form_->ColumnTitles,
              QStringList({"FullName", "companyname", "EMAILADDRESS", "Phone"}));
    EXPECT_EQ(form_->treeFieldMappings->topLevelItem(0)->text(0),
              QDir::toNativeSeparators(TempPath("import.csv")));
    EXPECT_EQ(Samples(1), QStringList({"Ocean's Supplies", "Ray & Co", "Dunn Ltd"}));
    EXPECT_EQ(Samples(3), QStringList({"1", "2"})); // the last record has no such field
    EXPECT_TRUE(Samples(0).contains("Ann Lee"));

    // Back and on again from the same row: the same samples, nothing cut twice.
    form_->btnSelectFieldMappingsBack->click();
    ToMapping(2, true);
    EXPECT_EQ(Samples(0), QStringList({"Ann Lee", "Bob Ray", "Cy Dunn"}));

    // Without titles the columns are numbered and the chosen row is a sample too.
    form_->btnSelectFieldMappingsBack->click();
    // Row 3 is Ann Lee's record. Without titles it is data itself, so the samples are the same
    // three as when row 2 was taken for the titles.
    ToMapping(3, false);
    EXPECT_EQ(Mappings(), "Field #0=(None)|Field #1=(None)|Field #2=(None)|Field #3=(None)");
    EXPECT_EQ(Samples(0), QStringList({"Ann Lee", "Bob Ray", "Cy Dunn"}));
    // The top item stands for the file and not for a column, so selecting it empties the sample
    // list.
    form_->treeFieldMappings->setCurrentItem(form_->treeFieldMappings->topLevelItem(0));
    EXPECT_EQ(form_->lstSampleInformation->count(), 0);
}

// Matching ignores case and gives each target to one column at most.
TEST_F(CsvImportWizardTest, TitlesLikeTargetsArePreMappedOnce)
{
    Open<TfrmProductsImport>();
    // Both "Price" and "price" match the target Price. The first column takes it and the later one
    // stays at (None), since two columns must not feed one field.
    ToPreview(Csv("Description,ordercode,Price,CATEGORY,price\r\nBolt,B-1,1,Nuts,2\r\n"));
    ToMapping(1, true);
    EXPECT_EQ(Mappings(), "Description=Description|ordercode=OrderCode|Price=Price|"
                          "CATEGORY=Category|price=(None)");
    // The first entry is the choice that clears a mapping; the names of the fields come after it.
    EXPECT_EQ(form_->TargetFields.value(0), "(None)");
    EXPECT_TRUE(form_->TargetFields.contains("Category"));

    // The product form is destroyed before the customer form is made, so the two never exist side
    // by side.
    form_.reset();
    Open<TfrmCustomerImport>();
    ToPreview(Csv(Contacts));
    ToMapping(1, true);
    EXPECT_EQ(Mappings(), "FullName=FullName|companyname=CompanyName|"
                          "EMAILADDRESS=EmailAddress|Phone=(None)");
    // Category belongs to the products' list only: the two wizards offer different targets.
    EXPECT_FALSE(form_->TargetFields.contains("Category"));
}

TEST_F(CsvImportWizardTest, ATargetTakenElsewhereIsRefusedNamingTheRowThatHoldsIt)
{
    Open<TfrmProductsImport>();
    ToPreview(Csv("Name,Code,Description,Group\r\nBolt,B-1,Steel bolt,Nuts\r\n"));
    ToMapping(1, true);
    ASSERT_EQ(Mappings(), "Name=(None)|Code=(None)|Description=Description|Group=(None)");
    // The shared end of the refusal. The unusual order of its line breaks is part of the text
    // compared, so it has to stay as it is.
    const QString end = "\" Field.\n\r\n\rPlease change this field mapping to a different "
                        "Quillmark Field before attempting to re-use it.";
    // The cases run one after the other on a single form, so After is also the state in which the
    // next case starts. Moving or removing a case changes what the later ones expect.
    struct TCase {
        int Column;
        QString Target;
        QString Message; // empty: accepted
        QString After;
    };
    // Column 1 takes OrderCode, column 3 is then refused it, column 1 gives it up through (None),
    // and column 3 gets it. This shows that clearing a row frees its target.
    const TCase cases[] = {
        // The later row holds it: that row is named, not the one being changed.
        {0, "Description",
         "The Quillmark Field \"Description\" has already been mapped to the "
         "\"Description" +
             end,
         "Name=(None)|Code=(None)|Description=Description|Group=(None)"},
        {1, "OrderCode", "", "Name=(None)|Code=OrderCode|Description=Description|Group=(None)"},
        {3, "OrderCode",
         "The Quillmark Field \"OrderCode\" has already been mapped to the \"Code" + end,
         "Name=(None)|Code=OrderCode|Description=Description|Group=(None)"},
        {1, "(None)", "", "Name=(None)|Code=(None)|Description=Description|Group=(None)"},
        {3, "OrderCode", "", "Name=(None)|Code=(None)|Description=Description|Group=OrderCode"},
    };
    for (const TCase& c : cases) {
        // Counting the messages before and after each step also catches a message where a choice
        // should have been accepted silently.
        const int shown = int(answerer_.Shown().size());
        if (!c.Message.isEmpty())
            answerer_.Answer(mrOK);
        Map(c.Column, c.Target);
        EXPECT_EQ(answerer_.Shown().size(), shown + (c.Message.isEmpty() ? 0 : 1));
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(LastMessage(), c.Message);
        }
        EXPECT_EQ(Mappings(), c.After) << c.Target.toStdString();
    }
    // A mapped row's icon differs from an unmapped one's.
    const auto picture = [this](int Column) {
        return MappingRow(Column)->icon(0).pixmap(16).toImage();
    };
    EXPECT_EQ(picture(3), picture(2));
    EXPECT_NE(picture(3), picture(1));
}

TEST_F(CsvImportWizardTest, TheMappingCheckNamesTheRequiredTargetsMissing)
{
    // One case is a fresh wizard, the targets to pick from column 0 on and the answer of the check
    // when the mapping page is left.
    struct TCase {
        bool Customers;
        QStringList Targets; // by column
        QString Message;     // empty: the import page follows
    };
    // Products need Description, OrderCode and Category. With nothing mapped the message is a
    // general one; otherwise it lists what is missing, so Price alone leaves all three to be
    // named. Customers need FullName and CompanyName and get a sentence of their own for one or
    // both.
    const TCase cases[] = {
        {false, {}, "Please select a Field Mapping to continue."},
        {false,
         {"Description", "(None)", "Category"},
         "Please select a Field Mapping for the following fields to continue:\r\n\r\nOrder "
         "Code\r\n"},
        {false,
         {"Price"},
         "Please select a Field Mapping for the following fields to continue:\r\n\r\n"
         "Description\r\nOrder Code\r\nCategory\r\n"},
        {false, {"Description", "OrderCode", "Category"}, ""},
        {true,
         {"EmailAddress"},
         "Please select a Field Mapping for the CompanyName and FullName fields to continue."},
        {true,
         {"CompanyName"},
         "Please select a Field Mapping for the FullName field to continue."},
        {true,
         {"FullName"},
         "Please select a Field Mapping for the CompanyName field to continue."},
        {true, {"FullName", "CompanyName"}, ""},
    };
    for (const TCase& c : cases) {
        if (c.Customers)
            Open<TfrmCustomerImport>();
        else
            Open<TfrmProductsImport>();
        // The fields a, b and c match no target, and the row is taken as data, so nothing is
        // mapped beforehand and only the case's own choices count.
        ToPreview(Csv("a,b,c\r\n"));
        ToMapping(1, false);
        for (int column = 0; column < c.Targets.size(); ++column)
            Map(column, c.Targets[column]);
        if (!c.Message.isEmpty())
            answerer_.Answer(mrOK);
        form_->btnSelectFieldMappingsNext->click();
        if (c.Message.isEmpty()) {
            EXPECT_EQ(form_->pgcMain->currentWidget(), form_->tabImportFields);
            EXPECT_TRUE(form_->btnImport->isEnabled());
            // Finish is only for after the import; until then the page offers Import.
            EXPECT_FALSE(form_->btnImportFieldsFinish->isEnabled());
            EXPECT_TRUE(form_->panImportDetails->isHidden());
        } else {
            EXPECT_EQ(LastMessage(), c.Message);
            EXPECT_EQ(form_->pgcMain->currentWidget(), form_->tabSelectFieldMappings);
        }
    }
}

TEST_F(CsvImportWizardTest, ProductsAreWrittenWithTheirCategoriesAndFinishGivesTwo)
{
    // Nuts exists before the import and Rings does not, which covers both finding a category and
    // creating one.
    const int nuts = AddTestCategory("Nuts");
    Open<TfrmProductsImport>();
    // The quotes keep the comma of "$1,234.50" inside one field, and a doubled quote stands for a
    // single one. The last price is left empty and is stored as 0.
    ToPreview(Csv("Description,OrderCode,Price,Category\r\n"
                  "Ocean's bolt,B-1,\"$1,234.50\",Nuts\r\n"
                  "\"Washer \"\"flat\"\"\",W-1,0.25,Rings\r\n"
                  "Spring,S-1,,Rings\r\n"));
    ToMapping(1, true);
    Import();
    EXPECT_EQ(LastMessage(), Imported);
    // The %g format drops trailing zeros, so the stored numbers can be compared as the short texts
    // 1234.5, 0.25 and 0.
    EXPECT_EQ(Column("select OrderCode || '|' || Description || '|' || printf('%g', Price) "
                     "from Products order by ProductID"),
              "B-1|Ocean's bolt|1234.5|W-1|Washer \"flat\"|0.25|S-1|Spring|0");
    const int rings =
        Scalar("select CategoryID from Categories where CategoryName = 'Rings'").toInt();
    // Washer and Spring share Rings. The category is created for the first and found again for the
    // second, so both rows carry one id.
    EXPECT_EQ(Column("select CategoryID from Products order by ProductID"),
              QString("%1|%2|%2").arg(nuts).arg(rings));
    EXPECT_EQ(Scalar("select count(*) from Categories where CategoryName = 'Rings'").toInt(), 1);
    EXPECT_TRUE(form_->lblImportComplete->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->prgRestore->value(), form_->prgRestore->maximum());

    // One import per window.
    EXPECT_FALSE(form_->btnImport->isEnabled());
    EXPECT_FALSE(form_->btnImportFieldsBack->isEnabled());
    ASSERT_TRUE(form_->btnImportFieldsFinish->isEnabled());
    form_->btnImportFieldsFinish->click();
    // The product wizard's Finish closes with mrCancel even after a full import, where the
    // customer wizard's gives mrOK. Its result therefore does not tell whether anything was
    // imported.
    EXPECT_EQ(form_->result(), mrCancel);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(CsvImportWizardTest, CustomersFromTheChosenRecordOnAreWrittenAndFinishGivesOne)
{
    // The second record spans two lines: the rows above the chosen one count as records.
    const QString path = Csv("Name,Company,Notes\r\n"
                             "Ann Lee,Lee Ltd,\"first\r\nsecond\"\r\n"
                             "Bob Ray,Ray & Co,x\r\n"
                             "Cy Dunn,Dunn Ltd,y\r\n");
    // Both passes write into one table. The first starts at row 3 without titles and adds Bob and
    // Cy; the second takes row 1 as titles and adds Ann, Bob and Cy, five rows in all.
    for (const bool titles : {false, true}) {
        Open<TfrmCustomerImport>();
        ToPreview(path);
        // The file has five lines but four records. If the rows were counted as lines, row 3 would
        // begin inside Ann's note.
        ASSERT_EQ(form_->sgrdImportStart->rowCount(), 4);
        ToMapping(titles ? 1 : 3, titles);
        Map(0, "FullName");
        Map(1, "CompanyName");
        Map(2, "Notes");
        Import();
        EXPECT_EQ(LastMessage(), Imported);
        ASSERT_TRUE(form_->btnImportFieldsFinish->isEnabled());
        form_->btnImportFieldsFinish->click();
        EXPECT_EQ(form_->result(), mrOK);
    }
    // The line break inside Ann's note is stored as two blanks, one for each of its two
    // characters.
    EXPECT_EQ(Column("select FullName || '/' || CompanyName || '/' || Notes from Customers "
                     "order by CustomerID"),
              "Bob Ray/Ray & Co/x|Cy Dunn/Dunn Ltd/y|Ann Lee/Lee Ltd/first  second|"
              "Bob Ray/Ray & Co/x|Cy Dunn/Dunn Ltd/y");
}

TEST_F(CsvImportWizardTest, TheApplicationChosenPadsOrDropsAShorterRecord)
{
    // Bob's record has two fields where the title row has three.
    const QString path = Csv("\"FullName\",\"CompanyName\",\"EmailAddress\"\r\n"
                             "\"Ann\",\"Ann Ltd\",\"ann@example.com\"\r\n"
                             "\"Bob\",\"Bob Ltd\"\r\n");
    struct TCase {
        const char* Choice;
        QString Written;
    };
    // Five choices pad the short record with an empty address and keep Bob; Maximizer leaves the
    // record out.
    const TCase cases[] = {
        {"optImportAct", "Ann/ann@example.com|Bob/"},
        {"optImportMaximizer", "Ann/ann@example.com"},
        {"optImportGoldmine", "Ann/ann@example.com|Bob/"},
        {"optImportOutlook", "Ann/ann@example.com|Bob/"},
        {"optImportOutlookExpress", "Ann/ann@example.com|Bob/"},
        {"optImportOther", "Ann/ann@example.com|Bob/"},
    };
    for (const TCase& c : cases) {
        // Each case starts with an empty table, as the expected text lists what this one import
        // wrote.
        Exec("delete from Customers");
        auto& form = Open<TfrmCustomerImport>();
        // The first page is filled by hand here, because ToPreview would choose optImportOther for
        // customers every time.
        form.findChild<QRadioButton*>(c.Choice)->click();
        Browse(path);
        form.btnIntroductionNext->click();
        ToMapping(1, true);
        Import();
        // In SQL, joining text with a null gives null, which would hide the name too. The ifnull
        // makes a missing address an empty text, so Bob reads "Bob/".
        EXPECT_EQ(Column("select FullName || '/' || ifnull(EmailAddress, '') from Customers "
                         "order by CustomerID"),
                  c.Written)
            << c.Choice;
    }
}

TEST_F(CsvImportWizardTest, TheProgramsDecimalSeparatorAndTheDesktopsDateOrderReadTheValues)
{
    const QLocale before;
    // In this locale the day comes first. 15/03 has no meaning with the month first, so a fixed
    // month-first reading could not give the expected date.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Open<TfrmCustomerImport>();
    ToPreview(Csv("FullName,CompanyName,CreationDate\r\nAnn,Ann Ltd,15/03/2026\r\n"));
    ToMapping(1, true);
    Import();
    // Put back before the check, so that the changed default does not reach other tests in the
    // same process.
    QLocale::setDefault(before);
    EXPECT_EQ(Scalar("select CreationDate from Customers").toDouble(), EncodeDate(2026, 3, 15));

    TfrmProductsImport& products = Open<TfrmProductsImport>();
    // Set after Open, which has just put a point there. With the point now separating thousands,
    // 1.234 must read as 1234 and not as a little over one.
    products.DecimalSeparator = ",";
    products.ThousandSeparator = ".";
    ToPreview(Csv("Description,OrderCode,Category,Price\r\nBolt,B-1,Nuts,1.234\r\n"));
    ToMapping(1, true);
    Import();
    EXPECT_EQ(Scalar("select Price from Products").toDouble(), 1234);
}

TEST_F(CsvImportWizardTest, AFailureAtARecordKeepsTheRecordsBeforeItAndItsNumber)
{
    // Too long for a company name, so writing the third record fails while the two before it have
    // gone in.
    const QByteArray tooLong(300, 'x');
    Open<TfrmCustomerImport>();
    ToPreview(Csv("FullName,CompanyName\r\nAnn,A\r\nBob,B\r\nCy," + tooLong + "\r\nDi,D\r\n"));
    ToMapping(1, true);
    Import();
    EXPECT_TRUE(LastMessage().startsWith(ImportFailure)) << LastMessage().toStdString();
    // The label stops at the record that failed. Four is the number of data records, without the
    // titles.
    EXPECT_EQ(form_->lblImportingRecordProgress->text(), "Record 3 of 4");
    // There is no undoing of the whole import: Ann and Bob stay, and Di, who comes after the
    // failure, is never written.
    EXPECT_EQ(Column("select FullName from Customers order by CustomerID"), "Ann|Bob");
    EXPECT_TRUE(form_->btnImportFieldsFinish->isEnabled());
    EXPECT_FALSE(form_->btnImport->isEnabled());
    EXPECT_FALSE(form_->btnImportFieldsBack->isEnabled());
    EXPECT_FALSE(form_->lblImportComplete->isVisibleTo(form_.get()));
}

TEST_F(CsvImportWizardTest, TheProgressLabelCountsLinesThenRecords)
{
    Open<TfrmCustomerImport>();
    ToPreview(Csv(Contacts));
    ToMapping(1, true);
    QStringList labels;
    // The label is read at the moment the bar moves, so this also requires the form to set the
    // label before it moves the bar.
    QObject::connect(form_->prgRestore, &QProgressBar::valueChanged, form_.get(),
                     [&] { labels << form_->lblImportingRecordProgress->text(); });
    Import();
    // Reading counts the lines of the file, titles included, so there are three; writing counts
    // only the two data records.
    EXPECT_TRUE(labels.contains("Line 3 of 3")) << labels.join("|").toStdString();
    EXPECT_EQ(labels.filter("Record ").join("|"), "Record 1 of 2|Record 2 of 2");
    // The file is read to its end before the first record is written.
    EXPECT_EQ(labels.indexOf("Line 3 of 3") < labels.indexOf("Record 1 of 2"), true);
    EXPECT_EQ(RowCount("Customers"), 2);
}

TEST_F(CsvImportWizardTest, AQuoteNeverClosedIsToldAtThePreviewAndAtTheEnd)
{
    Open<TfrmCustomerImport>();
    ToPreview(Csv("FullName,CompanyName\r\nAnn,A\r\nBob,\"B\r\nCy,C\r\n"));
    EXPECT_EQ(form_->sgrdImportStart->rowCount(), 2);
    ASSERT_TRUE(form_->lblUnreadLines->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->lblUnreadLines->text(), UnreadLinesText(3));
    EXPECT_TRUE(form_->lblUnreadLines->text().contains("line 3"));
    ToMapping(1, true);
    Import();
    EXPECT_EQ(LastMessage(), QString(Imported) + "\r\n\r\n" + UnreadLinesText(3));
    // Neither Bob nor Cy is written, though Cy's own line is well formed: it lies inside the open
    // quote.
    EXPECT_EQ(Column("select FullName from Customers"), "Ann");
}

TEST_F(CsvImportWizardTest, AnUnreadableFileIsToldAtThePreviewAndAtTheImport)
{
    // A folder under the file's name, at the preview: back to the first page.
    const QString path = Csv(Contacts);
    // The steps are taken one by one because the reply has to be set between choosing the file and
    // leaving the page, and ToPreview has no room for it.
    Open<TfrmCustomerImport>().optImportOther->click();
    Browse(path);
    ASSERT_TRUE(QFile::remove(path));
    // The name still exists but can no longer be read as a file, so the failure comes from the
    // reading and not from the file dialog.
    ASSERT_TRUE(QDir().mkdir(path));
    answerer_.Answer(mrOK);
    form_->btnIntroductionNext->click();
    EXPECT_TRUE(LastMessage().startsWith(QString(ReadFailureStart) + "Customer Information."));
    EXPECT_EQ(form_->pgcMain->currentWidget(), form_->tabIntroduction);
    // Makes room for the next file, which is written under the same default name.
    ASSERT_TRUE(QDir().rmdir(path));

    // Removed after the preview: the window closes at the import.
    Open<TfrmProductsImport>();
    ToPreview(Csv("Description,OrderCode,Category\r\nBolt,B-1,Nuts\r\n"));
    ToMapping(1, true);
    // This is the file just previewed, as both calls of Csv use one path. The wizard reads it
    // again at the import, so an earlier preview does not help.
    ASSERT_TRUE(QFile::remove(path));
    form_->btnSelectFieldMappingsNext->click();
    answerer_.Answer(mrOK);
    form_->btnImport->click();
    EXPECT_TRUE(LastMessage().startsWith(QString(ReadFailureStart) + "Product Information."));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->result(), mrCancel);
    EXPECT_EQ(RowCount("Products"), 0);
}

TEST_F(CsvImportWizardTest, EveryPageOfBothWizardsShowsAtItsOneSize)
{
    const QString customers = Csv(Contacts);
    // A name of its own, since the customers' file has to exist at the same time.
    const QString products =
        Csv("Description,OrderCode,Price,Category\r\nBolt,B-1,1.5,Nuts\r\n", "p.csv");
    for (const bool ofCustomers : {true, false}) {
        SCOPED_TRACE(ofCustomers ? "customers" : "products");
        if (ofCustomers)
            Open<TfrmCustomerImport>();
        else
            Open<TfrmProductsImport>();
        // Sizes are collected anew for each wizard: its four pages must agree with each other, not
        // with those of the other wizard.
        TStepSizes sizes;
        sizes.Record(*form_);
        ToPreview(ofCustomers ? customers : products);
        sizes.Record(*form_);
        ToMapping(1, true);
        sizes.Record(*form_);
        Import();
        sizes.Record(*form_);
        EXPECT_TRUE(sizes.AllAlike());
    }
}

TEST_F(CsvImportWizardTest, TheWindowRefusesToCloseWhileItImports)
{
    Open<TfrmCustomerImport>();
    ToPreview(Csv(Contacts));
    ToMapping(1, true);
    form_->btnSelectFieldMappingsNext->click();
    // Delivered while the import runs: the title bar's close (and Alt+F4), and Escape.
    ASSERT_NE(form_->windowHandle(), nullptr);
    // Posted events wait in the queue until events are next processed, which puts them into the
    // import started below. The queue takes ownership of them, so they are created with new.
    QCoreApplication::postEvent(form_->windowHandle(), new QCloseEvent);
    QCoreApplication::postEvent(form_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    answerer_.AnswerWith([this](QDialog&) {
        // The form still counts as importing while its closing message is up, so it cannot be
        // closed from under that message.
        EXPECT_TRUE(form_->Importing());
        return mrOK;
    });
    form_->btnImport->click();
    // Delivers whatever the import left in the queue, so that a late close would show in the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->Importing());
    EXPECT_EQ(RowCount("Customers"), 2);

    // Once it has ended, the title bar's close closes it as cancelled; Escape is bound to
    // nothing.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent directly and handled before the call returns, so unlike the posted ones this event can
    // live on the stack.
    QCoreApplication::sendEvent(form_.get(), &escape);
    EXPECT_TRUE(form_->isVisible());
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->result(), mrCancel);
}

} // namespace
