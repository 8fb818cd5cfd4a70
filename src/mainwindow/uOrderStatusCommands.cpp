#include "uOrderStatusCommands.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uOrderRefresh.h"
#include "uScopeGuards.h"
#include "uSelectedOrderGuard.h"

#include <memory>
#include <QCheckBox>

namespace {

// A command's lock action texts and the start and end of its question, around the
// customer's name and company.
struct TStatusTexts {
    const char* QuoteAction;
    const char* OrderAction;
    const char* QuoteQuestion;
    const char* OrderQuestion;
    const char* QuestionEnd;
};

const TStatusTexts DeleteTexts = {
    .QuoteAction = "Delete a Quotation - ",
    .OrderAction = "Delete an Order - ",
    .QuoteQuestion = "Are you sure you want to Delete the Quotation with ",
    .OrderQuestion = "Are you sure you want to Delete the Complete Order with ",
    .QuestionEnd = "?",
};
const TStatusTexts CancelTexts = {
    .QuoteAction = "Cancel a Quotation - ",
    .OrderAction = "Cancel an Order - ",
    .QuoteQuestion = "Are you sure you want to Cancel the Quotation with ",
    .OrderQuestion = "Are you sure you want to Cancel the Complete Order with ",
    .QuestionEnd = "?\r\n",
};
const TStatusTexts RestoreTexts = {
    .QuoteAction = "Restore a Quotation - ",
    .OrderAction = "Restore an Order - ",
    .QuoteQuestion = "Are you sure you want to Restore the Quotation from ",
    .OrderQuestion = "Are you sure you want to Restore the Complete Order from ",
    .QuestionEnd = "?",
};
// Quotations are refused before the lock: they never reach the quotation texts.
const TStatusTexts HoldTexts = {
    .QuoteAction = "",
    .OrderAction = "Place Order On-Hold - ",
    .QuoteQuestion = "",
    .OrderQuestion = "Are you sure you want to place the Order with ",
    .QuestionEnd = " On-Hold?\r\n",
};
const TStatusTexts UnholdTexts = {
    .QuoteAction = "",
    .OrderAction = "Remove Order from On-Hold - ",
    .QuoteQuestion = "",
    .OrderQuestion = "Are you sure you want to remove the On-Hold status for the Order from ",
    .QuestionEnd = "?",
};
// No question is asked.
const TStatusTexts ReminderTexts = {
    .QuoteAction = "Edit Quotation Reminder - ",
    .OrderAction = "Edit Order Reminder - ",
    .QuoteQuestion = "",
    .OrderQuestion = "",
    .QuestionEnd = "",
};

// The status e-mail to the customer: its body (a settings member) and subject.
struct TStatusEmail {
    QString TSettings::*QuoteBody;
    const char* QuoteSubject;
    QString TSettings::*OrderBody;
    const char* OrderSubject;
};

const TStatusEmail Cancellation = {&TSettings::SupplierQuoteEmail1, "Cancel Quotation",
                                   &TSettings::CustomerEmail1, "Cancel Customer Order"};
const TStatusEmail Reinstatement = {&TSettings::SupplierQuoteEmail3, "Reinstate Quotation Order",
                                    &TSettings::CustomerEmail3, "Reinstate Customer Order"};

// The status columns these commands change, as the order's row holds them.
struct TStanding {
    explicit TStanding(const TOrder& Order)
        : Cancelled(Order.OrderCancelled)
        , CancelledDate(Order.OrderCancelledDate)
        , CancelEmailSent(Order.OrderCancelEmailSent)
        , CancelEmailDate(Order.OrderCancelEmailDate)
        , OnHold(Order.OrderOnHold)
        , OnHoldDate(Order.OrderOnHoldDate)
        , HideReminder(Order.HideReminder)
    {
    }
    void ApplyTo(TOrder& Order) const
    {
        Order.OrderCancelled = Cancelled;
        Order.OrderCancelledDate = CancelledDate;
        Order.OrderCancelEmailSent = CancelEmailSent;
        Order.OrderCancelEmailDate = CancelEmailDate;
        Order.OrderOnHold = OnHold;
        Order.OrderOnHoldDate = OnHoldDate;
        Order.HideReminder = HideReminder;
    }

    bool Cancelled;
    TDateTime CancelledDate;
    bool CancelEmailSent;
    TDateTime CancelEmailDate;
    bool OnHold;
    TDateTime OnHoldDate;
    bool HideReminder;
};

void Tell(TfrmMainQML& Window, const char* Text)
{
    ShowMessageBox(TranslateText(Text), &Window);
}

// The refusals of the on-hold commands, which need no lock; the first that applies decides.
bool RefuseHoldChange(TfrmMainQML& Window, const TOrder& Order)
{
    if (Order.Quote)
        Tell(Window, "Quotations cannot be placed On-Hold.");
    else if (Order.OrderCompleted)
        Tell(Window, "This Order has already been Completed, so cannot be placed On-Hold.");
    else if (Order.OrderCancelled)
        Tell(Window, "This Order has already been cancelled, so cannot be placed On-Hold.");
    else
        return false;
    return true;
}

// The opening every command shares, held for the command's run: the selected order under
// the lock with the command's action text and the order's number (with the on-hold refusals
// before the lock when asked). Nothing changed unless MarkChanged is called.
class TStatusOpening {
public:
    TStatusOpening(TfrmMainQML& Window, const TStatusTexts& Texts, bool HoldRefusals = false)
        : Window_(Window)
        , Texts_(Texts)
        , Guard_(
              Window,
              [&Texts](const TOrder& Order) {
                  return Order.Quote ? Texts.QuoteAction + Order.QuoteNumber
                                     : Texts.OrderAction + Order.InternalOrderNo;
              },
              [&Window, HoldRefusals](const TOrder& Order) {
                  return HoldRefusals && RefuseHoldChange(Window, Order);
              })
    {
    }

    // The selected order, looked up again under the lock; nullptr: the command stops.
    TOrder* Order() const { return Guard_.Order(); }
    void MarkChanged() { Guard_.MarkChanged(); }

    // The command's question about the order: true on Yes.
    bool Confirm() const
    {
        const TOrder& order = *Order();
        const QString text =
            TranslateText(order.Quote ? Texts_.QuoteQuestion : Texts_.OrderQuestion) +
            order.FullName + ", " + order.CompanyName + TranslateText(Texts_.QuestionEnd);
        return ShowMessageDialog(text, miWarning, mbYesNo, &Window_) == mrYes;
    }

private:
    TfrmMainQML& Window_;
    const TStatusTexts& Texts_;
    TSelectedOrderGuard Guard_;
};

// Gives the main window back its input on every way out of the e-mail step.
class TEnableAfter {
public:
    explicit TEnableAfter(QWidget& Window)
        : Window_(Window)
    {
    }
    ~TEnableAfter() { Window_.setEnabled(true); }
    TEnableAfter(const TEnableAfter&) = delete;
    TEnableAfter& operator=(const TEnableAfter&) = delete;

private:
    QWidget& Window_;
};

// Offers the order's customer the status e-mail; true when it was sent. A sent e-mail is
// logged in the database, so colleagues are told even when nothing else is stored.
bool OfferStatusEmail(TfrmMainQML& Window, TStatusOpening& Opening, const TStatusEmail& Email)
{
    const bool quote = Opening.Order()->Quote;
    const TSettings& settings = Window;
    const TEnableAfter enable(Window);
    const bool sent =
        Window.SendOrderStatusEmail(settings.*(quote ? Email.QuoteBody : Email.OrderBody),
                                    quote ? Email.QuoteSubject : Email.OrderSubject) != -1;
    if (sent)
        Opening.MarkChanged();
    return sent;
}

// Stores the order's status columns; when they cannot be stored the order in memory takes
// back the row's values (Before), after SaveOrderStatus has said why. True when stored.
bool StoreStanding(TfrmMainQML& Window, TOrder& Order, const TStanding& Before)
{
    if (Window.SaveOrderStatus(Order))
        return true;
    Before.ApplyTo(Order);
    return false;
}

// The end of a status change: stored or put back, the order's node and panes show it; a
// change of its cancellation changes the summaries too.
void StoreAndShow(TfrmMainQML& Window, TStatusOpening& Opening, const TStanding& Before)
{
    TOrder& order = *Opening.Order();
    if (StoreStanding(Window, order, Before))
        Opening.MarkChanged();
    ShowChangedOrder(Window, order, {.Figures = order.OrderCancelled != Before.Cancelled});
}

} // namespace

void ShowStoredReminder(TfrmMainQML& Window)
{
    const TScopedFlag updating(Window.UpdatingReminderCheckBox);
    Window.chkQuoteReminder->setChecked(Window.CurrentOrder && !Window.CurrentOrder->HideReminder);
}

void tbiDeleteOrderClick(TfrmMainQML& Window)
{
    TStatusOpening opening(Window, DeleteTexts);
    if (!opening.Order() || !opening.Confirm())
        return;
    OfferStatusEmail(Window, opening, Cancellation);
    const TOrder& order = *opening.Order();
    // Freed at the end, once the tree and its selection no longer point at it.
    std::unique_ptr<TOrder> deleted;
    if (!DeleteOrder(order))
        return;
    opening.MarkChanged();
    deleted = Window.UnlistOrder(order.OrderID);
}

void tbiCancelOrderClick(TfrmMainQML& Window)
{
    TStatusOpening opening(Window, CancelTexts);
    TOrder* order = opening.Order();
    if (!order)
        return;
    if (order->OrderCancelled) {
        Tell(Window, order->Quote ? "This Quotation has already been Cancelled."
                                  : "This Order has already been Cancelled.");
        return;
    }
    if (!opening.Confirm())
        return;
    const TStanding before(*order);
    if (OfferStatusEmail(Window, opening, Cancellation)) {
        order->OrderCancelEmailSent = true;
        order->OrderCancelEmailDate = Now();
    }
    order->OrderCancelled = true;
    order->OrderCancelledDate = Now();
    order->OrderOnHold = false;
    StoreAndShow(Window, opening, before);
}

void tbiRestoreOrderClick(TfrmMainQML& Window)
{
    TStatusOpening opening(Window, RestoreTexts);
    TOrder* order = opening.Order();
    if (!order)
        return;
    if (!order->OrderCancelled) {
        Tell(Window, order->Quote ? "You can only restore Cancelled Quotations."
                                  : "You can only restore Cancelled Orders.");
        return;
    }
    if (!opening.Confirm())
        return;
    const TStanding before(*order);
    OfferStatusEmail(Window, opening, Reinstatement);
    order->OrderCancelled = false;
    StoreAndShow(Window, opening, before);
}

void tbiOrderOnHoldClick(TfrmMainQML& Window)
{
    TStatusOpening opening(Window, HoldTexts, true);
    TOrder* order = opening.Order();
    if (!order)
        return;
    if (order->OrderOnHold) {
        Tell(Window, "This Order has already been placed On-Hold.");
        return;
    }
    if (!opening.Confirm())
        return;
    const TStanding before(*order);
    order->OrderOnHold = true;
    order->OrderOnHoldDate = Now();
    StoreAndShow(Window, opening, before);
}

void tbiRemoveOrderOnHoldClick(TfrmMainQML& Window)
{
    TStatusOpening opening(Window, UnholdTexts, true);
    TOrder* order = opening.Order();
    if (!order)
        return;
    if (!order->OrderOnHold) {
        // Otherwise the command would seem to have done nothing at all.
        Tell(Window, "This Order is not On-Hold.");
        return;
    }
    if (!opening.Confirm())
        return;
    const TStanding before(*order);
    order->OrderOnHold = false;
    StoreAndShow(Window, opening, before);
}

void chkQuoteReminderClick(TfrmMainQML& Window)
{
    if (Window.UpdatingReminderCheckBox)
        return;
    const bool ticked = Window.chkQuoteReminder->isChecked();
    bool stored = false;
    {
        // Released without the update notice: a reminder is not worth a colleague's reload.
        TStatusOpening opening(Window, ReminderTexts);
        if (TOrder* order = opening.Order()) {
            const TStanding before(*order);
            order->HideReminder = !ticked;
            stored = StoreStanding(Window, *order, before);
            Window.RefreshOrderPanels();
        }
    }
    if (!stored)
        ShowStoredReminder(Window);
}
