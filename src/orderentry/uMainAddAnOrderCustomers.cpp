// The customer list of the basics step: filling it, searching it, the three customer
// windows, and the customer block of the working order that follows its selection.

#include "catalogue/uAddACustomer.h"
#include "catalogue/uEditACustomer.h"
#include "catalogue/uManageCustomers.h"
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "FoldedText.h"
#include "IsolatedText.h"
#include "ListSelection.h"
#include "mainwindow/uCustomerLookups.h"
#include "mainwindow/uScopeGuards.h"
#include "uMainAddAnOrder.h"

#include <algorithm>
#include <exception>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr int LineColumn = 0;
// Hidden from the user. The lookups below compare the number kept under CustomerIDRole, not this
// column's text.
constexpr int KeyColumn = 1;
// On a row's line cell: its CustomerID.
constexpr int CustomerIDRole = Qt::UserRole;

// The texts joined by ", ".
QString Joined(const QStringList& Parts)
{
    return Parts.join(", ");
}

} // namespace

QString CustomerLine(const TCustomerContact& Customer)
{
    // Each value its own direction run: an Arabic name leaves the account number beside it,
    // and the order of the values, as they are.
    auto part = [](const QString& Value, const char* Missing) {
        return Value.isEmpty() ? TranslateText(Missing) : Isolated(Value);
    };
    // The placeholders are part of the line, so a search for their text finds the customers who
    // lack that value.
    return Joined({part(Customer.CompanyName, "(No Company Name Entered)"),
                   part(Customer.AccountNumber, "No Account Number"),
                   part(Customer.FullName, "No Full Name"),
                   part(Customer.EmailAddress, "No Email Address")});
}

QString CustomerAddressLine(const TCustomerContact& Customer)
{
    // With Address1 "1 High St", City "Leeds" and the other parts empty, the result is "1 High St,
    // Leeds": an empty part leaves no stray comma.
    QStringList parts;
    for (const QString* part :
         {&Customer.Address1, &Customer.Address2, &Customer.Address3, &Customer.City,
          &Customer.Region, &Customer.PostalCode, &Customer.Country})
        if (!part->isEmpty())
            parts << *part;
    return parts.isEmpty() ? TranslateText("No additional Supplier details available")
                           : Joined(parts);
}

void TfrmMainAddAnOrder::BuildCustomerSelection(QWidget* Parent)
{
    grpCustomerSelection = new QGroupBox(TranslateText("Customer Selection"), Parent);
    grpCustomerSelection->setObjectName("grpCustomerSelection");
    auto* layout = new QVBoxLayout(grpCustomerSelection);

    auto* search = new QHBoxLayout;
    txtSupplierSearch = new QLineEdit(grpCustomerSelection);
    txtSupplierSearch->setObjectName("txtSupplierSearch");
    btnSupplierSearch = new QPushButton(TranslateText("Search"), grpCustomerSelection);
    btnSupplierSearch->setObjectName("btnSupplierSearch");
    // Qt makes push buttons in a dialog auto-default, so without this Enter in another field could
    // press Search.
    btnSupplierSearch->setAutoDefault(false);
    search->addWidget(txtSupplierSearch, 1);
    search->addWidget(btnSupplierSearch);
    layout->addLayout(search);

    treeContactList = new QTreeWidget(grpCustomerSelection);
    treeContactList->setObjectName("treeContactList");
    // Set before the calls on single columns below, which need their header sections to exist.
    treeContactList->setColumnCount(2);
    treeContactList->setColumnHidden(KeyColumn, true);
    treeContactList->setHeaderHidden(true);
    // The line column fills the width by its Stretch mode, so the header's separate rule for its
    // last section is switched off.
    treeContactList->header()->setStretchLastSection(false);
    treeContactList->header()->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    treeContactList->setRootIsDecorated(false);
    // Each row as tall as its own text: one drawn by a taller fallback font (Chinese, Thai)
    // is not cut to the first row's height.
    treeContactList->setUniformRowHeights(false);
    treeContactList->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*treeContactList);
    layout->addWidget(treeContactList, 1);

    prgOrderLoadingStatus = new QProgressBar(grpCustomerSelection);
    prgOrderLoadingStatus->setObjectName("prgOrderLoadingStatus");
    prgOrderLoadingStatus->setTextVisible(false);
    prgOrderLoadingStatus->hide();
    layout->addWidget(prgOrderLoadingStatus);

    auto* buttons = new QHBoxLayout;
    auto button = [this](const char* Name, const char* Caption) {
        auto* made = new QPushButton(TranslateText(Caption), grpCustomerSelection);
        made->setObjectName(Name);
        made->setAutoDefault(false);
        return made;
    };
    btnNewCustomer = button("btnNewCustomer", "New Customer...");
    btnEditCustomer = button("btnEditCustomer", "Edit Customer...");
    btnManageCustomers = button("btnManageCustomers", "Manage Customers...");
    buttons->addWidget(btnNewCustomer);
    buttons->addWidget(btnEditCustomer);
    buttons->addWidget(btnManageCustomers);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // FillCustomerList clears and reselects rows, and both can raise this signal. Without the flag
    // the clearing would count as the user choosing no customer and would empty the order's
    // customer block.
    connect(treeContactList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!LoadingCustomers)
            ShowSelectedCustomer();
    });
    connect(btnSupplierSearch, &QPushButton::clicked, this,
            &TfrmMainAddAnOrder::btnSupplierSearchClick);
    // textEdited comes from typing and not from setText or clear, so the clear in FillCustomerList
    // does not start a search in the middle of a fill.
    connect(txtSupplierSearch, &QLineEdit::textEdited, this,
            &TfrmMainAddAnOrder::btnSupplierSearchClick);
    connect(btnNewCustomer, &QPushButton::clicked, this, &TfrmMainAddAnOrder::btnNewCustomerClick);
    connect(btnEditCustomer, &QPushButton::clicked, this,
            &TfrmMainAddAnOrder::btnEditCustomerClick);
    connect(btnManageCustomers, &QPushButton::clicked, this,
            &TfrmMainAddAnOrder::btnManageCustomersClick);
}

// --- the list ----------------------------------------------------------------------------

void TfrmMainAddAnOrder::FillCustomerList()
{
    // Declared outside the block so that a failure can be told at the end, once the loading flag
    // is down and the list is visible again.
    TStoreResult read;
    {
        const TScopedFlag loading(LoadingCustomers);
        // Must be read before the clear below, which deletes the rows. The number survives the
        // refill where a row pointer would not.
        const int selected = SelectedCustomerID();
        prgOrderLoadingStatus->setValue(0);
        prgOrderLoadingStatus->show();
        treeContactList->hide();
        treeContactList->setEnabled(false);
        treeContactList->setUpdatesEnabled(false);
        treeContactList->clear();
        // The new rows all start visible, so a search text left standing would no longer match
        // what the list shows.
        txtSupplierSearch->clear();

        // Collected first so that the count is known for the progress range. After a failed read,
        // the customers delivered before it are still here and get listed.
        std::vector<TCustomer> customers;
        read = CustomerStore::ReadAll(SharedConnection(), [&customers](TCustomer&& Customer) {
            customers.push_back(std::move(Customer));
        });

        const int count = int(customers.size());
        // The values shown are row indexes, so the top is count - 1; the max keeps it from
        // becoming -1 for an empty list.
        prgOrderLoadingStatus->setRange(0, std::max(count - 1, 0));
        // Rows go to the tree in about twenty batches. With 1000 customers the step is 50, so
        // batches are added at rows 51, 102 and so on up to 969, and the last 30 rows follow after
        // the loop. Below 40 customers the step is 1.
        const int step = std::max(count / 20, 1);
        int shownAt = 0;
        QList<QTreeWidgetItem*> nodes;
        for (int i = 0; i < count; ++i) {
            const TCustomer& customer = customers[std::size_t(i)];
            // Made without a parent: the node belongs to the tree once addTopLevelItems has taken
            // it.
            auto* node = new QTreeWidgetItem(
                QStringList{CustomerLine(customer), QString::number(customer.CustomerID)});
            node->setData(LineColumn, CustomerIDRole, customer.CustomerID);
            node->setToolTip(LineColumn, CustomerAddressLine(customer));
            nodes.append(node);
            if (i - shownAt > step) {
                shownAt = i;
                treeContactList->addTopLevelItems(nodes);
                // Drops the pointers, not the rows, which the tree owns by now; keeping them would
                // add the same rows twice.
                nodes.clear();
                prgOrderLoadingStatus->setValue(i);
                // The bar paints; clicks and keys wait, so nothing acts on a half-built list.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        // The rows since the last full batch; for a very short list, that is all of them.
        treeContactList->addTopLevelItems(nodes);
        prgOrderLoadingStatus->setValue(prgOrderLoadingStatus->maximum());
        // Still under the loading flag, so restoring the selection does not touch the order. If
        // the customer is no longer listed, nothing is selected, and a caller that needs the order
        // to follow calls ReadChosenCustomerAgain afterwards.
        if (selected >= 0)
            SelectCustomerNode(selected);
    }
    treeContactList->setUpdatesEnabled(true);
    // A refill must not reopen a list that LockCustomerSelection has closed.
    treeContactList->setEnabled(!CustomerSelectionLocked_);
    treeContactList->show();
    prgOrderLoadingStatus->hide();
    if (!read.Ok())
        ReportStoreFailure("An Error occurred while loading the Customers List.", read.Error);
}

QTreeWidgetItem* TfrmMainAddAnOrder::SelectedNode() const
{
    // Not selectedItems(): the view leaves hidden rows out of it though they stay selected.
    QTreeWidgetItem* node = treeContactList->currentItem();
    // A row can stay current after its selection is cleared, so being current is not enough.
    return node && node->isSelected() ? node : nullptr;
}

int TfrmMainAddAnOrder::SelectedCustomerID() const
{
    const QTreeWidgetItem* node = SelectedNode();
    return node ? node->data(LineColumn, CustomerIDRole).toInt() : -1;
}

QTreeWidgetItem* TfrmMainAddAnOrder::NodeOf(int CustomerID) const
{
    // Hidden rows are searched too, so a customer the search has filtered out is still found.
    for (int row = 0; row < treeContactList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = treeContactList->topLevelItem(row);
        if (node->data(LineColumn, CustomerIDRole).toInt() == CustomerID)
            return node;
    }
    return nullptr;
}

void TfrmMainAddAnOrder::SelectCustomerNode(int CustomerID)
{
    if (QTreeWidgetItem* node = NodeOf(CustomerID)) {
        // In single selection this also selects the row, and a changed selection runs
        // ShowSelectedCustomer unless the list is loading. A customer without a row leaves the
        // selection as it was.
        treeContactList->setCurrentItem(node);
        treeContactList->scrollToItem(node);
    }
}

int TfrmMainAddAnOrder::ChosenCustomerID() const
{
    // The locked number does not depend on the rows, so neither a search nor a refill can change
    // the answer.
    return CustomerSelectionLocked_ ? LockedCustomerID_ : SelectedCustomerID();
}

void TfrmMainAddAnOrder::LockCustomerSelection()
{
    // The first lock decides. A repeated call keeps that customer, whatever row is selected by
    // then; with no row selected at the first lock, the number is -1.
    if (!CustomerSelectionLocked_)
        LockedCustomerID_ = SelectedCustomerID();
    CustomerSelectionLocked_ = true;
    for (QWidget* control : std::initializer_list<QWidget*>{treeContactList, btnNewCustomer,
                                                            btnEditCustomer, btnManageCustomers})
        control->setEnabled(false);
}

void TfrmMainAddAnOrder::btnSupplierSearchClick()
{
    const TBusyCursor busy;
    const QString term = txtSupplierSearch->text().trimmed();
    for (int row = 0; row < treeContactList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* node = treeContactList->topLevelItem(row);
        // The marks around each value are invisible but part of the text. Left in, they would
        // break a search across two values, such as "Acme, 1001".
        node->setHidden(!ContainsFolded(WithoutIsolateMarks(node->text(LineColumn)), term));
    }
    if (CustomerSelectionLocked_) {
        // The list cannot choose again, so the search only looks: the customer stays the
        // order's, its row selected whenever the search shows it.
        if (const QTreeWidgetItem* chosen = NodeOf(LockedCustomerID_);
            chosen && !chosen->isHidden())
            SelectCustomerNode(LockedCustomerID_);
        return;
    }
    // The selection change that follows empties the customer block.
    const QTreeWidgetItem* selected = SelectedNode();
    if (selected && selected->isHidden()) {
        // When the change signal arrives the row is still current but no longer selected, so
        // SelectedNode already answers nullptr. Resetting the current item afterwards keeps a
        // hidden row from staying current.
        treeContactList->clearSelection();
        treeContactList->setCurrentItem(nullptr);
    }
}

// --- the customer block ------------------------------------------------------------------

void TfrmMainAddAnOrder::CopyCustomerSelection(TOrder& Order)
{
    // Three cases: no customer empties the block, another customer is read from the database, and
    // the same customer costs no read and leaves the block alone.
    const int selected = ChosenCustomerID();
    if (selected < 0) {
        Order.CustomerID = -1;
        // The cast limits the assignment to the order's contact part; the rest of the order stays.
        static_cast<TCustomerContact&>(Order) = TCustomerContact();
    } else if (selected != Order.CustomerID) {
        // Writes into WorkingOrder(), so Order must be that same object. After a failed read the
        // order keeps its old CustomerID, and the next call tries again.
        LoadCustomerIntoOrder(selected);
    }
}

bool TfrmMainAddAnOrder::LoadCustomerIntoOrder(int CustomerID)
{
    TOrder* order = WorkingOrder();
    if (!order)
        return false;
    // Read into a local first, so a failure or a missing row leaves the order's block untouched.
    TCustomer customer;
    const CustomerStore::TOneCustomer read =
        CustomerStore::ReadOne(SharedConnection(), CustomerID, customer);
    if (!read.Result.Ok()) {
        ReportStoreFailure("An error occurred while retrieving the Customer Information.",
                           read.Result.Error);
        return false;
    }
    // A customer who has gone gives false without a message, unlike a database failure.
    if (!read.Found)
        return false;
    // Must be compared before the next line overwrites the order's CustomerID.
    const bool otherCustomer = order->CustomerID != CustomerID;
    order->CustomerID = CustomerID;
    static_cast<TCustomerContact&>(*order) = static_cast<const TCustomerContact&>(customer);
    // A discount is the customer's when the customer is chosen; what the user sets later
    // (the items step) stays while the customer does.
    if (otherCustomer)
        ApplyCustomerDiscount(*order);
    return true;
}

void TfrmMainAddAnOrder::ApplyCustomerDiscount(TOrder& Order)
{
    // Looks up by the order's CustomerID, which must therefore be set already. The value is
    // remembered to recognise a later change: if the customer gives 5 and the user sets 7, the two
    // differ and a re-read leaves the 7; while the order still has 5, a customer's new 8 replaces
    // it.
    Order.OrderDiscount = GetCustomerDiscount(Order.CustomerID);
    CustomerDiscount_ = Order.OrderDiscount;
}

void TfrmMainAddAnOrder::ReadChosenCustomerAgain()
{
    // Needed after the customer windows because CopyCustomerSelection skips a customer whose
    // number is unchanged, so edited details would not reach the order.
    TOrder* order = WorkingOrder();
    const int selected = SelectedCustomerID();
    if (!order || selected < 0) {
        // The chosen customer may have been deleted: the block follows the list.
        ShowSelectedCustomer();
        return;
    }
    // The customer's own discount may just have been edited; one the user set stays.
    const bool discountIsCustomers =
        CustomerDiscount_ && order->OrderDiscount == *CustomerDiscount_;
    const bool sameCustomer = order->CustomerID == selected;
    // For another customer the load has already applied the discount, so it is applied here just
    // for the same one.
    if (LoadCustomerIntoOrder(selected) && sameCustomer && discountIsCustomers)
        ApplyCustomerDiscount(*order);
    ShowSelectedCustomer();
}

// --- the customer windows ----------------------------------------------------------------

void TfrmMainAddAnOrder::btnNewCustomerClick()
{
    TfrmAddACustomer* form = nullptr;
    CreateFormSafe(form, this);
    // The refill keeps the earlier selection; the new customer is listed but not chosen.
    if (ShowModalAndFree(form) == mrOK)
        FillCustomerList();
}

void TfrmMainAddAnOrder::btnEditCustomerClick()
{
    const int customerID = SelectedCustomerID();
    if (customerID < 0) {
        ShowMessageBox(TranslateText("Please select a Supplier to Edit."), this);
        return;
    }
    try {
        TfrmEditACustomer* form = nullptr;
        CreateFormSafe(form, this);
        // The customer is loaded before the window is shown, and the form is not used after
        // ShowModalAndFree.
        if (form)
            form->LoadCustomer(customerID);
        ShowModalAndFree(form);
        // Refill first: the re-read goes by the row selected afterwards. Both run whatever the
        // window returned.
        FillCustomerList();
        ReadChosenCustomerAgain();
    } catch (const std::exception&) {
        ShowMessageBox(TranslateText("An error occurred while Editing the Supplier Details."),
                       this);
    }
}

void TfrmMainAddAnOrder::btnManageCustomersClick()
{
    TfrmManageCustomers* form = nullptr;
    CreateFormSafe(form, this);
    if (form)
        form->SetReportSettings(Settings_);
    ShowModalAndFree(form);
    // Here too the list comes first: if the chosen customer was deleted in the window, the refill
    // selects nothing and the re-read then empties the order's block.
    FillCustomerList();
    ReadChosenCustomerAgain();
}
