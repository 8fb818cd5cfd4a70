#pragma once

class QAbstractItemView;
class QHeaderView;

// The widest a column but the last is sized to, in average characters of its view's font:
// one long value does not push the other columns out of sight.
inline constexpr int MostColumnCharacters = 50;

// Sizes the columns of a filled grid or tree (Header is its column header) to their
// header's text and their widest cell, each but the last at most MostColumnCharacters wide.
// With the header's stretchLastSection the last column then takes the rest of the view, or
// scrolls when its values are wider. A column the header sizes itself is left to it.
void FitColumnsToContents(const QAbstractItemView& View, QHeaderView& Header);

// Sizes every shown column of a filled grid or tree that its header does not stretch to its
// header's text and its widest cell, however wide, so that none of their values is ever cut
// (an amount cut short reads as another number). The stretched column takes what they leave,
// and the view scrolls sideways when they leave it nothing.
void FitColumnsWhole(const QAbstractItemView& View, QHeaderView& Header);
