/*
 * Keeps two document layouts in step: paper, title and flags are written to both, and the template
 * setting is read only when one is asked for. A change of template after SetInputs therefore finds
 * the other layout already prepared. Settings is held by reference and must outlive this object.
 */
#include "uOrderDocuments.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "uClassicOrderReport.h"
#include "uReportOrderDetails.h"

TOrderDocuments::TOrderDocuments(const TSettings& Settings)
    : frmReportOrderDetails(std::make_unique<TfrmReportOrderDetails>(Settings))
    , frmClassicOrderReport(std::make_unique<TfrmClassicOrderReport>(Settings))
    , Settings(Settings)
{
    // Paper is copied into the layouts, so a later change of PaperSize needs another call.
    ApplyPaperSize();
}

// Defaulted here because unique_ptr needs the complete layout classes to delete them, and the
// header only declares them.
TOrderDocuments::~TOrderDocuments() = default;

TOrderDocumentLayout& TOrderDocuments::Chosen()
{
    if (Settings.OrderPrintoutTemplate == 0)
        return *frmReportOrderDetails;
    return *frmClassicOrderReport;
}

void TOrderDocuments::ApplyPaperSize()
{
    frmReportOrderDetails->SetPaper(Settings.PaperSize);
    frmClassicOrderReport->SetPaper(Settings.PaperSize);
}

void TOrderDocuments::SetReportTitles(const TOrder& Order)
{
    if (Order.Quote)
        SetInputs(Settings.QuoteRequestReportTitle, Settings.PrintQuotePricesAndTotals, false);
    else
        SetInputs(Settings.CustomerOrderReportTitle1, Settings.PrintOrderPricesAndTotals1, false);
}

void TOrderDocuments::SetInputs(const QString& Title, bool PrintPricesAndTotals,
                                bool PrintInvoiceDate)
{
    // The casts give both pointers one type, which the braced list needs.
    for (TOrderDocumentLayout* layout :
         {static_cast<TOrderDocumentLayout*>(frmReportOrderDetails.get()),
          static_cast<TOrderDocumentLayout*>(frmClassicOrderReport.get())}) {
        layout->ReportTitle = Title;
        layout->PrintPricesAndTotals = PrintPricesAndTotals;
        layout->PrintInvoiceDate = PrintInvoiceDate;
    }
}
