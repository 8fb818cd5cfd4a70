/*
 * Drives the main window on a database that a second holder, Bob, shares. A test usually starts
 * with StartSharedWithOneOrder, works the window through Run and SelectOrder, then looks at the
 * lock file, the notice and the audit rows. ExpectReleased closes a command by checking that
 * nothing of it is left behind.
 */
#include "SharedMainWindowFixture.h"

#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "orderentry/uWizardStep.h"
#include "OrderTreeRows.h"

#include <QAction>
#include <QFile>
#include <QSqlQuery>
#include <QTreeWidget>

void SharedMainWindowFixture::TearDown()
{
    // Bob goes before the base class takes down what he shares.
    bob_.reset();
    MainWindowFixture::TearDown();
}

QByteArray SharedMainWindowFixture::SettingsFileText() const
{
    // The line is added at the end, so it belongs to whichever section the base class's text
    // closes with.
    return MainWindowFixture::SettingsFileText() + "SampleOrdersCheckbox=0\r\n";
}

void SharedMainWindowFixture::ShareDatabase()
{
    window_->SharedDatabase = true;
    DatabaseLocation = DatabasePath();
    bob_ = std::make_unique<Holder>("Bob", TempPath("bob.ini"));
}

// The order matters: the records and settings are written before the window is made, and the
// orders are loaded before sharing starts, so that first load runs without Bob.
int SharedMainWindowFixture::StartSharedWithOneOrder(const std::function<void()>& BeforeLoad)
{
    const int customer = AddTestCustomer("Ann", "Co");
    AddTestOrder(customer, {{"InternalOrderNo", "W-00001"}, {"OrderCreationDate", 46090}});
    WriteSettingsFile();
    CreateAndShow();
    if (BeforeLoad)
        BeforeLoad();
    EXPECT_TRUE(window_->tmrLoadOrdersTimer());
    ShareDatabase();
    return customer;
}

QString SharedMainWindowFixture::LockFile() const
{
    return LockFileName(DatabasePath());
}

QString SharedMainWindowFixture::NoticeFile() const
{
    // Derived from the lock file's name, so both follow DatabasePath together.
    return UpdateNoticeFileName(LockFile());
}

QString SharedMainWindowFixture::NoticedAction() const
{
    return QFile::exists(NoticeFile()) ? IniFile(NoticeFile()).readString("Update", "Action")
                                       : QString();
}

QStringList SharedMainWindowFixture::AuditDetails()
{
    QStringList details;
    QSqlQuery query = Exec("select Name, Detail from Audit order by AuditID");
    while (query.next())
        details << query.value(0).toString() + ": " + query.value(1).toString();
    return details;
}

// A failed ASSERT leaves only this method; the test itself goes on after the call. The same holds
// for SelectOrder.
void SharedMainWindowFixture::Run(const char* Item) const
{
    QAction* item = window_->MenuItem(Item);
    ASSERT_NE(item, nullptr) << Item;
    ASSERT_TRUE(item->isEnabled()) << Item;
    item->trigger();
}

void SharedMainWindowFixture::SelectOrder(int OrderID) const
{
    OrderTreeRows::Select(*window_, OrderTreeRows::Of(*window_, OrderID));
    // Checks that the window took the selection over, since commands run next would otherwise act
    // on another order or none.
    ASSERT_NE(window_->CurrentOrder, nullptr);
    ASSERT_EQ(window_->CurrentOrder->OrderID, OrderID);
}

void SharedMainWindowFixture::ExpectReleased() const
{
    EXPECT_EQ(window_->LockDepth(), 0);
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_FALSE(ModalFormOpen());
    EXPECT_TRUE(window_->findChildren<TWizardStepForm*>().isEmpty());
}
