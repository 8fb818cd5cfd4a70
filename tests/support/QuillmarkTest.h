#pragma once

#include "ScriptedAnswerer.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Base fixture: every test runs with its own settings and data folders, a fixed clock
// (2026-03-15 10:30), an answerer for its modal windows, and file dialogs that remember no
// folder chosen before.
class QuillmarkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the test's own temporary folder.
    QString TempPath(const QString& relative) const;
    static QString TestDataPath(const QString& relative);
    static void WriteFile(const QString& path, const QByteArray& contents);
    static QByteArray ReadFile(const QString& path);

    static QDateTime FixedNow();

    QTemporaryDir temp_;
    ScriptedAnswerer answerer_;
    // The files handed to the desktop to open; none is opened for real. The desktop fails to
    // start a viewer while openerFails_ is set.
    QStringList opened_;
    bool openerFails_ = false;
};
