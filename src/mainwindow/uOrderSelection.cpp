// The selected order: making it current, reading and drawing its chart in its colour,
// tinting the detail panes, and saving its status columns.

#include "core/uClasses.h"
#include "core/uOrderListModel.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "uChartBackground.h"
#include "uCustomerListPane.h"
#include "uMain.h"
#include "uOrderData.h"
#include "uScopeGuards.h"
#include "uSentEmailGrids.h"

#include <QColor>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QTreeView>

namespace {

constexpr QRgb QuotationColour = 0xFFCCE7CC;
constexpr QRgb OnHoldColour = 0xFFFBDCBC;
constexpr QRgb NeutralColour = 0xFFDAE2F4;

// The narrowest chart worth drawing, for a view not laid out yet.
constexpr int MinimumChartWidth = 120;

// The detail panes that take the order's colour, where they exist.
const char* const TintedPanes[] = {"tabOrderSummary",       "tabMemos",
                                   "tabOrderEmails",        "panMemosEntry",
                                   "sgrdOrderSentEmailLog", "treeTasklist"};

} // namespace

QRgb TfrmMainQML::OrderColour(const TOrder* Order)
{
    if (!Order)
        return NeutralColour;
    if (Order->Quote)
        return QuotationColour;
    if (Order->OrderOnHold && !Order->OrderCancelled)
        return OnHoldColour;
    return NeutralColour;
}

void TfrmMainQML::treePurchaseOrdersItemSelectedChange(const QModelIndex& Node)
{
    if (TreeRebuilding || !Node.isValid() || SelectingOrder_)
        return;
    TOrder* order = OrderOfNode(Node);
    if (!order)
        return;
    // The order already shown, or one of its items: nothing to read or draw again.
    if (CurrentOrder == order && order->ChartLoaded && ShownOrder == order)
        return;
    const TScopedFlag selecting(SelectingOrder_);

    CurrentOrder = order;
    if (!order->ChartLoaded) {
        // Once per load: the flag belongs to this load's order object.
        order->ChartLoaded = true;
        order->Chart->Canvas = OrderProgressImage_.get();
        order->Chart->LoadFromStates(order->MasterStatesID, order->OrderDueDate);
    }
    order->Chart->BackgroundColor = OrderColour(order);
    TintOrderPanes(order->Chart->BackgroundColor);
    OrderChart = order->Chart.get();
    DrawOrderChart();
    RefreshOrderPanels();
    LoadOrderMemos(order->OrderID);
    FillOrderEmailLog(*order);

    SelectedOrderID = order->OrderID;
    ShownOrder = order;
    UpdateViewPrintMenuCaptions();
    tabCustomerList->SelectCustomer(order->CustomerID);
}

void TfrmMainQML::treePurchaseOrdersAfterSelectionChange()
{
    if (TreeRebuilding || treePurchaseOrders->selectionModel()->hasSelection())
        return;
    SelectedOrderID = -1;
    ShownOrder = nullptr;
    CurrentOrder = nullptr;
    if (BackgroundChart)
        BackgroundChart->BackgroundColor = NeutralColour;
    TintOrderPanes(NeutralColour);
    // The monthly chart too: after a reload that left no order it would show the old ones.
    RefreshOrderPanels();
    ClearOrderChart();
    ClearMemoList();
    // No order's mails, rather than the last one's.
    tabOrderEmails->FillOrderEmailLog(nullptr);
    UpdateViewPrintMenuCaptions();
}

void TfrmMainQML::ShowOrderTabs(const TOrder& Order)
{
    const QRgb colour = OrderColour(&Order);
    if (BackgroundChart)
        BackgroundChart->BackgroundColor = colour;
    TintOrderPanes(colour);
    ClearOrderChart();
    ClearOrderSummary();
}

void TfrmMainQML::TintOrderPanes(QRgb Colour)
{
    // The chart view keeps the colour applied last.
    const QColor colour(qRed(Colour), qGreen(Colour), qBlue(Colour));
    if (scrlOrderProgress->palette().color(QPalette::Window) == colour)
        return;
    TintPane(scrlOrderProgress, Colour);
    for (const char* name : TintedPanes)
        if (auto* pane = findChild<QWidget*>(QLatin1String(name)))
            TintPane(pane, Colour);
    // The frame around the chart view takes the colour too.
    if (BackgroundChart)
        BackgroundChart->BackgroundColor = Colour;
    DrawChartBackground(false);
}

void TfrmMainQML::DrawOrderChart()
{
    if (!OrderChart || !OrderProgressImage_)
        return;
    const QSize size = OrderChartSize();
    // The chart keeps an existing canvas's width: one of another width is made anew.
    if (OrderProgressImage_->width() != size.width())
        *OrderProgressImage_ = QImage();
    OrderChart->Canvas = OrderProgressImage_.get();
    OrderChart->DrawChart(size.width(), size.height());
    imgOrderProgress->setPixmap(QPixmap::fromImage(*OrderProgressImage_));
    imgOrderProgress->adjustSize();
}

QSize TfrmMainQML::OrderChartSize() const
{
    const QSize view = scrlOrderProgress->viewport()->size();
    return {std::max(view.width() - 8, MinimumChartWidth), std::max(view.height() - 8, 0)};
}

void TfrmMainQML::ClearOrderChart()
{
    OrderChart = EmptyOrderChart_.get();
    if (!OrderChart)
        return;
    OrderChart->BackgroundColor =
        BackgroundChart ? BackgroundChart->BackgroundColor : NeutralColour;
    DrawOrderChart();
}

bool TfrmMainQML::SaveOrderStatus(const TOrder& Order)
{
    return ::SaveOrderStatus(Order);
}

bool TfrmMainQML::IsOrderSelected() const
{
    return CurrentOrder && treePurchaseOrders->currentIndex().isValid();
}

bool TfrmMainQML::CheckOrderSelected()
{
    if (IsOrderSelected())
        return true;
    ShowMessageBox("Please select an Order first.", this);
    return false;
}
