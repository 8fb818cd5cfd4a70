#pragma once

#include "ActAutomation.h"
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uSettings.h"
#include "DateTimeUtils.h"
#include "uEmailAccounts.h"
#include "uEmailCommands.h"
#include "uFinancialsSummary.h"
#include "uMailProgramAccounts.h"
#include "uOrderListCommands.h"
#include "uOrderPdfCopies.h"
#include "uSampleOrders.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QMainWindow>
#include <QRgb>
#include <QSize>
#include <QString>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QModelIndex;
class QTreeView;
class DesktopAlertStack;
class IniFile;
class TAllSentEmailsPane;
class TChartBackground;
class TCustomerListPane;
class TdmOrders;
class TEmailAccount;
class TEmailAccountLabel;
class TFinancialsPane;
class TGraphicalState;
class TGraphicalStateChart;
class TOrder;
class TOrderDocuments;
class TOrderListFilter;
class TOrderListModel;
class TOrderSession;
class TMonthlyChartPane;
class TOrderEmailsTab;
class TOrderMemosTab;
class TOrderSummaryTab;
class TOverdueReminders;
class TProductRowsPane;
class TfrmActDatabaseLogin;
class TfrmActivityReport;
class TfrmDuplicateContactFound;
class TfrmManageActivities;
class TfrmReportInvoicingSummary;
class TfrmReportPurchaseOrders;
class TOrderNumberColumn;
class TOrderTreePictures;
class TStateChartHost;

// The order list's search and the orders it holds, as the store reads them
// (data/uOrderListStore.h).
struct TOrderListSearch;
struct TOrderListQuery;
using TOrderSearch = TOrderListSearch;
using TOrderListOptions = TOrderListQuery;

// Which orders of a report period are kept.
enum class TPeriodOrders {
    All,
    Open,         // neither cancelled nor completed
    Overdue,      // open and past due
    Cancelled,    // cancelled only
    OfDepartment, // the department code contains Department, letter case ignored
};

// The orders of a report period: those created from the day of Start to the end of the day
// of End.
struct TOrderPeriod {
    TDateTime Start = 0;
    TDateTime End = 0;
    int CustomerID = -1;     // -1: every customer
    bool Quotations = false; // the quotations instead of the customer orders
    TPeriodOrders Keep = TPeriodOrders::All;
    QString Department = {};
};

// The main window: owns the settings (inherited), the connection and lock (inherited),
// the loaded orders and the current order, and offers the routines the other subsystems
// call. Its routines live in several source files by concern:
//   uMain.cpp          creation, closing, destruction, placement, formats, hand-over
//   uMainShow.cpp      the first showing
//   uMainStart.cpp     the deferred start: locating, backing up, checking and opening the
//                      database, the one-time jobs
//   uMainMenus.cpp     the menus, their captions, check marks and enabled state
//   uMainOrders.cpp    loading the orders
//   uOrderTree.cpp     the order tree
//   uOrderSelection.cpp  the selected order, its chart and colour, the status save
//   uOrderChartClicks.cpp  the mouse on the selected order's chart
//   uOrderRefresh.cpp  one order listed or unlisted without reading the list again
// Its commands and the services it starts live in units of their own beside it
// (uOrderListCommands, uHelpCommands, uEmailAccounts, uOrderPdfCopies, uStartupJobs,
// uMainTimers, uCustomerCommands, uEmailCommands), its panes are widgets of their own
// (uCustomerListPane, uOrderSummaryTab, uOrderMemosTab, uFinancialsPanes, uMonthlyChartPane,
// uSentEmailGrids);
// where other units or the tests use a command by the system's name, the window forwards
// that name to it.
struct TUpgradeServices;

class TfrmMainQML : public QMainWindow, public TSettings, public TDatabaseLink {
    Q_OBJECT

public:
    explicit TfrmMainQML(QWidget* parent = nullptr);
    ~TfrmMainQML() override;

    // --- life cycle --------------------------------------------------------------------

    // Run by the constructor: loads the settings, the formats, the placement and the
    // language.
    void FormCreate();
    // Run at every non-spontaneous showing; the panes are prepared at the first only.
    // Ends by starting tmrLoadOrders, whose handler is the deferred start.
    void FormShow();
    // The deferred start. Every stop leaves the window open with the commands disabled
    // and its message shown; false then. True when the start ran to its end.
    bool tmrLoadOrdersTimer();
    // Run when the window closes: stops the timers, saves the settings and the position,
    // closes the help window.
    void FormClose();
    // Run by the destructor: frees the lists and charts.
    void FormDestroy();

    // An error that reached the event loop: restores the cursor and shows the problem
    // report.
    void ApplicationException(const QString& ErrorText);
    // The application became active: brings its active modal window (if any) to the front.
    void ApplicationActivate();

    // A text handed over by a second start: 0 for an empty text, 22 for any other.
    // "actorder" and "showtarnwell" bring the window to the front unless a modal window is
    // open; "actorder" then starts tmrNewOrderFromACT.
    int WMCopyData(const QString& Text);

    // PriceFormat, TaxFormat and TotalsFormat from the decimal places of the settings.
    void BuildNumberFormats();
    // lblCurrentDay shows today; tmrTodayUpdate is started.
    void UpdateTodayLabel();
    // The older edition's data source: there is none on this platform, so always false.
    bool ReadOdbcDatabasePath(QString& Path) const;

    // Reads the settings file into the members and applies them to the menus; a settings
    // file that cannot be read keeps the defaults (the load says why, once).
    void LoadSettings();
    // Takes the sort order from the menu, then writes the settings file (keeping its other
    // sections, the window position among them). False after the load's own message.
    bool SaveSettings();

    // The window's place in [Position] of the settings file: its normal rectangle, whether it
    // was maximised, and the order list's share of the width beside the panes. A rectangle
    // that no screen shows any of gives way to the first size in the middle of the main
    // screen.
    void RestoreWindowPosition();
    void SaveWindowPosition();

    // What the upgrade windows use of this window: the settings, the data folder and the
    // ACT! link registered again (uMainStart.cpp).
    TUpgradeServices UpgradeServices();
    // The database could not be linked (again): the orders will not be loaded.
    void ShowDatabaseLinkError();

    // --- menus (uMainMenus.cpp) --------------------------------------------------------

    // Enables or disables the commands that need a database. Items whose commands are
    // not available yet stay disabled either way.
    void EnableCommands(bool Enable);
    // The View and Print items of the main and order menus, from the document titles and
    // the selected order.
    void UpdateViewPrintMenuCaptions();
    // The restore items' captions with their backups' dates.
    void UpdateRestoreMenuCaptions();
    // Web update items visible unless web update is switched off.
    void UpdateWebUpdateMenu();
    // The sort, hide and sample-order items as the settings say.
    void ApplySettingsToMenus();
    // The menu item (or submenu's action) of that object name, or nullptr.
    QAction* MenuItem(const QString& Name) const;

    // --- commands beside the window, by the system's names ------------------------------

    // Captions the e-mail account items and makes an account current (ApplyEmailAccounts
    // of uEmailAccounts): with UseDefault the first account marked default, without asking.
    void ApplyEmailAccounts(bool UseDefault)
    {
        ::ApplyEmailAccounts(EmailAccountMenu(), UseDefault);
    }
    // Archives the older PDF copies of the loaded orders' documents (uOrderPdfCopies).
    void tbiArchiveOrderPDFClick() { ArchiveOrderPdfs(*this, Orders, this); }
    // Writes fresh PDF copies of the order's documents (SaveOrderPdf of uOrderPdfCopies) and
    // tells the session, so the panes that name them name the new ones.
    bool SaveOrderPdf(const TOrder& Order);
    // The mail programs' SMTP accounts appended to List (uMailProgramAccounts); always true.
    bool ReadOutlookAccounts(TEmailAccountList& List) { return ::ReadOutlookAccounts(List); }
    // Offers the e-mail of a completed stage of the selected order's chart (uStageEmail): 6
    // sent, 7 not sent, 2 when the account is not configured (no e-mail mark changes).
    int SendStageEmail(TGraphicalState& Stage, bool IsFirstStage, const QString& StageText);
    // Loads the orders as the menus ask and rebuilds the tree (uOrderListCommands).
    void ReloadOrders() { ::ReloadOrders(*this); }
    // FindFast on the order tree (OrderTreeFindFast of uOrderListCommands).
    void btnOrderTreeSearchClick() { OrderTreeFindFast(*this); }
    // True when there is a current order and a node of the order tree is selected.
    bool IsOrderSelected() const;
    // The same; otherwise "Please select an Order first." and false.
    bool CheckOrderSelected();
    // The printer the documents print on, as the printer set-up last left it.
    QPrinter& SelectedPrinter();
    // The paper of the order documents and the period reports, from PaperSize.
    void ApplyPaperSize();
    // Both layouts show the order's first document (SetReportTitles of uOrderDocuments).
    void SetReportTitles(const TOrder& Order);
    // Refills the customer list pane (uCustomerListPane); false after its message.
    bool LoadCustomerList();
    // Empties the customer detail fields of the customer list pane.
    void ClearCustomerPanel();
    // The Memos tab (uOrderMemosTab): the memos of the order OrderID listed, none, and its
    // controls placed.
    void LoadOrderMemos(int OrderID);
    void ClearMemoList();
    void LayoutMemosTab();
    // Offers CurrentOrder's customer a status e-mail of Body and Subject: 1 when it was sent,
    // -1 when not (uEmailCommands).
    int SendOrderStatusEmail(const QString& Body, const QString& Subject)
    {
        return ::SendOrderStatusEmail(*this, Body, Subject);
    }
    // Offers the customer a mail of Text: 1 when it was sent, -1 when not (uEmailCommands).
    int EmailCustomer(const QString& Text, int CustomerID)
    {
        return ::EmailCustomer(*this, Text, CustomerID);
    }
    // The grids of logged mail (uSentEmailGrids): the order's mails, and every order's.
    void FillOrderEmailLog(const TOrder& Order);
    void FillAllEmailLog();
    // imgTopEmail shows the name of the account whose item is checked.
    void DrawEmailAccountName();
    // The e-mail account items as uEmailAccounts works on them.
    TEmailAccountMenu EmailAccountMenu();
    // The summary tab of the current order, or the empty tab (uOrderSummaryTab).
    void ShowOrderSummary();
    void ClearOrderSummary();
    void ResetSummaryLabelColours();
    // The summary tab's document captions and button hints from the document titles.
    void UpdatePdfLabels();
    // The panes of the current order: its summary tab, then the monthly chart's boxes refilled
    // and the chart rebuilt (uMonthlyChartPane).
    void RefreshOrderPanels();
    // The Financials, Product Quantities and Stock Levels pages from Orders and the catalogue,
    // and their column widths (uFinancialsSummary).
    void BuildFinancialsSummary() { ::BuildFinancialsSummary(*this); }
    void SizeFinancialsColumns() { ::SizeFinancialsColumns(*this); }
    void SizeStockColumns() { ::SizeStockColumns(*this); }

    // The information pager shown, the background chart's bitmap sized to imgMiddleBottom and
    // the order chart's to the chart view less 8 pixels, cleared in the background chart's
    // colour (uChartBackground).
    void LayoutInfoPanes();
    // Draws the framed background chart on imgMiddleBottom at its width, at most 375 pixels,
    // and its height, and gives the chart view the background chart's colour; with
    // RedrawOrderChart the selected order's chart is drawn again too.
    void DrawChartBackground(bool RedrawOrderChart);

    // --- loading orders (uMainOrders.cpp) ----------------------------------------------

    // The order list as the tab, the sort item, the completed and cancelled settings and the
    // search in force (SearchActive, SearchTerm and the search items) ask for it.
    TOrderListOptions OrderListOptions() const;
    // Refills Orders for the tree as Options ask, with their items and totals. With KeepView
    // false the loading panel stands in for the tree meanwhile (BuildOrderTree puts the tree
    // back). CurrentOrder and OrderChart are cleared before the old list goes. False when a
    // query failed (after its message), what was read staying loaded; false too, loading
    // nothing, when asked again while a load is under way.
    bool LoadOrders(const TOrderListOptions& Options, bool KeepView);
    // The list as the window's tab, menus and search ask for it (OrderListOptions).
    bool LoadOrders(bool KeepView);
    // Every order and quotation with its items into List, no filters and no totals (the
    // archive). False after the message of a failed query.
    bool LoadAllOrdersInto(TOrderList& List);
    // Refills ReportOrders with the orders (or quotations) of Period that it keeps, oldest
    // first, with items and totals. A failed query shows its message and the rest still
    // runs; always true.
    bool LoadOrdersForPeriod(const TOrderPeriod& Period);
    // Reads the order OrderID with its items and totals into Order again. When there is no
    // such order or its query fails: "Error while obtaining Order Information by Order ID";
    // when its items cannot be read: the item load message. False then, and Order keeps
    // what it held.
    bool ReloadOrderById(int OrderID, TOrder& Order);
    // True when no search is in force or the order matches the search term in one of the
    // ticked search groups. Errors of the groups that need the database count as no match.
    bool OrderMatchesSearch(const TOrder& Order) const;
    // The search term occurs in Text, as ContainsFolded matches it.
    // An empty term matches nothing.
    bool TextMatchesSearch(const QString& Text) const;
    // The search term box, its option menu and FindFast, together.
    void DisableSearchControls();
    void EnableSearchControls();

    // --- the order tree (uOrderTree.cpp) -----------------------------------------------

    // Shows the loaded list in treePurchaseOrders (the quick find cleared), then selects the
    // order last selected (SelectedOrderID), else the first row, and runs the selection.
    // False, after saying so, when some order could not be shown.
    bool BuildOrderTree();
    // Shows one edited order's row and item rows again (the whole list when it is not
    // listed). Its chart is read again: at once when it is the selected order, else when it
    // is next selected.
    void UpdateOrderNode(TOrder& Order);
    // Shows the payment and memo images of the order's row again from its flags.
    void UpdateOrderNodeImages(const TOrder& Order);
    // Sizes the Name column to what the other visible columns leave (at least 100 px).
    void LayoutOrderTreeColumns();
    // The order of a row of treePurchaseOrders (an order row or one of its item rows);
    // nullptr for none.
    TOrder* OrderOfNode(const QModelIndex& Node) const;
    // The order of the current row of treePurchaseOrders, or nullptr.
    TOrder* OrderOfCurrentNode() const;
    // Selects the shown row of the order OrderID, scrolls to it and runs the selection.
    // False when no shown row is of that order (the tab, a search or the quick find left it
    // out): the selection and CurrentOrder stay as they were then.
    bool SelectOrderNode(int OrderID);
    // The first listed order with that key, or nullptr.
    TOrder* OrderByID(int OrderID) const;
    // The status picture of an order row (OrderStatusPicture of core/uOrderListModel).
    static int OrderStatusPicture(const TOrder& Order, TDateTime Now);

    // --- one order listed or unlisted (uOrderRefresh.cpp) -------------------------------

    // The shown row of the order OrderID in treePurchaseOrders, or an invalid index.
    QModelIndex OrderNode(int OrderID) const;
    // Reads the stored order OrderID and lists it where a reload would put it, when the tab,
    // the status filters and the search in force take it; the selection stays. The listed
    // order, else nullptr (after the message of a failed read).
    TOrder* ListNewOrder(int OrderID);
    // Takes the order OrderID out of the list; when it was the selected order, the first row
    // is selected, as a rebuilt tree does. The order is handed to the caller, who may still
    // hold references to it; nullptr when it was not listed.
    std::unique_ptr<TOrder> UnlistOrder(int OrderID);

    // --- selection, status and commands (uOrderSelection.cpp) --------------------------

    // A row was selected: its order becomes CurrentOrder, its chart is read the first
    // time after each load, coloured and drawn. Nothing while the tree is rebuilt, and
    // nothing when the row belongs to the order already shown.
    void treePurchaseOrdersItemSelectedChange(const QModelIndex& Node);
    // Nothing is selected any more: no current order, the empty chart in the neutral colour.
    void treePurchaseOrdersAfterSelectionChange();
    // The colour of an order's chart and detail panes: quotations $FFCCE7CC, orders on hold
    // and not cancelled $FFFBDCBC, others and no order $FFDAE2F4.
    static QRgb OrderColour(const TOrder* Order);
    // Before the list is reloaded for a stored new order: the order's colour becomes the
    // background chart's and the detail panes' tint, the empty chart is drawn in it and the
    // summary tab cleared.
    void ShowOrderTabs(const TOrder& Order);
    // Writes the order's status columns. False when its row has gone or the database
    // failed, after "Error updating Order Information"; the order in memory keeps its values.
    bool SaveOrderStatus(const TOrder& Order);

    // --- run state ---------------------------------------------------------------------

    // The loaded order list, its rows as the quick find filters them, and the list itself
    // (owned by the model; every change of it goes through the model).
    TOrderListModel* const OrderList;
    TOrderListFilter* const OrderListFilter;
    const TOrderList& Orders;
    // What the panes show, and where commands announce what they changed.
    TOrderSession* const Session;
    std::vector<std::unique_ptr<TOrder>> ReportOrders;
    std::vector<std::unique_ptr<TEmailAccount>> OutlookAccounts;
    // The session's selected order: an order of Orders, cleared before the list is emptied.
    TOrder*& CurrentOrder;
    // Non-owning: the selected order's chart, or the empty chart made with the
    // window; cleared before what it points into goes.
    TGraphicalStateChart* OrderChart = nullptr;
    std::unique_ptr<TGraphicalStateChart> BackgroundChart;
    // The alerts of reminders stack here, whatever raised them.
    std::unique_ptr<::DesktopAlertStack> DesktopAlertStack;
    // The two layouts of the order documents, made with the window.
    std::unique_ptr<TOrderDocuments> OrderDocuments;
    // The ACT! import's login and duplicate dialogs, made with the window.
    std::unique_ptr<TfrmActDatabaseLogin> frmActDatabaseLogin;
    std::unique_ptr<TfrmDuplicateContactFound> frmDuplicateContactFound;
    // The one list of activities for the whole run and its report (uActivityCommands).
    std::unique_ptr<TfrmActivityReport> frmActivityReport;
    std::unique_ptr<TfrmManageActivities> frmManageActivities;
    // The listing and the overview of the report periods, made with the window.
    std::unique_ptr<TfrmReportPurchaseOrders> frmReportPurchaseOrders;
    std::unique_ptr<TfrmReportInvoicingSummary> frmReportInvoicingSummary;
    std::unique_ptr<QPrinter> SelectedPrinter_;

    // Shows the web update window (uWebUpdateCommand), from its menu items and when the weekly
    // check finds it due (uWebUpdateCheck); tests replace it.
    std::function<void()> ShowWebUpdate;

    bool PanesPrepared = false;
    bool NewInstallation = false;
    // The database a new installation first opened, and whether it held the firm's orders
    // or products then, before the first-run wizard's imports added any (uSampleOrders).
    QString FirstStartDatabase;
    bool FirstStartFoundFirmData = false;
    bool ActOrderPending = false;
    // How ACT! is reached: the program block hands the window its implementation; tests hand
    // it a fake.
    TActAutomation ActAutomation = NotInstalledActAutomation();
    bool OverdueRemindersPending = true;
    // The alerts of overdue orders (uOverdueReminders), made by the first reminder pass.
    std::unique_ptr<TOverdueReminders> OverdueReminders;
    int CurrentEmailAccount = 1;
    // The order to select when the tree is rebuilt, -1 the first node.
    int SelectedOrderID = -1;
    // The order the last selection showed, nullptr none: selecting it or one of its items
    // again reads and draws nothing.
    const TOrder* ShownOrder = nullptr;
    // Set while the tree is rebuilt or filtered: its events do nothing meanwhile.
    bool TreeRebuilding = false;
    // Set while chkQuoteReminder is set from the order: its handler does nothing meanwhile.
    bool UpdatingReminderCheckBox = false;
    int LastOrderTreeTab = 0;
    // A search is in force with this term (the term box's text when it started).
    bool SearchActive = false;
    QString SearchTerm;

    // --- controls ----------------------------------------------------------------------

    // Between the order list pane and the rest of the window.
    QSplitter* AdvSplitter2 = nullptr;
    QWidget* panPurchaseOrderTree = nullptr;
    QTabBar* OrderTreeTabs = nullptr;
    QTreeView* treePurchaseOrders = nullptr;
    QLabel* lblOrderTreeFindFast = nullptr;
    QLineEdit* txtOrderTreeFindFast = nullptr;
    QPushButton* btnOrderTreeSearch = nullptr;
    // The picture behind the chart view, holding the framed background chart.
    TChartBackground* imgMiddleBottom = nullptr;
    QScrollArea* scrlOrderProgress = nullptr;
    QLabel* imgOrderProgress = nullptr;
    QWidget* panDatabaseLoading = nullptr;
    QLabel* lblLoadingStatus = nullptr;
    QProgressBar* pbLoading = nullptr;
    QLabel* lblDatabaseConnection = nullptr;
    QLabel* lblCurrentDay = nullptr;
    // The selected order's detail pane beside the chart: its summary and memos.
    QTabWidget* pgcOrderSummary = nullptr;
    TOrderMemosTab* tabMemos = nullptr;
    TOrderSummaryTab* tabOrderSummary = nullptr;
    // The information pager below the chart and the detail pane; its Customers page is the
    // customer list pane.
    QTabWidget* pgcInfo = nullptr;
    TCustomerListPane* tabCustomerList = nullptr;
    // The Monthly Income page of pgcInfo.
    TMonthlyChartPane* tabMonthlyChart = nullptr;
    // The selected order's mails on the detail pane, and every order's on the pager.
    TOrderEmailsTab* tabOrderEmails = nullptr;
    TAllSentEmailsPane* tabAllSentEmails = nullptr;
    QTableWidget* sgrdOrderSentEmailLog = nullptr;
    QTableWidget* sgrdAllSentEmailLog = nullptr;
    // The account mail goes from, at the right of the menu bar.
    TEmailAccountLabel* imgTopEmail = nullptr;
    // The pager's summary pages (uFinancialsPanes).
    TFinancialsPane* tabFinancials = nullptr;
    TProductRowsPane* tabSummary = nullptr;
    TProductRowsPane* tabStockLevels = nullptr;
    // The selected quotation's reminder on the summary tab (its handler in
    // uOrderStatusCommands).
    QCheckBox* chkQuoteReminder = nullptr;

    // The order list's toolbars (uOrderListToolbars) and the search controls on them.
    QToolBar* tbOrdersList = nullptr;
    QToolBar* tbSearchOrdersList = nullptr;
    QLineEdit* txtSearchTerm = nullptr;
    QLabel* lblSearchTerm = nullptr;
    QAction* tbiSearchNow = nullptr;
    QAction* tbiCancelSearch = nullptr;
    QMenu* tbsMenuSort = nullptr;

    QMenu* popupmenuCustomerTree = nullptr;
    QMenu* popupmenuContactsList = nullptr;
    QAction* tbiShowSampleOrders = nullptr;
    QAction* tbiShowCompletedOrders = nullptr;
    QAction* tbiShowCancelledOrders = nullptr;
    QMenu* tbsSearch = nullptr;
    QAction* tbiSearchOrderDetails = nullptr;
    QAction* tbiSearchSupplierDetails = nullptr;
    QAction* tbiSearchOrderItemDetails = nullptr;
    QAction* tbiSearchOrderMemos = nullptr;
    QAction* tbiSearchOrderEmails = nullptr;
    std::array<QAction*, 3> tbiEmailAccount{};
    // In the order of the SortOrder values 0 to 7.
    std::array<QAction*, 8> SortItems{};
    // View and Print items 1 to 3 of the main menu and of the order popup menu.
    std::array<QAction*, 3> tbiMenuViewOrder{};
    std::array<QAction*, 3> tbiMenuPrintOrder{};
    std::array<QAction*, 3> tbiPopupViewOrder{};
    std::array<QAction*, 3> tbiPopupPrintOrder{};

    QTimer* tmrLoadOrders = nullptr;
    QTimer* tmrTodayUpdate = nullptr;
    QTimer* tmrActivityDesktopAlert = nullptr;
    QTimer* tmrNewOrderFromACT = nullptr;

    // --- the selected order's chart (uOrderChartClicks.cpp) ----------------------------

    // A press on the chart of a cancelled or on-hold order is refused with its message;
    // true then.
    bool imgOrderProgressMouseDown();
    // The pointer moved to (X, Y) of the chart picture: the stage box under it is
    // highlighted, the one it left drawn plainly again.
    void imgOrderProgressMouseMove(int X, int Y);
    // A double click at (X, Y) of the chart picture ticks or reopens that stage of the
    // selected order under the lock.
    void imgOrderProgressDblClick(int X, int Y);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // uOrderChartClicks.cpp
    void InstallChartHost();

    // uMainMenus.cpp
    void CreateMenus();
    // A menu item running Handler when chosen (in Menu, or in none yet when Menu is nullptr);
    // without a handler its command is not available yet and it stays disabled whatever
    // EnableCommands says.
    QAction* AddItem(QMenu* Menu, const QString& Name, const QString& Caption,
                     std::function<void()> Handler = {});
    QMenu* AddSubmenu(QMenu* Parent, const QString& Name, const QString& Caption);

    // uMain.cpp
    void CreateControls();
    // The pages of logged mail and the account note.
    void CreateSentEmailGrids();
    void CreateTimers();
    void InstallLinkHooks();
    void ApplyDateFormats();
    void ApplyLanguage();
    void RestoreWindowRect(const IniFile& Ini);
    // The order list's part of the width of AdvSplitter2, 0 to 1.
    double OrderListShare() const;
    void SetOrderListShare(double Share);
    void Checkpoint(int Number) const;
    void tmrTodayUpdateTimer();

    // uMainStart.cpp
    bool LocateDatabase();
    bool CheckAndUpgradeDatabase();
    // DatabaseLocation, when empty, from the older edition's data source or the data folder.
    void ChooseDatabaseLocation();
    // The first-run wizard's imports come before the deferred start: connects the data
    // module to DatabaseLocation when it is of the current version. False after a message.
    bool OpenDatabaseForImports();
    // Raises the reminders of overdue orders (ShowOverdueReminders of uOverdueReminders).
    void ShowOverdueReminders();
    void ShowDatabaseMissing();
    void ShowLoading(bool Loading, const QString& Text = QString());

    // uOrderTree.cpp
    void CreateOrderTree();
    void treePurchaseOrdersItemExpand(const QModelIndex& Node);
    void treePurchaseOrdersItemCollapse(const QModelIndex& Node);

    // uOrderSelection.cpp
    // Tints the detail panes with the window colour of Colour when it differs from the
    // colour applied last.
    void TintOrderPanes(QRgb Colour);
    // Draws OrderChart into imgOrderProgress at the size of the chart view.
    void DrawOrderChart();
    // The chart view less 8 pixels each way, at least a narrowest width.
    QSize OrderChartSize() const;
    // Shows the empty chart in the background colour.
    void ClearOrderChart();

    // The chart drawn while no order is selected; OrderChart points at it then.
    std::unique_ptr<TGraphicalStateChart> EmptyOrderChart_;
    std::unique_ptr<QImage> OrderProgressImage_;
    // The data module, when no one else made it before the deferred start.
    std::unique_ptr<TdmOrders> OwnDataModule_;
    double TodayShown_ = 0;
    // There was no settings file when the window was made (the load may write one).
    bool SettingsFileMissing_ = false;
    // The window's first showing has run FormShow.
    bool FormShown_ = false;
    // The start found the settings folder unwritable and ends the program: nothing is
    // saved on the way out.
    bool Terminating_ = false;
    // A load is under way: a reload asked for meanwhile would free the list being read.
    bool LoadingOrders_ = false;
    // A selected order node opens itself, except while a closed order is selected.
    bool AutoExpandSelected_ = true;
    // The selection is being handled: a selection started from inside it is ignored.
    bool SelectingOrder_ = false;
    // The status pictures of the tree, owned as a child of the window.
    TOrderTreePictures* TreePictures_ = nullptr;
    // The width the tree's number column needs, owned as a child of the tree.
    TOrderNumberColumn* OrderNumberColumn_ = nullptr;
    // What the progress charts ask of the window (printer-check setting, stage e-mail).
    std::unique_ptr<TStateChartHost> ChartHost_;
};

extern TfrmMainQML* frmMainQML;
