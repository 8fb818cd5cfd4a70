#include "uOrderListCommands.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"
#include "uOrderTree.h"
#include "uScopeGuards.h"

#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

namespace {
QString SearchTextOf(const QTreeWidgetItem* Node)
{
    return Node->data(OrderTreeColumn::Name, SearchTextRole).toString().toLower();
}

// The items are searched in the order, whether or not their nodes have been made.
bool AnItemContains(const TOrder* Order, const QString& LoweredTerm)
{
    if (!Order)
        return false;
    for (const auto& item : Order->Items)
        if (item && ItemSearchText(*item).toLower().contains(LoweredTerm))
            return true;
    return false;
}

QString Quoted(const QString& Text)
{
    return "\"" + Text + "\"";
}

// Why nothing may be hidden while the sample orders are offered, and how to remove them.
QString SampleOrdersHideRefusal(THiddenOrders Hidden, const QString& SampleItemCaption)
{
    const char* const refused =
        Hidden == THiddenOrders::Completed
            ? "You cannot hide Completed Orders while you are displaying Sample Orders."
            : "You cannot hide Cancelled Orders while you are displaying Sample Orders.";
    return TranslateText(refused) + "\r\n\r\n" +
           TranslateText("To remove the Sample Orders, uncheck the ") + Quoted(SampleItemCaption) +
           TranslateText(" button above the Orders List on the main interface.") + "\r\n\r\n" +
           TranslateText("If that option is not displayed, select the Tools->Options menu "
                         "option, then uncheck the ") +
           Quoted(TranslateText("Sample Orders")) + TranslateText(" checkbox in the General tab.");
}
} // namespace

void ReloadOrders(TfrmMainQML& Window)
{
    Window.LoadOrders(false);
    Window.BuildOrderTree();
}

void SortItemClick(TfrmMainQML& Window)
{
    ReloadOrders(Window);
}

void HideItemClick(TfrmMainQML& Window, THiddenOrders Hidden)
{
    const bool completed = Hidden == THiddenOrders::Completed;
    if (completed)
        Window.ShowCompletedOrders = !Window.tbiShowCompletedOrders->isChecked();
    else
        Window.ShowCancelledOrders = !Window.tbiShowCancelledOrders->isChecked();
    if (Window.SampleOrdersCheckbox) {
        ShowMessageBox(SampleOrdersHideRefusal(Hidden, Window.tbiShowSampleOrders->text()),
                       &Window);
        Window.ShowCompletedOrders = true;
        Window.ShowCancelledOrders = true;
        Window.tbiShowCompletedOrders->setChecked(false);
        Window.tbiShowCancelledOrders->setChecked(false);
    }
    ReloadOrders(Window);
}

void SearchOptionClick(TfrmMainQML& Window)
{
    if (Window.SearchActive)
        ReloadOrders(Window);
}

void OrderTreeTabsChange(TfrmMainQML& Window, int Index)
{
    if (Index == Window.LastOrderTreeTab)
        return;
    Window.LastOrderTreeTab = Index;
    // No second click on the tabs while the first one's list is loading.
    Window.OrderTreeTabs->setEnabled(false);
    ReloadOrders(Window);
    Window.OrderTreeTabs->setEnabled(true);
}

void OrderTreeFindFast(TfrmMainQML& Window)
{
    if (Window.TreeRebuilding)
        return;
    const TBusyCursor busy;
    QTreeWidget* tree = Window.treePurchaseOrders;
    {
        // Hiding and opening nodes must not run the selection once per node.
        const TScopedFlag filtering(Window.TreeRebuilding);
        tree->setUpdatesEnabled(false);
        const QString term = Window.txtOrderTreeFindFast->text().toLower().trimmed();

        // The texts are searched as the user reads them, without their markup; the amounts
        // are not searched.
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* node = tree->topLevelItem(row);
            const bool shown = term.isEmpty() || SearchTextOf(node).contains(term) ||
                               AnItemContains(Window.OrderOfNode(node), term);
            // Only the orders found open to show their items: their item nodes are made now.
            if (shown && !term.isEmpty())
                Window.EnsureItemNodes(node);
            for (int child = 0; child < node->childCount(); ++child) {
                QTreeWidgetItem* itemNode = node->child(child);
                itemNode->setHidden(!term.isEmpty() && !SearchTextOf(itemNode).contains(term));
            }
            node->setHidden(!shown);
        }
        QTreeWidgetItem* current = tree->currentItem();
        if (current &&
            (current->isHidden() || (current->parent() && current->parent()->isHidden()))) {
            tree->clearSelection();
            tree->setCurrentItem(nullptr);
        }
        if (term.isEmpty())
            tree->collapseAll();
        else
            tree->expandAll();

        tree->setUpdatesEnabled(true);
    }
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty())
        Window.treePurchaseOrdersAfterSelectionChange();
    else
        Window.treePurchaseOrdersItemSelectedChange(selected.first());
}
