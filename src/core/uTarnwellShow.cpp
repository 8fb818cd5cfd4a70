/*
 * Shows the program's messages, forms and help. ShowMessageDialog and ShowModalForm both count
 * themselves in a TModalFormScope while they run, and ModalFormOpen reads that count.
 * CreateFormReported gives null on failure and the show functions accept null, so a form that
 * cannot be made or shown ends in a message and a result of 0.
 */
#include "uTarnwellShow.h"

#include "DesktopFiles.h"
#include "HelpViewer.h"
#include "ModalHost.h"
#include "TaskDialog.h"
#include "UserFolders.h"
#include "uTarnwellShowForm.h"
#include "uTranslate.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {
const QString MakerWebSite = "https://quillmark.example/";
const QString HelpFileName = "TarnwellQuillmark.html";

// A count rather than a flag, because modal windows nest: a message over a form takes it from 1 to
// 2 and back to 1, and ModalFormOpen stays true for the form.
int& ModalFormDepth()
{
    static int depth = 0;
    return depth;
}

// Forms and messages without an owner of their own belong to the main window.
QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

void OpenFooterLink(const QString& target)
{
    // Only web addresses reach OpenUrl; a link with another scheme gets the same warning as a
    // browser that does not start.
    const QUrl url(target);
    const bool isWebSite = url.scheme() == "http" || url.scheme() == "https";
    if (!isWebSite || !DesktopFiles::OpenUrl(url))
        ShowMessageDialog(
            TranslateText("Unable to start web browser. Please ensure it is correctly setup."),
            miWarning, mbOK);
}

TaskDialog::Icon TaskIcon(int Icon)
{
    // A number that names no icon shows none.
    return Icon >= miNone && Icon <= miShield ? TaskDialog::Icon(Icon) : TaskDialog::Icon::None;
}

void ReportFormError(const char* Text)
{
    ShowMessageBox(TranslateText(Text), MainWindow());
}

// A dialog without a default makes its first auto-default button the default, and Help
// usually comes first: Enter would open the help instead of doing the dialog's work.
void KeepEnterOffHelp(QDialog& Form)
{
    // The object name finds the button whatever its caption; the text finds one with another name,
    // provided its caption is already translated.
    const QString help = TranslateText("&Help");
    for (QPushButton* button : Form.findChildren<QPushButton*>()) {
        if (button->objectName() == QLatin1String("btnHelp") || button->text() == help) {
            button->setDefault(false);
            button->setAutoDefault(false);
        }
    }
}
} // namespace

int ShowMessageDialog(const QString& Text, int Icon, int Buttons, QWidget* Owner)
{
    TaskDialog dialog(Owner ? Owner : MainWindow());
    const QString productName = TranslateText("PROGRAM_NAME");
    dialog.setWindowTitle(productName);
    dialog.setInstruction(productName);
    dialog.setContent(Text);
    dialog.setFooter(
        TranslateText(QString("<a href=\"%1\">PROGRAM_NAME by Pellory Ltd</a>").arg(MakerWebSite)));
    dialog.setLinkHandler(OpenFooterLink);
    dialog.setIcon(TaskIcon(Icon));
    dialog.setButtons(Buttons);
    // Timers that reload the orders wait while a message is open, as they do for forms.
    TModalFormScope modal;
    return ModalHost::ExecModal(dialog);
}

void OpenEmailClient(const QString& Address, QWidget* Owner)
{
    if (!DesktopFiles::OpenUrl(DesktopFiles::MailToUrl(Address)))
        ShowMessageDialog(
            TranslateText("Unable to start email client. Please ensure it is correctly setup."),
            miWarning, mbOK, Owner);
}

void ShowMessageBox(const QString& Text, QWidget* Owner)
{
    ShowMessageDialog(Text, miNoIcon, mbOK, Owner);
}

bool ModalFormOpen()
{
    return ModalFormDepth() > 0;
}

TModalFormScope::TModalFormScope()
{
    ++ModalFormDepth();
}

TModalFormScope::~TModalFormScope()
{
    --ModalFormDepth();
}

// A null from create and an exception end alike: the user gets the message and the caller gets
// null, which the show functions take.
QDialog* CreateFormReported(const std::function<QDialog*()>& create)
{
    try {
        if (QDialog* form = create())
            return form;
    } catch (...) {
    }
    ReportFormError("An error occurred while creating the Form.");
    return nullptr;
}

int ShowModalForm(QDialog* Form)
{
    if (!Form) {
        ReportFormError("An error occurred while displaying the Form.");
        return 0;
    }
    try {
        KeepEnterOffHelp(*Form);
        // Lives inside the try, so an exception lowers the count again before the message below is
        // shown. The form is not freed here.
        TModalFormScope modal;
        return ModalHost::ExecModal(*Form);
    } catch (...) {
        ReportFormError("An error occurred while displaying the Form.");
        return 0;
    }
}

int ShowModalAndFreeForm(QDialog*& Form)
{
    if (!Form) {
        ReportFormError("An error occurred while displaying the Form.");
        return 0;
    }
    // Closing its owner while it is shown frees the form too.
    const QPointer<QDialog> form(Form);
    // The caller's variable is emptied before the form is shown, so code running meanwhile cannot
    // reach the form through it or free it a second time.
    Form = nullptr;
    const int result = ShowModalForm(form);
    // The pointer is null if the form has gone with its owner, and deleting null does nothing.
    delete form.data();
    return result;
}

QString HelpFilePath()
{
    // The name is appended as it is, so the folder has to end in a separator.
    return UserFolders::ProgramFolder() + HelpFileName;
}

void ShowHelpFile(QWidget* Form)
{
    const QString helpFile = HelpFilePath();
    if (!QFileInfo::exists(helpFile)) {
        ShowMessageBox(TranslateText("Cannot find PROGRAM_NAME Help File") + " - " + HelpFileName,
                       Form);
        return;
    }
    HelpViewer::CloseAll();
    if (!HelpViewer::Show(helpFile, Form))
        ShowMessageBox(TranslateText("Error opening help file.  Please ensure that you have "
                                     "the HTML Help library installed."),
                       Form);
}

bool ConfirmReplaceFile(const QString& FileName, QWidget* Owner)
{
    // A file that does not exist needs no question and gives true. Otherwise only mrYes does, so
    // an answer of any other kind keeps the file. The name goes in after translation, so a
    // translated text must keep its %1.
    return !QFileInfo::exists(FileName) ||
           ShowMessageDialog(TranslateText("%1 already exists.\n\nDo you want to replace it?")
                                 .arg(QFileInfo(FileName).fileName()),
                             miQuestion, mbYesNo, Owner) == mrYes;
}

void ShowTimedMessage(const QString& Text, int Interval, QWidget* Owner)
{
    CreateFormSafe(frmTarnwellShow, Owner);
    if (!frmTarnwellShow)
        return;
    frmTarnwellShow->SetText(Text);
    // Set before the form is shown, because the modal call returns only once the form has closed.
    frmTarnwellShow->StartAutoClose(Interval);
    ShowModalAndFree(frmTarnwellShow);
}

void PaintFormWhite(QWidget* Form)
{
    // A child widget paints no background of its own without this, and the white would not show.
    // Changing a copy of the form's palette keeps its other colours.
    Form->setAutoFillBackground(true);
    QPalette white = Form->palette();
    white.setColor(QPalette::Window, Qt::white);
    Form->setPalette(white);
}

// Takes the window title as it is now, so the title has to be set and translated before. The label
// belongs to Form, which frees it.
QLabel* NewFormHeading(QWidget* Form)
{
    auto* heading = new QLabel(Form->windowTitle(), Form);
    heading->setObjectName("lblTitle");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    return heading;
}
