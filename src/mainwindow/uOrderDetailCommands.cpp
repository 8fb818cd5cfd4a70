/*
 * Runs the two dialogs that edit the selected order's details: its note, and its invoiced and paid
 * flags. Each click handler opens a guard first, takes the order from it and stops when it gives
 * none. The guard is a local variable, so it lasts until the handler returns, the modal dialog
 * included. The invoicing handler works on snapshots: it compares the values before and as ticked,
 * applies the new ones to the order and puts the old ones back when the save fails.
 */
#include "uOrderDetailCommands.h"

#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "orderentry/uInvoicesAndPayments.h"
#include "orderentry/uOrdersNotes.h"
#include "uMain.h"
#include "uSelectedOrderGuard.h"

#include <memory>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Given to the guard as a function, not as finished text, because the order it names comes from
// the guard itself.
QString NotesAction(const TOrder& Order)
{
    return Order.Quote ? "Edit Quotation Notes - " + Order.QuoteNumber
                       : "Edit Order Notes - " + Order.InternalOrderNo;
}

// The invoiced and paid flags with their dates, as the order's row holds them.
struct TInvoicing {
    bool Invoiced = false;
    TDateTime InvoicedDate = 0;
    bool Paid = false;
    TDateTime PaidDate = 0;

    // Compares the dates as well, but SetFlag changes a date only together with its flag, so equal
    // snapshots mean that neither box was changed.
    bool operator==(const TInvoicing&) const = default;
};

TInvoicing InvoicingOf(const TOrder& Order)
{
    return {Order.OrderInvoiced, Order.OrderInvoicedDate, Order.OrderPaid, Order.OrderPaidDate};
}

// Serves both to apply new values and to restore old ones, so a field added to TInvoicing must
// also be copied here and in InvoicingOf.
void ApplyInvoicing(TOrder& Order, const TInvoicing& Invoicing)
{
    Order.OrderInvoiced = Invoicing.Invoiced;
    Order.OrderInvoicedDate = Invoicing.InvoicedDate;
    Order.OrderPaid = Invoicing.Paid;
    Order.OrderPaidDate = Invoicing.PaidDate;
}

// A flag that becomes set is dated now; one that becomes clear keeps its date.
void SetFlag(bool& Flag, TDateTime& Date, bool Ticked)
{
    // An order already invoiced whose box stays ticked keeps its first date; without this test
    // each Finish would date it again.
    if (Flag == Ticked)
        return;
    Flag = Ticked;
    if (Ticked)
        Date = Now();
}

TInvoicing InvoicingAsTicked(const TInvoicing& Before, const TfrmInvoicesAndPayments& Dialog)
{
    TInvoicing after = Before;
    SetFlag(after.Invoiced, after.InvoicedDate, Dialog.cbInvoiced->isChecked());
    SetFlag(after.Paid, after.PaidDate, Dialog.cbPaid->isChecked());
    return after;
}

// The dialog on the order's flags (Paid set last, so that it ticks Invoiced too); nullptr
// after the message when it cannot be made.
std::unique_ptr<TfrmInvoicesAndPayments> InvoicingDialog(TfrmMainQML& Window, const TOrder& Order)
{
    std::unique_ptr<TfrmInvoicesAndPayments> dialog(static_cast<TfrmInvoicesAndPayments*>(
        CreateFormReported([&Window] { return new TfrmInvoicesAndPayments(&Window); })));
    if (dialog) {
        dialog->cbInvoiced->setChecked(Order.OrderInvoiced);
        dialog->cbPaid->setChecked(Order.OrderPaid);
    }
    return dialog;
}

} // namespace

void btnNotesClick(TfrmMainQML& Window)
{
    TSelectedOrderGuard guard(Window, NotesAction);
    TOrder* order = guard.Order();
    if (!order)
        return;
    // Marked before the editor is made, so the early returns below leave the guard marked too.
    guard.MarkChanged();
    std::unique_ptr<TfrmOrdersNotes> editor(static_cast<TfrmOrdersNotes*>(
        CreateFormReported([&Window] { return new TfrmOrdersNotes(Window, &Window); })));
    if (!editor)
        return;
    editor->LoadOrderNotes(order->OrderID);
    if (ShowModalForm(editor.get()) != mrOK)
        return;
    // The order takes the note first, because the PDF copies and the panes are made after it.
    order->OrderNoteEntry = editor->txtOrderNoteEntry->text();
    Window.SaveOrderPdf(*order);
    Window.RefreshOrderPanels();
}

void btnEditInvoicesClick(TfrmMainQML& Window)
{
    const TOrderEditOpening opening(Window, [](const TOrder& Order) {
        return "Update Invoices and Payments - " + Order.InternalOrderNo;
    });
    TOrder* order = opening.Order();
    if (!order)
        return;
    const std::unique_ptr<TfrmInvoicesAndPayments> dialog = InvoicingDialog(Window, *order);
    if (!dialog || ShowModalForm(dialog.get()) != mrOK)
        return;
    const TInvoicing before = InvoicingOf(*order);
    const TInvoicing after = InvoicingAsTicked(before, *dialog);
    // Finish with both boxes as they were writes nothing to the database and refreshes nothing.
    if (after == before)
        return;
    ApplyInvoicing(*order, after);
    // The save takes its values from the order, so they are applied before the call and undone
    // when it fails. The refresh below runs in both cases.
    if (!Window.SaveOrderStatus(*order))
        ApplyInvoicing(*order, before);
    Window.RefreshOrderPanels();
    Window.UpdateOrderNodeImages(*order);
}
