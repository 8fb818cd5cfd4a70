#pragma once

class QAbstractItemView;

// Qt draws a view's current row (a focus frame) whether or not it is selected, and gives a
// view a current row of its own when it takes the focus; the program's commands act on the
// selection. These rules keep what a list draws and what its commands act on the same. Each
// is set up once, after the view has its model, and lives as long as the view. Under either,
// Tab and Shift+Tab leave the list for the next or previous control, and a Ctrl-click in a
// list that selects one block of rows selects the clicked row alone.

// For a list that holds a selection whenever it has rows, as a grid with row selection does:
// the first row once it is filled, the row at the same place once rows go or the list is
// filled again (the new last row when the last one went), none once it is empty, and the
// current row always a selected one. Shift extends a block where the view selects one; no
// click or key leaves the selection empty. A window may still select the row its refill names.
void KeepRowSelected(QAbstractItemView& View);

// For a list that starts with nothing selected and whose commands then say so: no row is
// drawn as current unless it is selected, and the current row is a selected one.
void ShowCurrentOnlyWhenSelected(QAbstractItemView& View);
