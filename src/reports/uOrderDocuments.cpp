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
    ApplyPaperSize();
}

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
    for (TOrderDocumentLayout* layout :
         {static_cast<TOrderDocumentLayout*>(frmReportOrderDetails.get()),
          static_cast<TOrderDocumentLayout*>(frmClassicOrderReport.get())}) {
        layout->ReportTitle =
            Order.Quote ? Settings.QuoteRequestReportTitle : Settings.CustomerOrderReportTitle1;
        layout->PrintPricesAndTotals =
            Order.Quote ? Settings.PrintQuotePricesAndTotals : Settings.PrintOrderPricesAndTotals1;
        layout->PrintInvoiceDate = false;
    }
}
