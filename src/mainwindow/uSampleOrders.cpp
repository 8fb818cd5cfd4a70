/*
 * Adds or removes the sample orders and keeps the main window in step with the database.
 * ToggleSampleOrders takes the lock, lets DemoEntryAdded choose the direction, and refreshes the
 * customer list and catalogue after a successful write. Both directions build the same sample set;
 * the keys an addition returns are remembered in the window's settings, and the removal reads them
 * back. The first-start functions decide beforehand whether a new installation gets the samples at
 * all.
 */
#include "uSampleOrders.h"

#include "catalogue/uLookups.h"
#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uOrderSession.h"
#include "core/uPaths.h"
#include "core/uStoreMessages.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "data/uSampleStore.h"
#include "uMain.h"
#include "uOrderRefresh.h"
#include "uSampleOrderSet.h"

#include <QAction>

namespace {

const char* AddFailureText(TSampleStep Step)
{
    switch (Step) {
    case TSampleStep::Customer:
        return "An Error occurred while adding the New Customer.";
    case TSampleStep::Chart:
        return "An Error occurred while adding the New State.";
    case TSampleStep::Category:
        return "An Error occurred while adding the New Category.";
    case TSampleStep::Product:
        return "An Error occurred while adding the New Product.";
    case TSampleStep::Order:
        return "An Error occurred while adding the New Order.";
    case TSampleStep::Item:
        return "An Error occurred while adding the New Order Item.";
    case TSampleStep::Memo:
        return "An Error occurred while adding the New Task.";
    default:
        return "An Error occurred while adding the Sample Orders.";
    }
}

// Charts and items have no text of their own, so a failure there gets the general one.
const char* RemoveFailureText(TSampleStep Step)
{
    switch (Step) {
    case TSampleStep::Order:
        return "An error occurred while Deleting the Order.";
    case TSampleStep::Memo:
        return "An error occurred while deleting the Task";
    case TSampleStep::Product:
        return "An error occurred while deleting the Product";
    case TSampleStep::Customer:
        return "An error occurred while deleting the Customer.";
    case TSampleStep::Category:
        return "An error occurred while deleting the Category";
    default:
        return "An error occurred while removing the Sample Orders.";
    }
}

// The seller's name and currency are read at the time of the call, so a removal may build its set
// with other values than the addition did.
TSampleSet SampleSetOf(const TfrmMainQML& Window)
{
    return SampleOrderSet(Window.YourName, GetDefaultCurrencySymbol(true));
}

// False after its message when nothing was added.
bool AddSampleOrders(TfrmMainQML& Window)
{
    TSampleKeys keys;
    const TSampleResult added = SampleStore::Add(SharedConnection(), SampleSetOf(Window), keys);
    if (!added.Ok()) {
        ReportStoreFailure(AddFailureText(added.FailedAt), added.Error);
        return false;
    }
    // Done only after a successful addition, so a failed one leaves the keys remembered before
    // untouched.
    RememberSampleKeys(Window, keys);
    for (const int orderID : keys.Orders) {
        TOrder order;
        // The PDF copy needs the order as stored, so it is read back by its key first. If that
        // fails the order goes without a copy but is still listed.
        if (Window.ReloadOrderById(orderID, order))
            Window.SaveOrderPdf(order);
        Window.ListNewOrder(orderID);
    }
    Window.DemoEntryAdded = true;
    return true;
}

// The listed sample orders that are no longer stored leave the list.
void UnlistRemovedOrders(TfrmMainQML& Window, const std::vector<int>& Orders)
{
    for (const int orderID : Orders) {
        TOrderRecord stored;
        if (Window.OrderByID(orderID) &&
            !OrderListStore::ReadOne(SharedConnection(), orderID, stored).Found)
            Window.UnlistOrder(orderID);
    }
}

// False after its message when nothing was removed.
bool RemoveSampleOrders(TfrmMainQML& Window)
{
    const TSampleKeys keys = RememberedSampleKeys(Window);
    const TSampleResult removed =
        SampleStore::Remove(SharedConnection(), SampleSetOf(Window), keys);
    // Some may have gone before a failure.
    UnlistRemovedOrders(Window, keys.Orders);
    if (!removed.Ok()) {
        ReportStoreFailure(RemoveFailureText(removed.FailedAt), removed.Error);
        return false;
    }
    Window.DemoEntryAdded = false;
    return true;
}

} // namespace

// The inner block ends the guard's life, and with it the lock, before the check mark is set.
void ToggleSampleOrders(TfrmMainQML& Window)
{
    {
        TEditGuard guard(Window, {.Action = "Sample Orders", .ChangesOrders = true});
        if (guard.Granted()) {
            const bool written =
                Window.DemoEntryAdded ? RemoveSampleOrders(Window) : AddSampleOrders(Window);
            if (written) {
                ReloadCustomerList(Window);
                // The sample products came or went with them.
                Window.Session->AnnounceCatalogueChanged();
            }
            // Reached after a failed write too, so once the lock was granted its release carries
            // the notice either way.
            guard.MarkChanged();
        }
    }
    // Runs on every outcome: a click has already flipped a checkable item's mark, so a refused
    // lock or a failed write must turn it back.
    Window.tbiShowSampleOrders->setChecked(Window.DemoEntryAdded);
}

// FirstStartDatabase remembers which database was looked at. A second call for the same one
// returns early, so rows imported in between can't change the first answer.
void NoteFirstStartDatabase(TfrmMainQML& Window)
{
    if (!Window.NewInstallation || Window.FirstStartDatabase == DatabaseLocation)
        return;
    const TFirmDataResult found = SampleStore::FindFirmData(SharedConnection());
    Window.FirstStartDatabase = DatabaseLocation;
    Window.FirstStartFoundFirmData = found.Found || found.Failed();
}

void AddFirstStartSampleOrders(TfrmMainQML& Window)
{
    // Has to come before NewInstallation is cleared, because the look-up is skipped without that
    // flag.
    NoteFirstStartDatabase(Window);
    Window.NewInstallation = false;
    if (Window.FirstStartFoundFirmData) {
        Window.SampleOrdersCheckbox = false;
        Window.tbiShowSampleOrders->setVisible(false);
        return;
    }
    // Only provisional: ToggleSampleOrders sets the mark again from DemoEntryAdded, which clears
    // it if the addition fails.
    Window.tbiShowSampleOrders->setChecked(true);
    ToggleSampleOrders(Window);
    Window.SampleOrdersCheckbox = true;
}
