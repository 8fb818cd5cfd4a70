#pragma once

#include <string>

class QAbstractItemView;
class QHeaderView;

// The columns of a shown grid or tree that a user cannot read whole, as "column: width <
// needed; ...": a column narrower than its header's text or its widest shown cell, and a
// last column that stops short of the view's right edge. Empty when every column shows.
std::string CutColumns(const QAbstractItemView& View, const QHeaderView& Header);

// Count logged e-mails of the order and customer whose addresses, subjects and attachments are
// long enough to need wider columns than a grid's first widths.
void InsertLongSentEmails(int OrderID, int CustomerID, int Count);
