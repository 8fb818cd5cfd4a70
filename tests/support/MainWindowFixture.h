#pragma once

#include "DatabaseTest.h"

#include <memory>
#include <QByteArray>
#include <QString>

class TfrmMainQML;

// The main window on the test's database, started as for a user who has used the program
// before: SetUp writes the settings file and shows the window, leaving the deferred start
// to the test. The window is freed before the database.
class MainWindowFixture : public DatabaseTest {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    void SetUp() override;
    void TearDown() override;

    // What SetUp does once the database is there; a test that starts its windows itself
    // makes it do nothing.
    virtual void StartWindow();
    // No start-up windows and the one-time jobs done; it ends in [Preferences], so that a
    // test may add preferences at its end.
    virtual QByteArray SettingsFileText() const;

    static QString SettingsPath();
    void WriteSettingsFile() const;
    // A new window in window_, shown as the program shows it.
    TfrmMainQML& CreateAndShow();

    std::unique_ptr<TfrmMainQML> window_;
};
