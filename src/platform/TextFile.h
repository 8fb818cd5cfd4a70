#pragma once

#include <functional>
#include <QByteArray>
#include <QString>

// The text of a file as the system stores it: UTF-8, or Windows-1252 when the bytes are
// not valid UTF-8, as older files are. A leading byte-order mark is dropped either way.
QString DecodeText(const QByteArray& bytes);

// Text as Windows-1252 bytes, for files made for programs that read only that; a character
// the code page cannot hold becomes "?".
QByteArray EncodeWindows1252(const QString& text);

// A value as one field of a tab-separated line, as spreadsheets write it: a value holding a
// double quote is enclosed in double quotes with each of its own doubled, so a reader that
// honours quotes does not run it on into the next fields; any other value is kept as it is.
QString TabSeparatedField(const QString& value);

// Reads and decodes the whole file. On failure text is left unchanged and error (when
// given) says why; a folder in place of the file is a failure.
bool ReadTextFile(const QString& path, QString* text, QString* error = nullptr);

// Writes the whole file through a temporary file renamed over the old one: the old file stays
// as it was unless every byte was written. On failure error (when given) says why.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A whole file's bytes, read in one step from the open. A file that is not there when it
// is opened is Absent, never an error, even when it was there a moment before: files in a
// shared folder (the lock) come and go between any look and the open. A folder in place of
// the file is Unreadable.
struct FileContents {
    enum class Status { Absent, Read, Unreadable };
    Status status = Status::Absent;
    QByteArray bytes;
    QString error; // why it was Unreadable
};
// BeforeOpen runs just before the open, so a test can remove the file at the worst moment.
FileContents ReadFileContents(const QString& path, const std::function<void()>& BeforeOpen = {});
