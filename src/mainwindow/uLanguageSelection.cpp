/*
 * Lets the user pick a language and puts it to use. SelectLanguage shows the dialog, reads the
 * choice before deleting it, switches the translation and saves the settings; the menu command
 * adds the restart note. Languages are numbered from 1 and list rows from 0, and the dialog
 * converts between the two.
 */
#include "uLanguageSelection.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "ListSelection.h"
#include "TranslationDictionary.h"
#include "uMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelectLanguage::TfrmSelectLanguage(const TranslationDictionary& Dictionary, int Current,
                                       QWidget* Owner)
    : QDialog(Owner)
    , lstLanguages(new QListWidget(this))
{
    setObjectName("frmSelectLanguage");
    setWindowTitle(TranslateText("Select Language"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(TranslateText("Choose the language of PROGRAM_NAME:"), this));
    lstLanguages->setObjectName("lstLanguages");
    for (int language = 1; language <= Dictionary.LanguageCount(); ++language)
        lstLanguages->addItem(Dictionary.LanguageName(language));
    // Language 3 is row 2, and SelectedLanguage turns row 2 back into 3.
    lstLanguages->setCurrentRow(Current - 1);
    KeepRowSelected(*lstLanguages);
    layout->addWidget(lstLanguages);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(TranslateText("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName("btnOK");
    btnCancel = buttons->addButton(TranslateText("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(lstLanguages, &QListWidget::itemDoubleClicked, this, [this] { done(mrOK); });
    layout->addWidget(buttons);
}

int TfrmSelectLanguage::SelectedLanguage() const
{
    // With no row selected currentRow is -1, which gives 0.
    return lstLanguages->currentRow() + 1;
}

void SelectLanguage(TfrmMainQML& Window)
{
    ShowMessageDialog(
        TranslateText("Please note that languages other than English may be incomplete at "
                      "present.") +
            "\r\n\r\n" +
            ReplaceProductTerms("We are working to include all Western European languages in "
                                "PROGRAM_NAME in the future."),
        miInformation, mbOK, &Window);

    TfrmSelectLanguage* form = nullptr;
    const TranslationDictionary& dictionary = TranslationDictionaryInUse();
    int current = TranslationLanguage();
    const int result = CreateAndShowModal(form, dictionary, current);
    // 0 stands for no choice, whether the dialog was cancelled, was not created or had no row
    // selected. It must be read before the form and its list are deleted.
    const int chosen = form && result == mrOK ? form->SelectedLanguage() : 0;
    delete form;

    if (chosen > 0) {
        Window.LanguageCode = chosen;
        if (!SetTranslationLanguage(chosen)) {
            // English is set before the message is translated, so the message appears in English,
            // and LanguageCode follows so that the refused language is not the one saved below.
            SetTranslationLanguage(1);
            Window.LanguageCode = 1;
            ShowMessageBox(TranslateText("The PROGRAM_NAME language will be reset to English."),
                           &Window);
        }
    }
    Window.SaveSettings();
}

void tbiSelectLanguageClick(TfrmMainQML& Window)
{
    SelectLanguage(Window);
    ShowMessageBox(
        TranslateText("Please restart PROGRAM_NAME for your Language selection to fully take "
                      "effect."),
        &Window);
}
