/*
 * Parses a tab-separated table into a list of language names and a hash from each source text to
 * its row of translations, then answers lookups from these two. Load only reads the file and hands
 * its text to LoadFromText, which fills local copies and replaces the members once the whole text
 * has been accepted.
 */
#include "TranslationDictionary.h"

#include <QFile>

namespace {
QString Unescape(const QString& cell)
{
    QString text;
    text.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        // A backslash at the very end of a cell has nothing to escape and is kept. Before a
        // character other than t, n or r it is dropped, which also turns two backslashes into one.
        if (c != '\\' || i + 1 == cell.size()) {
            text += c;
            continue;
        }
        const QChar next = cell.at(++i);
        if (next == 't')
            text += '\t';
        else if (next == 'n')
            text += '\n';
        else if (next == 'r')
            text += '\r';
        else
            text += next;
    }
    return text;
}

QStringList SplitRow(const QString& line)
{
    // Cut first and unescape afterwards, so an escaped tab stays inside its cell.
    QStringList cells = line.split('\t');
    for (QString& cell : cells)
        cell = Unescape(cell);
    return cells;
}
} // namespace

bool TranslationDictionary::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return LoadFromText(QString::fromUtf8(file.readAll()), error);
}

bool TranslationDictionary::LoadFromText(const QString& text, QString* error)
{
    QStringList languages;
    QHash<QString, QStringList> translations;
    bool headerRead = false;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList cells = SplitRow(line);
        if (!headerRead) {
            if (cells.size() < 2) {
                if (error)
                    *error = "the dictionary names no language";
                return false;
            }
            languages = cells.mid(1);
            headerRead = true;
            continue;
        }
        // With the source taken off, index 0 of the row is language 1. Of rows with the same
        // source the first one counts.
        const QString source = cells.takeFirst();
        if (!translations.contains(source))
            translations.insert(source, cells);
    }
    if (!headerRead) {
        if (error)
            *error = "the dictionary names no language";
        return false;
    }
    languages_ = languages;
    translations_ = translations;
    return true;
}

QString TranslationDictionary::LanguageName(int language) const
{
    return language >= 1 && language <= languages_.size() ? languages_.at(language - 1) : QString();
}

QString TranslationDictionary::Lookup(const QString& text, int language) const
{
    const auto entry = translations_.constFind(text);
    // The row's own length is the limit, since a row may have fewer cells than there are
    // languages.
    if (entry == translations_.constEnd() || language < 1 || language > entry->size())
        return text;
    const QString& translation = entry->at(language - 1);
    // An empty cell counts as not translated.
    return translation.isEmpty() ? text : translation;
}
