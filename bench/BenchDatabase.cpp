/*
 * Sets up a throwaway database for one benchmark and takes it down again. The constructor points
 * the global folders into a temporary directory, writes the settings, creates the database,
 * connects dmOrders and calls Fill; Ready becomes true only if all of that worked. Since the
 * folders and dmOrders are global, only one such object may live at a time.
 */
#include "BenchDatabase.h"

#include "core/uPaths.h"
#include "data/uOrders.h"
#include "data/uSchema.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

TBenchDatabase::TBenchDatabase(const std::function<bool(QSqlDatabase&)>& Fill)
{
    if (!Folder.isValid())
        return;
    SettingsFolder = Folder.filePath("settings/");
    DataFolder = Folder.filePath("data/");
    PdfFolder = DataFolder + "PDF/";
    QDir().mkpath(SettingsFolder);
    QDir().mkpath(DataFolder);
    QFile settings(SettingsFolder + "TarnwellQuillmark.ini");
    if (!settings.open(QIODevice::WriteOnly))
        return;
    // Written and closed before the database is created, so later readers find the complete file.
    settings.write("[Language]\r\nLanguageCode=1\r\n[Preferences]\r\nFirstRun=0\r\n"
                   "SampleOrdersCheckbox=0\r\n");
    settings.close();
    Path = DataFolder + "TarnwellQuillmark.mdb";
    QString error;
    if (!CreateStarterDatabase(Path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    dmOrders = new TdmOrders;
    if (!dmOrders->Connect(Path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    QSqlDatabase db = dmOrders->dbTarnwell();
    Ready = Fill(db);
}

TBenchDatabase::~TBenchDatabase()
{
    // Runs before the members are destroyed, so the connection is gone when Folder deletes its
    // directory.
    delete dmOrders;
    dmOrders = nullptr;
}

sqlite3* TBenchDatabase::OpenPlain() const
{
    sqlite3* plain = nullptr;
    if (sqlite3_open_v2(Path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK)
        return plain;
    sqlite3_close(plain);
    return nullptr;
}
