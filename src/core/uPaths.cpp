#include "uPaths.h"

QString SettingsFolder;
QString DataFolder;
QString PdfFolder;
QString SharedNumbersFolder;
QString DatabaseLocation;
QString DatabaseBackupLocation;
