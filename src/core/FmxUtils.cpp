/*
 * Copies, moves and inspects files, and strips unwanted characters from text. A copy or move first
 * settles the full destination path and refuses one that is the source itself, before anything is
 * written. A move tries a rename and falls back on a copy followed by deleting the source. Both
 * return false on failure, with the reason in Error if the caller passed one.
 */
#include "FmxUtils.h"

#include <array>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace {
bool Fail(QString* Error, const char* Format, const QString& Name)
{
    if (Error)
        *Error = QString::fromLatin1(Format).arg(Name);
    return false;
}

QString Expanded(const QString& Name)
{
    return QDir::cleanPath(QFileInfo(Name).absoluteFilePath());
}

// Destination for a copy or move: an existing folder receives the source's name.
QString Destination(const QString& FileName, const QString& DestName)
{
    if (DestName.isEmpty())
        return {};
    const QString destination = Expanded(DestName);
    // Copying /a/x.txt to the existing folder /b gives /b/x.txt; any other destination is taken as
    // the full name of the new file.
    if (QFileInfo(destination).isDir())
        return QDir(destination).filePath(QFileInfo(FileName).fileName());
    return destination;
}

// The file a path names once its links are followed; for a file not there yet, its
// folder's links are followed.
QString ResolvedPath(const QString& Path)
{
    QFileInfo info(Path);
    // Links are followed by hand because canonicalFilePath is empty when the final target does not
    // exist. The limit of 16 ends the loop when links point at each other in a ring.
    for (int depth = 0; info.isSymLink() && depth < 16; ++depth)
        info = QFileInfo(info.symLinkTarget());
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // If /link leads to /data, a missing /link/new.txt becomes /data/new.txt. Where the folder is
    // missing too, the plain absolute path has to do.
    return (folder.isEmpty() ? info.absolutePath() : folder) + '/' + info.fileName();
}

bool IsReadOnly(const QFileInfo& Info)
{
    // The permission bits, not access(): root may write anything, yet the file is
    // still marked read-only.
    return Info.exists() && !(Info.permissions() & QFileDevice::WriteOwner);
}

// Renames without replacing an existing file, as a move to a taken name must fall back
// to the copy.
bool RenameNoReplace(const QString& From, const QString& To)
{
    const QFileInfo target(To);
    // A link whose target is gone does not count as existing, yet rename would replace it, so it
    // is tested separately.
    if (target.exists() || target.isSymLink())
        return false;
    return std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}
} // namespace

bool SameFile(const QString& A, const QString& B)
{
    struct stat a {};
    struct stat b {};
    // Device and inode together identify a file, which also catches hard links and different
    // spellings of a path. If either file is missing, the resolved paths are compared instead.
    if (::stat(QFile::encodeName(A).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(B).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return ResolvedPath(A) == ResolvedPath(B);
}

bool CopyFileTo(const QString& FileName, const QString& DestName, QString* Error)
{
    const QString destination = Destination(FileName, DestName);
    QFile source(FileName);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(Error, "Cannot open file %1", FileName);
    if (SameFile(FileName, destination))
        return Fail(Error, "Cannot copy file %1 onto itself", FileName);
    if (IsReadOnly(QFileInfo(destination)))
        return Fail(Error, "Cannot create file %1", destination);

    // QSaveFile writes to a temporary file and puts it in place on commit, so every return before
    // that leaves an earlier destination file as it was.
    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly))
        return Fail(Error, "Cannot create file %1", destination);
    std::array<char, 8192> buffer;
    for (;;) {
        const qint64 count = source.read(buffer.data(), buffer.size());
        if (count < 0) {
            target.cancelWriting();
            return Fail(Error, "Cannot read file %1", FileName);
        }
        if (count == 0)
            break;
        if (target.write(buffer.data(), count) != count)
            return Fail(Error, "Cannot create file %1", destination);
    }
    if (!target.commit())
        return Fail(Error, "Cannot create file %1", destination);
    return true;
}

bool MoveFileTo(const QString& FileName, const QString& DestName, QString* Error)
{
    const QString destination = Destination(FileName, DestName);
    if (SameFile(FileName, destination))
        return Fail(Error, "Cannot move file %1 onto itself", FileName);
    if (RenameNoReplace(FileName, destination))
        return true;
    // Checked before copying, since the source would have to be deleted afterwards; refusing here
    // leaves no second file behind.
    if (FileHasAttr(FileName, faReadOnly))
        return Fail(Error, "Cannot move file %1", FileName);
    if (!CopyFileTo(FileName, destination, Error))
        return false;
    // A move leaves nothing behind: the caller expects the file gone from its folder.
    if (!QFile::remove(FileName))
        return Fail(Error, "Cannot move file %1", FileName);
    return true;
}

bool MoveFileIfElsewhere(const QString& FileName, const QString& DestName)
{
    // Keeps the text up to and including the last slash, so /a/b/x.txt gives /a/b/ and a bare name
    // gives nothing. Folders are compared as text, without following links.
    const auto folderPart = [](const QString& Name) {
        return Name.left(Name.lastIndexOf('/') + 1);
    };
    if (!QFileInfo(FileName).isFile() || folderPart(FileName) == folderPart(DestName))
        return false;
    const QFileInfo destination(DestName);
    if (destination.exists() || destination.isSymLink())
        return false;
    return MoveFileTo(FileName, DestName);
}

qint64 FileSizeOf(const QString& FileName)
{
    const QFileInfo info(Expanded(FileName));
    if (FileName.isEmpty() || !info.exists())
        return -1;
    // A folder counts as 0, which keeps it apart from the -1 of a missing file.
    return info.isDir() ? 0 : info.size();
}

bool FileHasAttr(const QString& FileName, int Attr)
{
    const QFileInfo info(Expanded(FileName));
    if (FileName.isEmpty() || !info.exists())
        return false;
    int attributes = 0;
    if (IsReadOnly(info))
        attributes |= faReadOnly;
    if (info.fileName().startsWith('.'))
        attributes |= faHidden;
    if (info.isDir())
        attributes |= faDirectory;
    // All the bits asked for must be set: a hidden but writable file fails a test for hidden and
    // read-only together.
    return (attributes & Attr) == Attr;
}

// Replaces one character by one, so the length stays the same: "A/B: 1" becomes "A-B- 1".
QString MakeFileNameSafe(const QString& Text)
{
    static const QString Unsafe = QStringLiteral("\\/:*?\"<>|");
    QString result = Text;
    for (QChar& ch : result)
        if (Unsafe.contains(ch))
            ch = '-';
    return result;
}

QString KeepDigitsAndDecimal(const QString& Text, const QString& DecimalSeparator)
{
    // Just the first character of the separator counts, with a point when none is given. With a
    // comma, "1.234,50" becomes "1234,50"; signs and spaces are dropped as well.
    const QChar separator = DecimalSeparator.isEmpty() ? QChar('.') : DecimalSeparator.front();
    QString result;
    result.reserve(Text.size());
    for (const QChar ch : Text)
        if ((ch >= '0' && ch <= '9') || ch == separator)
            result.append(ch);
    return result;
}
