#pragma once

#include <QObject>

class TDatabaseLink;
class TOrder;
class TOrderListModel;
class TSettings;

// What a change of one order touched besides its own row and the selected order's panes.
struct TOrderChange {
    // The summaries of the information pager: the order's amounts, currency, department,
    // items, completion, cancellation or the stock it takes.
    bool Figures = false;
    // Its customer's row: the customer list and the other listed orders of that customer,
    // which show the customer's columns.
    bool Customer = false;
    // Its currency, department code or company name: the groups the summaries count in and
    // the choices the monthly chart offers.
    bool Groups = false;
};

// The working state every pane shows: the settings, the database link, the loaded order list
// and the selected order. A command that changed the list says so here, once; each pane
// listens and brings itself up to date, so no command needs to know which panes show what.
class TOrderSession : public QObject {
    Q_OBJECT

public:
    TOrderSession(TSettings& Settings, TDatabaseLink& Link, TOrderListModel& Orders,
                  QObject* Parent = nullptr);

    TSettings& Settings() const { return Settings_; }
    TDatabaseLink& Link() const { return Link_; }
    TOrderListModel& Orders() const { return Orders_; }

    // Non-owning: the selected order of the list, or nullptr; cleared before the list is
    // emptied.
    TOrder* SelectedOrder = nullptr;

    // The announcements: each emits its signal once.
    void AnnounceOrderChanged(TOrder& Order, TOrderChange Change);
    void AnnounceOrderAdded(TOrder& Order);
    // Before the order leaves the list: listeners still find it there.
    void AnnounceOrderRemoving(TOrder& Order);
    void AnnounceCustomerChanged(int CustomerID);
    void AnnounceOrderCopiesSaved(int OrderID);
    void AnnounceCatalogueChanged();
    // The settings changed: separators, formats, the default currency.
    void AnnounceSettingsChanged();
    void AnnounceListReloaded();

signals:
    // The order in memory changed (it is still listed).
    void OrderChanged(TOrder& Order, TOrderChange Change);
    // The order was listed.
    void OrderAdded(TOrder& Order);
    // The order is about to leave the list.
    void OrderRemoving(TOrder& Order);
    // The customer's row changed: whatever shows its columns reads them again.
    void CustomerChanged(int CustomerID);
    // Fresh PDF copies of the order's documents were written, the older ones archived.
    void OrderCopiesSaved(int OrderID);
    // Products were added or their stock changed.
    void CatalogueChanged();
    void SettingsChanged();
    // The whole list was read again.
    void ListReloaded();

private:
    TSettings& Settings_;
    TDatabaseLink& Link_;
    TOrderListModel& Orders_;
};
