/*
 * Asks for a reporting period, turns it into an order query and previews the result. The caller
 * sets the inherited kind flags and then calls FormShow, which presets the dates and fills one
 * shared box with customers or department codes. btnDatesOKClick loads the matching orders into
 * the main window and, if there are any, goes on to ShowReport, which picks the listing or the
 * overview. Each step reads the flags again, so they must not change while the dialog is open.
 */
#include "uSetupReport.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uScopeGuards.h"
#include "uCustomQRPreview.h"
#include "uReportInvoicingSummary.h"
#include "uReportPurchaseOrders.h"

#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Drops the time of day: a TDateTime counts days, with the time as its fraction.
QDate ToDate(TDateTime Day)
{
    return DaysToDateTime(Day).date();
}

// Gives a whole day without a time part, so the end of a period is the very start of its last day.
TDateTime FromDate(const QDate& Day)
{
    return EncodeDate(Day.year(), Day.month(), Day.day());
}

// The period's days are typed in numbers, day and month in the firm's order.
DateField* NewDatePicker(QWidget* Parent, const char* Name, const TSettings& Settings)
{
    // Only the value 0 puts the month first; every other setting gives day first.
    const DayMonthOrder order =
        Settings.MediumDateFormat == 0 ? DayMonthOrder::MonthFirst : DayMonthOrder::DayFirst;
    auto* picker = new DateField(order, Parent);
    picker->setObjectName(Name);
    return picker;
}

} // namespace

// Works each period out from three anchors: today, the Monday of its week and the first of its
// month. The examples below take Wednesday 15 May 2024 as today.
std::optional<TReportDates> PresetReportDates(TReportPeriod Period, TDateTime Today)
{
    const QDate today = ToDate(std::trunc(Today));
    // Qt counts Monday as 1 and Sunday as 7. Wednesday the 15th gives 1 - 3 = -2 days, Monday the
    // 13th; Sunday the 19th gives -6 days and the same Monday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const auto dates = [](const QDate& Start, const QDate& End) {
        return TReportDates{FromDate(Start), FromDate(End)};
    };
    switch (Period) {
    // 1 April to 30 April. Both ends are reached from the first of the month, so month lengths and
    // the turn of the year need no special case: in January it gives 1 to 31 December of the year
    // before.
    case TReportPeriod::LastMonth:
        return dates(firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1));
    // 1 May to 31 May: the first of the next month less one day. The end may lie after today,
    // unlike in the year to date.
    case TReportPeriod::ThisMonth:
        return dates(firstOfMonth, firstOfMonth.addMonths(1).addDays(-1));
    case TReportPeriod::YearToDate:
        return dates(QDate(today.year(), 1, 1), today);
    // Monday 6 May to Sunday 12 May; this week is 13 to 19 May.
    case TReportPeriod::LastWeek:
        return dates(monday.addDays(-7), monday.addDays(-1));
    case TReportPeriod::ThisWeek:
        return dates(monday, monday.addDays(6));
    // Leaves the switch for the nullopt below, as does a value outside the enum, such as the -1 of
    // a box without a selection.
    case TReportPeriod::Custom:
        break;
    }
    return std::nullopt;
}

TfrmSetupReport::TfrmSetupReport(TfrmMainQML& Window, QWidget* Owner)
    : QDialog(Owner)
    , lblFormCaption(new QLabel(this))
    , pgcReport(new QStackedWidget(this))
    , cboReportDateSelection(new QComboBox(this))
    , dtpStartDate(NewDatePicker(this, "dtpStartDate", Window))
    , dtpEndDate(NewDatePicker(this, "dtpEndDate", Window))
    , lblSupplierReport(new QLabel(this))
    , cboSuppliers(new QComboBox(this))
    , chkDisplayOrderItemInformation(new QCheckBox(
          TranslateText("Display Order Item Information for each Order on the Report"), this))
    , btnDatesOK(new QPushButton(TranslateText("Next >>"), this))
    , lblDisplayReport(new QLabel(TranslateText("Your report will now be displayed."), this))
    , btnGenerateFinish(new QPushButton(TranslateText("Finish"), this))
    , Window_(Window)
{
    setObjectName("frmSetupReport");
    lblFormCaption->setObjectName("lblFormCaption");
    cboReportDateSelection->setObjectName("cboReportDateSelection");
    lblSupplierReport->setObjectName("lblSupplierReport");
    cboSuppliers->setObjectName("cboSuppliers");
    chkDisplayOrderItemInformation->setObjectName("chkDisplayOrderItemInformation");
    btnDatesOK->setObjectName("btnDatesOK");
    lblDisplayReport->setObjectName("lblDisplayReport");
    btnGenerateFinish->setObjectName("btnGenerateFinish");

    auto* header = new QHBoxLayout;
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(":/pictures/logo_small.png"));
    QFont headerFont = lblFormCaption->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    lblFormCaption->setFont(headerFont);
    header->addWidget(logo);
    header->addWidget(lblFormCaption, 1);

    auto* dates = new QWidget(pgcReport);
    dates->setObjectName("tabSelectDates");
    auto* prompt = new QLabel(TranslateText("Please select the Reporting Period."), dates);
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);
    // The index in this box is cast to TReportPeriod, so the entries must keep the order of the
    // enum: "Year to Date" at index 2 is YearToDate.
    cboReportDateSelection->addItems({TranslateText("Last Month"), TranslateText("This Month"),
                                      TranslateText("Year to Date"), TranslateText("Last Week"),
                                      TranslateText("This Week"), TranslateText("Custom")});
    auto* cancel = new QPushButton(TranslateText("Cancel"), dates);
    auto* grid = new QGridLayout(dates);
    grid->addWidget(prompt, 0, 0, 1, 2);
    grid->addWidget(new QLabel(TranslateText("Inclusive Date Range:"), dates), 1, 0);
    grid->addWidget(cboReportDateSelection, 1, 1);
    grid->addWidget(new QLabel(TranslateText("Report Start Date"), dates), 2, 0);
    grid->addWidget(dtpStartDate, 2, 1);
    grid->addWidget(new QLabel(TranslateText("Report End Date"), dates), 3, 0);
    grid->addWidget(dtpEndDate, 3, 1);
    grid->addWidget(lblSupplierReport, 4, 0, 1, 2);
    grid->addWidget(cboSuppliers, 5, 0, 1, 2);
    grid->addWidget(chkDisplayOrderItemInformation, 6, 0, 1, 2);
    auto* datesButtons = new QHBoxLayout;
    datesButtons->addStretch();
    datesButtons->addWidget(cancel);
    datesButtons->addWidget(btnDatesOK);
    grid->addLayout(datesButtons, 7, 0, 1, 2);
    chkDisplayOrderItemInformation->setChecked(true);

    auto* generate = new QWidget(pgcReport);
    generate->setObjectName("tabGenerateReport");
    auto* generateLayout = new QVBoxLayout(generate);
    generateLayout->addWidget(
        new QLabel(TranslateText("Please wait while your Report is prepared..."), generate));
    generateLayout->addWidget(lblDisplayReport);
    generateLayout->addStretch();
    generateLayout->addWidget(btnGenerateFinish, 0, Qt::AlignRight);
    lblDisplayReport->hide();
    // Stays disabled until the orders are loaded and the preview or the message is over.
    btnGenerateFinish->setEnabled(false);

    pgcReport->addWidget(dates);
    pgcReport->addWidget(generate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pgcReport);

    // Connected after the entries are in, because adding the first entry to an empty box changes
    // its index and would already run the handler.
    connect(cboReportDateSelection, &QComboBox::currentIndexChanged, this,
            [this] { cboReportDateSelectionChange(); });
    connect(btnDatesOK, &QPushButton::clicked, this, [this] { btnDatesOKClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnGenerateFinish, &QPushButton::clicked, this, [this] { done(mrOK); });
}

void TfrmSetupReport::SetReportCaption(const QString& Caption)
{
    setWindowTitle(Caption);
    lblFormCaption->setText(Caption);
}

bool TfrmSetupReport::FormShow()
{
    pgcReport->setCurrentIndex(0);
    // Setting an index that is already current sends no signal, and a new box stands on the first
    // entry. The handler is therefore called directly; when the index did change it runs twice
    // with the same outcome.
    cboReportDateSelection->setCurrentIndex(int(TReportPeriod::LastMonth));
    cboReportDateSelectionChange();
    if (ReportByCustomer) {
        lblSupplierReport->setText(
            TranslateText("Please select which Customer you would like to report on."));
        return FillCustomers();
    }
    if (ByDepartmentCode) {
        lblSupplierReport->setText(
            TranslateText("Please select which Department Code you would like to report on."));
        return FillDepartmentCodes();
    }
    lblSupplierReport->hide();
    cboSuppliers->hide();
    return true;
}

// Fills the box and two lists in step: entry n of the box has its key at CustomerIDs[n] and its
// report text at CustomerCaptions[n]. The three are cleared together, and sorting or filtering the
// box alone would pair customers with foreign keys. After a failed read the rows received so far
// remain, but the false result keeps the dialog from being shown.
bool TfrmSetupReport::FillCustomers()
{
    cboSuppliers->clear();
    CustomerIDs.clear();
    CustomerCaptions.clear();
    const TStoreResult read =
        CustomerStore::ReadAll(SharedConnection(), [this](TCustomer&& Customer) {
            cboSuppliers->addItem(Customer.CompanyName + ", " + Customer.AccountNumber + ", " +
                                  Customer.FullName);
            CustomerIDs << QString::number(Customer.CustomerID);
            CustomerCaptions << Customer.CompanyName + ", " + Customer.AccountNumber;
        });
    if (read.Ok())
        return true;
    ShowMessageBox(TranslateText("An error occurred while creating the Customers List.  Please "
                                 "contact support for assistance."),
                   this);
    return false;
}

// Needs no parallel lists, since the text of the entry is itself the department code used for the
// query.
bool TfrmSetupReport::FillDepartmentCodes()
{
    cboSuppliers->clear();
    const TStoreResult read = OrderListStore::ReadDepartmentCodes(
        SharedConnection(), [this](const QString& Code) { cboSuppliers->addItem(Code); });
    if (read.Ok())
        return true;
    ShowMessageBox(TranslateText("An error occurred while creating the Department Code List.  "
                                 "Please contact support for assistance."),
                   this);
    return false;
}

void TfrmSetupReport::cboReportDateSelectionChange()
{
    const auto period = TReportPeriod(cboReportDateSelection->currentIndex());
    const std::optional<TReportDates> dates = PresetReportDates(period, Now());
    // The fields can be edited only for Custom. They keep the dates of the preset chosen before,
    // which gives the user a period to start from.
    dtpStartDate->setEnabled(!dates);
    dtpEndDate->setEnabled(!dates);
    if (!dates)
        return;
    dtpStartDate->setDate(ToDate(dates->Start));
    dtpEndDate->setDate(ToDate(dates->End));
}

// The first flag that is set decides, so a customer report keeps its title even if OpenOnly is set
// too. Without any of the flags it is the full listing.
QString TfrmSetupReport::ListingTitle() const
{
    const auto title = [this](const char* Order, const char* Quotation) {
        return TranslateText(Quotations ? Quotation : Order);
    };
    if (ReportByCustomer)
        return title("Customer Report", "Quotation Report");
    if (OpenOnly)
        return title("Open Customer Order Listing", "Live Quotation Listing");
    if (OverdueOnly)
        return title("Overdue Customer Order Listing", "Expired Quotation Listing");
    if (CancelledOnly)
        return title("Cancelled Customer Order Listing", "Cancelled Quotation Listing");
    if (ByDepartmentCode)
        return title("Department Code Report", "Department Code Report");
    return title("Full Customer Order Listing", "Full Quotation Listing");
}

void TfrmSetupReport::btnDatesOKClick()
{
    const int customer = cboSuppliers->currentIndex();
    // An empty customer list leaves the index at -1; this check is what makes the lookup in
    // CustomerIDs below valid.
    if (ReportByCustomer && (customer < 0 || customer >= CustomerIDs.size())) {
        ShowMessageBox(TranslateText("Please choose a Customer before continuing."), this);
        return;
    }
    pgcReport->setCurrentIndex(1);
    {
        // The inner block ends the busy cursor before a message or the preview comes up.
        const TBusyCursor busy;
        // Lets the "Please wait" page be painted before the load occupies the thread.
        QApplication::processEvents();
        // CustomerID is -1 when the report is not about one customer. At most one of the flags
        // below sets Keep, in the order ListingTitle tests them; with none set it keeps its
        // default.
        TOrderPeriod period{.Start = FromDate(dtpStartDate->date()),
                            .End = FromDate(dtpEndDate->date()),
                            .CustomerID = ReportByCustomer ? CustomerIDs[customer].toInt() : -1,
                            .Quotations = Quotations,
                            .Department = cboSuppliers->currentText()};
        if (OpenOnly)
            period.Keep = TPeriodOrders::Open;
        else if (OverdueOnly)
            period.Keep = TPeriodOrders::Overdue;
        else if (CancelledOnly)
            period.Keep = TPeriodOrders::Cancelled;
        else if (ByDepartmentCode)
            period.Keep = TPeriodOrders::OfDepartment;
        Window_.LoadOrdersForPeriod(period);
    }
    lblDisplayReport->show();
    if (Window_.ReportOrders.empty())
        ShowMessageBox(
            Quotations ? TranslateText("Unfortunately no matching Quotations were found for the "
                                       "criteria you specified.  Please check the criteria you "
                                       "have specified and try again.")
                       : TranslateText("Unfortunately no matching Customer Orders were found for "
                                       "the criteria you specified.  Please check the criteria "
                                       "you have specified and try again."),
            this);
    else
        ShowReport();
    btnGenerateFinish->setEnabled(true);
    // Also reached when no orders were found, so mrOK does not tell the caller that a report was
    // shown.
    done(mrOK);
}

// Expects ReportOrders to be loaded and not empty. It describes the run for the report's heading,
// lets the chosen report form build it from those orders and previews it over this dialog.
void TfrmSetupReport::ShowReport()
{
    const bool chosen = ReportByCustomer || ByDepartmentCode;
    // The customer's text comes from CustomerCaptions and not from the box, whose entries also
    // carry the full name. Without a choice, caption and value both stay empty.
    TReportRun run{.Title = ListingTitle(),
                   .StartDate = FromDate(dtpStartDate->date()),
                   .EndDate = FromDate(dtpEndDate->date()),
                   .Quotations = Quotations,
                   .ItemInformation = chkDisplayOrderItemInformation->isChecked(),
                   .SelectionCaption = !chosen            ? QString()
                                       : ReportByCustomer ? QString("Customer:")
                                                          : QString("Department Code:"),
                   .SelectionValue = !chosen ? QString()
                                     : ReportByCustomer
                                         ? CustomerCaptions.value(cboSuppliers->currentIndex())
                                         : cboSuppliers->currentText()};
    Report* report = nullptr;
    if (OverviewReport) {
        // The overview replaces the listing title set above, whatever the other flags say.
        run.Title =
            TranslateText(Quotations ? "Quotation Overview Report" : "Order Overview Report");
        report = Window_.frmReportInvoicingSummary->Run(Window_.ReportOrders, run);
    } else {
        report = Window_.frmReportPurchaseOrders->Run(Window_.ReportOrders, run);
    }
    PreviewReport(*report, {.DisableDefaultPrinterCheck = Window_.DisableDefaultPrinterCheck},
                  this);
}
