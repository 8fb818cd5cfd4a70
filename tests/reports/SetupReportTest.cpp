/*
 * Checks the dialog that sets up a period report, from its preset dates to the orders it selects
 * and the titles it prints. A test sets the dialog's flags, lets FormShow fill it, picks dates and
 * presses OK; the matching orders then stand in the main window's ReportOrders and a preview
 * opens. Since such dialogs wait for the user, the answer is always queued before the click that
 * opens them. Other tests cover typed dates and run every report command of the menu, checking its
 * dialog and its lock.
 */
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "DateTyping.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uReportCommands.h"
#include "OrderBuilders.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uSetupReport.h"
#include "SharedMainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

// The setup of the period reports and the commands of the Reports menu.
namespace {

// Midnight at the start of the day; an added fraction is the time, so + 0.75 means 18:00.
TDateTime Day(int Year, int Month, int DayOfMonth)
{
    return EncodeDate(Year, Month, DayOfMonth);
}

TEST(ReportPeriodTest, PresetsOfADay)
{
    // Weeks run from Monday to Sunday: for Saturday 15 March 2025 this week is the 10th to the
    // 16th and the last one the 3rd to the 9th. The time of day in the first case must not reach
    // the dates, and February 2024 ends on the 29th.
    const struct {
        TDateTime today;
        TReportPeriod period;
        TDateTime start;
        TDateTime end;
    } cases[] = {
        // A Saturday.
        {Day(2025, 3, 15) + 0.75, TReportPeriod::LastMonth, Day(2025, 2, 1), Day(2025, 2, 28)},
        {Day(2025, 3, 15), TReportPeriod::ThisMonth, Day(2025, 3, 1), Day(2025, 3, 31)},
        {Day(2025, 3, 15), TReportPeriod::YearToDate, Day(2025, 1, 1), Day(2025, 3, 15)},
        {Day(2025, 3, 15), TReportPeriod::LastWeek, Day(2025, 3, 3), Day(2025, 3, 9)},
        {Day(2025, 3, 15), TReportPeriod::ThisWeek, Day(2025, 3, 10), Day(2025, 3, 16)},
        // January reaches back into the previous year; a Monday starts its own week.
        {Day(2025, 1, 20), TReportPeriod::LastMonth, Day(2024, 12, 1), Day(2024, 12, 31)},
        {Day(2025, 3, 10), TReportPeriod::ThisWeek, Day(2025, 3, 10), Day(2025, 3, 16)},
        {Day(2024, 2, 10), TReportPeriod::ThisMonth, Day(2024, 2, 1), Day(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        const std::optional<TReportDates> dates = PresetReportDates(c.period, c.today);
        // Stops the test if there are no dates, as reading an empty optional is undefined.
        ASSERT_TRUE(dates) << int(c.period);
        EXPECT_EQ(dates->Start, c.start) << int(c.period) << " " << c.today;
        EXPECT_EQ(dates->End, c.end) << int(c.period) << " " << c.today;
    }
    // A custom period has no dates of its own to offer.
    EXPECT_FALSE(PresetReportDates(TReportPeriod::Custom, Day(2025, 3, 15)));
}

// Orders of March 2026 (the tests' clock stands at 2026-03-15 10:30) for two customers.
class SetupReportTest : public SharedMainWindowFixture {
protected:
    // The rows go in before the window starts. Each order differs in what a filter looks at:
    // department, cancelled, completed or being a quotation. W-00002 is created at 18:00 on the
    // 4th, so it is found only if a period's last day counts to its end.
    void StartWindow() override
    {
        ann_ = AddTestCustomer("Ann Oak", "Oak Ltd", {{"AccountNumber", "ACC-1"}});
        bob_id_ = AddTestCustomer("Bob Birch", "Birch Bakery", {{"AccountNumber", "ACC-2"}});
        AddOrder(ann_, "W-00001", Day(2026, 3, 2), {{"DepartmentCode", "Presales"}});
        AddOrder(ann_, "W-00002", Day(2026, 3, 4) + 0.75, {{"OrderCancelled", true}});
        AddOrder(bob_id_, "W-00003", Day(2026, 3, 5), {{"OrderCompleted", true}});
        AddOrder(bob_id_, "W-00004", Day(2026, 3, 6), {{"DepartmentCode", "Workshop"}});
        AddOrder(ann_, "Q-00001", Day(2026, 3, 6), {{"Quote", true}});
        AddOrder(ann_, "W-00005", Day(2026, 3, 7), {{"DepartmentCode", "Sales"}});
        MainWindowFixture::StartWindow();
    }
    static void AddOrder(int Customer, const QString& Number, TDateTime Created,
                         QVariantMap Columns = {})
    {
        const bool quote = Columns.value("Quote").toBool();
        // These values replace any the caller passed under the same names. Due dates lie 30 days
        // after creation, the earliest on 1 April 2026, so no order is overdue at the tests'
        // clock.
        Columns.insert({{quote ? "QuoteNumber" : "InternalOrderNo", Number},
                        {"OrderCreationDate", Created},
                        {"QuoteDate", Created},
                        {"OrderDueDate", Created + 30},
                        {"OrderCurrency", "$"}});
        AddTestOrder(Customer, Columns);
    }

    // Sets the dialog up as the command does and picks the dates.
    void Prepare(TfrmSetupReport& Dialog, TDateTime Start, TDateTime End)
    {
        ASSERT_TRUE(Dialog.FormShow());
        // The list's entries stand in the order of the enumeration, so its value serves as the
        // index.
        Dialog.cboReportDateSelection->setCurrentIndex(int(TReportPeriod::Custom));
        Dialog.dtpStartDate->setDate(DaysToDateTime(Start).date());
        Dialog.dtpEndDate->setDate(DaysToDateTime(End).date());
    }

    // The orders the last report selected, in its order, each by the number it is known by.
    QStringList ReportNumbers() const
    {
        QStringList numbers;
        for (const auto& order : window_->ReportOrders)
            numbers << (order->Quote ? order->QuoteNumber : order->InternalOrderNo);
        return numbers;
    }

    // Answers the preview of the report, noting its texts.
    void AnswerPreview()
    {
        // Runs while the dialog is open and gathers the text of every drawing step on every page.
        // For a dialog that is not the preview the list stays empty, so a later search for a title
        // fails.
        answerer_.AnswerWith([this](QDialog& Dialog) {
            previewTexts_.clear();
            if (auto* preview = qobject_cast<TCustomQRPreview*>(&Dialog))
                for (const ReportPage& page : preview->Pages().pages)
                    for (const ReportDrawOp& op : page.ops)
                        previewTexts_ << op.text;
            return int(QDialog::Rejected);
        });
    }

    int ann_ = 0;
    int bob_id_ = 0;
    QStringList previewTexts_;
};

TEST_F(SetupReportTest, ThePeriodKeepsWholeDaysAndTheFiltersTheirPrecedence)
{
    // The first case has no filter and so keeps the cancelled order. With open and cancelled both
    // set, the cancelled W-00002 and the completed W-00003 are left out, while cancelled alone
    // finds just W-00002. Quotations appear in none of the results.
    const struct {
        const char* name;
        bool open, overdue, cancelled, department;
        TDateTime start, end;
        QStringList expected;
    } cases[] = {
        {"every order of the days",
         false,
         false,
         false,
         false,
         Day(2026, 3, 2),
         Day(2026, 3, 4),
         {"W-00001", "W-00002"}},
        {"the start day only",
         false,
         false,
         false,
         false,
         Day(2026, 3, 2),
         Day(2026, 3, 2),
         {"W-00001"}},
        {"open wins over cancelled",
         true,
         false,
         true,
         false,
         Day(2026, 3, 1),
         Day(2026, 3, 31),
         {"W-00001", "W-00004", "W-00005"}},
        {"cancelled only",
         false,
         false,
         true,
         false,
         Day(2026, 3, 1),
         Day(2026, 3, 31),
         {"W-00002"}},
        {"overdue: open and past due",
         false,
         true,
         false,
         false,
         Day(2026, 1, 1),
         Day(2026, 3, 31),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSetupReport dialog(*window_);
        dialog.OpenOnly = c.open;
        dialog.OverdueOnly = c.overdue;
        dialog.CancelledOnly = c.cancelled;
        dialog.ByDepartmentCode = c.department;
        Prepare(dialog, c.start, c.end);
        // Without a match a message comes up in place of the preview, so the queued answer has to
        // fit the expected result.
        if (c.expected.isEmpty())
            answerer_.Answer(mrOK);
        else
            AnswerPreview();
        dialog.btnDatesOKClick();
        EXPECT_EQ(ReportNumbers(), c.expected);
    }
    // This reads the last message, so the case that finds nothing must stay at the end of the
    // table.
    EXPECT_TRUE(answerer_.Shown().last().startsWith(
        "Unfortunately no matching Customer Orders were found"));
}

TEST_F(SetupReportTest, CustomerAndDepartmentChoices)
{
    TfrmSetupReport byCustomer(*window_);
    byCustomer.ReportByCustomer = true;
    ASSERT_TRUE(byCustomer.FormShow());
    // Customers are sorted by company, so Birch comes before Oak although it was added second. The
    // captions printed on the report leave out the contact's name.
    EXPECT_EQ(byCustomer.cboSuppliers->itemText(0), "Birch Bakery, ACC-2, Bob Birch");
    EXPECT_EQ(byCustomer.CustomerCaptions, (QStringList{"Birch Bakery, ACC-2", "Oak Ltd, ACC-1"}));
    EXPECT_EQ(byCustomer.lblSupplierReport->text(),
              "Please select which Customer you would like to report on.");
    // No customer chosen: OK asks for one.
    byCustomer.cboSuppliers->setCurrentIndex(-1);
    answerer_.Answer(mrOK);
    byCustomer.btnDatesOKClick();
    EXPECT_EQ(answerer_.Shown().last(), "Please choose a Customer before continuing.");

    Prepare(byCustomer, Day(2026, 3, 1), Day(2026, 3, 31));
    // Chosen after Prepare, which runs FormShow again. Entry 0 is Birch Bakery.
    byCustomer.cboSuppliers->setCurrentIndex(0);
    AnswerPreview();
    byCustomer.btnDatesOKClick();
    EXPECT_EQ(ReportNumbers(), (QStringList{"W-00003", "W-00004"}));
    EXPECT_TRUE(previewTexts_.contains("Customer Report"));
    EXPECT_TRUE(previewTexts_.contains("Birch Bakery, ACC-2"));

    TfrmSetupReport byCode(*window_);
    byCode.ByDepartmentCode = true;
    ASSERT_TRUE(byCode.FormShow());
    // The codes are Presales, Workshop and Sales; the three orders without a code add no entry.
    ASSERT_EQ(byCode.cboSuppliers->count(), 3) << "no empty code";
    Prepare(byCode, Day(2026, 3, 1), Day(2026, 3, 31));
    byCode.cboSuppliers->setCurrentText("Sales");
    AnswerPreview();
    byCode.btnDatesOKClick();
    // A code matches anywhere in an order's code and without regard to case, which is how Sales
    // also finds Presales.
    EXPECT_EQ(ReportNumbers(), (QStringList{"W-00001", "W-00005"})) << "Presales holds Sales";
    EXPECT_TRUE(previewTexts_.contains("Department Code Report"));
}

TEST_F(SetupReportTest, ThePeriodsDatesAreTypedInTheFirmsDayAndMonthOrder)
{
    // 12/1/2026 is 1 December with the month first and 12 January with the day first. The firm's
    // setting decides that order, while the desktop's locale still gives the separator and the
    // padding: in the last case 1 December is shown as 12/01/2026.
    const struct {
        const char* Desktop;
        int MediumDateFormat; // 0 month first, 1 day first
        const char* Typed;
        QDate Read;
        const char* Shown;
    } cases[] = {
        {"en_US", 0, "12/1/2026", {2026, 12, 1}, "12/1/2026"},
        {"en_GB", 1, "12/1/2026", {2026, 1, 12}, "12/01/2026"},
        {"de_DE", 1, "12.1.2026", {2026, 1, 12}, "12.01.2026"},
        // The firm's order holds where the desktop's differs.
        {"en_GB", 0, "12/1/2026", {2026, 12, 1}, "12/01/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Typed);
        // Locale and day order are both in place before the dialog is made, and the locale object
        // outlives it.
        const TDesktopLocale desktop(c.Desktop);
        window_->MediumDateFormat = c.MediumDateFormat;
        TfrmSetupReport dialog(*window_);
        ASSERT_TRUE(dialog.FormShow());
        dialog.cboReportDateSelection->setCurrentIndex(int(TReportPeriod::Custom));
        dialog.show();
        for (QDateTimeEdit* field : {dialog.dtpStartDate, dialog.dtpEndDate}) {
            TypeDate(*field, c.Typed);
            EXPECT_EQ(field->date(), c.Read);
            EXPECT_EQ(field->text(), c.Shown);
        }
    }
}

TEST_F(SetupReportTest, EveryCommandOpensItsSetupUnderItsLock)
{
    ShareDatabase();
    window_->EnableCommands(true); // as the start does once the database is open
    // A command added to the table or taken from it needs this number changed as well.
    EXPECT_EQ(ReportCommands().size(), 14u);
    for (const TReportCommand& command : ReportCommands()) {
        SCOPED_TRACE(command.Item.toStdString());
        EXPECT_EQ(window_->MenuItem(command.Item)->text(), command.Caption);
        // The lock's action is read in here, while the dialog is open; once the command has
        // returned, the lock depth must be back at 0.
        answerer_.AnswerWith([&](QDialog& Dialog) {
            auto* setup = qobject_cast<TfrmSetupReport*>(&Dialog);
            EXPECT_NE(setup, nullptr);
            // A failed expectation does not stop the handler, and a fatal one cannot be used in a
            // function that returns a value, so the pointer is tested again.
            if (setup) {
                EXPECT_EQ(setup->windowTitle(), command.DialogCaption);
                EXPECT_EQ(setup->lblFormCaption->text(), command.DialogCaption);
                EXPECT_EQ(setup->Quotations, command.Kind.Quotations);
                EXPECT_EQ(setup->OverviewReport, command.Kind.OverviewReport);
                EXPECT_EQ(setup->ReportByCustomer, command.Kind.ReportByCustomer);
                // The list of choices is there only for reports by customer or by department.
                // isHidden tells whether the list itself was hidden, whatever the state of its
                // parents.
                EXPECT_EQ(setup->cboSuppliers->isHidden(),
                          !command.Kind.ReportByCustomer && !command.Kind.ByDepartmentCode);
            }
            EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Action"), command.Action);
            return int(QDialog::Rejected);
        });
        Run(command.Item.toUtf8().constData());
        EXPECT_EQ(NoticedAction(), command.Action);
        EXPECT_EQ(window_->LockDepth(), 0);
    }
    // The loop compares commands with their own table; this checks one action against its literal
    // text.
    const auto overview = std::find_if(ReportCommands().begin(), ReportCommands().end(),
                                       [](const auto& C) { return C.Item == "TBItem13"; });
    EXPECT_EQ(overview->Action, "Generating Report - Quotation Overview Report");
}

TEST_F(SetupReportTest, OverviewsAndQuotationListingsTakeTheirTitles)
{
    // The overview flag decides first, then quotations or orders, and the open flag turns a full
    // listing into a live one. March holds both orders and an open quotation, so each case has
    // something to preview.
    const struct {
        bool overview, quotations, open;
        QString title;
    } cases[] = {
        {true, false, false, "Order Overview Report"},
        {true, true, false, "Quotation Overview Report"},
        {false, true, true, "Live Quotation Listing"},
        {false, false, false, "Full Customer Order Listing"},
    };
    for (const auto& c : cases) {
        TfrmSetupReport dialog(*window_);
        dialog.OverviewReport = c.overview;
        dialog.Quotations = c.quotations;
        dialog.OpenOnly = c.open;
        Prepare(dialog, Day(2026, 3, 1), Day(2026, 3, 31));
        AnswerPreview();
        dialog.btnDatesOKClick();
        EXPECT_TRUE(previewTexts_.contains(c.title)) << c.title.toStdString();
    }
}

} // namespace
