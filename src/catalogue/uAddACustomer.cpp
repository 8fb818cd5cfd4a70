#include "uAddACustomer.h"

#include "core/uTarnwellShow.h"
#include "mainwindow/uOrderData.h"

TfrmAddACustomer::TfrmAddACustomer(QWidget* Owner)
    : TCustomerDialog(Owner, "frmAddACustomer", "Add a new Customer", "Add a new Customer",
                      TEmailPlace::AfterSalutation)
{
}

void TfrmAddACustomer::btnFinishClick()
{
    TCustomerDetails customer;
    static_cast<TCustomerContact&>(customer) = EnteredCustomer();
    customer.Discount = EnteredDiscount();
    // AddCustomer has told the user of a failure; what was typed stays for another try.
    if (AddCustomer(customer) > 0)
        done(mrOK);
}
