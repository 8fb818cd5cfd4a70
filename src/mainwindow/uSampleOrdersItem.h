#pragma once

class TfrmMainQML;

// "View Sample Orders": the sample orders are added or removed (ToggleSampleOrders) with the
// item disabled meanwhile; then, whatever happened, the item is enabled again and hidden for
// good (SampleOrdersCheckbox cleared; it reaches the file with the next settings save), and
// the user is told that the Options hold the switch from now on.
void tbiShowSampleOrdersClick(TfrmMainQML& Window);
