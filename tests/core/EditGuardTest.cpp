/*
 * Checks TEditGuard, which holds the shared database lock for the length of one command. Its
 * constructor runs the optional BeforeLock step, looks for another user's update and asks for the
 * lock. Its destructor releases the lock and leaves an update notice if the command marked a
 * change. A command has to test Granted() before it touches data, since a reload may have replaced
 * what it was holding.
 */
#include "core/uEditGuard.h"
#include "core/uFileLock.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "SharedFolderTest.h"

#include <memory>
#include <QFile>
#include <QTimer>
#include <stdexcept>

namespace {

using EditGuardTest = SharedFolderTest;

// What a command does between taking the guard and leaving: fail before writing, fail
// after writing, or finish its change.
enum class TEnding { ThrowsBeforeChanging, ThrowsAfterChanging, Changes, ChangesNothing };

// The guard lives in a function of its own so that it is destroyed, by return or by exception,
// before the caller looks at the files.
void RunCommand(TDatabaseLink& Link, TEnding Ending)
{
    TEditGuard guard(Link, {.Action = "Edit an Order", .WriteAudit = false});
    ASSERT_TRUE(guard.Granted());
    if (Ending == TEnding::ThrowsBeforeChanging)
        throw std::runtime_error("failed half-way");
    // Marked before the second throw, because data written ahead of a failure still has to be
    // announced to other users.
    guard.MarkChanged();
    if (Ending == TEnding::ThrowsAfterChanging)
        throw std::runtime_error("failed after writing");
    if (Ending == TEnding::ChangesNothing)
        guard.MarkChanged(false);
}

} // namespace

TEST_F(EditGuardTest, EveryWayOutReleasesTheLockAndOnlyAChangeIsNoticed)
{
    const struct {
        const char* name;
        TEnding ending;
        bool noticed;
    } cases[] = {
        {"fails half-way", TEnding::ThrowsBeforeChanging, false},
        {"fails after a write", TEnding::ThrowsAfterChanging, true},
        {"changes data", TEnding::Changes, true},
        {"changes nothing", TEnding::ChangesNothing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A notice outlives the release, so the one left by the third case would make the fourth,
        // which expects none, fail.
        QFile::remove(NoticeFile());
        try {
            RunCommand(alice->link, c.ending);
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(QFile::exists(LockFile()));
        EXPECT_EQ(alice->link.LockDepth(), 0);
        EXPECT_EQ(QFile::exists(NoticeFile()), c.noticed);
        if (c.noticed) {
            EXPECT_EQ(IniFile(NoticeFile()).readString("Update", "Action"), "Edit an Order");
        }
        EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());
    }
}

TEST_F(EditGuardTest, AReloadStopsTheCommandBeforeItTouchesAFreedOrder)
{
    // Bob changed the data after Alice loaded it: her check reloads, which frees the order
    // she was about to edit.
    WriteNotice("Bob", QString::number(DateTimeToDays(FixedNow()) - 0.01, 'f', 6));
    // The notice is 0.01 day old, about 14 minutes, and the last load a whole day, so the notice
    // is the newer of the two.
    alice->link.LastOrdersLoadTime = DateTimeToDays(FixedNow()) - 1;
    struct TLoadedOrder {
        int OrderID = 0;
    };
    auto loaded = std::make_unique<TLoadedOrder>(TLoadedOrder{42});
    alice->link.Hooks.ReloadOrders = [&loaded] {
        // The new order is created before the assignment frees the old one, so the two addresses
        // must differ. The old pointer is compared further down but not followed.
        loaded = std::make_unique<TLoadedOrder>(TLoadedOrder{42});
    };
    const TLoadedOrder* held = loaded.get();
    answerer_.Answer(mrOK);

    TEditGuard guard(alice->link, {.Action = "Edit an Order", .WriteAudit = false});

    EXPECT_TRUE(guard.Reloaded());
    EXPECT_FALSE(guard.Granted());
    EXPECT_NE(loaded.get(), held); // what the command held is gone; it must look up by key
    EXPECT_FALSE(QFile::exists(LockFile()));
    EXPECT_EQ(answerer_.Shown().size(), 1);
}

TEST_F(EditGuardTest, ARefusedLockTurnsTheUpdateCheckBackOn)
{
    ASSERT_TRUE(bob->link.LockDatabase(true, "Options", false, false));
    {
        TEditGuard guard(alice->link, {.Action = "Edit an Order", .WriteAudit = false});
        EXPECT_FALSE(guard.Granted());
        EXPECT_FALSE(guard.Reloaded());
        // The check stays off while the guard lives, even though its lock was refused. Leaving the
        // block turns it on again.
        EXPECT_FALSE(alice->link.tmrDBUpdateCheck->isActive());
    }
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());
    EXPECT_EQ(alice->inUse.size(), 1u);
    // The refused guard must not remove or rewrite Bob's lock when it goes.
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Username"), "Bob");
    bob->link.UnlockDatabase(false);
}

TEST_F(EditGuardTest, AStepBeforeTheLockStopsTheCommandOrNamesItsAction)
{
    {
        TEditGuard guard(
            alice->link,
            {.Action = "Copy an Order - ", .WriteAudit = false, .BeforeLock = [](QString&) {
                 return false;
             }});
        EXPECT_FALSE(guard.Granted());
        EXPECT_FALSE(QFile::exists(LockFile()));
    }
    EXPECT_EQ(alice->link.LockDepth(), 0);
    EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive());

    TEditGuard guard(
        alice->link,
        {.Action = "Copy an Order - ", .WriteAudit = false, .BeforeLock = [](QString& Action) {
             // The action is passed by reference and completed before the lock is written, so the
             // lock file shows other users the finished text.
             Action += "W-00042";
             return true;
         }});
    ASSERT_TRUE(guard.Granted());
    EXPECT_EQ(IniFile(LockFile()).readString("Lock", "Action"), "Copy an Order - W-00042");
}
