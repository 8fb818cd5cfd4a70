#include "uMonthlyChartPane.h"

#include "catalogue/uLookups.h"
#include "core/uNumberText.h"
#include "core/uOrderListModel.h"
#include "core/uOrderSession.h"
#include "core/uSettings.h"
#include "core/uTextGroups.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "NumberMask.h"
#include "RichText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace {

constexpr int ChartFontPoints = 8;
// The first colour of the chart's theme: the bars keep it under their gradient.
constexpr QRgb BarColour = 0xFF209FDF;
// The axis and the value marks show whole amounts.
const QString WholeAmountMask = QStringLiteral("#,##0");
// Around an upright month label: the chart library pads each side of it, and gives each label
// the room of the months shown and two more.
constexpr int MonthLabelPadding = 12;
constexpr int EndMonths = 2;
// Between a bar's end and its value mark, and on each side of the widest mark.
constexpr int MarkGap = 3;
// Around the chart in its view.
constexpr int ChartMargin = 6;
// Below this the upright month labels and the value axis are cut to "...": a shorter pane
// scrolls to the chart instead.
constexpr int ChartMinimumHeight = 280;
// Over the grid lines: the chart's own items stay below it.
constexpr qreal MarkZValue = 10;
// The day count the search for the earliest date starts from: later than any real date.
constexpr TDateTime NoFirstDate = 99999999;
// The day after 31 December 9999.
constexpr TDateTime EndOfRealDays = 2958466;

// The entries of the date-type and order-type boxes, in the order of their indexes.
enum class TChartDate { Created, EstimatedCompletion };
enum class TChartOrders { Both, OrdersOnly, QuotesOnly };

// The first entry of the department and customer boxes stands for every value.
constexpr int AllEntry = 0;

QDate DayOf(TDateTime Value)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(Value)));
}

TDateTime DayCount(QDate Day)
{
    return double(QDate(1899, 12, 30).daysTo(Day));
}

QDate MonthStart(QDate Day)
{
    return QDate(Day.year(), Day.month(), 1);
}

// Whole months from the month of From to the month of To.
qint64 MonthsBetween(QDate From, QDate To)
{
    return qint64(To.year() - From.year()) * 12 + (To.month() - From.month());
}

TDateTime ChartDateOf(const TOrder& Order, TChartDate DateType)
{
    if (DateType == TChartDate::EstimatedCompletion)
        return Order.OrderDueDate;
    return Order.Quote ? Order.QuoteDate : Order.OrderCreationDate;
}

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// What the boxes choose; a filter left empty takes every value.
struct TChartSelection {
    QString Currency;
    std::optional<QString> Department;
    std::optional<QString> Customer;
    TChartDate DateType = TChartDate::Created;
    TChartOrders Kinds = TChartOrders::OrdersOnly;
};

bool IsSelected(const TOrder& Order, const TChartSelection& Selection)
{
    return SameText(Order.OrderCurrency, Selection.Currency) &&
           (!Selection.Department || SameText(Order.DepartmentCode, *Selection.Department)) &&
           (!Selection.Customer || SameText(Order.CompanyName, *Selection.Customer));
}

// Whether the order's value counts for a month: an order unless cancelled, a quotation unless
// cancelled and only while it stands (completed, or still before its due date).
bool Counts(const TOrder& Order, TChartOrders Kinds, TDateTime Now)
{
    if (Order.OrderCancelled)
        return false;
    if (!Order.Quote)
        return Kinds != TChartOrders::QuotesOnly;
    return Kinds != TChartOrders::OrdersOnly && (Order.OrderCompleted || Now < Order.OrderDueDate);
}

// The months the chart spans: those of the customer orders' dates (quotations do not widen
// it), from 1 January of last year to this month when they have none. A span of a single day
// takes in that default span as well.
struct TMonthRange {
    QDate First; // the first day of the first month
    qint64 Count = 0;
};

TMonthRange MonthRangeOf(const TOrderList& Orders, TChartDate DateType, QDate Today)
{
    TDateTime first = NoFirstDate;
    TDateTime last = 0;
    for (const auto& order : Orders) {
        if (!order || order->Quote)
            continue;
        const TDateTime date = ChartDateOf(*order, DateType);
        // 0 is no date; a damaged one would stretch the chart over millennia of empty months.
        if (!(date > 0 && date < EndOfRealDays))
            continue;
        first = std::min(first, date);
        last = std::max(last, date);
    }
    const TDateTime startOfLastYear = DayCount(QDate(Today.year() - 1, 1, 1));
    const TDateTime endOfThisMonth = DayCount(MonthStart(Today).addMonths(1).addDays(-1));
    if (first == NoFirstDate) {
        first = startOfLastYear;
        last = endOfThisMonth;
    } else if (last <= first) {
        // One order, or orders of one moment: the chart of a new user, whenever they fall.
        first = std::min(first, startOfLastYear);
        last = std::max(last, endOfThisMonth);
    }
    const QDate firstMonth = MonthStart(DayOf(first));
    return {firstMonth, MonthsBetween(firstMonth, DayOf(last)) + 1};
}

// The sum of the counted orders of each month of Range, in one pass over the orders.
std::vector<double> MonthlyTotals(const TOrderList& Orders, const TChartSelection& Selection,
                                  const TMonthRange& Range, TDateTime Now)
{
    std::vector<double> totals(std::size_t(Range.Count), 0.0);
    const TDateTime start = DayCount(Range.First);
    // The last instant of the last month.
    const TDateTime end = DayCount(Range.First.addMonths(int(Range.Count))) - 1e-11;
    for (const auto& order : Orders) {
        if (!order || !Counts(*order, Selection.Kinds, Now) || !IsSelected(*order, Selection))
            continue;
        const TDateTime date = ChartDateOf(*order, Selection.DateType);
        if (!(date >= start && date <= end))
            continue;
        const qint64 month = MonthsBetween(Range.First, DayOf(date));
        if (month >= 0 && month < Range.Count)
            totals[std::size_t(month)] += order->ItemsNet;
    }
    return totals;
}

// Distinct texts, letter case ignored, in order of first appearance.
QStringList DistinctTexts(const TOrderList& Orders,
                          const std::function<const QString&(const TOrder&)>& Field)
{
    TTextGroups texts;
    for (const auto& order : Orders)
        if (order)
            texts.IndexOf(Field(*order));
    return texts.Names;
}

// The box lists Entries; left as it is when it lists them already, so its choice stays.
void ReplaceEntries(QComboBox* Box, const QStringList& Entries)
{
    bool same = Box->count() == Entries.size();
    for (int i = 0; same && i < Box->count(); ++i)
        same = Box->itemText(i) == Entries[i];
    if (same)
        return;
    Box->clear();
    Box->addItems(Entries);
}

// The entry of that text, letter case ignored; -1 when none.
int FindEntry(const QComboBox* Box, const QString& Text)
{
    return Box->findText(Text, Qt::MatchFixedString);
}

QComboBox* MakeBox(QWidget* Parent, const char* Name)
{
    auto* box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

// Round steps (1, 2 or 5 times a power of ten, at least 1) from the lowest to the highest value,
// about five of them.
std::vector<double> ValueTicks(double Lowest, double Highest)
{
    double low = std::min(0.0, Lowest);
    double high = std::max(0.0, Highest);
    if (high == low)
        high = low + 1;
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    }
    step = std::max(step, 1.0);
    std::vector<double> ticks;
    const double top = std::ceil(high / step) * step;
    for (double tick = std::floor(low / step) * step; tick <= top; tick += step)
        ticks.push_back(tick);
    return ticks;
}

QFont ChartFont(const QWidget& Pane)
{
    QFont font = Pane.font();
    font.setPointSize(ChartFontPoints);
    return font;
}

} // namespace

TMonthlyChartPane::TMonthlyChartPane(const TOrderList& Orders, const TSettings& Settings,
                                     QWidget* Parent)
    : QWidget(Parent)
    , DefaultCurrency([] { return GetDefaultCurrencySymbol(true); })
    , Orders_(Orders)
    , Settings_(Settings)
{
    setObjectName("tabMonthlyIncome");
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    panSelectCurrency = new QWidget(this);
    panSelectCurrency->setObjectName("panSelectCurrency");
    auto* boxes = new QGridLayout(panSelectCurrency);
    boxes->setContentsMargins(0, 0, 0, 0);
    cboPOMonthlySummaryCurrency = MakeBox(panSelectCurrency, "cboPOMonthlySummaryCurrency");
    cboPOMonthlySummaryDateType = MakeBox(panSelectCurrency, "cboPOMonthlySummaryDateType");
    cboPOMonthlySummaryDateType->addItems(
        {TranslateText("Order Created"), TranslateText("Estimated Completion Date")});
    cboPOMonthlySummaryDepartment = MakeBox(panSelectCurrency, "cboPOMonthlySummaryDepartment");
    cboPOMonthlySummarySupplier = MakeBox(panSelectCurrency, "cboPOMonthlySummarySupplier");
    cboPOMonthlySummaryOrderType = MakeBox(panSelectCurrency, "cboPOMonthlySummaryOrderType");
    cboPOMonthlySummaryOrderType->addItems(
        {TranslateText("Both"), TranslateText("Orders Only"), TranslateText("Quotes Only")});
    // No choice until the first build gives them their defaults.
    cboPOMonthlySummaryDateType->setCurrentIndex(-1);
    cboPOMonthlySummaryOrderType->setCurrentIndex(-1);
    const std::pair<const char*, QComboBox*> captioned[] = {
        {"Selected Currency:", cboPOMonthlySummaryCurrency},
        {"Graph By:", cboPOMonthlySummaryDateType},
        {"Dept/Proj Code:", cboPOMonthlySummaryDepartment},
        {"Customer:", cboPOMonthlySummarySupplier},
        {"Orders/Quotes:", cboPOMonthlySummaryOrderType},
    };
    // Two captioned boxes a row: the pane shares its width with the order's details.
    for (int i = 0; i < int(std::size(captioned)); ++i) {
        const auto& [caption, box] = captioned[i];
        boxes->addWidget(new QLabel(TranslateText(caption), panSelectCurrency), i / 2, (i % 2) * 2);
        boxes->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    layout->addWidget(panSelectCurrency);

    CreateChart();
    layout->addWidget(chartMonthlySummary, 1);
    scrMonthlySummary = new QScrollBar(Qt::Horizontal, this);
    scrMonthlySummary->setObjectName("scrMonthlySummary");
    scrMonthlySummary->hide();
    layout->addWidget(scrMonthlySummary);
    connect(scrMonthlySummary, &QScrollBar::valueChanged, this, &TMonthlyChartPane::ShowMonthsFrom);

    lblPOMonthlySummaryGraphNotFound = new QLabel(this);
    lblPOMonthlySummaryGraphNotFound->setObjectName("lblPOMonthlySummaryGraphNotFound");
    lblPOMonthlySummaryGraphNotFound->setAlignment(Qt::AlignCenter);
    lblPOMonthlySummaryGraphNotFound->setWordWrap(true);
    lblPOMonthlySummaryGraphNotFound->hide();
    layout->addWidget(lblPOMonthlySummaryGraphNotFound, 1);
    chartMonthlySummary->setMinimumHeight(ChartMinimumHeight);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrlMonthlyIncome");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The boxes are filled and defaulted with their signals blocked: only the user's choices
    // rebuild the chart.
    connect(cboPOMonthlySummaryCurrency, &QComboBox::currentIndexChanged, this,
            &TMonthlyChartPane::cboPOMonthlySummaryCurrencyChange);
    for (QComboBox* box : {cboPOMonthlySummaryDateType, cboPOMonthlySummaryDepartment,
                           cboPOMonthlySummarySupplier, cboPOMonthlySummaryOrderType})
        connect(box, &QComboBox::currentIndexChanged, this,
                &TMonthlyChartPane::cboPOMonthlySummaryDateTypeChange);
}

TMonthlyChartPane::~TMonthlyChartPane()
{
    // The chart outlives this part of the pane while the widget frees its children.
    Chart_->disconnect(this);
}

void TMonthlyChartPane::CreateChart()
{
    Chart_ = new QChart;
    Chart_->legend()->hide();
    serPOMonthlySummary = new QBarSeries(Chart_);
    serPOMonthlySummary->setObjectName("serPOMonthlySummary");
    // The value marks are the pane's own (PlaceValueMarks): the series' labels cannot take the
    // settings' separators.
    serPOMonthlySummary->setLabelsVisible(false);
    Chart_->addSeries(serPOMonthlySummary);
    MonthAxis_ = new QBarCategoryAxis(Chart_);
    // Upright, many months fit where level labels would be cut to "...".
    MonthAxis_->setLabelsAngle(-90);
    ValueAxis_ = new QCategoryAxis(Chart_);
    ValueAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    Chart_->addAxis(MonthAxis_, Qt::AlignBottom);
    Chart_->addAxis(ValueAxis_, Qt::AlignLeft);
    serPOMonthlySummary->attachAxis(MonthAxis_);
    serPOMonthlySummary->attachAxis(ValueAxis_);
    chartMonthlySummary = new QChartView(Chart_, this);
    chartMonthlySummary->setObjectName("chartMonthlySummary");
    chartMonthlySummary->setRenderHint(QPainter::Antialiasing);
    // The pane is short: the chart fills its view, with room above the plot area for the mark
    // of the highest bar.
    Chart_->layout()->setContentsMargins(0, 0, 0, 0);
    Chart_->setBackgroundRoundness(0);
    Chart_->setMargins(QMargins(ChartMargin, QFontMetrics(ChartFont(*this)).height() + MarkGap,
                                ChartMargin, ChartMargin));
    connect(Chart_, &QChart::plotAreaChanged, this, [this] { FitMonthsToWidth(false); });
}

void TMonthlyChartPane::RefreshChart()
{
    const bool newDay = RefreshedOn_ != DayOf(Date());
    const bool texts = !Following_ || !Built_ || newDay || TextsShown_ != TextChanges_;
    if (!texts && ChartShown_ == ChartChanges_)
        return;
    if (texts)
        FillChartCurrencies();
    DefaultChartDateType();
    if (texts) {
        FillChartDepartments();
        FillChartCustomers();
    }
    DefaultChartOrderType();
    BuildMonthlyChart();
    TextsShown_ = TextChanges_;
    ChartShown_ = ChartChanges_;
    RefreshedOn_ = DayOf(Date());
}

void TMonthlyChartPane::TextsChanged()
{
    ++TextChanges_;
    FiguresChanged();
}

void TMonthlyChartPane::FiguresChanged()
{
    ++ChartChanges_;
}

void TMonthlyChartPane::FollowSession(const TOrderSession& Session)
{
    Following_ = true;
    const auto refreshed = [this] {
        TextsChanged();
        RefreshChart();
    };
    connect(&Session, &TOrderSession::ListReloaded, this, refreshed);
    connect(&Session, &TOrderSession::OrderAdded, this, refreshed);
    connect(&Session, &TOrderSession::CustomerChanged, this, refreshed);
    connect(&Session, &TOrderSession::SettingsChanged, this, refreshed);
    connect(&Session, &TOrderSession::OrderChanged, this, [this](TOrder&, TOrderChange Change) {
        if (Change.Groups || Change.Customer)
            TextsChanged();
        else if (Change.Figures)
            FiguresChanged();
        else
            return;
        RefreshChart();
    });
    // The chart is built again once the order has left the list.
    connect(&Session, &TOrderSession::OrderRemoving, this, [this] { TextsChanged(); });
    connect(&Session.Orders(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& Parent) {
                if (!Parent.isValid())
                    RefreshChart();
            });
}

void TMonthlyChartPane::ShowFailure(const QString& Reason)
{
    Built_ = false;
    lblPOMonthlySummaryGraphNotFound->setText(TranslateText(Reason));
    panSelectCurrency->hide();
    chartMonthlySummary->hide();
    scrMonthlySummary->hide();
    lblPOMonthlySummaryGraphNotFound->show();
}

void TMonthlyChartPane::ShowChart()
{
    Built_ = true;
    lblPOMonthlySummaryGraphNotFound->hide();
    panSelectCurrency->show();
    chartMonthlySummary->show();
}

void TMonthlyChartPane::FillChartCurrencies()
{
    if (Orders_.empty()) {
        ShowFailure("Unable to find any Orders or Quotations.");
        return;
    }
    QComboBox* box = cboPOMonthlySummaryCurrency;
    const std::optional<QString> chosen =
        box->currentIndex() >= 0 ? std::optional(box->currentText()) : std::nullopt;
    const QSignalBlocker blocker(box);
    ReplaceEntries(box, DistinctTexts(Orders_, [](const TOrder& Order) -> const QString& {
                       return Order.OrderCurrency;
                   }));
    int index = chosen ? FindEntry(box, *chosen) : -1;
    if (index < 0) {
        const QString fallback = DefaultCurrency();
        if (!fallback.isEmpty())
            index = FindEntry(box, fallback);
    }
    // Neither is listed: the user still gets a chart, of the first currency.
    box->setCurrentIndex(std::max(index, 0));
}

void TMonthlyChartPane::FillSortedBox(QComboBox* Box, const QString& First,
                                      const std::function<const QString&(const TOrder&)>& Field)
{
    if (Orders_.empty()) {
        ShowFailure("Unable to find any Orders or Quotations.");
        return;
    }
    const std::optional<QString> chosen =
        Box->currentIndex() >= 0 ? std::optional(Box->currentText()) : std::nullopt;
    QStringList entries = DistinctTexts(Orders_, Field);
    entries.prepend(TranslateText(First));
    // Each selection refills the boxes: unless the orders' texts changed, the box already
    // lists them sorted and keeps its choice.
    QStringList& listed = ListedTexts_[Box];
    if (chosen && entries == listed)
        return;
    listed = entries;
    std::sort(std::next(entries.begin()), entries.end(), [](const QString& A, const QString& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker blocker(Box);
    ReplaceEntries(Box, entries);
    Box->setCurrentIndex(std::max(chosen ? FindEntry(Box, *chosen) : -1, AllEntry));
}

void TMonthlyChartPane::FillChartDepartments()
{
    FillSortedBox(cboPOMonthlySummaryDepartment, "ALL Dept/Proj Codes",
                  [](const TOrder& Order) -> const QString& { return Order.DepartmentCode; });
}

void TMonthlyChartPane::FillChartCustomers()
{
    FillSortedBox(cboPOMonthlySummarySupplier, "ALL Customers",
                  [](const TOrder& Order) -> const QString& { return Order.CompanyName; });
}

void TMonthlyChartPane::DefaultChartDateType()
{
    QComboBox* box = cboPOMonthlySummaryDateType;
    if (box->currentIndex() < 0 || box->currentText().isEmpty()) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(int(TChartDate::Created));
    }
}

void TMonthlyChartPane::DefaultChartOrderType()
{
    QComboBox* box = cboPOMonthlySummaryOrderType;
    if (box->currentIndex() < 0 || box->currentText().isEmpty()) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(int(TChartOrders::OrdersOnly));
    }
}

void TMonthlyChartPane::SetupMonthlyChartAxes()
{
    const QFont font = ChartFont(*this);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(ValueAxis_), static_cast<QAbstractAxis*>(MonthAxis_)}) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    Chart_->setTitleFont(font);
    // Axis texts are rich text: the currency is escaped so that it shows as typed.
    ValueAxis_->setTitleText(TranslateText("Monthly Order Total") + "(" +
                             HtmlEscape(cboPOMonthlySummaryCurrency->currentText()) + ")");
    MonthAxis_->setTitleText(TranslateText("Date"));
    Chart_->setTitle(QString());
}

void TMonthlyChartPane::BuildMonthlyChart()
{
    if (Orders_.empty()) {
        ShowFailure("Unable to find any Orders or Quotations.");
        return;
    }
    const std::pair<const QComboBox*, const char*> required[] = {
        {cboPOMonthlySummaryCurrency, "No Currency selected."},
        {cboPOMonthlySummarySupplier, "No Customer selected."},
        {cboPOMonthlySummaryDepartment, "No Department selected."},
    };
    for (const auto& [box, reason] : required) {
        if (box->currentIndex() < 0) {
            ShowFailure(reason);
            return;
        }
    }
    DefaultChartDateType();
    DefaultChartOrderType();

    TChartSelection selection;
    selection.Currency = cboPOMonthlySummaryCurrency->currentText();
    if (cboPOMonthlySummaryDepartment->currentIndex() != AllEntry)
        selection.Department = cboPOMonthlySummaryDepartment->currentText();
    if (cboPOMonthlySummarySupplier->currentIndex() != AllEntry)
        selection.Customer = cboPOMonthlySummarySupplier->currentText();
    selection.DateType = TChartDate(cboPOMonthlySummaryDateType->currentIndex());
    selection.Kinds = TChartOrders(cboPOMonthlySummaryOrderType->currentIndex());

    SetupMonthlyChartAxes();
    serPOMonthlySummary->clear();
    const TMonthRange range = MonthRangeOf(Orders_, selection.DateType, DayOf(Date()));
    const std::vector<double> totals = MonthlyTotals(Orders_, selection, range, Now());

    QStringList months;
    months.reserve(qsizetype(totals.size()));
    for (qint64 month = 0; month < range.Count; ++month)
        months.append(FormatDateTime("mmm yyyy", DayCount(range.First.addMonths(int(month)))));
    // A rebuild over the same months (each selection of an order makes one) keeps the months
    // the user scrolled to.
    const bool sameMonths = MonthAxis_->categories() == months;
    MonthAxis_->clear();
    MonthAxis_->append(months);

    auto* bars = new QBarSet(QString());
    // Whole amounts, so that the bars' value labels read as the value axis does.
    for (const double total : totals)
        bars->append(std::round(total));
    serPOMonthlySummary->append(bars);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(BarColour).lighter(160));
    gradient.setColorAt(1, QColor(BarColour));
    bars->setBrush(gradient);

    Currency_ = selection.Currency;
    SetValueTicks(totals, selection.Currency);
    FitMonthsToWidth(!sameMonths);
    ShowChart();
}

void TMonthlyChartPane::SetValueTicks(const std::vector<double>& Values, const QString& Currency)
{
    const auto [lowest, highest] = std::minmax_element(Values.begin(), Values.end());
    const std::vector<double> ticks =
        Values.empty() ? ValueTicks(0, 0) : ValueTicks(*lowest, *highest);
    for (const QString& label : ValueAxis_->categoriesLabels())
        ValueAxis_->remove(label);
    // The currency goes before each number as it is, never through a number pattern.
    ValueAxis_->setStartValue(ticks.front());
    for (const double tick : ticks)
        ValueAxis_->append(HtmlEscape(Currency + AmountText(tick)), tick);
    ValueAxis_->setRange(ticks.front(), ticks.back());
}

QString TMonthlyChartPane::AmountText(double Value) const
{
    return FormatFloat(WholeAmountMask, Value,
                       SeparatorsOf(Settings_.DecimalSeparator, Settings_.ThousandSeparator));
}

QString TMonthlyChartPane::MarkText(double Value) const
{
    return Currency_ + AmountText(Value);
}

int TMonthlyChartPane::MonthWidth() const
{
    const QFontMetrics metrics(ChartFont(*this));
    int width = metrics.height() + MonthLabelPadding;
    if (const QBarSet* bars = serPOMonthlySummary->barSets().value(0)) {
        for (int month = 0; month < bars->count(); ++month)
            if (bars->at(month) != 0)
                width = std::max(width, metrics.horizontalAdvance(MarkText(bars->at(month))) +
                                            2 * MarkGap);
    }
    return width;
}

void TMonthlyChartPane::FitMonthsToWidth(bool Latest)
{
    const int count = int(MonthAxis_->count());
    if (count == 0)
        return;
    const qreal width = Chart_->plotArea().width();
    // Before the first layout there is no width to fit: every month, until there is.
    const int fits = width > 0 ? int(width / MonthWidth()) - EndMonths : count;
    MonthsShown_ = std::clamp(fits, 1, count);
    QScrollBar* scroller = scrMonthlySummary;
    {
        const QSignalBlocker blocker(scroller);
        const bool atEnd = scroller->value() == scroller->maximum();
        scroller->setRange(0, count - MonthsShown_);
        scroller->setPageStep(MonthsShown_);
        if (Latest || atEnd)
            scroller->setValue(scroller->maximum());
    }
    scroller->setVisible(MonthsShown_ < count);
    ShowMonthsFrom(scroller->value());
}

void TMonthlyChartPane::ShowMonthsFrom(int First)
{
    const QStringList months = MonthAxis_->categories();
    if (months.isEmpty() || MonthsShown_ == 0)
        return;
    First = std::clamp(First, 0, int(months.size()) - MonthsShown_);
    MonthAxis_->setRange(months[First], months[First + MonthsShown_ - 1]);
    PlaceValueMarks();
}

void TMonthlyChartPane::PlaceValueMarks()
{
    qDeleteAll(ValueMarks_);
    ValueMarks_.clear();
    const QBarSet* bars = serPOMonthlySummary->barSets().value(0);
    if (!bars || Chart_->plotArea().isEmpty())
        return;
    const QFont font = ChartFont(*this);
    const int first = int(MonthAxis_->categories().indexOf(MonthAxis_->min()));
    for (int month = first; month < first + MonthsShown_ && month < bars->count(); ++month) {
        const double value = bars->at(month);
        if (value == 0)
            continue;
        auto* mark = new QGraphicsSimpleTextItem(MarkText(value), Chart_);
        mark->setFont(font);
        mark->setBrush(Qt::black);
        mark->setZValue(MarkZValue);
        // A negative amount's mark stands on the zero line, clear of the month labels.
        const QPointF foot =
            Chart_->mapToPosition(QPointF(month, std::max(value, 0.0)), serPOMonthlySummary);
        const QRectF box = mark->boundingRect();
        mark->setPos(foot.x() - box.width() / 2, foot.y() - MarkGap - box.height());
        ValueMarks_.push_back(mark);
    }
}
