#pragma once

class TfrmMainQML;

// Help > "Web Update..." and the toolbar's "Update": the web update window, or, when the
// build names no update server, a message that there is none.
void tbiWebUpdateClick(TfrmMainQML& Window);
