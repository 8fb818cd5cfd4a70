#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct MailAddress;

// The encodings a mail's headers and bodies are written in. Line ends are CR LF throughout.
namespace MailEncoding {

// Text for a header: itself when it is printable ASCII, else RFC 2047 encoded words (UTF-8,
// base64) of at most 75 characters each, separated by blanks. Line breaks and other control
// characters become blanks, so a text can never start a header of its own.
QByteArray headerText(const QString& text);

// "Ann Smith <ann@example.com>"; a name with specials is quoted, one with other than ASCII is
// encoded; the bare address when the name is empty.
QByteArray mailbox(const MailAddress& address);

// A file's name as a parameter of a part's header ("name", "filename"): a plain ASCII name
// in quotes, 'filename="plan.pdf"'; any other in RFC 2231's UTF-8 with percent escapes,
// "filename*=UTF-8''M%C3%BCller.pdf", in numbered sections ("filename*0*=UTF-8''...;
// filename*1*=...") of whole characters when one would not fit a line. Encoded words are
// not allowed in a parameter.
QByteArray parameter(const char* attribute, const QString& value);

// "Name: value" CR LF, folded at the blanks of value into lines of at most 78 characters
// where its words allow.
QByteArray headerLine(const char* name, const QByteArray& value);

// UTF-8 text as quoted-printable: lines of at most 76 characters, the text's line breaks
// (CR LF, LF or CR) written as CR LF, a dot opening a line encoded.
QByteArray quotedPrintable(const QString& text);

// Bytes per line of base64 and the size of their encoding in lines joined by CR LF.
inline constexpr qint64 Base64LineBytes = 57;
qint64 base64Size(qint64 bytes);
// Whole lines of base64 (data holds a multiple of Base64LineBytes, except at the end), joined
// by CR LF.
QByteArray base64Lines(const QByteArray& data);

} // namespace MailEncoding
