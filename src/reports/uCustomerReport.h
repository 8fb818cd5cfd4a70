#pragma once

#include "ReportEngine.h"

#include <memory>
#include <vector>

struct TSettings;
struct TCustomer;

// The customer list: every customer of the customer manager with its names, numbers and both
// addresses (TfrmCustomerReport). Made for one preview or print, on the settings' paper.
class TfrmCustomerReport {
public:
    explicit TfrmCustomerReport(const TSettings& Settings);
    ~TfrmCustomerReport();
    TfrmCustomerReport(const TfrmCustomerReport&) = delete;
    TfrmCustomerReport& operator=(const TfrmCustomerReport&) = delete;

    // Fills the report from the customers in list order, keeping copies of what it prints.
    Report* Run(const std::vector<TCustomer>& Customers);
    // Letter when PaperSize is 1, else A4; landscape either way.
    void SetPaper(int PaperSize);

    Report Document;

private:
    struct TState;

    void BuildTitle();
    void BuildCustomerBand();
    bool NextCustomer();

    const TSettings& Settings;
    std::unique_ptr<TState> state_;
};
