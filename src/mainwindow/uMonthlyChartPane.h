#pragma once

#include "core/uClasses.h"

#include <functional>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBarCategoryAxis;
class QBarSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;

// The Monthly Income page of the main window's information pager: a bar per calendar month
// of the net item value of the loaded orders and quotations in one currency, chosen with the
// boxes on panSelectCurrency. When the chart cannot be built the boxes and the chart are
// hidden and lblPOMonthlySummaryGraphNotFound says why; the next build that succeeds shows
// them again.
//
// Texts are compared without regard to letter case: the boxes list each currency,
// department code and company once, and a choice takes in every spelling of it.
class TMonthlyChartPane : public QWidget {
    Q_OBJECT

public:
    // Orders: the window's loaded orders, read at every refill and build.
    explicit TMonthlyChartPane(const TOrderList& Orders, QWidget* Parent = nullptr);
    ~TMonthlyChartPane() override;

    // What a selection runs: the boxes refilled, then the chart built, in the order of the
    // routines below.
    void RefreshChart();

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

    const TOrderList& Orders_;
    // The distinct texts each sorted box was last filled from, in order of appearance.
    QHash<const QComboBox*, QStringList> ListedTexts_;
    QChart* Chart_ = nullptr;
    QBarCategoryAxis* MonthAxis_ = nullptr;
    QCategoryAxis* ValueAxis_ = nullptr;
};
