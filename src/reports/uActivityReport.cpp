/*
 * Builds the landscape report of the activities list and feeds it to the report engine row by row.
 * The constructor lays out the bands once and keeps the numbers of the texts that change; Run then
 * turns the activities into ready strings, counts the totals and hands out the document. The
 * onStart and nextRow callbacks walk those strings through RowIndex, so the activities are not
 * read again after Run. The callbacks and the returned pointer refer to this object, which must
 * outlive their use.
 */
#include "uActivityReport.h"

#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "uReportRun.h"

#include <array>

namespace {

// The columns of a row, left to right; each caption stands over its cells.
enum TColumn {
    colCompleted,
    colSubject,
    colDueDate,
    colReminderDate,
    colCompletedDate,
    colPriority,
    colCustomer
};
// The order of TColumn is shared by Columns, ColumnCaptions, the cells and the strings pushed in
// Run; a new column needs its place in each of them and a higher count.
constexpr int ColumnCount = 7;
struct TColumnPlace {
    double Left;
    double Width;
};
// Within the band width of Letter landscape, the narrower of the two papers; the customer's
// cells reach the band's right edge.
constexpr TColumnPlace Columns[ColumnCount] = {{16, 80},   {100, 236}, {344, 128}, {480, 128},
                                               {616, 128}, {752, 64},  {824, 146}};
constexpr const char* ColumnCaptions[ColumnCount] = {
    "Completed:",      "Subject:",  "Due Date:", "Reminder Date:",
    "Completed Date:", "Priority:", "Customer:"};

// The order here is that of TotalCaptions and of the totals array in Run.
enum TTotal { totalAll, totalCompleted, totalOverdue, totalIncomplete };
constexpr int TotalCount = 4;
constexpr const char* TotalCaptions[TotalCount] = {
    "Total Activities:", "Completed Activities:", "Overdue Activities:", "Incomplete Activities:"};
constexpr double TotalsTop = 40;
constexpr double TotalsStep = 20;

QRectF Cell(int Column, double Top)
{
    return {Columns[Column].Left, Top, Columns[Column].Width, 16};
}

// A date with its hours and minutes.
QString MomentText(TDateTime Moment, const TSettings& Settings)
{
    return FormatDateTime(Settings.DisplayDateFormat + " hh:nn", Moment);
}

// The moment, or "N/A" when it is unset or does not apply.
QString MomentOrNotApplicable(bool Applies, TDateTime Moment, const TSettings& Settings)
{
    return Applies && Moment != 0 ? MomentText(Moment, Settings) : TranslateText("N/A");
}

// Goes by the reminder, not by DueDate: an activity without a reminder does not count, whatever
// its due date. A completed one never counts, which keeps this total and the completed one from
// overlapping.
bool IsOverdue(const TActivity& Activity, TDateTime Now)
{
    return !Activity.Completed && Activity.Alarm && Activity.AlarmDate <= Now;
}

} // namespace

struct TfrmActivityReport::TState {
    explicit TState(Report& Document)
        : Frame(Document)
    {
    }

    using TRow = std::array<QString, ColumnCount>;

    TReportFrame Frame;
    TReportHeader Header;
    // The numbers addText gave for the texts of the detail and summary bands, used later by
    // setText.
    std::array<int, ColumnCount> Cells{};
    std::array<int, TotalCount> Totals{};

    std::vector<TRow> Rows;
};

TfrmActivityReport::TfrmActivityReport(const TSettings& Settings)
    : Settings(Settings)
    , state_(std::make_unique<TState>(Document))
{
    TState& s = *state_;
    Document.setup.orientation = ReportOrientation::Landscape;
    SetPaper(Settings.PaperSize);

    ReportBand& header = Document.pageHeader;
    header.height = 131;
    s.Header.Build(s.Frame, header,
                   {.LogoLeft = 728,
                    .CaptionLeft = 16,
                    .ValueLeft = 136,
                    .ValueWidth = 400,
                    .NameTop = 48,
                    .CompanyTop = 72,
                    .CreatedTop = 96,
                    .BoldValues = false});
    s.Frame.AddSeparator(header, 122);

    const ReportTextStyle bold{.font = {.bold = true}};
    ReportBand& captions = Document.titleBand;
    captions.height = 28;
    for (int column = 0; column < ColumnCount; ++column)
        s.Frame.AddCaption(captions, Cell(column, 6), ColumnCaptions[column], bold);

    // Every cell wraps within its column: a long subject or customer makes its row taller
    // rather than running into its neighbour. The customer takes what A4 has to spare.
    ReportBand& row = Document.detail;
    row.height = 24;
    for (int column = 0; column < ColumnCount; ++column)
        s.Cells[column] = row.addText(Cell(column, 4), {}, {.wordWrap = true, .grows = true});
    s.Frame.AnchorRight(row, s.Cells[colCustomer]);

    ReportBand& summary = Document.summary;
    // 40 + 4 * 20 + 8 gives 128: the space above the first total, four lines and a margin.
    summary.height = TotalsTop + TotalCount * TotalsStep + 8;
    s.Frame.AddCaption(summary, QRectF(16, 12, 400, 20),
                       "Activities Summary:", {.font = {.points = 12, .bold = true}});
    for (int total = 0; total < TotalCount; ++total) {
        const double top = TotalsTop + total * TotalsStep;
        s.Frame.AddCaption(summary, QRectF(16, top, 180, 16), TotalCaptions[total], bold);
        s.Totals[total] = summary.addText(QRectF(200, top, 80, 16));
    }

    BuildPageNumberFooter(s.Frame, Document.pageFooter, 32, 858);
    // Rewinds, so that the same rows can be laid out again without another Run.
    Document.onStart = [this] {
        RowIndex = 0;
    };
    Document.nextRow = [this] {
        TState& state = *state_;
        // False ends the detail rows. RowIndex moves on only when a row is given out, so after the
        // last one it stays equal to the row count.
        if (RowIndex >= static_cast<int>(state.Rows.size()))
            return false;
        const TState::TRow& texts = state.Rows[RowIndex++];
        for (int column = 0; column < ColumnCount; ++column)
            Document.detail.setText(state.Cells[column], texts[column]);
        return true;
    };
}

TfrmActivityReport::~TfrmActivityReport() = default;

// Returns the member Document, still owned by this object. A second Run replaces the rows and
// totals, so a pointer from an earlier call then shows the new contents.
Report* TfrmActivityReport::Run(const TActivityList& Activities)
{
    TState& s = *state_;
    s.Frame.Start(Settings);
    Document.title = TranslateText("All Activities Report");
    s.Header.Fill(Settings, Document.title);

    // One moment for the whole run, so that the activities are all measured against the same time.
    const TDateTime now = Now();
    RowIndex = OverdueCount = CompletedCount = 0;
    s.Rows.clear();
    s.Rows.reserve(Activities.size());
    for (const auto& entry : Activities) {
        const TActivity& activity = *entry;
        CompletedCount += activity.Completed;
        OverdueCount += IsOverdue(activity, now);
        s.Rows.push_back({
            TranslateText(activity.Completed ? "Yes" : "No"),
            activity.Subject,
            MomentText(activity.DueDate, Settings),
            MomentOrNotApplicable(activity.Alarm, activity.AlarmDate, Settings),
            MomentOrNotApplicable(activity.Completed, activity.CompletedDate, Settings),
            activity.Priority,
            activity.Supplier,
        });
    }

    const int total = static_cast<int>(s.Rows.size());
    // Incomplete leaves out the overdue ones: of 10 activities with 4 completed and 3 overdue, 3
    // are incomplete. The three groups add up to the total.
    const std::array<int, TotalCount> totals{total, CompletedCount, OverdueCount,
                                             total - OverdueCount - CompletedCount};
    for (int line = 0; line < TotalCount; ++line)
        Document.summary.setText(s.Totals[line], QString::number(totals[line]));
    return &Document;
}

void TfrmActivityReport::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperForSize(PaperSize);
}
