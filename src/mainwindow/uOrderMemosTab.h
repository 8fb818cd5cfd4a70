#pragma once

#include <map>
#include <QString>
#include <Qt>
#include <QWidget>
#include <utility>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmMainQML;
class TLinkLabel;
class TOrder;
struct TOrderMemo;

// On a memo node's column 0: the memo's TaskID, and whether the memo is completed as stored
// (the tick shown may differ while a change is being stored).
inline constexpr int TaskIDRole = Qt::UserRole;
inline constexpr int StoredCompletedRole = Qt::UserRole + 1;

// The Memos page of the selected order's detail pane: the order's memos with their tick
// boxes, open ones first, and the entry box that adds one. Adding and ticking each run
// under the shared-database lock; what cannot be stored is reported and not shown as stored.
// Text typed in the box and not stored stays with the order it was typed for.
class TOrderMemosTab : public QWidget {
    Q_OBJECT

public:
    explicit TOrderMemosTab(TfrmMainQML& Window, QWidget* Parent = nullptr);

    // The heading above the list, also its hint.
    void SetHeading(const QString& Text);

    // Fills the list with the memos of the order OrderID as stored. When one is open, the
    // current order (of that key) is marked as having open memos; the mark is never cleared
    // here. A failed read is reported ("An error occurred while loading the Memos."), the
    // memos read before it staying listed.
    void LoadOrderMemos(int OrderID);
    void ClearMemoList();
    // The list shown and enabled, the link shown and the entry box hidden.
    void LayoutMemosTab();

    // The link opens the entry box for the selected order, holding what was typed there
    // before and not stored, else empty.
    void lblTasksClick();
    // Enter (Return or the keypad's Enter) stores the box's text as a new memo; other keys
    // do nothing here.
    void edTasksKeyDown(int Key);
    // Leaving the open box stores its text too.
    void edTasksExit();
    // The user ticked or unticked Node: the memo is stored completed or reopened, dated now.
    // When that cannot be stored the node shows the stored state again.
    void treeTasklistItemChecked(QTreeWidgetItem* Node);

    QLabel* lblMemosOrderDetails = nullptr;
    QWidget* panMemosEntry = nullptr;
    TLinkLabel* lblTasks = nullptr;
    QLineEdit* edTasks = nullptr;
    QTreeWidget* treeTasklist = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // An order, by its key in the database of the time: another database's orders share keys.
    using TEntryOwner = std::pair<QString, int>;

    void CloseEntry();
    // The box takes the text kept for the order, or none, and keeps the text it held for
    // its former order.
    void HoldEntryFor(int OrderID);
    void StoreEnteredMemo();
    void AppendMemoNode(const TOrderMemo& Memo);
    // Node shows the memo as stored: completed (ticked, grey) or open.
    void ShowCompletion(QTreeWidgetItem* Node, bool Completed);
    // The node of the memo, if still listed, shows its stored state again.
    void ShowStoredCompletion(int TaskID);
    QTreeWidgetItem* MemoNode(int TaskID) const;
    bool HasOpenMemoNode() const;
    // Marks Order as having open memos or not; its node's memo image follows a change.
    void SetHasOpenMemos(TOrder& Order, bool HasOpenMemos);

    TfrmMainQML& Window_;
    // Set while the list is filled or a node is changed by the tab itself: the tick
    // handler does nothing meanwhile.
    bool UpdatingList_ = false;
    // Set while a memo is being added.
    bool EntryBusy_ = false;
    // The order whose text the box holds, shown or hidden, and the texts not stored of
    // other orders; for this run only.
    TEntryOwner EntryOwner_{QString(), -1};
    std::map<TEntryOwner, QString> KeptEntries_;
};
