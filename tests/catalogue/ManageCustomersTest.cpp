/*
 * Drives the customer manager window against a test database and compares the grid, the
 * CustomerList, the stored rows and the windows shown. A test inserts rows before it opens the
 * form, because the form reads them when shown; changes made afterwards stay unseen until a
 * command reads again. Answers to modal windows are queued before the command that opens them, and
 * TakeShown then hands over their texts. RowKeys and ListKeys are compared with the same expected
 * keys, so grid and list must stay in step. The search tests add a fixture with four known
 * customers and repeat their checks for the different ways of starting a search.
 */
#include "catalogue/uCustomerImport.h"
#include "catalogue/uEditACustomer.h"
#include "catalogue/uGridSearchFooter.h"
#include "catalogue/uManageCustomers.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "IsolatedText.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "reports/uCustomQRPreview.h"
#include "RichTextDelegate.h"

#include <algorithm>
#include <memory>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// Used when several customers are deleted at once, so it has to name the one that is kept.
// Deleting a single customer has its own wording without a name, spelt out in that test.
const QString InUseInBlock =
    "The Customer \"%1\" is being used for one or more Order(s) and cannot be "
    "deleted.\r\n\r\nTo delete this Customer, please remove any Orders to which the Customer "
    "is allocated first.";
// The same text is expected for a single delete and for a block.
const QString DeleteFailure = "An error occurred while deleting the Customer.";

// The helpers read the form's public widgets and list, so a test can compare what is displayed
// with what is stored.
class ManageCustomersTest : public DatabaseTest {
protected:
    // The manager as the user sees it: shown, and so loaded.
    std::unique_ptr<TfrmManageCustomers> ShowManager()
    {
        auto form = std::make_unique<TfrmManageCustomers>();
        form->show();
        return form;
    }
    static QString Cell(const TfrmManageCustomers& Form, int Row, int Column)
    {
        // A cell without an item reads as an empty text, so a missing cell fails a comparison
        // instead of crashing the test.
        const QTableWidgetItem* item = Form.sgrdCustomers->item(Row, Column);
        return item ? item->text() : QString();
    }
    // Each row's CustomerID, top to bottom.
    static QList<int> RowKeys(const TfrmManageCustomers& Form)
    {
        // The key is kept on the item in column 0 under CustomerIDRole, so each row must have an
        // item there.
        QList<int> keys;
        for (int row = 0; row < Form.sgrdCustomers->rowCount(); ++row)
            keys << Form.sgrdCustomers->item(row, 0)
                        ->data(TfrmManageCustomers::CustomerIDRole)
                        .toInt();
        return keys;
    }
    // The same keys taken from the form's own list. Commands find customers through rows, so a
    // list in another order than the grid would act on the wrong one.
    static QList<int> ListKeys(const TfrmManageCustomers& Form)
    {
        QList<int> keys;
        for (const TCustomer& customer : Form.CustomerList())
            keys << customer.CustomerID;
        return keys;
    }
    // Top and Bottom are both included, and both columns are selected so that whole rows count.
    // The old selection is cleared first because setRangeSelected adds to it; it does not move the
    // current cell.
    static void Select(TfrmManageCustomers& Form, int Top, int Bottom)
    {
        Form.sgrdCustomers->clearSelection();
        Form.sgrdCustomers->setRangeSelected(QTableWidgetSelectionRange(Top, 0, Bottom, 1), true);
    }
    // Asks the database and not the form, so a row that merely left the grid does not pass for a
    // deleted customer.
    static bool Stored(int CustomerID)
    {
        return Scalar("select count(*) from Customers where CustomerID=:id", {{"id", CustomerID}})
                   .toInt() == 1;
    }
    // The windows shown since the last call.
    QStringList TakeShown()
    {
        // Shown() keeps growing during a test. With 5 windows handed over and 7 shown by now,
        // mid(5) returns the last two and the mark moves to 7.
        const QStringList shown = answerer_.Shown().mid(ShownBefore_);
        ShownBefore_ = answerer_.Shown().size();
        return shown;
    }

private:
    // How many of the shown windows TakeShown has already handed over.
    qsizetype ShownBefore_ = 0;
};

// Each case stores one customer and compares the complete markup of both cells, so colour, order
// of lines and escaping are all pinned at once.
TEST_F(ManageCustomersTest, CellsShowEachFieldOrWhatIsMissingWithStoredTextsEscaped)
{
    const QString grey = "<font color=\"clGray\">";
    // Red marks a missing name, email address or address. A missing account number stays grey, as
    // the expected texts below show.
    const QString red = "<font color=\"clRed\">";
    // A stored text is set off as its own direction run.
    const auto run = [](const char* Text) {
        // The cases pass text that is already escaped, so the marks of the direction run stand
        // around the escaped form.
        return Isolated(Text);
    };
    struct TCase {
        const char* name;
        QVariantMap columns;
        QString customer;
        QString details;
    };
    // Columns left out and columns holding empty texts must look the same. Address parts that are
    // missing leave no stray comma: Address2 and Country alone give "Unit 2, UK". The discount has
    // at least two digits before the separator, so 5 becomes "05%", 12.5 stays "12.5%" and none is
    // "00%".
    const TCase cases[] = {
        {"every field",
         {{"CompanyName", "Acme Ltd"},
          {"FullName", "Ann Lee"},
          {"AccountNumber", "AC-1"},
          {"EmailAddress", "ann@acme.test"},
          {"Address1", "1 High St"},
          {"Address2", "Unit 2"},
          {"Address3", "Mill Yard"},
          {"City", "Leeds"},
          {"Region", "Yorks"},
          {"PostalCode", "LS1 1AA"},
          {"Country", "UK"},
          {"Discount", 12.5}},
         "<html><b>" + run("Acme Ltd") + "</b><br>" + grey + run("Ann Lee") + "</font><br>" + grey +
             run("AC-1") + "</font></html>",
         "<html>" + grey + run("ann@acme.test") + "</font><br>" + grey +
             run("1 High St, Unit 2, Mill Yard, Leeds, Yorks, LS1 1AA, UK") + "</font><br>" + grey +
             "12.5% Discount</font></html>"},
        {"nothing but the company",
         {{"CompanyName", "Bare"}},
         "<html><b>" + run("Bare") + "</b><br>" + red + "No Full Name entered</font><br>" + grey +
             "No Account Number entered</font></html>",
         "<html>" + red + "No Email Address entered</font><br>" + red +
             "No Address entered</font><br>" + grey + "00% Discount</font></html>"},
        {"empty texts and a gap in the address",
         {{"CompanyName", ""},
          {"FullName", ""},
          {"AccountNumber", ""},
          {"EmailAddress", ""},
          {"Address2", "Unit 2"},
          {"Country", "UK"},
          {"Discount", 5}},
         "<html><b></b><br>" + red + "No Full Name entered</font><br>" + grey +
             "No Account Number entered</font></html>",
         "<html>" + red + "No Email Address entered</font><br>" + grey + run("Unit 2, UK") +
             "</font><br>" + grey + "05% Discount</font></html>"},
        {"markup in stored texts",
         {{"CompanyName", "A&B <x>"},
          {"FullName", "O'Neil \"Jo\""},
          {"AccountNumber", "<b>"},
          {"EmailAddress", "a<b>@x"},
          {"City", "Leeds & Bradford"}},
         "<html><b>" + run("A&amp;B &lt;x&gt;") + "</b><br>" + grey +
             run("O&#39;Neil &quot;Jo&quot;") + "</font><br>" + grey + run("&lt;b&gt;") +
             "</font></html>",
         "<html>" + grey + run("a&lt;b&gt;@x") + "</font><br>" + grey +
             run("Leeds &amp; Bradford") + "</font><br>" + grey + "00% Discount</font></html>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the new customer as the only row, so row 0 is the one under test.
        Exec("delete from Customers");
        const int id = InsertRow("Customers", c.columns);

        const auto form = ShowManager();
        ASSERT_EQ(form->sgrdCustomers->rowCount(), 1);
        EXPECT_EQ(Cell(*form, 0, 0), c.customer);
        EXPECT_EQ(Cell(*form, 0, 1), c.details);
        EXPECT_EQ(RowKeys(*form), QList<int>{id});
        EXPECT_EQ(form->tblnkTotalCustomers->text(), "1 Total Customers");
    }
    // Missing details are shown in the cells and never reported in a window.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// 2.5 must come out as "02,5%": the whole part is padded to two digits and the separator comes
// from the settings.
TEST_F(ManageCustomersTest, TheDiscountIsWrittenWithTheFirmsDecimalSeparator)
{
    TSettings settings;
    settings.DecimalSeparator = ",";
    settings.ThousandSeparator = ".";
    AddTestCustomer("Ann Oak", "Oak & Elm Ltd", {{"Discount", 2.5}});
    TfrmManageCustomers form;
    // The settings go in before show(), since loading writes the cells. ShowManager would show the
    // form too early for this.
    form.SetReportSettings(settings);
    form.show();
    EXPECT_TRUE(Cell(form, 0, 1).endsWith("02,5% Discount</font></html>"))
        << Cell(form, 0, 1).toStdString();
}

// The rows are inserted in the reverse of the expected order, so insertion order cannot pass.
// Company names compare without case: "acme" and "Acme" tie and the name puts Ann before Bob,
// while a case-sensitive order would put "Zed Ltd" before "acme".
TEST_F(ManageCustomersTest, ListsEveryCustomerByCompanyAndNameWithRowsTallEnoughForThreeLines)
{
    const int zed = AddTestCustomer("Zoe", "Zed Ltd");
    const int acmeBob = AddTestCustomer("Bob", "acme");
    const int acmeAnn = AddTestCustomer("Ann", "Acme");

    const auto form = ShowManager();
    const QList<int> expected{acmeAnn, acmeBob, zed};
    EXPECT_EQ(RowKeys(*form), expected);
    EXPECT_EQ(ListKeys(*form), expected);
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "3 Total Customers");
    QTableWidget& grid = *form->sgrdCustomers;
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Customer");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Details");
    EXPECT_EQ(grid.columnWidth(0), 300);
    // The second column takes what the first leaves of the grid's width, less a further 30 pixels.
    EXPECT_EQ(grid.columnWidth(1), grid.width() - 300 - 30);

    // Every row is high enough for what the delegate draws in it.
    QStyleOptionViewItem option;
    // The option is filled by hand with the grid's font and widget, because sizeHint measures the
    // text with what the option holds.
    option.initFrom(&grid);
    option.font = grid.font();
    option.widget = &grid;
    // Both columns are measured, as the row must be high enough for the taller of the two cells.
    for (int column = 0; column < 2; ++column) {
        const QSize needed = grid.itemDelegate()->sizeHint(option, grid.model()->index(0, column));
        EXPECT_GE(grid.rowHeight(0), needed.height()) << "column " << column;
    }
    EXPECT_EQ(grid.rowHeight(2), grid.rowHeight(0));
}

// No answer is queued here: both commands must return before they open any window.
TEST_F(ManageCustomersTest, AnEmptyTableShowsTheHeaderAloneAndEditAndDeleteDoNothing)
{
    const auto form = ShowManager();
    EXPECT_EQ(form->sgrdCustomers->rowCount(), 0);
    EXPECT_EQ(form->sgrdCustomers->horizontalHeaderItem(0)->text(), "Customer");
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "0 Total Customers");
    EXPECT_TRUE(form->CustomerList().empty());

    form->tbiEditCustomerClick();
    form->tbiDeleteCustomersClick();
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// Covers two ways of having no selection: one cleared in code, and one left empty by a click on
// the header.
TEST_F(ManageCustomersTest, WithTheHeaderOrNothingSelectedEditAndDeleteDoNothing)
{
    AddTestCustomer("Ann", "Acme");
    AddTestCustomer("Bob", "Bolt");
    const auto form = ShowManager();

    // The form opens with row 0 selected, so the selection has to be removed before the commands
    // can find none.
    form->sgrdCustomers->clearSelection();
    form->tbiEditCustomerClick();
    form->tbiDeleteCustomersClick();

    QHeaderView* header = form->sgrdCustomers->horizontalHeader();
    // The click lands 10 pixels inside the first section at half height, away from the edge where
    // a drag would resize the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    EXPECT_TRUE(form->sgrdCustomers->selectedRanges().isEmpty());
    form->tbiEditCustomerClick();
    form->tbiDeleteCustomersClick();

    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_EQ(RowCount("Customers"), 2);
}

// The row drawn as current and the selected row must agree after opening, editing, refreshing and
// deleting, or a command would act on another customer than the one the user sees marked.
TEST_F(ManageCustomersTest, TheCommandsActOnTheRowDrawnAsCurrentBeforeAndAfterEachChange)
{
    const int ann = AddTestCustomer("Ann", "Acme");
    AddTestCustomer("Bob", "Bolt");
    AddTestCustomer("Cy", "Cog");
    const auto form = ShowManager();
    QTableWidget& grid = *form->sgrdCustomers;
    // The selected rows and, after a bar, the row drawn as current.
    const auto shown = [&grid] {
        QStringList rows;
        for (const QTableWidgetSelectionRange& range : grid.selectedRanges())
            for (int row = range.topRow(); row <= range.bottomRow(); ++row)
                rows << QString::number(row);
        // For example, "0|0" means row 0 is selected and current, and "|-1" means nothing is
        // selected and there is no current row.
        return rows.join(',') + "|" + QString::number(grid.currentRow());
    };
    EXPECT_EQ(shown(), "0|0") << "opened and not touched";

    int edited = 0;
    // The answer reads CustomerID from the dialog itself, which proves whom it was opened for. The
    // cast is unchecked, so the next window opened must be the edit dialog.
    answerer_.AnswerWith([&edited](QDialog& Dialog) {
        edited = static_cast<TfrmEditACustomer&>(Dialog).CustomerID;
        return mrOK;
    });
    form->tbiEditCustomerClick();
    EXPECT_EQ(edited, ann);
    EXPECT_EQ(shown(), "0|0") << "after an edit";

    form->RefreshCustomers();
    EXPECT_EQ(shown(), "0|0") << "after a refresh";

    // Row 2 is Cog, the last of three. After the delete only rows 0 and 1 exist, so the mark has
    // to move up to row 1.
    grid.setCurrentCell(2, 0);
    // Yes answers the question and OK closes the message that reports the result; every successful
    // delete below needs this pair in this order.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    form->tbiDeleteCustomersClick();
    EXPECT_EQ(shown(), "1|1") << "the new last row after the last went";

    // Takes both remaining rows, to reach the state where no row can be current.
    grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    form->tbiDeleteCustomersClick();
    EXPECT_EQ(RowCount("Customers"), 0);
    EXPECT_EQ(shown(), "|-1") << "no row left to draw";
    // One edit dialog, then a question and a closing message for each of the two deletes.
    EXPECT_EQ(TakeShown().size(), 5);
}

// The dialog is only answered, not filled in, so the new customer is inserted directly. What is
// tested is whether the form reads the table again afterwards.
TEST_F(ManageCustomersTest, AnAddedCustomerReloadsTheListSoEachCustomerIsListedOnce)
{
    AddTestCustomer("Ann", "Acme");
    AddTestCustomer("Cy", "Cog");
    const auto form = ShowManager();

    // Cancelled: the list stays as it was, whatever the database holds.
    const int added = AddTestCustomer("Bob", "Bolt");
    answerer_.Answer(mrCancel);
    form->tbiAddCustomerClick();
    // The table holds three customers by now, but a cancelled dialog must not trigger a reload.
    EXPECT_EQ(form->sgrdCustomers->rowCount(), 2);

    answerer_.Answer(mrOK);
    form->tbiAddCustomerClick();
    const QList<int> keys = RowKeys(*form);
    EXPECT_EQ(keys.size(), 3);
    // Bolt belongs between Acme and Cog, so the new row is placed by the sort order and not
    // appended.
    EXPECT_EQ(keys.indexOf(added), 1);
    // A set drops duplicates, so a size of 3 shows that no customer is listed twice.
    EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), 3);
    EXPECT_EQ(ListKeys(*form), keys);
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "3 Total Customers");
    EXPECT_EQ(answerer_.Shown().size(), 2);
}

// The wizard may have stored customers before it ends, so its result cannot decide whether the
// list is read again.
TEST_F(ManageCustomersTest, ImportCustomersOpensTheWizardAndListsWhatItAddedWhateverItsResult)
{
    AddTestCustomer("Ann", "Acme");
    const auto form = ShowManager();
    EXPECT_TRUE(form->tbiImportCustomers->isEnabled());

    int imported = 0;
    // This answerer inserts a customer while the wizard is open. The form therefore sees it only
    // if it reloads after the wizard has closed.
    ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
        EXPECT_TRUE(qobject_cast<TfrmCustomerImport*>(&Dialog));
        // What the wizard imported before it was cancelled.
        AddTestCustomer("Bob", QString("Bolt %1").arg(++imported));
        return 2;
    });
    // Run twice so that the second import must also be picked up: Acme, Bolt 1 and Bolt 2 make
    // three rows.
    form->tbiImportCustomers->trigger();
    form->tbiImportCustomers->trigger();
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(RowKeys(*form).size(), 3);
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "3 Total Customers");
}

// Both customers are changed in the database behind the form's back. Only the one edited may show
// its new values, which tells a single-row update from a full reload.
TEST_F(ManageCustomersTest, AnEditRedrawsOnlyTheEditedRow)
{
    const int ann = AddTestCustomer("Ann", "Acme");
    const int bob = AddTestCustomer("Bob", "Bolt");
    const auto form = ShowManager();
    // Kept from before the updates, to compare with after the edit of the other row.
    const QString bobsCell = Cell(*form, 1, 0);
    Exec("update Customers set FullName='Ann Lee', EmailAddress='ann@acme.test' where "
         "CustomerID=:id",
         {{"id", ann}});
    Exec("update Customers set FullName='Robert' where CustomerID=:id", {{"id", bob}});

    // Cancelled: nothing is read again.
    Select(*form, 0, 0);
    answerer_.Answer(mrCancel);
    form->tbiEditCustomerClick();
    EXPECT_FALSE(Cell(*form, 0, 0).contains("Ann Lee"));

    answerer_.Answer(mrOK);
    form->tbiEditCustomerClick();
    EXPECT_TRUE(Cell(*form, 0, 0).contains(Isolated("Ann Lee") + "</font>"));
    EXPECT_TRUE(Cell(*form, 0, 1).contains("ann@acme.test"));
    // The list entry has to be refreshed along with the cells, and the neighbour's entry left as
    // it was.
    EXPECT_EQ(form->CustomerList().front().FullName, "Ann Lee");
    EXPECT_EQ(Cell(*form, 1, 0), bobsCell);
    EXPECT_EQ(form->CustomerList().back().FullName, "Bob");
    EXPECT_EQ(RowKeys(*form), (QList<int>{ann, bob}));
    EXPECT_EQ(TakeShown().size(), 2);

    // A double click edits the row clicked.
    QTableWidget& grid = *form->sgrdCustomers;
    // The grid's own geometry gives the point, so the test does not depend on the row height.
    const QPoint bobsRow = grid.visualRect(grid.model()->index(1, 0)).center();
    answerer_.Answer(mrOK);
    // A user's double click starts with a single click, which selects the row. One window in total
    // shows that the single click alone opens nothing.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, bobsRow);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, bobsRow);
    EXPECT_TRUE(Cell(*form, 1, 0).contains("Robert"));
    EXPECT_EQ(TakeShown().size(), 1);

    // A customer gone meanwhile keeps its row as it was.
    const QString annsCell = Cell(*form, 0, 0);
    // Removed after loading, so the edit dialog still opens and the failure comes when the row is
    // read again.
    Exec("delete from Customers where CustomerID=:id", {{"id", ann}});
    Select(*form, 0, 0);
    // Two answers are queued: one for the edit dialog and one for the error message after it.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    form->tbiEditCustomerClick();
    // The first window is the edit dialog itself; mid(1) leaves only the message.
    EXPECT_EQ(TakeShown().mid(1), QStringList{"An error occurred while updating the information "
                                              "for the selected Customer from the Database."});
    EXPECT_EQ(Cell(*form, 0, 0), annsCell);
}

// Goes through the outcomes of a single delete and checks windows, grid, list, total and table for
// each.
TEST_F(ManageCustomersTest, DeletingOneCustomer)
{
    const QString question = "Do you wish to delete the currently selected Customer?";
    const QString inUse =
        "This Customer is being used for one or more Order(s)and cannot be deleted.\r\n\r\nTo "
        "delete this Customer, please remove any Orders to which the Customer is allocated "
        "first.";
    // Gone means the customer was removed from the database after the form had listed it; Refused
    // means the database itself rejects the delete.
    enum TSituation { Unused, AnsweredNo, InUse, Gone, Refused };
    struct TCase {
        TSituation situation;
        QStringList shown;
        bool listed; // the row is still in the grid afterwards
    };
    // A customer already gone leaves the grid with no message after the question. In use, refused
    // or answered No all keep the row.
    const TCase cases[] = {
        {Unused, {question, "The currently selected Customer has been deleted."}, false},
        {AnsweredNo, {question}, true},
        {InUse, {question, inUse}, true},
        {Gone, {question}, false},
        {Refused, {question, DeleteFailure}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.situation);
        // Every case starts again with three new customers, the one to be deleted in the middle so
        // that both neighbours can be checked.
        Exec("delete from Quillmark");
        Exec("delete from Customers");
        const int first = AddTestCustomer("Ann", "Acme");
        const int customer = AddTestCustomer("Bob", "Bolt");
        const int last = AddTestCustomer("Cy", "Cog");
        if (c.situation == InUse)
            AddTestOrder(customer);
        const auto form = ShowManager();
        if (c.situation == Gone)
            Exec("delete from Customers where CustomerID=:id", {{"id", customer}});
        // The trigger makes each delete on the table fail, which gives a database error without
        // damaging the table.
        if (c.situation == Refused)
            Exec("create trigger t before delete on Customers begin select raise(abort, "
                 "'refused'); end");
        Select(*form, 1, 1);
        answerer_.Answer(c.situation == AnsweredNo ? mrNo : mrYes);
        // The question takes the first answer. A second is queued only where the case expects a
        // message after it.
        if (c.shown.size() > 1)
            answerer_.Answer(mrOK);

        form->tbiDeleteCustomersClick();
        EXPECT_EQ(TakeShown(), c.shown);
        const QList<int> left =
            c.listed ? QList<int>{first, customer, last} : QList<int>{first, last};
        EXPECT_EQ(RowKeys(*form), left);
        EXPECT_EQ(ListKeys(*form), left);
        EXPECT_EQ(form->tblnkTotalCustomers->text(),
                  QString("%1 Total Customers").arg(left.size()));
        // Grid and table must agree: a customer still listed is still stored, and one no longer
        // listed is not.
        EXPECT_EQ(Stored(customer), c.listed);
        // The trigger would also reject the emptying of Customers at the start of a further case.
        if (c.situation == Refused)
            Exec("drop trigger t");
    }
}

// One customer in use must not stop the block: the rest are deleted and the closing message gives
// the count.
TEST_F(ManageCustomersTest, ABlockKeepsTheCustomerInUseNamingItUnescapedAndDeletesTheOthers)
{
    const int alpha = AddTestCustomer("Ann", "Alpha");
    // The grid escapes this name for its markup, while the message has to show it exactly as
    // entered.
    const int used = AddTestCustomer("Bob", "B&B <Co>");
    const int gamma = AddTestCustomer("Cy", "Gamma");
    const int other = AddTestCustomer("Di", "Zulu");
    AddTestOrder(used);
    const auto form = ShowManager();
    ASSERT_EQ(RowKeys(*form), (QList<int>{alpha, used, gamma, other}));

    // Rows 0 to 2 are selected; Zulu in row 3 is left out and must survive.
    Select(*form, 0, 2);
    // The answers follow the windows: Yes to the question, OK to the message about the customer in
    // use, OK to the closing count.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    form->tbiDeleteCustomersClick();

    EXPECT_EQ(TakeShown(), (QStringList{"Do you wish to delete the 3 selected Customers?",
                                        InUseInBlock.arg("B&B <Co>"),
                                        "2 of the 3 selected Customers have been deleted."}));
    EXPECT_EQ(RowKeys(*form), (QList<int>{used, other}));
    EXPECT_EQ(ListKeys(*form), (QList<int>{used, other}));
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "2 Total Customers");
    EXPECT_FALSE(Stored(alpha));
    EXPECT_FALSE(Stored(gamma));

    // Answered No: nothing is deleted.
    Select(*form, 0, 1);
    answerer_.Answer(mrNo);
    form->tbiDeleteCustomersClick();
    EXPECT_EQ(TakeShown(), QStringList{"Do you wish to delete the 2 selected Customers?"});
    EXPECT_EQ(RowKeys(*form), (QList<int>{used, other}));
    EXPECT_TRUE(Stored(other));
}

// The closing sentence depends on how many went: all, some or none of the three selected.
TEST_F(ManageCustomersTest, ABlockDeleteEndsSayingHowManyOfTheSelectedCustomersWentWhenNotAll)
{
    struct TCase {
        int used; // of the three selected, the first this many are used by orders
        const char* closing;
    };
    const TCase cases[] = {
        {0, "The selected Customers have been deleted."},
        {1, "2 of the 3 selected Customers have been deleted."},
        {3, "None of the selected Customers have been deleted."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.used);
        Exec("delete from Quillmark");
        Exec("delete from Customers");
        QList<int> keys;
        // The companies are inserted in alphabetical order, so keys[n] is also the customer in row
        // n.
        for (const char* company : {"Alpha", "Beta", "Gamma", "Zulu"})
            keys << AddTestCustomer("Contact", company);
        for (int n = 0; n < c.used; ++n)
            AddTestOrder(keys[n]);
        const auto form = ShowManager();
        // Moves the mark past anything shown so far, so the count below covers the delete alone.
        TakeShown();

        Select(*form, 0, 2);
        answerer_.Answer(mrYes);
        // One OK for each customer in use and one for the closing message: with 1 in use, two are
        // queued.
        for (int n = 0; n <= c.used; ++n)
            answerer_.Answer(mrOK);
        form->tbiDeleteCustomersClick();

        const QStringList shown = TakeShown();
        // A question, one message per customer in use and a closing one: with 3 in use that makes
        // 5. Asserted first, since last() needs a list that is not empty.
        ASSERT_EQ(shown.size(), 2 + c.used);
        EXPECT_EQ(shown.last(), c.closing);
        // With 1 in use this gives Alpha and Zulu: the customers kept because of orders, then the
        // one never selected.
        const QList<int> left = keys.mid(0, c.used) << keys[3];
        EXPECT_EQ(RowKeys(*form), left);
        EXPECT_EQ(form->tblnkTotalCustomers->text(),
                  QString("%1 Total Customers").arg(left.size()));
    }
}

// The grid order is Alpha, Beta, Delta-gone, Gamma, Omega. Beta is in use, Gamma is refused and
// Delta-gone no longer exists, so Omega is deleted only if the loop carries on after each of
// these.
TEST_F(ManageCustomersTest, ABlockWithADatabaseErrorGoesOnAndClaimsNoSuccess)
{
    const int alpha = AddTestCustomer("Ann", "Alpha");
    const int used = AddTestCustomer("Bob", "Beta");
    const int refused = AddTestCustomer("Cy", "Gamma");
    const int gone = AddTestCustomer("Di", "Delta-gone");
    const int last = AddTestCustomer("Ed", "Omega");
    AddTestOrder(used);
    // The condition limits the refusal to Gamma, so the other deletes in the block can succeed.
    Exec("create trigger t before delete on Customers when old.CompanyName='Gamma' begin "
         "select raise(abort, 'refused'); end");
    const auto form = ShowManager();
    // Has to follow the loading of the form, or the row would not be in the grid to be selected.
    Exec("delete from Customers where CustomerID=:id", {{"id", gone}});

    form->sgrdCustomers->selectAll();
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    form->tbiDeleteCustomersClick();

    // The messages come in row order. After a database error no closing count follows, and the
    // customer already gone is dropped from the grid without a word.
    EXPECT_EQ(TakeShown(), (QStringList{"Do you wish to delete the 5 selected Customers?",
                                        InUseInBlock.arg("Beta"), DeleteFailure}));
    EXPECT_EQ(RowKeys(*form), (QList<int>{used, refused}));
    EXPECT_EQ(ListKeys(*form), (QList<int>{used, refused}));
    EXPECT_FALSE(Stored(alpha));
    EXPECT_FALSE(Stored(last));
}

// With the table renamed the query fails, although a customer exists that would otherwise be
// listed.
TEST_F(ManageCustomersTest, ALoadFailureSaysSoAndListsNothing)
{
    AddTestCustomer("Ann", "Acme");
    Exec("alter table Customers rename to Gone");
    // Queued before the form is created, because the message appears while ShowManager is still
    // running.
    answerer_.Answer(mrOK);
    const auto form = ShowManager();
    EXPECT_EQ(answerer_.Shown(),
              QStringList{"An error occurred while processing your Customers' Details."});
    EXPECT_EQ(form->sgrdCustomers->rowCount(), 0);
    EXPECT_EQ(form->tblnkTotalCustomers->text(), "0 Total Customers");
}

} // namespace

namespace {

// First checks what is needed before a report can be shown, then that the print and the preview
// command both open the preview with the same content.
TEST_F(ManageCustomersTest, PrintAndPreviewListShowTheCustomerListReport)
{
    TSettings settings;
    // This value must reach the report as Letter, which is checked below.
    settings.PaperSize = 1;
    // Opened while the table is empty and so stays without rows; the customers added later are
    // seen by a second form.
    const auto empty = ShowManager();
    EXPECT_FALSE(empty->tbiPreviewCustomerList->isEnabled()) << "no settings, no report";
    empty->SetReportSettings(settings);
    EXPECT_TRUE(empty->tbiPrintCustomerList->isEnabled());
    answerer_.Answer(mrOK);
    empty->tbiPreviewCustomerListClick();
    EXPECT_EQ(TakeShown(), QStringList{"Please enter at least one Customer before attempting to "
                                       "Print or Preview."});

    AddTestCustomer("Ann Oak", "Oak & Elm Ltd", {{"Discount", 5}});
    AddTestCustomer("Bob Birch", "Birch Bakery", {{"Discount", 12.5}});
    const auto form = ShowManager();
    form->SetReportSettings(settings);
    for (QAction* item : {form->tbiPrintCustomerList, form->tbiPreviewCustomerList}) {
        QStringList texts;
        // Starts as another size than the expected one, so Letter can only have come from the
        // preview.
        ReportPaper paper = ReportPaper::A4;
        // The pages are read while the preview is open, since they belong to the dialog. Each pass
        // queues its own answer, as the variables it fills live for that pass only.
        answerer_.AnswerWith([&](QDialog& Dialog) {
            if (auto* preview = qobject_cast<TCustomQRPreview*>(&Dialog)) {
                paper = preview->Pages().setup.paper;
                for (const ReportDrawOp& op : preview->Pages().pages[0].ops)
                    texts << op.text;
            }
            return int(QDialog::Rejected);
        });
        item->trigger();
        EXPECT_EQ(paper, ReportPaper::Letter);
        // In the manager's order: Birch Bakery first.
        EXPECT_LT(texts.indexOf("Birch Bakery"), texts.indexOf("Oak & Elm Ltd"));
        // The report pads the discount as the grid does: 5 becomes "05%" and 12.5 stays as it is.
        EXPECT_TRUE(texts.contains("05%"));
        EXPECT_TRUE(texts.contains("12.5%"));
    }
}

} // namespace

namespace {

// How the user starts a search: a key in the footer's box or in the grid, or a footer button.
enum class TSearchBy { Enter, F3InBox, F3InGrid, Button };
// The search tests loop over this, so a new way of searching has to be added here as well as in
// Search.
constexpr TSearchBy EverySearchWay[] = {TSearchBy::Enter, TSearchBy::F3InBox, TSearchBy::F3InGrid,
                                        TSearchBy::Button};

// Types Text into the footer's box and searches down, or up when Backward.
void Search(TfrmManageCustomers& Form, const QString& Text, bool Backward, TSearchBy By)
{
    TGridSearchFooter& footer = *Form.SearchFooter;
    footer.edtSearch->setText(Text);
    // Shift reverses the direction for the keys. The buttons need no modifier, as there is one for
    // each direction.
    const Qt::KeyboardModifiers shift = Backward ? Qt::ShiftModifier : Qt::NoModifier;
    switch (By) {
    case TSearchBy::Enter:
        QTest::keyClick(footer.edtSearch, Qt::Key_Return, shift);
        break;
    case TSearchBy::F3InBox:
        QTest::keyClick(footer.edtSearch, Qt::Key_F3, shift);
        break;
    case TSearchBy::F3InGrid:
        // Sent to the grid and not to the box, to show that F3 also works while the user is in the
        // list.
        QTest::keyClick(Form.sgrdCustomers, Qt::Key_F3, shift);
        break;
    case TSearchBy::Button:
        QTest::mouseClick(Backward ? footer.btnFindPrevious : footer.btnFindNext, Qt::LeftButton);
        break;
    }
}

// selectedRows() counts a row only when all its columns are selected, and promises no order, hence
// the sort before tests compare the result.
QList<int> SelectedRowNumbers(const TfrmManageCustomers& Form)
{
    QList<int> rows;
    for (const QModelIndex& index : Form.sgrdCustomers->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Four customers; "leeds" is in the Details column of rows 1 and 3 only.
class CustomerSearchTest : public ManageCustomersTest {
protected:
    // The base class is set up first, because the inserts need its database. By company the rows
    // are Acme 0, Birch 1, Cog 2 and Delta 3.
    void SetUp() override
    {
        ManageCustomersTest::SetUp();
        AddTestCustomer("Ann Lee", "Acme Ltd", {{"City", "York"}});
        AddTestCustomer("Bob Birch", "Birch Bakery", {{"City", "Leeds"}});
        AddTestCustomer("Cy Cole", "Cog & Co <Jo's>");
        AddTestCustomer("Di Dale", "Delta", {{"EmailAddress", "di@LEEDS.test"}});
        form_ = ShowManager();
        // F3 belongs to the window the user works in.
        QApplication::setActiveWindow(form_.get());
    }
    // A negative Row leaves the grid without a current row. Setting the current index also selects
    // the row, so a caller that wants a larger selection must call Select afterwards.
    void MakeCurrent(int Row)
    {
        QTableWidget& grid = *form_->sgrdCustomers;
        grid.clearSelection();
        grid.setCurrentIndex(Row < 0 ? QModelIndex() : grid.model()->index(Row, 0));
    }

    // Held by the fixture so that the form opened in SetUp lives through the test.
    std::unique_ptr<TfrmManageCustomers> form_;
};

// The search begins beside the current row and reaches that row last. From row 3 downwards "leeds"
// passes row 0 and stops at 1; from row 1 "bakery" goes through 2, 3 and 0 and comes back to 1.
// Without a current row it starts at the first row going down and at the last going up.
TEST_F(CustomerSearchTest, FindsTheNextOrPreviousRowShowingTheTextInEitherColumnGoingRound)
{
    struct TCase {
        const char* name;
        int current; // -1: no current row
        QString text;
        bool backward;
        int found;
    };
    const TCase cases[] = {
        {"down to the Details column", 0, "leeds", false, 1},
        {"on past the current row", 1, "LEEDS", false, 3},
        {"round past the last row", 3, "Leeds", false, 1},
        {"up", 3, "leeds", true, 1},
        {"round past the first row", 1, "leeds", true, 3},
        {"a company, whatever its case, round", 2, "aCmE lTd", false, 0},
        {"the text as shown, not its markup", 0, "& co <jo's", false, 2},
        {"the current row alone shows it, down", 1, "bakery", false, 1},
        {"the current row alone shows it, up", 1, "bakery", true, 1},
        {"no current row, down", -1, "leeds", false, 1},
        {"no current row, up", -1, "leeds", true, 3},
    };
    for (const TCase& c : cases) {
        for (const TSearchBy by : EverySearchWay) {
            SCOPED_TRACE(testing::Message() << c.name << ", way " << int(by));
            // Set again for each way of searching, because the search before it has moved the
            // current row.
            MakeCurrent(c.current);
            Search(*form_, c.text, c.backward, by);
            EXPECT_EQ(form_->sgrdCustomers->currentRow(), c.found);
            EXPECT_EQ(SelectedRowNumbers(*form_), QList<int>{c.found});
            EXPECT_EQ(form_->SearchFooter->lblSearchResult->text(), "");
        }
    }
    EXPECT_TRUE(form_->isVisible()) << "Enter in the box is not the window's default button";
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// A failed search may change only the footer's message, and that message must not outlive the
// search it belongs to.
TEST_F(CustomerSearchTest, NoRowShowingTheTextKeepsTheSelectionAndTheFooterSaysSo)
{
    QTableWidget& grid = *form_->sgrdCustomers;
    QLabel& result = *form_->SearchFooter->lblSearchResult;
    for (const TSearchBy by : EverySearchWay) {
        for (const bool backward : {false, true}) {
            SCOPED_TRACE(testing::Message() << "way " << int(by) << ", backward " << backward);
            MakeCurrent(1);
            // Comes after MakeCurrent, which clears the selection. Two rows are selected with row
            // 1 current, so a failed search that reduced the selection to one row would show.
            Select(*form_, 1, 2);
            // Every cell's markup holds "font"; the user sees none.
            Search(*form_, "font", backward, by);
            EXPECT_EQ(grid.currentRow(), 1);
            EXPECT_EQ(SelectedRowNumbers(*form_), (QList<int>{1, 2}));
            EXPECT_EQ(result.text(), "\"font\" was not found.");

            // An empty box searches nothing and says nothing.
            Search(*form_, "", backward, by);
            EXPECT_EQ(SelectedRowNumbers(*form_), (QList<int>{1, 2}));
            EXPECT_EQ(result.text(), "");

            Search(*form_, "zz", backward, by);
            EXPECT_EQ(result.text(), "\"zz\" was not found.");
            // Typing makes the text "zzz", which has not been searched yet, so the old message no
            // longer applies.
            QTest::keyClick(form_->SearchFooter->edtSearch, Qt::Key_Z);
            EXPECT_EQ(result.text(), "") << "the message goes once the text is changed";

            // Puts a message back, so that the successful search after it has one to clear.
            Search(*form_, "zz", backward, by);
            Search(*form_, "delta", backward, by);
            EXPECT_EQ(SelectedRowNumbers(*form_), QList<int>{3});
            EXPECT_EQ(result.text(), "");
        }
    }
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// The grid as the user works it: mouse and keys on the window.
TEST_F(ManageCustomersTest, CtrlClickSelectsTheRowAloneShiftExtendsTheBlockAndTabLeavesTheGrid)
{
    // Sorted by company the rows are Alpha 0, Beta 1, Delta 2, Echo 3, Foxtrot 4 and Gamma 5.
    for (const char* company : {"Alpha", "Beta", "Gamma", "Delta", "Echo", "Foxtrot"})
        AddTestCustomer("Contact", company);
    const auto form = ShowManager();
    // Clicks are aimed at cell positions, which are settled only once the window is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableWidget& grid = *form->sgrdCustomers;
    const auto click = [&grid](int Row, Qt::KeyboardModifiers Keys = {}) {
        const QRect cell = grid.visualItemRect(grid.item(Row, 0));
        // A row scrolled out of view would not receive the click. A failed assertion here leaves
        // the lambda only, not the test.
        ASSERT_TRUE(grid.viewport()->rect().contains(cell.center()));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Keys, cell.center());
        QApplication::processEvents();
    };

    click(1);
    // An ordinary multi-selection would now hold rows 1 and 4; here Ctrl must leave row 4 alone.
    click(4, Qt::ControlModifier);
    EXPECT_EQ(SelectedRowNumbers(*form), QList<int>{4});
    EXPECT_EQ(grid.currentRow(), 4);
    // The singular question proves that the command also sees one row. No keeps the six rows for
    // the steps that follow.
    answerer_.Answer(mrNo);
    form->tbiDeleteCustomersClick();
    EXPECT_EQ(TakeShown(), QStringList{"Do you wish to delete the currently selected Customer?"});

    // The block runs from row 4, the last one clicked without Shift, up to row 2.
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRowNumbers(*form), (QList<int>{2, 3, 4})) << "from the row Ctrl-clicked";
    click(3, Qt::ControlModifier);
    EXPECT_EQ(SelectedRowNumbers(*form), QList<int>{3}) << "a row of the block";
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRowNumbers(*form), (QList<int>{3, 4}));

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Focus is given back for each key, because the key before it has moved it out of the
        // grid.
        grid.setFocus();
        ASSERT_EQ(form->focusWidget(), &grid);
        QTest::keyClick(&grid, key);
        EXPECT_NE(form->focusWidget(), &grid) << key;
        // Focus must not land in an editor or another child of the grid either.
        EXPECT_FALSE(grid.isAncestorOf(form->focusWidget()));
        EXPECT_EQ(SelectedRowNumbers(*form), (QList<int>{3, 4}));
    }
}

TEST_F(ManageCustomersTest, TheFoundRowIsScrolledIntoView)
{
    // The numbers are padded to two digits so that text order equals number order: "Firm 00" to
    // "Firm 39" fill rows 0 to 39 and Zulu is row 40.
    for (int i = 0; i < 40; ++i)
        AddTestCustomer("Contact", QString("Firm %1").arg(i, 2, 10, QChar('0')));
    AddTestCustomer("Zoe Zed", "Zulu", {{"City", "Far Away"}});
    const auto form = ShowManager();
    QTableWidget& grid = *form->sgrdCustomers;
    // The whole cell must lie inside the viewport; one cut off at the edge does not count as
    // shown.
    const auto shown = [&grid](int Row) {
        return grid.viewport()->rect().contains(grid.visualItemRect(grid.item(Row, 0)));
    };
    grid.setCurrentCell(0, 0);
    // Without this the test would prove nothing in a window tall enough for all rows.
    ASSERT_FALSE(shown(40));

    Search(*form, "far away", false, TSearchBy::Button);
    EXPECT_EQ(grid.currentRow(), 40);
    EXPECT_TRUE(shown(40));
    // Going down from the last row wraps round to row 0, so the grid has to scroll back up as
    // well.
    Search(*form, "firm 00", false, TSearchBy::Button);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_TRUE(shown(0));
}

// A value too long for its cell is cut short with "…" (never mid-word without a mark) and
// shown whole in the cell's hint; a cell that fits has no hint.
TEST_F(ManageCustomersTest, ALongValueEndsWithAnEllipsisAndItsHintHoldsTheWholeText)
{
    const QString company =
        "Northern Amalgamated Timber, Joinery and Building Supplies Cooperative Society Limited";
    const QString street = "The Old Sawmill Yard behind the Railway Goods Station";
    AddTestCustomer("Ann Lee", company,
                    {{"AccountNumber", "AC-1"},
                     {"Address1", street},
                     {"Address2", "Long Lane Industrial Estate, Unit Forty Seven"},
                     {"City", "Kirkby-in-Furness"},
                     {"Country", "United Kingdom of Great Britain and Northern Ireland"}});
    // Bay sorts before the long company name, so the short customer is row 0 and the long one row
    // 1.
    AddTestCustomer("Bo Day", "Bay");
    const auto form = ShowManager();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableWidget& grid = *form->sgrdCustomers;
    auto* delegate = qobject_cast<RichTextDelegate*>(grid.itemDelegate());
    // Both lambdas and the checks below rely on this delegate, so the test stops here if the grid
    // uses another one.
    ASSERT_NE(delegate, nullptr);
    const auto shownLines = [&](int Row, int Column) {
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.font = grid.font();
        option.widget = &grid;
        // The text is cut to the width of this rectangle, so it has to be the real cell's.
        option.rect = grid.visualRect(grid.model()->index(Row, Column));
        return delegate->ShownText(option, grid.model()->index(Row, Column)).split('\n');
    };
    const auto hint = [&](int Row, int Column) {
        const QPoint at = grid.visualRect(grid.model()->index(Row, Column)).center();
        // Sends the event that Qt sends when the mouse rests, so the hint appears without waiting.
        // The tooltip is one for the whole application, which is why the cell without a hint is
        // asked first.
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    EXPECT_EQ(shownLines(0, 0), QStringList({"Bay", "Bo Day", "No Account Number entered"}));
    EXPECT_EQ(hint(0, 0), QString());

    const QStringList customer = shownLines(1, 0);
    ASSERT_EQ(customer.size(), 3);
    EXPECT_TRUE(customer[0].endsWith(u'…')) << customer[0].toStdString();
    // With the ellipsis removed, the rest must be the start of the stored name, so nothing was
    // altered or left out in the middle.
    EXPECT_TRUE(company.startsWith(customer[0].chopped(1))) << customer[0].toStdString();
    // Each line is shortened on its own; the two short ones under the company stay whole.
    EXPECT_EQ(customer.mid(1), QStringList({"Ann Lee", "AC-1"}));
    EXPECT_TRUE(hint(1, 0).contains(company)) << hint(1, 0).toStdString();

    const QStringList details = shownLines(1, 1);
    ASSERT_EQ(details.size(), 3);
    EXPECT_TRUE(details[1].endsWith(u'…')) << details[1].toStdString();
    // The first 20 characters are "The Old Sawmill Yard", the start of the joined address.
    EXPECT_TRUE(details[1].startsWith(street.left(20))) << details[1].toStdString();
    // The country stands at the end of the address, the part that the cell cuts off, so finding it
    // shows that the hint has the full text.
    EXPECT_TRUE(hint(1, 1).contains("United Kingdom of Great Britain and Northern Ireland"));
}

} // namespace
