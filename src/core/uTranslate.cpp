/*
 * Looks texts up in one shared dictionary under the current language number, then fills in the
 * product placeholders. TranslateForm walks a window and hands each object to TranslateComponent,
 * which rewrites the visible text in place through TranslateText. The text a control shows is
 * itself the lookup key, so a second pass over a form looks up the already translated text.
 */
#include "uTranslate.h"

#include "TranslationDictionary.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

namespace {
const QString ProductName = "Quillmark";

int& CurrentLanguage()
{
    static int language = 1;
    return language;
}

QString Translated(const QString& text)
{
    return TranslationDictionaryInUse().Lookup(text, CurrentLanguage());
}

template <typename Getter, typename Setter> void TranslateInPlace(Getter get, Setter set)
{
    const QString text = get();
    if (!text.isEmpty())
        set(TranslateText(text));
}
} // namespace

TranslationDictionary& TranslationDictionaryInUse()
{
    // Loaded on the first call and kept until the program ends. Callers get a reference to this
    // one object, so loading another dictionary into it changes the texts for all of them.
    static TranslationDictionary dictionary = [] {
        TranslationDictionary shipped;
        shipped.Load(":/lang/dictionary.tsv");
        return shipped;
    }();
    return dictionary;
}

bool SetTranslationLanguage(int language)
{
    // With three languages, 1 to 3 pass and 0 or 4 are refused. The check uses the dictionary as
    // loaded now, so load it before choosing the language.
    if (language < 1 || language > TranslationDictionaryInUse().LanguageCount())
        return false;
    CurrentLanguage() = language;
    return true;
}

int TranslationLanguage()
{
    return CurrentLanguage();
}

QString TranslateText(const QString& Text)
{
    // The lookup comes first, so dictionary entries are matched with their placeholders still in
    // them.
    return ReplaceProductTerms(Translated(Text));
}

QString ReplaceProductTerms(const QString& Text)
{
    QString result = Text;
    result.replace("PROGRAM_NAME", ProductName);
    // The link name's own translation may name the product; it is not replaced again.
    if (result.contains("ACT_LINK_NAME_2"))
        result.replace("ACT_LINK_NAME_2", Translated("Enter Contact in Quillmark"));
    return result;
}

void TranslateComponent(QObject* Component)
{
    // The first matching branch wins. A QMenu is also a QWidget and a window, so it must be tested
    // before the last branch, which would translate its window title instead of its menu title.
    if (auto* label = qobject_cast<QLabel*>(Component))
        TranslateInPlace([&] { return label->text(); },
                         [&](const QString& t) { label->setText(t); });
    else if (auto* button = qobject_cast<QAbstractButton*>(Component))
        TranslateInPlace([&] { return button->text(); },
                         [&](const QString& t) { button->setText(t); });
    else if (auto* action = qobject_cast<QAction*>(Component))
        TranslateInPlace([&] { return action->text(); },
                         [&](const QString& t) { action->setText(t); });
    else if (auto* menu = qobject_cast<QMenu*>(Component))
        TranslateInPlace([&] { return menu->title(); },
                         [&](const QString& t) { menu->setTitle(t); });
    else if (auto* group = qobject_cast<QGroupBox*>(Component))
        TranslateInPlace([&] { return group->title(); },
                         [&](const QString& t) { group->setTitle(t); });
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Component))
        TranslateInPlace([&] { return memo->toPlainText(); },
                         [&](const QString& t) { memo->setPlainText(t); });
    else if (auto* window = qobject_cast<QWidget*>(Component); window && window->isWindow())
        TranslateInPlace([&] { return window->windowTitle(); },
                         [&](const QString& t) { window->setWindowTitle(t); });
}

void TranslateForm(QWidget* Form)
{
    if (!Form)
        return;
    // findChildren goes through all levels but leaves out the form itself, so the form is added by
    // hand.
    QList<QObject*> components{Form};
    components += Form->findChildren<QObject*>();
    for (QObject* component : components) {
        TranslateComponent(component);
        if (auto* widget = qobject_cast<QWidget*>(component))
            TranslateInPlace([&] { return widget->toolTip(); },
                             [&](const QString& t) { widget->setToolTip(t); });
    }
}
