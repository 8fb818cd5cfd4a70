/*
 * Adds rows to the audit table and, once it has grown past its limit, moves the oldest ones to a
 * text file. AddAuditEntry counts the rows after each insert and passes the count to
 * ArchiveAuditLog, which reads the oldest rows, writes them as AuditFileText lays them out and
 * deletes them within one transaction. The file is not part of that transaction, so it has to be
 * removed separately when the delete or the commit fails.
 */
#include "uAudit.h"

#include "data/uAuditStore.h"
#include "data/uOrders.h"
#include "data/uTransaction.h"
#include "DateTimeUtils.h"
#include "FmxUtils.h"
#include "TextFile.h"
#include "uPaths.h"
#include "uSettings.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QVariant>

namespace {
// "2026Mar15_103000": the short month name of the user's locale.
QString ArchiveNameDate(TDateTime Value)
{
    const QLocale locale;
    DateFormatSettings format;
    for (int month = 1; month <= 12; ++month)
        format.shortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
    // The month name comes from the locale, so it may hold characters that a file name cannot.
    return MakeFileNameSafe(FormatDateTime("yyyymmmdd_hhnnss", Value, format));
}

// A value as one field of its line: a line break or TAB in a name or action would split
// the row or shift its columns.
QString FieldText(QString Value)
{
    // The pair goes first, so that a CR LF becomes one space and not two.
    Value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breaking : {u'\r', u'\n', u'\t'})
        Value.replace(breaking, u' ');
    return TabSeparatedField(Value);
}

// An archive never replaces an older one that happens to carry the same times.
QString NewArchiveFileName(const QString& Folder, TDateTime First, TDateTime Last)
{
    const QString stem =
        Folder + "AuditLog_" + ArchiveNameDate(First) + "_to_" + ArchiveNameDate(Last);
    QString name = stem + ".log";
    // The first name already taken leads to "_2", then "_3", until a free one is found.
    for (int copy = 2; QFileInfo::exists(name); ++copy)
        name = stem + "_" + QString::number(copy) + ".log";
    return name;
}
} // namespace

QString AuditDateText(TDateTime Value)
{
    return FormatShortDate(Value) + " " + FormatLongTime(Value);
}

QByteArray AuditFileText(const QString& Title, const std::vector<TAuditRow>& Rows)
{
    QStringList lines{Title, "AuditID, AuditDate, Name, Information"};
    for (const TAuditRow& row : Rows)
        lines.append(QString::number(row.AuditID) + "\t" + DateTimeToStr(row.AuditDate) + "\t" +
                     FieldText(row.Name) + "\t" + FieldText(row.Detail) + "\t");
    // The join puts line ends only between the lines, so the last line gets its own here.
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

QString AuditArchiveFolder(const TSettings& Settings)
{
    // absolutePath drops the last part of the location: "/srv/shop/backup.db" gives "/srv/shop".
    const QString root = Settings.SharedDatabaseBackup
                             ? QFileInfo(DatabaseBackupLocation).absolutePath() + "/"
                             : DataFolder;
    return root + "AuditLogArchive/";
}

void AddAuditEntry(const TSettings& Settings, const QString& Detail)
{
    const QSqlDatabase database = SharedConnection();
    if (!AuditStore::Add(database, Now(), Settings.YourName, Detail).Ok()) {
        ShowMessageBox(TranslateText("An error occurred while adding an entry to the Audit Log."));
        return;
    }
    const int rows = AuditStore::Count(database);
    if (rows > ArchiveThreshold)
        ArchiveAuditLog(Settings, rows);
}

void ArchiveAuditLog(const TSettings& Settings, int RowCount)
{
    // With 1101 rows, 101 are moved and 1000 stay, so the next archiving comes 101 entries later.
    // A count of KeptAuditRows or less leaves nothing to move.
    const int archived = RowCount - KeptAuditRows;
    if (archived <= 0 || !dmOrders)
        return;
    // The folder is settled before the transaction starts, so its error message is not shown while
    // the transaction is open.
    const QString folder = AuditArchiveFolder(Settings);
    if (!QDir().mkpath(folder)) {
        ShowMessageDialog(
            TranslateText("PROGRAM_NAME was unable to create the folder below for the Audit "
                          "Log Archive:") +
                "\n\n" + QDir::toNativeSeparators(folder) + "\n\n" +
                TranslateText("The Audit Log Archive has been aborted."),
            miError, mbOK);
        return;
    }

    // Nobody adds or archives rows between the reading and the deleting.
    const QSqlDatabase database = SharedConnection();
    TTransaction transaction(database);
    if (!transaction.Active())
        return;
    const AuditStore::TRows oldest = AuditStore::Oldest(database, archived);
    // An empty result has to stop here, because front() and back() below need at least one row.
    if (!oldest.Ok || oldest.Rows.empty())
        return;
    // Deleting by the ids just read removes the same rows that went into the file.
    QList<int> ids;
    for (const TAuditRow& row : oldest.Rows)
        ids.append(row.AuditID);

    const QString fileName =
        NewArchiveFileName(folder, oldest.Rows.front().AuditDate, oldest.Rows.back().AuditDate);
    if (!WriteWholeFile(fileName, AuditFileText("Tarnwell Audit Log Archive", oldest.Rows)))
        return;
    // Rows that stay in the table must not also stay in a file.
    if (!AuditStore::Delete(database, ids).Ok() || !transaction.Commit())
        QFile::remove(fileName);
}
