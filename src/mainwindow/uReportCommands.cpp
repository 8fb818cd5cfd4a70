#include "uReportCommands.h"

#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "reports/uSetupReport.h"
#include "uMain.h"

namespace {

TReportCommand Command(const char* Item, const char* Caption, const char* DialogCaption)
{
    return {.Item = Item,
            .Caption = Caption,
            .Action = QString("Generating Report - ") + DialogCaption,
            .DialogCaption = DialogCaption};
}

template <typename Change> TReportCommand With(TReportCommand Base, Change Apply)
{
    Apply(Base);
    return Base;
}

std::vector<TReportCommand> MakeReportCommands()
{
    using C = TReportCommand&;
    return {
        Command("tbiPurchaseOrderReport", "Full Customer Order Listing...",
                "Full Customer Order Listing"),
        With(Command("tbiSupplierPurchaseOrderReport", "Customer Report...", "Customer Report"),
             [](C c) { c.ReportByCustomer = true; }),
        With(Command("tbiOpenPurchaseOrderReport", "Open Customer Order Listing...",
                     "Open Customer Order Listing"),
             [](C c) { c.OpenOnly = true; }),
        With(Command("tbiOverduePurchaseOrderReport", "Overdue Customer Order Listing...",
                     "Overdue Customer Order Listing"),
             [](C c) { c.OverdueOnly = true; }),
        With(Command("tbiDepartmentCodeReport", "Department Code Report...",
                     "Department Code Report"),
             [](C c) { c.ByDepartmentCode = true; }),
        With(Command("tbiCancelledCustomerOrderReport", "Cancelled Customer Order Listing...",
                     "Cancelled Customer Order Listing"),
             [](C c) { c.CancelledOnly = true; }),
        With(Command("tbiSalesReport", "Order Overview Report...", "Order Overview Report"),
             [](C c) { c.OverviewReport = true; }),
        With(Command("TBItem4", "Full Quotation Listing...", "Full Quotation Listing"),
             [](C c) { c.Quotations = true; }),
        With(Command("TBItem6", "Live Quotation Listing...", "Open Quotation Listing"),
             [](C c) { c.OpenOnly = c.Quotations = true; }),
        With(Command("TBItem10", "Expired Quotation Listing...", "Overdue Quotation Listing"),
             [](C c) { c.OverdueOnly = c.Quotations = true; }),
        With(Command("TBItem11", "Customer Report...", "Customer Report"),
             [](C c) { c.ReportByCustomer = c.Quotations = true; }),
        With(Command("TBItem13", "Quotation Overview Report...", "Quotation Overview Report"),
             [](C c) { c.OverviewReport = c.Quotations = true; }),
        With(Command("tbiQuotationDepartmentCodeReport", "Department Code Report...",
                     "Department Code Report"),
             [](C c) { c.ByDepartmentCode = c.Quotations = true; }),
        With(Command("tbiCancelledQuotationReport", "Cancelled Quotation Listing...",
                     "Cancelled Quotation Listing"),
             [](C c) { c.CancelledOnly = c.Quotations = true; }),
    };
}

} // namespace

const std::vector<TReportCommand>& ReportCommands()
{
    static const std::vector<TReportCommand> commands = MakeReportCommands();
    return commands;
}

void RunReportCommand(TfrmMainQML& Window, const TReportCommand& Command)
{
    // Reports change nothing, but colleagues are told of the run as of any command.
    TEditGuard guard(Window, {.Action = Command.Action, .CheckUpdate = false});
    if (!guard.Granted())
        return;
    guard.MarkChanged();
    TfrmSetupReport dialog(Window, &Window);
    dialog.SetReportCaption(Command.DialogCaption);
    dialog.ReportByCustomer = Command.ReportByCustomer;
    dialog.OverviewReport = Command.OverviewReport;
    dialog.OpenOnly = Command.OpenOnly;
    dialog.OverdueOnly = Command.OverdueOnly;
    dialog.ByDepartmentCode = Command.ByDepartmentCode;
    dialog.CancelledOnly = Command.CancelledOnly;
    dialog.Quotations = Command.Quotations;
    if (dialog.FormShow())
        ShowModalForm(&dialog);
}
