/*
 * Sets up two holders on one database folder, so that tests can play one's locks and notices
 * against the other's. Each Holder joins settings to a link and records what the link's hooks
 * report, in place of a main window. The fixture points the global DatabaseLocation at the folder
 * before it makes the holders, and clears it after they are gone.
 */
#pragma once

#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "QuillmarkTest.h"

#include <memory>
#include <QString>
#include <vector>

// One computer sharing the database: its user's settings, lock routines and what its
// main window was asked to do.
struct Holder {
    // The link is built on settings, so settings must stay declared before it. The hooks hold
    // this, so a Holder must stay where it was made; the fixture keeps each behind a pointer.
    Holder(const QString& Name, const QString& IdFile)
        : link(settings)
    {
        settings.SharedDatabase = true;
        settings.YourName = Name;
        link.LockIDFile = IdFile;
        link.Hooks.DatabaseInUse = [this](const QString& User, const QString& Action, bool Show) {
            inUse.push_back({User, Action, Show});
        };
        link.Hooks.ReloadOrders = [this] {
            ++reloads;
        };
    }

    struct InUse {
        QString user;
        QString action;
        bool shown;
    };

    TSettings settings;
    TDatabaseLink link;
    std::vector<InUse> inUse;
    int reloads = 0;
};

// Two computers, Alice and Bob, sharing a database folder in the test's temporary folder.
class SharedFolderTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(SharedFolder()));
        DatabaseLocation = SharedFolder() + "Orders.mdb"; // the lock keeps the fixed name
        alice = std::make_unique<Holder>("Alice", TempPath("alice.ini"));
        bob = std::make_unique<Holder>("Bob", TempPath("bob.ini"));
    }
    void TearDown() override
    {
        // The holders go first, while the database location and the test's folder are still there.
        alice.reset();
        bob.reset();
        DatabaseLocation.clear();
        QuillmarkTest::TearDown();
    }

    // Ends in a slash, as the file names are appended to it directly.
    QString SharedFolder() const { return TempPath("shared/"); }
    QString LockFile() const { return SharedFolder() + "TarnwellQuillmark.lck"; }
    QString NoticeFile() const { return SharedFolder() + "TarnwellQuillmark.dbu"; }

    // A null Date leaves the Date line out; an empty one that is not null still writes "Date="
    // with nothing after it.
    void WriteNotice(const QString& User, const QString& Date)
    {
        WriteFile(NoticeFile(), ("[Update]\r\nSignature=Quillmark Update File\r\nVersion=180904/"
                                 "27\r\nUsername=" +
                                 User + "\r\nAction=Edit an Order\r\n" +
                                 (Date.isNull() ? QString() : "Date=" + Date + "\r\n"))
                                    .toUtf8());
    }

    std::unique_ptr<Holder> alice;
    std::unique_ptr<Holder> bob;
};
