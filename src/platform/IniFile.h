#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

// A settings file with the classic profile-file semantics, read once on construction.
//
// Lookups: section and key names are found without regard to case and with surrounding
// blanks ignored; values are trimmed, and one pair of matching quotes around a value is
// dropped (a value written as "x" or 'x' reads as x). A key is looked up in the first
// section of its name only, and within it the first of duplicate keys wins. Lines
// starting with ';' are comments; "key=value" splits at the first '='; lines before the
// first section and lines that are neither sections nor keys are kept but never found.
//
// Writes change the text in memory and keep every line they do not concern byte for
// byte: an update rewrites only the value on the key's existing line, a new key goes
// after the last key of its section, a new section at the end. Nothing reaches the disk
// until save().
class IniFile {
public:
    enum class Status {
        Absent,    // no file at the open: empty, and saving creates it
        Loaded,    // read
        Unreadable // exists but could not be read: empty, and save() refuses
    };

    explicit IniFile(const QString& path);

    QString path() const { return path_; }
    Status status() const { return status_; }
    // Why the file could not be read or saved; empty otherwise.
    QString errorString() const { return error_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Decimal, or hexadecimal as "0x1F" or "$1F" (up to 8 digits, taken as 32 bits so
    // "0xFFFFFFFF" is -1); a sign is allowed. Anything else, or a decimal value outside
    // the range of int, gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: any value but 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A complete number with "." as the decimal separator (an exponent is allowed); ","
    // is taken as the separator too when the system locale uses it. Thousands separators,
    // trailing text or a value too large give the default.
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    bool sectionExists(const QString& section) const;
    // True when the key has a line in the section, even with an empty value.
    bool valueExists(const QString& section, const QString& key) const;
    // Names as spelt in the file, the first of duplicates only, in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // A line break in the value becomes a space: a value is one line.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // Always with "." and the shortest text that reads back as the same number.
    void writeFloat(const QString& section, const QString& key, double value);
    // Removes every line of the key in the section the key is looked up in.
    void eraseKey(const QString& section, const QString& key);
    // Removes every section of that name with all its lines.
    void eraseSection(const QString& section);

    // Permissions for the saved file (the settings file is private to its user).
    void setPermissions(QFileDevice::Permissions permissions);

    // Writes the whole file as UTF-8 through a temporary file in the same folder that
    // replaces the old file only when complete; on failure the old file is untouched,
    // false is returned and error (when given) and errorString() say why. A file that
    // could not be read is never saved (errorString() keeps saying why it was not read).
    bool save(QString* error = nullptr);

    // The text save() would write.
    QString text() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", or empty for a last line without one
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };
    struct Range {
        qsizetype header = -1; // the section's header line, -1 when absent
        qsizetype end = 0;     // one past its last line
    };

    void parse(const QString& text);
    static Line makeLine(const QString& text, const QString& ending);
    Range findSection(const QString& section) const;
    qsizetype findKey(const Range& range, const QString& key) const;
    const Line* findValueLine(const QString& section, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);

    QString path_;
    Status status_ = Status::Absent;
    QString error_;
    QList<Line> lines_;
    QString newline_ = QStringLiteral("\r\n");
    bool byteOrderMark_ = false;
    QFileDevice::Permissions permissions_;
    bool permissionsSet_ = false;
};
