#include "core/uFileLock.h"
#include "SharedFolderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace {

using LockLeftoversTest = SharedFolderTest;

void SetModified(const QString& Path, const QDateTime& Moment)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << Path.toStdString();
    ASSERT_TRUE(file.setFileTime(Moment, QFileDevice::FileModificationTime));
}

// The process id of a run that has ended.
qint64 EndedProcessId()
{
    QProcess process;
    process.start("true", {});
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}
} // namespace

TEST_F(LockLeftoversTest, ConnectingRemovesOnlyTemporaryLocksNobodyCanStillBeWriting)
{
    ASSERT_TRUE(bob->link.LockDatabase(true, "Edit an Order", false, false));
    const QByteArray lock = ReadFile(LockFile());
    SetModified(LockFile(), FixedNow().addSecs(-7200));

    enum Kind { Plain, LinkedToTheLock, CopyOfTheLock, Folder };
    const struct {
        const char* name;
        int ageSecs;
        Kind kind;
        bool removed;
    } cases[] = {
        {".TarnwellQuillmark.lck.4242.9f3c07ab11d2e4f5.tmp", 3600, Plain, true},
        {".TarnwellQuillmark.lck.17.0.tmp", 11 * 60, Plain, true},
        // Another computer may be writing it, or its clock be a little ahead.
        {".TarnwellQuillmark.lck.4243.1a.tmp", 9 * 60, Plain, false},
        {".TarnwellQuillmark.lck.4244.2b.tmp", -60, Plain, false},
        // The lock just placed under its other name, before its writer tidies it away.
        {".TarnwellQuillmark.lck.4245.3c.tmp", 3600, LinkedToTheLock, false},
        // The same, on a folder that reports no link counts.
        {".TarnwellQuillmark.lck.4246.4d.tmp", 3600, CopyOfTheLock, false},
        {".TarnwellQuillmark.lck.4247.5e.tmp", 3600, Folder, false},
        // Not the names this program writes.
        {".TarnwellQuillmark.lck.4248.5E.tmp", 3600, Plain, false},
        {".TarnwellQuillmark.lck.x.5e.tmp", 3600, Plain, false},
        {".TarnwellQuillmark.lck.4249.6f.tmp.keep", 3600, Plain, false},
        {"TarnwellQuillmark.lck.4250.7a.tmp", 3600, Plain, false},
        {".Orders.lck.4251.8b.tmp", 3600, Plain, false},
    };
    for (const auto& c : cases) {
        const QString path = SharedFolder() + c.name;
        switch (c.kind) {
        case Plain:
            WriteFile(path, "[Lock]\r\nSignature=Quillmark Database Lock\r\nLockID=1\r\n");
            break;
        case LinkedToTheLock:
            ASSERT_EQ(::link(QFile::encodeName(LockFile()).constData(),
                             QFile::encodeName(path).constData()),
                      0);
            break;
        case CopyOfTheLock:
            WriteFile(path, lock);
            break;
        case Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        }
        if (c.kind != Folder)
            SetModified(path, FixedNow().addSecs(-c.ageSecs));
    }

    alice->link.SetDatabaseConnection(SharedFolder() + "Orders.mdb"); // the start

    for (const auto& c : cases)
        EXPECT_NE(QFileInfo::exists(SharedFolder() + c.name), c.removed) << c.name;
    EXPECT_EQ(ReadFile(LockFile()), lock);
    EXPECT_EQ(bob->link.UnlockDatabase(false), rrReleased);
}

TEST_F(LockLeftoversTest, ATemporaryLockOfThisComputersEndedRunGoesAtTheNextStart)
{
    const QString here = ThisComputersLockTag();
    if (here.isEmpty())
        GTEST_SKIP() << "this computer has no machine identifier";
    const QString elsewhere = here == "0123456789ab" ? "ba9876543210" : "0123456789ab";
    const qint64 ended = EndedProcessId();
    ASSERT_GT(ended, 0);
    const qint64 running = QCoreApplication::applicationPid();
    ASSERT_TRUE(bob->link.LockDatabase(true, "Edit an Order", false, false));

    const struct {
        QString tag;
        qint64 pid;
        int ageSecs;
        bool linkedToTheLock;
        bool removed;
    } cases[] = {
        {here, ended, 60, false, true},
        {here, running, 60, false, false},
        // Another computer's process ids say nothing here; a name without a tag may be one.
        {elsewhere, ended, 60, false, false},
        {QString(), ended, 60, false, false},
        // The lock under its other name stays whoever wrote it.
        {here, ended, 60, true, false},
        {here, running, 3600, false, true},
        {elsewhere, ended, 3600, false, true},
    };
    QStringList names;
    for (const auto& c : cases) {
        names << QStringLiteral(".TarnwellQuillmark.lck.%1%2.%3.tmp")
                     .arg(c.tag.isEmpty() ? QString() : c.tag + "-")
                     .arg(c.pid)
                     .arg(names.size() + 0xa0, 0, 16);
        const QString path = SharedFolder() + names.last();
        if (c.linkedToTheLock)
            ASSERT_EQ(::link(QFile::encodeName(LockFile()).constData(),
                             QFile::encodeName(path).constData()),
                      0);
        else
            WriteFile(path, "[Lock]\r\nSignature=Quillmark Database Lock\r\nLockID=1\r\n");
        SetModified(path, FixedNow().addSecs(-c.ageSecs));
    }

    alice->link.SetDatabaseConnection(SharedFolder() + "Orders.mdb"); // the next start

    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_NE(QFileInfo::exists(SharedFolder() + names[i]), cases[i].removed)
            << names[i].toStdString();
    EXPECT_EQ(bob->link.UnlockDatabase(false), rrReleased);
}
