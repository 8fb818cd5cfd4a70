#pragma once

#include "uWizardStep.h"

#include <memory>
#include <QString>

class TAddOrder;
class TOrder;
struct TSettings;

// Step 1 of the order wizard, the basics: the customer, the description, the numbers, the
// authoriser, the department code and the due date of the working order, which this step
// owns for the whole wizard run.
class TfrmMainAddAnOrder : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmMainAddAnOrder(TSettings& Settings, QWidget* Owner = nullptr);
    ~TfrmMainAddAnOrder() override;

    // The working set; its first order is the one every step reads and changes.
    std::unique_ptr<TAddOrder> WorkingSet;
    // Item 0 of the working set; nullptr until the order is set up.
    TOrder* WorkingOrder() const;

    // The working order has been set up: the first showing sets up a new one only while
    // this is false.
    bool OrderPrepared = false;
    // Started by the contact manager's new-order hand-over for ActCustomerID.
    bool FromAct = false;
    int ActCustomerID = -1;

    // Prepares a new order or quotation (QuotationMode) in a fresh working set.
    void SetupNewOrder();
    // Disables the customer list and its three buttons; the search line stays usable.
    void LockCustomerSelection();

private:
    TSettings& Settings_;
};
