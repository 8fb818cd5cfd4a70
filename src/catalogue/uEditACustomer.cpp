/*
 * Loads one stored customer into the shared customer dialog and writes the entered values back to
 * the same row. CustomerID links the two steps: LoadCustomer sets it, and Finish updates that row
 * only when it is not 0.
 */
#include "uEditACustomer.h"

#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"

#include <QLineEdit>

TfrmEditACustomer::TfrmEditACustomer(QWidget* Owner)
    : TCustomerDialog(Owner, "frmEditACustomer", "Edit an Existing Customer",
                      "Edit an existing Customer", TEmailPlace::BeforeSalutation)
{
}

void TfrmEditACustomer::LoadCustomer(int ID)
{
    TCustomer customer;
    const CustomerStore::TOneCustomer read =
        CustomerStore::ReadOne(SharedConnection(), ID, customer);
    if (!read.Result.Ok()) {
        // Finish must not write the empty fields over the row it could not read.
        CustomerID = 0;
        ReportStoreFailure("An error occurred while retrieving the Customer Information.");
        return;
    }
    // Set even when no row was found: Finish then runs an update that matches nothing.
    CustomerID = ID;
    if (read.Found)
        ShowCustomer(customer, customer.Discount);
}

void TfrmEditACustomer::btnFinishClick()
{
    // Checked before CustomerID, so the message appears even when nothing could be written.
    // Trimming makes a name of blanks count as empty.
    if (edCompany->text().trimmed().isEmpty()) {
        ShowMessageBox(TranslateText("You must enter a Customer Name to continue."), this);
        return;
    }
    if (CustomerID == 0)
        return;
    TCustomerEdit customer;
    // The cast assigns the contact part of the edit record as a whole; the discount is filled in
    // separately.
    static_cast<TCustomerContact&>(customer) = EnteredCustomer();
    customer.Discount = EnteredDiscount();
    // A customer deleted meanwhile updates no row; the dialog closes all the same.
    if (!CustomerStore::Update(SharedConnection(), CustomerID, customer).Ok()) {
        ReportStoreFailure("An error occurred while Editing the Customer Details.");
        return;
    }
    done(mrOK);
}
