/*
 * Checks the dialogs that add a customer, edit one and show the further details, by filling their
 * fields, calling their button handlers and reading the Customers table afterwards. The add and
 * edit dialogs keep the data in a WorkingOrder, which LoadCustomerDetails hands to the details
 * dialog; closing that with its button puts the details back into the order, and Finish then
 * writes the row. ShownColumns supplies both the values typed and the values expected. Database
 * failures are brought about with triggers and a renamed table, to show that nothing is written
 * and that typed text survives.
 */
#include "catalogue/uAddACustomer.h"
#include "catalogue/uEditACustomer.h"
#include "catalogue/uExtraCustomerDetails.h"
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "LaptopScreen.h"
#include "OrderBuilders.h"
#include "TypedAmounts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// These texts are compared whole, so each must stay exactly as the dialog shows it.
const char AddFailed[] = "An Error occurred while adding the New Customer.";
const char EditFailed[] = "An error occurred while Editing the Customer Details.";
const char ReadFailed[] = "An error occurred while retrieving the Customer Information.";
// Raised by the edit dialog's Finish; the add dialog accepts an empty name.
const char NameMissing[] = "You must enter a Customer Name to continue.";

// Every column the dialogs show, with a value for it.
const QVariantMap ShownColumns = {
    {"CompanyName", "Lee Ltd"},
    {"FullName", "Ann Lee"},
    {"AccountNumber", "AC-1"},
    {"Salutation", "Dear Ann"},
    {"EmailAddress", "ann@lee.example"},
    {"Title", "Ms"},
    {"FirstName", "Ann"},
    {"LastName", "Lee"},
    {"Address1", "1 High Street"},
    {"Address2", "Upper Floor"},
    {"Address3", "Old Town"},
    {"City", "York"},
    {"Region", "Yorkshire"},
    {"PostalCode", "YO1 1AA"},
    {"Country", "England"},
    {"InvoiceAddress1", "PO Box 7"},
    {"InvoiceAddress2", "Accounts"},
    {"InvoiceAddress3", "Dept 4"},
    {"InvoiceCity", "Leeds"},
    {"InvoiceRegion", "West Yorkshire"},
    {"InvoicePostalCode", "LS1 2BB"},
    {"InvoiceCountry", "UK"},
    {"WorkPhone", "0190 1"},
    {"WorkExtension", "22"},
    {"HomePhone", "0190 3"},
    {"MobilePhone", "0770 4"},
    {"FaxNumber", "0190 5"},
    {"WebSite", "https://lee.example"},
    {"VATNumber", "GB123"},
    {"Notes", "Call before noon"},
    {"Discount", 12.5},
};

// Gives the tests short ways to read a customer's row, to make writes fail and to fill a dialog.
// The helpers are static and keep no state between calls.
class CustomerDialogsTest : public DatabaseTest {
protected:
    static QVariant Column(int CustomerID, const QString& Name)
    {
        // A column name cannot be bound as a parameter, so it is joined into the statement, while
        // the id is bound.
        return Scalar("select " + Name + " from Customers where CustomerID=:id",
                      {{"id", CustomerID}});
    }
    static void ExpectColumns(int CustomerID, const QVariantMap& Columns)
    {
        // Each column is read and compared by itself, so a failure names the column and the others
        // are still checked.
        for (auto column = Columns.begin(); column != Columns.end(); ++column)
            EXPECT_EQ(Column(CustomerID, column.key()), column.value())
                << column.key().toStdString();
    }
    // Takes the highest id for the latest row. On an empty table max gives null, which reads as 0.
    static int NewestCustomer() { return Scalar("select max(CustomerID) from Customers").toInt(); }
    static void RefuseWrites(const QString& Event)
    {
        // The trigger aborts the statement before it changes a row, while reading goes on working.
        // Event is also part of its name, so "insert" makes refuse_insert, which a test can drop
        // to let writes through again.
        Exec("create trigger refuse_" + Event + " before " + Event +
             " on Customers begin select raise(abort, 'refused'); end");
    }
    // The names of the widgets that Tab visits from First on, Count of them.
    static QStringList TabOrder(QWidget* First, int Count)
    {
        QStringList names;
        // Qt's focus chain is a ring that also holds widgets Tab skips and the inner edit of a
        // spin box; both are left out. Since the ring has no end, a Count above the number of
        // stops would list the first names again.
        for (QWidget* widget = First; names.size() < Count; widget = widget->nextInFocusChain())
            if ((widget->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
                names << widget->objectName();
        return names;
    }
    // Fills the five edits and the discount from ShownColumns, the rest through the details
    // dialog as the user does.
    static void EnterCustomer(TCustomerDialog& Dialog)
    {
        Dialog.edCompany->setText(ShownColumns["CompanyName"].toString());
        Dialog.edFullName->setText(ShownColumns["FullName"].toString());
        Dialog.edAccountNumber->setText(ShownColumns["AccountNumber"].toString());
        Dialog.txtSalutation->setText(ShownColumns["Salutation"].toString());
        Dialog.edEmailAddress->setText(ShownColumns["EmailAddress"].toString());
        Dialog.txtSupplierDiscount->setValue(ShownColumns["Discount"].toDouble());
        // A separate details dialog on the same order stands in for the one the user would open,
        // so no modal window has to be answered.
        TfrmExtraCustomerDetails details;
        // Loading comes before the edits are filled, as it sets them from the order and would wipe
        // out what was typed.
        details.LoadCustomerDetails(*Dialog.WorkingOrder);
        // Goes through the edits the dialog really has, so one added later without a value in
        // ShownColumns fails here instead of going untested.
        for (QLineEdit* edit : details.findChildren<QLineEdit*>()) {
            const QString column = ColumnOfDetail(edit->objectName());
            ASSERT_TRUE(ShownColumns.contains(column)) << column.toStdString();
            edit->setText(ShownColumns[column].toString());
        }
        // The notes are a plain text box and not a line edit, so the loop above does not reach
        // them.
        details.memoNotes->setPlainText(ShownColumns["Notes"].toString());
        // Only now do the details reach WorkingOrder. Without this call Finish would write the
        // customer without them.
        details.btnCloseClick();
    }
    static QString ColumnOfDetail(const QString& EditName)
    {
        static const QMap<QString, QString> renamed = {
            {"edWorkNumber", "WorkPhone"},      {"edFaxNumber", "FaxNumber"},
            {"edMobileNumber", "MobilePhone"},  {"edHomeNumber", "HomePhone"},
            {"edIAddress1", "InvoiceAddress1"}, {"edIAddress2", "InvoiceAddress2"},
            {"edIAddress3", "InvoiceAddress3"}, {"edICity", "InvoiceCity"},
            {"edIRegion", "InvoiceRegion"},     {"edIPostalCode", "InvoicePostalCode"},
            {"edICountry", "InvoiceCountry"},
        };
        // Names that are not in the table lose just their "ed": edCity gives City and
        // edWorkExtension gives WorkExtension.
        return renamed.value(EditName, EditName.mid(2));
    }
};

TEST_F(CustomerDialogsTest, AddWritesTheCustomerAndItsNotesIntoTheNewRowOnly)
{
    // Two customers of the same contact and company names keep their notes.
    const int first = AddTestCustomer("Ann Lee", "Lee Ltd", {{"Notes", "first's notes"}});
    const int second = AddTestCustomer("Ann Lee", "Lee Ltd");

    TfrmAddACustomer dialog;
    EnterCustomer(dialog);
    dialog.btnFinishClick();

    EXPECT_EQ(dialog.result(), mrOK);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    const int added = NewestCustomer();
    // The new row must be a third one and not one of the namesakes written over.
    ASSERT_GT(added, second);
    ExpectColumns(added, ShownColumns);
    EXPECT_EQ(Column(first, "Notes").toString(), "first's notes");
    // This customer never had notes, so a value here would mean that the new notes went to the
    // wrong row.
    EXPECT_TRUE(Column(second, "Notes").isNull());
}

// The add dialog demands no field at all: Finish on an untouched dialog still makes one row, with
// a discount of 0.
TEST_F(CustomerDialogsTest, AddWithNothingEnteredStoresEmptyTexts)
{
    TfrmAddACustomer dialog;
    dialog.btnFinishClick();

    EXPECT_EQ(dialog.result(), mrOK);
    ASSERT_EQ(RowCount("Customers"), 1);
    EXPECT_EQ(Column(NewestCustomer(), "CompanyName").toString(), "");
    EXPECT_EQ(Column(NewestCustomer(), "Notes").toString(), "");
    EXPECT_EQ(Column(NewestCustomer(), "Discount").toDouble(), 0);
}

TEST_F(CustomerDialogsTest, NotesWithQuotesAndLineBreaksAreStoredAndShownUnchanged)
{
    // Quotes, a semicolon and comment dashes would change or break a statement built by joining
    // text, and the line break and tab show that white space is kept.
    const QString notes = "O'Brien's \"best\" customer;\nline two\n\ttabbed -- 'x' = 'x'";
    TfrmAddACustomer add;
    add.edCompany->setText("O'Brien & Sons");
    TfrmExtraCustomerDetails details;
    details.LoadCustomerDetails(*add.WorkingOrder);
    details.memoNotes->setPlainText(notes);
    details.btnCloseClick();
    add.btnFinishClick();
    const int id = NewestCustomer();
    EXPECT_EQ(Column(id, "Notes").toString(), notes);
    EXPECT_EQ(Column(id, "CompanyName").toString(), "O'Brien & Sons");

    TfrmEditACustomer edit;
    // The second half sends the stored text through load, details, close and Finish without a
    // change, to show that opening and saving does not alter it either.
    edit.LoadCustomer(id);
    TfrmExtraCustomerDetails shown;
    shown.LoadCustomerDetails(*edit.WorkingOrder);
    EXPECT_EQ(shown.memoNotes->toPlainText(), notes);
    shown.btnCloseClick();
    edit.btnFinishClick();
    EXPECT_EQ(edit.result(), mrOK);
    EXPECT_EQ(Column(id, "Notes").toString(), notes);
}

TEST_F(CustomerDialogsTest, AFailedInsertSaysSoWritesNothingAndKeepsWhatWasTyped)
{
    // The dialog must treat a refused insert as a failure to report, and stay open.
    RefuseWrites("insert");
    TfrmAddACustomer dialog;
    EnterCustomer(dialog);
    answerer_.Answer(mrOK);
    dialog.btnFinishClick();

    EXPECT_EQ(answerer_.Shown(), QStringList{AddFailed});
    // A result of 0 means that the dialog has been neither accepted nor cancelled, so the user can
    // try again.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(RowCount("Customers"), 0);
    EXPECT_EQ(dialog.edCompany->text(), "Lee Ltd");
    EXPECT_EQ(dialog.WorkingOrder->Notes, "Call before noon");

    // What was typed is written once the database takes it.
    Exec("drop trigger refuse_insert");
    // The same dialog is finished a second time with nothing typed again, so the row can only come
    // from what it kept.
    dialog.btnFinishClick();
    EXPECT_EQ(dialog.result(), mrOK);
    ExpectColumns(NewestCustomer(), ShownColumns);
}

TEST_F(CustomerDialogsTest, EditShowsTheCustomerAndWritesOnlyTheColumnsItShows)
{
    // Apart from Notes and Discount these are columns the dialog does not show. They must come
    // through an edit unchanged, so they are given values that a reset would visibly lose.
    QVariantMap stored = {{"Notes", "old notes"},
                          {"Discount", 3.0},
                          {"Valid", 1},
                          {"CreationDate", 40000.25},
                          {"EditDate", 40100.5},
                          {"SpouseName", "Bob"},
                          {"Hometown", "Whitby"},
                          {"MaritalStatus", "Married"},
                          {"ChildrenNames", "Cy"},
                          {"ContactsInterests", "Golf"},
                          {"SpousesInterests", "Art"},
                          {"ImportedType", "CSV"},
                          {"ImportFile", "old.csv"}};
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd", stored);
    // Has the names the edited customer is about to receive. Only the id tells the two apart, and
    // this one's notes must stay.
    const int namesake = AddTestCustomer("Ann Lee", "Lee Ltd", {{"Notes", "namesake's"}});

    TfrmEditACustomer dialog;
    dialog.LoadCustomer(id);
    EXPECT_EQ(dialog.CustomerID, id);
    EXPECT_EQ(dialog.edCompany->text(), "Leigh Ltd");
    EXPECT_EQ(dialog.edFullName->text(), "Ann Leigh");
    EXPECT_EQ(dialog.txtSupplierDiscount->value(), 3.0);
    EXPECT_EQ(dialog.WorkingOrder->Notes, "old notes");

    EnterCustomer(dialog);
    dialog.btnFinishClick();

    EXPECT_EQ(dialog.result(), mrOK);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    ExpectColumns(id, ShownColumns);
    // Notes and Discount are among the shown columns and have just been replaced, so they leave
    // the list of values expected to be unchanged.
    stored.remove("Notes");
    stored.remove("Discount");
    ExpectColumns(id, stored);
    EXPECT_EQ(Column(namesake, "Notes").toString(), "namesake's");
}

TEST_F(CustomerDialogsTest, EditRefusesAnEmptyCustomerNameAndStaysOpen)
{
    const int id = AddTestCustomer("Ann Lee", "Lee Ltd");
    TfrmEditACustomer dialog;
    dialog.LoadCustomer(id);
    // Blanks alone count as no name.
    dialog.edCompany->setText("  ");
    // A second change, so that the null found afterwards shows that nothing of the edit was saved,
    // not just that the name was held back.
    dialog.edEmailAddress->setText("new@lee.example");
    answerer_.Answer(mrOK);
    dialog.btnFinishClick();

    EXPECT_EQ(answerer_.Shown(), QStringList{NameMissing});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(Column(id, "EmailAddress").isNull());
}

TEST_F(CustomerDialogsTest, EditWithoutACustomerStaysOpenAndWritesNothing)
{
    AddTestCustomer("Ann Lee", "Lee Ltd");
    TfrmEditACustomer dialog;
    dialog.edCompany->setText("Other Ltd");
    // Without LoadCustomer there is no row to write to, so Finish does nothing: no message, no
    // update and no new customer.
    dialog.btnFinishClick();

    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    EXPECT_EQ(Scalar("select count(*) from Customers where CompanyName='Other Ltd'").toInt(), 0);
    EXPECT_EQ(RowCount("Customers"), 1);
}

TEST_F(CustomerDialogsTest, ACustomerThatHasGoneIsWrittenNowhereAndTheDialogCloses)
{
    const int id = AddTestCustomer("Ann Lee", "Lee Ltd");
    TfrmEditACustomer dialog;
    dialog.LoadCustomer(id);
    // The row vanishes between loading and Finish. The update then matches nothing, which is not
    // an error, so the dialog closes with mrOK and does not put the customer back.
    Exec("delete from Customers");
    dialog.btnFinishClick();
    EXPECT_EQ(dialog.result(), mrOK);
    EXPECT_EQ(RowCount("Customers"), 0);

    // Loaded after it went: the dialog is empty and asks for a name first.
    TfrmEditACustomer empty;
    // A missing row raises no message on loading. The fields simply stay empty, and so the check
    // for the name is the first thing to speak.
    empty.LoadCustomer(id);
    EXPECT_EQ(empty.edCompany->text(), "");
    answerer_.Answer(mrOK);
    empty.btnFinishClick();
    EXPECT_EQ(answerer_.Shown(), QStringList{NameMissing});
    empty.edCompany->setText("Lee Ltd");
    // With a name given the update runs, again matches no row, and closes the dialog as in the
    // first half.
    empty.btnFinishClick();
    EXPECT_EQ(empty.result(), mrOK);
    EXPECT_EQ(RowCount("Customers"), 0);
}

TEST_F(CustomerDialogsTest, AFailedUpdateSaysSoWritesNothingAndKeepsWhatWasTyped)
{
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd", {{"Notes", "old notes"}});
    // Reading must still work, since the dialog has to load the customer before its update can be
    // refused.
    RefuseWrites("update");
    TfrmEditACustomer dialog;
    dialog.LoadCustomer(id);
    EnterCustomer(dialog);
    answerer_.Answer(mrOK);
    dialog.btnFinishClick();

    EXPECT_EQ(answerer_.Shown(), QStringList{EditFailed});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Column(id, "CompanyName").toString(), "Leigh Ltd");
    // The notes are checked apart from the name, so that a save which got only half way would be
    // noticed.
    EXPECT_EQ(Column(id, "Notes").toString(), "old notes");
    EXPECT_EQ(dialog.edCompany->text(), "Lee Ltd");
    EXPECT_EQ(dialog.WorkingOrder->Notes, "Call before noon");
}

TEST_F(CustomerDialogsTest, AFailedReadSaysSoAndFinishThenWritesNothing)
{
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd");
    // Takes the table away so that the read fails, yet keeps the row: renaming it back brings the
    // customer with its old values.
    Exec("alter table Customers rename to CustomersAway");
    TfrmEditACustomer dialog;
    // The message comes from LoadCustomer itself, so its reply is set before loading and not
    // before Finish.
    answerer_.Answer(mrOK);
    dialog.LoadCustomer(id);
    EXPECT_EQ(answerer_.Shown(), QStringList{ReadFailed});
    Exec("alter table CustomersAway rename to Customers");

    // The fields were never read, so they must not be written over the row.
    dialog.edCompany->setText("Typed Ltd");
    dialog.btnFinishClick();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Column(id, "CompanyName").toString(), "Leigh Ltd");
}

TEST_F(CustomerDialogsTest, TheDiscountTakesTwoDecimalsAndNeverANegativeValue)
{
    TfrmAddACustomer dialog;
    QDoubleSpinBox* discount = dialog.txtSupplierDiscount;
    EXPECT_EQ(discount->decimals(), 2);
    EXPECT_EQ(discount->value(), 0);
    // A negative value set from code is held at the lower limit, 0.
    discount->setValue(-5);
    EXPECT_EQ(discount->value(), 0);

    discount->selectAll();
    // Typing the minus may be refused, leaving 7.25, or the entry may be dropped. The test leaves
    // that open and asks only that no negative value results.
    QTest::keyClicks(discount, "-7.25");
    // Makes the box read the typed text at once, without the focus having to leave it.
    discount->interpretText();
    EXPECT_GE(discount->value(), 0);
    discount->setValue(150.456);
    // 150.456 is rounded to two places, giving 150.46. A discount above 100 is not cut down.
    EXPECT_DOUBLE_EQ(discount->value(), 150.46);
}

TEST_F(CustomerDialogsTest, TheDiscountIsReadOnlyAsTheFirmWritesAmounts)
{
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd", {{"Discount", 3}});
    // Each way of writing amounts with a decimal comma is tried with each typed text, on a new
    // dialog over the same customer.
    for (const TAmountConvention& convention : CommaConventions) {
        for (const TTypedAmount& amount : TypedAmounts) {
            SCOPED_TRACE(std::string(convention.Name) + " \"" + amount.Text + "\"");
            TfrmEditACustomer dialog;
            // The separators are set before loading, so the stored 3 already appears as "3,00" and
            // the typed text is read by the same rule.
            dialog.txtSupplierDiscount->SetSeparators(
                {convention.DecimalSeparator.front(), convention.ThousandSeparator.front()});
            dialog.LoadCustomer(id);
            dialog.show();
            EXPECT_EQ(dialog.txtSupplierDiscount->text(), "3,00");
            dialog.txtSupplierDiscount->setFocus();
            dialog.txtSupplierDiscount->selectAll();
            TypeKeys(dialog.txtSupplierDiscount, amount.Typed());
            // Finish is called with the focus still in the box, so it has to take in text that is
            // still being edited.
            dialog.btnFinishClick();
            // A discount that does not read is not taken: the customer keeps the old one.
            const double expected = amount.Reading(convention).value_or(3);
            EXPECT_EQ(Column(id, "Discount").toDouble(), expected);
            // Puts the starting value back, since a text that was read has changed the row for the
            // next round.
            Exec("update Customers set Discount=3");
        }
    }
}

TEST_F(CustomerDialogsTest, ADiscountLeftAsShownKeepsEveryPlace)
{
    // Two places show 2.555 rounded; only a discount typed anew replaces it.
    const struct {
        const char* typed; // nullptr: left as shown
        double saved;
    } cases[] = {{nullptr, 2.555}, {"2.5", 2.5}};
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "left as shown");
        // Both cases start from 2.555, as the second one overwrites it.
        Exec("update Customers set Discount=2.555");
        TfrmEditACustomer dialog;
        dialog.txtSupplierDiscount->SetSeparators({u'.', u','});
        dialog.LoadCustomer(id);
        dialog.show();
        // Where nothing is typed the box is not even given the focus. Finish must then save the
        // value as loaded and not the two places on show.
        if (c.typed) {
            dialog.txtSupplierDiscount->setFocus();
            dialog.txtSupplierDiscount->selectAll();
            TypeKeys(dialog.txtSupplierDiscount, c.typed);
        }
        dialog.btnFinishClick();
        EXPECT_EQ(Column(id, "Discount").toDouble(), c.saved);
    }
}

TEST_F(CustomerDialogsTest, ADiscountTypedWithMorePlacesThanShownIsStoredAsShown)
{
    const int id = AddTestCustomer("Ann Leigh", "Leigh Ltd", {{"Discount", 3}});
    TfrmEditACustomer dialog;
    dialog.txtSupplierDiscount->SetSeparators({u',', u'.'});
    dialog.LoadCustomer(id);
    dialog.show();
    dialog.txtSupplierDiscount->selectAll();
    // With a decimal comma this is 2.555, one place more than the box shows.
    TypeKeys(dialog.txtSupplierDiscount, "2,555");
    // Leaving the box turns the typed text into what it will show, 2,56. As the user has seen that
    // figure, it is the one stored, unlike the untouched discount, which keeps its third place.
    LeaveField(dialog.txtSupplierDiscount);
    EXPECT_EQ(dialog.txtSupplierDiscount->text(), "2,56");
    dialog.btnFinishClick();
    EXPECT_EQ(Column(id, "Discount").toDouble(), 2.56);
}

TEST_F(CustomerDialogsTest, AClickOnThePercentSignPutsTheFocusIntoTheDiscount)
{
    TfrmEditACustomer dialog;
    dialog.show();
    // The focus starts in another field, so the click has to move it.
    dialog.edCompany->setFocus();
    QTest::mouseClick(dialog.lblPercent, Qt::LeftButton);
    // The dialog's own focusWidget is asked because it gives the right answer even where the
    // window system has not made the window active.
    EXPECT_EQ(dialog.focusWidget(), dialog.txtSupplierDiscount);
}

TEST_F(CustomerDialogsTest, TabFollowsTheFieldsInTheirOrder)
{
    const QStringList buttons = {"btnHelp", "btnCancel", "btnExtraDetails", "btnFinish"};
    TfrmAddACustomer add;
    // Ten stops: six fields, then the four buttons. In the add dialog the salutation comes before
    // the e-mail address; in the edit dialog the two are the other way round.
    EXPECT_EQ(TabOrder(add.edCompany, 10),
              QStringList({"edCompany", "edFullName", "edAccountNumber", "txtSalutation",
                           "edEmailAddress", "txtSupplierDiscount"}) +
                  buttons);
    TfrmEditACustomer edit;
    EXPECT_EQ(TabOrder(edit.edCompany, 10),
              QStringList({"edCompany", "edFullName", "edAccountNumber", "edEmailAddress",
                           "txtSalutation", "txtSupplierDiscount"}) +
                  buttons);

    TfrmExtraCustomerDetails details;
    const QStringList expected = {
        "edTitle",        "edFirstName",   "edLastName",     "edAddress1",   "edAddress2",
        "edAddress3",     "edCity",        "edRegion",       "edPostalCode", "edCountry",
        "cbCopyDelivery", "edIAddress1",   "edIAddress2",    "edIAddress3",  "edICity",
        "edIRegion",      "edIPostalCode", "edICountry",     "edWorkNumber", "edWorkExtension",
        "edFaxNumber",    "edWebSite",     "edMobileNumber", "edVATNumber",  "edHomeNumber",
        "memoNotes",      "btnHelp",       "btnClose"};
    // The number of stops asked for is the length of the list, so the walk ends at btnClose. The
    // copy box comes between the delivery and the invoicing address.
    EXPECT_EQ(TabOrder(details.edTitle, int(expected.size())), expected);
}

TEST_F(CustomerDialogsTest, EveryTextEditTakesAtMost255Characters)
{
    TfrmAddACustomer add;
    TfrmEditACustomer edit;
    TfrmExtraCustomerDetails details;
    for (QWidget* dialog : std::initializer_list<QWidget*>{&add, &edit, &details}) {
        for (QLineEdit* lineEdit : dialog->findChildren<QLineEdit*>()) {
            // The discount box has an inner line edit of its own, which is left out because the
            // limit is for text fields.
            if (!qobject_cast<QAbstractSpinBox*>(lineEdit->parentWidget())) {
                EXPECT_EQ(lineEdit->maxLength(), 255) << lineEdit->objectName().toStdString();
            }
        }
    }
}

TEST_F(CustomerDialogsTest, EscAndTheTitleBarCloseCancelTheAddAndEditDialogs)
{
    TfrmAddACustomer add;
    add.show();
    add.edCompany->setText("Lee Ltd");
    // The key goes to the field and has to reach the dialog from there, as when the user is
    // typing.
    QTest::keyClick(add.edCompany, Qt::Key_Escape);
    EXPECT_EQ(add.result(), mrCancel);

    TfrmEditACustomer edit;
    edit.show();
    // Closing by the title bar has to give the same mrCancel as Esc.
    edit.close();
    EXPECT_EQ(edit.result(), mrCancel);
    EXPECT_EQ(RowCount("Customers"), 0);
}

TEST_F(CustomerDialogsTest, CustomerDetailsOpensOnTheNamesTypedSoFar)
{
    TfrmAddACustomer dialog;
    dialog.edFullName->setText("Ann Lee");
    dialog.edCompany->setText("Lee Ltd");
    // The details dialog runs inside the click handler and is answered by this reply. For it,
    // answerer_ lists the window title instead of a message text.
    answerer_.Answer(mrOK);
    dialog.btnExtraDetailsClick();

    EXPECT_EQ(answerer_.Shown(), QStringList{"Address & Other Details"});
    // The typed names must reach WorkingOrder before the details dialog opens, as that splits "Ann
    // Lee" into first and last name.
    EXPECT_EQ(dialog.WorkingOrder->FirstName, "Ann");
    EXPECT_EQ(dialog.WorkingOrder->LastName, "Lee");
    EXPECT_EQ(dialog.WorkingOrder->CompanyName, "Lee Ltd");

    // Cancel writes nothing, whatever the details hold.
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), mrCancel);
    EXPECT_EQ(RowCount("Customers"), 0);
}

TEST_F(CustomerDialogsTest, AContactNameWithoutFirstAndLastNameIsSplitIntoThem)
{
    struct TCase {
        QString FullName, FirstName, LastName, ShownFirst, ShownLast;
    };
    // The first word becomes the first name and the rest the last name, so "John Paul Smith" gives
    // "John" and "Paul Smith". A single word is taken as the last name. If either part is already
    // filled in, nothing is split and the other stays empty.
    const TCase cases[] = {
        {"John Paul Smith", "", "", "John", "Paul Smith"},
        {"Madonna", "", "", "", "Madonna"},
        {"John Smith", "Jack", "", "Jack", ""},
        {"John Smith", "", "Jones", "", "Jones"},
        {"", "", "", "", ""},
    };
    for (const TCase& test : cases) {
        TOrder order;
        order.FullName = test.FullName;
        order.FirstName = test.FirstName;
        order.LastName = test.LastName;
        order.CompanyName = "Smith Ltd";
        TfrmExtraCustomerDetails details;
        details.LoadCustomerDetails(order);
        const std::string name = test.FullName.toStdString();
        EXPECT_EQ(details.edFirstName->text(), test.ShownFirst) << name;
        EXPECT_EQ(details.edLastName->text(), test.ShownLast) << name;
        // The order is changed by loading alone, before the dialog is closed in any way.
        EXPECT_EQ(order.FirstName, test.ShownFirst) << name;
        EXPECT_EQ(order.LastName, test.ShownLast) << name;
        EXPECT_EQ(details.lblFullName->text(), test.FullName);
        EXPECT_EQ(details.lblCustomer->text(), "Smith Ltd");
    }
}

TEST_F(CustomerDialogsTest, TheCopyBoxCopiesTheDeliveryAddressAndLocksTheInvoicingAddress)
{
    TOrder order;
    // An invoicing city from before, which the copy has to replace.
    order.InvoiceCity = "Old City";
    TfrmExtraCustomerDetails details;
    details.LoadCustomerDetails(order);
    const QList<QLineEdit*> delivery = {
        details.edAddress1, details.edAddress2,   details.edAddress3, details.edCity,
        details.edRegion,   details.edPostalCode, details.edCountry};
    // In the same order as the delivery list, because the loops below compare the two by index.
    const QList<QLineEdit*> invoice = {
        details.edIAddress1, details.edIAddress2,   details.edIAddress3, details.edICity,
        details.edIRegion,   details.edIPostalCode, details.edICountry};
    for (int i = 0; i < delivery.size(); ++i)
        delivery[i]->setText(QString("line %1").arg(i));
    EXPECT_FALSE(details.cbCopyDelivery->isChecked());

    const QColor grey(128, 128, 128);
    // Ticking copies the seven lines once and locks their targets. The grey is checked under the
    // disabled colours, which apply while an edit is locked.
    details.cbCopyDelivery->click();
    for (int i = 0; i < invoice.size(); ++i) {
        EXPECT_EQ(invoice[i]->text(), QString("line %1").arg(i));
        EXPECT_FALSE(invoice[i]->isEnabled());
        EXPECT_EQ(invoice[i]->palette().color(QPalette::Disabled, QPalette::Text), grey);
    }
    // Later changes of the delivery address are not copied again.
    details.edCity->setText("Elsewhere");
    // The city is entry 3 of the list, so it still holds the text copied when the box was ticked.
    EXPECT_EQ(details.edICity->text(), "line 3");

    // Three clicks untick, tick and untick. The middle one copies again and brings over
    // "Elsewhere"; the last unlocks the fields and leaves the copied text in them.
    details.cbCopyDelivery->click();
    details.cbCopyDelivery->click();
    details.cbCopyDelivery->click();
    for (int i = 0; i < invoice.size(); ++i) {
        EXPECT_EQ(invoice[i]->text(), delivery[i]->text());
        EXPECT_TRUE(invoice[i]->isEnabled());
        EXPECT_EQ(invoice[i]->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    }
    details.btnCloseClick();
    // Unlocked fields are still saved on closing, so the order receives the second copy.
    EXPECT_EQ(order.InvoiceCity, "Elsewhere");
    EXPECT_EQ(order.InvoiceAddress1, "line 0");
}

TEST_F(CustomerDialogsTest, CloseAndEscSaveTheNotesCutTo255AndTheTitleBarCloseSavesNothing)
{
    // 259 characters: 250 times "a" and nine letters more. Cut to 255 it ends in "bcdef", so the
    // place of the cut shows in the text.
    const QString longNotes = QString(250, 'a') + "bcdefghij";
    {
        TOrder order;
        order.FullName = "Ann Lee";
        order.Notes = "kept";
        TfrmExtraCustomerDetails details;
        details.LoadCustomerDetails(order);
        details.show();
        details.memoNotes->setPlainText(longNotes);
        details.edCity->setText("York");
        // The title bar drops what was typed: notes and city in the order stay as they were.
        details.close();
        EXPECT_EQ(details.result(), mrCancel);
        EXPECT_EQ(order.Notes, "kept");
        EXPECT_EQ(order.City, "");
        // The name split stays.
        EXPECT_EQ(order.LastName, "Lee");
    }
    // Esc in this dialog saves just like its Close button, whereas in the add and edit dialogs it
    // cancels.
    for (const bool byEsc : {false, true}) {
        TOrder order;
        TfrmExtraCustomerDetails details;
        details.LoadCustomerDetails(order);
        details.show();
        details.memoNotes->setPlainText(longNotes);
        details.edCity->setText("York");
        if (byEsc)
            QTest::keyClick(details.edCity, Qt::Key_Escape);
        else
            details.btnClose->click();
        EXPECT_EQ(details.result(), mrOK);
        EXPECT_EQ(order.Notes, longNotes.left(255));
        EXPECT_EQ(order.City, "York");
    }
}

// A customer whose every text is as long as the database holds: its windows still come up whole
// on a laptop's screen, Close and the close box within reach.
TEST_F(CustomerDialogsTest, OnALaptopScreenACustomerOfLongValuesOpensWholeOnIt)
{
    // On a smaller screen the windows could not fit whatever the layout did, so the test is
    // skipped and does not fail.
    if (!OnALaptopScreen())
        GTEST_SKIP() << "the screen is smaller than a laptop's";
    QVariantMap columns;
    // Texts become 255 times W, a wide letter, to press on the layout as hard as a stored value
    // can. The discount is a number and keeps its value.
    for (auto column = ShownColumns.begin(); column != ShownColumns.end(); ++column)
        columns[column.key()] = column.value().typeId() == QMetaType::QString
                                    ? QVariant(QString(255, QChar('W')))
                                    : column.value();
    const int id =
        AddTestCustomer(columns["FullName"].toString(), columns["CompanyName"].toString(), columns);
    TfrmEditACustomer dialog;
    dialog.LoadCustomer(id);
    TfrmExtraCustomerDetails details;
    // The details dialog takes its long values from the order the edit dialog has just loaded, so
    // both windows show one customer.
    details.LoadCustomerDetails(*dialog.WorkingOrder);
    for (QDialog* window : std::initializer_list<QDialog*>{&dialog, &details}) {
        window->show();
        // Lets the layout and the placing of the window finish; its size and position are not
        // settled straight after show.
        QApplication::processEvents();
        EXPECT_TRUE(WholeOnItsScreen(*window));
        window->hide();
    }
}

} // namespace
