#pragma once

#include <memory>
#include <QString>

struct TSettings;
class TOrder;
class TOrderDocumentLayout;
class TfrmReportOrderDetails;
class TfrmClassicOrderReport;

// The two layouts of the order documents, made with the main window and kept for the whole
// run; both read the window's settings at every run.
class TOrderDocuments {
public:
    explicit TOrderDocuments(const TSettings& Settings);
    ~TOrderDocuments();
    TOrderDocuments(const TOrderDocuments&) = delete;
    TOrderDocuments& operator=(const TOrderDocuments&) = delete;

    // The layout OrderPrintoutTemplate chooses: 0 the modern one, any other the classic.
    TOrderDocumentLayout& Chosen();
    // The paper of both: Letter when PaperSize is 1, else A4.
    void ApplyPaperSize();
    // Both show the quotation document of a quotation, else order document 1: its title and
    // prices flag, and no invoice date.
    void SetReportTitles(const TOrder& Order);
    // The title and flags of the document both layouts print next.
    void SetInputs(const QString& Title, bool PrintPricesAndTotals, bool PrintInvoiceDate);

    const std::unique_ptr<TfrmReportOrderDetails> frmReportOrderDetails;
    const std::unique_ptr<TfrmClassicOrderReport> frmClassicOrderReport;

private:
    const TSettings& Settings;
};
