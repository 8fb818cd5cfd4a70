#pragma once

class TfrmMainQML;

// "Export your Database..." (File > Database): under the lock "Exporting Database" (with its
// audit row) the text export window is shown; the lock is given back without an update
// notice, since nothing in the database changes.
void tbiDatabaseExportClick(TfrmMainQML& Window);
