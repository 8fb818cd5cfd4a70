#pragma once

#include <exception>
#include <functional>
#include <QString>

class QDialog;
class QWidget;

// Icons of the message windows.
enum TMessageIcon : int {
    miNone = 0,
    miWarning = 1,
    miQuestion = 2,
    miError = 3,
    miInformation = 4,
    miNoIcon = 5,
    miShield = 6,
};

// Buttons of the message windows, a bit set.
enum TMessageButtons : int {
    mbOK = 1,
    mbYes = 2,
    mbNo = 4,
    mbCancel = 8,
    mbRetry = 16,
    mbClose = 32,
    mbYesNo = mbYes | mbNo,
};

// Modal results: what a message window or a form closed with.
enum TModalResult : int {
    mrNone = 0,
    mrOK = 1,
    mrCancel = 2,
    mrRetry = 4,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

// Shows Text (already translated by the caller) with an OK button.
void ShowMessageBox(const QString& Text, QWidget* Owner = nullptr);
// Shows Text with the icon and buttons given; returns the pressed button's result.
int ShowMessageDialog(const QString& Text, int Icon, int Buttons, QWidget* Owner = nullptr);

// True while a message window or a form shown through the helpers (or held by a
// TModalFormScope) is open. Nested windows keep it set until the outermost closes.
bool ModalFormOpen();

class TModalFormScope {
public:
    TModalFormScope();
    ~TModalFormScope();
    TModalFormScope(const TModalFormScope&) = delete;
    TModalFormScope& operator=(const TModalFormScope&) = delete;
};

// Creates a form through create; a failure shows "An error occurred while creating the
// Form." and gives nullptr.
QDialog* CreateFormReported(const std::function<QDialog*()>& create);
// Shows the form modally and frees it; Form becomes nullptr. A missing form or a failure
// while showing gives a message and 0.
int ShowModalAndFreeForm(QDialog*& Form);
// Shows the form modally and leaves it alive; the caller frees it. 0 when Form is missing
// or showing fails.
int ShowModalForm(QDialog* Form);

// Creates a FormClass owned by Owner into FormRef; on failure FormRef keeps its value.
template <typename FormClass> void CreateFormSafe(FormClass*& FormRef, QWidget* Owner)
{
    if (QDialog* form = CreateFormReported([Owner] { return new FormClass(Owner); }))
        FormRef = static_cast<FormClass*>(form);
}

template <typename FormClass> int ShowModalAndFree(FormClass*& FormRef)
{
    QDialog* form = FormRef;
    const int result = ShowModalAndFreeForm(form);
    FormRef = static_cast<FormClass*>(form);
    return result;
}

// Creates a FormClass without owner into FormRef and shows it modally. The form stays
// alive: the caller frees it. 0 when creating or showing fails.
template <typename FormClass> int CreateAndShowModal(FormClass*& FormRef)
{
    QDialog* form = CreateFormReported([] { return new FormClass(nullptr); });
    if (!form)
        return 0;
    FormRef = static_cast<FormClass*>(form);
    return ShowModalForm(form);
}

// Opens the help pages beside the program; a missing help file gives a message owned by Form.
void ShowHelpFile(QWidget* Form);
// The help pages' main file.
QString HelpFilePath();

// Shows Text in the notice window, which closes itself after Interval milliseconds.
void ShowTimedMessage(const QString& Text, int Interval, QWidget* Owner = nullptr);
