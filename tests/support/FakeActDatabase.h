#pragma once

#include "ActAutomation.h"

#include <map>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

// An in-memory ACT! database with its contact table, made through CreateDatabase. Each
// object made shares this state, which must outlive them. Every call is recorded in Calls
// ("Open c:/a.dbf", "Data 25", ...), and any call can be made to fail.
class FakeActDatabase {
public:
    // A contact: its fields by ACT! field id; a missing field or nullopt has no value.
    using TContact = std::map<int, std::optional<QString>>;

    std::vector<TContact> Contacts;
    // The database asks for a login; only this user name and password are accepted.
    bool MultiUser = false;
    QString UserName = "ann";
    QString Password = "secret";
    // False: the database never opens (IsOpen answers false).
    bool Opens = true;
    bool Installed = true;
    QString ActVersion = "6.0";
    QString Version = "1.2";
    QString DatabaseVersion = "6.0.1";
    QStringList Calls;

    // The Occurrence-th call named Call ("CreateDatabase", "Open", "Data", ...) fails; later
    // ones succeed again.
    void FailAt(const QString& Call, int Occurrence = 1);

    // CreateDatabase makes a database on this state; the other objects are not installed.
    TActAutomation Automation();

    // Used by the objects made: records the call and tells whether it is to fail.
    TActStatus Record(const QString& Call, const QString& Arguments = {});

    // The state of the one database object made last.
    bool Validated = false;
    bool Closed = false;
    int Current = 0; // the contact under the cursor

private:
    std::map<QString, int> Failures_;
    std::map<QString, int> Counts_;
};
