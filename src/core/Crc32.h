#pragma once

#include <QString>

// The CRC-32 of IEEE 802.3 (as zip and PNG use it) of the file's contents into Crc; an
// empty file gives 0. False with the reason in Error when the file does not exist or
// cannot be read.
bool CalcFileCRC32(const QString& FileName, quint32* Crc, QString* Error = nullptr);
