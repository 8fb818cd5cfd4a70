#pragma once

#include "data/uAuditStore.h"
#include "DateTimeUtils.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct TSettings;

// The audit trail: one row of the Audit table per granted shared-database lock that asks
// for it. The table is kept short: beyond ArchiveThreshold rows, the oldest rows beyond
// the newest KeptAuditRows move to a text file in the audit archive folder.
inline constexpr int ArchiveThreshold = 1100;
inline constexpr int KeptAuditRows = 1000;

// Adds a row dated now with the user's name (its first 255 characters) and Detail, then
// archives when the table has grown too long. A failed insert shows its message; counting
// and archiving fail silently.
void AddAuditEntry(const TSettings& Settings, const QString& Detail);

// Moves the oldest RowCount - KeptAuditRows rows to a new archive file: the file is
// written first and the rows deleted after, in one transaction, so a failure at any step
// leaves every row in the table. A folder that cannot be created shows its message.
void ArchiveAuditLog(const TSettings& Settings, int RowCount);

// The folder of DatabaseBackupLocation with shared backups, else the data folder, plus
// "AuditLogArchive/".
QString AuditArchiveFolder(const TSettings& Settings);

// An audit date as the audit grid shows it: the locale's short date and long time.
QString AuditDateText(TDateTime Value);

// A whole audit file (the archive or an export): Title, the column line, then one line per
// row in the order given, each value followed by a TAB; lines end in CR LF, UTF-8. The date
// is in its text form (DateTimeToStr), as the database's text export writes it. A TAB or
// line break inside a name or detail becomes a space, so each row keeps one line and its
// columns; a value holding a double quote is written quoted, as spreadsheets write it.
QByteArray AuditFileText(const QString& Title, const std::vector<TAuditRow>& Rows);
