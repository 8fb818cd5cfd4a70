#pragma once

#include "data/uCustomerStore.h"

#include <QDialog>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolBar;
class TGridSearchFooter;
struct TSettings;

// The customer manager: every customer in a grid of two HTML cells, from which the user adds,
// edits and deletes them. Created for one use and shown modally; btnClose closes it with 1.
// Showing it loads the customers. The caller holds the shared-database lock and refreshes its
// own views afterwards. With an archived database open (by the settings it is given) it is
// for looking: adding, editing, deleting and importing are refused.
class TfrmManageCustomers : public QDialog {
    Q_OBJECT

public:
    explicit TfrmManageCustomers(QWidget* Owner = nullptr);

    // The data role of a row's column-0 item that holds its customer's CustomerID.
    static constexpr int CustomerIDRole = Qt::UserRole;

    QLabel* imgLogo;
    QLabel* lblHeader;
    QLabel* lblSubHeader;
    QToolBar* tbCustomers;
    QAction* tbiAddCustomer;
    QAction* tbiEditCustomer;
    QAction* tbiDeleteCustomers;
    QAction* tbiImportCustomers;
    QAction* TBXItem1; // Export Customers
    QAction* tbiPrintCustomerList;
    QAction* tbiPreviewCustomerList;
    QLabel* tblnkTotalCustomers;
    QStackedWidget* pnlGrid;
    QLabel* lblPleaseWait;
    QTableWidget* sgrdCustomers;
    TGridSearchFooter* SearchFooter;
    QPushButton* btnHelp;
    QPushButton* btnClose;

    // The customers listed, in the grid's order (company, then contact name); the customer
    // list report prints them in this order.
    const std::vector<TCustomer>& CustomerList() const { return CustomerList_; }

    // Loads the list and fills the grid under the hourglass.
    void RefreshCustomers();
    // Reads every customer into the list. A failure says so; the customers read before it
    // stay listed.
    void LoadCustomers();
    // Rebuilds the grid and the total from the list.
    void FillGrid();
    // Writes the row's two cells from Customer and ties the row to its CustomerID.
    void DrawCustomerRow(int Row, const TCustomer& Customer);
    // Reads Customer again from the database by its CustomerID. False, after a message, when
    // it has gone or the database fails; Customer is then unchanged.
    bool RefreshCustomer(TCustomer& Customer);
    // Draws again the row that shows Customer's CustomerID; other rows stay as they are.
    void RedrawCustomerRow(const TCustomer& Customer);
    // Takes the customer out of the list; when it is not listed and ReloadWhenMissing is
    // set, loads the list again.
    void RemoveCustomerFromList(int CustomerID, bool ReloadWhenMissing);

    void tbiAddCustomerClick();
    // Edits the top selected row's customer; also the grid's double click.
    void tbiEditCustomerClick();
    // Deletes the selected rows' customers, unless an order uses them.
    void tbiDeleteCustomersClick();
    // The customer import wizard, then the list read again whatever it did; the caller holds
    // the lock and reloads its own views once the manager closes.
    void tbiImportCustomersClick();
    // Export Customers: the text export window, without a lock (nothing is changed).
    void TBXItem1Click();
    // The settings the customer list report prints with (and the import reads numbers with,
    // the export writes with, the grid writes discounts with, and the changes ask whether an
    // archive is open); Export, Print List and Preview List stay off until they are given.
    void SetReportSettings(const TSettings& Settings);
    // Print List and Preview List: the customer list report in the preview window, from which
    // the user prints; an empty list is told instead.
    void tbiPrintCustomerListClick();
    void tbiPreviewCustomerListClick();

protected:
    void showEvent(QShowEvent* Event) override;
    // The title-bar close gives 2, as every window's does.
    void reject() override;

private:
    void FormShow();
    // An archived database is open: says so and gives true.
    bool RefuseChange() const;
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // The CustomerID the row carries; -1 when it carries none.
    int CustomerIDOfRow(int Row) const;
    TCustomer* FindCustomer(int CustomerID);

    std::vector<TCustomer> CustomerList_;
    const TSettings* ReportSettings_ = nullptr;
};
