#pragma once

#include <QString>

// Folder and file paths shared by every subsystem. Folder values end with "/".
// SettingsFolder and DataFolder are set by the program block before any window exists;
// the others are loaded with the settings.
extern QString SettingsFolder;
extern QString DataFolder;
extern QString PdfFolder;
extern QString SharedNumbersFolder;
extern QString DatabaseLocation;
// As stored: the backups go into the folder that contains it.
extern QString DatabaseBackupLocation;

// Where the backup, audit archive and database archive folders lie: the folder that holds
// DatabaseBackupLocation when SharedBackups, else the data folder; ends with "/".
QString BackupRootFolder(bool SharedBackups);
