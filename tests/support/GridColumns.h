#pragma once

#include <string>

class QAbstractItemView;
class QHeaderView;

// The columns of a shown grid or tree that a user cannot read whole, as "column: width <
// needed; ...": a column narrower than its header's text or its widest shown cell, and a
// last column that stops short of the view's right edge. Empty when every column shows.
std::string CutColumns(const QAbstractItemView& View, const QHeaderView& Header);
