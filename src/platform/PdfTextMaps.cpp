/*
 * Rewrites the ToUnicode maps of a PDF's fonts so that extracted text holds ordinary characters
 * instead of presentation forms. The file function reads the bytes and hands them to
 * CorrectPdfTextMaps, which has qpdf parse them, runs the map of each page font through
 * MapRewriter and replaces the streams that changed. The PDF is written anew only if at least one
 * map changed. Failures come back as a text, and an empty text means that there was none.
 */
#include "PdfTextMaps.h"

#include "TextFile.h"

// qpdf's headers are used with the standard smart pointers, not its older PointerHolder.
#define POINTERHOLDER_TRANSITION 4

#include <cctype>
#include <exception>
#include <QList>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <vector>

namespace {

// The blocks whose characters only present others: radicals and compatibility ideographs
// that share an ideograph's glyph, Latin ligatures, and the positional forms and ligatures
// of Arabic.
bool IsPresentationForm(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x2F800 && c <= 0x2FA1F) || (c >= 0xFB00 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Normalises character by character, because NFKC on the whole text would also change characters
// outside those blocks. U+FB01 becomes "fi", while a superscript two stays as it is instead of
// turning into "2".
QString CharactersDrawn(const QString& text)
{
    QString drawn;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        drawn += IsPresentationForm(c) ? one.normalized(QString::NormalizationForm_KC) : one;
    }
    return drawn;
}

// A destination of the map: UTF-16BE in hex digits, as the PDF writes it.
std::optional<std::u16string> Utf16FromHex(QByteArrayView hex)
{
    // Hex strings may contain white space, so everything but hex digits is dropped before
    // counting.
    QByteArray digits;
    for (const char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    // A UTF-16 unit takes four digits: "FB01" is one unit, while "01" or an empty string is
    // refused and its entry stays unchanged.
    if (digits.isEmpty() || digits.size() % 4 != 0)
        return std::nullopt;
    std::u16string units;
    for (qsizetype i = 0; i < digits.size(); i += 4)
        units += static_cast<char16_t>(digits.mid(i, 4).toUInt(nullptr, 16));
    return units;
}

// Four digits for each UTF-16 unit: "fi" gives <00660069>.
QByteArray HexOf(const QString& text)
{
    QByteArray hex = "<";
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

// The corrected destination, or nullopt when it takes no presentation form.
std::optional<QByteArray> CorrectedDestination(const std::u16string& units)
{
    const QString text = QString::fromStdU16String(units);
    const QString drawn = CharactersDrawn(text);
    if (drawn == text)
        return std::nullopt;
    return HexOf(drawn);
}

// The characters that end a word. Those that open no token of their own, such as '/' or a lone
// '>', are copied as single bytes by Run.
bool IsDelimiter(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || QByteArrayView("()<>[]{}/%").contains(c);
}

// Copies the map's text through, token by token, replacing the destinations that need it.
// Only the hex strings of the bfchar and bfrange sections are read; anything else is kept.
class MapRewriter {
public:
    explicit MapRewriter(const QByteArray& cmap)
        : in_(cmap)
    {
    }

    std::optional<QByteArray> Run()
    {
        // Each branch moves pos_ on by at least one byte, so the loop ends on malformed input too.
        // "<<" has to be tested before "<", or a dictionary would be read as a hex string.
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '%')
                CopyUntil('\n');
            else if (c == '(')
                CopyLiteralString();
            else if (c == '<' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '<')
                CopyBytes(2);
            else if (c == '<')
                HexString();
            else if (c == '[' || c == ']')
                Bracket(c);
            else if (IsDelimiter(c))
                CopyBytes(1);
            else
                Word();
        }
        // Tells the caller to leave the stream alone instead of replacing it with an equal copy.
        if (!changed_)
            return std::nullopt;
        return out_;
    }

private:
    enum class Section { None, Char, Range };

    void CopyBytes(qsizetype count)
    {
        out_ += in_.mid(pos_, count);
        pos_ += count;
    }
    void CopyUntil(char end)
    {
        // Without the end character the rest of the map is copied.
        const qsizetype stop = in_.indexOf(end, pos_);
        CopyBytes(stop < 0 ? in_.size() - pos_ : stop - pos_ + 1);
    }
    // Parentheses nest inside a literal string and a backslash takes the next character with it,
    // so neither an inner nor an escaped ")" ends the string.
    void CopyLiteralString()
    {
        qsizetype i = pos_ + 1;
        for (int depth = 1; i < in_.size() && depth > 0; ++i) {
            if (in_[i] == '\\')
                ++i;
            else if (in_[i] == '(')
                ++depth;
            else if (in_[i] == ')')
                --depth;
        }
        // A backslash as the very last byte moves i one past the end, hence the limit.
        CopyBytes(std::min(i, in_.size()) - pos_);
    }
    // Run calls this only at a character that is no delimiter, so the word is never empty. Hex
    // strings in other sections, such as the code space ranges, meet Section::None and are copied.
    void Word()
    {
        qsizetype end = pos_;
        while (end < in_.size() && !IsDelimiter(in_[end]))
            ++end;
        const QByteArray word = in_.mid(pos_, end - pos_);
        if (word == "beginbfchar")
            section_ = Section::Char;
        else if (word == "beginbfrange")
            section_ = Section::Range;
        else if (word == "endbfchar" || word == "endbfrange")
            section_ = Section::None;
        // Each word restarts the count, so the first hex string after a "begin" operator is the
        // first code of an entry.
        entryToken_ = 0;
        inArray_ = false;
        CopyBytes(end - pos_);
    }
    void Bracket(char c)
    {
        // In a range entry with an array, the two codes leave entryToken_ at 2 and the array's
        // strings do not move it; the closing bracket ends the entry and sets it to 0.
        inArray_ = c == '[';
        if (!inArray_)
            entryToken_ = 0;
        CopyBytes(1);
    }
    void HexString()
    {
        const qsizetype close = in_.indexOf('>', pos_);
        // An unclosed string cannot be interpreted, so the rest is copied as it stands.
        if (close < 0) {
            CopyBytes(in_.size() - pos_);
            return;
        }
        const QByteArrayView hex(in_.constData() + pos_ + 1, close - pos_ - 1);
        const qsizetype length = close - pos_ + 1;
        std::optional<QByteArray> replacement;
        // Entries here are pairs: strings at even counts are codes and are kept, those at odd
        // counts are destinations.
        if (section_ == Section::Char) {
            if (entryToken_++ % 2 == 1)
                replacement = Destination(hex);
        } else if (section_ == Section::Range) {
            // Inside an array each string is the destination of one code and can be corrected on
            // its own.
            replacement = inArray_ ? Destination(hex) : RangeToken(hex);
        }
        if (replacement) {
            out_ += *replacement;
            pos_ += length;
            changed_ = true;
        } else {
            CopyBytes(length);
        }
    }
    static std::optional<QByteArray> Destination(QByteArrayView hex)
    {
        const auto units = Utf16FromHex(hex);
        return units ? CorrectedDestination(*units) : std::nullopt;
    }
    // A range's first code, last code, then its first destination, whose last unit counts up
    // through the range; one that takes a presentation form becomes the array of them all.
    std::optional<QByteArray> RangeToken(QByteArrayView hex)
    {
        const int token = entryToken_;
        // Moves on before any return, so that a refused entry cannot shift the tokens of the next
        // one.
        entryToken_ = (entryToken_ + 1) % 3;
        bool ok = false;
        const uint code = hex.toByteArray().toUInt(&ok, 16);
        if (token < 2) {
            (token == 0 ? first_ : last_) = ok ? std::optional<uint>(code) : std::nullopt;
            return std::nullopt;
        }
        const auto units = Utf16FromHex(hex);
        // An unreadable code, a reversed range or one of more than 65536 codes keeps its
        // destination as written; the limit also bounds the size of the array.
        if (!units || !first_ || !last_ || *last_ < *first_ || *last_ - *first_ > 0xFFFF)
            return std::nullopt;
        bool anyChanged = false;
        QByteArray array = "[";
        // For <01> <03> <FB00> the destinations are U+FB00, U+FB01 and U+FB02, and the result is
        // [<00660066> <00660069> <0066006C>].
        for (uint i = 0; i <= *last_ - *first_; ++i) {
            std::u16string value = *units;
            // back() is valid because Utf16FromHex never returns an empty string.
            value.back() = static_cast<char16_t>(value.back() + i);
            const auto corrected = CorrectedDestination(value);
            anyChanged |= corrected.has_value();
            // Unchanged destinations are written out as well, since the array needs one element
            // for each code of the range.
            array +=
                (i > 0 ? " " : "") + corrected.value_or(HexOf(QString::fromStdU16String(value)));
        }
        if (!anyChanged)
            return std::nullopt;
        return array + "]";
    }

    // A reference, so the map's bytes must outlive the rewriter.
    const QByteArray& in_;
    QByteArray out_;
    qsizetype pos_ = 0;
    Section section_ = Section::None;
    // In a bfchar section the count of hex strings so far, in a bfrange section the position 0 to
    // 2 within the entry.
    int entryToken_ = 0;
    bool inArray_ = false;
    // The codes of the current range entry, empty when a code is no readable hex number.
    std::optional<uint> first_;
    std::optional<uint> last_;
    bool changed_ = false;
};

QByteArray BytesOf(const std::shared_ptr<Buffer>& buffer)
{
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

// Corrects the map of each font once, however many pages use it; true when any changed.
bool CorrectFontMaps(QPDF& document)
{
    bool changed = false;
    std::set<QPDFObjGen> seen;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        // Also finds resources that the page inherits from a parent node of the page tree.
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        QPDFObjectHandle fonts =
            resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
        if (!fonts.isDictionary())
            continue;
        for (auto& [name, font] : fonts.ditems()) {
            QPDFObjectHandle map = font.getKey("/ToUnicode");
            // The insertion both tests and records the map, so one shared by several fonts or
            // pages is handled once, whether it changes or not.
            if (!map.isStream() || !seen.insert(map.getObjGen()).second)
                continue;
            const auto corrected = CorrectedToUnicodeMap(BytesOf(map.getStreamData()));
            if (!corrected)
                continue;
            // The new data is plain text, so the old filter and its parameters are replaced by
            // null.
            map.replaceStreamData(corrected->toStdString(), QPDFObjectHandle::newNull(),
                                  QPDFObjectHandle::newNull());
            changed = true;
        }
    }
    return changed;
}

} // namespace

std::optional<QByteArray> CorrectedToUnicodeMap(const QByteArray& cmap)
{
    return MapRewriter(cmap).Run();
}

QString CorrectPdfTextMaps(QByteArray& pdf)
{
    // qpdf reports a document it cannot read or write by an exception.
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        // A damaged document is to fail with an exception, not to be rebuilt by guesswork.
        document.setAttemptRecovery(false);
        // qpdf reads from this memory without copying it, so pdf must stay as it is until the
        // writer has finished.
        document.processMemoryFile("PDF", pdf.constData(), static_cast<size_t>(pdf.size()));
        // With no map changed, pdf keeps its bytes exactly.
        if (!CorrectFontMaps(document))
            return {};
        QPDFWriter writer(document);
        writer.setOutputMemory();
        // The other streams are copied as they are, not decoded and compressed again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        // The last step that can change pdf, so after an exception it still holds the original
        // document.
        pdf = BytesOf(writer.getBufferSharedPointer());
        return {};
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

QString CorrectPdfFileTextMaps(const QString& path)
{
    FileContents contents = ReadFileContents(path);
    if (contents.status != FileContents::Status::Read)
        return contents.status == FileContents::Status::Absent
                   ? QStringLiteral("The PDF file was not written.")
                   : contents.error;
    // Kept for the comparison below, as CorrectPdfTextMaps replaces contents.bytes in place.
    const QByteArray written = contents.bytes;
    QString why = CorrectPdfTextMaps(contents.bytes);
    // The file is written only when the correction succeeded and changed something; otherwise it
    // is left untouched.
    if (why.isEmpty() && contents.bytes != written)
        WriteWholeFile(path, contents.bytes, &why);
    return why;
}
