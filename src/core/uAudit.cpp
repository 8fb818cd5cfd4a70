#include "uAudit.h"

#include "data/uOrders.h"
#include "data/uTransaction.h"
#include "DateTimeUtils.h"
#include "FmxUtils.h"
#include "uPaths.h"
#include "uSettings.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>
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
    return MakeFileNameSafe(FormatDateTime("yyyymmmdd_hhnnss", Value, format));
}

// The locale's short date and long time, without the time zone.
QString RowDateText(TDateTime Value)
{
    const QLocale locale;
    const QDateTime moment = DaysToDateTime(Value);
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    return locale.toString(moment.date(), QLocale::ShortFormat) + " " +
           locale.toString(moment.time(), timeFormat.trimmed());
}

// A value as one field of its line: a line break or TAB in a name or action would split
// the row or shift its columns.
QString FieldText(QString Value)
{
    Value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breaking : {u'\r', u'\n', u'\t'})
        Value.replace(breaking, u' ');
    return Value;
}

// An archive never replaces an older one that happens to carry the same times.
QString NewArchiveFileName(const QString& Folder, TDateTime First, TDateTime Last)
{
    const QString stem =
        Folder + "AuditLog_" + ArchiveNameDate(First) + "_to_" + ArchiveNameDate(Last);
    QString name = stem + ".log";
    for (int copy = 2; QFileInfo::exists(name); ++copy)
        name = stem + "_" + QString::number(copy) + ".log";
    return name;
}

bool WriteArchive(const QString& FileName, const QStringList& Lines)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (Lines.join("\r\n") + "\r\n").toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

QString AuditArchiveFolder(const TSettings& Settings)
{
    const QString root = Settings.SharedDatabaseBackup
                             ? QFileInfo(DatabaseBackupLocation).absolutePath() + "/"
                             : DataFolder;
    return root + "AuditLogArchive/";
}

void AddAuditEntry(const TSettings& Settings, const QString& Detail)
{
    const char* failed = "An error occurred while adding an entry to the Audit Log.";
    if (!dmOrders) {
        ShowMessageBox(TranslateText(failed));
        return;
    }
    QSqlQuery insert = dmOrders->NewQuery();
    const bool added = insert.prepare("insert into Audit (AuditDate, Name, Detail) "
                                      "values (:p_AuditDate, :p_Name, :p_Detail)") &&
                       [&] {
                           insert.bindValue(":p_AuditDate", Now());
                           insert.bindValue(":p_Name", Settings.YourName.left(255));
                           insert.bindValue(":p_Detail", Detail);
                           return insert.exec();
                       }();
    if (!added) {
        ShowMessageBox(TranslateText(failed));
        return;
    }
    QSqlQuery count = dmOrders->NewQuery();
    if (!count.exec("select count(*) from Audit") || !count.next())
        return;
    const int rows = count.value(0).toInt();
    count.finish();
    if (rows > ArchiveThreshold)
        ArchiveAuditLog(Settings, rows);
}

void ArchiveAuditLog(const TSettings& Settings, int RowCount)
{
    const int archived = RowCount - KeptAuditRows;
    if (archived <= 0 || !dmOrders)
        return;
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
    TTransaction transaction;
    if (!transaction.Active())
        return;
    QSqlQuery rows = dmOrders->NewQuery();
    rows.setForwardOnly(true);
    if (!rows.prepare("select AuditID, AuditDate, Name, Detail from Audit "
                      "order by AuditDate asc, AuditID asc limit :p_Count"))
        return;
    rows.bindValue(":p_Count", archived);
    if (!rows.exec())
        return;
    QStringList lines{"Tarnwell Audit Log Archive", "AuditID, AuditDate, Name, Information"};
    QList<int> ids;
    TDateTime first = 0;
    TDateTime last = 0;
    while (rows.next()) {
        const int id = rows.value(0).toInt();
        const TDateTime date = rows.value(1).toDouble();
        if (ids.isEmpty())
            first = date;
        last = date;
        ids.append(id);
        lines.append(QString::number(id) + "\t" + RowDateText(date) + "\t" +
                     FieldText(rows.value(2).toString()) + "\t" +
                     FieldText(rows.value(3).toString()) + "\t");
    }
    rows.finish();
    if (ids.isEmpty())
        return;

    const QString fileName = NewArchiveFileName(folder, first, last);
    if (!WriteArchive(fileName, lines))
        return;
    QSqlQuery remove = dmOrders->NewQuery();
    bool removed = remove.prepare("delete from Audit where AuditID=:p_AuditID");
    for (qsizetype i = 0; removed && i < ids.size(); ++i) {
        remove.bindValue(":p_AuditID", ids[i]);
        removed = remove.exec();
    }
    // Rows that stay in the table must not also stay in a file.
    if (!removed || !transaction.Commit())
        QFile::remove(fileName);
}
