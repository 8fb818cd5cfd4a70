/*
 * Turns a MailMessage into the bytes of a MIME message. open() lays the message out as a tree of
 * entities, flattens the tree into segments and gathers these into pieces_, where a piece is
 * either text or an opened file. read() drains buffer_ and calls refill() when it is used up;
 * refill() takes the next text piece whole or encodes one more block of the current file. size_
 * grows as pieces are added, before any file content is read, so base64Size has to agree exactly
 * with what refill() later produces. Entities and segments point into the caller's message, which
 * therefore has to live until open() returns, but not longer.
 */
#include "MailStream.h"

#include "Clock.h"
#include "MailEncoding.h"
#include "SmtpClient.h"

#include <algorithm>
#include <cstring>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace MailEncoding;

// A text when file is null, otherwise a file that open() has already opened.
struct MailStream::Piece {
    QByteArray text;
    std::unique_ptr<QFile> file;
    // The size at the open; size_ counts on it, so refill() reads exactly this many bytes even
    // when the file has grown since.
    qint64 fileSize = 0;
};

namespace {

// A file is read in blocks of whole base64 lines.
constexpr qint64 FileBlockBytes = Base64LineBytes * 1024;

// One entity of the message: a text, a file or a multipart of further entities.
struct Entity {
    // Header lines without the empty line that ends them; writeEntity adds that one.
    QByteArray headers;
    QString text;
    // Points into the MailMessage being laid out, so an entity must not outlive it.
    const MailFilePart* file = nullptr;
    // Set for multiparts; writeEntity writes it before each part and once more at the end.
    QByteArray boundary;
    std::vector<Entity> parts;
};

Entity textEntity(const char* subtype, const QString& text)
{
    Entity entity;
    entity.headers = headerLine("Content-Type", QByteArray("text/") + subtype + "; charset=UTF-8") +
                     headerLine("Content-Transfer-Encoding", "quoted-printable");
    entity.text = text;
    return entity;
}

Entity fileEntity(const MailFilePart& part)
{
    const QString name =
        part.fileName.isEmpty() ? QFileInfo(part.filePath).fileName() : part.fileName;
    const QString type =
        part.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : part.contentType;
    Entity entity;
    entity.headers = headerLine("Content-Type", headerText(type) + "; " + parameter("name", name)) +
                     headerLine("Content-Transfer-Encoding", "base64");
    // The HTML text names an inline picture by this identifier ("cid:"), which the header has to
    // hold in angle brackets.
    if (!part.contentId.isEmpty())
        entity.headers += headerLine("Content-ID", '<' + headerText(part.contentId) + '>');
    entity.headers +=
        headerLine("Content-Disposition", QByteArray(part.isInline ? "inline" : "attachment") +
                                              "; " + parameter("filename", name));
    // Keeps the address of the caller's object, so part must be the element inside the message and
    // not a temporary copy.
    entity.file = &part;
    return entity;
}

// Boundaries hold "=_", which neither quoted-printable nor base64 can write, so no body can
// contain one.
class Multiparts {
public:
    explicit Multiparts(const QByteArray& token)
        : token_(token)
    {
    }

    // Numbers the boundaries so that nested multiparts differ. With HTML, inline pictures and
    // attachments, the alternative part ends in ".1", the related one in ".2" and the outer mixed
    // one in ".3".
    Entity make(const char* subtype, std::vector<Entity> parts)
    {
        Entity entity;
        entity.boundary = "=_" + token_ + '.' + QByteArray::number(++made_);
        entity.headers = headerLine("Content-Type", QByteArray("multipart/") + subtype +
                                                        "; boundary=\"" + entity.boundary + '"');
        entity.parts = std::move(parts);
        return entity;
    }

private:
    QByteArray token_;
    int made_ = 0;
};

// Walks the files by reference because fileEntity stores their addresses; a copy made in the loop
// would leave those pointers dangling.
void appendFiles(std::vector<Entity>& parts, const std::vector<MailFilePart>& files)
{
    for (const MailFilePart& file : files)
        parts.push_back(fileEntity(file));
}

// The layouts of MailMessage: the texts, inside a related part with the inline pictures when
// there is HTML, inside a mixed part with the attached files when there are any.
Entity layOut(const MailMessage& message, const QByteArray& token)
{
    Multiparts multiparts(token);
    Entity plain = textEntity("plain", message.plainText);
    if (message.htmlText.isEmpty()) {
        if (message.inlineParts.empty() && message.attachments.empty())
            return plain;
        std::vector<Entity> parts;
        parts.push_back(std::move(plain));
        // Without HTML nothing can show a picture in place, so the inline parts join the
        // attachments in one mixed part.
        appendFiles(parts, message.inlineParts);
        appendFiles(parts, message.attachments);
        return multiparts.make("mixed", std::move(parts));
    }
    std::vector<Entity> alternatives;
    alternatives.push_back(std::move(plain));
    // HTML comes last because readers of a multipart/alternative prefer the last form they can
    // show.
    alternatives.push_back(textEntity("html", message.htmlText));
    Entity body = multiparts.make("alternative", std::move(alternatives));
    if (!message.inlineParts.empty()) {
        std::vector<Entity> related;
        related.push_back(std::move(body));
        appendFiles(related, message.inlineParts);
        body = multiparts.make("related", std::move(related));
    }
    if (message.attachments.empty())
        return body;
    std::vector<Entity> mixed;
    mixed.push_back(std::move(body));
    appendFiles(mixed, message.attachments);
    return multiparts.make("mixed", std::move(mixed));
}

QByteArray mailboxList(const std::vector<MailAddress>& addresses)
{
    QByteArray list;
    for (const MailAddress& address : addresses) {
        if (!list.isEmpty())
            list += ", ";
        list += mailbox(address);
    }
    return list;
}

// The part after the last '@', or "localhost" when that is not made of plain ASCII domain
// characters. The separate test for '@' is needed because section() returns the whole text when
// the separator is absent.
QByteArray messageIdDomain(const QString& sender)
{
    static const QRegularExpression domainName(QStringLiteral("^[A-Za-z0-9.-]+$"));
    const QString domain = sender.section(QLatin1Char('@'), -1).trimmed();
    if (sender.contains(QLatin1Char('@')) && domainName.match(domain).hasMatch())
        return domain.toLatin1();
    return "localhost";
}

// Two 64-bit numbers in hex, each padded to 16 digits, so the token is 32 characters long even
// when a number starts with zeros.
QByteArray randomToken()
{
    QByteArray token;
    for (int i = 0; i < 2; ++i)
        token += QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                     .rightJustified(16, '0');
    return token;
}

// The message in order: texts, and the files to be encoded where they stand.
struct Segment {
    QByteArray text;
    const MailFilePart* file = nullptr;
};

// Flattens the tree depth first, ending each entity's headers with the empty line that MIME
// demands before a body.
void writeEntity(const Entity& entity, std::vector<Segment>& out)
{
    out.push_back({entity.headers + "\r\n"});
    if (entity.file) {
        out.push_back({{}, entity.file});
        return;
    }
    if (entity.parts.empty()) {
        out.push_back({quotedPrintable(entity.text)});
        return;
    }
    for (std::size_t i = 0; i < entity.parts.size(); ++i) {
        // The line break before a delimiter belongs to the delimiter, not to the part before it.
        // The first one needs none, as the empty line after the headers has just been written.
        out.push_back({(i == 0 ? "--" : "\r\n--") + entity.boundary + "\r\n"});
        writeEntity(entity.parts[i], out);
    }
    out.push_back({"\r\n--" + entity.boundary + "--"});
}

} // namespace

MailStream::MailStream() = default;
MailStream::~MailStream() = default;

bool MailStream::open(const MailMessage& message)
{
    // All reading state goes back to the start, so a stream can be opened again for another
    // message.
    pieces_.clear();
    current_ = 0;
    fileDone_ = 0;
    buffer_.clear();
    bufferAt_ = 0;
    size_ = 0;
    error_.clear();
    const QByteArray token = randomToken();
    // These headers end without an empty line, because the headers of the outermost entity follow
    // directly and belong to the same block.
    addHeaders(message, token);
    std::vector<Segment> segments;
    writeEntity(layOut(message, token), segments);
    for (const Segment& segment : segments) {
        if (!segment.file) {
            addText(segment.text);
        } else if (!addFile(segment.file->filePath)) {
            // Drops the files opened so far. error_ stays set, so a later read() gives -1 and not
            // an apparently empty message.
            pieces_.clear();
            size_ = 0;
            return false;
        }
    }
    // SMTP ends a message with a line break; a text that has one gets no second.
    if (!pieces_.back().text.endsWith("\r\n"))
        addText("\r\n");
    return true;
}

void MailStream::addHeaders(const MailMessage& message, const QByteArray& token)
{
    QByteArray headers = headerLine("From", mailbox(message.from));
    if (!message.to.empty())
        headers += headerLine("To", mailboxList(message.to));
    if (!message.cc.empty())
        headers += headerLine("Cc", mailboxList(message.cc));
    headers += headerLine("Subject", headerText(message.subject));
    headers += headerLine("Date", Clock::CurrentDateTime().toString(Qt::RFC2822Date).toLatin1());
    headers +=
        headerLine("Message-ID", '<' + token + '@' + messageIdDomain(message.from.address) + '>');
    if (!message.mailer.isEmpty())
        headers += headerLine("X-Mailer", headerText(message.mailer));
    if (message.readReceiptTo && !message.readReceiptTo->address.trimmed().isEmpty())
        headers += headerLine("Disposition-Notification-To", mailbox(*message.readReceiptTo));
    headers += headerLine("MIME-Version", "1.0");
    addText(headers);
}

// Adjoining texts grow into one piece; a new piece starts only at the beginning or after a file.
void MailStream::addText(const QByteArray& text)
{
    if (pieces_.empty() || pieces_.back().file)
        pieces_.emplace_back();
    pieces_.back().text += text;
    size_ += text.size();
}

// Opens the file now and keeps it open until its turn, so one that cannot be opened is found
// before any byte is handed out.
bool MailStream::addFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        error_ = path + QStringLiteral(": ") + file->errorString();
        return false;
    }
    Piece piece;
    piece.fileSize = file->size();
    piece.file = std::move(file);
    size_ += base64Size(piece.fileSize);
    pieces_.push_back(std::move(piece));
    return true;
}

qint64 MailStream::read(char* buffer, qint64 max)
{
    qint64 copied = 0;
    while (copied < max) {
        // The end of the message gives the bytes copied so far, possibly fewer than max. A failed
        // file gives -1 even if this call has already copied some.
        if (bufferAt_ == buffer_.size() && !refill())
            return error_.isEmpty() ? copied : -1;
        const qint64 count = std::min<qint64>(max - copied, buffer_.size() - bufferAt_);
        std::memcpy(buffer + copied, buffer_.constData() + bufferAt_, std::size_t(count));
        bufferAt_ += count;
        copied += count;
    }
    return copied;
}

// The next bytes into buffer_; false at the end of the message or when a file fails.
bool MailStream::refill()
{
    buffer_.clear();
    bufferAt_ = 0;
    while (current_ < pieces_.size()) {
        Piece& piece = pieces_[current_];
        if (!piece.file) {
            buffer_ = piece.text;
            ++current_;
            return true;
        }
        if (fileDone_ < piece.fileSize) {
            // Each block but the last is FileBlockBytes long, a whole number of base64 lines, so
            // encoding blocks one by one gives the same lines as encoding the file at once.
            const qint64 wanted = std::min(FileBlockBytes, piece.fileSize - fileDone_);
            QByteArray block(wanted, Qt::Uninitialized);
            // Fewer bytes than at the open would break the announced size, so a short read is an
            // error even when the file itself reports none.
            if (piece.file->read(block.data(), wanted) != wanted) {
                error_ = piece.file->fileName() + QStringLiteral(": ") +
                         (piece.file->error() == QFileDevice::NoError
                              ? QStringLiteral("the file became shorter while it was sent")
                              : piece.file->errorString());
                return false;
            }
            // The break joins the last line of the previous block to the first of this one; the
            // first block has nothing before it.
            buffer_ = (fileDone_ > 0 ? QByteArray("\r\n") : QByteArray()) + base64Lines(block);
            fileDone_ += wanted;
            return true;
        }
        // Closes the file as soon as it is used up. An empty file comes here at once and adds no
        // bytes.
        piece.file.reset();
        fileDone_ = 0;
        ++current_;
    }
    // error_ is left untouched here, which is how read() tells the end from a failure.
    return false;
}
