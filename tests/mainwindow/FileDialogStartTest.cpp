/*
 * Checks the folder and file name that the program's file dialogs offer on opening. NoteFileDialog
 * queues an answer for the next dialog, which records the offer in offered_ and then cancels or
 * chooses a file; Offered and StartFolder wrap that around one command and hand back the record.
 * An answer has to be queued before the command that opens the dialog. The first test runs a table
 * of commands on fresh settings, and the second makes choices first and then looks at where later
 * dialogs start.
 */
#include "catalogue/uActDatabaseLogin.h"
#include "catalogue/uDuplicateContactFound.h"
#include "catalogue/uImportFromACT.h"
#include "catalogue/uProductsImport.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "FakeActDatabase.h"
#include "maintenance/uArchiveDatabase.h"
#include "maintenance/uAuditLog.h"
#include "maintenance/uFeatureRequest.h"
#include "maintenance/uNewOptions.h"
#include "maintenance/uTeamWorkingWizard.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uMailAttachments.h"
#include "ReportTestReports.h"
#include "SharedMainWindowFixture.h"

#include <functional>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

// Where the file dialogs start: among the user's files (the data folder, or the folder the
// user last chose for that kind of file), never at the root or at a Windows drive.
namespace {

// What a file dialog showed when it opened.
struct TOffered {
    // Absolute path. It stays empty when no file dialog came up, which the tests then see as a
    // wrong folder.
    QString Folder;
    QString File; // the file name offered in Folder; empty for none
};

class FileDialogStartTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        // The order has to be stored before the window starts and loads its orders, because the
        // first test selects it through window_->Orders. Its number is also what the QuickBooks
        // export is expected to offer as a file name.
        AddTestOrder(AddTestCustomer("Ann Oak", "Oak Ltd"), {{"InternalOrderNo", "W-00001"}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    // The next window is a file dialog: what it offers is kept in offered_, and it is
    // cancelled, or answered with Choice.
    void NoteFileDialog(const QString& Choice = {})
    {
        // Choice is captured by value because the handler runs only when a dialog opens, after
        // this method has returned and its default argument is gone.
        answerer_.AnswerWith([this, Choice](QDialog& Dialog) {
            auto* files = qobject_cast<QFileDialog*>(&Dialog);
            // Another kind of dialog fails the test but is still answered, so the command can
            // finish and the remaining checks can run.
            if (!files) {
                ADD_FAILURE() << "not a file dialog: " << Dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            // value(0) gives an empty string for an empty list, where indexing would be out of
            // range.
            const QString selected = files->selectedFiles().value(0);
            // With no name offered, QFileDialog reports the current folder itself as the
            // selection. A selection that is a folder is therefore recorded as no file.
            offered_ = {files->directory().absolutePath(),
                        QFileInfo(selected).isDir() ? QString() : selected};
            if (Choice.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(Choice);
            return int(QDialog::Accepted);
        });
    }

    // Runs Open, whose file dialog is cancelled; what it offered.
    TOffered Offered(const std::function<void()>& Open)
    {
        // Clearing the last record keeps a command that opens no dialog from passing on the folder
        // of the command before it.
        offered_ = {};
        NoteFileDialog();
        Open();
        return offered_;
    }

    // The folder the file dialog of Open starts in.
    std::string StartFolder(const std::function<void()>& Open)
    {
        return Offered(Open).Folder.toStdString();
    }

    // True for Folder itself and for what lies below it. The added slash makes the match end at a
    // whole name: with the folder /tmp/data, /tmp/data/x is inside and /tmp/data2 is not.
    static bool Inside(const QString& Path, const QString& Folder)
    {
        const QString folder = QDir(Folder).absolutePath();
        return Path == folder || Path.startsWith(folder + "/");
    }

    // The list widget and the file names exist only for this call. What matters to the tests is
    // the dialog and the folder remembered from it.
    void AddAttachment()
    {
        QListWidget list;
        QStringList files;
        AddAttachedFile(list, files, window_.get());
    }
    void ExportAuditLog()
    {
        TfrmAuditLog log(Db());
        log.btnExportAuditLog->click();
    }
    void ChooseArchiveFile()
    {
        TfrmArchiveDatabase archive({*window_, [](std::vector<std::unique_ptr<TOrder>>&) {
                                         return true;
                                     }});
        // The handlers are called directly, in the order the user would set them off: the form
        // shows, then the location button is clicked.
        archive.FormShow();
        archive.sbtnArchiveDatabaseLocationClick();
    }
    void SaveReport()
    {
        // The listing is declared before the preview so that its report outlives the preview
        // showing it.
        TestListing listing(TestListing::Options{.rows = 2});
        TCustomQRPreview preview(listing.report, {.Maximized = false});
        preview.tbiSaveToPDFClick();
    }

    // Every command that asks for a file or a folder, as the user reaches it.
    struct TCommand {
        const char* Command;
        // Takes the fixture as an argument because Commands is static and its lambdas have no
        // object to capture.
        std::function<void(FileDialogStartTest&)> Open;
        const char* File; // the name offered; empty for none
    };
    // A new command that asks for a file belongs in this table; the first test then covers it
    // without further code. Forms are built inside the lambdas, so they live only while their own
    // command runs.
    static std::vector<TCommand> Commands()
    {
        return {
            {"Export Order to QuickBooks",
             [](FileDialogStartTest& Test) {
                 Test.window_->MenuItem("tbiExportOrderQuickbooks")->trigger();
             },
             "W-00001.iif"},
            {"Open Archived Database",
             [](FileDialogStartTest& Test) { Test.Run("tbiOpenArchivedDatabase"); }, ""},
            {"Archive Database: location",
             [](FileDialogStartTest& Test) { Test.ChooseArchiveFile(); },
             "Archive_Database_Feb_13_2026.mdb"},
            {"Export Audit Log", [](FileDialogStartTest& Test) { Test.ExportAuditLog(); },
             "AuditLogExport.txt"},
            {"Attach a File to E-mail", [](FileDialogStartTest& Test) { Test.AddAttachment(); },
             ""},
            {"Ideas: attach a file",
             [](FileDialogStartTest& Test) {
                 TfrmFeatureRequest idea(*Test.window_, 2, Test.Db());
                 idea.elsbAttachmentClick();
             },
             ""},
            {"Save Report to PDF", [](FileDialogStartTest& Test) { Test.SaveReport(); }, ""},
            {"Options: company logo",
             [](FileDialogStartTest& Test) {
                 TfrmNewOptions options(*Test.window_, *Test.window_);
                 options.FormShow();
                 options.btnCustomImagePathClick();
             },
             ""},
            {"Options: PDF folder",
             [](FileDialogStartTest& Test) {
                 TfrmNewOptions options(*Test.window_, *Test.window_);
                 options.FormShow();
                 options.sbtnPurchaseOrderFileDirectoryClick();
             },
             ""},
            {"Team Working: shared folder",
             [](FileDialogStartTest& Test) {
                 TfrmTeamWorkingWizard wizard(*Test.window_, *Test.window_, {});
                 wizard.txtDatabaseFolderNameDialogExecute();
             },
             ""},
            {"Import Products",
             [](FileDialogStartTest&) {
                 TfrmProductsImport import(nullptr);
                 import.btnBrowseImportFilename->click();
             },
             ""},
            {"Import from ACT!",
             [](FileDialogStartTest&) {
                 FakeActDatabase act;
                 TfrmActDatabaseLogin login;
                 TfrmDuplicateContactFound duplicate;
                 TfrmImportFromACT import(act.Automation(), login, duplicate);
                 import.ElSpeedButton1->click();
             },
             ""},
        };
    }

    TOffered offered_;
};

} // namespace

// Each command's dialog is cancelled, so no choice made for one entry can move the start folder of
// the next.
TEST_F(FileDialogStartTest, EveryDialogStartsAmongTheUsersFilesWithItsNameThere)
{
    SelectOrder(window_->Orders.front()->OrderID);
    for (const TCommand& c : Commands()) {
        SCOPED_TRACE(c.Command);
        const TOffered offered = Offered([this, &c] { c.Open(*this); });
        EXPECT_TRUE(Inside(offered.Folder, DataFolder)) << offered.Folder.toStdString();
        // Outside Windows a backslash is an ordinary character in a name, so a path built in the
        // Windows manner would pass as one odd file name. This check catches it.
        EXPECT_FALSE((offered.Folder + offered.File).contains('\\')) << offered.File.toStdString();
        EXPECT_EQ(QFileInfo(offered.File).fileName().toStdString(), c.File);
        // An offered name comes as a full path, and its folder must be the one the dialog shows.
        // Without a name there is nothing to compare.
        if (!offered.File.isEmpty()) {
            EXPECT_EQ(QFileInfo(offered.File).absolutePath(), offered.Folder);
        }
    }
}

// Choices are made for three kinds of file first. After that the dialogs are only opened and
// cancelled, and the repeated checks also show that cancelling leaves the remembered folder alone.
TEST_F(FileDialogStartTest, TheNextDialogOfAKindStartsWhereTheUserLastChose)
{
    const QString letters = TempPath("letters");
    const QString reports = TempPath("reports");
    const QString archives = TempPath("old years");
    for (const QString& folder : {letters, reports, archives})
        ASSERT_TRUE(QDir().mkpath(folder));
    // The attachment is an existing file, whereas March.pdf and 2025.mdb below are names the test
    // does not create beforehand.
    WriteFile(letters + "/plan.txt", "plan");

    NoteFileDialog(letters + "/plan.txt");
    AddAttachment();
    // Saving brings up two windows, so two answers are queued in the order they are needed: the
    // file dialog's first, then the one for the message after it.
    NoteFileDialog(reports + "/March.pdf");
    answerer_.Answer(mrOK); // saved
    SaveReport();
    NoteFileDialog(archives + "/2025.mdb");
    ChooseArchiveFile();

    EXPECT_EQ(StartFolder([this] { AddAttachment(); }), letters.toStdString());
    // The idea's attachment is a file to attach as well.
    EXPECT_EQ(StartFolder([this] {
                  TfrmFeatureRequest idea(*window_, 2, Db());
                  idea.elsbAttachmentClick();
              }),
              letters.toStdString());
    EXPECT_EQ(StartFolder([this] { SaveReport(); }), reports.toStdString());
    // The archive was chosen in the Archive Database form, yet opening an archive starts there
    // too: both commands share one remembered folder.
    EXPECT_EQ(StartFolder([this] { Run("tbiOpenArchivedDatabase"); }), archives.toStdString());
    // Another kind keeps its own start, and its own file name.
    const TOffered audit = Offered([this] { ExportAuditLog(); });
    EXPECT_EQ(audit.Folder.toStdString(), QDir(DataFolder).absolutePath().toStdString());
    EXPECT_EQ(QFileInfo(audit.File).fileName().toStdString(), "AuditLogExport.txt");

    // A folder that has gone is not offered.
    ASSERT_TRUE(QDir(letters).removeRecursively());
    // The start falls back to the data folder, as if nothing had been chosen for attachments.
    EXPECT_EQ(StartFolder([this] { AddAttachment(); }),
              QDir(DataFolder).absolutePath().toStdString());
}
