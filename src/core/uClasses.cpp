#include "uClasses.h"

#include "uStateCharts.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

TOrderItem::TOrderItem(TOrder* Owner)
    : Chart(std::make_unique<TGraphicalStateChart>(Owner, this, 1))
{
}

TOrderItem::~TOrderItem() = default;

TOrder::TOrder()
    : Chart(std::make_unique<TGraphicalStateChart>(this, nullptr, 0))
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
