/*
 * Turns each announcement into one Qt signal, so that commands and panes need not know each other.
 */
#include "uOrderSession.h"

// The three references are kept, not owned, so their objects must outlive the session.
TOrderSession::TOrderSession(TSettings& Settings, TDatabaseLink& Link, TOrderListModel& Orders,
                             QObject* Parent)
    : QObject(Parent)
    , Settings_(Settings)
    , Link_(Link)
    , Orders_(Orders)
{
}

void TOrderSession::AnnounceOrderChanged(TOrder& Order, TOrderChange Change)
{
    emit OrderChanged(Order, Change);
}

void TOrderSession::AnnounceOrderAdded(TOrder& Order)
{
    emit OrderAdded(Order);
}

void TOrderSession::AnnounceOrderRemoving(TOrder& Order)
{
    // Directly connected listeners run inside this emit and have finished with the order when it
    // returns.
    emit OrderRemoving(Order);
}

void TOrderSession::AnnounceCustomerChanged(int CustomerID)
{
    emit CustomerChanged(CustomerID);
}

void TOrderSession::AnnounceOrderCopiesSaved(int OrderID)
{
    emit OrderCopiesSaved(OrderID);
}

void TOrderSession::AnnounceCatalogueChanged()
{
    emit CatalogueChanged();
}

void TOrderSession::AnnounceSettingsChanged()
{
    emit SettingsChanged();
}

void TOrderSession::AnnounceListReloaded()
{
    emit ListReloaded();
}
