#include "Clock.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "KillConnection.h"
#include "maintenance/uBackupDB.h"
#include "mainwindow/uStartupJobs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Connected as the start connects, with the database's folder as the data folder.
bool Connect(const QString& Database, QString& Error)
{
    DataFolder = QFileInfo(Database).absolutePath() + "/";
    DatabaseLocation = Database;
    return ConnectOnce(Database, Error);
}

// The day after the newest daily backup of either folder, so that every run copies and,
// once the folders are full, deletes the oldest; the first run's day has none before it.
QDate NextBackupDay(const TSettings& Settings)
{
    QDate newest(2026, 3, 14);
    for (const auto& [folder, prefix] : {std::pair{AutoBackupFolder(Settings), AutoBackupPrefix},
                                         std::pair{LocalBackupFolder(), LocalAutoBackupPrefix}}) {
        for (const QString& name : QDir(folder).entryList({"*.mdb"}, QDir::Files)) {
            TDateTime date = 0;
            if (BackupNameDate(name, prefix, date))
                newest = std::max(newest, DaysToDateTime(date).date());
        }
    }
    return newest.addDays(1);
}

} // namespace

// The daily backups as the start makes them (RunStartupBackups), each run on the next day.
bool RunAutoBackup(const QStringList& Args, QString& Error)
{
    if (!Connect(Args[0], Error))
        return false;
    // Kept to the end of the process, as the main window's are.
    static TSettings settings;
    static auto* link = new TDatabaseLink(settings);
    Clock::SetFixed(QDateTime(NextBackupDay(settings), QTime(10, 30)));
    // Any message is a failed backup.
    ShownMessage().clear();
    RunStartupBackups(*link);
    Error = ShownMessage();
    return Error.isEmpty();
}
