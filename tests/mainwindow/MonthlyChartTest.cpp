#include "Clock.h"
#include "core/uOrderSession.h"
#include "data/uOrderListStore.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMonthlyChartPane.h"
#include "MainWindowFixture.h"
#include "NumberMask.h"
#include "OrderBuilders.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

// The Monthly Income page on orders read from the test's database, the clock fixed at
// 15 March 2026 10:30.
namespace {

const char NoOrders[] = "Unable to find any Orders or Quotations.";

// One row of the orders table with a single item worth Value.
struct TChartOrder {
    double Value = 0;
    QVariantMap Columns;
    QString Company = "Alpha Ltd";
};

TDateTime Day(int Year, int Month, int DayOfMonth)
{
    return EncodeDate(Year, Month, DayOfMonth);
}

class MonthlyChartTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        pane_ = window_->tabMonthlyChart;
        ASSERT_NE(pane_, nullptr);
        product_ = AddTestProduct("P-1", {{"CategoryID", AddTestCategory("Parts")}});
    }

    int Add(const TChartOrder& Order)
    {
        if (!customers_.contains(Order.Company))
            customers_.insert(Order.Company, AddTestCustomer("Buyer", Order.Company));
        QVariantMap columns = Order.Columns;
        if (!columns.contains("OrderCurrency"))
            columns.insert("OrderCurrency", "£");
        const int order = AddTestOrder(customers_.value(Order.Company), columns);
        AddTestItem(order, product_, {{"Quantity", 1}, {"Price", Order.Value}});
        return order;
    }
    void Add(std::initializer_list<TChartOrder> Orders)
    {
        for (const TChartOrder& order : Orders)
            Add(order);
    }
    static void SetDefaultCurrency(const QString& Symbol)
    {
        Exec("delete from Currencies");
        InsertRow("Currencies", {{"CurrencySymbol", Symbol}, {"CurrencyDefault", 1}});
    }

    // The deferred start: the orders loaded and the first one selected, which builds the chart.
    void Start() const { ASSERT_TRUE(window_->tmrLoadOrdersTimer()); }
    // Every order loaded again and the panes refreshed, as after a command.
    void Reload() const
    {
        ASSERT_TRUE(window_->LoadOrders(TOrderListOptions{}, true));
        window_->RefreshOrderPanels();
    }

    static void Choose(QComboBox* Box, const QString& Text)
    {
        const int index = Box->findText(Text);
        ASSERT_GE(index, 0) << qPrintable(Text);
        Box->setCurrentIndex(index);
    }

    QBarCategoryAxis* MonthAxis() const
    {
        return qobject_cast<QBarCategoryAxis*>(pane_->serPOMonthlySummary->attachedAxes().value(0));
    }
    QCategoryAxis* ValueAxis() const
    {
        return qobject_cast<QCategoryAxis*>(pane_->serPOMonthlySummary->attachedAxes().value(1));
    }
    // Each bar as "month=value", in axis order; only the non-zero ones when asked.
    std::string Bars(bool NonZeroOnly = false) const
    {
        const QList<QBarSet*> sets = pane_->serPOMonthlySummary->barSets();
        EXPECT_EQ(sets.size(), 1);
        const QStringList months = MonthAxis()->categories();
        EXPECT_EQ(sets.value(0)->count(), months.size());
        QStringList bars;
        for (int i = 0; i < months.size(); ++i)
            if (!NonZeroOnly || sets[0]->at(i) != 0)
                bars << months[i] + "=" + QString::number(sets[0]->at(i));
        return bars.join(", ").toStdString();
    }
    std::string MonthSpan() const
    {
        const QStringList months = MonthAxis()->categories();
        return (months.value(0) + " to " + months.value(months.size() - 1)).toStdString();
    }
    bool Shown(QWidget* Widget) const { return Widget->isVisibleTo(pane_); }
    std::string Failure() const
    {
        EXPECT_FALSE(Shown(pane_->lblPOMonthlySummaryGraphNotFound) &&
                     (Shown(pane_->panSelectCurrency) || Shown(pane_->chartMonthlySummary)));
        return Shown(pane_->lblPOMonthlySummaryGraphNotFound)
                   ? pane_->lblPOMonthlySummaryGraphNotFound->text().toStdString()
                   : std::string();
    }

    // The window at 1280x800 with the Monthly Income page in front, laid out.
    void ShowPane() const
    {
        window_->show();
        // The showing's own work first: it starts the load again and turns the pager.
        Settle();
        window_->tmrLoadOrders->stop();
        window_->resize(1280, 800);
        window_->pgcInfo->setCurrentWidget(pane_);
        Settle();
    }
    // The chart's layout runs on posted events, and a layout may ask for another.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // What the chart view shows, in its own coordinates.
    struct TShown {
        QString Text;
        QRectF Box;
    };
    struct TChartPicture {
        QRectF PlotArea;
        std::vector<TShown> MonthLabels; // left to right
        std::vector<TShown> ValueLabels;
        std::vector<TShown> Titles;
        std::vector<TShown> Marks; // left to right
        std::vector<QRectF> Bars;  // wholly inside the plot area
    };
    TChartPicture Picture() const
    {
        QChartView* view = pane_->chartMonthlySummary;
        TChartPicture picture;
        picture.PlotArea = view->chart()->mapToScene(view->chart()->plotArea()).boundingRect();
        const auto inView = [&](const QGraphicsItem* Item) {
            return view->mapFromScene(Item->sceneBoundingRect()).boundingRect();
        };
        for (QGraphicsItem* item : view->scene()->items()) {
            if (!item->isVisible())
                continue;
            const QRectF box = item->sceneBoundingRect();
            if (const auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
                const QString plain = text->toPlainText();
                if (plain.isEmpty())
                    continue;
                if (plain == "Date" || plain.startsWith("Monthly Order Tot"))
                    picture.Titles.push_back({plain, inView(item)});
                else if (box.top() >= picture.PlotArea.bottom())
                    picture.MonthLabels.push_back({plain, inView(item)});
                else if (box.right() <= picture.PlotArea.left())
                    picture.ValueLabels.push_back({plain, inView(item)});
            } else if (const auto* mark = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                picture.Marks.push_back({mark->text(), inView(item)});
            } else if (dynamic_cast<QGraphicsRectItem*>(item)) {
                if (box.width() < picture.PlotArea.width() / 2 &&
                    box.left() >= picture.PlotArea.left() &&
                    box.right() <= picture.PlotArea.right())
                    picture.Bars.push_back(inView(item));
            }
        }
        const auto leftToRight = [](const TShown& A, const TShown& B) {
            return A.Box.left() < B.Box.left();
        };
        std::sort(picture.MonthLabels.begin(), picture.MonthLabels.end(), leftToRight);
        std::sort(picture.Marks.begin(), picture.Marks.end(), leftToRight);
        return picture;
    }
    static QStringList Texts(const std::vector<TShown>& Shown)
    {
        QStringList texts;
        for (const TShown& shown : Shown)
            texts << shown.Text;
        return texts;
    }
    // Every text wholly inside the view and clear of the others.
    void ExpectReadable(const std::vector<TShown>& Texts, const char* What) const
    {
        SCOPED_TRACE(What);
        const QRectF view = pane_->chartMonthlySummary->rect();
        for (std::size_t i = 0; i < Texts.size(); ++i) {
            EXPECT_TRUE(view.contains(Texts[i].Box)) << qPrintable(Texts[i].Text);
            EXPECT_FALSE(Texts[i].Text.contains("...") || Texts[i].Text.contains(u'\u22EE'))
                << qPrintable(Texts[i].Text);
            for (std::size_t j = i + 1; j < Texts.size(); ++j)
                EXPECT_FALSE(Texts[i].Box.intersects(Texts[j].Box))
                    << qPrintable(Texts[i].Text + " and " + Texts[j].Text);
        }
    }
    // The months between the month axis' ends, as the chart shows them now.
    QStringList ShownMonths() const
    {
        const QStringList months = MonthAxis()->categories();
        const auto first = months.indexOf(MonthAxis()->min());
        const auto last = months.indexOf(MonthAxis()->max());
        return first < 0 || last < first ? QStringList() : months.mid(first, last - first + 1);
    }
    QScrollBar* MonthScroller() const { return pane_->findChild<QScrollBar*>("scrMonthlySummary"); }

    TMonthlyChartPane* pane_ = nullptr;
    int product_ = 0;
    QMap<QString, int> customers_;
};

TEST_F(MonthlyChartTest, IsAPageOfTheInformationPagerWithItsBoxesAndDefaults)
{
    Add({{100, {{"OrderCreationDate", Day(2026, 3, 2)}}}});
    Start();
    EXPECT_EQ(window_->pgcInfo->tabText(window_->pgcInfo->indexOf(pane_)).toStdString(),
              "Monthly Income");
    EXPECT_EQ(pane_->cboPOMonthlySummaryDateType->currentText().toStdString(), "Order Created");
    EXPECT_EQ(pane_->cboPOMonthlySummaryOrderType->currentText().toStdString(), "Orders Only");
    EXPECT_EQ(pane_->cboPOMonthlySummaryDepartment->currentText().toStdString(),
              "ALL Dept/Proj Codes");
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->currentText().toStdString(), "ALL Customers");
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->count(), 2);

    QChart* chart = pane_->chartMonthlySummary->chart();
    EXPECT_EQ(pane_->serPOMonthlySummary->objectName(), "serPOMonthlySummary");
    EXPECT_EQ(chart->series(), QList<QAbstractSeries*>{pane_->serPOMonthlySummary});
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_EQ(chart->title(), "");
    EXPECT_NE(pane_->serPOMonthlySummary->barSets().value(0)->brush().gradient(), nullptr);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(MonthAxis()), static_cast<QAbstractAxis*>(ValueAxis())}) {
        EXPECT_EQ(axis->labelsFont().pointSize(), 8);
        EXPECT_EQ(axis->titleFont().pointSize(), 8);
    }
    EXPECT_EQ(MonthAxis()->titleText(), "Date");
}

TEST_F(MonthlyChartTest, OneBarPerMonthFromTheFirstToTheLastOrderEmptyMonthsIncluded)
{
    Add({{100, {{"OrderCreationDate", Day(2026, 3, 1)}}},
         // The last moment of March still counts for March.
         {5.4, {{"OrderCreationDate", Day(2026, 3, 31) + 0.99999}}},
         {250, {{"OrderCreationDate", Day(2026, 5, 20) + 0.5}}},
         {0.6, {{"OrderCreationDate", Day(2026, 5, 1)}}}});
    Start();
    // Whole amounts, as the value axis shows them.
    EXPECT_EQ(Bars(), "Mar 2026=105, Apr 2026=0, May 2026=251");
    EXPECT_EQ(Failure(), "");
}

TEST_F(MonthlyChartTest, RangeFollowsTheCustomerOrdersOnly)
{
    struct Case {
        const char* Name;
        std::vector<TChartOrder> Orders;
        const char* OrderType;
        const char* Span;
        const char* Bars;
    };
    const Case cases[] = {
        {"only quotations: last year and this year up to this month",
         {{40, {{"Quote", 1}, {"QuoteDate", Day(2026, 2, 3)}, {"OrderDueDate", Day(2026, 6, 1)}}},
          {60, {{"Quote", 1}, {"QuoteDate", Day(2024, 12, 31)}, {"OrderDueDate", Day(2027, 1, 1)}}},
          {80, {{"Quote", 1}, {"QuoteDate", Day(2026, 4, 1)}, {"OrderDueDate", Day(2027, 1, 1)}}}},
         "Quotes Only",
         "Jan 2025 to Mar 2026",
         "Feb 2026=40"},
        {"a quotation outside the orders' months has no bar",
         {{10, {{"OrderCreationDate", Day(2025, 6, 2)}}},
          {20, {{"OrderCreationDate", Day(2025, 8, 2)}}},
          {30, {{"Quote", 1}, {"QuoteDate", Day(2025, 9, 1)}, {"OrderDueDate", Day(2027, 1, 1)}}}},
         "Both",
         "Jun 2025 to Aug 2025",
         "Jun 2025=10, Aug 2025=20"},
        {"a single old order keeps its bar",
         {{10, {{"OrderCreationDate", Day(2019, 11, 5)}}}},
         "Orders Only",
         "Nov 2019 to Mar 2026",
         "Nov 2019=10"},
        {"orders without a date widen nothing",
         {{10, {{"OrderCreationDate", 0}}}, {20, {{"OrderCreationDate", Day(2025, 2, 5)}}}},
         "Orders Only",
         "Jan 2025 to Mar 2026",
         "Feb 2025=20"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from Quillmark");
        for (const TChartOrder& order : c.Orders)
            Add(order);
        Reload();
        Choose(pane_->cboPOMonthlySummaryOrderType, c.OrderType);
        EXPECT_EQ(MonthSpan(), c.Span);
        EXPECT_EQ(Bars(true), c.Bars);
    }
}

TEST_F(MonthlyChartTest, EachBoxChoosesTheOrdersItsBarsAdd)
{
    SetDefaultCurrency("£");
    Add({
        {100,
         {{"OrderCreationDate", Day(2026, 1, 10)},
          {"OrderDueDate", Day(2026, 4, 5)},
          {"DepartmentCode", "D1"}}},
        {20,
         {{"OrderCreationDate", Day(2026, 2, 10)},
          {"OrderDueDate", Day(2026, 2, 20)},
          {"DepartmentCode", "D2"}},
         "Beta Ltd"},
        {7,
         {{"OrderCreationDate", Day(2026, 1, 15)},
          {"OrderDueDate", Day(2026, 3, 1)},
          {"OrderCurrency", "$"},
          {"DepartmentCode", "D1"}}},
        // Cancelled: nothing, as order or as quotation.
        {9000,
         {{"OrderCreationDate", Day(2026, 2, 12)},
          {"OrderDueDate", Day(2026, 2, 15)},
          {"OrderCancelled", 1}}},
        {400,
         {{"Quote", 1},
          {"QuoteDate", Day(2026, 2, 4)},
          {"OrderDueDate", Day(2026, 12, 1)},
          {"OrderCancelled", 1}}},
        // Open and still valid: counts.
        {3,
         {{"Quote", 1},
          {"QuoteDate", Day(2026, 2, 1)},
          {"OrderDueDate", Day(2026, 5, 1)},
          {"DepartmentCode", "D1"}},
         "Beta Ltd"},
        // Open and expired: nothing.
        {1000, {{"Quote", 1}, {"QuoteDate", Day(2026, 1, 5)}, {"OrderDueDate", Day(2026, 2, 1)}}},
        // Completed: counts whatever its due date.
        {50,
         {{"Quote", 1},
          {"QuoteDate", Day(2026, 2, 3)},
          {"OrderDueDate", Day(2026, 2, 10)},
          {"OrderCompleted", 1}}},
    });
    Start();
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->currentText().toStdString(), "£");

    struct Case {
        const char* Currency;
        const char* DateType;
        const char* Department;
        const char* Customer;
        const char* OrderType;
        const char* Bars;
    };
    const char* const all[] = {"ALL Dept/Proj Codes", "ALL Customers"};
    const Case cases[] = {
        {"£", "Order Created", all[0], all[1], "Orders Only", "Jan 2026=100, Feb 2026=20"},
        {"£", "Order Created", all[0], all[1], "Both", "Jan 2026=100, Feb 2026=73"},
        {"£", "Order Created", all[0], all[1], "Quotes Only", "Jan 2026=0, Feb 2026=53"},
        {"$", "Order Created", all[0], all[1], "Orders Only", "Jan 2026=7, Feb 2026=0"},
        {"£", "Estimated Completion Date", all[0], all[1], "Orders Only",
         "Feb 2026=20, Mar 2026=0, Apr 2026=100"},
        // The valid quotation is due in May, after the orders' months.
        {"£", "Estimated Completion Date", all[0], all[1], "Both",
         "Feb 2026=70, Mar 2026=0, Apr 2026=100"},
        {"£", "Order Created", "D1", all[1], "Both", "Jan 2026=100, Feb 2026=3"},
        {"£", "Order Created", all[0], "Beta Ltd", "Both", "Jan 2026=0, Feb 2026=23"},
        {"£", "Order Created", "D2", "Alpha Ltd", "Both", "Jan 2026=0, Feb 2026=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4 %5")
                         .arg(c.Currency, c.DateType, c.Department, c.Customer, c.OrderType)
                         .toStdString());
        // Each choice rebuilds the chart as the user makes it.
        Choose(pane_->cboPOMonthlySummaryCurrency, c.Currency);
        Choose(pane_->cboPOMonthlySummaryDateType, c.DateType);
        Choose(pane_->cboPOMonthlySummaryDepartment, c.Department);
        Choose(pane_->cboPOMonthlySummarySupplier, c.Customer);
        Choose(pane_->cboPOMonthlySummaryOrderType, c.OrderType);
        EXPECT_EQ(Bars(), c.Bars);
    }
}

TEST_F(MonthlyChartTest, SpellingsDifferingInCaseAreOneChoice)
{
    Add({{10,
          {{"OrderCreationDate", Day(2026, 1, 5)},
           {"OrderCurrency", "usd"},
           {"DepartmentCode", "north"}}},
         {20,
          {{"OrderCreationDate", Day(2026, 2, 5)},
           {"OrderCurrency", "USD"},
           {"DepartmentCode", "North"}}},
         {40,
          {{"OrderCreationDate", Day(2026, 2, 6)},
           {"OrderCurrency", "Usd"},
           {"DepartmentCode", "NORTH"}},
          "ALPHA LTD"}});
    Start();
    // Whichever spelling is listed, once, takes in the others.
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->count(), 1);
    EXPECT_EQ(pane_->cboPOMonthlySummaryDepartment->count(), 2);
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->count(), 2);
    pane_->cboPOMonthlySummaryDepartment->setCurrentIndex(1);
    pane_->cboPOMonthlySummarySupplier->setCurrentIndex(1);
    EXPECT_EQ(Bars(), "Jan 2026=10, Feb 2026=60");
}

TEST_F(MonthlyChartTest, ChoicesSurviveAReloadWhileTheirValueIsStillThere)
{
    SetDefaultCurrency("£");
    const int dollars = Add(
        {5,
         {{"OrderCreationDate", Day(2026, 1, 5)}, {"OrderCurrency", "$"}, {"DepartmentCode", "D2"}},
         "Beta Ltd"});
    Add({{10, {{"OrderCreationDate", Day(2026, 2, 5)}, {"DepartmentCode", "D1"}}},
         {30, {{"OrderCreationDate", Day(2026, 3, 5)}, {"OrderCurrency", "€"}}}});
    Start();
    // The default currency, though another was listed first.
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->currentText().toStdString(), "£");
    Choose(pane_->cboPOMonthlySummaryCurrency, "$");
    Choose(pane_->cboPOMonthlySummaryDepartment, "D2");
    Choose(pane_->cboPOMonthlySummarySupplier, "Beta Ltd");

    Add({1, {{"OrderCreationDate", Day(2026, 3, 9)}, {"DepartmentCode", "A0"}}, "Aardvark"});
    Reload();
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->currentText().toStdString(), "$");
    EXPECT_EQ(pane_->cboPOMonthlySummaryDepartment->currentText().toStdString(), "D2");
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->currentText().toStdString(), "Beta Ltd");
    EXPECT_EQ(Bars(true), "Jan 2026=5");

    Exec("delete from Quillmark where OrderID = :id", {{"id", dollars}});
    Reload();
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->currentText().toStdString(), "£");
    EXPECT_EQ(pane_->cboPOMonthlySummaryDepartment->currentText().toStdString(),
              "ALL Dept/Proj Codes");
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->currentText().toStdString(), "ALL Customers");
    EXPECT_EQ(Bars(true), "Feb 2026=10, Mar 2026=1");

    // Neither the earlier choice nor the default is listed: the first currency listed.
    Exec("update Quillmark set OrderCurrency = '€'");
    SetDefaultCurrency("¥");
    Reload();
    EXPECT_EQ(pane_->cboPOMonthlySummaryCurrency->currentText().toStdString(), "€");
    EXPECT_EQ(Failure(), "");
}

// Each selection refills the boxes from the orders in memory: an order changed in place since
// the last refill shows its new texts, and the choice made stays.
TEST_F(MonthlyChartTest, ARefillShowsTextsChangedInPlaceAndKeepsTheChoice)
{
    Add({{10, {{"OrderCreationDate", Day(2026, 1, 5)}}, "Beta Ltd"},
         {20, {{"OrderCreationDate", Day(2026, 2, 5)}}, "Alpha Ltd"}});
    Start();
    Choose(pane_->cboPOMonthlySummarySupplier, "Beta Ltd");
    window_->RefreshOrderPanels();
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->currentText().toStdString(), "Beta Ltd");

    for (const auto& order : window_->Orders)
        if (order->CompanyName == "Alpha Ltd") {
            order->CompanyName = "Gamma Ltd";
            window_->Session->AnnounceOrderChanged(*order, {.Groups = true});
        }
    window_->RefreshOrderPanels();
    QStringList listed;
    for (int i = 0; i < pane_->cboPOMonthlySummarySupplier->count(); ++i)
        listed << pane_->cboPOMonthlySummarySupplier->itemText(i);
    EXPECT_EQ(listed, QStringList({"ALL Customers", "Beta Ltd", "Gamma Ltd"}));
    EXPECT_EQ(pane_->cboPOMonthlySummarySupplier->currentText().toStdString(), "Beta Ltd");
    EXPECT_EQ(Bars(), "Jan 2026=10, Feb 2026=0");
}

TEST_F(MonthlyChartTest, AFailureHidesTheBoxesAndChartUntilABuildSucceeds)
{
    Start();
    EXPECT_EQ(Failure(), NoOrders);

    Add({10, {{"OrderCreationDate", Day(2026, 1, 5)}}});
    ASSERT_TRUE(window_->LoadOrders(TOrderListOptions{}, true));
    struct Case {
        std::function<void(TMonthlyChartPane&)> FillsFirst;
        const char* Reason;
    };
    const Case cases[] = {
        {[](TMonthlyChartPane&) {}, "No Currency selected."},
        {[](TMonthlyChartPane& Pane) { Pane.FillChartCurrencies(); }, "No Customer selected."},
        {[](TMonthlyChartPane& Pane) {
             Pane.FillChartCurrencies();
             Pane.FillChartCustomers();
         },
         "No Department selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        for (QComboBox* box :
             {pane_->cboPOMonthlySummaryCurrency, pane_->cboPOMonthlySummaryDepartment,
              pane_->cboPOMonthlySummarySupplier})
            box->clear();
        c.FillsFirst(*pane_);
        pane_->BuildMonthlyChart();
        EXPECT_EQ(Failure(), c.Reason);
    }

    window_->RefreshOrderPanels();
    EXPECT_EQ(Failure(), "");
    EXPECT_TRUE(Shown(pane_->panSelectCurrency));
    EXPECT_TRUE(Shown(pane_->chartMonthlySummary));
    EXPECT_EQ(Bars(true), "Jan 2026=10");
}

TEST_F(MonthlyChartTest, ValueAxisShowsTheCurrencyAsTypedBeforeWholeNumbers)
{
    struct Case {
        const char* Currency;
        const char* Title;
        const char* Labels;
    };
    // Axis texts are rich text: what the user sees of "&" is written "&amp;".
    const Case cases[] = {
        {"£", "Monthly Order Total(£)", "£0|£50|£100|£150"},
        {"%", "Monthly Order Total(%)", "%0|%50|%100|%150"},
        {".", "Monthly Order Total(.)", ".0|.50|.100|.150"},
        {"#", "Monthly Order Total(#)", "#0|#50|#100|#150"},
        {"A&B", "Monthly Order Total(A&amp;B)", "A&amp;B0|A&amp;B50|A&amp;B100|A&amp;B150"},
    };
    for (const Case& c : cases) {
        Add({120.4, {{"OrderCreationDate", Day(2026, 3, 5)}, {"OrderCurrency", c.Currency}}});
    }
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Currency);
        Choose(pane_->cboPOMonthlySummaryCurrency, c.Currency);
        EXPECT_EQ(ValueAxis()->titleText().toStdString(), c.Title);
        EXPECT_EQ(ValueAxis()->categoriesLabels().join("|").toStdString(), c.Labels);
        EXPECT_EQ(ValueAxis()->min(), 0);
        EXPECT_EQ(ValueAxis()->max(), 150);
    }
}

TEST_F(MonthlyChartTest, ValueAxisTakesInNegativeAndTinyTotals)
{
    Add({{-30, {{"OrderCreationDate", Day(2026, 1, 5)}}},
         {0.4, {{"OrderCreationDate", Day(2026, 2, 5)}, {"OrderCurrency", "$"}}},
         {0, {{"OrderCreationDate", Day(2026, 2, 5)}, {"OrderCurrency", "€"}}}});
    Start();
    const std::pair<const char*, const char*> cases[] = {
        {"£", "£-30|£-20|£-10|£0"},
        {"$", "$0|$1"},
        {"€", "€0|€1"},
    };
    for (const auto& [currency, labels] : cases) {
        SCOPED_TRACE(currency);
        Choose(pane_->cboPOMonthlySummaryCurrency, currency);
        EXPECT_EQ(ValueAxis()->categoriesLabels().join("|").toStdString(), labels);
    }
}

// Eleven years of months at the pane's size in a 1280x800 window: what shows can be read, and
// every month can be reached.
TEST_F(MonthlyChartTest, ManyMonthsReadAtTheWindowsSize)
{
    const std::pair<const char*, int> cases[] = {{"eleven years", 132}, {"one year", 12}};
    const QStringList valueLabels = {"£0", "£2,000", "£4,000", "£6,000", "£8,000", "£10,000"};
    Start();
    ShowPane();
    for (const auto& [name, count] : cases) {
        SCOPED_TRACE(name);
        Exec("delete from Quillmark");
        // One order a month up to this month, of 2,733 and more.
        ASSERT_TRUE(Db().transaction());
        for (int month = 0; month < count; ++month) {
            const QDate day = QDate(2026, 3, 10).addMonths(month - count + 1);
            Add({2733.4 + (month % 8) * 911,
                 {{"OrderCreationDate", Day(day.year(), day.month(), 10)}}});
        }
        ASSERT_TRUE(Db().commit());
        Reload();
        Settle();
        const QStringList months = MonthAxis()->categories();
        ASSERT_EQ(months.size(), count);
        EXPECT_EQ(ValueAxis()->categoriesLabels(), valueLabels);

        // The latest months first, the earlier ones a scroll away.
        const QStringList shown = ShownMonths();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.back(), months.back());
        QScrollBar* scroller = MonthScroller();
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->isVisibleTo(pane_), shown.size() < months.size());
        if (scroller->isVisibleTo(pane_)) {
            scroller->setValue(scroller->minimum());
            Settle();
            EXPECT_EQ(ShownMonths().front(), months.front());
            EXPECT_EQ(ShownMonths().size(), shown.size());
            // Selecting an order rebuilds the chart over the same months: they stay.
            window_->RefreshOrderPanels();
            Settle();
            EXPECT_EQ(ShownMonths().front(), months.front());
            scroller->setValue(scroller->maximum());
            Settle();
        }

        const TChartPicture picture = Picture();
        ExpectReadable(picture.MonthLabels, "month labels");
        ExpectReadable(picture.ValueLabels, "value labels");
        ExpectReadable(picture.Marks, "value marks");
        ExpectReadable(picture.Titles, "axis titles");
        EXPECT_EQ(picture.Titles.size(), 2u);
        EXPECT_EQ(Texts(picture.MonthLabels), shown);
        QStringList shownValueLabels = Texts(picture.ValueLabels);
        shownValueLabels.sort();
        QStringList sortedValueLabels = valueLabels;
        sortedValueLabels.sort();
        EXPECT_EQ(shownValueLabels, sortedValueLabels);

        // A bar of a visible width, and its amount over it, for every month shown.
        ASSERT_EQ(picture.Bars.size(), std::size_t(shown.size()));
        for (const QRectF& bar : picture.Bars)
            EXPECT_GE(bar.width(), 6);
        const QBarSet* bars = pane_->serPOMonthlySummary->barSets().value(0);
        QStringList expectedMarks;
        for (const QString& month : shown)
            expectedMarks << "£" + FormatFloat("#,##0", bars->at(int(months.indexOf(month))));
        EXPECT_EQ(Texts(picture.Marks), expectedMarks);
    }
}

// Amounts are written with the separators of the settings.
TEST_F(MonthlyChartTest, AmountsTakeTheSettingsSeparators)
{
    Add({2733.4, {{"OrderCreationDate", Day(2026, 3, 5)}}});
    Start();
    window_->DecimalSeparator = ",";
    window_->ThousandSeparator = ".";
    ShowPane();
    Reload();
    Settle();
    EXPECT_EQ(ValueAxis()->categoriesLabels().join("|").toStdString(), "£0|£1.000|£2.000|£3.000");
    EXPECT_EQ(Texts(Picture().Marks), QStringList{"£2.733"});
}

} // namespace
