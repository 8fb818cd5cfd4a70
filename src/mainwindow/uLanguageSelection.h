#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TfrmMainQML;
class TranslationDictionary;

// The language selection dialog: the dictionary's languages, the one in use selected. OK (1)
// with a language selected chooses it.
class TfrmSelectLanguage : public QDialog {
    Q_OBJECT

public:
    TfrmSelectLanguage(const TranslationDictionary& Dictionary, int Current,
                       QWidget* Owner = nullptr);

    // The chosen language (1 is the first), 0 when none is selected.
    int SelectedLanguage() const;

    QListWidget* lstLanguages;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Tells that languages but English may be incomplete, offers the dictionary's languages and
// switches to the chosen one (LanguageCode); a language the dictionary cannot switch to
// gives English back with a message. The settings are saved whether or not one was chosen.
void SelectLanguage(TfrmMainQML& Window);
// "Select Language...": SelectLanguage, then the note that a restart completes the change.
void tbiSelectLanguageClick(TfrmMainQML& Window);
