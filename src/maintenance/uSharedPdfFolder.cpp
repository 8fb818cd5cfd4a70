#include "uSharedPdfFolder.h"

#include "core/FmxUtils.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "ReportExport.h"
#include "reports/uTestReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

std::function<void(const QString& File)> TestPdfSavedHook;

namespace {

// Smaller files are taken for a write that went wrong, as a whole page never is.
constexpr qint64 SmallestTestPdfSize = 2048;

QString WithSlash(const QString& Folder)
{
    return Folder.endsWith('/') ? Folder : Folder + '/';
}

void ShowTransferAborted(const char* Reason, QWidget* Owner)
{
    ShowMessageDialog(TranslateText(Reason) + "\r\n\r\n" +
                          TranslateText("The Order PDF Transfer has been aborted."),
                      miError, mbOK, Owner);
}

// A name in the target, even a link that leads nowhere, is somebody's file.
bool TargetTaken(const QString& Path)
{
    const QFileInfo target(Path);
    return target.exists() || target.isSymLink();
}

// Copies each file of Source that Target lacks; false on the first failure or a cancel.
bool CopyMissingFiles(const QString& Source, const QString& Target, QWidget* Owner)
{
    // Regular files and links to them: a pipe or a device in the folder is no PDF. One that
    // cannot be read fails the transfer rather than being left behind unnoticed.
    const QStringList names = QDir(Source).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QProgressDialog progress(Owner);
    progress.setWindowTitle(TranslateText("Transferring Order PDF's - Please Wait..."));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setRange(0, int(names.size()));
    progress.setValue(0);
    for (int i = 0; i < names.size(); ++i) {
        if (progress.wasCanceled())
            return false;
        const QString from = Source + names[i];
        const QString to = Target + names[i];
        if (!TargetTaken(to) && !CopyFileTo(from, to))
            return false;
        progress.setValue(i + 1);
    }
    return !progress.wasCanceled();
}

} // namespace

bool CreateSharedPdfFolder(const QString& DatabaseFolder, QString& PdfFolder)
{
    PdfFolder = WithSlash(DatabaseFolder) + "Quillmark/";
    if (DatabaseFolder.isEmpty() || !QFileInfo(DatabaseFolder).isDir())
        return false;
    // One level only: the database folder is there, and nothing above it is made.
    return QFileInfo(PdfFolder).isDir() || QDir().mkdir(PdfFolder);
}

bool SaveTestPdf(const QString& Folder)
{
    const QString file = WithSlash(Folder) + "TestPDF.pdf";
    TfrmTestReport form;
    // A file left by an earlier test must not pass for this one.
    const bool saved =
        ExportReport(PrepareReport(form.qrptTestReport), ReportFormat::Pdf, file).isEmpty() &&
        FileSizeOf(file) >= SmallestTestPdfSize;
    if (TestPdfSavedHook && QFileInfo::exists(file))
        TestPdfSavedHook(file);
    QFile::remove(file);
    return saved;
}

bool TransferOrderPdfs(const QString& Source, const QString& Target, QWidget* Owner)
{
    if (Source.isEmpty() || Target.isEmpty() || !QFileInfo(Source).isDir() ||
        !QFileInfo(Target).isDir()) {
        ShowTransferAborted("PROGRAM_NAME was unable to locate the folders for the Order PDF "
                            "Transfer.",
                            Owner);
        return false;
    }
    // Both names lead to one folder: every file is already where it should be.
    if (SameFile(Source, Target))
        return true;
    if (!CopyMissingFiles(WithSlash(Source), WithSlash(Target), Owner)) {
        ShowTransferAborted("PROGRAM_NAME encountered an error while Transferring the Order PDF's.",
                            Owner);
        return false;
    }
    return true;
}
