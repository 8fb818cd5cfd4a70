#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// A mail address with its display name (which may be empty).
struct MailAddress {
    QString name;
    QString address;
};

// "a@example.com, Ann Smith <ann@example.com>; b@example.com" as addresses: separated by
// commas or semicolons (not inside quotes or angle brackets), blanks trimmed, empty entries
// dropped.
std::vector<MailAddress> parseAddressList(const QString& text);

// One part of a message whose bytes come from a file; the file is streamed when the message
// is sent, never read whole into memory.
struct MailFilePart {
    QString filePath;
    // The name the recipient sees; the file's own name when empty.
    QString fileName;
    // "application/octet-stream" when empty.
    QString contentType;
    // Without angle brackets ("companylogo" gives "Content-ID: <companylogo>"); none when empty.
    QString contentId;
    // Shown in the text (a picture the HTML refers to by its content id) rather than attached.
    bool isInline = false;
};

// A message as the mail windows make it. The layout follows from what is set:
// - plain text alone: one text/plain part;
// - plain text with files: multipart/mixed of the text and the files (inline ones first);
// - HTML: multipart/alternative of the plain text and the HTML, inside a multipart/related
//   with the inline pictures when there are any, inside a multipart/mixed when there are
//   attachments.
// Texts are sent as UTF-8 (quoted-printable); headers with other than ASCII are encoded
// words (RFC 2047), file names with other than ASCII RFC 2231 parameters.
struct MailMessage {
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc; // receives a copy; there is never a blind copy
    QString subject;
    QString mailer; // the "X-Mailer" header; none when empty
    // The "Disposition-Notification-To" header; none when empty.
    std::optional<MailAddress> readReceiptTo;
    QString plainText;
    QString htmlText; // none when empty
    std::vector<MailFilePart> inlineParts;
    std::vector<MailFilePart> attachments;
};

// Where and how to send. Every wait is bounded: connecting until the server has greeted and
// accepted the login (connectTimeoutMs), and afterwards any pause of the server (no answer,
// no bytes accepted) longer than stallTimeoutMs, counted in whole seconds.
struct SmtpServer {
    QString host;
    int port = 25;
    bool authenticate = false; // LOGIN with username and password
    QString username;
    QString password;
    int connectTimeoutMs = 30000;
    int stallTimeoutMs = 60000;
    // Certificates to trust for STARTTLS besides the system's (tests); none when empty.
    QString caFile;
};

// Where a send stopped.
enum class SmtpStage {
    None,         // the server accepted the message
    Connect,      // no connection, or no greeting (also time-outs before the greeting)
    Authenticate, // the login was refused or failed
    Send,         // the envelope, the data or their answers failed, or a file part could not
                  // be read; also a cancelled send
};

struct SmtpResult {
    SmtpStage failedAt = SmtpStage::Connect;
    bool timedOut = false;
    bool cancelled = false;
    // The library's or server's reason, for logs and tests; the user sees the system's text.
    QString detail;

    // True once the server has accepted the message: a failure while closing the connection
    // afterwards does not undo it.
    bool accepted() const { return failedAt == SmtpStage::None; }
};

// Progress of a send: bytes of the message written so far and its whole size.
using SmtpProgress = std::function<void(qint64 sent, qint64 total)>;
// Asked now and then during a send; true stops it (SmtpStage::Send, cancelled).
using SmtpCancelCheck = std::function<bool()>;

// Sends message through server: STARTTLS when the server offers it (the certificate is
// checked), recipients To and CC. Blocks; safe to call on a worker thread (it touches no
// widget and no Qt object shared with the GUI).
SmtpResult sendMail(const SmtpServer& server, const MailMessage& message,
                    const SmtpProgress& progress = {}, const SmtpCancelCheck& cancelled = {});

// The whole message as sendMail writes it (headers and body, CR LF line ends), for tests and
// benchmarks; empty when a file part cannot be read.
QByteArray renderMail(const MailMessage& message);
