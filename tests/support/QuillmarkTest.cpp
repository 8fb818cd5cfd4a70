/*
 * Gives each test a fresh world: SetUp points the program's global folders and the environment
 * into a temporary folder, fixes the clock and replaces the desktop's opener, and TearDown undoes
 * the clock and opener.
 */
#include "QuillmarkTest.h"

#include "Clock.h"
#include "core/uFileDialogs.h"
#include "core/uPaths.h"
#include "DesktopFiles.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void QuillmarkTest::SetUp()
{
    ASSERT_TRUE(temp_.isValid());
    qputenv("XDG_CONFIG_HOME", TempPath("config").toUtf8());
    qputenv("HOME", TempPath("home").toUtf8());
    SettingsFolder = TempPath("settings/");
    DataFolder = TempPath("data/");
    // Derived from DataFolder, so it must be set after it; the folder itself is not made here.
    PdfFolder = DataFolder + "PDF/";
    SharedNumbersFolder.clear();
    DatabaseLocation.clear();
    DatabaseBackupLocation.clear();
    ASSERT_TRUE(UserFolders::MakeFolder(SettingsFolder));
    ASSERT_TRUE(UserFolders::MakeFolder(DataFolder));
    Clock::SetFixed(FixedNow());
    ForgetChosenFolders();
    // The opener captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    DesktopFiles::SetOpenerForTesting([this](const QString& Path) {
        opened_ << Path;
        return !openerFails_;
    });
}

void QuillmarkTest::TearDown()
{
    Clock::Release();
    DesktopFiles::SetOpenerForTesting({});
    EXPECT_EQ(answerer_.Unanswered(), 0) << "answers left that no window asked for";
}

QString QuillmarkTest::TempPath(const QString& relative) const
{
    return temp_.filePath(relative);
}

QString QuillmarkTest::TestDataPath(const QString& relative)
{
    return QStringLiteral(QUILLMARK_TEST_DATA "/") + relative;
}

void QuillmarkTest::WriteFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure ends only this function, so the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
}

QByteArray QuillmarkTest::ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDateTime QuillmarkTest::FixedNow()
{
    return QDateTime(QDate(2026, 3, 15), QTime(10, 30));
}
