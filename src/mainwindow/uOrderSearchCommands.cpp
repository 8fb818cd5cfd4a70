/*
 * Starts, ends and guards the search of the order list. The state lives in the window:
 * SearchActive and SearchTerm must be set before a load and cleared before the reload that ends
 * the search, because loads follow them. Every way of ending a search goes through
 * ResetOrderSearch, which also puts the controls back.
 */
#include "uOrderSearchCommands.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"

#include <initializer_list>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

namespace {

// Held untranslated and translated at each use, by Search Now and by Enter in the term box.
const char* const NoTermText = "Please enter a Search Term before Searching.";

// The label and the term box are swapped, so exactly one of them is set to show.
void ShowSearchInForce(TfrmMainQML& Window, bool InForce)
{
    Window.lblSearchTerm->setVisible(InForce);
    Window.tbiCancelSearch->setVisible(InForce);
    Window.txtSearchTerm->setVisible(!InForce);
}

bool AnySearchOptionTicked(const TfrmMainQML& Window)
{
    for (const QAction* option : {Window.tbiSearchSupplierDetails, Window.tbiSearchOrderDetails,
                                  Window.tbiSearchOrderItemDetails, Window.tbiSearchOrderMemos,
                                  Window.tbiSearchOrderEmails})
        if (option->isChecked())
            return true;
    return false;
}

// A new search while one is in force ends that one first, if the user wants it.
bool EndSearchForNewOne(TfrmMainQML& Window)
{
    // Closing the dialog without an answer counts as No, since only mrYes goes on.
    const int answer = ShowMessageDialog(
        TranslateText("A Search is currently in progress.\r\n\r\nWould you like to start a new "
                      "Search?"),
        miQuestion, mbYesNo, &Window);
    if (answer != mrYes)
        return false;
    tbiCancelSearchClick(Window);
    return true;
}

} // namespace

void tbiSearchNowClick(TfrmMainQML& Window)
{
    if (Window.SearchActive && !EndSearchForNewOne(Window))
        return;
    const QString term = Window.txtSearchTerm->text();
    if (term.isEmpty()) {
        ShowMessageBox(TranslateText(NoTermText), &Window);
        return;
    }
    if (!AnySearchOptionTicked(Window)) {
        ShowMessageBox(
            TranslateText("You must select at least 1 Search Option before you can do a Search."),
            &Window);
        return;
    }
    // A search covers orders and quotations alike; the tab's change loads the full list.
    if (Window.OrderTreeTabs->currentIndex() != 0)
        Window.OrderTreeTabs->setCurrentIndex(0);

    // Set only after the tab has changed, so that the load the change causes runs without the new
    // term.
    Window.lblSearchTerm->setText(term);
    Window.SearchTerm = term;
    Window.SearchActive = true;
    ShowSearchInForce(Window, true);
    // Fills Orders, which is tested before the tree is built.
    Window.LoadOrders(false);
    if (Window.Orders.empty()) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to find any Orders that match your "
                                     "Search Term.") +
                           "\r\n\r\n" + TranslateText("The Search will be aborted."),
                       &Window);
        // This already loads the full list again, hence the return before BuildOrderTree.
        tbiCancelSearchClick(Window);
        return;
    }
    Window.BuildOrderTree();
}

void tbiCancelSearchClick(TfrmMainQML& Window)
{
    // Must come first: it shows the term box again so that it can take the focus, and clears the
    // search that the reload would otherwise still apply.
    ResetOrderSearch(Window);
    Window.txtSearchTerm->setFocus();
    Window.ReloadOrders();
}

void txtSearchTermEnter(TfrmMainQML& Window)
{
    if (Window.txtSearchTerm->text().isEmpty()) {
        ShowMessageBox(TranslateText(NoTermText), &Window);
        return;
    }
    // Triggering the action instead of calling the handler means that Enter does nothing while
    // Search Now is disabled.
    Window.tbiSearchNow->trigger();
}

void ResetOrderSearch(TfrmMainQML& Window)
{
    ShowSearchInForce(Window, false);
    Window.txtSearchTerm->clear();
    Window.SearchActive = false;
    Window.SearchTerm.clear();
}

void SetOrderSearchControlsEnabled(TfrmMainQML& Window, bool Enabled)
{
    // The list names QWidget because the controls are of different classes, from which no common
    // type could be deduced.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Window.txtSearchTerm, Window.lblOrderTreeFindFast,
                                         Window.txtOrderTreeFindFast, Window.btnOrderTreeSearch})
        control->setEnabled(Enabled);
    Window.tbiCancelSearch->setEnabled(Enabled);
    // The menu is switched through the action that stands for it in a bar, which disables its
    // button there.
    Window.tbsSearch->menuAction()->setEnabled(Enabled);
}
