#pragma once

#include "ReportEngine.h"
#include "uActivitiesFile.h"

#include <memory>

struct TSettings;

// The "All Activities Report" (TfrmActivityReport): one row per activity of the list with
// its state, dates, priority and customer, and the totals of all, completed, overdue and
// incomplete activities. Kept for the whole run and run anew for each preview; landscape.
class TfrmActivityReport {
public:
    explicit TfrmActivityReport(const TSettings& Settings);
    ~TfrmActivityReport();
    TfrmActivityReport(const TfrmActivityReport&) = delete;
    TfrmActivityReport& operator=(const TfrmActivityReport&) = delete;

    // Fills the report from the activities in list order, keeping copies of what it prints;
    // the counters restart.
    Report* Run(const TActivityList& Activities);
    // Letter when PaperSize is 1, else A4; landscape either way.
    void SetPaper(int PaperSize);

    Report Document;
    int RowIndex = 0;
    int OverdueCount = 0;
    int CompletedCount = 0;

private:
    struct TState;

    const TSettings& Settings;
    std::unique_ptr<TState> state_;
};
