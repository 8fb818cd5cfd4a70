#pragma once

#include "MainWindowFixture.h"
#include "SharedFolderTest.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>

// The main window on a database that ShareDatabase shares through its folder with a
// colleague, Bob, who holds locks of his own; without the sample-order box.
class SharedMainWindowFixture : public MainWindowFixture {
protected:
    void TearDown() override;
    QByteArray SettingsFileText() const override;

    // The window's database becomes shared; Bob joins it.
    void ShareDatabase();
    // Ann of Co with one order, the window shown on them and the database shared with Bob;
    // BeforeLoad runs before the orders are first loaded. Ann's CustomerID.
    int StartSharedWithOneOrder(const std::function<void()>& BeforeLoad = {});

    QString LockFile() const;
    QString NoticeFile() const;
    // The action of the update notice, empty when there is none.
    QString NoticedAction() const;
    // The audit rows, oldest first, as "Name: Detail".
    static QStringList AuditDetails();
    // Chooses the enabled menu item of that name.
    void Run(const char* Item) const;
    // Selects the node of the order of that key in the order tree.
    void SelectOrder(int OrderID) const;
    // After a command: the lock is given back, no modal window is open and the wizard's
    // step forms are freed.
    void ExpectReleased() const;

    std::unique_ptr<Holder> bob_;
};
