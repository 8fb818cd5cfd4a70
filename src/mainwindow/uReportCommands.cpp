/*
 * Holds the table of report commands and runs one of them. Each entry pairs a menu item and its
 * texts with the flags that say which orders the report covers and how. RunReportCommand takes an
 * entry, acquires the edit guard, hands caption and flags to the setup dialog and shows it.
 */
#include "uReportCommands.h"

#include "core/uEditGuard.h"
#include "core/uTarnwellShow.h"
#include "uMain.h"

namespace {

// Makes an entry with all its flags at their defaults, which as it stands is the full order
// listing. The action text is built from the dialog caption, not the menu caption: "Live Quotation
// Listing..." runs as "Generating Report - Open Quotation Listing".
TReportCommand Command(const char* Item, const char* Caption, const char* DialogCaption)
{
    return {.Item = Item,
            .Caption = Caption,
            .Action = QString("Generating Report - ") + DialogCaption,
            .DialogCaption = DialogCaption,
            .Kind = {}};
}

// Base is a copy, so Apply can set flags on it and the finished entry is returned as one
// expression inside the table.
template <typename Change> TReportCommand With(TReportCommand Base, Change Apply)
{
    Apply(Base);
    return Base;
}

// Flags combine: OverdueOnly alone lists orders, and together with Quotations it lists quotations.
// Captions are not unique, as "Customer Report..." occurs for both, so Item is what tells the
// entries apart.
std::vector<TReportCommand> MakeReportCommands()
{
    using C = TReportCommand&;
    return {
        Command("tbiPurchaseOrderReport", "Full Customer Order Listing...",
                "Full Customer Order Listing"),
        With(Command("tbiSupplierPurchaseOrderReport", "Customer Report...", "Customer Report"),
             [](C c) { c.Kind.ReportByCustomer = true; }),
        With(Command("tbiOpenPurchaseOrderReport", "Open Customer Order Listing...",
                     "Open Customer Order Listing"),
             [](C c) { c.Kind.OpenOnly = true; }),
        With(Command("tbiOverduePurchaseOrderReport", "Overdue Customer Order Listing...",
                     "Overdue Customer Order Listing"),
             [](C c) { c.Kind.OverdueOnly = true; }),
        With(Command("tbiDepartmentCodeReport", "Department Code Report...",
                     "Department Code Report"),
             [](C c) { c.Kind.ByDepartmentCode = true; }),
        With(Command("tbiCancelledCustomerOrderReport", "Cancelled Customer Order Listing...",
                     "Cancelled Customer Order Listing"),
             [](C c) { c.Kind.CancelledOnly = true; }),
        With(Command("tbiSalesReport", "Order Overview Report...", "Order Overview Report"),
             [](C c) { c.Kind.OverviewReport = true; }),
        With(Command("TBItem4", "Full Quotation Listing...", "Full Quotation Listing"),
             [](C c) { c.Kind.Quotations = true; }),
        With(Command("TBItem6", "Live Quotation Listing...", "Open Quotation Listing"),
             [](C c) { c.Kind.OpenOnly = c.Kind.Quotations = true; }),
        With(Command("TBItem10", "Expired Quotation Listing...", "Overdue Quotation Listing"),
             [](C c) { c.Kind.OverdueOnly = c.Kind.Quotations = true; }),
        With(Command("TBItem11", "Customer Report...", "Customer Report"),
             [](C c) { c.Kind.ReportByCustomer = c.Kind.Quotations = true; }),
        With(Command("TBItem13", "Quotation Overview Report...", "Quotation Overview Report"),
             [](C c) { c.Kind.OverviewReport = c.Kind.Quotations = true; }),
        With(Command("tbiQuotationDepartmentCodeReport", "Department Code Report...",
                     "Department Code Report"),
             [](C c) { c.Kind.ByDepartmentCode = c.Kind.Quotations = true; }),
        With(Command("tbiCancelledQuotationReport", "Cancelled Quotation Listing...",
                     "Cancelled Quotation Listing"),
             [](C c) { c.Kind.CancelledOnly = c.Kind.Quotations = true; }),
    };
}

} // namespace

const std::vector<TReportCommand>& ReportCommands()
{
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid.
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
    // Declared after the guard, the dialog is destroyed before it.
    TfrmSetupReport dialog(Window, &Window);
    dialog.SetReportCaption(Command.DialogCaption);
    // The dialog derives from TReportKind; the cast assigns just that part and leaves the rest of
    // the dialog alone. It has to happen before FormShow, so that the flags are in place when the
    // dialog prepares itself.
    static_cast<TReportKind&>(dialog) = Command.Kind;
    // When FormShow returns false the dialog is never shown, yet the run still counts as a change.
    if (dialog.FormShow())
        ShowModalForm(&dialog);
}
