#pragma once

#include <QString>

class QByteArray;

// The text of a file as the system stores it: UTF-8, or Windows-1252 when the bytes are
// not valid UTF-8, as older files are. A leading byte-order mark is dropped either way.
QString DecodeText(const QByteArray& bytes);

// Reads and decodes the whole file. On failure text is left unchanged and error (when
// given) says why; a folder in place of the file is a failure.
bool ReadTextFile(const QString& path, QString* text, QString* error = nullptr);
