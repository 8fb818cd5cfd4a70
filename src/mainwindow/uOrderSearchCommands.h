#pragma once

class TfrmMainQML;

// The full-text search of the order list. Idle, the term is typed into txtSearchTerm; while
// a search is in force (SearchActive) the box is hidden, lblSearchTerm shows the term and
// tbiCancelSearch ("Clear") is offered. Every load honours the search in force, so the
// search options, the sorts and the hide items keep it. The messages are shown here.

// Search Now. During a search it first asks whether to start a new one (anything but Yes
// keeps the search) and ends it on Yes. An empty term or no search option ticked is
// refused with its message, leaving what is shown as it is. Otherwise the list goes to the
// All tab and loads the orders that match; when none does, the search is said to find
// nothing and is ended again.
void tbiSearchNowClick(TfrmMainQML& Window);
// Clear: ends the search, empties the term box, gives it the focus and loads the full list.
void tbiCancelSearchClick(TfrmMainQML& Window);
// Enter in the term box: an empty term is refused, any other runs Search Now.
void txtSearchTermEnter(TfrmMainQML& Window);
// No search in force and an empty term box, without loading (the window's first showing).
void ResetOrderSearch(TfrmMainQML& Window);
// The term box, Clear, the Full Search button and the FindFast controls, together.
void SetOrderSearchControlsEnabled(TfrmMainQML& Window, bool Enabled);
