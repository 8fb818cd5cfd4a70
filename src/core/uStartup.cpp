#include "uStartup.h"

#include "data/uSchema.h"
#include "FmxUtils.h"
#include "IniFile.h"
#include "SingleInstance.h"
#include "uPaths.h"
#include "UserFolders.h"
#include "uSettingsFile.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
const QString SettingsName = "TarnwellQuillmark.ini";
const QString DatabaseName = "TarnwellQuillmark.mdb";
const QString NumberingName = "TarnwellQuillmarkNo.ini";
const QString StarterFolder = "Initialisation Files/";

bool Exists(const QString& Path)
{
    const QFileInfo info(Path);
    return info.exists() || info.isSymLink();
}

bool IsFolder(const QString& Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isDir();
}

bool SamePath(const QString& A, const QString& B)
{
    return !A.isEmpty() && QDir::cleanPath(A) == QDir::cleanPath(B);
}

void DeleteFileIfExists(const QString& FileName)
{
    if (QFileInfo(FileName).isFile())
        QFile::remove(FileName);
}

// Copies Source to Target and renames Source with ".bak". A target that exists is the
// user's own file: it is left alone, and so is the source.
void MigrateFile(const QString& Source, const QString& Target)
{
    if (Exists(Target) || !QFileInfo(Source).isFile())
        return;
    if (CopyFileTo(Source, Target) && QFileInfo::exists(Source))
        QFile::rename(Source, Source + ".bak");
}

QStringList Entries(const QString& Folder)
{
    return QDir(Folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Moves every file of From into To, keeping the tree; a file whose target exists stays
// where it is, and so do the folders that still hold one.
void MoveTree(const QString& From, const QString& To)
{
    if (!QDir().mkpath(To))
        return;
    for (const QString& name : Entries(From)) {
        const QString source = From + '/' + name;
        const QString target = To + '/' + name;
        const QFileInfo info(source);
        if (info.isDir() && !info.isSymLink())
            MoveTree(source, target);
        else if (!Exists(target))
            MoveFileTo(source, target);
    }
    QDir().rmdir(From); // only when emptied
}

// Copies every file of From into To, keeping the tree and every file that exists there.
// False when a file could not be copied or a folder not made.
bool CopyTree(const QString& From, const QString& To)
{
    if (!QDir().mkpath(To))
        return false;
    bool copied = true;
    for (const QString& name : Entries(From)) {
        const QString source = From + '/' + name;
        const QString target = To + '/' + name;
        const QFileInfo info(source);
        if (info.isDir() && !info.isSymLink())
            copied = CopyTree(source, target) && copied;
        else if (!Exists(target))
            copied = CopyFileTo(source, target) && copied;
    }
    return copied;
}

QString FolderName(const QString& Folder)
{
    return QFileInfo(QDir::cleanPath(Folder)).fileName();
}

// Moves the folder Source into TargetFolder.
void MoveFolderContents(const QString& Source, const QString& TargetFolder)
{
    if (UserFolders::MakeFolder(TargetFolder) && IsFolder(Source))
        MoveTree(QDir::cleanPath(Source), QDir(TargetFolder).filePath(FolderName(Source)));
}

// Copies the folder Source into TargetFolder; false when Source is no folder or a copy
// failed.
bool CopyFolderContents(const QString& Source, const QString& TargetFolder)
{
    if (!UserFolders::MakeFolder(TargetFolder) || !IsFolder(Source))
        return false;
    return CopyTree(QDir::cleanPath(Source), QDir(TargetFolder).filePath(FolderName(Source)));
}

void MigrateOlderInstallation(const QString& ProgramFolder)
{
    // The program folder is the only old location: there is no per-user shadow copy of
    // files written beside the program to look in first, as Windows keeps.
    const auto migrate = [&](const QString& Name, const QString& TargetFolder) {
        MigrateFile(ProgramFolder + Name, TargetFolder + Name);
    };
    const auto move = [&](const QString& Name) {
        MoveFolderContents(ProgramFolder + Name, DataFolder);
    };

    const IniFile oldSettings(ProgramFolder + SettingsName);
    DatabaseLocation = oldSettings.readString("Database", "DatabaseLocation");
    SharedNumbersFolder = oldSettings.readString("Preferences", "SharedPONumbersLocation");
    PdfFolder = oldSettings.readString("Preferences", "PurchaseOrderFileDirectory",
                                       ProgramFolder + "Quillmark/");
    DatabaseBackupLocation = oldSettings.readString("Database", "DatabaseBackupLocation");

    migrate(DatabaseName, DataFolder);
    // A database beside the program moves with it; one elsewhere (a share) stays put.
    if (SamePath(DatabaseLocation, ProgramFolder + DatabaseName))
        DatabaseLocation = DataFolder + DatabaseName;
    migrate(NumberingName, DataFolder);
    if (SamePath(SharedNumbersFolder, ProgramFolder + NumberingName))
        SharedNumbersFolder = DataFolder + NumberingName;
    for (const char* name : {"ActivitiesList.tal", "ReportFooter.dat", "QRReportFooter.dat",
                             "ClassicReportHeaderLeft.dat", "ClassicReportHeaderMiddle.dat",
                             "ClassicReportHeaderRight.dat", "newconvert.mdb",
                             "TarnwellQuillmarkDatabaseUpgradeBackup_TarnwellQuillmarkLite.mdb",
                             "TarnwellQuillmarkDatabaseUpgradeBackup_300_TarnwellQuillmark.mdb"})
        migrate(name, DataFolder);
    for (const QString& name : {SettingsName, QString("WebUpdateURLs.ini"), QString("install.tmp")})
        migrate(name, SettingsFolder);

    move("Quillmark");
    if (SamePath(PdfFolder, ProgramFolder + "Quillmark/"))
        PdfFolder = DataFolder + "Quillmark/";
    move("AUTO_BACKUP_DIR");
    // The automatic backup drops one trailing "/" and then takes the folder part, so the
    // extra one keeps the value naming the program folder.
    if (SamePath(DatabaseBackupLocation, ProgramFolder))
        DatabaseBackupLocation = ProgramFolder + "/";
    for (const char* name : {"BackupDatabases", "TarnwellProgramBackup", "ArchivedDatabases",
                             "LocalBackupDatabases", "AuditLogArchive"})
        move(name);
    CopyFolderContents(ProgramFolder + "Templates", DataFolder);
    move("ExportedDatabase");

    IniFile settings(SettingsFolder + SettingsName);
    settings.writeString("Database", "DatabaseLocation", DatabaseLocation);
    settings.writeString("Preferences", "SharedPONumbersLocation", SharedNumbersFolder);
    settings.writeString("Preferences", "PurchaseOrderFileDirectory", PdfFolder);
    settings.writeString("Database", "DatabaseBackupLocation", DatabaseBackupLocation);
    settings.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    settings.save(); // a failure leaves the settings load to its defaults
}

void WarnNewUser(const QString& What)
{
    ShowMessageDialog(
        TranslateText("An error occurred while preparing PROGRAM_NAME for a new user:") +
            "\r\n\r\n" + What + "\r\n\r\n" +
            TranslateText("PROGRAM_NAME may encounter errors when initialising.  If errors "
                          "occur please contact Support for further information."),
        miWarning, mbOK);
}

QString CopyingText(const QString& Source, const QString& Target)
{
    return "Copying file " + Source + " to " + Target;
}

void CopyStarterFile(const QString& Source, const QString& Target)
{
    if (!Exists(Target) && !CopyFileTo(Source, Target))
        WarnNewUser(CopyingText(Source, Target));
}

void PrepareNewUser(const QString& ProgramFolder)
{
    const QString starter = ProgramFolder + StarterFolder;
    CopyStarterFile(starter + "install.tmp", SettingsFolder + "install.tmp");
    CopyStarterFile(starter + SettingsName, SettingsFolder + SettingsName);

    // The starter database is made from the schema rather than shipped.
    const QString database = DataFolder + DatabaseName;
    QString error;
    if (!Exists(database) && !CreateStarterDatabase(database, &error))
        WarnNewUser("Creating file " + database + "\r\n" + error);

    if (!CopyFolderContents(starter + "Templates", DataFolder))
        WarnNewUser(CopyingText(starter + "Templates/", DataFolder + "Templates/"));
}

// The location the desktop names, or the program folder when it names none (never a
// folder relative to wherever the program happened to be started).
QString PerUserFolder(const QString& Folder)
{
    return QDir::isAbsolutePath(Folder) ? Folder : UserFolders::ProgramFolder();
}
} // namespace

TStartAction ChooseStartAction(const QString& FirstParameter, bool OtherInstanceRunning)
{
    if (!OtherInstanceRunning || FirstParameter.compare("IGNORE", Qt::CaseInsensitive) == 0)
        return TStartAction::Run;
    if (FirstParameter == "actorder" || FirstParameter == "showtarnwell")
        return TStartAction::HandOver;
    return TStartAction::ReportOtherInstance;
}

bool StartAsSingleInstance(const QString& FirstParameter, SingleInstance& Instance)
{
    const bool otherRunning = Instance.OtherInstanceRunning();
    switch (ChooseStartAction(FirstParameter, otherRunning)) {
    case TStartAction::HandOver:
        SingleInstance::Send(Instance.ServerName(), FirstParameter); // the reply means nothing here
        return false;
    case TStartAction::ReportOtherInstance:
        // The running window comes forward, so the user sees which one is meant.
        SingleInstance::Send(Instance.ServerName(), "showtarnwell");
        ShowMessageBox(TranslateText("There is another instance of PROGRAM_NAME already "
                                     "running.\r\n\r\nThis instance will now exit."));
        return false;
    case TStartAction::Run:
        // Without the listener this instance only misses hand-overs; it still runs.
        if (!otherRunning)
            Instance.Listen();
        return true;
    }
    return true;
}

bool PrepareUserFolders()
{
    const QString settings = PerUserFolder(UserFolders::SettingsFolder());
    const QString data = PerUserFolder(UserFolders::DataFolder());
    for (const QString& folder : {settings, data}) {
        if (!UserFolders::MakeFolder(folder)) {
            ShowMessageDialog(TranslateText("PROGRAM_NAME was unable to create the folder below:") +
                                  "\r\n\r\n" + folder + "\r\n\r\n" +
                                  TranslateText("PROGRAM_NAME will now exit."),
                              miError, mbOK);
            return false;
        }
    }
    SettingsFolder = settings;
    DataFolder = data;
    return true;
}

bool IsFirstStart()
{
    return !Exists(SettingsFileName());
}

TFirstStart PrepareFirstStart(const QString& ProgramFolder)
{
    if (!IsFirstStart())
        return TFirstStart::NotFirstStart;
    const QString program = UserFolders::WithTrailingSlash(ProgramFolder);
    DeleteFileIfExists(program + "test.ini");
    if (QFileInfo(program + SettingsName).isFile()) {
        MigrateOlderInstallation(program);
        return TFirstStart::Migrated;
    }
    PrepareNewUser(program);
    return TFirstStart::NewUser;
}
