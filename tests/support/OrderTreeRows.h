#pragma once

#include <QModelIndex>
#include <QString>

class TfrmMainQML;

// The rows of the main window's order tree as the user sees them (after the quick find).
namespace OrderTreeRows {

int Count(const TfrmMainQML& Window);
// The order row at Row, column 0; invalid past the end.
QModelIndex At(const TfrmMainQML& Window, int Row);
// The shown row of the order OrderID, or an invalid index.
QModelIndex Of(const TfrmMainQML& Window, int OrderID);
// The item rows shown under an order row (made first when the order was never opened).
int ItemCount(const TfrmMainQML& Window, const QModelIndex& OrderRow);
// The text of a row's cell, without the marks that set its values off as direction runs.
QString Cell(const QModelIndex& Row, int Column);
// The row made current, as a click does.
void Select(TfrmMainQML& Window, const QModelIndex& Row);
void Select(TfrmMainQML& Window, int Row);
// No row selected or current.
void Unselect(TfrmMainQML& Window);

} // namespace OrderTreeRows
