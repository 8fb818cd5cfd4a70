/*
 * Makes the chart of an order or item on first use, and starts the wizard's set with one new order
 * so that Orders[0] exists.
 */
#include "uClasses.h"

#include "uStateCharts.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

TChartSlot::TChartSlot(TOrder* Owner, TOrderItem* Item)
    : Owner_(Owner)
    , Item_(Item)
{
}

// Defined here because unique_ptr needs the complete chart class to delete it.
TChartSlot::~TChartSlot() = default;

TGraphicalStateChart* TChartSlot::get() const
{
    if (!Chart_)
        Chart_ = std::make_unique<TGraphicalStateChart>(Owner_, Item_, Item_ ? 1 : 0);
    return Chart_.get();
}

TOrderItem::TOrderItem(TOrder* Owner)
    : Chart(Owner, this)
{
}

TOrderItem::~TOrderItem() = default;

TOrder::TOrder()
    : Chart(this, nullptr)
{
}

TOrder::~TOrder() = default;

TAddOrder::TAddOrder()
{
    Orders.push_back(std::make_unique<TOrder>());
}

void ReportNilListEntry()
{
    ShowMessageBox(TranslateText("Nil Pointer Error"));
}
