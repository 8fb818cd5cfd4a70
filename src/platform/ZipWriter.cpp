#include "ZipWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <zip.h>

namespace {
bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString ZipErrorText(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
}

// Adds one file to the open archive, deflated, under its bare name; the bytes are read
// only when the archive is closed.
bool AddFile(zip_t* archive, const QString& filePath, QString* error)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return Fail(error, QStringLiteral("%1 is not a file that can be read").arg(filePath));
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(filePath).constData(), 0, -1);
    if (!source)
        return Fail(error, QStringLiteral("%1: %2").arg(filePath, ZipErrorText(archive)));
    const zip_int64_t index =
        zip_file_add(archive, info.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Fail(error, QStringLiteral("%1: %2").arg(filePath, ZipErrorText(archive)));
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        return Fail(error, QStringLiteral("%1: %2").arg(filePath, ZipErrorText(archive)));
    return true;
}

// Two entries of one name would leave the reader one of them only.
QString RepeatedName(const QStringList& filePaths)
{
    QSet<QString> names;
    for (const QString& path : filePaths) {
        const QString name = QFileInfo(path).fileName();
        if (names.contains(name))
            return name;
        names.insert(name);
    }
    return {};
}
} // namespace

// libzip writes a new archive to a temporary file beside zipPath and renames it over zipPath
// only when zip_close succeeds; a failed close removes that file, and zip_discard leaves
// zipPath as it was. ZIP_TRUNCATE keeps it from ever reading what was there before.
bool writeZipArchive(const QString& zipPath, const QStringList& filePaths, QString* error)
{
    // libzip deletes the file of an archive closed empty instead of writing one.
    if (filePaths.isEmpty())
        return Fail(error, QStringLiteral("No files to put into %1").arg(zipPath));
    if (const QString name = RepeatedName(filePaths); !name.isEmpty())
        return Fail(error, QStringLiteral("Two files are named %1").arg(name));

    int openError = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, openError);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return Fail(error, QStringLiteral("%1: %2").arg(zipPath, text));
    }
    for (const QString& path : filePaths) {
        if (!AddFile(archive, path, error)) {
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        const QString text = ZipErrorText(archive);
        zip_discard(archive);
        return Fail(error, QStringLiteral("%1: %2").arg(zipPath, text));
    }
    return true;
}
