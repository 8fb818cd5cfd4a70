/*
 * Drives the menu items that edit one part of an order, namely its basics, customer, items and
 * progress chart, and compares the stored rows, the reloaded order, the notice and the messages
 * with what is expected. StartWindow inserts customers, orders and a product before the window
 * loads them, and keeps their keys in the fixture's fields. A test then selects an order, queues
 * an answer for the coming dialog and calls Run with the item's name. The queueing comes first,
 * because the dialog is answered while the item is still running.
 */
#include "catalogue/uEditACustomer.h"
#include "core/uAmountBox.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderPartEditCommands.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "OrderBuilders.h"
#include "orderentry/uAddASubItem.h"
#include "orderentry/uEditProcessChart.h"
#include "orderentry/uMainAddAnOrder.h"
#include "orderentry/uOrderWizardRun.h"
#include "orderentry/uProductsTree.h"
#include "orderentry/uStageTabs.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

// The part edits of the selected order: each through its one form, answered here as the user
// fills it in, and each writing its part in one transaction.
namespace {

const char BasicsFailure[] = "Unable to update Order Basic details for this Order.";
const char CustomerFailure[] = "Unable to update the Customer details for this Order.";
const char LinkFailure[] = "Unable to update CustomerID for this Order.";
const char ItemsFailure[] = "Unable to update the Items for this Order.";
const char Cancelled[] = "You cannot edit orders that have been Cancelled.  Please restore "
                         "this order first by selecting 'Restore this Order...' from the "
                         "Orders menu.";

using TBasicsEdit = std::function<void(TfrmMainAddAnOrder&)>;
using TItemsEdit = std::function<void(TfrmAddASubItem&)>;

// A main window over one product and four orders of the same customer: a filled order, a
// quotation, an order with little stored and a cancelled one. GoogleTest makes a new fixture
// object for each test, so the keys start at 0 and are set when StartWindow runs.
class OrderPartEditsTest : public SharedMainWindowFixture {
protected:
    // The rows go in before the base class starts the window, so that they are there when it
    // loads. The timer's handler is then called directly instead of waiting for it to fire.
    // Automatic PDF saving is switched off last; a test that looks at copies turns it on itself.
    void StartWindow() override
    {
        // ann_ and twin_ agree in name and company and differ only in Notes and key, so a search
        // by name cannot tell them apart. ann_ is inserted first and counts as the older of the
        // two.
        ann_ = AddTestCustomer("Ann Oak", "Oak Ltd", {{"Notes", "first"}});
        twin_ = AddTestCustomer("Ann Oak", "Oak Ltd", {{"Notes", "second"}});
        bo_ = AddTestCustomer("Bo Elm", "Elm Ltd");
        // The due date is a number of days whose fraction is the time of day: 46200.5 is noon, and
        // an edit has to bring that half day back unchanged. The probability is stored although
        // the basics form does not show it for an order, so that its survival can be checked.
        order_ = AddTestOrder(bo_, {{"InternalOrderNo", "W-00001"},
                                    {"CustomerOrderNo", "PO-1"},
                                    {"AuthorisedBy", "Tess"},
                                    {"OrderName", "Table"},
                                    {"DepartmentCode", "D1"},
                                    {"OrderDueDate", 46200.5},
                                    {"QuoteProbability", 40},
                                    {"DeliveryCourier", "Normal Delivery"},
                                    {"PaymentMethodID", 1},
                                    {"PaymentMethod", "Invoice"},
                                    {"OrderCreationDate", 46090}});
        product_ = AddTestProduct(
            "P-2",
            {{"Description", "Top"}, {"Price", 90}, {"CategoryID", AddTestCategory("Parts")}});
        // A quotation keeps the customer's number in CustomerReference, not in CustomerOrderNo. It
        // has no InternalOrderNo here, which is why the notices about it end in a bare dash.
        quote_ = AddTestOrder(bo_, {{"Quote", true},
                                    {"QuoteNumber", "Q-00001"},
                                    {"CustomerReference", "REF-1"},
                                    {"AuthorisedBy", "Tess"},
                                    {"OrderName", "Offer"},
                                    {"OrderDueDate", 46210.25},
                                    {"QuoteProbability", 60},
                                    {"OrderCreationDate", 46091}});
        // Stored without what a new order needs.
        bare_ = AddTestOrder(
            bo_,
            {{"InternalOrderNo", "W-00003"}, {"OrderName", "Bare"}, {"OrderCreationDate", 46093}});
        cancelled_ = AddTestOrder(bo_, {{"InternalOrderNo", "W-00002"},
                                        {"OrderCancelled", true},
                                        {"OrderCreationDate", 46092}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->AutoSaveOrderPDF = false;
    }

    // The basics form is changed by Edit, then Finish is pressed.
    void AnswerBasics(TBasicsEdit Edit)
    {
        // The callback is queued now and runs when the dialog opens, after this function has
        // returned, so Edit is captured by value. The cast to a reference throws std::bad_cast if
        // some other dialog comes up instead of the basics form.
        answerer_.AnswerWith([Edit](QDialog& Dialog) {
            auto& form = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
            form.show();
            // An empty Edit means that Finish is pressed on an untouched form; calling an empty
            // std::function would throw std::bad_function_call.
            if (Edit)
                Edit(form);
            form.btnNextClick();
            form.hide();
            return form.result();
        });
    }

    // The items form is changed by Edit, then Finish is pressed.
    void AnswerItems(TItemsEdit Edit)
    {
        answerer_.AnswerWith([Edit](QDialog& Dialog) {
            auto& form = dynamic_cast<TfrmAddASubItem&>(Dialog);
            form.show();
            Edit(form);
            form.nClick();
            form.hide();
            return form.result();
        });
    }

    // Quantity of the product at Price is added in the items form.
    static void AddItem(TfrmAddASubItem& Form, int ProductID, double Price, int Quantity)
    {
        // An ASSERT leaves only the function it stands in. If the product is not offered at this
        // price, the test is marked as failed, but the caller's edit still goes on to Finish,
        // without the item.
        ASSERT_TRUE(Form.ProductsTree->SelectProductPrice(ProductID, Price));
        Form.edProductQuantity->setText(QString::number(Quantity));
        Form.elbtnAddNewSubitemClick();
    }

    // The customer of that key is picked in the basics form's list, then Finish is pressed.
    void AnswerPicked(int CustomerID)
    {
        AnswerBasics([CustomerID](TfrmMainAddAnOrder& Form) {
            QTreeWidget* list = Form.treeContactList;
            ASSERT_TRUE(list->isEnabled());
            // Rows are compared by the key in their user data and not by their text, because the
            // two namesakes read alike.
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                if (list->topLevelItem(row)->data(0, Qt::UserRole).toInt() == CustomerID)
                    list->setCurrentItem(list->topLevelItem(row));
            ASSERT_EQ(Form.SelectedCustomerID(), CustomerID);
        });
    }

    static QVariant Column(const QString& Table, const QString& Column, const QString& Key, int ID)
    {
        // SQL can bind values but not the names of tables or columns, so the three names are put
        // into the text and the key alone is bound.
        return Scalar(QStringLiteral("select %1 from %2 where %3=:id").arg(Column, Table, Key),
                      {{"id", ID}});
    }
    static QVariant OrderColumn(int OrderID, const QString& Name)
    {
        return Column("Quillmark", Name, "OrderID", OrderID);
    }
    static QVariant CustomerColumn(int CustomerID, const QString& Name)
    {
        return Column("Customers", Name, "CustomerID", CustomerID);
    }

    // Every row of the tables a part edit writes, to show that a failed one wrote nothing.
    static QString Rows()
    {
        return TableRows({"Quillmark", "Customers", "OrderItems", "States", "Products"});
    }

    // The PDF copies written so far; an older copy goes into the archive folder.
    static int PdfCount()
    {
        // Both folders are counted because a save moves the earlier copies: an order with three
        // documents has 3 files after one save and 3 + 3 = 6 after two, while the PDF folder by
        // itself would show 3 each time. A folder that does not exist yet counts as 0.
        qsizetype count = 0;
        for (const QString& folder : {PdfFolder, PdfFolder + "Archive/"})
            count += QDir(folder).entryList({"*.pdf"}, QDir::Files).size();
        return int(count);
    }

    int ann_ = 0;
    int twin_ = 0;
    int bo_ = 0;
    int order_ = 0;
    int quote_ = 0;
    int bare_ = 0;
    int cancelled_ = 0;
    int product_ = 0;
};

} // namespace

// The cases share the stored rows and build on each other: the one for the customer's number
// expects the description Chair from the case before it, and the last one the probability 75 from
// its predecessor, so their order matters. The two unchanged cases expect no write, yet still a
// reload, a notice and new PDF copies.
TEST_F(OrderPartEditsTest, BasicsWritesOnlyWhenAFieldChangedAndRefreshesEitherWay)
{
    ShareDatabase();
    window_->AutoSaveOrderPDF = true;
    Exec("create table Writes (OrderID integer)");
    // The trigger logs each update of an order's row, so the count tells more than the values do:
    // 0 means that no order was written, and 1 that the changed fields went out in a single
    // update.
    Exec("create trigger written after update on Quillmark begin "
         "insert into Writes values (new.OrderID); end");
    const struct {
        const char* name;
        int* order;
        TBasicsEdit edit;
        QVariantMap stored; // empty: nothing written
    } cases[] = {
        {"an order unchanged", &order_, {}, {}},
        {"a quotation unchanged", &quote_, {}, {}},
        // The probability is not shown for an order: it keeps the stored value.
        {"an order's description",
         &order_,
         [](TfrmMainAddAnOrder& Form) { Form.edOrderName->setText("Chair"); },
         {{"OrderName", "Chair"},
          {"InternalOrderNo", "W-00001"},
          {"CustomerOrderNo", "PO-1"},
          {"QuoteProbability", 40},
          {"OrderDueDate", 46200.5}}},
        {"an order's customer number",
         &order_,
         [](TfrmMainAddAnOrder& Form) { Form.txtCustomerOrderNo->setText("PO-2"); },
         {{"CustomerOrderNo", "PO-2"}, {"OrderName", "Chair"}}},
        {"an order's authoriser",
         &order_,
         [](TfrmMainAddAnOrder& Form) { Form.txtAuthorisedBy->setText("Max"); },
         {{"AuthorisedBy", "Max"}}},
        {"an order's department code",
         &order_,
         [](TfrmMainAddAnOrder& Form) { Form.txtDepartmentCode->setText("D2"); },
         {{"DepartmentCode", "D2"}}},
        {"an order's due date",
         &order_,
         [](TfrmMainAddAnOrder& Form) {
             Form.dtpEstimatedCompletionDate->setDateTime(DaysToDateTime(46300.5));
         },
         {{"OrderDueDate", 46300.5}}},
        {"a quotation's probability only",
         &quote_,
         [](TfrmMainAddAnOrder& Form) { Form.txtQuoteProbability->setValue(75); },
         {{"QuoteProbability", 75}, {"QuoteNumber", "Q-00001"}, {"CustomerReference", "REF-1"}}},
        {"a quotation's reference",
         &quote_,
         [](TfrmMainAddAnOrder& Form) { Form.txtCustomerOrderNo->setText("REF-2"); },
         {{"CustomerReference", "REF-2"}, {"CustomerOrderNo", ""}, {"QuoteProbability", 75}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOrder(*c.order);
        QFile::remove(NoticeFile());
        // Written meanwhile elsewhere: only a reload shows it.
        Exec("update Quillmark set TrackingNumber=:t where OrderID=:id",
             {{"t", c.name}, {"id", *c.order}});
        // The update of TrackingNumber just above fires the trigger too; without this delete its
        // row would be counted as a write of the edit.
        Exec("delete from Writes");
        const int pdfs = PdfCount();
        AnswerBasics(c.edit);

        Run("tbiEditCustomerOrderBasics2");

        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(RowCount("Writes"), c.stored.isEmpty() ? 0 : 1);
        for (auto column = c.stored.begin(); column != c.stored.end(); ++column)
            EXPECT_EQ(OrderColumn(*c.order, column.key()), column.value())
                << column.key().toStdString();
        const TOrder* reloaded = window_->OrderByID(*c.order);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->TrackingNumber, c.name);
        EXPECT_GT(PdfCount(), pdfs);
        // The notice keeps the action trimmed.
        EXPECT_EQ(NoticedAction().toStdString(),
                  *c.order == order_ ? "Edit an Order - W-00001" : "Edit an Order -");
        ExpectReleased();
    }
    EXPECT_EQ(answerer_.Shown().size(), qsizetype(std::size(cases)));
}

// Picking a customer must not ask for the fields that this order lacks. The twin is picked because
// a search by name could end at ann_, the older row; the notes differ between the two, so they
// show whose data the reloaded order carries.
TEST_F(OrderPartEditsTest, SelectCustomerLinksThePickedOfTwoNamesakesWithoutTheOrdersFields)
{
    ShareDatabase();
    SelectOrder(bare_);
    AnswerPicked(twin_);

    Run("tbiSelectCustomer1");

    EXPECT_EQ(answerer_.Shown().size(), 1); // no message about the order's own fields
    EXPECT_EQ(OrderColumn(bare_, "CustomerID").toInt(), twin_);
    const TOrder* order = window_->OrderByID(bare_);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->CustomerID, twin_);
    EXPECT_EQ(order->Notes, "second");
    EXPECT_EQ(CustomerColumn(ann_, "Notes"), "first");
    EXPECT_EQ(NoticedAction(), "Edit an Order - W-00003");
    ExpectReleased();
}

// SaveOrderCustomer writes the customer's fields to one row and links the order to it. A picked
// key decides by itself; -1 means that none was picked, and then the oldest row of the same names
// is used, or a new row if there is none.
TEST_F(OrderPartEditsTest, SaveOrderCustomerStoresThePickedRowElseTheOldestNamesakeElseANewOne)
{
    // Both kinds of quotes and a semicolon would break a statement if the text were pasted into
    // SQL; it must come back character for character.
    const QString notes = "Ring \"before\" noon; it's the 'back' door";
    // No stored customer has this name of 300 characters, so the last case must insert. The new
    // row holds the first 255 of them, while left(255) leaves the short Ann Oak as it is.
    const QString longName = QString(300, u'x');
    const int customers = RowCount("Customers");
    const struct {
        const char* name;
        int picked;
        QString fullName;
        int* expected; // nullptr: a new row
    } cases[] = {
        {"the picked row", twin_, "Ann Oak", &twin_},
        {"none picked: the oldest of the names", -1, "Ann Oak", &ann_},
        {"none of the names: a new row", -1, longName, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrder customer;
        customer.FullName = c.fullName;
        customer.CompanyName = "Oak Ltd";
        customer.City = c.name;
        customer.Notes = notes;

        ASSERT_TRUE(SaveOrderCustomer(customer, c.picked, order_));

        const int linked = OrderColumn(order_, "CustomerID").toInt();
        EXPECT_EQ(linked, c.expected ? *c.expected
                                     : Scalar("select max(CustomerID) from "
                                              "Customers")
                                           .toInt());
        EXPECT_EQ(CustomerColumn(linked, "City"), c.name);
        EXPECT_EQ(CustomerColumn(linked, "Notes"), notes);
        EXPECT_EQ(CustomerColumn(linked, "FullName"), c.fullName.left(255));
    }
    EXPECT_EQ(RowCount("Customers"), customers + 1);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// One run of the items form has to delete an item with its own chart, leave another alone, insert
// a third and store the order's delivery and payment fields. The order is already complete, so the
// added item's stock is taken in the same edit.
TEST_F(OrderPartEditsTest, ItemsRemovesKeepsAndAddsThenStoresDeliveryAndPaymentAndCompletion)
{
    ShareDatabase();
    // Older rows may hold more than the columns keep now.
    const QString currency = "EUR" + QString(57, u'c');
    const QString text = QString(300, u't');
    const int category = AddTestCategory("Legs");
    const int leg = AddTestProduct("L-1", {{"Description", "Leg"}, {"CategoryID", category}});
    // Stock is tracked for this product, so adding 2 pieces to a completed order brings the level
    // from 10 to 8. Its currency is the same 3 + 57 = 60 characters as the order's.
    const int top = AddTestProduct("T-1", {{"Description", "Top"},
                                           {"Price", 90},
                                           {"PriceCurrency1", currency},
                                           {"TrackStock", 1},
                                           {"StockLevel", 10},
                                           {"CategoryID", category}});
    // Every stage done: the order is complete, so an added item's stock is due.
    const int chart = InsertRow("States", {{"State1Text", "Make"}, {"State1Completed", 1}});
    const int order = AddTestOrder(bo_, {{"InternalOrderNo", "W-00010"},
                                         {"OrderCreationDate", 46100},
                                         {"MasterStatesID", chart},
                                         {"OrderCompleted", true},
                                         {"OrderCurrency", currency},
                                         {"DeliveryPriceDescription", text},
                                         {"DeliveryCourier", text},
                                         {"PaymentMethodID", 1},
                                         {"PaymentMethod", text},
                                         {"SellerName", text}});
    // A chart of the item's own: it has to go when the item goes, or its row in States would stay
    // behind.
    const int removedChart = InsertRow("States", {{"State1Text", "Cut"}});
    const int removed = AddTestItem(order, leg, {{"StatesID", removedChart}, {"Quantity", 1}});
    const int kept = AddTestItem(order, leg, {{"Quantity", 3}, {"StockDecremented", 1}});
    // The order was inserted after the window had loaded, so the list is loaded again and the tree
    // rebuilt before the order is selected.
    ASSERT_TRUE(window_->LoadOrders(false));
    window_->BuildOrderTree();
    SelectOrder(order);
    AnswerItems([&](TfrmAddASubItem& Form) {
        EXPECT_EQ(Form.btnBack->text(), "Cancel");
        EXPECT_EQ(Form.btnNext->text(), "Finish");
        const TOrder& working = *Form.Run().WizardOrder();
        QTreeWidgetItem* root = Form.treePurchaseOrders->topLevelItem(0);
        // The children under the root stand in the order of the working order's Items, so one
        // index serves both. The item is found by its key, because the two items are of the same
        // product.
        for (int i = 0; i < root->childCount(); ++i)
            if (working.Items[std::size_t(i)]->OrderItemsID == removed)
                Form.treePurchaseOrders->setCurrentItem(root->child(i));
        Form.btnRemoveItemClick();
        AddItem(Form, top, 90, 2);
        Form.txtOrderNoteEntry->setText(QString(255, u'n'));
    });

    Run("tbiEditCustomerOrderOrderItems2");

    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(Scalar("select count(*) from OrderItems where OrderItemsID=:id", {{"id", removed}}),
              0);
    EXPECT_EQ(Scalar("select count(*) from States where StateID=:id", {{"id", removedChart}}), 0);
    EXPECT_EQ(Column("OrderItems", "Quantity", "OrderItemsID", kept), 3);
    const int added = Scalar("select max(OrderItemsID) from OrderItems").toInt();
    EXPECT_EQ(Column("OrderItems", "ProductID", "OrderItemsID", added), top);
    EXPECT_EQ(Column("OrderItems", "QuillmarkID", "OrderItemsID", added), order);
    EXPECT_EQ(Column("OrderItems", "StockDecremented", "OrderItemsID", added), 1);
    EXPECT_EQ(Column("Products", "StockLevel", "ProductID", top), 8);
    EXPECT_EQ(OrderColumn(order, "OrderCompleted"), 1);
    // 60 characters are cut to 50, which leaves EUR and 47 of the 57 letters after it; the four
    // texts below go from 300 to 254.
    EXPECT_EQ(OrderColumn(order, "OrderCurrency"), currency.left(50));
    for (const char* cut :
         {"DeliveryPriceDescription", "DeliveryCourier", "PaymentMethod", "SellerName"})
        EXPECT_EQ(OrderColumn(order, cut), text.left(254)) << cut;
    EXPECT_EQ(OrderColumn(order, "OrderNoteEntry"), QString(254, u'n'));
    const TOrder* reloaded = window_->OrderByID(order);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Items.size(), 2u);
    EXPECT_EQ(NoticedAction().toStdString(), "Edit an Order - W-00010");
    ExpectReleased();
}

// Automatic saving was off while the window started, so the first edit writes copy 1 and the
// second copy 2; the expected numbers depend on the order of the cases. After each edit the
// summary has to name the newest file.
TEST_F(OrderPartEditsTest, TheSummaryNamesTheCopiesAnEditJustSaved)
{
    window_->AutoSaveOrderPDF = true;
    window_->FileDateFormat = "dd-mmm-yyyy";
    SelectOrder(order_);
    const QLabel* copy = window_->tabOrderSummary->findChild<QLabel*>("lblCustomerOrderFilename");
    ASSERT_NE(copy, nullptr);
    const struct {
        const char* name;
        const char* item;
        std::function<void()> answer;
        QString shown;
    } cases[] = {
        // The first item: the summary shows the order from now on.
        {"items", "tbiEditCustomerOrderOrderItems2",
         [this] { AnswerItems([this](TfrmAddASubItem& Form) { AddItem(Form, product_, 90, 1); }); },
         "-Customer Order-1.pdf"},
        // The copy before goes into the archive folder.
        {"basics", "tbiEditCustomerOrderBasics2",
         [this] {
             AnswerBasics([](TfrmMainAddAnOrder& Form) { Form.edOrderName->setText("Chair"); });
         },
         "-Customer Order-2.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();

        Run(c.item);

        // Only the end is compared, since other parts of the name come before it. The next check
        // looks for the named file in the PDF folder; with an empty text it would find the folder
        // itself, so this check has to hold as well.
        EXPECT_TRUE(copy->text().endsWith(c.shown)) << copy->text().toStdString();
        EXPECT_TRUE(QFileInfo::exists(PdfFolder + copy->text()));
    }
}

// A trigger named refuse aborts one chosen statement of each edit. In two cases an earlier write
// of the same edit has succeeded by then: the customer's row before the link, and the items before
// the delivery. In SQLite, raise(abort) undoes just the statement it hits and leaves the
// transaction open, so the earlier writes vanish only if the edit rolls back.
TEST_F(OrderPartEditsTest, AFailedPartEditWritesNothingAndSaysSoOnce)
{
    ShareDatabase();
    // The rename is a real change of OrderName; an untouched form would write nothing and never
    // reach the trigger.
    const TBasicsEdit rename = [](TfrmMainAddAnOrder& Form) {
        Form.edOrderName->setText("Chair");
    };
    const struct {
        const char* name;
        const char* item;
        QString trigger;
        std::function<void()> answer;
        const char* message;
    } cases[] = {
        {"basics", "tbiEditCustomerOrderBasics1", "before update of OrderName on Quillmark",
         [&] { AnswerBasics(rename); }, BasicsFailure},
        {"the customer's row", "tbiSelectCustomer1", "before update on Customers",
         [&] { AnswerPicked(twin_); }, CustomerFailure},
        {"the order's link after its customer's row", "tbiSelectCustomer2",
         "before update of CustomerID on Quillmark", [&] { AnswerPicked(twin_); }, LinkFailure},
        {"the order's delivery after its items", "tbiEditCustomerOrderOrderItems1",
         "before update of OrderCurrency on Quillmark",
         [&] { AnswerItems([&](TfrmAddASubItem& Form) { AddItem(Form, product_, 90, 1); }); },
         ItemsFailure},
    };
    // The customer's row is written with what it holds: a log shows that it was undone.
    Exec("create table Writes (CustomerID integer)");
    // The log row belongs to the same transaction as the update that caused it. A rollback takes
    // both away and the count is 0, while a committed update would leave its entry here.
    Exec("create trigger written after update on Customers begin "
         "insert into Writes values (new.CustomerID); end");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOrder(order_);
        Exec("create trigger refuse " + c.trigger + " begin select raise(abort, 'refused'); end");
        const QString before = Rows();
        // The pointer itself is kept, because after a failed edit the window must still hold the
        // same object and not a newly loaded one.
        const TOrder* selected = window_->CurrentOrder;
        c.answer();
        answerer_.Answer(mrOK);
        const qsizetype shown = answerer_.Shown().size();

        Run(c.item);

        EXPECT_EQ(answerer_.Unanswered(), 0);
        // The form, then the one message.
        ASSERT_EQ(answerer_.Shown().size(), shown + 2);
        EXPECT_TRUE(answerer_.Shown().last().startsWith(QString(c.message) + "\r\n\r\nrefused"))
            << answerer_.Shown().last().toStdString();
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(RowCount("Writes"), 0);
        EXPECT_EQ(window_->CurrentOrder, selected);
        EXPECT_EQ(selected->CustomerID, bo_);
        EXPECT_EQ(NoticedAction(), "Edit an Order - W-00001");
        ExpectReleased();
        Exec("drop trigger refuse");
    }
}

// The quotation is selected, but another order of the same customer is watched, because a changed
// customer shows in each of its orders. Cancel comes first: it expects the tracking number still
// empty, as loaded at the start, and the value written behind the window's back appears only with
// the reload after Finish.
TEST_F(OrderPartEditsTest, EditCustomerDetailsReloadsEveryOrderOfTheCustomer)
{
    ShareDatabase();
    const struct {
        const char* name;
        int answer;
        QString company; // as every order of the customer shows it afterwards
    } cases[] = {
        {"cancelled", mrCancel, "Elm Ltd"},
        {"confirmed", mrOK, "Elm & Sons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOrder(quote_);
        QFile::remove(NoticeFile());
        // Written meanwhile elsewhere: only a reload of the list shows it.
        Exec("update Quillmark set TrackingNumber=:t where OrderID=:id",
             {{"t", c.name}, {"id", order_}});
        int loaded = 0;
        answerer_.AnswerWith([&](QDialog& Dialog) {
            auto& form = dynamic_cast<TfrmEditACustomer&>(Dialog);
            loaded = form.CustomerID;
            if (c.answer == mrCancel)
                return mrCancel;
            form.edCompany->setText("Elm & Sons");
            form.btnFinishClick();
            return form.result();
        });

        Run("tbiCustomer");

        EXPECT_EQ(loaded, bo_);
        EXPECT_EQ(window_->OrderByID(order_)->TrackingNumber,
                  c.answer == mrOK ? QString(c.name) : QString());
        for (const auto& order : window_->Orders)
            if (order->CustomerID == bo_) {
                EXPECT_EQ(order->CompanyName, c.company);
            }
        ASSERT_NE(window_->CurrentOrder, nullptr);
        EXPECT_EQ(window_->CurrentOrder->OrderID, quote_);
        EXPECT_EQ(NoticedAction().toStdString(), "Edit an Order -");
        ExpectReleased();
    }
}

// Ten menu items are tried on the cancelled order, and each must stop at its message, which takes
// the one queued OK. The notice file is not deleted between the items, so a notice written by one
// of them would be seen.
TEST_F(OrderPartEditsTest, ACancelledOrderIsRefusedWithoutAFormOrANotice)
{
    ShareDatabase();
    SelectOrder(cancelled_);
    for (const char* item :
         {"tbiEditCustomerOrderBasics1", "tbiEditCustomerOrderBasics2", "tbiSelectCustomer1",
          "tbiSelectCustomer2", "tbiEditCustomerOrderOrderItems1",
          "tbiEditCustomerOrderOrderItems2", "tbiEditCustomerOrderProgressChart1",
          "tbiEditCustomerOrderProgressChart2", "tbiEditCustomer1", "tbiCustomer"}) {
        SCOPED_TRACE(item);
        answerer_.Answer(mrOK);

        Run(item);

        EXPECT_EQ(answerer_.Shown().last(), Cancelled);
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_FALSE(QFile::exists(NoticeFile()));
        ExpectReleased();
    }
    EXPECT_EQ(answerer_.Shown().size(), 10);
}

// Four edits of one chart follow each other, each starting from what the last one left: cancelled,
// refused by a trigger, cut to two stages and extended to three again. Completion and stock follow
// from the stages: the item's 4 pieces bring the stock from 10 to 6.
TEST_F(OrderPartEditsTest, ProgressChartWritesTheStagesWithTheCompletionTheyLeadTo)
{
    ShareDatabase();
    const int tracked = AddTestProduct("P-9", {{"Description", "Leg"},
                                               {"StockLevel", 10},
                                               {"TrackStock", 1},
                                               {"CategoryID", AddTestCategory("Legs")}});
    const int chart = InsertRow("States", {{"State1Text", "Make"},
                                           {"State1Completed", true},
                                           {"State1CompletedDate", 46100.0},
                                           {"State2Text", "Pack"},
                                           {"State2Completed", true},
                                           {"State3Text", "Ship"}});
    Exec("update Quillmark set MasterStatesID=:chart where OrderID=:id",
         {{"chart", chart}, {"id", order_}});
    const int item = AddTestItem(order_, tracked, {{"Price", 5}, {"Quantity", 4}});
    window_->LoadOrders(false);
    window_->BuildOrderTree();
    SelectOrder(order_);
    const QString before = Rows();
    // Sets the number of stages in the editor and leaves through Finish or Cancel. Lowering it
    // from 3 to 2 drops the last stage, Ship, the one that is not completed.
    const auto answerStages = [this](int Count, bool Finish) {
        answerer_.AnswerWith([Count, Finish](QDialog& Dialog) {
            auto& editor = dynamic_cast<TfrmEditProcessChart&>(Dialog);
            editor.show();
            editor.StageTabs->seNumStages->setValue(Count);
            (Finish ? editor.btnFinish : editor.btnCancel)->click();
            editor.hide();
            return editor.result();
        });
    };

    // Cancel writes nothing; colleagues are still told to look again.
    answerStages(2, false);
    Run("tbiEditCustomerOrderProgressChart1");
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(NoticedAction(), "Edit an Order - W-00001");

    // A refused write leaves every row as it was and says so once.
    Exec("create trigger refuse before update on States begin select raise(abort, 'refused'); "
         "end");
    answerStages(2, true);
    answerer_.Answer(mrOK);
    Run("tbiEditCustomerOrderProgressChart2");
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(answerer_.Shown().last().startsWith(
        "An error occurred while updating the Progress Chart of your order."));
    Exec("drop trigger refuse");

    // Two stages of three: both are complete, so the order is, and its leg leaves the stock.
    answerStages(2, true);
    Run("tbiEditCustomerOrderProgressChart1");
    // In SQLite a concatenation with a null is null, so the expected text also shows that
    // State3Text is now an empty text and not null. The first stage's completion date has to
    // survive the rewrite of the chart.
    EXPECT_EQ(Scalar("select State2Text || '|' || State3Text || '|' || State1CompletedDate from "
                     "States where StateID=:id",
                     {{"id", chart}}),
              "Pack||46100");
    EXPECT_EQ(OrderColumn(order_, "OrderCompleted").toInt(), 1);
    EXPECT_EQ(Column("Products", "StockLevel", "ProductID", tracked).toInt(), 6);
    EXPECT_EQ(Column("OrderItems", "StockDecremented", "OrderItemsID", item).toInt(), 1);
    EXPECT_EQ(window_->CurrentOrder->OrderID, order_);
    EXPECT_TRUE(window_->CurrentOrder->OrderCompleted);

    // A third stage again: open once more, the stock not given back nor taken twice.
    answerer_.AnswerWith([](QDialog& Dialog) {
        auto& editor = dynamic_cast<TfrmEditProcessChart&>(Dialog);
        editor.show();
        // The new third stage is not completed, so the order opens again although the first two
        // are done. The editors count from 0, which makes ed[2] the third stage.
        editor.StageTabs->seNumStages->setValue(3);
        editor.StageTabs->ed[2]->setText("Invoice");
        editor.btnFinish->click();
        editor.hide();
        return editor.result();
    });
    Run("tbiEditCustomerOrderProgressChart1");
    EXPECT_EQ(OrderColumn(order_, "OrderCompleted").toInt(), 0);
    // Still 6: 10 would mean that the pieces were given back, and 2 that they were taken a second
    // time.
    EXPECT_EQ(Column("Products", "StockLevel", "ProductID", tracked).toInt(), 6);
    EXPECT_EQ(answerer_.Unanswered(), 0);
    ExpectReleased();
}
