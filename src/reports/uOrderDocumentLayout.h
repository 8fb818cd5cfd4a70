#pragma once

#include "ReportEngine.h"
#include "uReportRun.h"

#include <QString>

struct TSettings;
class TOrder;

// What the two layouts of the order documents (the modern TfrmReportOrderDetails and the
// classic TfrmClassicOrderReport) share: the inputs a caller sets before every run, the run
// itself, and the paper. A layout lives for the whole program; between runs the inputs keep
// their last values, so every caller sets all of them.
class TOrderDocumentLayout {
public:
    explicit TOrderDocumentLayout(const TSettings& Settings);
    virtual ~TOrderDocumentLayout();
    TOrderDocumentLayout(const TOrderDocumentLayout&) = delete;
    TOrderDocumentLayout& operator=(const TOrderDocumentLayout&) = delete;

    // The order or quotation to print, with its totals computed. Not owned; the run lets go
    // of it.
    const TOrder* Order = nullptr;
    // The name (without a folder) of the PDF copy the run stands for: printed in the footer,
    // and the source of the invoice number.
    QString PdfFileName;
    bool PrintPricesAndTotals = false;
    bool PrintInvoiceDate = false;
    // The caption of qrlblReportTitle: the document's title.
    QString ReportTitle;

    // The run start: fills every text of the document from the inputs and the settings,
    // then clears Order. The report keeps copies of all it prints, so the preview may
    // prepare it again after the order has gone. Without an order, nullptr.
    Report* Run();

    // Letter when PaperSize is 1, else A4 (ApplyPaperSize).
    void SetPaper(int PaperSize);

    // The report itself, as the last run left it.
    Report Document;

protected:
    // Fills every label and the rows to print from the order; run by Run().
    virtual void BeforePrint(const TOrder& Order) = 0;
    // Starts the rows again at the first (the engine's start of preparing).
    virtual void RestartRows() = 0;
    // Fills the detail band with the next row and advances; false when no row is left.
    virtual bool NeedData() = 0;

    const TSettings& Settings;
    // Fonts, margins, separators and captions of the run start.
    TReportFrame Frame{Document};
    int ItemIndex = 0;
    bool Tax1Shown = false;
    bool Tax2Shown = false;
};
