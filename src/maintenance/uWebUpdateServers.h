#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// The update servers' hosts as the build names them (QUILLMARK_UPDATE_HOST_1 and _2, each
// a host with an optional ":port"); empty when it names none.
struct TUpdateHosts {
    QString Host1;
    QString Host2;
};
TUpdateHosts UpdateHosts();
// Makes UpdateHosts() give Hosts; nullopt gives the build's back.
void SetUpdateHostsForTesting(const std::optional<TUpdateHosts>& Hosts);

// The built-in update endpoints, in order: one for each host that is set.
QStringList BuiltInUpdateEndpoints();
// True when the build names at least one update server; without one there is no web update.
bool WebUpdateServerConfigured();
// Appends each built-in endpoint that no line of Servers contains (letter case ignored).
void AddMissingEndpoints(QStringList& Servers);

inline constexpr char ServerListFileName[] = "WebUpdateURLs.ini";

// What reading the server list file found.
struct TServerListRead {
    enum class TStatus {
        Read,         // Servers holds the file's server lines and the missing endpoints
        UseDefaults,  // no file, an empty file, or a first line that is not a version line
        OtherVersion, // made by a later version of the program
        Unreadable,   // the file or its version line could not be read
    };
    TStatus Status = TStatus::UseDefaults;
    QStringList Servers;
    // For Unreadable: the system's reason when the file itself could not be read, empty
    // when its version line was damaged.
    QString FileError;
};
// Reads the list at Path: a line "Version 1.0", then one server URL a line; lines without
// "http://" are ignored. Shows nothing.
TServerListRead ReadServerList(const QString& Path);
// Writes "Version 1.0" and Servers, one a line, whole; false with the reason in Error.
bool WriteServerList(const QString& Path, const QStringList& Servers, QString* Error);

// The messages about the list file, translated; FileError is appended after a blank line
// when it is not empty.
QString ServerListLoadErrorText(const QString& FileError);
QString ServerListSaveErrorText(const QString& FileError);
QString ServerListVersionText();
