#pragma once

#include "TaskDialog.h"

#include <exception>
#include <functional>
#include <QString>

class QLabel;
class QWidget;

// The icons, buttons and modal results of the message windows by the names the system
// uses; the message window defines them.
inline constexpr int miNone = int(TaskDialog::Icon::None);
inline constexpr int miWarning = int(TaskDialog::Icon::Warning);
inline constexpr int miQuestion = int(TaskDialog::Icon::Question);
inline constexpr int miError = int(TaskDialog::Icon::Error);
inline constexpr int miInformation = int(TaskDialog::Icon::Information);
inline constexpr int miNoIcon = int(TaskDialog::Icon::Plain);
inline constexpr int miShield = int(TaskDialog::Icon::Shield);

// A bit set.
inline constexpr int mbOK = TaskDialog::Ok;
inline constexpr int mbYes = TaskDialog::Yes;
inline constexpr int mbNo = TaskDialog::No;
inline constexpr int mbCancel = TaskDialog::Cancel;
inline constexpr int mbRetry = TaskDialog::Retry;
inline constexpr int mbClose = TaskDialog::Close;
inline constexpr int mbYesNo = TaskDialog::YesNo;

// What a message window or a form closed with.
inline constexpr int mrNone = TaskDialog::NoneResult;
inline constexpr int mrOK = TaskDialog::OkResult;
inline constexpr int mrCancel = TaskDialog::CancelResult;
inline constexpr int mrRetry = TaskDialog::RetryResult;
inline constexpr int mrYes = TaskDialog::YesResult;
inline constexpr int mrNo = TaskDialog::NoResult;
inline constexpr int mrClose = TaskDialog::CloseResult;

// Shows Text (already translated by the caller) with an OK button.
void ShowMessageBox(const QString& Text, QWidget* Owner = nullptr);
// Shows Text with the icon and buttons given; returns the pressed button's result.
int ShowMessageDialog(const QString& Text, int Icon, int Buttons, QWidget* Owner = nullptr);
// Starts the user's mail program on a new mail to Address; says so when it cannot.
void OpenEmailClient(const QString& Address, QWidget* Owner);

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
// or showing fails. Its Help buttons never take Enter.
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

// Creates a FormClass without owner into FormRef, from Arguments and then the owner, and
// shows it modally. The form stays alive: the caller frees it. 0 when creating or showing
// fails.
template <typename FormClass, typename... TArguments>
int CreateAndShowModal(FormClass*& FormRef, TArguments&... Arguments)
{
    QDialog* form =
        CreateFormReported([&Arguments...] { return new FormClass(Arguments..., nullptr); });
    if (!form)
        return 0;
    FormRef = static_cast<FormClass*>(form);
    return ShowModalForm(form);
}

// Opens the help pages beside the program; a missing help file gives a message owned by Form.
void ShowHelpFile(QWidget* Form);
// The help pages' main file.
QString HelpFilePath();

// The white window every form of the program has.
void PaintFormWhite(QWidget* Form);
// The form's caption again as its heading "lblTitle", bold and two points larger.
QLabel* NewFormHeading(QWidget* Form);

// True when FileName does not exist yet, or the user agrees to replace it.
bool ConfirmReplaceFile(const QString& FileName, QWidget* Owner = nullptr);

// Shows Text in the notice window, which closes itself after Interval milliseconds.
void ShowTimedMessage(const QString& Text, int Interval, QWidget* Owner = nullptr);
