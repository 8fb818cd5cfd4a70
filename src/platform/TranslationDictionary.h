#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A table of translations: one row per source text, one column per language.
// Stored as UTF-8 text: lines starting with "#" are comments; the first other line names
// the languages ("source", then one column per language, language 1 first); every further
// line is a source text followed by its translations, all separated by tabs. "\t", "\n",
// "\r" and "\\" stand for a tab, a line feed, a carriage return and a backslash.
class TranslationDictionary {
public:
    // Replaces the contents with the file's; on failure the dictionary is left unchanged
    // and error (when given) says why.
    bool Load(const QString& path, QString* error = nullptr);
    bool LoadFromText(const QString& text, QString* error = nullptr);

    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    // Languages are numbered from 1; an unknown number gives an empty name.
    QString LanguageName(int language) const;
    // The translation of text into the language, or text itself when there is none.
    QString Lookup(const QString& text, int language) const;

private:
    QStringList languages_;
    QHash<QString, QStringList> translations_;
};
