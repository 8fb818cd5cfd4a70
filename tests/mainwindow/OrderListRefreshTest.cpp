/*
 * Checks that refreshing a single order leaves the main window looking just as a full reload
 * would. One test runs a repeatable random mix of commands on a varied list of orders, takes a
 * text snapshot of the tree and panes, reloads, and compares it with a second snapshot. The other
 * adds orders under different sorts, tabs and filters and compares the sequence of keys before and
 * after a reload. An order must be selected before the commands for it are gathered, because what
 * is offered depends on that order's state. Counters in the fixture number the memos, edits and
 * new orders made along the way.
 */
#include "catalogue/uEditACustomer.h"
#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uCustomerListPane.h"
#include "mainwindow/uFinancialsPanes.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMonthlyChartPane.h"
#include "mainwindow/uOrderDetailCommands.h"
#include "mainwindow/uOrderMemosTab.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "mainwindow/uSampleOrders.h"
#include "mainwindow/uSentEmailGrids.h"
#include "OrderBuilders.h"
#include "orderentry/uInvoicesAndPayments.h"
#include "orderentry/uMainAddAnOrder.h"
#include "OrderTreeRows.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <random>
#include <string>
#include <vector>

// The commands that change one order refresh only that order and the panes it touches; what
// the window shows afterwards must be what a full reload of the list shows. Under the
// newest-first sort with nothing hidden and no search, a reload keeps every listed order
// where it was, so the two can be compared whole.
namespace {

// New orders in the first test are numbered from above this count, so they do not reuse the number
// of a starting order.
constexpr int OrderCount = 30;

// Holds the varied data, the functions that turn the window into text, and the catalogue of
// commands the random test draws from.
class OrderListRefreshTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        // The company is the name after its first space plus "Ltd", so "Ann Oak" belongs to "Oak
        // Ltd". Customers and products must exist before AddOrder runs, since it picks them by
        // remainder of the list size.
        for (const char* name : {"Ann Oak", "Bo Elm", "Cy Ash", "Di Yew"})
            customers_.push_back(AddTestCustomer(name, QString(name).section(' ', 1) + " Ltd"));
        const int category = AddTestCategory("Parts");
        for (int i = 0; i < 3; ++i)
            products_.push_back(
                AddTestProduct(QString("P-%1").arg(i), {{"Description", QString("Part %1").arg(i)},
                                                        {"CategoryID", category},
                                                        {"TrackStock", i != 2},
                                                        {"StockLevel", 50}}));
        for (int i = 0; i < OrderCount; ++i)
            AddOrder(i);
        MainWindowFixture::StartWindow();
        // The loading step that normally waits for a timer is called directly, so the list is
        // complete before a test starts.
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
        // No PDF copies are to be saved while the commands run.
        window_->AutoSaveOrderPDF = false;
    }

    // The order of that number: kinds, states, currencies, departments, dates, numbers and
    // items varied by it.
    int AddOrder(int Number)
    {
        const int chart = InsertRow("States", {{"State1Text", "Make"},
                                               {"State2Text", "Pack"},
                                               {"State3Text", "Ship"},
                                               {"State1Completed", Number % 5 == 1},
                                               {"EntryKey", QString("k%1").arg(Number)}});
        // There are four customers, picked by the same remainder of 4, so the quotations all
        // belong to the last of them.
        const bool quote = Number % 4 == 3;
        QVariantMap columns = {{"Quote", quote},
                               {"InternalOrderNo", QString("W-%1").arg(Number, 5, 10, QChar('0'))},
                               {"QuoteNumber", quote ? QString("Q-%1").arg(Number) : QString()},
                               {"CustomerOrderNo", QString("PO-%1").arg(Number)},
                               {"MasterStatesID", chart},
                               // Later orders fall between earlier ones.
                               {"OrderCreationDate", 46000.0 + (Number * 11) % 31 + 0.001 * Number},
                               {"OrderDueDate", 46060.0 + 7 * (Number % 9)},
                               {"OrderCurrency", Number % 3 == 2 ? "$" : QString(QChar(0xA3))},
                               {"DepartmentCode", Number % 2 ? "Sales" : "Works"},
                               {"OrderCancelled", Number % 7 == 5},
                               {"OrderOnHold", !quote && Number % 7 == 4},
                               {"OrderPaid", Number % 6 == 1},
                               {"OrderInvoiced", Number % 6 == 1},
                               {"DeliveryCourier", "Normal Delivery"},
                               {"PaymentMethodID", 1},
                               {"PaymentMethod", "Invoice"},
                               {"AuthorisedBy", "Tess"},
                               {"OrderName", QString("Job %1").arg(Number)}};
        // Number % 4 picks the customer, so each one has several orders and a change to a customer
        // shows on more than one row.
        const int order =
            AddTestOrder(customers_[std::size_t(Number) % customers_.size()], columns);
        // Gives none, one or two items, so orders without items are covered as well. The second
        // item takes the next product, going back to the first after the last.
        for (int i = 0; i < Number % 3; ++i)
            AddTestItem(order, products_[std::size_t(Number + i) % products_.size()],
                        {{"Quantity", 1 + Number % 4}, {"Price", 10.5 * (i + 1)}});
        // Some orders start with an open memo, so that ticking a memo is possible before one has
        // been added.
        if (Number % 5 == 2)
            InsertRow("Tasks", {{"OrderID", order},
                                {"TaskShort", QString("Call %1").arg(Number)},
                                {"CreatedDate", EarlierDay},
                                {"Completed", 0}});
        return order;
    }

    // --- what the window shows ---------------------------------------------------------

    static void AddTree(QStringList& Lines, const QTreeWidget& Tree)
    {
        // A std::function is used because the lambda calls itself for the children, which it can
        // do only through a named object it captures by reference.
        const std::function<void(const QTreeWidgetItem*, const QString&)> add =
            [&](const QTreeWidgetItem* Node, const QString& Indent) {
                QStringList cells;
                for (int column = 0; column < Node->columnCount(); ++column)
                    cells << Node->text(column);
                // The check state is written only where one was set. checkState() gives Unchecked
                // for a node without a box, which would make the two look alike.
                Lines << Indent + cells.join(" | ") +
                             (Node->data(0, Qt::CheckStateRole).isValid()
                                  ? QString(" check=%1").arg(int(Node->checkState(0)))
                                  : QString());
                for (int child = 0; child < Node->childCount(); ++child)
                    add(Node->child(child), Indent + "  ");
            };
        for (int row = 0; row < Tree.topLevelItemCount(); ++row)
            add(Tree.topLevelItem(row), QString());
        if (const QTreeWidgetItem* current = Tree.currentItem())
            Lines << "current: " + current->text(0);
    }

    // Every text a pane shows: labels, boxes, grids and lists, in the order of its widgets.
    static QStringList PaneTexts(const QWidget* Pane)
    {
        QStringList lines;
        for (const QWidget* widget : Pane->findChildren<QWidget*>()) {
            const QString name = widget->objectName() + ": ";
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                lines << name + label->text();
            else if (const auto* box = qobject_cast<const QLineEdit*>(widget))
                lines << name + box->text();
            else if (const auto* check = qobject_cast<const QCheckBox*>(widget))
                lines << name + check->text() + (check->isChecked() ? " [x]" : " [ ]");
            else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                QStringList entries;
                for (int i = 0; i < combo->count(); ++i)
                    entries << combo->itemText(i);
                lines << name + entries.join(',') + " = " + combo->currentText();
            } else if (const auto* grid = qobject_cast<const QTableWidget*>(widget)) {
                for (int row = 0; row < grid->rowCount(); ++row) {
                    QStringList cells;
                    // A cell that was never filled has no item, so it is written as an empty text
                    // and the columns stay in line.
                    for (int column = 0; column < grid->columnCount(); ++column)
                        cells << (grid->item(row, column) ? grid->item(row, column)->text()
                                                          : QString());
                    lines << name + cells.join(" | ");
                }
            } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
                QStringList nodes;
                AddTree(nodes, *tree);
                for (const QString& node : nodes)
                    lines << name + node;
            }
        }
        return lines;
    }

    // The keys of the order rows, and "!" where Orders does not hold their order at the
    // same place.
    QStringList ListedKeys() const
    {
        QStringList keys;
        for (int row = 0; row < OrderTreeRows::Count(*window_); ++row) {
            const TOrder* order = window_->OrderOfNode(OrderTreeRows::At(*window_, row));
            // The size is tested before Orders is indexed, so a tree with more rows than Orders
            // gives a marked key and no access past the end.
            const bool same = order && std::size_t(row) < window_->Orders.size() &&
                              window_->Orders[std::size_t(row)].get() == order &&
                              order->ListIndex == row;
            keys << QString::number(order ? order->OrderID : -1) + (same ? "" : "!");
        }
        return keys;
    }

    // The order tree as the view's model gives it (each order's key, cells, status picture
    // and item rows), the selected order and the panes.
    QStringList Shown() const
    {
        QStringList lines;
        const QAbstractItemModel& model = *window_->treePurchaseOrders->model();
        for (int row = 0; row < OrderTreeRows::Count(*window_); ++row) {
            const QModelIndex node = OrderTreeRows::At(*window_, row);
            // Item rows are made when first opened: made here on both sides alike.
            const int items = OrderTreeRows::ItemCount(*window_, node);
            QStringList cells;
            for (int column = 0; column < OrderTreeColumn::Count; ++column)
                cells << OrderTreeRows::Cell(node, column);
            lines << QString("order %1 picture %2: ")
                             .arg(node.data(OrderIDRole).toInt())
                             .arg(node.data(StatusPictureRole).toInt()) +
                         cells.join(" | ");
            for (int child = 0; child < items; ++child) {
                const QModelIndex item = model.index(child, OrderTreeColumn::Name, node);
                lines << "  " + OrderTreeRows::Cell(item, OrderTreeColumn::Name) + " | " +
                             OrderTreeRows::Cell(item, OrderTreeColumn::Order);
            }
        }
        // The window's current order and the view's current row are written separately, so a
        // refresh that moves one without the other is noticed.
        const TOrder* current = window_->CurrentOrder;
        const QModelIndex currentRow = window_->treePurchaseOrders->currentIndex();
        const TOrder* currentRowOrder = window_->OrderOfNode(currentRow);
        lines << QString("selected %1, node %2")
                     .arg(current ? current->OrderID : -1)
                     .arg(!currentRow.isValid() ? QString("-1")
                          : currentRowOrder     ? QString::number(currentRowOrder->OrderID)
                                                : QString("no order"));
        const QWidget* panes[] = {window_->tabOrderSummary, window_->tabFinancials,
                                  window_->tabSummary,      window_->tabStockLevels,
                                  window_->tabOrderEmails,  window_->tabAllSentEmails,
                                  window_->tabCustomerList, window_->tabMonthlyChart};
        for (const QWidget* pane : panes)
            lines << PaneTexts(pane);
        // The memo list keeps a memo where it was when it is added or ticked; read again, it
        // lists the open ones first.
        QStringList memos = PaneTexts(window_->tabMemos);
        memos.sort();
        return lines + memos;
    }

    // --- the commands --------------------------------------------------------------------

    using TCommand = std::function<void()>;
    // A command with the name that the failure trace prints for it.
    struct TChoice {
        const char* Name;
        TCommand Run;
    };

    // The commands that apply to the selected order as it stands, each answering the windows
    // it opens: Yes to the question, No to configuring e-mail.
    std::vector<TChoice> Choices(std::mt19937& Random)
    {
        const TOrder& order = *window_->CurrentOrder;
        std::vector<TChoice> choices;
        const auto yes = [this] {
            answerer_.Answer(mrYes);
        };
        // Replies are used in the order they are queued: the question first, then the offer to
        // configure e-mail.
        const auto yesNoMail = [this] {
            answerer_.Answer(mrYes);
            answerer_.Answer(mrNo);
        };
        // Ticks count twice: they are the commands used most.
        for (int twice = 0; twice < 2 && !order.OrderCancelled && !order.OrderOnHold; ++twice) {
            // Picks one of the three stages AddOrder gives a chart. The number is drawn now and
            // copied into the command.
            const std::size_t stage = Random() % 3;
            choices.push_back({"tick a stage", [this, stage] {
                                   // The double-click is aimed at the middle of the stage's box,
                                   // so the window has to find the stage from the position as it
                                   // would for a mouse.
                                   const QPoint at =
                                       window_->OrderChart->Stages.at(stage)->BoxRect.center();
                                   window_->imgOrderProgressDblClick(at.x(), at.y());
                               }});
        }
        choices.push_back({"delete", [this, yesNoMail] {
                               yesNoMail();
                               Run("tbiDeleteOrder");
                           }});
        if (order.OrderCancelled)
            choices.push_back({"restore", [this, yesNoMail] {
                                   yesNoMail();
                                   Run("tbiRestoreOrder2");
                               }});
        else
            choices.push_back({"cancel", [this, yesNoMail] {
                                   yesNoMail();
                                   Run("tbiCancelOrder2");
                               }});
        if (!order.Quote && !order.OrderCompleted && !order.OrderCancelled)
            choices.push_back(
                {order.OrderOnHold ? "unhold" : "hold", [this, yes, held = order.OrderOnHold] {
                     yes();
                     Run(held ? "tbiRemoveOrderOnHold" : "tbiOrderOnHold");
                 }});
        choices.push_back({"add a memo", [this] {
                               TOrderMemosTab& memos = *window_->tabMemos;
                               memos.lblTasksClick();
                               // The counter makes each memo's text different, so no two added
                               // memos can be mistaken for each other in the snapshot.
                               memos.edTasks->setText("Ring " + QString::number(++memos_));
                               memos.edTasksKeyDown(Qt::Key_Return);
                           }});
        // Offered only while a memo is listed, since the command takes the first one. It flips the
        // tick, so the same command both completes and reopens.
        if (window_->tabMemos->treeTasklist->topLevelItemCount() > 0)
            choices.push_back(
                {"complete or reopen a memo", [this] {
                     QTreeWidgetItem* memo = window_->tabMemos->treeTasklist->topLevelItem(0);
                     memo->setCheckState(0, memo->checkState(0) == Qt::Checked ? Qt::Unchecked
                                                                               : Qt::Checked);
                 }});
        if (!order.OrderCancelled) {
            // Clicking the box toggles it, so this is offered only for unpaid orders, where the
            // click sets it.
            if (!order.OrderPaid)
                choices.push_back({"paid", [this] {
                                       answerer_.AnswerWith([](QDialog& Dialog) {
                                           // Casting to a reference throws if another kind of
                                           // dialog opens, so a wrong window cannot pass
                                           // unnoticed.
                                           auto& dialog =
                                               dynamic_cast<TfrmInvoicesAndPayments&>(Dialog);
                                           dialog.cbPaid->click();
                                           dialog.btnNext->click();
                                           return dialog.result();
                                       });
                                       btnEditInvoicesClick(*window_);
                                   }});
            choices.push_back({"edit the department", [this] {
                                   answerer_.AnswerWith([this](QDialog& Dialog) {
                                       auto& form = dynamic_cast<TfrmMainAddAnOrder&>(Dialog);
                                       form.show();
                                       // The remainder gives Dept 1, Dept 2, Dept 0 and round
                                       // again, so departments get shared between orders as well
                                       // as changed.
                                       form.txtDepartmentCode->setText(
                                           "Dept " + QString::number(++edits_ % 3));
                                       form.btnNextClick();
                                       form.hide();
                                       return form.result();
                                   });
                                   Run("tbiEditCustomerOrderBasics1");
                               }});
            // Renaming the company affects the customer's other orders too, so the refresh must
            // reach rows beyond the selected one.
            choices.push_back({"edit the customer", [this] {
                                   answerer_.AnswerWith([this](QDialog& Dialog) {
                                       auto& form = dynamic_cast<TfrmEditACustomer&>(Dialog);
                                       form.edCompany->setText("Firm " + QString::number(++edits_));
                                       form.btnFinishClick();
                                       return form.result();
                                   });
                                   Run("tbiCustomer");
                               }});
        }
        choices.push_back({"new order", [this] {
                               // The counter rises before it is added, so the first new order is
                               // number 31.
                               const int added = AddOrder(OrderCount + ++added_);
                               // A failed ASSERT leaves just this lambda. The test's loops look at
                               // HasFailure() and stop there.
                               ASSERT_NE(window_->ListNewOrder(added), nullptr);
                               window_->BuildFinancialsSummary();
                               // Listing an order does not move the selection, so the new one is
                               // selected as a separate step.
                               ASSERT_TRUE(window_->SelectOrderNode(added));
                           }});
        choices.push_back({"sample orders", [this] {
                               // Setting the tick from code does not trigger the menu action, so
                               // its handler is called by hand afterwards.
                               window_->tbiShowSampleOrders->setChecked(
                                   !window_->tbiShowSampleOrders->isChecked());
                               ToggleSampleOrders(*window_);
                           }});
        return choices;
    }

    std::vector<int> customers_;
    std::vector<int> products_;
    int memos_ = 0;
    int edits_ = 0;
    int added_ = 0;
};

} // namespace

TEST_F(OrderListRefreshTest, CommandsOnOneOrderShowWhatAFullReloadShows)
{
    const unsigned seed = 20261214;
    // The generator's output is fixed by the C++ standard, and plain remainders are taken from it,
    // so a seed gives the same draws with any standard library.
    std::mt19937 random(seed);
    int commands = 0;
    // The limit is tested between rounds, and a round runs one to three commands, so the total can
    // reach 102. The loop ends at the first failure, which keeps the reported round the one that
    // went wrong.
    for (int round = 0; commands < 100 && !HasFailure(); ++round) {
        // A few commands between reloads, so that what one leaves behind meets the next.
        QStringList done;
        for (unsigned n = 1 + random() % 3; n > 0 && !HasFailure(); --n, ++commands) {
            ASSERT_GT(OrderTreeRows::Count(*window_), 0);
            const int row = int(random() % unsigned(OrderTreeRows::Count(*window_)));
            const TOrder* picked = window_->OrderOfNode(OrderTreeRows::At(*window_, row));
            ASSERT_NE(picked, nullptr);
            // The key is kept as a number, so the trace does not depend on the order object
            // surviving the command.
            const int orderID = picked->OrderID;
            SelectOrder(orderID);
            const std::vector<TChoice> choices = Choices(random);
            const TChoice& choice = choices[random() % choices.size()];
            done << QString("%1 on %2").arg(choice.Name).arg(orderID);
            // This trace covers failures inside the command and ends with the inner loop's body,
            // which is why the comparison below sets up its own.
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + done.join(", ").toStdString());
            choice.Run();
            // A reply left over means that an expected window did not open, and it would be used
            // up by a later command's window.
            EXPECT_EQ(answerer_.Unanswered(), 0);
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ": " +
                     done.join(", ").toStdString());
        // The first snapshot has to be taken before the reload, which replaces what the refresh
        // left. Joined into one text, the two are printed as a line-by-line difference when they
        // disagree.
        const std::string refreshed = Shown().join('\n').toStdString();
        window_->ReloadOrders();
        EXPECT_EQ(refreshed, Shown().join('\n').toStdString());
    }
}

TEST_F(OrderListRefreshTest, ANewOrderIsListedWhereAReloadListsIt)
{
    const struct {
        const char* name;
        // An index into SortItems; the case's name says which order it gives.
        int sort;
        // Index of the tab above the tree: 0 in the cases that go through the sorts, 1 for orders,
        // 2 for quotations.
        int tab;
        bool showCompleted;
        bool listed; // the new orders, open customer orders, belong in the list
    } cases[] = {
        {"newest first", 0, 0, true, true},
        {"due date", 1, 0, true, true},
        {"company", 2, 0, true, true},
        {"description", 3, 0, true, true},
        {"orders, then quotations", 4, 0, true, true},
        {"customer's number", 5, 0, true, true},
        {"quotation number", 6, 0, true, true},
        {"paid last", 7, 0, true, true},
        {"orders tab, completed hidden", 1, 1, false, true},
        {"quotations tab", 0, 2, true, false},
    };
    int number = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_->SortItems[std::size_t(c.sort)]->setChecked(true);
        window_->ShowCompletedOrders = c.showCompleted;
        window_->OrderTreeTabs->setCurrentIndex(c.tab);
        // Starts the case from a reloaded list, so that what is compared later comes only from the
        // orders added below.
        window_->ReloadOrders();
        // Remembered because listing new orders must leave the selection where it was.
        const int selected = window_->CurrentOrder ? window_->CurrentOrder->OrderID : -1;
        for (int i = 0; i < 3; ++i) {
            // Steps of 4 keep Number % 4, and with it the kind of order, the same within a case.
            // The orders tab gets 208, 212 and 216 and the quotations tab 221, 225 and 229, all
            // customer orders.
            const int added = AddOrder(number += 4);
            EXPECT_EQ(window_->ListNewOrder(added) != nullptr, c.listed);
        }
        // A completed order is left out where completed orders are hidden.
        const int completed = AddOrder(++number);
        // Completion is written to the database before the order is listed, so ListNewOrder has to
        // take it from there when it decides whether the order belongs.
        Exec("update Quillmark set OrderCompleted=1 where OrderID=:id", {{"id", completed}});
        EXPECT_EQ(window_->ListNewOrder(completed) != nullptr, c.listed && c.showCompleted);

        ASSERT_NE(window_->CurrentOrder, nullptr);
        EXPECT_EQ(window_->CurrentOrder->OrderID, selected);
        // New orders can tie under a sort: in the due date case numbers 117 and 126 both fall on
        // day 46060, as both divide by 9. Their sequence must still be the one a reload gives.
        const QStringList listed = ListedKeys();
        window_->ReloadOrders();
        EXPECT_EQ(listed, ListedKeys());
    }
}
