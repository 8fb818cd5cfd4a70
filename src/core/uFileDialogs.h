#pragma once

#include <optional>
#include <QString>

class QFileDialog;

// The kinds of file the file dialogs keep apart: while the program runs, each kind's dialog
// starts in the folder last chosen for that kind.
enum class TFileKind {
    ActDatabase,
    ArchivedDatabase,
    Attachment,
    AuditExport,
    BackupFolder,
    CommaSeparatedImport,
    CompanyLogo,
    PdfFolder,
    QuickBooksExport,
    SavedReport,
    SharedFolder,
};

// Where a file dialog starts.
struct TFileDialogStart {
    TFileKind Kind;
    // The file or folder the dialog is to change (an option's value): shown first whenever
    // its folder exists, whatever was chosen before.
    QString Current = {};
    // Where files of the kind are kept until the user chooses another folder; the data
    // folder when it is empty or gone.
    QString Usual = {};
    // The name offered for a new file, in the start folder.
    QString FileName = {};
};

// Shows Dialog modally, started as Start says, and gives the file or folder chosen; nothing
// when the user cancels. The folder of the choice (a chosen folder itself) becomes the kind's.
std::optional<QString> AskFileName(QFileDialog& Dialog, const TFileDialogStart& Start);

// Every kind starts again as at the program's start.
void ForgetChosenFolders();
