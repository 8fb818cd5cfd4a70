#pragma once

#include <QString>

class QObject;
class QWidget;
class TranslationDictionary;

// The dictionary every text passes through. Until another is loaded it is the one shipped
// with the program (English, the identity).
TranslationDictionary& TranslationDictionaryInUse();
// Switches the dictionary to the language (1 is English); false when it has no such
// language, leaving the current one.
bool SetTranslationLanguage(int language);
int TranslationLanguage();

// The dictionary's translation of Text with the placeholders replaced.
QString TranslateText(const QString& Text);
// Replaces "PROGRAM_NAME" and "ACT_LINK_NAME_2" everywhere in Text, in that order.
QString ReplaceProductTerms(const QString& Text);
// Translates the visible text of one control, action or window in place.
void TranslateComponent(QObject* Component);
// Translates a window and every control and action in it, captions and tool tips.
void TranslateForm(QWidget* Form);
