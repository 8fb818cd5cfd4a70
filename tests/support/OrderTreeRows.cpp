/*
 * Reads and drives the main window's order tree through its view and the view's model, so that row
 * numbers are those on display.
 */
#include "OrderTreeRows.h"

#include "IsolatedText.h"
#include "mainwindow/uMain.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTreeView>

namespace OrderTreeRows {

int Count(const TfrmMainQML& Window)
{
    return Window.treePurchaseOrders->model()->rowCount();
}

QModelIndex At(const TfrmMainQML& Window, int Row)
{
    return Window.treePurchaseOrders->model()->index(Row, 0);
}

QModelIndex Of(const TfrmMainQML& Window, int OrderID)
{
    return Window.OrderNode(OrderID);
}

int ItemCount(const TfrmMainQML& Window, const QModelIndex& OrderRow)
{
    QAbstractItemModel* model = Window.treePurchaseOrders->model();
    // Item rows are fetched on demand, so without this an order not yet opened could count too
    // few.
    if (model->canFetchMore(OrderRow))
        model->fetchMore(OrderRow);
    return model->rowCount(OrderRow);
}

QString Cell(const QModelIndex& Row, int Column)
{
    return WithoutIsolateMarks(Row.siblingAtColumn(Column).data().toString());
}

void Select(TfrmMainQML& Window, const QModelIndex& Row)
{
    Window.treePurchaseOrders->setCurrentIndex(Row);
}

void Select(TfrmMainQML& Window, int Row)
{
    Select(Window, At(Window, Row));
}

void Unselect(TfrmMainQML& Window)
{
    // Unlike clearSelection(), clear() also resets the current index.
    Window.treePurchaseOrders->selectionModel()->clear();
}

} // namespace OrderTreeRows
