#include "SharedMainWindowFixture.h"

#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"

#include <QAction>
#include <QFile>

void SharedMainWindowFixture::TearDown()
{
    bob_.reset();
    MainWindowFixture::TearDown();
}

QByteArray SharedMainWindowFixture::SettingsFileText() const
{
    return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
}

void SharedMainWindowFixture::ShareDatabase()
{
    window_->SharedDatabase = true;
    DatabaseLocation = DatabasePath();
    bob_ = std::make_unique<Holder>("Bob", TempPath("bob.ini"));
}

QString SharedMainWindowFixture::LockFile() const
{
    return LockFileName(DatabasePath());
}

QString SharedMainWindowFixture::NoticeFile() const
{
    return UpdateNoticeFileName(LockFile());
}

QString SharedMainWindowFixture::NoticedAction() const
{
    return QFile::exists(NoticeFile()) ? IniFile(NoticeFile()).readString("Update", "Action")
                                       : QString();
}

void SharedMainWindowFixture::Run(const char* Item) const
{
    QAction* item = window_->MenuItem(Item);
    ASSERT_NE(item, nullptr) << Item;
    ASSERT_TRUE(item->isEnabled()) << Item;
    item->trigger();
}
