#pragma once

#include "DateField.h"
#include "DateTimeUtils.h"

#include <optional>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TfrmMainQML;

// The periods the setup offers, in the order of its box.
enum class TReportPeriod { LastMonth, ThisMonth, YearToDate, LastWeek, ThisWeek, Custom };

struct TReportDates {
    TDateTime Start = 0;
    TDateTime End = 0;
};

// The first and last day of a preset period on the day Today (weeks run Monday to Sunday);
// nullopt for Custom, which keeps the dates the user has.
std::optional<TReportDates> PresetReportDates(TReportPeriod Period, TDateTime Today);

// The kind of period report a command asks for.
struct TReportKind {
    bool ReportByCustomer = false;
    bool OverviewReport = false;
    bool OpenOnly = false;
    bool OverdueOnly = false;
    bool ByDepartmentCode = false;
    bool CancelledOnly = false;
    bool Quotations = false;
};

// The setup of the period reports: the period, and the customer or department code when the
// report asks for one. "Next >>" loads the period's orders into the window's ReportOrders
// and previews the listing or the overview; the dialog closes after the preview.
class TfrmSetupReport : public QDialog, public TReportKind {
    Q_OBJECT

public:
    TfrmSetupReport(TfrmMainQML& Window, QWidget* Owner = nullptr);

    // The kind of report (inherited) is set by the command before the dialog is shown.
    // The customer choices: the key (as text) and CompanyName + ", " + AccountNumber of each.
    QStringList CustomerIDs;
    QStringList CustomerCaptions;

    // The caption and header label.
    void SetReportCaption(const QString& Caption);

    // Shows the dates page with "Last Month" and fills the customer or department choices;
    // false, after its message, when they could not be read: the dialog is then not shown.
    bool FormShow();
    void cboReportDateSelectionChange();
    void btnDatesOKClick();

    QLabel* lblFormCaption;
    QStackedWidget* pgcReport;
    QComboBox* cboReportDateSelection;
    DateField* dtpStartDate;
    DateField* dtpEndDate;
    QLabel* lblSupplierReport;
    QComboBox* cboSuppliers;
    QCheckBox* chkDisplayOrderItemInformation;
    QPushButton* btnDatesOK;
    QLabel* lblDisplayReport;
    QPushButton* btnGenerateFinish;

private:
    bool FillCustomers();
    bool FillDepartmentCodes();
    QString ListingTitle() const;
    void ShowReport();

    TfrmMainQML& Window_;
};
