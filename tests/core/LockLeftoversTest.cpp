#include "core/uFileLock.h"
#include "SharedFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

using LockLeftoversTest = SharedFolderTest;

void SetModified(const QString& Path, const QDateTime& Moment)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << Path.toStdString();
    ASSERT_TRUE(file.setFileTime(Moment, QFileDevice::FileModificationTime));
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
