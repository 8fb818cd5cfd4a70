#pragma once

#include "ReportEngine.h"
#include "uReportRun.h"

#include <memory>
#include <vector>

struct TSettings;
class TOrder;

// The overview of a period's orders or quotations: counts and sums per currency and state
// (TfrmReportInvoicingSummary). Lives for the whole program.
class TfrmReportInvoicingSummary {
public:
    explicit TfrmReportInvoicingSummary(const TSettings& Settings);
    ~TfrmReportInvoicingSummary();
    TfrmReportInvoicingSummary(const TfrmReportInvoicingSummary&) = delete;
    TfrmReportInvoicingSummary& operator=(const TfrmReportInvoicingSummary&) = delete;

    // Counts and sums the orders (totals computed) afresh and fills the report, keeping
    // copies of what it prints; the orders are not read afterwards.
    Report* Run(const std::vector<std::unique_ptr<TOrder>>& Orders, const TReportRun& Run);
    // Letter when PaperSize is 1, else A4; portrait.
    void SetPaper(int PaperSize);

    Report Document;

private:
    struct TState;

    void BuildTitle();
    void BuildCurrencyBand();
    void FillRowCaptions(bool Quotations);
    void Count(const std::vector<std::unique_ptr<TOrder>>& Orders, bool Quotations);
    bool NextCurrency();

    const TSettings& Settings;
    std::unique_ptr<TState> state_;
};
