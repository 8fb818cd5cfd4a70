#include "uFileLock.h"

#include "Clock.h"
#include "data/uOrders.h"
#include "IniFile.h"
#include "uAudit.h"
#include "uDatabaseInUse.h"
#include "uPaths.h"
#include "uSettings.h"
#include "uSettingsFile.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString LockSection = QStringLiteral("Lock");
const QString UpdateSection = QStringLiteral("Update");
const QString LockSignature = QStringLiteral("Quillmark Database Lock");
const QString UpdateSignature = QStringLiteral("Quillmark Update File");
const QString FileVersion = QStringLiteral("180904/27");
const QString LockBaseName = QStringLiteral("TarnwellQuillmark");

const char LockErrorText[] =
    "Database Lock Error has occurred.  Please ensure that the database location is "
    "accessible and that full read/write access is available to the Database Folder.";
const char RemoveErrorText[] =
    "An error occurred while attempting to remove the Database Lock.  Please ensure that the "
    "database location is accessible and that full read/write access is available to the "
    "Database Folder.";
const char CheckErrorText[] =
    "An error occurred while attempting to check the Database Lock.  Please ensure that the "
    "database location is accessible and that full read/write access is available to the "
    "Database Folder.";
const char UpdateFileErrorText[] =
    "Database Update File Error has occurred.  Please ensure that the database location is "
    "accessible and that full read/write access is available to the Database Folder.";
const char ClockErrorText[] =
    "Database Update File Error has occurred.  Please ensure that all PC's that are using "
    "PROGRAM_NAME to access the Shared Database have their Date and Time set correctly and "
    "that they are the same as each other.";
const char UpdatedByOtherText[] =
    "PROGRAM_NAME has detected that your Database has been updated by another User.  It will "
    "now automatically update its database and you will then be able to try your action "
    "again.";
const char CorruptedText[] =
    "The Database lockfile appears to be corrupted.  Please use the setting in "
    "Tools->Options->Networking and Sharing to try and Unlock it.";

// The temporary lock files written before link(): ".TarnwellQuillmark.lck.TAG-PID.HEX.tmp",
// where TAG names the computer whose process PID wrote it. Older runs and computers without
// a machine identifier write no "TAG-".
const QRegularExpression TemporaryLockName(QStringLiteral(
    "^\\.TarnwellQuillmark\\.lck\\.(?:([0-9a-f]{12})-)?([0-9]+)\\.[0-9a-f]+\\.tmp$"));
// Placing a lock takes a writer well under a second; this leaves room for slow folders and
// for the clocks of the computers sharing one to differ by some minutes.
constexpr qint64 TemporaryLockMaxAgeSecs = 10 * 60;

// A lock that looks invalid is read again a few times before it counts as corrupted: on
// a file system without hard links it may be caught while its writer is still writing.
constexpr int InvalidLockRereads = 4;
constexpr int InvalidLockRereadMs = 50;

// Which process table a process id belongs to: the machine identifier, unique to a computer
// as a host name is not, with the process namespace, which containers made from one image
// and sharing that identifier do not share.
QByteArray ProcessTableIdentity()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        return {};
    char ns[64] = {};
    const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    return length > 0 ? machine + '/' + QByteArray(ns, length) : machine;
}

QString TemporaryLockWriter()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    return ThisComputersLockTag().isEmpty() ? pid : ThisComputersLockTag() + "-" + pid;
}

// True when the temporary lock Name was written on this computer by a process that has
// ended, so nobody can still be placing it. Another computer's process ids mean nothing here.
bool WrittenByEndedProcessHere(const QRegularExpressionMatch& Name)
{
    if (ThisComputersLockTag().isEmpty() || Name.captured(1) != ThisComputersLockTag())
        return false;
    bool ok = false;
    const qint64 pid = Name.captured(2).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void ShowFileError(const QString& Reason, const char* Text)
{
    const QString text = TranslateText(Text);
    ShowMessageBox(Reason.isEmpty() ? text : Reason + "\n\n" + text);
}

QString ErrnoText(int Error)
{
    return QString::fromLocal8Bit(std::strerror(Error));
}

// Shows the lock error for a lock file that exists but cannot be read. A lock released
// while it was being read is no file (IniFile reads in one step from the open), not this.
bool ReportedUnreadable(const IniFile& Lock)
{
    if (Lock.status() != IniFile::Status::Unreadable)
        return false;
    ShowFileError(Lock.errorString(), LockErrorText);
    return true;
}

bool LockFileIsValid(const IniFile& Lock)
{
    return Lock.readString(LockSection, "Signature") == LockSignature &&
           Lock.readInteger(LockSection, "LockID", -1) != -1;
}

// The lock file's contents, as every computer sharing the folder expects them.
QByteArray LockFileText(const QString& UserName, int LockID, const QString& Action)
{
    IniFile lock{QString()}; // built in memory only
    lock.writeString(LockSection, "Signature", LockSignature);
    lock.writeString(LockSection, "Version", FileVersion);
    lock.writeString(LockSection, "Username", UserName);
    lock.writeInteger(LockSection, "LockID", LockID);
    lock.writeString(LockSection, "Action", Action);
    return lock.text().toUtf8();
}

bool WriteAll(int Fd, const QByteArray& Bytes)
{
    qsizetype done = 0;
    while (done < Bytes.size()) {
        const ssize_t written = ::write(Fd, Bytes.constData() + done, Bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Creates Path with the whole of Bytes, failing with EEXIST when it exists. 0 created,
// 1 exists, 2 error.
int CreateExclusive(const QByteArray& Path, const QByteArray& Bytes, QString& Reason)
{
    const int fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return 1;
        Reason = ErrnoText(errno);
        return 2;
    }
    const bool written = WriteAll(fd, Bytes) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (written)
        return 0;
    Reason = ErrnoText(error);
    ::unlink(Path.constData());
    return 2;
}

// Puts the complete lock file in place atomically. 0 placed, 1 a lock exists, 2 error.
int PlaceLockFile(const QString& LockPath, const QByteArray& Bytes, QString& Reason)
{
    const QString temporary = QFileInfo(LockPath).absolutePath() +
                              QStringLiteral("/.%1.lck.%2.%3.tmp")
                                  .arg(LockBaseName)
                                  .arg(TemporaryLockWriter())
                                  .arg(QRandomGenerator::global()->generate64(), 0, 16);
    Q_ASSERT(TemporaryLockName.match(QFileInfo(temporary).fileName()).hasMatch());
    const QByteArray temp = QFile::encodeName(temporary);
    const QByteArray lock = QFile::encodeName(LockPath);
    const int created = CreateExclusive(temp, Bytes, Reason);
    if (created != 0) {
        if (created == 1)
            Reason = ErrnoText(EEXIST);
        return 2;
    }
    const int linkResult = ::link(temp.constData(), lock.constData());
    const int linkError = errno;
    // Over NFS a link that was made can still report an error; the link count tells.
    struct stat status {};
    const bool linked =
        linkResult == 0 || (::stat(temp.constData(), &status) == 0 && status.st_nlink == 2);
    ::unlink(temp.constData());
    if (linked)
        return 0;
    if (linkError == EEXIST)
        return 1;
    const bool noHardLinks = linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS ||
                             linkError == EMLINK || linkError == EXDEV;
    if (noHardLinks)
        return CreateExclusive(lock, Bytes, Reason);
    Reason = ErrnoText(linkError);
    return 2;
}

int StoredLockID(const QString& IdFile)
{
    return IniFile(IdFile).readInteger(LockSection, "LockID", -1);
}

bool LockIsOwn(const IniFile& Lock, const QString& IdFile)
{
    const int id = Lock.readInteger(LockSection, "LockID", -1);
    return id != -1 && id == StoredLockID(IdFile);
}

// A day count with "." or "," as the separator, whatever the locale of its writer.
std::optional<double> ParseDayCount(QString Text)
{
    Text = Text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(Text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsNetworkFileSystem(const QByteArray& Type)
{
    static const QByteArrayList network = {
        "cifs",  "smb3",           "smbfs",       "9p",        "afs",
        "ceph",  "glusterfs",      "lustre",      "davfs",     "fuse.sshfs",
        "sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs", "fuse.smbnetfs",
    };
    return Type.startsWith("nfs") || network.contains(Type);
}

QString DatabasePlace(const QString& Path)
{
    const QString folder = QFileInfo(Path).absolutePath();
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return folder;
    return DatabasePlaceName(storage.fileSystemType(), QString::fromLocal8Bit(storage.device()),
                             storage.rootPath(), Path, QDir::homePath());
}

void ShowDatabaseInUse(const TDatabaseLinkHooks& Hooks, const QString& UserName,
                       const QString& Action, bool Show)
{
    if (Hooks.DatabaseInUse) {
        Hooks.DatabaseInUse(UserName, Action, Show);
        return;
    }
    if (frmDatabaseInUse) {
        frmDatabaseInUse->SetHolder(UserName, Action);
        if (Show)
            ShowModalForm(frmDatabaseInUse);
        return;
    }
    if (!Show)
        return;
    TfrmDatabaseInUse form;
    form.SetHolder(UserName, Action);
    ShowModalForm(&form);
}
} // namespace

const QString& ThisComputersLockTag()
{
    static const QString tag = [] {
        const QByteArray identity = ProcessTableIdentity();
        if (identity.isEmpty())
            return QString();
        return QString::fromLatin1(
            QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(12));
    }();
    return tag;
}

QString LockFileName(const QString& DatabasePath)
{
    if (DatabasePath.isEmpty())
        return QString();
    return QFileInfo(DatabasePath).absolutePath() + "/" + LockBaseName + ".lck";
}

QString UpdateNoticeFileName(const QString& LockPath)
{
    const QFileInfo lock(LockPath);
    return lock.absolutePath() + "/" + lock.completeBaseName() + ".dbu";
}

int NewLockID()
{
    return static_cast<int>(QRandomGenerator::global()->bounded(2147483647u));
}

int WriteDatabaseLock(const QString& LockPath, const QString& UserName, int LockID,
                      const QString& Action, const QString& IdFile)
{
    if (LockPath.isEmpty()) { // no database location
        ShowFileError(QString(), LockErrorText);
        return 2;
    }
    // The identifier is kept before the lock exists, so that a lock this instance leaves
    // behind (a crash) is still recognised as its own.
    IniFile store(IdFile);
    store.writeInteger(LockSection, "LockID", LockID);
    store.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString reason;
    if (!store.save(&reason)) {
        ShowFileError(reason, LockErrorText);
        return 2;
    }
    switch (PlaceLockFile(LockPath, LockFileText(UserName, LockID, Action), reason)) {
    case 0:
        break;
    case 1:
        return 1;
    default:
        ShowFileError(reason, LockErrorText);
        return 2;
    }
    // A lock removed from the options and taken by another in the meantime is not ours.
    return IniFile(LockPath).readInteger(LockSection, "LockID", -1) == LockID ? 0 : 1;
}

bool IsValidDatabaseLock(const QString& LockPath)
{
    const IniFile lock(LockPath);
    return !ReportedUnreadable(lock) && LockFileIsValid(lock);
}

bool IsOwnDatabaseLock(const QString& LockPath, const QString& IdFile)
{
    const IniFile lock(LockPath);
    return !ReportedUnreadable(lock) && LockIsOwn(lock, IdFile);
}

void ReadLockHolder(const QString& LockPath, QString& Action, QString& UserName)
{
    const IniFile lock(LockPath);
    if (ReportedUnreadable(lock)) {
        Action.clear();
        UserName.clear();
        return;
    }
    Action = lock.readString(LockSection, "Action");
    UserName = lock.readString(LockSection, "Username");
}

int AcquireDatabaseLock(const QString& LockPath, const QString& UserName, const QString& Action,
                        const QString& IdFile)
{
    for (int reread = 0;; ++reread) {
        const IniFile lock(LockPath);
        if (lock.status() == IniFile::Status::Absent)
            break;
        if (ReportedUnreadable(lock))
            return lrWriteFailed;
        if (LockFileIsValid(lock))
            return LockIsOwn(lock, IdFile) ? lrOwnLock : lrHeldByOther;
        if (reread == InvalidLockRereads)
            return lrInvalid;
        QThread::msleep(InvalidLockRereadMs);
    }
    switch (WriteDatabaseLock(LockPath, UserName, NewLockID(), Action, IdFile)) {
    case 0:
        return lrTaken;
    case 1:
        return lrHeldByOther;
    default:
        return lrWriteFailed;
    }
}

int ReleaseDatabaseLock(const QString& LockPath, const QString& IdFile)
{
    const IniFile lock(LockPath);
    if (ReportedUnreadable(lock))
        return rrMissing;
    // Another computer's lock (ours was removed from the options meanwhile) is left alone.
    if (lock.status() != IniFile::Status::Loaded || !LockIsOwn(lock, IdFile)) {
        ShowFileError(QString(), CheckErrorText);
        return rrMissing;
    }
    QFile file(LockPath);
    if (!file.remove()) {
        ShowFileError(file.errorString(), RemoveErrorText);
        return rrNotDeleted;
    }
    return rrReleased;
}

int RemoveDatabaseLockFile(const QString& LockPath)
{
    // A dangling link is a lock file too.
    if (!QFileInfo(LockPath).exists() && !QFileInfo(LockPath).isSymLink())
        return rrMissing;
    return QFile::remove(LockPath) ? rrReleased : rrNotDeleted;
}

int RemoveLeftoverLockTemporaries(const QString& LockPath)
{
    if (LockPath.isEmpty())
        return 0;
    const QByteArray lockName = QFile::encodeName(LockPath);
    struct stat lock {};
    const bool lockExists = ::lstat(lockName.constData(), &lock) == 0;
    QByteArray lockBytes;
    if (lockExists) {
        QFile file(LockPath);
        if (file.open(QIODevice::ReadOnly))
            lockBytes = file.readAll();
    }
    const QDir folder = QFileInfo(LockPath).absoluteDir();
    const qint64 now = Clock::CurrentDateTime().toSecsSinceEpoch();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({"." + LockBaseName + ".lck.*.tmp"}, QDir::Files | QDir::Hidden);
    for (const QString& name : candidates) {
        const QRegularExpressionMatch match = TemporaryLockName.match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat temporary {};
        if (::lstat(path.constData(), &temporary) != 0 || !S_ISREG(temporary.st_mode))
            continue;
        // A writer may be between writing it and linking it, on this computer or another,
        // unless it is known to have ended.
        if (now - qint64(temporary.st_mtime) <= TemporaryLockMaxAgeSecs &&
            !WrittenByEndedProcessHere(match))
            continue;
        // The live lock under its other name is its writer's to remove: its writer may still
        // be checking the link count, and a folder may report neither links nor inodes.
        if (temporary.st_nlink > 1)
            continue;
        if (lockExists && temporary.st_dev == lock.st_dev && temporary.st_ino == lock.st_ino)
            continue;
        if (lockExists && !lockBytes.isEmpty()) {
            QFile file(QFile::decodeName(path));
            if (file.open(QIODevice::ReadOnly) && file.readAll() == lockBytes)
                continue;
        }
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

QString DatabasePlaceName(const QByteArray& FileSystemType, const QString& Device,
                          const QString& MountPoint, const QString& Path, const QString& HomeFolder)
{
    if (IsNetworkFileSystem(FileSystemType) && !Device.isEmpty()) {
        // A share given in the Windows spelling (\\server\share) is shown as Linux spells it.
        if (FileSystemType == "cifs" || FileSystemType.startsWith("smb"))
            return QString(Device).replace(u'\\', u'/');
        return Device;
    }
    if (MountPoint != "/")
        return MountPoint;
    // "/" says nothing on a machine with one partition: the folder says where it is.
    const QString folder = QDir::cleanPath(QFileInfo(Path).absolutePath());
    const QString home = QDir::cleanPath(HomeFolder);
    if (HomeFolder.isEmpty() || home == "/")
        return folder;
    if (folder == home)
        return QStringLiteral("~");
    if (folder.startsWith(home + "/"))
        return "~" + folder.mid(home.size());
    return folder;
}

bool WriteUpdateNotice(const QString& LockPath, const QString& UserName, const QString& Action)
{
    IniFile notice(UpdateNoticeFileName(LockPath));
    notice.writeString(UpdateSection, "Signature", UpdateSignature);
    notice.writeString(UpdateSection, "Version", FileVersion);
    notice.writeString(UpdateSection, "Username", UserName);
    notice.writeString(UpdateSection, "Action", Action);
    notice.writeFloat(UpdateSection, "Date", Now());
    // No mode of its own: the umask and the folder's default ACL say who shares the folder.
    QString reason;
    if (notice.save(&reason))
        return true;
    ShowFileError(reason, UpdateFileErrorText);
    return false;
}

bool CheckUpdateNotice(const QString& LockPath, const QString& UserName, TDateTime LastLoad)
{
    const IniFile notice(UpdateNoticeFileName(LockPath));
    if (notice.status() == IniFile::Status::Absent)
        return false;
    if (notice.status() == IniFile::Status::Unreadable) {
        ShowFileError(notice.errorString(), UpdateFileErrorText);
        return false;
    }
    if (notice.readString(UpdateSection, "Username", UserName) == UserName)
        return false; // our own change
    const std::optional<double> date = ParseDayCount(notice.readString(UpdateSection, "Date"));
    if (!date)
        return false;
    if (Now() < *date) {
        ShowMessageBox(TranslateText(ClockErrorText));
        return false;
    }
    return *date > LastLoad;
}

TDatabaseLink::TDatabaseLink(TSettings& Settings)
    : tmrDBUpdateCheck(std::make_unique<QTimer>())
    , Settings_(Settings)
{
    tmrDBUpdateCheck->setObjectName("tmrDBUpdateCheck");
    QObject::connect(tmrDBUpdateCheck.get(), &QTimer::timeout, [this] { tmrDBUpdateCheckTimer(); });
}

TDatabaseLink::~TDatabaseLink() = default;

QString TDatabaseLink::LockPath() const
{
    return LockFileName(DatabaseLocation);
}

QString TDatabaseLink::LockIDFileName() const
{
    return LockIDFile.isEmpty() ? SettingsFileName() : LockIDFile;
}

void TDatabaseLink::SetDatabaseConnection(const QString& Path, TLinkFailure Failure)
{
    ConnectionPath = Path;
    QString error;
    bool connected = true;
    if (dmOrders && dmOrders->Connected()) {
        dmOrders->Disconnect();
        connected = dmOrders->Connect(Path, &error);
    }
    if (connected) {
        RemoveLeftoverLockTemporaries(LockFileName(Path));
        DatabaseConnectionCaption = TranslateText("Database on ") + DatabasePlace(Path);
        DatabaseConnectionHint = Path;
    } else {
        DatabaseConnectionCaption = TranslateText("Database not Connected");
        DatabaseConnectionHint = DatabaseConnectionCaption + " - " + Path;
    }
    if (Hooks.ShowDatabaseConnection)
        Hooks.ShowDatabaseConnection(DatabaseConnectionCaption, DatabaseConnectionHint);
    if (!connected && Failure == TLinkFailure::Shown)
        ShowFileError(error, "An error occurred while updating the ADO Database Connection.");
}

bool TDatabaseLink::LockDatabase(bool ShowMessages, const QString& Action, bool QuietInUse,
                                 bool WriteAudit)
{
    if (Settings_.ArchivedDatabaseOpen || !Settings_.SharedDatabase)
        return true;
    if (LockDepth_ > 0)
        OuterRequests_.emplace_back(LockUserName, LockAction);
    LockUserName = Settings_.YourName;
    LockAction = Action;
    const int result = AcquireDatabaseLock(LockPath(), LockUserName, Action, LockIDFileName());
    if (result != lrTaken && result != lrOwnLock) {
        if (LockDepth_ > 0) {
            // The outer command's lock stands, with its own action.
            std::tie(LockUserName, LockAction) = OuterRequests_.back();
            OuterRequests_.pop_back();
        }
        if (ShowMessages && result == lrHeldByOther) {
            QString holderAction;
            QString holderName;
            ReadLockHolder(LockPath(), holderAction, holderName);
            if (holderName.isEmpty())
                holderName = TranslateText("Another User");
            ShowDatabaseInUse(Hooks, holderName, holderAction, !QuietInUse);
        } else if (ShowMessages && result == lrInvalid) {
            ShowMessageDialog(TranslateText(CorruptedText), miError, mbOK);
        }
        return false;
    }
    ++LockDepth_;
    if (WriteAudit)
        AddAuditEntry(Settings_, Action);
    return true;
}

int TDatabaseLink::UnlockDatabase(bool Changed)
{
    if (Settings_.ArchivedDatabaseOpen)
        return rrReleased;
    int result = rrReleased;
    // A command that took the lock file and then switched shared mode off (the options)
    // still releases it: other computers would otherwise stay locked out.
    if (Settings_.SharedDatabase || LockDepth_ > 0) {
        if (LockDepth_ > 1) {
            // The outer command still holds the lock and the update check stays off; a
            // change is announced when the lock ends.
            --LockDepth_;
            if (Changed) {
                PendingChange_ = true;
                PendingAction_ = LockAction;
            }
            std::tie(LockUserName, LockAction) = OuterRequests_.back();
            OuterRequests_.pop_back();
            return rrReleased;
        }
        if (Changed || PendingChange_) {
            WriteUpdateNotice(LockPath(), LockUserName, Changed ? LockAction : PendingAction_);
            LastOrdersLoadTime = Now();
        }
        result = ReleaseDatabaseLock(LockPath(), LockIDFileName());
        LockDepth_ = 0;
        OuterRequests_.clear();
        PendingChange_ = false;
        PendingAction_.clear();
    }
    EnableUpdateCheck();
    return result;
}

int TDatabaseLink::RemoveDatabaseLock()
{
    const int result = Settings_.SharedDatabase ? RemoveDatabaseLockFile(LockPath()) : rrReleased;
    EnableUpdateCheck();
    return result;
}

void TDatabaseLink::ReloadAfterOtherUsersChange()
{
    const TDateTime started = Now();
    if (Hooks.ReloadOrders)
        Hooks.ReloadOrders();
    // The load stamps the time itself; without one the same notice must not count again.
    LastOrdersLoadTime = std::max(LastOrdersLoadTime, started);
}

bool TDatabaseLink::CheckDatabaseUpdatedByOtherUser()
{
    DisableUpdateCheck();
    if (!Settings_.SharedDatabase || Settings_.ArchivedDatabaseOpen)
        return false;
    if (!CheckUpdateNotice(LockPath(), Settings_.YourName, LastOrdersLoadTime))
        return false;
    ShowMessageBox(TranslateText(UpdatedByOtherText));
    ReloadAfterOtherUsersChange();
    EnableUpdateCheck();
    return true;
}

void TDatabaseLink::tmrDBUpdateCheckTimer()
{
    DisableUpdateCheck();
    // A reload under an open window or a running command would pull its orders away from
    // under it; the next tick tries again.
    const bool busy = ModalFormOpen() || LockDepth_ > 0;
    if (!busy && !Settings_.ArchivedDatabaseOpen && Settings_.SharedDatabase) {
        if (CheckUpdateNotice(LockPath(), Settings_.YourName, LastOrdersLoadTime))
            ReloadAfterOtherUsersChange();
        if (Hooks.UpdateRestoreMenuCaptions)
            Hooks.UpdateRestoreMenuCaptions();
    }
    EnableUpdateCheck();
}

int TDatabaseLink::UpdateCheckInterval() const
{
    const qint64 interval = qint64(Settings_.DatabaseUpdateTime) * 60000;
    return interval <= 0 ? 0 : static_cast<int>(std::min<qint64>(interval, INT_MAX));
}

void TDatabaseLink::EnableUpdateCheck()
{
    const int interval = UpdateCheckInterval();
    if (Settings_.AutoRefreshSharedDB && interval > 0)
        tmrDBUpdateCheck->start(interval);
    else
        tmrDBUpdateCheck->stop();
}

void TDatabaseLink::DisableUpdateCheck()
{
    tmrDBUpdateCheck->stop();
}
