#pragma once

#include <memory>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

class QFile;
struct MailMessage;

// The bytes of a message, made as they are read: headers and texts are laid out when the
// stream is opened, and each file is read and encoded in blocks only when its turn comes, so
// no file is held whole in memory. Its size is known before the first byte is read.
class MailStream {
public:
    MailStream();
    ~MailStream();
    MailStream(const MailStream&) = delete;
    MailStream& operator=(const MailStream&) = delete;

    // Lays out message and opens its files; false, with errorString(), when a file cannot be
    // opened.
    bool open(const MailMessage& message);
    qint64 size() const { return size_; }
    // Copies up to max bytes of the message into buffer and returns their count: 0 at its
    // end, -1 (with errorString()) when a file no longer gives the bytes it had at the open.
    qint64 read(char* buffer, qint64 max);
    QString errorString() const { return error_; }

private:
    struct Piece;

    void addText(const QByteArray& text);
    bool addFile(const QString& path);
    void addHeaders(const MailMessage& message, const QByteArray& token);
    bool refill();

    std::vector<Piece> pieces_;
    std::size_t current_ = 0;
    qint64 fileDone_ = 0;
    QByteArray buffer_;
    qsizetype bufferAt_ = 0;
    qint64 size_ = 0;
    QString error_;
};
