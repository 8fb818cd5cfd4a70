/*
 * Shows one order's memos as checkable nodes, takes a new memo into the list only once it is
 * stored, and puts a tick back when it could not be. Keys and focus loss of the entry box come
 * through eventFilter and end in StoreEnteredMemo; ticks come through itemChanged. Both writes
 * open a TSelectedOrderGuard, store, update the list and the order's open-memo mark, and call
 * MarkChanged last. UpdatingList_ keeps the tab's own node changes from passing for the user's,
 * and EntryBusy_ keeps one entry from being stored twice.
 */
#include "uOrderMemosTab.h"

#include "catalogue/uListControls.h"
#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uStoreMessages.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "DateTimeUtils.h"
#include "FittedLabel.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uScopeGuards.h"
#include "uSelectedOrderGuard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int MemoColumn = 0;
// In characters; QLineEdit cuts longer typed or pasted text at this length.
constexpr int MaxMemoLength = 99;
const QColor CompletedMemoColour(0x80, 0x80, 0x80);

// The lock's action text for a memo of the order.
TSelectedOrderGuard::TActionText MemoAction(const char* Action)
{
    // Action is captured as a bare pointer, so it must outlive the guard, as the string literals
    // passed here do.
    return [Action](const TOrder& Order) {
        return QLatin1String(Action) + Order.InternalOrderNo;
    };
}

bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

} // namespace

TOrderMemosTab::TOrderMemosTab(TfrmMainQML& Window, QWidget* Parent)
    : QWidget(Parent)
    , Window_(Window)
{
    setObjectName("tabMemos");
    auto* layout = new QVBoxLayout(this);

    lblMemosOrderDetails = new FittedLabel(this);
    lblMemosOrderDetails->setObjectName("lblMemosOrderDetails");
    QFont heading = lblMemosOrderDetails->font();
    heading.setBold(true);
    lblMemosOrderDetails->setFont(heading);
    layout->addWidget(lblMemosOrderDetails);

    // The link and the box take turns in one place.
    panMemosEntry = new QWidget(this);
    panMemosEntry->setObjectName("panMemosEntry");
    auto* entry = new QHBoxLayout(panMemosEntry);
    entry->setContentsMargins(0, 0, 0, 0);
    lblTasks = new TLinkLabel(TranslateText("Click for new Memo"), panMemosEntry);
    lblTasks->setObjectName("lblTasks");
    lblTasks->OnClick = [this] {
        lblTasksClick();
    };
    edTasks = new QLineEdit(panMemosEntry);
    edTasks->setObjectName("edTasks");
    edTasks->setMaxLength(MaxMemoLength);
    edTasks->installEventFilter(this);
    entry->addWidget(lblTasks);
    entry->addWidget(edTasks);
    // Fixed at the box's height, so the list below does not move when the link and the box change
    // places.
    panMemosEntry->setFixedHeight(edTasks->sizeHint().height());
    layout->addWidget(panMemosEntry);

    treeTasklist = new QTreeWidget(this);
    treeTasklist->setObjectName("treeTasklist");
    treeTasklist->setColumnCount(1);
    treeTasklist->setHeaderHidden(true);
    treeTasklist->setRootIsDecorated(false);
    treeTasklist->setUniformRowHeights(true);
    // The tree sends itemChanged for any change of a node's data, colour included, and also for
    // changes made by code; hence the UpdatingList_ check in the handler.
    connect(treeTasklist, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* Node) { treeTasklistItemChecked(Node); });
    layout->addWidget(treeTasklist, 1);

    LayoutMemosTab();
}

void TOrderMemosTab::SetHeading(const QString& Text)
{
    lblMemosOrderDetails->setText(Text);
    lblMemosOrderDetails->setToolTip(Text);
}

void TOrderMemosTab::LoadOrderMemos(int OrderID)
{
    const TListResult<TOrderMemo> memos = OrderStore::OrderTasks(SharedConnection(), OrderID);
    {
        // Without the flag, each node filled in would be stored back as if the user had ticked it.
        const TScopedFlag updating(UpdatingList_);
        const TPaintPause pause(treeTasklist);
        treeTasklist->clear();
        for (const TOrderMemo& memo : memos.Rows)
            AppendMemoNode(memo);
    }
    LayoutMemosTab();
    TOrder* order = Window_.CurrentOrder;
    // The current order may be none or another than the one loaded, and must not be marked from a
    // foreign list.
    if (order && order->OrderID == OrderID && HasOpenMemoNode())
        SetHasOpenMemos(*order, true);
    if (!memos.Ok())
        ReportStoreFailure("An error occurred while loading the Memos.", memos.Error);
}

void TOrderMemosTab::ClearMemoList()
{
    treeTasklist->clear();
}

void TOrderMemosTab::LayoutMemosTab()
{
    treeTasklist->setUpdatesEnabled(true);
    treeTasklist->setEnabled(true);
    treeTasklist->show();
    CloseEntry();
}

void TOrderMemosTab::lblTasksClick()
{
    if (RefuseArchiveChange(Window_) || !Window_.CheckOrderSelected())
        return;
    // Done before the box is shown, so it does not open with another order's text. CurrentOrder
    // may be read here because CheckOrderSelected has passed.
    HoldEntryFor(Window_.CurrentOrder->OrderID);
    lblTasks->hide();
    edTasks->show();
    edTasks->setFocus();
}

void TOrderMemosTab::edTasksKeyDown(int Key)
{
    if (IsEnterKey(Key))
        StoreEnteredMemo();
}

void TOrderMemosTab::edTasksExit()
{
    StoreEnteredMemo();
}

void TOrderMemosTab::treeTasklistItemChecked(QTreeWidgetItem* Node)
{
    if (UpdatingList_ || !Node)
        return;
    // Once the lock is refused, only the key is sure to find the node: the update check may
    // have reloaded the orders and with them this list.
    const int taskID = Node->data(MemoColumn, TaskIDRole).toInt();
    // Read before the guard for the same reason: afterwards Node may be gone.
    const bool ticked = Node->checkState(MemoColumn) == Qt::Checked;
    QString failure;
    {
        // The block ends the guard before a failure is reported below; success returns from inside
        // it.
        TSelectedOrderGuard guard(Window_, MemoAction("Update Memo - "));
        if (TOrder* order = guard.Order()) {
            const TStoreResult stored =
                OrderStore::SetTaskCompleted(SharedConnection(), taskID, ticked, Now());
            if (stored.Ok()) {
                ShowCompletion(Node, ticked);
                // Counted from the ticks after the change: with two memos, one already ticked,
                // ticking the other leaves none open and clears the mark; unticking either sets it
                // again.
                SetHasOpenMemos(*order, HasOpenMemoNode());
                guard.MarkChanged();
                return;
            }
            failure = stored.Error;
        }
    }
    // Reached when the lock was refused and when the write failed; the node is looked up again by
    // key, as Node may no longer exist.
    ShowStoredCompletion(taskID);
    if (!failure.isEmpty())
        ReportStoreFailure("An error occurred while updating the Memo.", failure);
}

bool TOrderMemosTab::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == edTasks && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        edTasksKeyDown(key);
        // Enter is swallowed here; every other key must go on to the box, or nothing could be
        // typed.
        return IsEnterKey(key);
    }
    // Passed on as well, since the box has its own work to do on losing the focus.
    if (Watched == edTasks && Event->type() == QEvent::FocusOut)
        edTasksExit();
    return QWidget::eventFilter(Watched, Event);
}

// Only hides the box and keeps its text, so an entry that was not stored is still there when the
// link is clicked again.
void TOrderMemosTab::CloseEntry()
{
    edTasks->hide();
    lblTasks->show();
}

// Say the box holds "call back" typed for order 5 and is opened for order 7: the text moves to
// KeptEntries_ under 5, and the box gets what was kept for 7, or nothing. Opening it for 5 again
// extracts the text, so a text is in the box or in the map, not in both.
void TOrderMemosTab::HoldEntryFor(int OrderID)
{
    TEntryOwner owner(Window_.ConnectionPath, OrderID);
    if (owner == EntryOwner_)
        return;
    if (!edTasks->text().isEmpty())
        KeptEntries_[EntryOwner_] = edTasks->text();
    const auto kept = KeptEntries_.extract(owner);
    edTasks->setText(kept ? kept.mapped() : QString());
    EntryOwner_ = std::move(owner);
}

// Run by Enter and by focus loss. The test is isHidden, not isVisible: a box that vanishes because
// its page is switched away was not hidden itself, so its text is still stored. If the guard gives
// no order, the box stays open with its text.
void TOrderMemosTab::StoreEnteredMemo()
{
    // Hiding the box after Enter takes the focus from it, and so does a message shown while
    // the memo is added: neither stores the text again.
    if (EntryBusy_ || edTasks->isHidden())
        return;
    const TScopedFlag busy(EntryBusy_);
    TSelectedOrderGuard guard(Window_, MemoAction("Add Memo - "));
    TOrder* order = guard.Order();
    if (!order)
        return;
    CloseEntry();
    const QString text = edTasks->text();
    // A text of blanks only is dropped without a message; any other is stored as typed, outer
    // blanks included.
    if (text.trimmed().isEmpty()) {
        edTasks->clear();
        return;
    }
    const int taskID = AddTask(text, false, order->OrderID);
    // AddTask has said why; the text stays in the box for another try.
    if (taskID < 0)
        return;
    AppendMemoNode({taskID, text, false});
    edTasks->clear();
    SetHasOpenMemos(*order, true);
    guard.MarkChanged();
}

void TOrderMemosTab::AppendMemoNode(const TOrderMemo& Memo)
{
    const TScopedFlag updating(UpdatingList_);
    auto* node = new QTreeWidgetItem(QStringList(Memo.TaskShort));
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    node->setData(MemoColumn, TaskIDRole, Memo.TaskID);
    treeTasklist->addTopLevelItem(node);
    ShowCompletion(node, Memo.Completed);
}

void TOrderMemosTab::ShowCompletion(QTreeWidgetItem* Node, bool Completed)
{
    const TScopedFlag updating(UpdatingList_);
    // Written together with the tick, so it stays behind when the user ticks: for a memo stored as
    // open it is still false, and ShowStoredCompletion unticks the node.
    Node->setData(MemoColumn, StoredCompletedRole, Completed);
    Node->setCheckState(MemoColumn, Completed ? Qt::Checked : Qt::Unchecked);
    Node->setForeground(MemoColumn, Completed
                                        ? CompletedMemoColour
                                        : treeTasklist->palette().color(QPalette::WindowText));
}

void TOrderMemosTab::ShowStoredCompletion(int TaskID)
{
    if (QTreeWidgetItem* node = MemoNode(TaskID))
        ShowCompletion(node, node->data(MemoColumn, StoredCompletedRole).toBool());
}

QTreeWidgetItem* TOrderMemosTab::MemoNode(int TaskID) const
{
    for (int row = 0; row < treeTasklist->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = treeTasklist->topLevelItem(row);
        if (node->data(MemoColumn, TaskIDRole).toInt() == TaskID)
            return node;
    }
    return nullptr;
}

bool TOrderMemosTab::HasOpenMemoNode() const
{
    for (int row = 0; row < treeTasklist->topLevelItemCount(); ++row)
        if (treeTasklist->topLevelItem(row)->checkState(MemoColumn) == Qt::Unchecked)
            return true;
    return false;
}

void TOrderMemosTab::SetHasOpenMemos(TOrder& Order, bool HasOpenMemos)
{
    // An unchanged mark needs no new node image.
    if (Order.HasOpenMemos == HasOpenMemos)
        return;
    Order.HasOpenMemos = HasOpenMemos;
    Window_.UpdateOrderNodeImages(Order);
}
