#include "uMainAddAnOrder.h"

#include "core/uClasses.h"

TfrmMainAddAnOrder::TfrmMainAddAnOrder(TSettings& Settings, QWidget* Owner)
    : TWizardStepForm(Owner, "frmMainAddAnOrder", "Add a new Order  Step 1 of 4")
    , Settings_(Settings)
{
}

TfrmMainAddAnOrder::~TfrmMainAddAnOrder() = default;

TOrder* TfrmMainAddAnOrder::WorkingOrder() const
{
    return WorkingSet && !WorkingSet->Orders.empty() ? WorkingSet->Orders.front().get() : nullptr;
}
