#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes Windows leaves
// undefined keep their own code points, as Windows itself decodes them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ =
            QChar(byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : char16_t(byte));
    }
    return text;
}

char EncodeWindows1252Char(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    const auto* high = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), code);
    if (high == std::end(kWindows1252High))
        return '?';
    return static_cast<char>(0x80 + (high - std::begin(kWindows1252High)));
}
} // namespace

QString DecodeText(const QByteArray& bytes)
{
    // Stateless: a sequence cut short at the end is an error, not something to wait for.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A file marked as UTF-8 may still carry a Windows-1252 byte written into it by an
    // older program; its mark is no text, or it would hide the first line's section.
    const QByteArrayView mark("\xEF\xBB\xBF");
    return DecodeWindows1252(bytes.startsWith(mark) ? bytes.sliced(mark.size()) : bytes);
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t code : text.toUcs4())
        bytes += EncodeWindows1252Char(code);
    return bytes;
}

QString TabSeparatedField(const QString& value)
{
    if (!value.contains(u'"'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool ReadTextFile(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (text)
        *text = DecodeText(bytes);
    return true;
}

FileContents ReadFileContents(const QString& path, const std::function<void()>& BeforeOpen)
{
    FileContents contents;
    if (BeforeOpen)
        BeforeOpen();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file where a folder of the path should be, which is no file either.
        if (errno != ENOENT && errno != ENOTDIR) {
            contents.status = FileContents::Status::Unreadable;
            contents.error = QString::fromLocal8Bit(std::strerror(errno));
        }
        return contents;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        contents.status = FileContents::Status::Unreadable;
        contents.error = QStringLiteral("It is a folder, not a file.");
        return contents;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        contents.status = FileContents::Status::Unreadable;
        contents.error = file.errorString();
        return contents;
    }
    contents.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        contents.status = FileContents::Status::Unreadable;
        contents.error = file.errorString();
        contents.bytes.clear();
        return contents;
    }
    contents.status = FileContents::Status::Read;
    return contents;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
