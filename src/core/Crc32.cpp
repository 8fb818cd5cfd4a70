/*
 * Computes a file's checksum with zlib, block by block so that memory use does not grow with the
 * file's size.
 */
#include "Crc32.h"

#include <memory>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

namespace {
constexpr qint64 BlockSize = 32768;

bool Fail(QString* Error, const QString& Text)
{
    if (Error)
        *Error = Text;
    return false;
}
} // namespace

bool CalcFileCRC32(const QString& FileName, quint32* Crc, QString* Error)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return Fail(Error, QStringLiteral("File specified for CRC32 Value Generation does not "
                                          "exist.  CRC32 Generation aborted."));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(Error, QStringLiteral("Cannot open file %1").arg(FileName));

    // One block buffer per thread for the whole run: checksums are taken file after file.
    thread_local std::unique_ptr<Bytef[]> buffer(new Bytef[BlockSize]);
    // Given a null buffer, crc32 returns the value a running checksum has to start from.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 count = file.read(reinterpret_cast<char*>(buffer.get()), BlockSize);
        // Kept apart from the end of the file, so a partly read file never yields a checksum.
        if (count < 0)
            return Fail(Error, QStringLiteral("Cannot read file %1").arg(FileName));
        if (count == 0)
            break;
        // Each block continues from the last result: 70000 bytes go in as 32768, 32768 and 4464.
        crc = crc32(crc, buffer.get(), static_cast<uInt>(count));
    }
    if (Crc)
        *Crc = static_cast<quint32>(crc);
    return true;
}
