#pragma once

#include <QString>

// File attribute bits understood by FileHasAttr.
inline constexpr int faReadOnly = 0x01; // no write permission for the owner
inline constexpr int faHidden = 0x02;   // the name starts with "."
inline constexpr int faDirectory = 0x10;

// True when A and B name one file: another spelling, a symbolic or a hard link (writing
// one would destroy the other). A file not there yet is compared by its folder's real
// path and its name.
bool SameFile(const QString& A, const QString& B);

// Copies FileName to DestName; when DestName is an existing folder the copy goes into it
// under the source's name. An existing destination is replaced only once the whole copy
// is written, so a failure leaves it as it was. False with the reason in Error when the
// source cannot be opened ("Cannot open file %s"), the destination cannot be written
// ("Cannot create file %s"), or both name the same file.
bool CopyFileTo(const QString& FileName, const QString& DestName, QString* Error = nullptr);

// Moves FileName to DestName (a file or an existing folder). When renaming fails (the
// destination exists, another file system) a writable source is copied and then removed;
// a read-only one is left alone with "Cannot move file %s". False with the reason in Error.
bool MoveFileTo(const QString& FileName, const QString& DestName, QString* Error = nullptr);

// Moves FileName to DestName when it exists and DestName names another folder (the folder
// parts compared as written). A file already at DestName is never replaced: FileName stays
// then, as it does on any failure. True when moved.
bool MoveFileIfElsewhere(const QString& FileName, const QString& DestName);

// The size in bytes, 0 for a folder, -1 when there is no such file.
qint64 FileSizeOf(const QString& FileName);

// True when the file exists and has every attribute bit of Attr.
bool FileHasAttr(const QString& FileName, int Attr);

// Text with every character that a file name cannot hold on common systems
// (\ / : * ? " < > |) replaced by "-".
QString MakeFileNameSafe(const QString& Text);

// The digits of Text and every character equal to the first of DecimalSeparator, in order.
QString KeepDigitsAndDecimal(const QString& Text, const QString& DecimalSeparator);
