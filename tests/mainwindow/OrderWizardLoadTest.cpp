/*
 * Runs edit, copy and convert on a seeded order and quotation and checks what the wizard's first
 * step holds before the user has touched it. The rows go in before the window starts, so that the
 * load triggered in StartWindow finds them. Each case selects a row, queues one callback as the
 * dialog's answer and calls RunOrderWizard. The callback does its checks inside the open dialog
 * and then goes back, which ends the run as abandoned. Afterwards the order table must read as it
 * did before the first case.
 */
#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderWizardCommands.h"
#include "OrderBuilders.h"
#include "orderentry/uMainAddAnOrder.h"
#include "SharedMainWindowFixture.h"

#include <optional>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>

// What edit, copy and convert put into the wizard before its first step shows, and that
// leaving that step stores nothing.
namespace {

using Command = TOrderWizardCommand;

class OrderWizardLoadTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        customer_ = AddTestCustomer("Ann Oak", "Oak Ltd");
        product_ = AddTestProduct(
            "F-810", {{"Description", "Oak table"}, {"CategoryID", AddTestCategory("Furniture")}});
        // The first stage is stored as completed, so the later check that no stage in the wizard's
        // chart is completed would fail if this mark were carried over.
        const int chart = InsertRow(
            "States", {{"State1Text", "Make"}, {"State1Completed", true}, {"State2Text", "Ship"}});
        order_ = AddTestOrder(customer_, {{"InternalOrderNo", "W-00001"},
                                          {"CustomerOrderNo", "PO-1"},
                                          {"AuthorisedBy", "Tess"},
                                          {"OrderName", "Oak tables"},
                                          {"OrderCreationDate", 46000.25},
                                          {"OrderDueDate", 46010.5},
                                          {"CustomerOrderDate", 46001.0},
                                          {"MasterStatesID", chart}});
        AddTestItem(order_, product_, {{"Price", 640}, {"Quantity", 2}, {"Tax1Rate", 5}});
        // Holds both a reference and a customer order number, with different texts. The first step
        // shows just one field for them, so its text tells which was loaded: REF-9 for edit and
        // copy, PO-9 for the conversion.
        quote_ = AddTestOrder(customer_,
                              {{"Quote", true},
                               {"QuoteNumber", "Q-00001"},
                               {"InternalOrderNo", "W-00009"},
                               {"CustomerReference", "REF-9"},
                               {"CustomerOrderNo", "PO-9"},
                               {"AuthorisedBy", "Tess"},
                               {"OrderName", "Oak offer"},
                               {"OrderCreationDate", 46002.25},
                               {"OrderDueDate", 46020.5},
                               {"QuoteDate", 46002.0},
                               {"CustomerOrderDate", 46003.0},
                               {"MasterStatesID", InsertRow("States", {{"State1Text", "Offer"}})}});
        AddTestItem(quote_, product_, {{"Price", 600}, {"Quantity", 1}, {"Tax1Rate", 5}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        window_->CompanyTel = "01632 960000";
        // Differs from the rate of 5 stored with the items. A line that keeps its own rate still
        // shows 5, while the conversion case expects 20, the window's rate.
        window_->TaxRate1 = 20;
        window_->UseTaxRate1 = true;
        window_->TaxRate2 = 2.5;
        window_->UseTaxRate2 = false;
        window_->CompoundTax = false;
    }

    // Every column of every order row, to see that nothing was stored.
    static QString OrdersTable()
    {
        QString rows;
        // Without the sort the database may return the rows in any order, and two readings of an
        // unchanged table could differ.
        QSqlQuery query = Exec("select * from Quillmark order by OrderID");
        while (query.next())
            for (int column = 0; column < query.record().count(); ++column)
                rows += query.value(column).toString() + "|";
        return rows;
    }

    int customer_ = 0;
    int product_ = 0;
    int order_ = 0;
    int quote_ = 0;
};

} // namespace

TEST_F(OrderWizardLoadTest, EachCommandLoadsTheSelectedOrderAndLeavingStoresNothing)
{
    ShareDatabase();
    // Read once for the whole table, and EXPECT_DOUBLE_EQ leaves almost no tolerance, so the copy
    // and convert cases hold only if the wizard reads the same time as this line.
    const TDateTime now = Now();
    // Switches off the quotation date check for a case. Zero could not serve as the marker as
    // clearly, because it is a real expectation elsewhere: the copied quotation must have a
    // customer order date of 0.
    const TDateTime never = -1; // the column as stored
    const struct {
        const char* name;
        Command command;
        int* selected;
        bool quote;
        TDateTime created, due, customerOrderDate, quoteDate;
        QString customerNumber; // the field: customer order number or reference
        QString internalNumber; // the order's, before a number is proposed
        double tax1;
        bool customerLocked, searchOn;
        QString caption;
        QString action;
    } cases[] = {
        {"edit an order", Command::Edit, &order_, false, 46000.25, 46010.5, 46001.0, never, "PO-1",
         "W-00001", 5, true, false, "Edit an existing Order: Basics", "Edit an Order"},
        {"edit a quotation", Command::Edit, &quote_, true, 46002.25, 46020.5, 46003.0, 46002.0,
         "REF-9", "W-00009", 5, true, false, "Edit an existing Quotation: Basics", "Edit an Order"},
        {"copy an order", Command::Copy, &order_, false, now, now + 14, now, never, "", "W-00001",
         5, true, true, "Edit a Copied Order: Basics", "Copy an Order - W-00001"},
        {"copy a quotation", Command::Copy, &quote_, true, now, now + 14, 0, now, "REF-9", "", 5,
         true, true, "Edit a Copied Quotation: Basics", "Copy a Quotation - Q-00001"},
        {"convert a quotation", Command::Convert, &quote_, false, now, 46020.5, now, 46002.0,
         "PO-9", "W-00009", 20, true, true, "Convert Quotation to Customer Order: Basics",
         "Convert Quote to Order - Q-00001"},
    };
    // Taken once, not per case, so a row changed by one command also fails the cases after it.
    const QString before = OrdersTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOrder(*c.selected);
        // Removes the notice left by the case before, so that the action read after the run must
        // come from this one.
        QFile::remove(NoticeFile());
        // Shows that the callback ran. If no dialog opened, none of the checks inside it would be
        // made and the case could pass unnoticed. The pointer itself is not followed after the
        // run.
        std::optional<TOrder*> seen;
        answerer_.AnswerWith([&](QDialog& Dialog) {
            // A cast to a reference throws when the dialog is some other form, so a message box
            // cannot pass for the first step.
            auto& step = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
            TOrder& order = *step.WorkingOrder();
            seen = &order;
            EXPECT_EQ(order.Quote, c.quote);
            EXPECT_DOUBLE_EQ(order.OrderCreationDate, c.created);
            EXPECT_DOUBLE_EQ(order.OrderDueDate, c.due);
            EXPECT_DOUBLE_EQ(order.CustomerOrderDate, c.customerOrderDate);
            if (c.quoteDate != never) {
                EXPECT_DOUBLE_EQ(order.QuoteDate, c.quoteDate);
            }
            EXPECT_EQ(order.InternalOrderNo, c.internalNumber);
            EXPECT_EQ(step.txtCustomerOrderNo->text(), c.customerNumber);
            EXPECT_EQ(order.CustomerID, customer_);
            EXPECT_EQ(step.Originals.CustomerID, customer_);
            EXPECT_EQ(order.Items.size(), 1u);
            for (const auto& item : order.Items) {
                EXPECT_DOUBLE_EQ(item->Tax1Rate, c.tax1);
                // Holds for copies and conversions too: their lines still carry a row id when the
                // first step opens.
                EXPECT_GT(item->OrderItemsID, 0);
            }
            EXPECT_EQ(order.Chart->StatesID, window_->CurrentOrder->MasterStatesID);
            for (const auto& stage : order.Chart->Stages)
                EXPECT_FALSE(stage->Completed);
            EXPECT_EQ(!step.treeContactList->isEnabled(), c.customerLocked);
            EXPECT_EQ(step.txtSupplierSearch->isEnabled(), c.searchOn);
            // The checks above read the form before it is shown; the caption and the button text
            // are read while it is visible.
            step.show();
            EXPECT_EQ(step.lblFormCaption->text(), c.caption);
            // The whole wizard follows, also after an edit's set-up.
            EXPECT_EQ(step.btnNext->text(), "Next >>");
            step.hide();
            return mrStepBack;
        });

        EXPECT_EQ(RunOrderWizard(*window_, c.command), TOrderWizardEnd::Abandoned);

        EXPECT_TRUE(seen.has_value());
        EXPECT_EQ(answerer_.Unanswered(), 0);
        EXPECT_EQ(OrdersTable(), before);
        EXPECT_EQ(NoticedAction(), c.action);
        EXPECT_EQ(window_->LockDepth(), 0);
    }
    EXPECT_EQ(RowCount("Quillmark"), 2);
    // The table text covers the orders only, so the item rows are counted separately.
    EXPECT_EQ(RowCount("OrderItems"), 2);
}
