// The menus of the main window: their items, captions, check marks and enabled state.

#include "CaptionText.h"
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "maintenance/uBackupDB.h"
#include "QuillmarkVersion.h"
#include "uActImportCommand.h"
#include "uActivityCommands.h"
#include "uActLink.h"
#include "uArchiveCommands.h"
#include "uAuditLogCommand.h"
#include "uCustomerCommands.h"
#include "uCustomerListPane.h"
#include "uDatabaseBackupCommands.h"
#include "uEmailCommands.h"
#include "uExportCommands.h"
#include "uHelpCommands.h"
#include "uImportCommands.h"
#include "uInformationCommands.h"
#include "uLanguageSelection.h"
#include "uMain.h"
#include "uOptionsCommand.h"
#include "uOrderDocumentCommands.h"
#include "uOrderListCommands.h"
#include "uOrderPartEditCommands.h"
#include "uOrderStatusCommands.h"
#include "uOrderTreePopup.h"
#include "uOrderWizardCommands.h"
#include "uProductCommands.h"
#include "uQuickBooksExport.h"
#include "uReferenceCommands.h"
#include "uReportCommands.h"
#include "uSampleOrdersItem.h"
#include "uSupportCommands.h"
#include "uTeamWorkingCommand.h"
#include "uWebUpdateCommand.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>

namespace {
// An item created without its command keeps this property and stays disabled until the
// command exists.
constexpr char PendingProperty[] = "commandPending";

// EnableCommands: items and controls that need a database.
const QStringList DatabaseCommands = {"tbsOrders",
                                      "tbsCustomers",
                                      "tbsProducts",
                                      "tbiSalesReport",
                                      "tbiEditCustomerOrderBasics1",
                                      "tbiEditCustomerOrderOrderItems1",
                                      "tbiEditCustomerOrderProgressChart1",
                                      "tbiEditCustomerOrderBasics2",
                                      "tbiEditCustomerOrderOrderItems2",
                                      "tbiEditCustomerOrderProgressChart2",
                                      "tbiSelectCustomer1",
                                      "tbiSelectCustomer2",
                                      "tbiEditCustomer1",
                                      "tbiCustomer",
                                      "tbiDeleteOrderPopup",
                                      "tbsEditOrderPopup",
                                      "tbiCopyOrder",
                                      "tbiCancelOrder",
                                      "tbiRestoreOrder",
                                      "tbiSentEmailLog2",
                                      "tbiTeamWorkingWizard",
                                      "tbsManage",
                                      "tbsReports",
                                      "tbsToolbarReports",
                                      "tbiMenuNewOrder",
                                      "tbsMenuEditOrder",
                                      "tbsMenuSort",
                                      "tbsMenuEmailOrder",
                                      "tbsMenuViewOrder",
                                      "tbsMenuPrintOrder",
                                      "tbsRightMenuViewOrder",
                                      "tbsRightMenuPrintOrder",
                                      "tbiOrderUpdateRequest",
                                      "tbiPrintSetup",
                                      "tbiAuditLog",
                                      "tbsActivities",
                                      "tbsMenuActivities",
                                      "tbiNewQuote",
                                      "tbiConvertQuoteToOrder",
                                      "tbiOrderOnHold",
                                      "tbiRemoveOrderOnHold",
                                      "tbiShowCompletedOrders",
                                      "tbiShowCancelledOrders",
                                      "tbsToolbarManage",
                                      "edTasks",
                                      "treeTasklist",
                                      "treeContactList",
                                      "OrderTreeTabs",
                                      "tbOrdersList",
                                      "tbSearchOrdersList",
                                      "pgcInfo",
                                      "pgcOrderSummary"};

// EnableCommands: items that change data, off while an archived database is open.
const QStringList EditingCommands = {"tbiNewQuote",
                                     "tbiMenuNewOrder",
                                     "tbsMenuEditOrder",
                                     "tbiArchiveDatabase",
                                     "tbiDatabaseBackup",
                                     "tbiDatabaseRestore",
                                     "tbiRestoreLastDatabaseBackup",
                                     "tbiNewQuoteRequest",
                                     "tbiAddOrder",
                                     "tbiEditOrder",
                                     "tbiConvertQuotationToCustomerOrder",
                                     "tbiCopyOrder1",
                                     "tbiCancelOrder2",
                                     "tbiRestoreOrder2",
                                     "tbiMenuOrderOnHold",
                                     "tbiMenuRemoveOrderOnHold",
                                     "tbiDeleteOrder",
                                     "tbiImportSuppliersFromACT",
                                     "tbiImport",
                                     "tbiImportProducts",
                                     "tbiTeamWorkingWizard",
                                     "tbsEditOrderPopup",
                                     "tbiConvertQuoteToOrder",
                                     "tbiCopyOrder",
                                     "tbiCancelOrder",
                                     "tbiRestoreOrder",
                                     "tbiOrderOnHold",
                                     "tbiRemoveOrderOnHold",
                                     "tbiDeleteOrderPopup"};

// One row of the sort menu: the object name under which the action can be looked up, and the
// caption it is created with. Both point to string literals, so copying a row is cheap and nothing
// has to be freed.
struct TSortItem {
    const char* Name;
    const char* Caption;
};
// In the order of the SortOrder values.
const TSortItem SortItemList[8] = {
    {"tbiMostRecentEntryAtTop", "Most Recent Entry at Top"},
    {"tbiMostOverdueOrderAtTop", "Most Overdue at Top"},
    {"tbiSortSupplier", "Sort by Customer (A-Z)"},
    {"tbiSortOrderDescription", "Sort by Order Description (A-Z)"},
    {"tbiSortOrderThenQuote", "Sort by Customer Order then Quotation"},
    {"tbiSortCustomerOrderNo", "Sort by Customer Order Number then Quotation Number"},
    {"tbiSortQuoteNoThenCustomerNo", "Sort by Quotation Number then Customer Order Number"},
    {"tbiSortUnpaidThenMostRecentEntry", "Sort by Unpaid then Most Recent Entry at Top"},
};
} // namespace

// Creates an action owned by the window, whichever menu shows it. That ownership lets MenuItem
// find it by name, lets one action sit in several menus, and keeps it alive when a menu drops it.
// Names must therefore be unique among the window's actions, or a lookup may return the wrong one.
// The action is returned so that the caller can go on to make it checkable, hidden or disabled.
QAction* TfrmMainQML::AddItem(QMenu* Menu, const QString& Name, const QString& Caption,
                              std::function<void()> Handler)
{
    auto* item = new QAction(Caption, this);
    item->setObjectName(Name);
    // A null menu is allowed: the action then exists only as a named child of the window until
    // some other code places it, as with the toolbar items.
    if (Menu)
        Menu->addAction(item);
    // An empty std::function tests false, so passing no handler is how a caller declares an item
    // that has no command.
    if (Handler) {
        // The signal's checked argument is dropped, so a handler that needs the tick has to read
        // it from the action. The function object is moved into the connection and lives as long
        // as that does.
        connect(item, &QAction::triggered, this, [Handler = std::move(Handler)] { Handler(); });
    } else {
        // Disabling the action is not enough by itself, because EnableCommands may later switch on
        // items by name. It reads this property and keeps such an item off.
        item->setProperty(PendingProperty, true);
        item->setEnabled(false);
    }
    return item;
}

// Adds a submenu to the given menu or, when Parent is null, a new top-level menu at the end of the
// menu bar. The order of these calls is thus the order the user sees.
QMenu* TfrmMainQML::AddSubmenu(QMenu* Parent, const QString& Name, const QString& Caption)
{
    QMenu* menu = Parent ? Parent->addMenu(Caption) : menuBar()->addMenu(Caption);
    menu->setObjectName(Name);
    // A menu appears in its parent through its own action. Giving that action the same name lets
    // MenuItem find it, so EnableCommands can switch off a whole submenu through a name such as
    // tbsOrders. The two objects differ in type, so the shared name is not ambiguous in a typed
    // search.
    menu->menuAction()->setObjectName(Name);
    return menu;
}

// Searches all descendants of the window, not just its direct children, which is needed because a
// submenu's action belongs to its QMenu. The result is null for an unknown name; callers that use
// it unchecked rely on CreateMenus having run.
QAction* TfrmMainQML::MenuItem(const QString& Name) const
{
    return findChild<QAction*>(Name);
}

// Builds every action and menu, and connects them to their commands. Call it once, since a second
// call would create duplicate names, and before the methods below that use the stored action
// pointers. The order tree and the customer list pane must already exist, because their context
// menu signals are connected at the end. Captions given here are starting values; some are
// replaced later by the Update methods.
void TfrmMainQML::CreateMenus()
{
    // File
    QMenu* file = AddSubmenu(nullptr, "tbsFile", "&File");
    QMenu* database = AddSubmenu(file, "tbsDatabase", "Database");
    AddItem(database, "tbiDatabaseBackup", "Backup your Database...",
            [this] { tbiDatabaseBackupClick(*this); });
    AddItem(database, "tbiDatabaseRestore", "Restore your last Manual Database Backup...",
            [this] { tbiDatabaseRestoreClick(*this); });
    AddItem(database, "tbiRestoreLastDatabaseBackup",
            "Restore your last Automatic Database Backup...",
            [this] { RestoreLastDatabaseBackup(*this); });
    database->addSeparator();
    AddItem(database, "tbiDatabaseExport", "Export your Database...",
            [this] { tbiDatabaseExportClick(*this); });
    AddItem(database, "tbiArchiveDatabase", "Archive your Database...",
            [this] { tbiArchiveDatabaseClick(*this); });
    AddItem(database, "tbiOpenArchivedDatabase", "Open Archived Database...",
            [this] { tbiOpenArchivedDatabaseClick(*this); });
    // Enabled only while an archive is open.
    AddItem(database, "tbiCloseArchivedDatabase", "Close Archived Database...", [this] {
        tbiCloseArchivedDatabaseClick(*this);
    })->setEnabled(false);
    database->addSeparator();
    AddItem(database, "tbiTeamWorkingWizard", "Networking and Sharing Wizard...",
            [this] { tbiTeamWorkingWizardClick(*this); });
    AddItem(database, "tbiRefreshDatabase", "Refresh Database", [this] { ReloadOrders(); });
    AddItem(file, "tbiArchiveOrderPDF", "Archive old Quotation and Customer Order PDFs...",
            [this] { tbiArchiveOrderPDFClick(); });
    AddItem(file, "tbiPrintSetup", "Print Setup...", [this] { tbiPrintSetupClick(*this); });
    file->addSeparator();
    // Closing goes through the window's normal close event, so leaving by the menu and by the
    // title bar take the same path.
    AddItem(file, "tbiExit", "E&xit", [this] { close(); });

    // Orders
    QMenu* orders = AddSubmenu(nullptr, "tbsOrders", "&Orders");
    AddItem(orders, "tbiAddOrder", "New Customer Order...", [this] { tbiAddOrderClick(*this); });
    AddItem(orders, "tbiNewQuoteRequest", "New Quotation...", [this] { tbiNewQuoteClick(*this); });
    orders->addSeparator();
    // The submenu has its own entry in both command lists. With an archive open its action is
    // disabled, which also puts the items inside out of reach, including those such as
    // tbiEditCustomerOrderBasics1 that are not in EditingCommands themselves.
    QMenu* edit = AddSubmenu(orders, "tbsMenuEditOrder", "Edit");
    AddItem(edit, "tbiEditOrder", "Edit Order...", [this] { tbiEditOrderClick(*this); });
    AddItem(edit, "tbiEditCustomerOrderBasics1", "Edit Basics...",
            [this] { tbiEditCustomerOrderBasicsClick(*this); });
    AddItem(edit, "tbiEditCustomerOrderOrderItems1", "Edit Items...",
            [this] { tbiEditCustomerOrderOrderItemsClick(*this); });
    AddItem(edit, "tbiEditCustomerOrderProgressChart1", "Edit Progress Chart...",
            [this] { tbiEditCustomerOrderProgressChartClick(*this); });
    AddItem(edit, "tbiSelectCustomer1", "Select Customer...",
            [this] { tbiSelectCustomerClick(*this); });
    AddItem(edit, "tbiEditCustomer1", "Edit Customer Details...",
            [this] { tbiCustomerClick(*this); });
    AddItem(orders, "tbiCopyOrder1", "Copy...", [this] { tbiCopyOrderClick(*this); });
    AddItem(orders, "tbiConvertQuotationToCustomerOrder", "Convert to Customer Order...",
            [this] { tbiConvertQuoteToOrderClick(*this); });
    AddItem(orders, "tbiCancelOrder2", "Cancel...", [this] { tbiCancelOrderClick(*this); });
    AddItem(orders, "tbiRestoreOrder2", "Restore this Order...",
            [this] { tbiRestoreOrderClick(*this); });
    AddItem(orders, "tbiMenuOrderOnHold", "Place On-Hold...",
            [this] { tbiOrderOnHoldClick(*this); });
    AddItem(orders, "tbiMenuRemoveOrderOnHold", "Remove from On-Hold...",
            [this] { tbiRemoveOrderOnHoldClick(*this); });
    AddItem(orders, "tbiDeleteOrder", "Delete...", [this] { tbiDeleteOrderClick(*this); });
    orders->addSeparator();
    QMenu* view = AddSubmenu(orders, "tbsMenuViewOrder", "View");
    QMenu* print = AddSubmenu(orders, "tbsMenuPrintOrder", "Print");
    // Array slots count from 0 but names and command arguments count from 1: slot 0 is
    // tbiMenuViewOrder1 and calls its command with 1. The lambdas capture n by value because the
    // loop variable is gone by the time of a click. UpdateViewPrintMenuCaptions later replaces the
    // plain captions with the document titles.
    for (int n = 0; n < 3; ++n) {
        const QString number = QString::number(n + 1);
        tbiMenuViewOrder[n] = AddItem(view, "tbiMenuViewOrder" + number, "View...",
                                      [this, n] { tbiMenuViewOrderClick(*this, n + 1); });
        tbiMenuPrintOrder[n] = AddItem(print, "tbiMenuPrintOrder" + number, "Print...",
                                       [this, n] { tbiMenuPrintOrderClick(*this, n + 1); });
    }
    QMenu* email = AddSubmenu(orders, "tbsMenuEmailOrder", "Email");
    AddItem(email, "TBItem8", "E-mail an Update Request...",
            [this] { tbiOrderStatusEmailClick(*this); });
    AddItem(email, "tbiSentEmailLog", "Show Sent Email Log...",
            [this] { tbiSentEmailLogClick(*this); });
    AddItem(email, "TBItem3", "Show Sent Emails Log for all Quotes/Orders...",
            [this] { ShowAllSentEmails(*this); });
    QMenu* activities = AddSubmenu(orders, "tbsMenuActivities", "Activities");
    AddItem(activities, "tbiMenuManageActivities", "Manage Activities...",
            [this] { tbiManageActivitiesClick(*this); });
    AddItem(activities, "tbiMenuAddActivity", "Add a new Activity...",
            [this] { tbiAddActivityClick(*this); });
    // Runs the same command as TBItem3 in the Email submenu. It is a separate action because the
    // caption differs and each name may be used only once.
    AddItem(orders, "TBItem2", "Show Sent Emails Log for all Quotations/Orders...",
            [this] { ShowAllSentEmails(*this); });

    // The order list's items sit on its toolbars (uOrderListToolbars), in no menu of the bar.
    const auto toolbarMenu = [this](const char* Name, const char* Caption) {
        // AddSubmenu would put a menu without a parent menu on the menu bar, so these are built by
        // hand. They follow the same naming rule, menu and action alike, so that EnableCommands
        // can reach tbsMenuSort.
        auto* menu = new QMenu(Caption, this);
        menu->setObjectName(Name);
        menu->menuAction()->setObjectName(Name);
        return menu;
    };
    tbsMenuSort = toolbarMenu("tbsMenuSort", "Sort By...");
    // A QActionGroup is exclusive by default: ticking one sort order unticks the previous one, so
    // no code here has to clear the old tick.
    auto* sortGroup = new QActionGroup(this);
    // The loop index is the SortOrder value, so SortItems[3] is the sort by order description.
    // ApplySettingsToMenus indexes the array by the setting; moving a row in SortItemList would
    // change what a saved value means.
    for (int value = 0; value < 8; ++value) {
        SortItems[value] = AddItem(tbsMenuSort, SortItemList[value].Name,
                                   SortItemList[value].Caption, [this] { SortItemClick(*this); });
        SortItems[value]->setCheckable(true);
        sortGroup->addAction(SortItems[value]);
    }
    // Gives the group a tick before the settings are applied. It also remains the choice if the
    // saved value is out of range. setChecked does not emit triggered, so SortItemClick does not
    // run here.
    SortItems[0]->setChecked(true);
    // Where a search looks; each item ticks or unticks itself.
    tbsSearch = toolbarMenu("tbsSearch", "Full Search");
    // These options belong to no action group, so any combination can be ticked. Each starts
    // ticked, and setting that tick from code does not start SearchOptionClick, which is connected
    // to triggered.
    const auto searchOption = [this](const char* Name, const char* Caption) {
        QAction* item = AddItem(tbsSearch, Name, Caption, [this] { SearchOptionClick(*this); });
        item->setCheckable(true);
        item->setChecked(true);
        return item;
    };
    tbiSearchSupplierDetails =
        searchOption("tbiSearchSupplierDetails", "Include Supplier Details in Search");
    tbiSearchOrderDetails = searchOption("tbiSearchOrderDetails", "Include Details in Search");
    tbiSearchOrderItemDetails =
        searchOption("tbiSearchOrderItemDetails", "Include Item Details in Search");
    tbiSearchOrderMemos = searchOption("tbiSearchOrderMemos", "Include Memo Details in Search");
    tbiSearchOrderEmails = searchOption("tbiSearchOrderEmails", "Include E-mail Details in Search");
    // The caption says the opposite of the name: a tick means completed orders are hidden. The
    // tick is therefore the inverse of ShowCompletedOrders, and the same holds for the cancelled
    // item below. Neither gets a menu here.
    tbiShowCompletedOrders = AddItem(nullptr, "tbiShowCompletedOrders", "Hide Completed",
                                     [this] { HideItemClick(*this, THiddenOrders::Completed); });
    tbiShowCancelledOrders = AddItem(nullptr, "tbiShowCancelledOrders", "Hide Cancelled",
                                     [this] { HideItemClick(*this, THiddenOrders::Cancelled); });
    tbiShowCompletedOrders->setCheckable(true);
    tbiShowCancelledOrders->setCheckable(true);
    tbiShowSampleOrders = AddItem(nullptr, "tbiShowSampleOrders", "View Sample Orders",
                                  [this] { tbiShowSampleOrdersClick(*this); });
    tbiShowSampleOrders->setCheckable(true);

    // Customers and products; the management items are shared with the Administration menu.
    QMenu* customers = AddSubmenu(nullptr, "tbsCustomers", "&Customers");
    // The pointer is kept for two later uses: the same action is added to the Administration menu,
    // and the customer list's context menu triggers it.
    QAction* manageCustomers = AddItem(customers, "tbiManageCustomers", "Manage Customers...",
                                       [this] { tbiManageCustomersClick(*this); });
    AddItem(customers, "tbiImport", "Import Customers from .CSV...",
            [this] { tbiImportClick(*this); });
    AddItem(customers, "tbiImportSuppliersFromACT", "Import Customers from ACT!...",
            [this] { tbiImportSuppliersFromACTClick(*this); });
    AddItem(customers, "tbiCustomerList", "Customer List", [this] { tbiCustomerListClick(this); });
    QMenu* products = AddSubmenu(nullptr, "tbsProducts", "&Products");
    QAction* manageProducts = AddItem(products, "tbiManageProducts", "Manage Products...",
                                      [this] { tbiManageProductsClick(*this); });
    QAction* manageCategories = AddItem(products, "tbiManageCategories", "Manage Categories...",
                                        [this] { tbiManageCategoriesClick(*this); });
    AddItem(products, "tbiImportProducts", "Import Products...",
            [this] { tbiImportProductsClick(*this); });
    QMenu* manage = AddSubmenu(nullptr, "tbsManage", "&Administration");
    // Adding an existing action to a second menu neither copies it nor changes its owner. Caption,
    // enabled state and handler stay common to both places, so a change made to one shows in the
    // other.
    manage->addAction(manageCustomers);
    manage->addAction(manageProducts);
    manage->addSeparator();
    AddItem(manage, "tbiManageAuthorisers", "Manage Authorisers...",
            [this] { tbiManageAuthorisersClick(*this); });
    manage->addAction(manageCategories);
    AddItem(manage, "tbiManageCurrencies", "Manage Currencies...",
            [this] { tbiManageCurrenciesClick(*this); });
    AddItem(manage, "tbiManageDeliveryCharges", "Manage Delivery Charges...",
            [this] { tbiManageDeliveryChargesClick(*this); });
    AddItem(manage, "tbiManageCarriers", "Manage Delivery Method...",
            [this] { tbiManageCarriersClick(*this); });
    AddItem(manage, "tbiManageDepartmentCode", "Manage Department/Project Codes...",
            [this] { tbiManageDepartmentCodeClick(*this); });
    AddItem(manage, "tbiManagePaymentMethods", "Manage Payment Methods...",
            [this] { tbiManagePaymentMethodsClick(*this); });
    AddItem(manage, "tbiManageOrderTemplates", "Manage Progress Charts...",
            [this] { tbiManageOrderTemplatesClick(*this); });

    // Reports
    QMenu* reports = AddSubmenu(nullptr, "tbsReports", "&Reports");
    QMenu* customerOrders = AddSubmenu(reports, "tbsReportsCustomerOrders", "Customer Orders");
    QMenu* quotations = AddSubmenu(reports, "tbsReportsQuotations", "Quotations");
    // The report items come from a table, and each row's Kind.Quotations flag picks its submenu.
    // The handler keeps a reference to the row instead of a copy, so the list behind
    // ReportCommands must live at least as long as these actions and must not be reallocated.
    for (const TReportCommand& command : ReportCommands())
        AddItem(command.Kind.Quotations ? quotations : customerOrders, command.Item,
                command.Caption, [this, &command] { RunReportCommand(*this, command); });

    // Tools
    QMenu* tools = AddSubmenu(nullptr, "tbsTools", "&Tools");
    AddItem(tools, "tbiOptions", "Options...", [this] { tbiOptionsClick(*this); });
    QMenu* accounts = AddSubmenu(tools, "menuEmailAccount", "Email Account");
    auto* accountGroup = new QActionGroup(this);
    for (int n = 0; n < 3; ++n) {
        // Choosing the account in use again does nothing.
        tbiEmailAccount[n] =
            AddItem(accounts, "tbiEmailAccount" + QString::number(n + 1),
                    TranslateText("Account") + " " + QString::number(n + 1), [this, n] {
                        // An exclusive group keeps the tick on the chosen item when it is clicked
                        // again, but Qt still emits triggered. Without this test a repeated click
                        // would select the same account anew. Slot 0 stands for account 1, hence n
                        // + 1.
                        if (CurrentEmailAccount != n + 1)
                            SelectEmailAccount(EmailAccountMenu(), n + 1, false);
                    });
        // Being checkable and in one exclusive group, the three items can show at most one account
        // as ticked. No tick is set here.
        tbiEmailAccount[n]->setCheckable(true);
        accountGroup->addAction(tbiEmailAccount[n]);
    }
    AddItem(tools, "tbiSelectLanguage", "Select Language...",
            [this] { tbiSelectLanguageClick(*this); });
    AddItem(tools, "tbiAuditLog", "Show Audit Log...", [] { tbiAuditLogClick(); });
    AddItem(tools, "tbiRegAct", "Re-register ACT! Link", [this] { tbiRegActClick(*this); });
    AddItem(tools, "tbiDeRegAct", "De-register ACT! Link", [this] { tbiDeRegActClick(*this); });

    // Help
    QMenu* help = AddSubmenu(nullptr, "tbsHelp", "&Help");
    AddItem(help, "tbiHelpContents", "Contents...", [this] { ShowHelpFile(this); });
    AddItem(help, "tbiTutorial", "Tutorial...", [this] { ShowTutorialForm(*this); });
    AddItem(help, "tbiTipOfTheDay", "Tip of the Day...", [this] { ShowTipsForm(*this); });
    help->addSeparator();
    AddItem(help, "tbiSupport", "Contact Support", [this] { tbiSupportClick(this); });
    AddItem(help, "tbiSupportInformation", "Send Info to Support...",
            [] { tbiSupportInformationClick(); });
    AddItem(help, "tbiEmailOrdersDatabase", "Send Database to Support...",
            [this] { tbiEmailOrdersDatabaseClick(*this); });
    // The target action is created further down in this method. That works because the name is
    // looked up at the click and not while the menu is being built.
    AddItem(help, "tbiMenuIdeas", "Ideas...",
            [this] { MenuItem("tbiMenuFeatureRequest")->trigger(); });
    // Only a build that names the product's web site offers it.
    const QString website = QString::fromUtf8(ProgramWebsite);
    // With an empty address the handler is an empty function, so AddItem marks the item as pending
    // and disables it; it stays in the menu, greyed out. The explicit std::function type is needed
    // because the two branches of the conditional would otherwise have no common type.
    AddItem(
        help, "tbiTarnwellWebsite", "PROGRAM_NAME Website",
        website.isEmpty() ? std::function<void()>()
                          : [this, website] { tbiTarnwellWebsiteClick(website, this); });
    // The Help item and the toolbar item both call through this member at the time of the click,
    // so assigning another function to it changes what both of them do. It must not be empty when
    // either is clicked, as calling an empty std::function throws.
    ShowWebUpdate = [this] {
        tbiWebUpdateClick(*this);
    };
    AddItem(help, "tbiWebUpdate", "Web Update...", [this] { ShowWebUpdate(); });
    help->addSeparator();
    AddItem(help, "tbiAbout", "About...", [this] { ShowAboutBox(*this); });

    // The main toolbar's own items (uMainToolbar places them).
    AddItem(nullptr, "tbiMenuNewOrder", "New Order",
            [this] { MenuItem("tbiAddOrder")->trigger(); });
    // Shares its command with tbiNewQuoteRequest in the Orders menu, but has its own name and a
    // shorter caption for the toolbar.
    AddItem(nullptr, "tbiNewQuote", "New Quote", [this] { tbiNewQuoteClick(*this); });
    AddItem(nullptr, "tbiMenuFeatureRequest", "Ideas", [this] { SendIdeasEmail(*this); });
    AddItem(nullptr, "tbiMenuWebUpdate", "Update", [this] { ShowWebUpdate(); });

    // Shown only while an archived database is open.
    QAction* archived = AddItem(help, "tbiArchivedDatabaseOpen", "Archived Database", [this] {
        tbiCloseArchivedDatabaseClick(*this);
        // A click toggles the tick; the item is always ticked.
        MenuItem("tbiArchivedDatabaseOpen")->setChecked(true);
    });
    archived->setCheckable(true);
    // Sets the permanent tick without running the handler, since only a user's click or trigger()
    // emits triggered, and the handler would close the archive.
    archived->setChecked(true);
    QFont bold = archived->font();
    bold.setBold(true);
    archived->setFont(bold);
    // Hidden from the start, as no archive is open while the menus are being built.
    archived->setVisible(false);
    // AddItem placed the action in the Help menu; here it moves to the bar itself, where it stands
    // after Help as a directly clickable entry. Removing it from Help only takes it off that menu:
    // the window still owns it, so the pointer and the name stay valid.
    menuBar()->addAction(archived);
    help->removeAction(archived);

    // The order list's context menu.
    popupmenuCustomerTree = new QMenu(this);
    popupmenuCustomerTree->setObjectName("popupmenuCustomerTree");
    // The popup has its own actions for commands that the Orders menu also offers, as
    // tbiEditCustomerOrderBasics2 does beside tbiEditCustomerOrderBasics1. Both call the same
    // function, but enabling one does not affect the other, so each has to be handled by name.
    QMenu* editPopup = AddSubmenu(popupmenuCustomerTree, "tbsEditOrderPopup", "Edit");
    AddItem(editPopup, "tbiEditCustomerOrderBasics2", "Edit Basics...",
            [this] { tbiEditCustomerOrderBasicsClick(*this); });
    AddItem(editPopup, "tbiEditCustomerOrderOrderItems2", "Edit Items...",
            [this] { tbiEditCustomerOrderOrderItemsClick(*this); });
    AddItem(editPopup, "tbiEditCustomerOrderProgressChart2", "Edit Progress Chart...",
            [this] { tbiEditCustomerOrderProgressChartClick(*this); });
    AddItem(editPopup, "tbiSelectCustomer2", "Select Customer...",
            [this] { tbiSelectCustomerClick(*this); });
    AddItem(editPopup, "tbiCustomer", "Edit Customer Details...",
            [this] { tbiCustomerClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiCopyOrder", "Copy...", [this] { tbiCopyOrderClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiConvertQuoteToOrder", "Convert to Customer Order...",
            [this] { tbiConvertQuoteToOrderClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiCancelOrder", "Cancel...",
            [this] { tbiCancelOrderClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiRestoreOrder", "Restore this Order...",
            [this] { tbiRestoreOrderClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiOrderOnHold", "Place On-Hold...",
            [this] { tbiOrderOnHoldClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiRemoveOrderOnHold", "Remove from On-Hold...",
            [this] { tbiRemoveOrderOnHoldClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiDeleteOrderPopup", "Delete...",
            [this] { tbiDeleteOrderClick(*this); });
    popupmenuCustomerTree->addSeparator();
    QMenu* viewPopup = AddSubmenu(popupmenuCustomerTree, "tbsRightMenuViewOrder", "View");
    QMenu* printPopup = AddSubmenu(popupmenuCustomerTree, "tbsRightMenuPrintOrder", "Print");
    // A second set of three with the same numbering as in the Orders menu. Both sets are kept in
    // step by UpdateViewPrintMenuCaptions, which must be given any further set as well.
    for (int n = 0; n < 3; ++n) {
        const QString number = QString::number(n + 1);
        tbiPopupViewOrder[n] = AddItem(viewPopup, "tbsRightMenuViewOrder" + number, "View...",
                                       [this, n] { tbiMenuViewOrderClick(*this, n + 1); });
        tbiPopupPrintOrder[n] = AddItem(printPopup, "tbsRightMenuPrintOrder" + number, "Print...",
                                        [this, n] { tbiMenuPrintOrderClick(*this, n + 1); });
    }
    AddItem(popupmenuCustomerTree, "tbiOrderUpdateRequest", "Email an Update Request",
            [this] { tbiOrderStatusEmailClick(*this); });
    AddItem(popupmenuCustomerTree, "tbiSentEmailLog2", "Show Sent Emails Log...",
            [this] { tbiSentEmailLogClick(*this); });
    popupmenuCustomerTree->addSeparator();
    // Hidden: the export is reached only where a caller runs it.
    AddItem(popupmenuCustomerTree, "tbiExportOrderQuickbooks", "Export to QuickBooks...", [this] {
        tbiExportOrderQuickbooksClick(*this);
    })->setVisible(false);
    // The Orders menu shares the popup's on-hold rule, so its items are never left as an
    // earlier popup set them.
    for (QMenu* menu : {popupmenuCustomerTree, orders})
        connect(menu, &QMenu::aboutToShow, this, [this] { popupmenuCustomerTreePopup(*this); });
    // Qt emits this signal only if the tree's context menu policy is CustomContextMenu, which is
    // not set in this method.
    connect(treePurchaseOrders, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Point) {
                // For a scrolling view the point is relative to the viewport, not the outer
                // widget. Mapping it from the tree itself would shift the menu by the frame and
                // header. popup returns at once and does not wait for a choice.
                popupmenuCustomerTree->popup(treePurchaseOrders->viewport()->mapToGlobal(Point));
            });

    // The customer list's context menu.
    popupmenuContactsList = new QMenu(this);
    popupmenuContactsList->setObjectName("popupmenuContactsList");
    // Goes through the shared action instead of calling the command directly, so the Customers
    // menu, the Administration menu and this popup all lead to one handler. The captured pointer
    // stays valid because the window owns both actions.
    AddItem(popupmenuContactsList, "tbiContactsManageSuppliers", "Manage Customers...",
            [manageCustomers] { manageCustomers->trigger(); });
    AddItem(popupmenuContactsList, "tbiContactsEmailSupplier", "Email this Customer...",
            [this] { tbiContactsEmailSupplierClick(*this); });
    AddItem(popupmenuContactsList, "tbiContactsEditSupplierDetails",
            "Edit this Customer's Details...",
            [this] { tbiContactsEditSupplierDetailsClick(*this); });
    // The pane is read here, so it must have been created with its tree before the menus are
    // built.
    QTreeWidget* contacts = tabCustomerList->treeContactList;
    connect(contacts, &QWidget::customContextMenuRequested, this,
            [this, contacts](const QPoint& Point) {
                popupmenuContactsList->popup(contacts->viewport()->mapToGlobal(Point));
            });
}

// Switches the named items and controls on or off in two passes. Names in neither list, such as
// tbiOptions or tbiCloseArchivedDatabase, are left as they are. It should be called again whenever
// ArchivedDatabaseOpen changes, since the flag is read only here, during the call.
void TfrmMainQML::EnableCommands(bool Enable)
{
    // Looks for an action first and for a widget only if there is none. A submenu matches as an
    // action, so its entry in the parent menu is what gets switched.
    const auto apply = [this](const QString& Name, bool State) {
        if (QAction* item = MenuItem(Name)) {
            // An item that never had the property yields an invalid variant, which converts to
            // false, so only items created without a handler are held back.
            item->setEnabled(State && !item->property(PendingProperty).toBool());
            return;
        }
        // Controls of panes that are not built yet are simply not found.
        if (auto* control = findChild<QWidget*>(Name))
            control->setEnabled(State);
    };
    // This pass must come first, because several names are in both lists and the last call wins.
    // With Enable true and an archive open, tbiCopyOrder is switched on here and off again by the
    // next pass, while tbiSentEmailLog2, listed only here, stays on.
    for (const QString& name : DatabaseCommands)
        apply(name, Enable);
    // Items found only in this list, such as tbiDatabaseBackup, also depend on Enable: they are on
    // only with a database and no archive open.
    for (const QString& name : EditingCommands)
        apply(name, Enable && !ArchivedDatabaseOpen);
}

// Renames the view and print items in both menus after the documents of the current order. An
// order offers three documents, a quotation just one. It has to run again when the current order,
// the selection or a report title changes, as nothing here watches for that.
void TfrmMainQML::UpdateViewPrintMenuCaptions()
{
    // The null test comes first, so Quote is read only when there is an order. Without a valid row
    // in the tree the captions fall back to those of a customer order, even if CurrentOrder is
    // still a quotation.
    const bool quotation =
        CurrentOrder && CurrentOrder->Quote && treePurchaseOrders->currentIndex().isValid();
    // The position matters: title 1 goes to slot 0, whose click passes 1 to the view or print
    // command.
    const QString titles[3] = {CustomerOrderReportTitle1, CustomerOrderReportTitle2,
                               CustomerOrderReportTitle3};
    const auto apply = [&](std::array<QAction*, 3>& View, std::array<QAction*, 3>& Print) {
        for (int n = 0; n < 3; ++n) {
            // For a quotation all three slots get the same title, which does no harm because the
            // second and third are hidden below.
            const QString title = CaptionAsTyped(quotation ? QuoteRequestReportTitle : titles[n]);
            // Only the opening part is translated, and the closing bracket is added here, so a
            // translation has to keep its own opening bracket. If the prefix and the title Invoice
            // both come back unchanged, the result is "View (Invoice)...".
            View[n]->setText(TranslateText("View (") + title + ")...");
            Print[n]->setText(TranslateText("Print (") + title + ")...");
            // For a quotation only n = 0 is shown; for an order all three are. Visibility is set
            // both ways on each run, so items hidden for a quotation return when an order is
            // selected.
            const bool shown = !quotation || n == 0;
            View[n]->setVisible(shown);
            Print[n]->setVisible(shown);
        }
    };
    apply(tbiMenuViewOrder, tbiMenuPrintOrder);
    apply(tbiPopupViewOrder, tbiPopupPrintOrder);
}

// Replaces the captions of the two restore items with texts worked out by RestoreMenuCaptions,
// which is given the user's date format. The items are used without a null check, so CreateMenus
// must have run. Call it again after anything that changes those texts, such as a new date format.
void TfrmMainQML::UpdateRestoreMenuCaptions()
{
    const TRestoreMenuCaptions captions = RestoreMenuCaptions(*this, DisplayDateFormat);
    MenuItem("tbiDatabaseRestore")->setText(captions.DatabaseRestore);
    MenuItem("tbiRestoreLastDatabaseBackup")->setText(captions.RestoreLastDatabaseBackup);
}

// Hides or shows the Help item and the toolbar item together, so the update command is never
// offered in one place only. Items not found are skipped, which makes an early call harmless.
void TfrmMainQML::UpdateWebUpdateMenu()
{
    for (const char* name : {"tbiWebUpdate", "tbiMenuWebUpdate"})
        if (QAction* item = MenuItem(name))
            item->setVisible(!DisableWebUpdate);
}

// Brings the ticks in line with the loaded settings. It needs the actions made by CreateMenus and
// settings that are already read. Ticks set here do not emit triggered, so no click handler runs
// and the list is not refreshed by this method.
void TfrmMainQML::ApplySettingsToMenus()
{
    // The saved value is used as an array index, so anything outside 0 to 7 is ignored and the
    // present tick stays. The size is cast to int so that the comparison is between signed
    // numbers. The exclusive group removes the earlier tick.
    if (SortOrder >= 0 && SortOrder < int(SortItems.size()))
        SortItems[SortOrder]->setChecked(true);
    // The item is offered only if both flags are set. This method only ever hides it; a later call
    // with both flags true would not bring it back.
    if (!DemoEntryAdded || !SampleOrdersCheckbox)
        tbiShowSampleOrders->setVisible(false);
    // The setting says show and the item says hide, hence the negation: ShowCompletedOrders false
    // gives a ticked "Hide Completed".
    tbiShowCompletedOrders->setChecked(!ShowCompletedOrders);
    tbiShowCancelledOrders->setChecked(!ShowCancelledOrders);
    // While the sample orders are offered every order is listed, so they can be seen.
    if (SampleOrdersCheckbox) {
        // This changes the settings themselves, not just the ticks, so it has to follow the lines
        // that copy them to the menu. If ShowCompletedOrders was false on entry, the item is
        // ticked above, then the setting becomes true and the tick is cleared again.
        ShowCompletedOrders = true;
        ShowCancelledOrders = true;
        tbiShowCompletedOrders->setChecked(false);
        tbiShowCancelledOrders->setChecked(false);
    }
}
