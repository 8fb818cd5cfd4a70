#pragma once

#include "core/uClasses.h"

#include <functional>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class TOrderSession;

class QBarCategoryAxis;
class QBarSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QScrollBar;
struct TSettings;

// The Monthly Income page of the main window's information pager: a bar per calendar month
// of the net item value of the loaded orders and quotations in one currency, chosen with the
// boxes on panSelectCurrency. When the chart cannot be built the boxes and the chart are
// hidden and lblPOMonthlySummaryGraphNotFound says why; the next build that succeeds shows
// them again.
//
// Texts are compared without regard to letter case: the boxes list each currency,
// department code and company once, and a choice takes in every spelling of it.
//
// The chart shows as many months as its width holds with no label or amount cut, the latest
// first; scrMonthlySummary under it scrolls through the earlier ones. Amounts are whole
// numbers with the settings' separators.
class TMonthlyChartPane : public QWidget {
    Q_OBJECT

public:
    // Orders: the window's loaded orders, read at every refill and build; Settings give the
    // separators of amounts.
    TMonthlyChartPane(const TOrderList& Orders, const TSettings& Settings,
                      QWidget* Parent = nullptr);
    ~TMonthlyChartPane() override;

    // What a selection runs: the boxes refilled, then the chart built, in the order of the
    // routines below. A pane that follows a session does only what the list's changes since
    // its last refresh (or a new day) call for: often nothing.
    void RefreshChart();
    // From now on the pane follows the session: a change of the list that touches the chart
    // shows at once, and the selections that follow rebuild nothing.
    void FollowSession(const TOrderSession& Session);

    // The currencies of the loaded orders in order of first appearance. The choice kept is the
    // earlier one, else the default currency, else the first listed.
    void FillChartCurrencies();
    // "Order Created" when the date-type box has no choice.
    void DefaultChartDateType();
    // "ALL Dept/Proj Codes" (or "ALL Customers") and then the department codes (company
    // names) of the loaded orders, sorted; the earlier choice kept while it is listed, else
    // the first entry.
    void FillChartDepartments();
    void FillChartCustomers();
    // "Orders Only" when the order-type box has no choice.
    void DefaultChartOrderType();
    // One bar per month from the first to the last month of the customer orders' dates (by
    // the date type chosen; January of last year to this month when they have none, and taken
    // in when they all fall on one day), each the sum of the chosen orders and standing
    // quotations dated in it.
    // Without orders or a choice in the currency, customer or department box it shows why in
    // the pane's label instead.
    void BuildMonthlyChart();
    // Titles, label formats and fonts of both axes for the chosen currency.
    void SetupMonthlyChartAxes();

    void cboPOMonthlySummaryCurrencyChange() { BuildMonthlyChart(); }
    void cboPOMonthlySummaryDateTypeChange() { BuildMonthlyChart(); }

    // The default currency's symbol, empty when there is none. The database's unless a test
    // replaces it.
    std::function<QString()> DefaultCurrency;

    QWidget* panSelectCurrency = nullptr;
    QComboBox* cboPOMonthlySummaryCurrency = nullptr;
    QComboBox* cboPOMonthlySummaryDateType = nullptr;
    QComboBox* cboPOMonthlySummaryDepartment = nullptr;
    QComboBox* cboPOMonthlySummarySupplier = nullptr;
    QComboBox* cboPOMonthlySummaryOrderType = nullptr;
    QChartView* chartMonthlySummary = nullptr;
    QBarSeries* serPOMonthlySummary = nullptr;
    QScrollBar* scrMonthlySummary = nullptr;
    QLabel* lblPOMonthlySummaryGraphNotFound = nullptr;

private:
    void CreateChart();
    // The boxes and the chart hidden, Reason shown in their place.
    void ShowFailure(const QString& Reason);
    void ShowChart();
    // Fills a department or customer box with First and the distinct values Field gives.
    void FillSortedBox(QComboBox* Box, const QString& First,
                       const std::function<const QString&(const TOrder&)>& Field);
    // The left axis ticks from the lowest to the highest of Values (0 always inside), each
    // labelled with the currency before its whole number.
    void SetValueTicks(const std::vector<double>& Values, const QString& Currency);
    QString AmountText(double Value) const;
    // A month's amount over its bar: the currency as typed before the whole number.
    QString MarkText(double Value) const;
    // As many months as the plot area holds, the scroll bar over the others; Latest moves to
    // the last month, else the first month shown stays where it can.
    void FitMonthsToWidth(bool Latest);
    void ShowMonthsFrom(int First);
    // The amount of each shown month over its bar.
    void PlaceValueMarks();
    // The width a month needs for its label upright and the widest amount level.
    int MonthWidth() const;

    // Another change the boxes' texts (and the chart), or the chart alone, must show.
    void TextsChanged();
    void FiguresChanged();

    const TOrderList& Orders_;
    const TSettings& Settings_;
    // Counts of the list's changes that touched the boxes' texts or the chart, and those the
    // pane last showed; the day it last refreshed.
    bool Following_ = false;
    // The last build showed a chart, not the reason there is none.
    bool Built_ = false;
    int TextChanges_ = 0;
    int ChartChanges_ = 0;
    int TextsShown_ = -1;
    int ChartShown_ = -1;
    QDate RefreshedOn_;
    // The currency of the chart, as typed, for the value marks.
    QString Currency_;
    int MonthsShown_ = 0;
    // Owned by the chart.
    std::vector<QGraphicsSimpleTextItem*> ValueMarks_;
    // The distinct texts each sorted box was last filled from, in order of appearance.
    QHash<const QComboBox*, QStringList> ListedTexts_;
    QChart* Chart_ = nullptr;
    QBarCategoryAxis* MonthAxis_ = nullptr;
    QCategoryAxis* ValueAxis_ = nullptr;
};
