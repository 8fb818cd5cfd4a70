#pragma once

#include "ReportEngine.h"
#include "uReportRun.h"

#include <memory>
#include <vector>

struct TSettings;
class TOrder;

// The listing of a period's orders or quotations: one row per order, optionally its items,
// and the totals per currency (TfrmReportPurchaseOrders). Lives for the whole program.
class TfrmReportPurchaseOrders {
public:
    explicit TfrmReportPurchaseOrders(const TSettings& Settings);
    ~TfrmReportPurchaseOrders();
    TfrmReportPurchaseOrders(const TfrmReportPurchaseOrders&) = delete;
    TfrmReportPurchaseOrders& operator=(const TfrmReportPurchaseOrders&) = delete;

    // Fills the report from the orders (totals computed) and the run, keeping copies of what
    // it prints; the orders are not read afterwards.
    Report* Run(const std::vector<std::unique_ptr<TOrder>>& Orders, const TReportRun& Run);
    // Letter when PaperSize is 1, else A4; landscape either way.
    void SetPaper(int PaperSize);

    Report Document;

private:
    struct TState;

    void BuildPageHeader();
    void BuildColumnHeads();
    void BuildOrderRow();
    void BuildItemRows();
    void BuildTotals();

    void FillHeader(const TReportRun& Run);
    void FillCaptionsOfKind(bool Quotations);
    void TakeRows(const std::vector<std::unique_ptr<TOrder>>& Orders, const TReportRun& Run);
    void FillTotals(const std::vector<std::unique_ptr<TOrder>>& Orders);

    void RestartRows();
    bool NextOrder();
    bool NextItem();

    const TSettings& Settings;
    std::unique_ptr<TState> state_;
};
