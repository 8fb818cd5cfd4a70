/*
 * Puts seven reference list windows, from delivery methods to categories, through the same checks
 * of texts, dialogs, filtering, counting and removal. A table of descriptions supplies each
 * window's factory, database columns and expected wording; the fixture empties those tables,
 * inserts rows, opens the window and drives it by calling its click and timer methods directly.
 * Modal windows are answered in code: RunDialog installs its own answerer and records what a
 * record dialog was given, while other tests queue answers before the click that needs them. Many
 * expectations depend on when the window reads the database again, so rows are often inserted
 * behind its back to tell a fresh read from a stale list.
 */
#include "catalogue/uManageAuthorisers.h"
#include "catalogue/uManageCarriers.h"
#include "catalogue/uManageCategories.h"
#include "catalogue/uManageCurrencies.h"
#include "catalogue/uManageDeliveryPrices.h"
#include "catalogue/uManageDepartmentCode.h"
#include "catalogue/uManagePaymentMethods.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "HelpViewer.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "TypedSearches.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Holds an ampersand and both angle brackets, so a row built without escaping cannot equal
// TrickyHtml.
const QString Tricky = "Tom & <Jerry>";
const QString TrickyHtml = "Tom &amp; &lt;Jerry&gt;";
// The default marker in the side texts of delivery methods and currencies; the other lists with a
// default row expect the bare word Default there.
const QString BlueDefault = "<br><font color=clBlue><strong>Default</strong></font>";

// One reference list as the tests see it: its table and what its window and dialog show.
struct TMember {
    // Goes into SCOPED_TRACE, so a failure inside a loop over the lists says which list it came
    // from.
    const char* Name;
    // Returns a new window that the caller owns; Open hands it straight to form_.
    std::function<TReferenceListWindow*()> Create;
    // Joined into SQL text as it stands, so it has to be a plain table name that needs no quoting.
    const char* Table;
    const char* TextColumn;
    const char* DefaultColumn; // nullptr: the list has no default row
    // AddRow copies these first and then sets the text and default columns, so an entry for either
    // of those would be overwritten.
    QVariantMap OtherColumns;  // of every test row
    const char* Caption;
    const char* ListTitle;
    const char* FilterLabel;
    const char* Tree;
    const char* Links[6]; // add, edit and remove: name and caption of each
    // The texts of a default row of Tricky (where the list has one), and a row's side text
    // otherwise.
    QString RowText;
    // Expected only for a row added with IsDefault in a list that has a DefaultColumn; without
    // that column the first row is held to SideText too.
    QString DefaultSideText;
    QString SideText;
    // The dialog's text field and default box (nullptr: none).
    const char* TextField;
    const char* DefaultBox;
    const char* EditNoRow;
    const char* RemoveNoRow;
    const char* Question;
    const char* Removed;
    const char* NotRemoved; // nullptr: nothing refuses the remove
    // Makes the row of that key and text in use.
    std::function<void(int Key, const QString& Text)> Use;
};

// Tests pick entries by position: 1 is delivery charges, 2 payment methods, 4 department codes,
// and 0, 1 and 6 serve the total test. New lists belong at the end, or those indexes must change
// with them. The entries are filled by position as well, so a field added in the middle of TMember
// shifts the values after it.
std::vector<TMember> Members()
{
    // The whole first column of a list without a second line; delivery methods and charges append
    // a grey line, such as £1,234.50 for the stored 1234.5.
    const QString plainRow = "<html>" + TrickyHtml;
    return {
        {"delivery methods",
         [] { return new TfrmManageCarriers; },
         "Carriers",
         "CompanyName",
         "CarrierDefault",
         {{"ContactName", "Jo & Co"}, {"AccountNumber", "A<1>"}, {"WorkPhone", "555"}},
         "Manage Delivery Method",
         "Delivery Method",
         "Find Delivery Method matching Description:",
         "treeCarriers",
         {"btnNewCustomer", "Add a new Delivery Method", "btnEditDeliveryPrice",
          "Edit this Delivery Method's Details", "lblRemoveThisCustomer",
          "Remove this Delivery Method"},
         plainRow + "<br><font color=clGray>Jo &amp; Co</font>",
         "<html><font color=\"clGray\"></font>A&lt;1&gt;<br>555" + BlueDefault,
         "<html><font color=\"clGray\"></font>A&lt;1&gt;<br>555",
         "txtCompanyName",
         "chkUseAsDefault",
         "Please select a Carrier first.",
         "Please select a Delivery Method first.",
         "Do you wish to delete the currently selected Delivery Method?",
         "The currently selected Delivery Method has been deleted.",
         "This Delivery Method is being used for one or more Order(s) or Products(s) and cannot "
         "be deleted.\r\n\r\nTo delete this Delivery Method, please remove any Orders or "
         "Products to which the Delivery Method is allocated first.",
         [](int Key, const QString&) {
             // Orders point at a delivery method by its key, so the row's text isn't needed.
             AddTestOrder({{"CarrierID", Key}});
         }},
        {"delivery charges",
         [] { return new TfrmManageDeliveryPrices; },
         "DeliveryPrices",
         "DeliveryPriceDescription",
         nullptr,
         {{"DeliveryPrice", 1234.5}, {"DeliveryPriceCurrency", "£"}},
         "Manage Delivery Charges",
         "Delivery Charges",
         "Find Delivery Charges matching Description:",
         "treePrices",
         {"btnNewPrice", "Add a new Delivery Charge", "btnEditDeliveryPrice",
          "Edit this Delivery Charge's Details", "lblRemoveThisPrice",
          "Remove this Delivery Charge"},
         plainRow + "<br><font color=clGray>£1,234.50</font>",
         "",
         "",
         "edDeliveryPriceDescription",
         nullptr,
         "Please select a Charge first.",
         "Please select a Charge first.",
         "Do you wish to delete the currently selected Charge?",
         "The currently selected Charge has been deleted.",
         nullptr,
         {}},
        {"payment methods",
         [] { return new TfrmManagePaymentMethods; },
         "PaymentMethod",
         "PaymentMethodDescription",
         "PaymentMethodDefault",
         {},
         "Manage Payment Methods",
         "Payment Methods",
         "Find Method matching Description:",
         "treePrices",
         {"btnNewPrice", "Add a new Payment Method", "btnEditDeliveryPrice",
          "Edit this Payment Method's Details", "lblRemoveThisPrice", "Remove this Payment Method"},
         plainRow,
         "Default",
         "",
         "edDeliveryPriceDescription",
         "chkSetAsDefault",
         "Please select a Payment Method first.",
         "Please select a Payment Method first.",
         "Do you wish to delete the currently selected Payment Method?",
         "The currently selected Payment Method has been deleted.",
         nullptr,
         {}},
        {"authorisers",
         [] { return new TfrmManageAuthorisers; },
         "Authorisers",
         "AuthoriserName",
         "AuthoriserDefault",
         {},
         "Manage Authorisers",
         "Authorisers",
         "Find Authoriser matching Description:",
         "treePrices",
         {"btnNewPrice", "Add a new Authoriser", "btnEditDeliveryPrice",
          "Edit this Authoriser's Details", "lblRemoveThisPrice", "Remove this Authoriser"},
         plainRow,
         "Default",
         "",
         "edDeliveryPriceDescription",
         "chkSetAsDefault",
         "Please select an Authoriser first.",
         "Please select an Authoriser first.",
         "Do you wish to delete the currently selected Authoriser?",
         "The currently selected Authoriser has been deleted.",
         nullptr,
         {}},
        {"department codes",
         [] { return new TfrmManageDepartmentCode; },
         "DepartmentCode",
         "DepartmentCode",
         "DepartmentCodeDefault",
         {},
         "Manage Department/Project Codes",
         "Department/Project Codes",
         "Find Dept/Proj Codes matching Description:",
         "treePrices",
         {"btnNewCustomer", "Add a New Dept/Proj", "btnEditCustomer", "Edit the Dept/Proj Details",
          "lblRemoveThisCustomer", "Remove this Dept/Proj"},
         plainRow,
         "Default",
         "",
         "edDeliveryPriceDescription",
         "chkSetAsDefault",
         "Please select a Department Code first.",
         "Please select a Department Code first.",
         "Do you wish to delete the currently selected Department Code?",
         "The currently selected Department Code has been deleted.",
         nullptr,
         {}},
        {"currencies",
         [] { return new TfrmManageCurrencies; },
         "Currencies",
         "CurrencySymbol",
         "CurrencyDefault",
         {},
         "Manage Currencies",
         "Currencies",
         "Find Currencies matching Description:",
         "treeCarriers",
         {"btnNewCustomer", "Add a New Currency", "btnEditCustomer", "Edit the Currency Details",
          "lblRemoveThisCustomer", "Remove this Currency"},
         plainRow,
         "<html>" + BlueDefault,
         "<html>",
         "txtCurrencySymbol",
         "chkSetAsDefault",
         "Please select a Currency first.",
         "Please select a Currency first.",
         "Do you wish to delete the currently selected Currency?",
         "The currently selected Currency has been deleted.",
         "The currently selected Currency is being used by a Product, Delivery Price or Order.  "
         "Please remove any of the above that refer to the Currency before deleting.",
         [](int, const QString& Text) {
             // Orders hold the currency by its symbol and not by its key, which is why Use is
             // passed the text as well as the key.
             AddTestOrder({{"OrderCurrency", Text}});
         }},
        {"categories",
         [] { return new TfrmManageCategories; },
         "Categories",
         "CategoryName",
         nullptr,
         {},
         "Manage Categories",
         "Categories",
         "Find Categories matching Description:",
         "treePrices",
         {"btnNewCustomer", "Add a new Category", "btnEditCustomer", "Edit this Category's Details",
          "lblRemoveThisCustomer", "Remove this Category"},
         plainRow,
         "",
         "",
         "edCategoryName",
         nullptr,
         "Please select a Category first.",
         "Please select a Category first.",
         "Do you wish to delete the currently selected Category?",
         "The currently selected Category has been deleted.",
         "The currently selected Category was NOT deleted.  It may be in use with one or more "
         "Products.",
         [](int Key, const QString&) {
             // A category is put in use by a product, not by an order.
             AddTestProduct("P-1", {{"CategoryID", Key}});
         }},
    };
}

// What a record dialog was given when it was shown.
struct TDialogSeen {
    // Told by the dialog itself: true after EditClick, false after AddClick.
    bool IsEdit = false;
    QString Text;
    std::optional<bool> Default; // the default box, where the dialog has one
    // Amount and Currency stay empty where the dialog has no control of the expected name.
    QString Amount;
    QString Currency;
};

// Every list empty; each test fills the one it looks at.
class ReferenceListsTest : public DatabaseTest {
protected:
    // The base class prepares the database first. A fatal failure there only returns from the base
    // SetUp, so it is checked here before any delete runs against a database that may not be
    // ready.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Clears rows the database may already hold, since the tests compare exact row counts and
        // whole lists of texts.
        for (const TMember& member : Members())
            Exec(QString("delete from ") + member.Table);
    }
    // The window is destroyed, and help windows closed, before the base class takes down what it
    // set up, so no window outlives the database it reads.
    void TearDown() override
    {
        form_.reset();
        HelpViewer::CloseAll();
        DatabaseTest::TearDown();
    }

    // Returns the new row's key, which Row and Select later look for in the tree. An open window
    // doesn't notice the insert until it next reads the table.
    static int AddRow(const TMember& Member, const QString& Text, bool IsDefault = false)
    {
        QVariantMap columns = Member.OtherColumns;
        columns[Member.TextColumn] = Text;
        // A list without a default column ignores IsDefault, so callers can pass true for every
        // list.
        if (Member.DefaultColumn)
            columns[Member.DefaultColumn] = IsDefault ? 1 : 0;
        return InsertRow(Member.Table, columns);
    }
    // Counts rows in the table, not in the tree, so a test can check the database and the window
    // separately.
    static int Count(const TMember& Member) { return RowCount(Member.Table); }

    // Replaces and destroys any window opened before, so a reference kept from an earlier call is
    // no longer valid.
    TReferenceListWindow& Open(const TMember& Member)
    {
        form_.reset(Member.Create());
        form_->show();
        return *form_;
    }

    // Looks only at rows now in the tree: one hidden by the filter, or inserted since the last
    // read, gives nullptr. Needs an open window.
    QTreeWidgetItem* Row(int Key) const
    {
        for (int n = 0; n < form_->Tree->topLevelItemCount(); ++n)
            if (form_->Tree->topLevelItem(n)->data(0, TReferenceListWindow::KeyRole).toInt() == Key)
                return form_->Tree->topLevelItem(n);
        return nullptr;
    }
    // The ASSERT leaves only this helper; the calling test carries on with whatever row was
    // current before.
    void Select(int Key) const
    {
        QTreeWidgetItem* row = Row(Key);
        ASSERT_NE(row, nullptr);
        form_->Tree->setCurrentItem(row);
    }
    // First column texts in display order with their markup, so a comparison checks sorting and
    // escaping as well as which rows are there.
    QStringList Texts() const
    {
        QStringList texts;
        for (int n = 0; n < form_->Tree->topLevelItemCount(); ++n)
            texts << form_->Tree->topLevelItem(n)->text(0);
        return texts;
    }

    // The texts of the windows shown since the first Start of them.
    QStringList ShownSince(qsizetype Start) const { return answerer_.Shown().mid(Start); }

    // Types Text into the filter and lets its timer run out.
    void Filter(const QString& Text) const
    {
        form_->edCompanyFilter->setText(Text);
        // Called directly in place of waiting for the 650 ms pause. If the text equals the filter
        // in force, no new read takes place.
        form_->tmrCompleteLookupTimer();
    }

    // Runs Click, answering the record dialog it shows with Answer after Meanwhile; what the
    // dialog was given.
    std::optional<TDialogSeen> RunDialog(const TMember& Member,
                                         void (TReferenceListWindow::*Click)(), int Answer,
                                         const std::function<void()>& Meanwhile = {})
    {
        // Stays empty if Click shows no dialog, so callers can assert that one appeared.
        std::optional<TDialogSeen> seen;
        // The lambda holds references to locals of this call, which works because the dialog is
        // shown and answered before Click returns.
        ModalHost::SetAnswerer([&](QDialog& Dialog) -> std::optional<int> {
            auto* dialog = qobject_cast<TReferenceRecordDialog*>(&Dialog);
            // A message box or other dialog in place of the record dialog fails the test, and is
            // cancelled so that the click can still finish.
            if (!dialog) {
                ADD_FAILURE() << "not a record dialog: " << Dialog.objectName().toStdString();
                return mrCancel;
            }
            TDialogSeen shown;
            shown.IsEdit = dialog->IsEdit;
            if (auto* text = dialog->findChild<QLineEdit*>(Member.TextField))
                shown.Text = text->text();
            // Without a DefaultBox, Default stays unset. With one whose name isn't found it also
            // stays unset, and then differs from the optional holding true or false that the tests
            // expect.
            if (Member.DefaultBox)
                if (auto* box = dialog->findChild<QCheckBox*>(Member.DefaultBox))
                    shown.Default = box->isChecked();
            if (auto* amount = dialog->findChild<QLineEdit*>("edDeliveryPrice"))
                shown.Amount = amount->text();
            if (auto* currency = dialog->findChild<QComboBox*>("cboCurrencySymbol"))
                shown.Currency = currency->currentText();
            seen = shown;
            // Runs after the dialog's values are taken and before it is answered, so a row added
            // here is there in time for any read that follows the answer.
            if (Meanwhile)
                Meanwhile();
            // Answers without pressing the dialog's own buttons. A test that wants a save to have
            // happened writes the row in Meanwhile.
            return Answer;
        });
        (form_.get()->*Click)();
        // Removed before returning, since the answerer refers to locals that are about to go.
        ModalHost::SetAnswerer({});
        return seen;
    }

    // The window under test; Row, Select, Texts, Filter and RunDialog use it unchecked, so it must
    // be set before they are called.
    std::unique_ptr<TReferenceListWindow> form_;
};

// Adds one default row with characters that need escaping and one ordinary row, then compares
// every visible text with the list's description.
TEST_F(ReferenceListsTest, EachWindowShowsItsTextsAndEscapedRows)
{
    for (const TMember& member : Members()) {
        SCOPED_TRACE(member.Name);
        const int tricky = AddRow(member, Tricky, true);
        const int plain = AddRow(member, "Zed & Co");
        TReferenceListWindow& form = Open(member);

        EXPECT_EQ(form.windowTitle(), member.Caption);
        EXPECT_EQ(form.lblFormTitle->text(), member.Caption);
        EXPECT_EQ(form.grpList->title(), member.ListTitle);
        EXPECT_EQ(form.lblFilter->text(), member.FilterLabel);
        EXPECT_EQ(form.Tree->objectName(), member.Tree);
        EXPECT_EQ(form.edCompanyFilter->maxLength(), 254);
        // Links holds pairs, so n takes 0, 2 and 4 for the object names while the captions sit at
        // 1, 3 and 5.
        for (int n = 0; n < 6; n += 2) {
            const auto* link = form.findChild<QLabel*>(member.Links[n]);
            ASSERT_NE(link, nullptr) << member.Links[n];
            EXPECT_EQ(link->text(), member.Links[n + 1]);
        }

        ASSERT_EQ(form.Tree->topLevelItemCount(), 2);
        QTreeWidgetItem* row = Row(tricky);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(0), member.RowText);
        // Lists without a default column were given true as well, but AddRow dropped it, so their
        // row shows the ordinary side text.
        EXPECT_EQ(row->text(1), member.DefaultColumn ? member.DefaultSideText : member.SideText);
        EXPECT_EQ(Row(plain)->text(1), member.SideText);
        // The first row is chosen for the user.
        EXPECT_EQ(form.Tree->currentItem(), form.Tree->topLevelItem(0));

        form.btnHelp->click();
        EXPECT_NE(HelpViewer::Window(), nullptr);
        // Closed in each round, or the next list's help check would pass on the window left by
        // this one.
        HelpViewer::CloseAll();
        form.btnClose->click();
        EXPECT_EQ(form.result(), mrOK);
    }
}

// Checks what edit and add dialogs are given, and that only an accepted dialog makes the list read
// its table again.
TEST_F(ReferenceListsTest, TheDialogsGetTheRowsValuesAndTheListFollowsASave)
{
    for (const TMember& member : Members()) {
        SCOPED_TRACE(member.Name);
        // TMember holds plain char pointers; the QString on the right makes this compare the
        // characters and not the addresses.
        const bool charges = member.Table == QString("DeliveryPrices");
        // The charge dialog offers the currencies there are.
        if (charges)
            Exec("insert into Currencies (CurrencySymbol, CurrencyDefault) values ('£', 1)");
        const int tricky = AddRow(member, Tricky, true);
        const int plain = AddRow(member, "Zed");
        Open(member);

        for (const auto& [key, text, isDefault] :
             {std::tuple(tricky, Tricky, true), std::tuple(plain, QString("Zed"), false)}) {
            // Selected by key and not by position, so the check doesn't depend on how the list
            // sorts the two rows.
            Select(key);
            const auto seen = RunDialog(member, &TReferenceListWindow::EditClick, mrCancel);
            ASSERT_TRUE(seen);
            EXPECT_TRUE(seen->IsEdit);
            EXPECT_EQ(seen->Text, text);
            if (member.DefaultBox) {
                EXPECT_EQ(seen->Default, std::optional(isDefault && member.DefaultColumn));
            }
        }
        if (charges) {
            // Either row would do here, since OtherColumns gives both the same price of 1234.5 and
            // the same currency.
            const auto seen = RunDialog(member, &TReferenceListWindow::EditClick, mrCancel);
            EXPECT_EQ(seen->Amount, "1,234.50");
            EXPECT_EQ(seen->Currency, "£");
        }

        // A cancelled add leaves the list as it is; a saved edit reads it again.
        const auto added = RunDialog(member, &TReferenceListWindow::AddClick, mrCancel,
                                     [&] { AddRow(member, "Meanwhile"); });
        ASSERT_TRUE(added);
        EXPECT_FALSE(added->IsEdit);
        EXPECT_EQ(added->Text, "");
        if (member.DefaultBox) {
            EXPECT_EQ(added->Default, std::optional(false));
        }
        if (charges) {
            EXPECT_EQ(added->Amount, "0.00");
        }
        EXPECT_EQ(form_->Tree->topLevelItemCount(), 2);
        RunDialog(member, &TReferenceListWindow::EditClick, mrOK);
        EXPECT_EQ(form_->Tree->topLevelItemCount(), 3);
        EXPECT_EQ(form_->lblTotal->text(), "3");
        // The charge round left a currency behind. The currencies list comes later in the loop and
        // expects exactly its own two rows at the start.
        Exec("delete from Currencies");
    }
}

// The stored 1234.5 has to appear as 1.234,50 in both the row and the edit dialog, and a new
// charge has to start at 0,00, all from one format given to the window.
TEST_F(ReferenceListsTest, DeliveryChargesFollowTheSettingsSeparators)
{
    const TMember member = Members()[1];
    AddRow(member, "Courier");
    // Built by hand and not through Open, because Open shows the window at once and the format has
    // to be set before that.
    form_ = std::make_unique<TfrmManageDeliveryPrices>();
    form_->SetAmountFormat({.Mask = "#,##0.00", .DecimalSeparator = ",", .ThousandSeparator = "."});
    form_->show();

    EXPECT_EQ(Texts(), QStringList({"<html>Courier<br><font color=clGray>£1.234,50</font>"}));
    // Nothing is selected here first: the window makes its first row current on opening, and
    // EditClick works on that one.
    EXPECT_EQ(RunDialog(member, &TReferenceListWindow::EditClick, mrCancel)->Amount, "1.234,50");
    EXPECT_EQ(RunDialog(member, &TReferenceListWindow::AddClick, mrCancel)->Amount, "0,00");
}

// The dialog shows 12.125 as 12.13. Pressing OK without touching the field must store 12.125 again
// and not the rounded text.
TEST_F(ReferenceListsTest, AChargeLeftAsShownKeepsThePlacesTheFormatHides)
{
    const TMember member = Members()[1];
    Exec("insert into Currencies (CurrencySymbol, CurrencyDefault) values ('£', 1)");
    const int key = AddRow(member, "Courier");
    // No where clause is needed, as the table holds just the row added above.
    Exec("update DeliveryPrices set DeliveryPrice = 12.125");
    Open(member);
    Select(key);
    // Presses the real OK button, unlike RunDialog, so that the dialog's own save runs; its result
    // is then passed on as the answer.
    ModalHost::SetAnswerer([](QDialog& Dialog) -> std::optional<int> {
        EXPECT_EQ(Dialog.findChild<QLineEdit*>("edDeliveryPrice")->text(), "12.13");
        Dialog.findChild<QPushButton*>("btnOk")->click();
        return Dialog.result();
    });
    form_->EditClick();
    ModalHost::SetAnswerer({});
    // An exact comparison is sound because 12.125 is 12 and one eighth, which a double holds
    // without rounding.
    EXPECT_EQ(Scalar("select DeliveryPrice from DeliveryPrices").toDouble(), 12.125);
}

// Follows one list through no selection, a declined question and a confirmed one, and compares
// every message in order.
TEST_F(ReferenceListsTest, RemovingTellsWhatBecameOfTheRow)
{
    for (const TMember& member : Members()) {
        SCOPED_TRACE(member.Name);
        const int kept = AddRow(member, "Kept");
        const int gone = AddRow(member, "Gone");
        TReferenceListWindow& form = Open(member);
        // Taken after opening, so that only texts shown by the clicks below are compared.
        const qsizetype start = answerer_.Shown().size();

        // No row chosen.
        form.Tree->setCurrentItem(nullptr);
        form.Tree->clearSelection();
        // One answer for each of the two messages, edit first and then remove; they are queued
        // because the click doesn't return until its message is answered.
        answerer_.Answer(mrOK);
        answerer_.Answer(mrOK);
        form.EditClick();
        form.RemoveClick();

        // Asked and declined, then asked and done.
        Select(gone);
        answerer_.Answer(mrNo);
        form.RemoveClick();
        EXPECT_EQ(Count(member), 2);
        // The yes goes to the question and the OK to the message that the row has been deleted.
        answerer_.Answer(mrYes);
        answerer_.Answer(mrOK);
        form.RemoveClick();
        EXPECT_EQ(ShownSince(start),
                  QStringList({member.EditNoRow, member.RemoveNoRow, member.Question,
                               member.Question, member.Removed}));
        EXPECT_EQ(Count(member), 1);
        EXPECT_EQ(Row(gone), nullptr);
        EXPECT_NE(Row(kept), nullptr);
        EXPECT_EQ(form.lblTotal->text(), "1");
    }
}

// Covers three ways a confirmed delete can go: refused because the row is in use, refused by the
// database, and finding the row already gone.
TEST_F(ReferenceListsTest, ARowInUseOrAFailedDeleteIsNotReportedAsDeleted)
{
    for (const TMember& member : Members()) {
        SCOPED_TRACE(member.Name);
        const int row = AddRow(member, "Used");
        TReferenceListWindow& form = Open(member);
        // Queues the answers in the order the windows will ask for them, and returns only the
        // texts this one click has shown.
        const auto remove = [&](std::initializer_list<int> Answers) {
            const qsizetype start = answerer_.Shown().size();
            Select(row);
            for (const int answer : Answers)
                answerer_.Answer(answer);
            form.RemoveClick();
            return ShownSince(start);
        };

        if (member.Use) {
            member.Use(row, "Used");
            EXPECT_EQ(remove({mrYes, mrOK}), QStringList({member.Question, member.NotRemoved}));
            EXPECT_EQ(Count(member), 1);
            EXPECT_NE(Row(row), nullptr);
            // Clears the use before the trigger is tried; a row still in use would bring the
            // NotRemoved text where the error message is expected.
            Exec("delete from Quillmark");
            Exec("delete from Products");
        }

        // The database refuses: only the routine's own message follows the question.
        Exec(QString("create trigger refuse before delete on %1 begin select raise(abort, "
                     "'refused'); end")
                 .arg(member.Table));
        const QStringList failed = remove({mrYes, mrOK});
        // Dropped ahead of the ASSERT, which may leave the test, and ahead of the plain delete
        // further down, which the trigger would refuse too.
        Exec("drop trigger refuse");
        ASSERT_EQ(failed.size(), 2);
        EXPECT_EQ(failed[0], member.Question);
        EXPECT_TRUE(failed[1].startsWith("An error occurred while deleting the "))
            << failed[1].toStdString();
        EXPECT_EQ(Count(member), 1);
        EXPECT_NE(Row(row), nullptr);

        // Gone already (another user): the list catches up without a word.
        Exec(QString("delete from ") + member.Table);
        EXPECT_EQ(remove({mrYes}), QStringList({member.Question}));
        EXPECT_EQ(form.Tree->topLevelItemCount(), 0);
        EXPECT_EQ(form.lblVisible->text(), "0");
    }
}

// In every list with a default column the default row can be removed, except in currencies, where
// a message refuses it and the row stays.
TEST_F(ReferenceListsTest, OnlyTheDefaultCurrencyIsKept)
{
    for (const TMember& member : Members()) {
        if (!member.DefaultColumn)
            continue;
        SCOPED_TRACE(member.Name);
        const int row = AddRow(member, "Default one", true);
        TReferenceListWindow& form = Open(member);
        Select(row);
        const bool currency = member.Table == QString("Currencies");
        if (currency) {
            // A single answer is queued, for the refusal; the other lists need two, for the
            // question and for the message after the delete.
            answerer_.Answer(mrOK);
            form.RemoveClick();
            EXPECT_EQ(answerer_.Shown().last(),
                      "You cannot delete the Default Currency.  Please make another Currency "
                      "the Default Currency before attempting to delete this one.");
            EXPECT_EQ(Count(member), 1);
        } else {
            answerer_.Answer(mrYes);
            answerer_.Answer(mrOK);
            form.RemoveClick();
            EXPECT_EQ(answerer_.Shown().last(), member.Removed);
            EXPECT_EQ(Count(member), 0);
        }
    }
}

// Keeps the filter at "a" while rows come and go, and checks the shown count and the total apart
// from each other.
TEST_F(ReferenceListsTest, TheTotalCountsTheWholeListAfterEveryChangeWhateverTheFilter)
{
    const std::vector<TMember> members = Members();
    for (const TMember& member : {members[0], members[1], members[6]}) {
        SCOPED_TRACE(member.Name);
        const auto remove = [this](int Key) {
            Select(Key);
            answerer_.Answer(mrYes);
            answerer_.Answer(mrOK);
            form_->RemoveClick();
        };
        TReferenceListWindow& form = Open(member);
        EXPECT_EQ(form.lblVisible->text(), "0");
        EXPECT_EQ(form.lblTotal->text(), "0") << "opened on an empty table";
        Filter("a");
        EXPECT_EQ(form.lblTotal->text(), "0");

        // The record dialog saves Text.
        const auto add = [&](const QString& Text) {
            int key = -1;
            // The answerer adds the row while the dialog is open and then accepts it, standing in
            // for a save; the key reaches add through the captured local.
            answerer_.AnswerWith([&](QDialog&) {
                key = AddRow(member, Text);
                return mrOK;
            });
            form.AddClick();
            return key;
        };
        // The filter matches from the start of the text: Banana contains an a but doesn't begin
        // with one, so 0 are shown of 1 in total.
        const int banana = add("Banana");
        EXPECT_EQ(form.lblVisible->text(), "0");
        EXPECT_EQ(form.lblTotal->text(), "1") << "added under a filter that hides it";
        const int apple = add("Apple");
        // Inserted without the window, so the total stays at 2 until something makes it count
        // again.
        const int avocado = AddRow(member, "Avocado");
        EXPECT_EQ(form.lblTotal->text(), "2");

        // Removing Apple reads the table again, which brings in Avocado: 1 shown, and a total of 2
        // with the hidden Banana. Avocado can be selected next only because of that read.
        remove(apple);
        EXPECT_EQ(form.lblVisible->text(), "1");
        EXPECT_EQ(form.lblTotal->text(), "2") << "removed under a filter";
        remove(avocado);
        EXPECT_EQ(form.lblVisible->text(), "0");
        EXPECT_EQ(form.lblTotal->text(), "1");

        // Banana has to be visible again before it can be selected and removed.
        Filter("");
        EXPECT_EQ(form.lblVisible->text(), "1");
        remove(banana);
        EXPECT_EQ(Count(member), 0);
        EXPECT_EQ(form.lblVisible->text(), "0");
        EXPECT_EQ(form.lblTotal->text(), "0") << "the last row removed";
    }
}

// Keys go to the focused control, as they would from the keyboard; a pause past the timer
// refills the list between them.
TEST_F(ReferenceListsTest, KeysTypedInTheFilterAroundARefillAllReachTheFilter)
{
    const TMember member = Members()[4];
    for (const char* text : {"TN-1", "TX-2", "Sales"})
        AddRow(member, text);
    TReferenceListWindow& form = Open(member);
    EXPECT_EQ(form.focusWidget(), form.Tree) << "the list takes the focus when opened";

    form.edCompanyFilter->setFocus();
    // Asks for the focused control at every key, so if a refill moved the focus to the list the
    // next key would go there and the filter text would come out wrong. Key is auto because the
    // calls pass both characters and Qt key codes.
    const auto type = [&form](auto Key, Qt::KeyboardModifiers Modifiers = {}) {
        QTest::keyClick(form.focusWidget(), Key, Modifiers);
    };
    type('T');
    form.tmrCompleteLookupTimer();
    EXPECT_EQ(Texts(), QStringList({"<html>TN-1", "<html>TX-2"}));
    // The refill selects the first match, yet the focus must stay in the filter, as the next line
    // checks.
    EXPECT_TRUE(form.Tree->topLevelItem(0)->isSelected());
    EXPECT_EQ(form.focusWidget(), form.edCompanyFilter);
    type('N');
    EXPECT_EQ(form.edCompanyFilter->text(), "TN");
    form.tmrCompleteLookupTimer();
    EXPECT_EQ(Texts(), QStringList({"<html>TN-1"}));
    // Select all and Backspace empty the field in one edit, and the empty filter then lists all
    // three codes again.
    type(Qt::Key_A, Qt::ControlModifier);
    type(Qt::Key_Backspace);
    EXPECT_EQ(form.edCompanyFilter->text(), "");
    form.tmrCompleteLookupTimer();
    EXPECT_EQ(form.Tree->topLevelItemCount(), 3);
    EXPECT_EQ(form.focusWidget(), form.edCompanyFilter);
}

// Pins down when the window asks the database: after the typing pause, and only if the text
// differs from the filter in force.
TEST_F(ReferenceListsTest, TheFilterFollowsTheTextAndTheTotalCountsEveryRow)
{
    const TMember member = Members()[2];
    TReferenceListWindow& form = Open(member);

    for (const char* text : {"banana", "Apple", "apricot", "Cherry"})
        AddRow(member, text);
    // The rows were added after the window opened, so it has to be told to read them.
    form.RequeryList(form.FilterText);
    // Sorted without regard to case; by character code Cherry would come before apricot.
    EXPECT_EQ(Texts(),
              QStringList({"<html>Apple", "<html>apricot", "<html>banana", "<html>Cherry"}));
    EXPECT_EQ(form.lblVisible->text(), "4");
    EXPECT_EQ(form.lblTotal->text(), "4");

    // Typing waits for the pause before it asks the database.
    form.edCompanyFilter->setText("a");
    EXPECT_TRUE(form.tmrCompleteLookup->isActive());
    EXPECT_EQ(form.tmrCompleteLookup->interval(), 650);
    // The new text alone changes nothing: all four rows stay until the timer method runs.
    EXPECT_EQ(form.Tree->topLevelItemCount(), 4);
    form.tmrCompleteLookupTimer();
    EXPECT_FALSE(form.tmrCompleteLookup->isActive());
    EXPECT_EQ(Texts(), QStringList({"<html>Apple", "<html>apricot"}));
    EXPECT_EQ(form.lblVisible->text(), "2");
    EXPECT_EQ(form.lblTotal->text(), "4");

    // A text typed and taken back asks nothing: a row added meanwhile stays unseen.
    AddRow(member, "avocado");
    form.edCompanyFilter->setText("ab");
    // Back at the filter in force when the timer method runs, so avocado is missing although it
    // begins with a.
    form.edCompanyFilter->setText("a");
    form.tmrCompleteLookupTimer();
    EXPECT_EQ(Texts(), QStringList({"<html>Apple", "<html>apricot"}));
    Filter("av");
    EXPECT_EQ(Texts(), QStringList({"<html>avocado"}));

    Filter("zzz");
    EXPECT_EQ(form.Tree->topLevelItemCount(), 0);
    EXPECT_EQ(form.lblVisible->text(), "0");
    // The table holds five rows by now, but changing the filter doesn't count again; the total
    // stays at 4 until the saved add below.
    EXPECT_EQ(form.lblTotal->text(), "4");

    // A saved row is listed under the filter in force, and every row is counted.
    Filter("a");
    RunDialog(member, &TReferenceListWindow::AddClick, mrOK, [&] { AddRow(member, "Almond"); });
    EXPECT_EQ(form.FilterText, "a");
    // Apple, apricot, avocado and Almond match the filter; with banana and Cherry the total comes
    // to 6.
    EXPECT_EQ(form.Tree->topLevelItemCount(), 4);
    EXPECT_EQ(form.lblTotal->text(), "6");
}

// The names and the searches to try come from the shared typed search helpers; this test only
// supplies a way to run one search through the window.
TEST_F(ReferenceListsTest, TheFilterFindsTextsInEveryScriptWithoutRegardToCase)
{
    const TMember member = Members()[2];
    for (const QString& name : TypedSearchNames())
        AddRow(member, name);
    Open(member);
    ExpectTypedSearches([this](const QString& Typed) {
        Filter(Typed);
        // A payment method's row is just the html tag and its escaped text, so cutting the tag
        // leaves the text to compare with the names.
        return Texts().replaceInStrings(QRegularExpression("^<html>"), QString());
    });
}

} // namespace
