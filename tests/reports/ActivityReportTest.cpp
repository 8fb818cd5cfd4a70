/*
 * Builds activities in memory, prints them through the report form and checks the prepared pages
 * as drawn text. The fixture holds the settings and one form; each test makes its activities with
 * the options helper, runs the form and prepares the pages from the document that Run hands back.
 * Rows and totals are then found by a text on their line, and wrapping is checked on the
 * rectangles of the draw operations. Everything is compared with the standing clock, which decides
 * whether a reminder has passed.
 */
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "reports/uActivityReport.h"

#include <gtest/gtest.h>

// The list of all activities with their totals. The clock stands at 15 March 2026 10:30.
namespace {

// The column positions below count from this edge, while drawn rectangles count from the page, so
// one has to be added to or taken from the other before comparing.
const double BandLeft = ReportUnits::FromMm(10);
// Where the subject's cells start and end, and where the customer's start, in the band.
constexpr double SubjectLeft = 100;
constexpr double SubjectRight = 336;
constexpr double CustomerLeft = 824;

// Takes a day of March 2026, so At(15, 10, 30) is the very moment at which the clock stands.
TDateTime At(int Day, int Hour, int Minute)
{
    return EncodeDate(2026, 3, Day) + EncodeTime(Hour, Minute, 0, 0);
}

// The defaults give an open activity whose reminder is on and still five days ahead, so it is not
// overdue. Tests name just the fields they change, and designated initializers must keep the order
// declared here.
struct TActivityOptions {
    QString Subject = "Call Ann about the spring order";
    bool Completed = false;
    // Zero stands for no date, which the report prints as N/A.
    TDateTime CompletedDate = 0;
    bool Alarm = true;
    TDateTime AlarmDate = At(20, 9, 0);
};

// Each call makes a new object, so changing one activity in a test leaves the others alone. The
// due date is the same for all of them, so the reminder alone decides which ones count as overdue.
std::shared_ptr<TActivity> Activity(const TActivityOptions& Options = {})
{
    auto a = std::make_shared<TActivity>();
    a->Subject = Options.Subject;
    a->Completed = Options.Completed;
    a->CompletedDate = Options.CompletedDate;
    a->DueDate = At(20, 14, 45);
    a->Alarm = Options.Alarm;
    a->AlarmDate = Options.AlarmDate;
    a->Priority = "High";
    a->Supplier = "Oak & Elm Ltd";
    return a;
}

class ActivityReportTest : public QuillmarkTest {
protected:
    // The form is already built when this runs, so the names and the date format must reach it
    // through settings_ afterwards.
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        settings_.YourName = "Ann Writer";
        settings_.YourCompany = "Quill & Sons Ltd";
        settings_.DisplayDateFormat = "dd mmm yyyy";
    }

    PreparedReport Print(const TActivityList& Activities)
    {
        return PrepareReport(*report_.Run(Activities));
    }

    // The four totals of the summary, top down.
    static QStringList Totals(const PreparedReport& Prepared)
    {
        QStringList totals;
        // The value beside a caption is the second cell of its line. A missing line gives an empty
        // string through value(1), so the comparison fails instead of reading out of range.
        for (const char* caption : {"Total Activities:", "Completed Activities:",
                                    "Overdue Activities:", "Incomplete Activities:"})
            totals << LineOf(Prepared, caption).value(1);
        return totals;
    }

    // Must stay above report_, which is constructed from it; members are built in the order they
    // are declared.
    TSettings settings_;
    TfrmActivityReport report_{settings_};
};

TEST_F(ActivityReportTest, HeaderCaptionsAndOneRowPerActivity)
{
    // The first activity fills every date column, the second leaves both optional ones empty.
    const TActivityList activities = {
        Activity({.Completed = true, .CompletedDate = At(14, 16, 5), .AlarmDate = At(14, 8, 30)}),
        Activity({.Subject = "Send the quote", .Alarm = false})};
    const PreparedReport list = Print(activities);
    ASSERT_EQ(list.pageCount(), 1);
    EXPECT_EQ(list.title, "All Activities Report");
    EXPECT_EQ(list.setup.orientation, ReportOrientation::Landscape);
    EXPECT_EQ(LineOf(list, "Name:"), (QStringList{"Name:", "Ann Writer"}));
    EXPECT_EQ(LineOf(list, "Company:"), (QStringList{"Company:", "Quill & Sons Ltd"}));
    EXPECT_EQ(LineOf(list, "Report Created:"), (QStringList{"Report Created:", "15 Mar 2026"}));
    EXPECT_EQ(LineOf(list, "Completed:"),
              (QStringList{"Completed:", "Subject:", "Due Date:", "Reminder Date:",
                           "Completed Date:", "Priority:", "Customer:"}));
    EXPECT_EQ(LineOf(list, "Yes"),
              (QStringList{"Yes", "Call Ann about the spring order", "20 Mar 2026 14:45",
                           "14 Mar 2026 08:30", "14 Mar 2026 16:05", "High", "Oak & Elm Ltd"}));
    EXPECT_EQ(LineOf(list, "No"), (QStringList{"No", "Send the quote", "20 Mar 2026 14:45", "N/A",
                                               "N/A", "High", "Oak & Elm Ltd"}));
    EXPECT_TRUE(PageTexts(list, 0).contains("Page 1"));

    // The report keeps copies: the list may change before the pages are prepared again.
    activities[0]->Subject = "Changed";
    // Prepares the stored document without another Run, so a changed subject would show up here if
    // the rows still pointed at the activity.
    EXPECT_EQ(PageTexts(PrepareReport(report_.Document), 0), PageTexts(list, 0));

    for (const auto& [size, paper] :
         {std::pair{0, ReportPaper::A4}, std::pair{1, ReportPaper::Letter}}) {
        settings_.PaperSize = size;
        // A new form takes its paper from the settings, while the existing one is switched by
        // SetPaper and keeps that size through the next run.
        EXPECT_EQ(TfrmActivityReport(settings_).Document.setup.paper, paper) << size;
        report_.SetPaper(size);
        EXPECT_EQ(Print(activities).setup.paper, paper) << size;
    }
}

TEST_F(ActivityReportTest, DatesShowOnlyWhenSetAndApplying)
{
    // The untouched default reminder is 20 March 09:00, which is why it appears in the last two
    // cases.
    const struct {
        const char* name;
        TActivityOptions options;
        QString reminder;
        QString completed;
    } cases[] = {
        {"reminder off", {.Alarm = false}, "N/A", "N/A"},
        {"reminder on without a date", {.AlarmDate = 0}, "N/A", "N/A"},
        {"completed without a date", {.Completed = true}, "20 Mar 2026 09:00", "N/A"},
        // Unticking keeps the completed date; an open activity does not show it.
        {"reopened", {.CompletedDate = At(12, 11, 0)}, "20 Mar 2026 09:00", "N/A"},
    };
    for (const auto& c : cases) {
        // The cells are counted from the subject: 0 is the subject, 1 the due date, 2 the reminder
        // and 3 the completed date.
        const QStringList cells = LineOf(Print({Activity(c.options)}), c.options.Subject);
        EXPECT_EQ(cells.value(2), c.reminder) << c.name;
        EXPECT_EQ(cells.value(3), c.completed) << c.name;
    }
}

TEST_F(ActivityReportTest, TotalsCountEachActivityOnce)
{
    // Completed, overdue and incomplete exclude each other and add up to the total: in the first
    // case 1 + 1 + 1 = 3, with the 09:00 reminder of the 15th already passed at 10:30.
    const TDateTime now = At(15, 10, 30);
    const struct {
        const char* name;
        TActivityList activities;
        QStringList totals; // all, completed, overdue, incomplete
    } cases[] = {
        {"one of each",
         {Activity({.Completed = true, .CompletedDate = At(14, 9, 0)}),
          Activity({.AlarmDate = At(15, 9, 0)}), Activity({.AlarmDate = At(16, 9, 0)})},
         {"3", "1", "1", "1"}},
        {"a completed activity whose reminder passed is not overdue",
         {Activity({.Completed = true, .AlarmDate = At(1, 9, 0)})},
         {"1", "1", "0", "0"}},
        {"a reminder due this minute is overdue",
         {Activity({.AlarmDate = now})},
         {"1", "0", "1", "0"}},
        {"a passed reminder that is off is not overdue",
         {Activity({.Alarm = false, .AlarmDate = At(1, 9, 0)})},
         {"1", "0", "0", "1"}},
        {"no activities", {}, {"0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        const PreparedReport list = Print(c.activities);
        EXPECT_EQ(Totals(list), c.totals) << c.name;
        EXPECT_EQ(report_.CompletedCount, c.totals[1].toInt()) << c.name;
        EXPECT_EQ(report_.OverdueCount, c.totals[2].toInt()) << c.name;
        // Preparing the pages again (a second preview) counts nothing twice.
        EXPECT_EQ(Totals(PrepareReport(report_.Document)), c.totals) << c.name;
    }
}

TEST_F(ActivityReportTest, ManyActivitiesRunOntoFurtherPages)
{
    const QString longSubject = QString("A very long subject. ").repeated(12).trimmed();
    const QString longCustomer = QString("Long Name Trading ").repeated(6).trimmed();
    TActivityList activities;
    for (int n = 1; n <= 40; ++n)
        activities.push_back(
            Activity({.Subject = n == 3 ? longSubject : QString("Activity %1").arg(n)}));
    // Index 2 is activity number 3, the one that also has the long subject.
    activities[2]->Supplier = longCustomer;
    const PreparedReport list = Print(activities);
    ASSERT_GE(list.pageCount(), 2);
    QStringList subjects;
    // Number 3 is left out because its subject is drawn in several pieces.
    for (int n = 1; n <= 40; ++n)
        if (n != 3)
            subjects << QString("Activity %1").arg(n);
    EXPECT_EQ(FirstOutOfOrder(list, subjects), "");
    for (int p = 0; p < list.pageCount(); ++p) {
        const QStringList texts = PageTexts(list, p);
        EXPECT_TRUE(texts.contains("All Activities Report")) << p;
        EXPECT_TRUE(texts.contains(QString("Page %1").arg(p + 1))) << p;
    }
    EXPECT_EQ(CountDrawnText(list, "Subject:"), 1) << "the captions head the first page";
    EXPECT_TRUE(PageTexts(list, list.pageCount() - 1).contains("Activities Summary:"));

    // The long subject and customer wrap inside their columns (the customer's reaches the
    // band's right edge) and push the next row down.
    const auto wrapped = [&](const QString& Text, double Left, double Right) {
        // A piece belongs to the text when it starts at the column's left edge and its words occur
        // in the full text. The last piece found gives the bottom of the wrapped cell.
        int lines = 0;
        double bottom = 0;
        for (const ReportDrawOp& op : list.pages[0].ops)
            if (op.kind == ReportDrawOp::Kind::Text &&
                qAbs(op.rect.left() - BandLeft - Left) < 0.01 && Text.contains(op.text)) {
                ++lines;
                EXPECT_FALSE(op.clip) << op.text.toStdString();
                EXPECT_LE(op.rect.right(), Right + 0.01) << op.text.toStdString();
                bottom = op.rect.bottom();
            }
        EXPECT_GT(lines, 1) << Text.toStdString();
        EXPECT_LE(bottom, FindDrawnText(list, "Activity 4")->rect.top()) << Text.toStdString();
    };
    // SubjectRight counts from the band and needs BandLeft added, while the band area's right edge
    // is already a page position.
    wrapped(longSubject, SubjectLeft, BandLeft + SubjectRight);
    wrapped(longCustomer, CustomerLeft, list.setup.bandArea().right());
}

} // namespace
