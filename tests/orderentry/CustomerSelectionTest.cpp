/*
 * Tests the customer list of TfrmMainAddAnOrder against a test database: how rows are ordered and
 * worded, how a search hides them, and how the selected row and the customer fields of
 * WorkingOrder stay in step. The usual course is to add customers, show the form, act through its
 * widgets or handlers, then compare SelectedCustomerID() with the order. Rows go in before the
 * form is made, because the list is read from the database when it is filled. Where a dialog is
 * due, its answer is queued in answerer_ before the click that opens it. An ID of -1 stands for no
 * customer, both in the selection and in the order.
 */
#include "BasicsStepFixture.h"
#include "catalogue/uEditACustomer.h"
#include "core/uAmountBox.h"
#include "core/uTarnwellShow.h"
#include "IsolatedText.h"
#include "OrderBuilders.h"
#include "TypedSearches.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

class CustomerSelectionTest : public BasicsStepTest {
protected:
    // The lines of the rows shown, in list order, as read (the marks that set the values off
    // as direction runs are not seen).
    static QStringList Shown(const TfrmMainAddAnOrder& Form)
    {
        QStringList lines;
        // A search hides rows and leaves them in the tree, so topLevelItemCount() alone would
        // count those filtered out as well.
        for (int row = 0; row < Form.treeContactList->topLevelItemCount(); ++row)
            if (!Form.treeContactList->topLevelItem(row)->isHidden())
                lines << WithoutIsolateMarks(Form.treeContactList->topLevelItem(row)->text(0));
        return lines;
    }

    // Calls the button's handler directly, so the outcome does not hang on whether setting the
    // text is enough to start a search. Typing is tested separately with key clicks.
    static void Search(TfrmMainAddAnOrder& Form, const QString& Term)
    {
        Form.txtSupplierSearch->setText(Term);
        Form.btnSupplierSearchClick();
    }

    // The step filled in for Customer, then Next, which locks the list.
    static void ChooseAndGoNext(TfrmMainAddAnOrder& Form, int Customer)
    {
        // Nothing here checks that Next was accepted; the callers assert result() == mrStepNext
        // before they rely on the lock.
        Choose(Form, Customer);
        Form.edOrderName->setText("Shelving");
        Form.txtAuthorisedBy->setText("Ann");
        Form.txtCustomerOrderNo->setText("PO-1");
        Form.txtInternalOrderNo->setText("W-1");
        Form.btnNextClick();
    }
};

TEST_F(CustomerSelectionTest, CustomersAreListedByCompanyAsTheDatabaseComparesThem)
{
    // Inserted out of order, so a list in insertion order fails. The lower-case "beta" tells the
    // comparisons apart: by character code it would come after "Gamma", but it is expected between
    // "Alpha" and "Gamma".
    const int beta =
        AddTestCustomer("Bob", "beta", {{"AccountNumber", "B-1"}, {"EmailAddress", "b@beta.test"}});
    const int alpha = AddTestCustomer("Al", "Alpha", {{"City", "Leeds"}, {"Country", "England"}});
    const int blank = AddTestCustomer("Nell", "");
    // Default-constructed strings, as against the empty company of the row before. This row is
    // added later, yet is expected first.
    const int none = AddTestCustomer({}, {});
    const int gamma = AddTestCustomer("Gail", "Gamma");

    auto form = ShownForm();
    QTreeWidget* list = form->treeContactList;
    EXPECT_EQ(Shown(*form),
              QStringList({"(No Company Name Entered), No Account Number, No Full Name, "
                           "No Email Address",
                           "(No Company Name Entered), No Account Number, Nell, No Email Address",
                           "Alpha, No Account Number, Al, No Email Address",
                           "beta, B-1, Bob, b@beta.test",
                           "Gamma, No Account Number, Gail, No Email Address"}));
    QList<int> keys;
    // Column 1 carries the CustomerID as text. Reading it back ties each line to its record, which
    // the displayed text alone would not prove.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        keys << list->topLevelItem(row)->text(1).toInt();
    EXPECT_EQ(keys, QList<int>({none, blank, alpha, beta, gamma}));
    EXPECT_EQ(NodeOf(*form, alpha)->toolTip(0), "Leeds, England");
    // beta has an account number and an e-mail address but no address parts, so the tooltip falls
    // back to its fixed sentence.
    EXPECT_EQ(NodeOf(*form, beta)->toolTip(0), "No additional Supplier details available");

    EXPECT_TRUE(list->isColumnHidden(1));
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(form->prgOrderLoadingStatus->isHidden());
    EXPECT_EQ(form->SelectedCustomerID(), -1);
}

TEST_F(CustomerSelectionTest, TheAddressLineJoinsTheFilledParts)
{
    // The table order is also the expected order of the joined line: each part is filled with its
    // own name, so a swapped or missing part shows up in the comparison.
    const struct {
        const char* Name;
        QString TCustomerContact::*Part;
    } parts[] = {
        {"Address1", &TCustomerContact::Address1}, {"Address2", &TCustomerContact::Address2},
        {"Address3", &TCustomerContact::Address3}, {"City", &TCustomerContact::City},
        {"Region", &TCustomerContact::Region},     {"PostalCode", &TCustomerContact::PostalCode},
        {"Country", &TCustomerContact::Country},
    };
    TCustomerContact customer;
    QStringList all;
    for (const auto& part : parts) {
        customer.*part.Part = part.Name;
        all << part.Name;
    }
    // The invoice address shares the structure but must stay out of the line.
    customer.InvoiceCity = "not shown";
    EXPECT_EQ(CustomerAddressLine(customer), all.join(", "));

    // Empty parts take their separator with them: with only Address2 and PostalCode filled there
    // is no leading, doubled or trailing ", ".
    TCustomerContact gaps;
    gaps.Address2 = "Unit 4";
    gaps.PostalCode = "LS10";
    EXPECT_EQ(CustomerAddressLine(gaps), "Unit 4, LS10");
}

TEST_F(CustomerSelectionTest, SearchMatchesAnywhereInTheLineAndHidingTheChoiceEmptiesTheBlock)
{
    const int acme = AddTestCustomer("Ann Buyer", "Acme Builders", {{"AccountNumber", "AC-9"}});
    AddTestCustomer("Bob", "Bolt");
    auto form = ShownForm();

    // The term is matched without regard to case and with outer spaces trimmed, so "  ac-9 " finds
    // AC-9. The placeholder wording counts as part of the line: neither customer has an e-mail
    // address, so "no email" finds both. Spaces alone trim to nothing and show every row.
    const struct {
        const char* Term;
        int Count;
    } cases[] = {
        {"BUILD", 1}, {"  ac-9 ", 1}, {"no email", 2}, {"nothing like it", 0}, {"   ", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        Search(*form, c.Term);
        EXPECT_EQ(Shown(*form).size(), c.Count);
    }

    Choose(*form, acme);
    // Held by reference across the search, so the later checks see the same order object being
    // emptied in place.
    const TOrder& order = *form->WorkingOrder();
    ASSERT_EQ(order.CustomerID, acme);
    ASSERT_EQ(order.CompanyName, "Acme Builders");
    // Typing searches too.
    form->txtSupplierSearch->clear();
    // Goes through real key events and never calls the button's handler. Acme's line does not
    // contain "bolt", so the chosen row is hidden, which drops both the selection and the copied
    // fields.
    QTest::keyClicks(form->txtSupplierSearch, "bolt");
    EXPECT_EQ(Shown(*form).size(), 1);
    EXPECT_EQ(form->SelectedCustomerID(), -1);
    EXPECT_EQ(order.CustomerID, -1);
    EXPECT_EQ(order.CompanyName, "");
    EXPECT_EQ(order.FullName, "");
    EXPECT_EQ(order.AccountNumber, "");
}

TEST_F(CustomerSelectionTest, SearchFindsCompaniesInEveryScriptWithoutRegardToCase)
{
    for (const QString& name : TypedSearchNames())
        AddTestCustomer("Contact", name);
    auto form = ShownForm();
    ExpectTypedSearches([&form](const QString& Typed) {
        Search(*form, Typed);
        QStringList companies;
        // The company is the part of the line before the first ", ". A test name containing that
        // separator would come back cut short.
        for (const QString& line : Shown(*form))
            companies << line.section(", ", 0, 0);
        return companies;
    });
}

TEST_F(CustomerSelectionTest, ChoosingACustomerCopiesEveryColumnOfTheBlock)
{
    // Pairs each database column with the member it must land in. The same pointers are applied to
    // a TOrder below, which works only because TOrder derives from TCustomerContact.
    const struct {
        const char* Column;
        QString TCustomerContact::*Member;
    } block[] = {
        {"FullName", &TCustomerContact::FullName},
        {"CompanyName", &TCustomerContact::CompanyName},
        {"AccountNumber", &TCustomerContact::AccountNumber},
        {"EmailAddress", &TCustomerContact::EmailAddress},
        {"Salutation", &TCustomerContact::Salutation},
        {"Title", &TCustomerContact::Title},
        {"FirstName", &TCustomerContact::FirstName},
        {"LastName", &TCustomerContact::LastName},
        {"Address1", &TCustomerContact::Address1},
        {"Address2", &TCustomerContact::Address2},
        {"Address3", &TCustomerContact::Address3},
        {"City", &TCustomerContact::City},
        {"Region", &TCustomerContact::Region},
        {"PostalCode", &TCustomerContact::PostalCode},
        {"Country", &TCustomerContact::Country},
        {"WorkPhone", &TCustomerContact::WorkPhone},
        {"WorkExtension", &TCustomerContact::WorkExtension},
        {"HomePhone", &TCustomerContact::HomePhone},
        {"MobilePhone", &TCustomerContact::MobilePhone},
        {"FaxNumber", &TCustomerContact::FaxNumber},
        {"WebSite", &TCustomerContact::WebSite},
        {"VATNumber", &TCustomerContact::VATNumber},
        {"Notes", &TCustomerContact::Notes},
        {"InvoiceAddress1", &TCustomerContact::InvoiceAddress1},
        {"InvoiceAddress2", &TCustomerContact::InvoiceAddress2},
        {"InvoiceAddress3", &TCustomerContact::InvoiceAddress3},
        {"InvoiceCity", &TCustomerContact::InvoiceCity},
        {"InvoiceRegion", &TCustomerContact::InvoiceRegion},
        {"InvoicePostalCode", &TCustomerContact::InvoicePostalCode},
        {"InvoiceCountry", &TCustomerContact::InvoiceCountry},
    };
    QVariantMap columns;
    // Every column gets a distinct value, such as "City value", so two columns copied into each
    // other's members cannot pass unnoticed.
    for (const auto& field : block)
        columns.insert(field.Column, QString(field.Column) + " value");
    const int chosen = AddTestCustomer({}, {}, columns);
    // A second row, so that choosing has to pick the right record and not simply the only one.
    AddTestCustomer("Someone", "Else");

    auto form = ShownForm();
    Choose(*form, chosen);
    const TOrder& order = *form->WorkingOrder();
    EXPECT_EQ(order.CustomerID, chosen);
    for (const auto& field : block)
        EXPECT_EQ(order.*field.Member, QString(field.Column) + " value") << field.Column;
}

TEST_F(CustomerSelectionTest, ARefilledListKeepsTheChosenCustomer)
{
    AddTestCustomer("Ann", "Acme");
    const int bolt = AddTestCustomer("Bob", "Bolt");
    auto form = ShownForm();
    Choose(*form, bolt);

    // A new customer shows once the dialog says it was written.
    answerer_.AnswerWith([](QDialog&) {
        // "Aardvark" sorts ahead of both existing rows, moving Bolt from index 1 to index 2. The
        // selection therefore has to be restored by CustomerID; restoring it by row number would
        // land on Acme.
        AddTestCustomer("Cy", "Aardvark");
        return mrOK;
    });
    form->btnNewCustomer->click();
    EXPECT_EQ(answerer_.Shown().last(), "Add a new Customer");
    EXPECT_EQ(Shown(*form).size(), 3);
    EXPECT_TRUE(Shown(*form).first().startsWith("Aardvark"));
    EXPECT_EQ(form->SelectedCustomerID(), bolt);
    EXPECT_EQ(form->WorkingOrder()->CustomerID, bolt);
}

TEST_F(CustomerSelectionTest, EditingTheChosenCustomerReadsTheBlockAgain)
{
    const int acme = AddTestCustomer("Ann", "Acme", {{"WorkPhone", "0113 000"}, {"Discount", 5}});
    auto form = ShownForm();

    // Nothing is chosen yet, so Edit must answer with a message and not open the edit dialog.
    answerer_.Answer(mrOK);
    form->btnEditCustomer->click();
    EXPECT_EQ(answerer_.Shown().last(), "Please select a Supplier to Edit.");

    Choose(*form, acme);
    ASSERT_EQ(form->WorkingOrder()->OrderDiscount, 5);
    answerer_.AnswerWith([](QDialog& Dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog is shown, so the test
        // cannot carry on with the wrong one.
        auto& edit = dynamic_cast<TfrmEditACustomer&>(Dialog);
        // This WorkingOrder belongs to the edit dialog, not to the order step. The new phone
        // number reaches the order only if the step reads the customer again after the dialog
        // closes.
        edit.WorkingOrder->WorkPhone = "0113 999";
        edit.txtSupplierDiscount->setValue(8);
        edit.btnFinishClick();
        // Returns the result the dialog set for itself in btnFinishClick(), so a refused Finish is
        // passed on as such.
        return edit.result();
    });
    form->btnEditCustomer->click();
    EXPECT_EQ(answerer_.Shown().last(), "Edit an Existing Customer");
    const TOrder& order = *form->WorkingOrder();
    EXPECT_EQ(order.WorkPhone, "0113 999");
    EXPECT_EQ(order.CompanyName, "Acme");
    // The discount was still the customer's, so it follows the edit.
    EXPECT_EQ(order.OrderDiscount, 8);
    EXPECT_EQ(form->SelectedCustomerID(), acme);
}

TEST_F(CustomerSelectionTest, ACustomerDeletedInTheManagerEmptiesTheBlock)
{
    const int acme = AddTestCustomer("Ann", "Acme");
    AddTestCustomer("Bob", "Bolt");
    auto form = ShownForm();
    Choose(*form, acme);

    // The row is deleted while the manager would be open. When the list is filled again the chosen
    // ID is no longer found, so the order must let go of it.
    answerer_.AnswerWith([acme](QDialog&) {
        Exec("delete from Customers where CustomerID=:id", {{"id", acme}});
        return 1;
    });
    form->btnManageCustomers->click();
    EXPECT_EQ(answerer_.Shown().last(), "Manage Customers");
    EXPECT_EQ(Shown(*form).size(), 1);
    EXPECT_EQ(form->WorkingOrder()->CustomerID, -1);
    EXPECT_EQ(form->WorkingOrder()->CompanyName, "");
}

TEST_F(CustomerSelectionTest, AfterNextTheCustomerCanNoLongerBeChanged)
{
    // Switched off and saved before the form is made, since ChooseAndGoNext types an internal
    // order number of its own.
    settings_.GenerateInternalOrderNo = false;
    SaveNumbering();
    const int acme = AddTestCustomer("Ann", "Acme");
    auto form = ShownForm();
    ChooseAndGoNext(*form, acme);
    ASSERT_EQ(form->result(), mrStepNext);

    // True only when the list and all three buttons are disabled; a partial lock counts as not
    // locked. The search box is left out because it stays usable.
    auto locked = [&form] {
        return !form->treeContactList->isEnabled() && !form->btnNewCustomer->isEnabled() &&
               !form->btnEditCustomer->isEnabled() && !form->btnManageCustomers->isEnabled();
    };
    EXPECT_TRUE(locked());
    EXPECT_TRUE(form->txtSupplierSearch->isEnabled());
    // Back: the step shows again, the list still locked even when filled again.
    form->FormShow();
    // Filling an unlocked list leaves it enabled, so a refill is the step that could undo the
    // lock.
    form->FillCustomerList();
    EXPECT_TRUE(locked());
    EXPECT_EQ(form->SelectedCustomerID(), acme);
}

// Back on the step: the list cannot choose again, so a search only looks; the order keeps
// its customer, Next goes on, and the customer's row is selected once the search lets it show.
TEST_F(CustomerSelectionTest, ASearchWhileTheListIsLockedKeepsTheChosenCustomer)
{
    settings_.GenerateInternalOrderNo = false;
    SaveNumbering();
    const int acme = AddTestCustomer("Ann", "Acme");
    AddTestCustomer("Bob", "Bolt");
    auto form = ShownForm();
    ChooseAndGoNext(*form, acme);
    ASSERT_EQ(form->result(), mrStepNext);
    form->FormShow();

    const TOrder& order = *form->WorkingOrder();
    // The first term still leaves Bolt's row showing, the second hides every row; Acme is hidden
    // in both cases.
    for (const char* term : {"bolt", "nothing like it"}) {
        SCOPED_TRACE(term);
        // Key clicks add to the text already there. Without this the second round would search for
        // "boltnothing like it".
        form->txtSupplierSearch->clear();
        QTest::keyClicks(form->txtSupplierSearch, term);
        EXPECT_TRUE(NodeOf(*form, acme)->isHidden());
        EXPECT_EQ(order.CustomerID, acme);
        EXPECT_EQ(order.CompanyName, "Acme");
        EXPECT_EQ(order.FullName, "Ann");
        // The result is still mrStepNext from the previous Next. Without the reset the check below
        // would pass even if Next were refused.
        form->setResult(0);
        form->btnNextClick();
        EXPECT_EQ(form->result(), mrStepNext);
    }
    // No message was shown in the whole test, so Next did not complain about the hidden customer.
    EXPECT_EQ(answerer_.Shown(), QStringList());

    Search(*form, " ");
    EXPECT_EQ(Shown(*form).size(), 2);
    EXPECT_EQ(form->SelectedCustomerID(), acme);
    EXPECT_TRUE(NodeOf(*form, acme)->isSelected());
    EXPECT_EQ(order.CustomerID, acme);
}

TEST_F(CustomerSelectionTest, TheContactManagersCustomerIsInTheBlockBeforeTheFirstDrawing)
{
    AddTestCustomer("Ann", "Acme");
    // Inserted as a raw row to fix the CustomerID at 42, the value handed to the form below.
    const int act = InsertRow("Customers", {{"CustomerID", 42},
                                            {"FullName", "Kay Act"},
                                            {"CompanyName", "Act Ltd"},
                                            {"EmailAddress", "kay@act.test"},
                                            {"Discount", 4}});
    ASSERT_EQ(act, 42);

    // Made without being shown, because FromAct and ActCustomerID have to be set before the first
    // show.
    auto form = MakeForm();
    form->FromAct = true;
    form->ActCustomerID = 42;
    // Notes the order's FullName at the form's first paint event. Checking after the show would
    // not tell a customer loaded in time from one that arrived after an empty first drawing.
    struct TFirstPaint : QObject {
        const TfrmMainAddAnOrder* Form;
        QString FullName = "not painted";
        bool eventFilter(QObject*, QEvent* Event) override
        {
            // The starting text doubles as the "not yet seen" mark. With no order at the first
            // paint an empty string is stored, which ends the recording too, so a later paint
            // cannot hide the failure.
            if (Event->type() == QEvent::Paint && FullName == "not painted")
                FullName = Form->WorkingOrder() ? Form->WorkingOrder()->FullName : QString();
            // Returning false lets the event go on to the form, which paints as usual.
            return false;
        }
    } firstPaint;
    firstPaint.Form = form.get();
    form->installEventFilter(&firstPaint);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Runs the event loop a little longer, in case the paint event comes after the window is
    // reported as exposed.
    QTest::qWait(20);
    EXPECT_EQ(firstPaint.FullName, "Kay Act");

    const TOrder& order = *form->WorkingOrder();
    EXPECT_EQ(order.CustomerID, 42);
    EXPECT_EQ(order.CompanyName, "Act Ltd");
    EXPECT_EQ(order.EmailAddress, "kay@act.test");
    EXPECT_EQ(order.OrderDiscount, 4);
    EXPECT_EQ(form->SelectedCustomerID(), 42);
}

TEST_F(CustomerSelectionTest, AnUnreadableCustomerListIsToldAndLeftUsable)
{
    auto form = ShownForm();
    // Renamed only after the form has filled its list once, so the failure strikes the refill
    // alone.
    Exec("alter table Customers rename to Elsewhere");
    answerer_.Answer(mrOK);
    form->FillCustomerList();
    // An assertion, not an expectation, because the next check indexes the first message and must
    // not run on an empty list.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(
        answerer_.Shown()[0].startsWith("An Error occurred while loading the Customers List."));
    EXPECT_TRUE(form->treeContactList->isEnabled());
    // The loading flag must be cleared on the error path as well as after a successful fill.
    EXPECT_FALSE(form->LoadingCustomers);
}

} // namespace
