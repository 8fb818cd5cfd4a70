/*
 * Keeps a settings file as a list of classified lines, so that it can be searched, edited and
 * written back from the same data. The constructor reads the bytes, parse() cuts them into lines
 * and makeLine() classifies each one. Lookups go through findSection() and then findKey(), and the
 * typed readers parse the value out of the line's text on every call, with nothing cached. The
 * typed writers format their value and hand it to writeString(), which edits the list. save()
 * joins the lines again and replaces the file.
 */
#include "IniFile.h"

#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QLocale>
#include <QSaveFile>

namespace {
bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString Unquoted(const QString& value)
{
    // The length test keeps a lone quote from counting as both ends of a pair. Different quotes at
    // the two ends stay part of the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString ValueOf(const QString& line)
{
    // Trimming comes before unquoting, so blanks inside the quotes survive: key = " x " reads as x
    // with a blank on each side.
    return Unquoted(line.mid(line.indexOf('=') + 1).trimmed());
}

bool IsBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

bool AllDigits(QStringView text, int base)
{
    // Refusing empty text makes a bare "0x", "$" or "-" an invalid number instead of 0.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hex))
            return false;
    }
    return true;
}

// Takes one optional sign, then picks the base by prefix. A second sign, as in "+-5", fails the
// digit check.
std::optional<int> ParseInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text = text.mid(1);
    }
    if (text.startsWith(u"0x", Qt::CaseInsensitive) || text.startsWith('$')) {
        const QStringView digits = text.mid(text.front() == '$' ? 1 : 2);
        if (digits.size() > 8 || !AllDigits(digits, 16))
            return std::nullopt;
        // Eight hex digits are 32 bits whatever their sign, as a colour value is stored.
        const quint32 value = digits.toUInt(nullptr, 16);
        // Negating in unsigned arithmetic wraps instead of overflowing: "-0x1" gives 0xFFFFFFFF,
        // which is -1 as a signed value.
        return static_cast<qint32>(negative ? 0u - value : value);
    }
    if (!AllDigits(text, 10))
        return std::nullopt;
    // Leading zeros go first so that they don't count towards the length limit: "000000000012" is
    // 12. At most ten digits then remain, which a qint64 holds without overflow.
    while (text.size() > 1 && text.front() == '0')
        text = text.mid(1);
    if (text.size() > 10)
        return std::nullopt;
    qint64 value = text.toLongLong();
    if (negative)
        value = -value;
    // Checked after the sign is applied, because the range is not symmetric: -2147483648 is
    // accepted while 2147483648 is not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Sign, digits with at most one separator, then an optional exponent; nothing else.
bool IsPlainNumber(QStringView text)
{
    qsizetype i = 0;
    // Moves i past a run of digits and returns its length, so the caller can tell a missing run
    // from a present one.
    const auto digitsFrom = [&text, &i] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits before and after the point are counted together, so "5." and ".5" both pass while "."
    // alone does not.
    qsizetype mantissaDigits = digitsFrom();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digitsFrom();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsFrom() == 0)
            return false;
    }
    return i == text.size();
}

std::optional<double> ParseFloat(QString text)
{
    // Every comma is replaced, so "1.234,5" turns into "1.234.5" and is refused below for its
    // second point.
    if (QLocale::system().decimalPoint() == QStringLiteral(","))
        text.replace(',', '.');
    if (!IsPlainNumber(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FloatText(double value)
{
    // Negative zero compares equal to 0 and so ends here too.
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    const double magnitude = std::abs(value);
    // Plain digits for the amounts and rates the files hold; an exponent only where the
    // digits would run long.
    if (std::isfinite(value) && magnitude >= 1e-5 && magnitude < 1e15)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString OneLine(QString value)
{
    // The pair is replaced before the single characters, so a Windows line break becomes one space
    // and not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}
} // namespace

IniFile::IniFile(const QString& path)
    : path_(path)
{
    const FileContents contents = ReadFileContents(path);
    switch (contents.status) {
    case FileContents::Status::Absent:
        return; // empty, and not an error
    case FileContents::Status::Unreadable:
        status_ = Status::Unreadable;
        error_ = contents.error;
        return;
    case FileContents::Status::Read:
        break;
    }
    status_ = Status::Loaded;
    // Looked for in the raw bytes and remembered, so that save() can put the mark back in front of
    // the text.
    byteOrderMark_ = contents.bytes.startsWith("\xEF\xBB\xBF");
    parse(DecodeText(contents.bytes));
}

// Cuts at each line feed and stores the ending apart from the text. For "a=1\r\nb=2" the feed is
// at 4, so the first line is the 3 characters "a=1" with "\r\n", and the next starts at 5 and gets
// an empty ending. Text that ends with a line break yields no extra empty line.
void IniFile::parse(const QString& text)
{
    bool endingSeen = false;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf('\n', start);
        if (feed < 0) {
            lines_.append(makeLine(text.mid(start), QString()));
            break;
        }
        // The comparison with start also keeps an empty first line from reading the character at
        // -1.
        const bool crlf = feed > start && text.at(feed - 1) == '\r';
        const QString ending = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        lines_.append(makeLine(text.mid(start, feed - start - (crlf ? 1 : 0)), ending));
        // The first ending found becomes the one for inserted lines; without any, newline_ keeps
        // its initial "\r\n".
        if (!endingSeen) {
            newline_ = ending;
            endingSeen = true;
        }
        start = feed + 1;
    }
}

// The order of the tests decides mixed cases: ";a=1" is a comment, and "[a]=1" is a section named
// a, not a key.
IniFile::Line IniFile::makeLine(const QString& text, const QString& ending)
{
    Line line{text, ending, Kind::Other, QString()};
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(';'))
        return line;
    // The last bracket closes the name, so "[a]b]" is named "a]b", and text after that bracket is
    // ignored.
    const qsizetype close = trimmed.lastIndexOf(']');
    if (trimmed.startsWith('[') && close > 0) {
        line.kind = Kind::Section;
        line.name = trimmed.mid(1, close - 1).trimmed();
        return line;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals >= 0) {
        line.name = text.left(equals).trimmed();
        // A line such as "=5" has no name and stays Other, so no lookup finds it.
        if (!line.name.isEmpty())
            line.kind = Kind::Key;
    }
    return line;
}

// Returns the header's index and one past the section's last line. When the section is absent,
// header stays -1, which callers must test before using the range.
IniFile::Range IniFile::findSection(const QString& section) const
{
    const QString name = section.trimmed();
    Range range;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section)
            continue;
        // Tested before the name, so that any following header ends the range, even one that
        // repeats the same name.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (SameName(lines_[i].name, name))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines_.size();
    return range;
}

qsizetype IniFile::findKey(const Range& range, const QString& key) const
{
    if (range.header < 0)
        return -1;
    const QString name = key.trimmed();
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, name))
            return i;
    }
    return -1;
}

// The pointer leads into lines_, so it must not be kept across a change to the list.
const IniFile::Line* IniFile::findValueLine(const QString& section, const QString& key) const
{
    const qsizetype at = findKey(findSection(section), key);
    return at >= 0 ? &lines_[at] : nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const Line* line = findValueLine(section, key);
    return line ? ValueOf(line->text) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* line = findValueLine(section, key);
    if (!line)
        return defaultValue;
    // A key with an empty or unreadable value gives the default here, whereas readString() returns
    // the empty text.
    return ParseInteger(ValueOf(line->text)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default passes through as 1 or 0, so words such as "true" give the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    const Line* line = findValueLine(section, key);
    if (!line)
        return defaultValue;
    return ParseFloat(ValueOf(line->text)).value_or(defaultValue);
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findValueLine(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const Range range = findSection(section);
    if (range.header < 0)
        return names;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

void IniFile::insertLine(qsizetype at, const QString& text)
{
    // A last line without an ending would run together with the new one: "a=1" followed by "b=2"
    // would be saved as "a=1b=2".
    if (at > 0 && lines_[at - 1].ending.isEmpty())
        lines_[at - 1].ending = newline_;
    lines_.insert(at, makeLine(text, newline_));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (keyName.isEmpty())
        return;
    const QString text = OneLine(value);
    const Range range = findSection(sectionName);
    if (range.header < 0) {
        // A blank line sets the new section apart, unless the file is blank so far or already ends
        // with one. hasContent also ensures that lines_ is not empty before back() is called.
        const bool hasContent = std::any_of(lines_.cbegin(), lines_.cend(),
                                            [](const Line& l) { return !IsBlank(l.text); });
        if (hasContent && !IsBlank(lines_.back().text))
            insertLine(lines_.size(), QString());
        insertLine(lines_.size(), '[' + sectionName + ']');
        insertLine(lines_.size(), keyName + '=' + text);
        return;
    }
    const qsizetype at = findKey(range, keyName);
    if (at >= 0) {
        // Only the value changes: the key's spelling and the spacing around '=' stay.
        Line& line = lines_[at];
        const qsizetype equals = line.text.indexOf('=');
        const QString oldValue = line.text.mid(equals + 1);
        QString spacing;
        // With "Key = old" the spacing is one blank and the result is "Key = new". An old value of
        // nothing but blanks has no spacing to keep, so "Key=   " becomes "Key=new".
        if (!oldValue.trimmed().isEmpty()) {
            while (spacing.size() < oldValue.size() && oldValue.at(spacing.size()).isSpace())
                spacing += oldValue.at(spacing.size());
        }
        line = makeLine(line.text.left(equals + 1) + spacing + text, line.ending);
        return;
    }
    // Starts at the header, so a section without keys gets its first one directly below it.
    // Comments and blank lines after the last key stay below the new key.
    qsizetype last = range.header;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (lines_[i].kind == Kind::Key)
            last = i;
    }
    insertLine(last + 1, keyName + '=' + text);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, FloatText(value));
}

void IniFile::eraseKey(const QString& section, const QString& key)
{
    const Range range = findSection(section);
    if (range.header < 0)
        return;
    const QString name = key.trimmed();
    // Runs backwards, so a removal shifts only lines already visited. Duplicates must go too, or
    // the next one would be found in place of the erased key.
    for (qsizetype i = range.end - 1; i > range.header; --i) {
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, name))
            lines_.removeAt(i);
    }
}

void IniFile::eraseSection(const QString& section)
{
    // The range is looked up afresh each time, because the removal makes the old indices stale.
    // Each pass removes at least a header, so the loop ends.
    for (Range range = findSection(section); range.header >= 0; range = findSection(section)) {
        const bool atEnd = range.end == lines_.size();
        lines_.remove(range.header, range.end - range.header);
        // Leave no blank lines behind at the end of the file.
        while (atEnd && !lines_.isEmpty() && IsBlank(lines_.back().text))
            lines_.removeLast();
    }
}

void IniFile::setPermissions(QFileDevice::Permissions permissions)
{
    // Only recorded here; save() applies them, and the flag keeps it from applying permissions
    // nobody set.
    permissions_ = permissions;
    permissionsSet_ = true;
}

QString IniFile::text() const
{
    QString text;
    for (const Line& line : lines_)
        text += line.text + line.ending;
    return text;
}

bool IniFile::save(QString* error)
{
    const auto fail = [this, error](const QString& reason) {
        error_ = reason;
        if (error)
            *error = reason;
        return false;
    };
    if (status_ == Status::Unreadable) {
        // errorString() keeps saying why the file could not be read.
        if (error)
            *error =
                QStringLiteral("The file could not be read, so it is not overwritten: ") + error_;
        return false;
    }
    // Until commit() succeeds the old file stays in place; each early return below drops the
    // temporary file with this object.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Set before the contents are written, so they never lie in the temporary file under other
    // permissions.
    if (permissionsSet_ && !file.setPermissions(permissions_))
        return fail(file.errorString());
    QByteArray bytes = byteOrderMark_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += text().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    // A file that was absent counts as loaded from now on, and an earlier save error is forgotten.
    status_ = Status::Loaded;
    error_.clear();
    return true;
}
