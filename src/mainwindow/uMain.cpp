#include "uMain.h"

#include "catalogue/uActDatabaseLogin.h"
#include "catalogue/uDuplicateContactFound.h"
#include "core/uClasses.h"
#include "core/uOrderListFilter.h"
#include "core/uOrderListModel.h"
#include "core/uOrderSession.h"
#include "core/uPaths.h"
#include "core/uSettingsFile.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "DateTimeUtils.h"
#include "DesktopAlert.h"
#include "FittedLabel.h"
#include "HelpViewer.h"
#include "IniFile.h"
#include "maintenance/uExceptionHandler.h"
#include "QuillmarkVersion.h"
#include "reports/uActivityReport.h"
#include "reports/uManageActivities.h"
#include "reports/uOrderDocuments.h"
#include "reports/uReportInvoicingSummary.h"
#include "reports/uReportPurchaseOrders.h"
#include "uActivityCommands.h"
#include "uChartBackground.h"
#include "uCustomerListPane.h"
#include "uEmailAccountLabel.h"
#include "uFinancialsPanes.h"
#include "uMainTimers.h"
#include "uMainToolbar.h"
#include "uMonthlyChartPane.h"
#include "uOptionsCommand.h"
#include "uOrderDetailCommands.h"
#include "uOrderListToolbars.h"
#include "uOrderMemosTab.h"
#include "uOrderRefresh.h"
#include "uOrderStatusCommands.h"
#include "uOrderSummaryTab.h"
#include "uOverdueReminders.h"
#include "uScopeGuards.h"
#include "uSentEmailGrids.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

TfrmMainQML* frmMainQML = nullptr;

namespace {

const QString PositionSection = QStringLiteral("Position");

constexpr int LoadOrdersDelayMs = 10;
constexpr int TodayUpdateMs = 300000;
constexpr int ActivityAlertMs = 60000;
constexpr int NewOrderFromActMs = 1000;
// A double holds no more digits than these; a larger count read from a damaged settings
// file would build a mask of that many characters and format every amount through it.
constexpr int MaxDecimalPlaces = 18;

// The window's first size; a place kept from a screen that has gone gives way to it.
constexpr QSize FirstSize(1024, 700);
// The order list's part of the width it shares with the panes, at the first start; a kept
// share is held within the bounds, so that neither side is lost.
constexpr double DefaultOrderListShare = 0.35;
constexpr double LeastOrderListShare = 0.1;
constexpr double MostOrderListShare = 0.9;
// Splitter sizes given as parts of this whole are shares of any width.
constexpr int ShareWhole = 10000;

// One side of a stored window position; any values the file holds, so reckoned in 64 bits.
struct TSpan {
    qint64 Start;
    qint64 Length;

    // The span made no longer than Space and moved inside it.
    TSpan FittedInto(const TSpan& Space) const
    {
        const qint64 length = std::min(Length, Space.Length);
        return {std::clamp(Start, Space.Start, Space.Start + Space.Length - length), length};
    }
    // The span of its length in the middle of Space.
    TSpan CentredIn(const TSpan& Space) const
    {
        return {Space.Start + (Space.Length - Length) / 2, Length};
    }
    // How much of the span lies in Other.
    qint64 Overlap(const TSpan& Other) const
    {
        return std::max<qint64>(0, std::min(Start + Length, Other.Start + Other.Length) -
                                       std::max(Start, Other.Start));
    }
};

// The screen whose available area holds most of the rectangle; nullptr when none holds any.
QScreen* ScreenHolding(const TSpan& Across, const TSpan& Down)
{
    QScreen* holding = nullptr;
    qint64 most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        const qint64 area = Across.Overlap({available.left(), available.width()}) *
                            Down.Overlap({available.top(), available.height()});
        if (area > most) {
            holding = screen;
            most = area;
        }
    }
    return holding;
}

// Runs its handler after each resize of the widget it watches.
class TResizeWatcher : public QObject {
public:
    TResizeWatcher(QWidget* Watched, std::function<void()> Handler)
        : QObject(Watched)
        , Handler_(std::move(Handler))
    {
        Watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize)
            Handler_();
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> Handler_;
};
} // namespace

TfrmMainQML::TfrmMainQML(QWidget* parent)
    : QMainWindow(parent)
    , TDatabaseLink(static_cast<TSettings&>(*this))
    , OrderList(new TOrderListModel(this))
    , OrderListFilter(new TOrderListFilter(*OrderList, this))
    , Orders(OrderList->Orders())
    , Session(new TOrderSession(*this, *this, *OrderList, this))
    , CurrentOrder(Session->SelectedOrder)
{
    frmMainQML = this;
    setObjectName("frmMainQML");
    resize(FirstSize);
    CreateControls();
    CreateTimers();
    CreateMenus();
    CreateOrderListToolbars(*this);
    CreateMainToolbar(*this);
    InstallLinkHooks();
    InstallChartHost();
    FormCreate();
}

TfrmMainQML::~TfrmMainQML()
{
    FormDestroy();
    if (frmMainQML == this)
        frmMainQML = nullptr;
}

void TfrmMainQML::CreateControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    AdvSplitter2 = new QSplitter(Qt::Horizontal, central);
    AdvSplitter2->setObjectName("AdvSplitter2");
    // Dragged to its end, a pane would vanish, and stay gone at the next start.
    AdvSplitter2->setChildrenCollapsible(false);

    panPurchaseOrderTree = new QWidget(AdvSplitter2);
    panPurchaseOrderTree->setObjectName("panPurchaseOrderTree");
    auto* treeLayout = new QVBoxLayout(panPurchaseOrderTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    OrderTreeTabs = new QTabBar(panPurchaseOrderTree);
    OrderTreeTabs->setObjectName("OrderTreeTabs");
    treeLayout->addWidget(OrderTreeTabs);

    auto* findFast = new QHBoxLayout;
    lblOrderTreeFindFast = new QLabel(TranslateText("Find:"), panPurchaseOrderTree);
    lblOrderTreeFindFast->setObjectName("lblOrderTreeFindFast");
    txtOrderTreeFindFast = new QLineEdit(panPurchaseOrderTree);
    txtOrderTreeFindFast->setObjectName("txtOrderTreeFindFast");
    btnOrderTreeSearch = new QPushButton(TranslateText("Find"), panPurchaseOrderTree);
    btnOrderTreeSearch->setObjectName("btnOrderTreeSearch");
    findFast->addWidget(lblOrderTreeFindFast);
    findFast->addWidget(txtOrderTreeFindFast, 1);
    findFast->addWidget(btnOrderTreeSearch);
    treeLayout->addLayout(findFast);

    treePurchaseOrders = new QTreeView(panPurchaseOrderTree);
    treePurchaseOrders->setObjectName("treePurchaseOrders");
    treePurchaseOrders->setHeaderHidden(true);
    treePurchaseOrders->setContextMenuPolicy(Qt::CustomContextMenu);
    treeLayout->addWidget(treePurchaseOrders, 1);

    panDatabaseLoading = new QWidget(panPurchaseOrderTree);
    panDatabaseLoading->setObjectName("panDatabaseLoading");
    auto* loadingLayout = new QVBoxLayout(panDatabaseLoading);
    lblLoadingStatus = new QLabel(TranslateText("Loading..."), panDatabaseLoading);
    lblLoadingStatus->setObjectName("lblLoadingStatus");
    // The label spans the panel: its texts change while nothing lays the panel out again, and
    // a label sized to its first text would cut the longer ones short.
    lblLoadingStatus->setAlignment(Qt::AlignCenter);
    pbLoading = new QProgressBar(panDatabaseLoading);
    pbLoading->setObjectName("pbLoading");
    pbLoading->setRange(0, 0);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(lblLoadingStatus);
    loadingLayout->addWidget(pbLoading);
    loadingLayout->addStretch(1);
    panDatabaseLoading->hide();
    treeLayout->addWidget(panDatabaseLoading, 1);
    // With neither shown (no database), the bars above stay together at the top.
    treeLayout->addStretch();

    // The selected order's progress chart.
    scrlOrderProgress = new QScrollArea;
    scrlOrderProgress->setObjectName("scrlOrderProgress");
    imgOrderProgress = new QLabel;
    imgOrderProgress->setObjectName("imgOrderProgress");
    imgOrderProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgOrderProgress->installEventFilter(this);
    imgOrderProgress->setMouseTracking(true);
    scrlOrderProgress->setWidget(imgOrderProgress);
    scrlOrderProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The selected order's chart beside its detail pane, over the information pager.
    auto* details = new QSplitter(Qt::Vertical, AdvSplitter2);
    details->setObjectName("splitDetails");
    auto* panes = new QSplitter(Qt::Horizontal, details);
    panes->setObjectName("splitOrderPanes");
    pgcOrderSummary = new QTabWidget(panes);
    pgcOrderSummary->setObjectName("pgcOrderSummary");
    tabOrderSummary = new TOrderSummaryTab(*this, pgcOrderSummary);
    pgcOrderSummary->addTab(tabOrderSummary, TranslateText("Summary"));
    pgcInfo = new QTabWidget(details);
    pgcInfo->setObjectName("pgcInfo");
    // A tab's text is shown whole; where the tabs do not fit, the bar scrolls instead.
    for (QTabWidget* pager : {pgcOrderSummary, pgcInfo})
        pager->setElideMode(Qt::ElideNone);
    tabCustomerList = new TCustomerListPane(*this, pgcInfo, pgcInfo);
    tabCustomerList->SetLoadingPanel(lblLoadingStatus, pbLoading);
    pgcInfo->addTab(tabCustomerList, TranslateText("Customers"));
    AddSummaryPages(*this);
    ListenToSession(*this);
    tabMonthlyChart = new TMonthlyChartPane(Orders, *this, pgcInfo);
    tabMonthlyChart->FollowSession(*Session);
    pgcInfo->addTab(tabMonthlyChart, TranslateText("Monthly Income"));
    chkQuoteReminder = tabOrderSummary->chkQuoteReminder;
    // As the box's click: any change but one made under UpdatingReminderCheckBox.
    connect(chkQuoteReminder, &QCheckBox::toggled, this, [this] { chkQuoteReminderClick(*this); });
    tabMemos = new TOrderMemosTab(*this, pgcOrderSummary);
    pgcOrderSummary->addTab(tabMemos, TranslateText("Memos"));
    CreateSentEmailGrids();
    connect(tabOrderSummary, &TOrderSummaryTab::NotesClicked, this,
            [this] { btnNotesClick(*this); });
    connect(tabOrderSummary, &TOrderSummaryTab::InvoicesClicked, this,
            [this] { btnEditInvoicesClick(*this); });
    imgMiddleBottom = new TChartBackground(scrlOrderProgress, panes);
    connect(imgMiddleBottom, &TChartBackground::Resized, this, [this] {
        if (PanesPrepared) {
            LayoutInfoPanes();
            DrawChartBackground(true);
        }
    });
    panes->addWidget(imgMiddleBottom);
    panes->addWidget(pgcOrderSummary);
    // The chart keeps the width of its frame; the summary's copy names take what is left.
    panes->setStretchFactor(1, 1);
    panes->setSizes({380, 400});
    details->addWidget(panes);
    details->addWidget(pgcInfo);
    // A chart of seven stages fits its first height; the pager takes what the window gains.
    details->setStretchFactor(1, 1);
    details->setSizes({310, 390});

    AdvSplitter2->addWidget(panPurchaseOrderTree);
    AdvSplitter2->addWidget(details);
    // Both sides keep their shares of a wider or narrower window.
    AdvSplitter2->setStretchFactor(0, 1);
    AdvSplitter2->setStretchFactor(1, 1);
    SetOrderListShare(DefaultOrderListShare);
    // The Name column takes what the others leave, whether the splitter or the window moved.
    new TResizeWatcher(treePurchaseOrders, [this] { LayoutOrderTreeColumns(); });
    layout->addWidget(AdvSplitter2, 1);
    setCentralWidget(central);

    // The chart images and the chart shown while no order is selected exist from the start,
    // so that a chart always has a canvas to point at.
    OrderProgressImage_ = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
    EmptyOrderChart_ = std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0);
    EmptyOrderChart_->Canvas = OrderProgressImage_.get();
    OrderChart = EmptyOrderChart_.get();
    BackgroundChart = std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0);
    BackgroundChart->Canvas = &imgMiddleBottom->Bitmap;
    BackgroundChart->Framed = true;
    CreateOrderTree();
    // The tab bar joined the layout before it had tabs; unless told, the layout keeps the
    // height of an empty bar, zero, and the tabs are never seen.
    OrderTreeTabs->updateGeometry();

    lblDatabaseConnection = new FittedLabel(this);
    lblDatabaseConnection->setObjectName("lblDatabaseConnection");
    lblCurrentDay = new QLabel(this);
    lblCurrentDay->setObjectName("lblCurrentDay");
    statusBar()->addWidget(lblDatabaseConnection, 1);
    statusBar()->addPermanentWidget(lblCurrentDay);
}

void TfrmMainQML::CreateSentEmailGrids()
{
    tabOrderEmails = new TOrderEmailsTab(*this, pgcOrderSummary);
    sgrdOrderSentEmailLog = tabOrderEmails->Grid;
    pgcOrderSummary->addTab(tabOrderEmails, TranslateText("Emails"));
    tabAllSentEmails = new TAllSentEmailsPane(*this, pgcInfo);
    sgrdAllSentEmailLog = tabAllSentEmails->Grid;
    pgcInfo->addTab(tabAllSentEmails, TranslateText("Sent Emails"));
    connect(tabAllSentEmails, &TAllSentEmailsPane::OrderClicked, this, [this](int OrderID) {
        const TBusyCursor busy;
        SelectOrderNode(OrderID);
    });
    imgTopEmail = new TEmailAccountLabel(this);
    imgTopEmail->setObjectName("imgTopEmail");
}

void TfrmMainQML::FillOrderEmailLog(const TOrder& Order)
{
    tabOrderEmails->FillOrderEmailLog(&Order);
}

void TfrmMainQML::FillAllEmailLog()
{
    tabAllSentEmails->FillAllEmailLog();
}

void TfrmMainQML::DrawEmailAccountName()
{
    imgTopEmail->SetAccountName(CheckedEmailAccountCaption(EmailAccountMenu()));
}

bool TfrmMainQML::LoadCustomerList()
{
    return tabCustomerList->LoadCustomerList();
}

void TfrmMainQML::ClearCustomerPanel()
{
    tabCustomerList->ClearCustomerPanel();
}

void TfrmMainQML::LoadOrderMemos(int OrderID)
{
    tabMemos->LoadOrderMemos(OrderID);
}

void TfrmMainQML::ClearMemoList()
{
    tabMemos->ClearMemoList();
}

void TfrmMainQML::LayoutMemosTab()
{
    tabMemos->LayoutMemosTab();
}

void TfrmMainQML::ShowOrderSummary()
{
    tabOrderSummary->ShowOrderSummary();
    tabMemos->SetHeading(tabOrderSummary->MemosHeading());
}

void TfrmMainQML::RefreshOrderPanels()
{
    ShowOrderSummary();
    tabMonthlyChart->RefreshChart();
}

void TfrmMainQML::ClearOrderSummary()
{
    tabOrderSummary->ClearOrderSummary();
    tabMemos->SetHeading(tabOrderSummary->MemosHeading());
}

void TfrmMainQML::ResetSummaryLabelColours()
{
    tabOrderSummary->ResetSummaryLabelColours();
}

void TfrmMainQML::UpdatePdfLabels()
{
    tabOrderSummary->UpdatePdfLabels();
}

void TfrmMainQML::CreateTimers()
{
    const auto makeTimer = [this](const char* Name, int Interval, auto Handler) {
        auto* timer = new QTimer(this);
        timer->setObjectName(Name);
        timer->setInterval(Interval);
        connect(timer, &QTimer::timeout, this, Handler);
        return timer;
    };
    tmrLoadOrders = makeTimer("tmrLoadOrders", LoadOrdersDelayMs, [this] { tmrLoadOrdersTimer(); });
    tmrLoadOrders->setSingleShot(true);
    tmrTodayUpdate = makeTimer("tmrTodayUpdate", TodayUpdateMs, [this] { tmrTodayUpdateTimer(); });
    tmrActivityDesktopAlert = makeTimer("tmrActivityDesktopAlert", ActivityAlertMs,
                                        [this] { tmrActivityDesktopAlertTimer(*this); });
    tmrNewOrderFromACT = makeTimer("tmrNewOrderFromACT", NewOrderFromActMs,
                                   [this] { tmrNewOrderFromACTTimer(*this); });
}

void TfrmMainQML::InstallLinkHooks()
{
    Hooks.ReloadOrders = [this] {
        ReloadOrders();
    };
    Hooks.UpdateRestoreMenuCaptions = [this] {
        UpdateRestoreMenuCaptions();
    };
    Hooks.ShowDatabaseConnection = [this](const QString& Caption, const QString& Hint) {
        lblDatabaseConnection->setText(Caption);
        lblDatabaseConnection->setToolTip(Hint);
    };
    // Painted at once: the backup that follows keeps the event loop waiting.
    Hooks.ShowLoadingStatus = [this](const QString& Text) {
        lblLoadingStatus->setText(Text);
        lblLoadingStatus->repaint();
    };
    // A restored backup may be of an older version: the same rule as at start-up.
    Hooks.CheckDatabaseVersion = [this] {
        return CheckAndUpgradeDatabase();
    };
}

void TfrmMainQML::Checkpoint(int Number) const
{
    if (TarnwellDebugMode)
        ShowMessageBox("Quillmark Debug Checkpoint - #" + QString::number(Number));
}

void TfrmMainQML::FormCreate()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState State) {
                if (State == Qt::ApplicationActive)
                    ApplicationActivate();
            });
    OverdueRemindersPending = true;
    DesktopAlertStack = std::make_unique<::DesktopAlertStack>();
    OrderDocuments = std::make_unique<TOrderDocuments>(*this);
    frmActDatabaseLogin = std::make_unique<TfrmActDatabaseLogin>();
    frmDuplicateContactFound = std::make_unique<TfrmDuplicateContactFound>();
    frmActivityReport = std::make_unique<TfrmActivityReport>(*this);
    frmReportPurchaseOrders = std::make_unique<TfrmReportPurchaseOrders>(*this);
    frmReportInvoicingSummary = std::make_unique<TfrmReportInvoicingSummary>(*this);

    SettingsFileMissing_ = !QFileInfo::exists(SettingsFileName());
    LoadSettings();
    BuildNumberFormats();
    Checkpoint(1);

    const QLocale locale = QLocale::system();
    DecimalSeparator = locale.decimalPoint();
    ThousandSeparator = locale.groupSeparator();
    if (DecimalSeparator.isEmpty())
        DecimalSeparator = ".";
    if (ThousandSeparator.isEmpty())
        ThousandSeparator = ",";

    ApplyDateFormats();
    RestoreWindowPosition();
    Checkpoint(2);
    ApplyLanguage();
    TranslateForm(this);

    ReportOrders.clear();
    OutlookAccounts.clear();
    ArchivedDatabaseOpen = false;
    OptionsStartPage = 0;
    PanesPrepared = false;
    for (int number = 3; number <= 6; ++number)
        Checkpoint(number);

    setWindowTitle(TranslateText("PROGRAM_NAME") + " " + QString::fromLatin1(ProgramVersion));
    UpdatePdfLabels();
    CreateActivitiesManager(*this);
    Checkpoint(7);
}

void TfrmMainQML::ApplyDateFormats()
{
    if (MediumDateFormat == -1) {
        // The first "m" or "d" of the system's short date format says which comes first;
        // anything else reads as day first.
        const QString format = QLocale::system().dateFormat(QLocale::ShortFormat).toLower();
        MediumDateFormat = 1;
        for (const QChar c : format) {
            if (c == u'm' || c == u'd') {
                MediumDateFormat = c == u'm' ? 0 : 1;
                break;
            }
        }
    }
    const bool monthFirst = MediumDateFormat == 0;
    DisplayDateFormat = monthFirst ? "mmm dd yyyy" : "dd mmm yyyy";
    FileDateFormat = monthFirst ? "mmm-dd-yyyy" : "dd-mmm-yyyy";
}

void TfrmMainQML::ApplyLanguage()
{
    if (LanguageCode == 0) {
        // English is the only language shipped, so it is taken without asking.
        SetTranslationLanguage(1);
        LanguageCode = 1;
        return;
    }
    if (!SetTranslationLanguage(LanguageCode)) {
        SetTranslationLanguage(1);
        LanguageCode = 1;
        ShowMessageBox(TranslateText("The PROGRAM_NAME language will be reset to English."));
    }
}

QPrinter& TfrmMainQML::SelectedPrinter()
{
    if (!SelectedPrinter_)
        SelectedPrinter_ = std::make_unique<QPrinter>();
    return *SelectedPrinter_;
}

void TfrmMainQML::ApplyPaperSize()
{
    OrderDocuments->ApplyPaperSize();
    frmReportPurchaseOrders->SetPaper(PaperSize);
    frmReportInvoicingSummary->SetPaper(PaperSize);
    frmActivityReport->SetPaper(PaperSize);
}

void TfrmMainQML::SetReportTitles(const TOrder& Order)
{
    OrderDocuments->SetReportTitles(Order);
}

bool TfrmMainQML::SaveOrderPdf(const TOrder& Order)
{
    const bool saved = ::SaveOrderPdf(*this, *OrderDocuments, Order, this);
    Session->AnnounceOrderCopiesSaved(Order.OrderID);
    return saved;
}

void TfrmMainQML::BuildNumberFormats()
{
    const auto mask = [](int Places) {
        return "#,##0." + QString(std::clamp(Places, 0, MaxDecimalPlaces), u'0');
    };
    PriceFormat = mask(ProductPriceDP);
    TaxFormat = mask(TaxDP);
    TotalsFormat = mask(TotalsDP);
}

void TfrmMainQML::UpdateTodayLabel()
{
    TodayShown_ = Date();
    lblCurrentDay->setText(FormatDateTime(DisplayDateFormat, TodayShown_));
    tmrTodayUpdate->start();
}

void TfrmMainQML::tmrTodayUpdateTimer()
{
    if (Date() != TodayShown_)
        UpdateTodayLabel();
}

bool TfrmMainQML::ReadOdbcDatabasePath(QString& Path) const
{
    Path.clear();
    return false;
}

void TfrmMainQML::LoadSettings()
{
    ::LoadSettings(*this);
    SetStateChartFallbackFontFamily(FallbackFontFamily);
    ApplySettingsToMenus();
}

bool TfrmMainQML::SaveSettings()
{
    for (int value = 0; value < int(SortItems.size()); ++value) {
        if (SortItems[value]->isChecked()) {
            SortOrder = value;
            break;
        }
    }
    return ::SaveSettings(*this);
}

void TfrmMainQML::RestoreWindowPosition()
{
    const IniFile ini(SettingsFileName());
    SetOrderListShare(ini.readFloat(PositionSection, "OrderListShare", DefaultOrderListShare));
    RestoreWindowRect(ini);
    if (ini.readBool(PositionSection, "Maximized", false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMainQML::RestoreWindowRect(const IniFile& Ini)
{
    const QStringList keys = {"Left", "Top", "Width", "Height"};
    for (const QString& key : keys)
        if (!Ini.valueExists(PositionSection, key))
            return;
    TSpan across{Ini.readInteger(PositionSection, "Left", x()),
                 Ini.readInteger(PositionSection, "Width", width())};
    TSpan down{Ini.readInteger(PositionSection, "Top", y()),
               Ini.readInteger(PositionSection, "Height", height())};
    if (across.Length <= 0 || down.Length <= 0) {
        ShowMessageBox(TranslateText(
            "An Error occurred while trying to restore the PROGRAM_NAME Position information."));
        return;
    }
    QScreen* screen = ScreenHolding(across, down);
    const bool gone = !screen;
    if (gone)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const TSpan screenAcross{available.left(), available.width()};
    const TSpan screenDown{available.top(), available.height()};
    // Kept from a screen that has gone, the place would put the window out of sight.
    if (gone) {
        across = TSpan{0, FirstSize.width()}.CentredIn(screenAcross);
        down = TSpan{0, FirstSize.height()}.CentredIn(screenDown);
    }
    const TSpan left = across.FittedInto(screenAcross);
    const TSpan top = down.FittedInto(screenDown);
    setGeometry(int(left.Start), int(top.Start), int(left.Length), int(top.Length));
}

void TfrmMainQML::SaveWindowPosition()
{
    IniFile ini(SettingsFileName());
    if (ini.status() == IniFile::Status::Unreadable)
        return;
    const QRect rect = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    ini.writeInteger(PositionSection, "Left", rect.left());
    ini.writeInteger(PositionSection, "Top", rect.top());
    ini.writeInteger(PositionSection, "Width", rect.width());
    ini.writeInteger(PositionSection, "Height", rect.height());
    ini.writeBool(PositionSection, "Maximized", isMaximized());
    ini.writeFloat(PositionSection, "OrderListShare", OrderListShare());
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.save();
}

double TfrmMainQML::OrderListShare() const
{
    const QList<int> sizes = AdvSplitter2->sizes();
    const int whole = sizes.value(0) + sizes.value(1);
    if (whole <= 0)
        return DefaultOrderListShare;
    return std::round(double(sizes.value(0)) * ShareWhole / whole) / ShareWhole;
}

void TfrmMainQML::SetOrderListShare(double Share)
{
    const int list = int(std::clamp(Share, LeastOrderListShare, MostOrderListShare) * ShareWhole);
    AdvSplitter2->setSizes({list, ShareWhole - list});
}

void TfrmMainQML::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Hiding and showing the window again must not run the start a second time. The
    // first showing's work (and its windows) waits until the window has been painted.
    if (!event->spontaneous() && !FormShown_) {
        FormShown_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible())
                    FormShow();
            },
            Qt::QueuedConnection);
    }
}

void TfrmMainQML::closeEvent(QCloseEvent* event)
{
    if (!Terminating_)
        FormClose();
    event->accept();
}

void TfrmMainQML::FormClose()
{
    DisableUpdateCheck();
    tmrActivityDesktopAlert->stop();
    SaveSettings();
    SaveWindowPosition();
    HelpViewer::CloseAll();
}

void TfrmMainQML::FormDestroy()
{
    // Pointers into the list go before it.
    CurrentOrder = nullptr;
    ShownOrder = nullptr;
    OrderChart = nullptr;
    {
        const TScopedFlag emptied(TreeRebuilding);
        OrderList->ResetOrders({});
    }
    FreeObjectListItems(ReportOrders);
    FreeObjectListItems(OutlookAccounts);
    EmptyOrderChart_.reset();
    BackgroundChart.reset();
    SetStateChartHost(nullptr);
    if (OwnDataModule_ && dmOrders == OwnDataModule_.get())
        dmOrders = nullptr;
    OwnDataModule_.reset();
}

void TfrmMainQML::ApplicationException(const QString& ErrorText)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ShowProblemReport(ErrorText);
}

TEmailAccountMenu TfrmMainQML::EmailAccountMenu()
{
    // The offer opens the options on their Email tab.
    return {.Settings = *this,
            .Items = tbiEmailAccount,
            .Current = CurrentEmailAccount,
            .ShowOptions =
                [this] {
                    OptionsStartPage = 1;
                    tbiOptionsClick(*this);
                    OptionsStartPage = 0;
                },
            .MessageOwner = this,
            .ShowAccountName =
                [this] {
                    DrawEmailAccountName();
                }};
}

void TfrmMainQML::ApplicationActivate()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

int TfrmMainQML::WMCopyData(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    const bool actOrder = Text == "actorder";
    if ((actOrder || Text == "showtarnwell") && !ModalFormOpen()) {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
        if (actOrder)
            tmrNewOrderFromACT->start();
    }
    return 22;
}
