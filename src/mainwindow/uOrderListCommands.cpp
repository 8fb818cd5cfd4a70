/*
 * Carries out the commands of the order list. Most of them change a setting on the window and then
 * call ReloadOrders, which loads the list and rebuilds the tree. FindFast loads nothing: it
 * filters and opens the rows already there, with TreeRebuilding set meanwhile, and then handles
 * the resulting selection once.
 */
#include "uOrderListCommands.h"

#include "core/uClasses.h"
#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"
#include "uScopeGuards.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeView>

namespace {
QString Quoted(const QString& Text)
{
    return "\"" + Text + "\"";
}

// Why nothing may be hidden while the sample orders are offered, and how to remove them.
QString SampleOrdersHideRefusal(THiddenOrders Hidden, const QString& SampleItemCaption)
{
    // The button's caption is passed in from the item itself, so the message names it as the user
    // sees it.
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

// The load comes first, because the tree is built from the orders it leaves in the window.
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
    // The items hide although their names say Show: a ticked tbiShowCompletedOrders means hidden,
    // hence the negation that sets ShowCompletedOrders to false.
    const bool completed = Hidden == THiddenOrders::Completed;
    if (completed)
        Window.ShowCompletedOrders = !Window.tbiShowCompletedOrders->isChecked();
    else
        Window.ShowCancelledOrders = !Window.tbiShowCancelledOrders->isChecked();
    if (Window.SampleOrdersCheckbox) {
        ShowMessageBox(SampleOrdersHideRefusal(Hidden, Window.tbiShowSampleOrders->text()),
                       &Window);
        // Overwrites the value set above before the reload, so the load does not see it. Both
        // kinds are reset, not just the one clicked.
        Window.ShowCompletedOrders = true;
        Window.ShowCancelledOrders = true;
        Window.tbiShowCompletedOrders->setChecked(false);
        Window.tbiShowCancelledOrders->setChecked(false);
    }
    ReloadOrders(Window);
}

void SearchOptionClick(TfrmMainQML& Window)
{
    // With no search in force the options do not affect the list, so it is not loaded again.
    if (Window.SearchActive)
        ReloadOrders(Window);
}

void OrderTreeTabsChange(TfrmMainQML& Window, int Index)
{
    if (Index == Window.LastOrderTreeTab)
        return;
    // Recorded before the load, so a repeated signal for the same tab returns at once.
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
    QTreeView* tree = Window.treePurchaseOrders;
    {
        // Filtering and opening rows must not run the selection once per row.
        const TScopedFlag filtering(Window.TreeRebuilding);
        // Painting is off while the rows change, so the tree is drawn once in its final state.
        tree->setUpdatesEnabled(false);
        const QString term = Window.txtOrderTreeFindFast->text().trimmed();
        // Held as an index of the source model, because filtering changes the rows of the proxy;
        // being persistent, it can be mapped back afterwards to see whether the row is still
        // shown.
        const QPersistentModelIndex current =
            Window.OrderListFilter->mapToSource(tree->currentIndex());
        Window.OrderListFilter->SetFindText(term);
        // A row the term leaves out is no longer selected, rather than its neighbour.
        if (current.isValid() && !Window.OrderListFilter->mapFromSource(current).isValid())
            tree->selectionModel()->clear();
        if (term.isEmpty())
            tree->collapseAll();
        else
            tree->expandAll();
        tree->setUpdatesEnabled(true);
    }
    // Placed after the block, where the flag's guard has ended, so the panes follow the final
    // selection in a single call. With nothing selected the general handler runs instead.
    if (tree->selectionModel()->hasSelection())
        Window.treePurchaseOrdersItemSelectedChange(tree->selectionModel()->selectedRows().first());
    else
        Window.treePurchaseOrdersAfterSelectionChange();
}
