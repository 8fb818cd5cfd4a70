#pragma once

#include <QString>
#include <QStringList>

// Writes a new zip archive at zipPath holding the files of filePaths, each stored under its
// name without folder and deflated; the files are streamed, never read whole into memory.
// The archive is written beside zipPath under a temporary name and renamed over zipPath only
// once complete, so a failure leaves no partial archive (and any earlier file at zipPath as
// it was). False with the reason in error when a file cannot be read or the archive cannot
// be written.
bool writeZipArchive(const QString& zipPath, const QStringList& filePaths,
                     QString* error = nullptr);
