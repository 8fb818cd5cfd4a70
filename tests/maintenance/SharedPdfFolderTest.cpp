/*
 * Checks the shared folder for order PDFs against real files in a temporary folder: making the
 * folder, saving a test PDF into it and copying existing PDFs across. The functions under test
 * report success as a bool, which is compared with what is on disk and with the messages shown.
 * TestPdfSavedHook lets a test look at the PDF between its saving and its deletion, and TearDown
 * clears it. Answers to expected message boxes are queued in answerer_ before the call that shows
 * them.
 */
#include "core/uTarnwellShow.h"
#include "maintenance/uSharedPdfFolder.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

namespace {

const QString Aborted = "The Order PDF Transfer has been aborted.";

class SharedPdfFolderTest : public QuillmarkTest {
protected:
    void TearDown() override
    {
        // The hook outlives a test, while the lambdas put in it refer to that test's local
        // variables, so it has to be emptied before another test runs.
        TestPdfSavedHook = {};
        QuillmarkTest::TearDown();
    }

    // A folder of the test's own, made, with a trailing slash.
    QString Folder(const QString& Name) const
    {
        // mkpath also makes missing parents and succeeds if the folder exists. EXPECT is used
        // because ASSERT cannot return from a function that gives a value.
        EXPECT_TRUE(QDir().mkpath(TempPath(Name)));
        return TempPath(Name) + "/";
    }
};

TEST_F(SharedPdfFolderTest, MakesTheQuillmarkFolderInsideAnExistingDatabaseFolderOnly)
{
    const QString shared = Folder("shared");
    const QString withFile = Folder("withfile");
    // A plain file with the folder's name stops the folder from being made.
    WriteFile(withFile + "Quillmark", "not a folder");
    // The third case leaves off the trailing slash and must still give the same folder as the
    // first two.
    const struct {
        QString DatabaseFolder;
        bool Made;
        QString Expected;
    } cases[] = {
        {shared, true, shared + "Quillmark/"},
        {shared, true, shared + "Quillmark/"}, // already there
        {TempPath("shared"), true, shared + "Quillmark/"},
        {TempPath("missing/"), false, TempPath("missing/Quillmark/")},
        {withFile, false, withFile + "Quillmark/"},
    };
    for (const auto& c : cases) {
        // A starting value no case expects shows that the path is filled in on failure too.
        QString pdfFolder = "unset";
        EXPECT_EQ(CreateSharedPdfFolder(c.DatabaseFolder, pdfFolder), c.Made)
            << c.DatabaseFolder.toStdString();
        EXPECT_EQ(pdfFolder, c.Expected);
        // For withFile the path names a plain file, so the check asks for a folder and not for
        // mere existence.
        EXPECT_EQ(QFileInfo(pdfFolder).isDir(), c.Made) << c.DatabaseFolder.toStdString();
    }
    // The failed attempt must not have made the missing database folder on the way.
    EXPECT_FALSE(QFileInfo::exists(TempPath("missing")));
}

TEST_F(SharedPdfFolderTest, TestPdfIsAWholeA4PageWithItsTitleAndIsDeletedAfterwards)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "the poppler tools are not installed";
    const QString folder = Folder("shared/Quillmark");
    qint64 size = 0;
    QString text;
    QString pageSize;
    // Runs inside SaveTestPdf while the file still exists, so the findings are copied out for the
    // checks below. If it never ran, size would stay 0 and fail the size check.
    TestPdfSavedHook = [&](const QString& File) {
        EXPECT_EQ(File, folder + "TestPDF.pdf");
        size = QFileInfo(File).size();
        text = PdfToolOutput("pdftotext", {File, "-"});
        pageSize = PdfInfoField(File, "Page size");
    };
    EXPECT_TRUE(SaveTestPdf(folder));
    EXPECT_GE(size, 2048);
    // simplified() removes the line breaks and the form feed that pdftotext adds around the title.
    EXPECT_EQ(text.simplified(), "Quillmark Test Report");
    EXPECT_TRUE(pageSize.contains("(A4)")) << pageSize.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(SharedPdfFolderTest, TestPdfFailsWhereItCannotBeWritten)
{
    bool seen = false;
    TestPdfSavedHook = [&](const QString&) {
        seen = true;
    };
    EXPECT_FALSE(SaveTestPdf(TempPath("missing/Quillmark/")));
    EXPECT_FALSE(seen);

    // A folder of that name in the way: nothing is written, and nothing is taken for the PDF.
    const QString folder = Folder("blocked");
    // A folder cannot be opened for writing as a file, and a test for mere existence would wrongly
    // find it.
    ASSERT_TRUE(QDir().mkdir(folder + "TestPDF.pdf"));
    EXPECT_FALSE(SaveTestPdf(folder));
}

TEST_F(SharedPdfFolderTest, TransferCopiesMissingFilesOnlyAndKeepsWhatTheTargetHas)
{
    const QString source = Folder("local/PDF");
    const QString target = Folder("shared/Quillmark");
    WriteFile(source + "W-1-Invoice-1.pdf", "mine 1");
    WriteFile(source + "W-2-Invoice-1.pdf", "mine 2");
    // Has the name of a file one level up but sits in a subfolder, which the transfer must leave
    // alone.
    WriteFile(source + "Archive/W-1-Invoice-1.pdf", "archived");
    // The same name with different contents shows which of the two survives.
    WriteFile(target + "W-2-Invoice-1.pdf", "colleague's 2");

    EXPECT_TRUE(TransferOrderPdfs(source, target));

    EXPECT_EQ(ReadFile(target + "W-1-Invoice-1.pdf"), "mine 1");
    EXPECT_EQ(ReadFile(target + "W-2-Invoice-1.pdf"), "colleague's 2");
    // The originals stay where they were: the transfer copies and does not move.
    EXPECT_EQ(ReadFile(source + "W-1-Invoice-1.pdf"), "mine 1");
    EXPECT_EQ(ReadFile(source + "W-2-Invoice-1.pdf"), "mine 2");
    // AllEntries lists folders as well, so an Archive folder carried over would show up here.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"W-1-Invoice-1.pdf", "W-2-Invoice-1.pdf"}));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(SharedPdfFolderTest, TransferIntoTheSameFolderByALinkChangesNothing)
{
    const QString source = Folder("local/PDF");
    WriteFile(source + "W-1-Invoice-1.pdf", "mine 1");
    // The two paths differ as text but lead to one folder, so each source file already exists in
    // the target and must not be overwritten by itself.
    ASSERT_TRUE(QFile::link(TempPath("local/PDF"), TempPath("link")));

    EXPECT_TRUE(TransferOrderPdfs(source, TempPath("link/")));

    EXPECT_EQ(ReadFile(source + "W-1-Invoice-1.pdf"), "mine 1");
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 1);
}

TEST_F(SharedPdfFolderTest, TransferWithAMissingFolderIsAbortedWithItsMessage)
{
    const QString folder = Folder("there");
    const QString missing = TempPath("missing/");
    const QString message = "Quillmark was unable to locate the folders for the Order PDF "
                            "Transfer.\r\n\r\n" +
                            Aborted;
    const std::pair<QString, QString> cases[] = {
        {missing, folder}, {folder, missing}, {"", folder}};
    for (const auto& [source, target] : cases) {
        // Each call shows one message, so each round queues one answer.
        answerer_.Answer(mrOK);
        EXPECT_FALSE(TransferOrderPdfs(source, target));
    }
    EXPECT_EQ(answerer_.Shown(), QStringList(3, message));
    // A missing target is reported, not created.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SharedPdfFolderTest, CancellingTheProgressWindowAbortsTheTransfer)
{
    const QString source = Folder("local/PDF");
    const QString target = Folder("shared/Quillmark");
    for (int i = 1; i <= 3; ++i)
        WriteFile(source + QString("W-%1-Invoice-1.pdf").arg(i), "mine");
    QString title;
    // The transfer blocks this test, so the zero timer can fire only when events are processed
    // inside it. By then the progress window is up and can be found among the top-level windows.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible()) {
                title = progress->windowTitle();
                progress->cancel();
            }
    });
    // Cancelling leads to a message of its own, whose answer must be waiting before the transfer
    // starts.
    answerer_.Answer(mrOK);

    EXPECT_FALSE(TransferOrderPdfs(source, target));

    EXPECT_EQ(title, "Transferring Order PDF's - Please Wait...");
    EXPECT_EQ(answerer_.Shown(),
              QStringList("Quillmark encountered an error while Transferring the Order PDF's."
                          "\r\n\r\n" +
                          Aborted));
    // How many files were copied before the cancel is left open; the transfer just must not have
    // finished all three.
    EXPECT_LT(QDir(target).entryList(QDir::Files).size(), 3);
}

} // namespace
