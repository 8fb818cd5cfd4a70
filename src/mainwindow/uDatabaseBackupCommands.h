#pragma once

class TfrmMainQML;

// The manual backup of the database and its restore (File > Database).

// "Backup your Database...": under the lock "Backup Database Manually" (no audit row) the
// database is copied with SQLite's online backup to the manual backup in the manual backup
// folder; once the copy is complete the previous one becomes "deleted.mdb". A failed copy
// leaves the previous backup as it was and no partial file. The restore captions are
// refreshed either way; colleagues are not told to reload.
void tbiDatabaseBackupClick(TfrmMainQML& Window);

// "Restore your last Manual Database Backup...": the manual backup put back in place of the
// database as RestoreDatabaseBackup (maintenance/uBackupDB) does it.
void tbiDatabaseRestoreClick(TfrmMainQML& Window);
