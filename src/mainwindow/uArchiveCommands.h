#pragma once

class TfrmMainQML;

// The archive commands of File > Database and the indicator tbiArchivedDatabaseOpen.

// "Archive your Database...": the archive dialog (maintenance/uArchiveDatabase) under the
// lock "Archiving Database" with an audit row; the orders are loaded again however it ends,
// and colleagues are told to reload when orders left the working database.
void tbiArchiveDatabaseClick(TfrmMainQML& Window);

// "Open Archived Database...": the chosen file takes the working database's place on the
// connection (DatabaseLocation is never changed, so backups, the settings file and the next
// start keep the working database). An archive of an older version is upgraded in place
// with the settings left alone. While it is open the editing commands are disabled and the
// indicator shows. A file of another version, or none that opens, is refused: the working
// database is connected again, with sample orders hidden and completed and cancelled orders
// shown.
void tbiOpenArchivedDatabaseClick(TfrmMainQML& Window);

// "Close Archived Database..." (and the indicator): after the user's confirmation, the
// working database again.
void tbiCloseArchivedDatabaseClick(TfrmMainQML& Window);
