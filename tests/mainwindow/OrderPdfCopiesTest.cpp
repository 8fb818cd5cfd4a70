/*
 * Saves an order's documents as numbered PDF copies in temporary folders and checks the names,
 * contents and messages, as well as which files move to the archive. SetUp fills the settings;
 * Save passes them to SaveOrderPdf with the document layouts and an order, and RunArchive calls
 * the separate archive command. The results are read back from PdfFolder and its Archive subfolder
 * through FilesIn. PdfFolder is a global that some tests point elsewhere before they call the
 * code. Messages go to answerer_, which needs an answer queued before the call that shows one.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "DocumentTestOrders.h"
#include "mainwindow/uOrderPdfCopies.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"
#include "reports/uEmailDocuments.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Saving the PDF copies of an order's documents, and archiving the PDF folder.
namespace {

const QString OrderBase = "W-00012-03-Mar-2025-Oak & Elm Ltd";
const QString QuoteBase = "Q-00007-20-Feb-2025-Oak & Elm Ltd";
const QString Archived = "The old Quotation and Customer Order PDF's have been Archived.";

class OrderPdfCopiesTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
    }

    bool Save(const TOrder& Order) { return SaveOrderPdf(settings_, documents_, Order); }

    static QString ArchiveFolder() { return PdfFolder + "Archive/"; }

    // The file names of Folder, sorted.
    static QStringList FilesIn(const QString& Folder)
    {
        // Hidden files are listed as well, so a name that starts with a dot counts; subfolders
        // such as Archive do not appear. A folder that does not exist gives an empty list. The
        // sort is case-sensitive, so an expected list with mixed case has to be sorted the same
        // way.
        QStringList names = QDir(Folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // The copies numbered Number of an order's three documents, sorted as FilesIn sorts.
    static QStringList OrderCopies(int Number)
    {
        QStringList names;
        for (const char* title : {"Customer Order", "Invoice", "Packing List"})
            names << OrderBase + "-" + title + "-" + QString::number(Number) + ".pdf";
        return names;
    }

    static void ExpectWholeCopies(const QStringList& Names)
    {
        // QFileInfo reports a size of 0 for a file that does not exist, so a copy that was never
        // written fails here just like one cut short.
        for (const QString& name : Names)
            EXPECT_GE(QFileInfo(PdfFolder + name).size(), 2048) << name.toStdString();
    }

    void RunArchive(const TOrderList& Orders)
    {
        answerer_.Answer(mrOK);
        ArchiveOrderPdfs(settings_, Orders);
        // value() gives an empty string for the index -1 when nothing was shown, so a command that
        // stays silent fails the comparison, whereas last() may not be called on an empty list.
        EXPECT_EQ(answerer_.Shown().value(answerer_.Shown().size() - 1), Archived);
    }

    // Declared before documents_, which is constructed from it: members are initialised in the
    // order of their declaration. The settings are filled later, in SetUp.
    TSettings settings_;
    TOrderDocuments documents_{settings_};
};

// The first save finds nothing to archive and writes the three copies numbered 1. The second moves
// them to the archive and writes number 2, so the folder holds one copy of each document at a
// time, and neither save shows a message.
TEST_F(OrderPdfCopiesTest, EverySaveArchivesTheCopiesAndWritesTheNextNumber)
{
    const auto order = MakeDocumentOrder();
    ASSERT_TRUE(Save(*order));
    EXPECT_EQ(FilesIn(PdfFolder), OrderCopies(1));
    ExpectWholeCopies(OrderCopies(1));
    EXPECT_TRUE(FilesIn(ArchiveFolder()).isEmpty());

    ASSERT_TRUE(Save(*order));
    EXPECT_EQ(FilesIn(PdfFolder), OrderCopies(2));
    ExpectWholeCopies(OrderCopies(2));
    EXPECT_EQ(FilesIn(ArchiveFolder()), OrderCopies(1));
    EXPECT_TRUE(answerer_.Shown().isEmpty());
    // The save lets go of the order; the inputs stay as the invoice set them.
    TOrderDocumentLayout& layout = documents_.Chosen();
    EXPECT_EQ(layout.Order, nullptr);
    EXPECT_EQ(layout.PdfFileName, OrderBase + "-Invoice-2.pdf");
    EXPECT_TRUE(layout.PrintInvoiceDate);
}

// The archive holds copies 1, 2 and 4; the folder an older copy 4 of its own, which the
// archive's copy 4 keeps from moving.
TEST_F(OrderPdfCopiesTest, TheNextCopyFillsTheArchivesGapAndNoArchivedCopyIsReplaced)
{
    const QString invoice = OrderBase + "-Invoice-";
    // The contents tell the files apart later: the two versions of copy 4 share a name, and only
    // the text shows that neither has replaced the other.
    for (const char* number : {"1", "2", "4"})
        WriteFile(ArchiveFolder() + invoice + number + ".pdf", "archived");
    WriteFile(PdfFolder + invoice + "4.pdf", "current");
    // Another letter case is the same copy, and it moves.
    WriteFile(PdfFolder + (OrderBase + "-Packing List-1.pdf").toUpper(), "current");

    ASSERT_TRUE(Save(*MakeDocumentOrder()));
    // The customer order has no earlier copy and starts at 1. For the invoice the archive holds 1,
    // 2 and 4, so 3 is the first free number, and the folder's own copy 4 stays beside it. The
    // packing list's copy 1 has moved to the archive, so the next one is 2.
    EXPECT_EQ(FilesIn(PdfFolder),
              QStringList({OrderBase + "-Customer Order-1.pdf", invoice + "3.pdf",
                           invoice + "4.pdf", OrderBase + "-Packing List-2.pdf"}));
    EXPECT_EQ(ReadFile(PdfFolder + invoice + "4.pdf"), "current");
    EXPECT_EQ(ReadFile(ArchiveFolder() + invoice + "4.pdf"), "archived");
    EXPECT_TRUE(QFileInfo::exists(ArchiveFolder() + (OrderBase + "-Packing List-1.pdf").toUpper()));
}

TEST_F(OrderPdfCopiesTest, AQuotationHasItsOneDocument)
{
    ASSERT_TRUE(Save(*MakeDocumentOrder({.Quote = true})));
    EXPECT_EQ(FilesIn(PdfFolder), QStringList{QuoteBase + "-Quotation-1.pdf"});
    ExpectWholeCopies(FilesIn(PdfFolder));
}

// With nothing to do the save still reports success, and it does not even create the PDF folder.
TEST_F(OrderPdfCopiesTest, NothingIsWrittenWhileAutomaticSavingIsOff)
{
    settings_.AutoSaveOrderPDF = false;
    EXPECT_TRUE(Save(*MakeDocumentOrder()));
    EXPECT_FALSE(QFileInfo::exists(PdfFolder));
    EXPECT_EQ(documents_.Chosen().Order, nullptr);
}

TEST_F(OrderPdfCopiesTest, AFolderThatCannotBeMadeStopsSavingAndArchiving)
{
    // A plain file stands where a folder is needed, so the folder cannot be made whatever rights
    // the user has: once as the parent of the PDF folder and once in the place of the archive
    // folder.
    WriteFile(TempPath("file"), "a file, not a folder");
    WriteFile(TempPath("pdf/Archive"), "a file, not a folder");
    const struct {
        QString pdfFolder;
        QString failed;
    } cases[] = {
        {TempPath("file/PDF/"), TempPath("file/PDF/")},
        {TempPath("pdf/"), TempPath("pdf/Archive/")},
        // Only the last level is made.
        {TempPath("absent/PDF/"), TempPath("absent/PDF/")},
    };
    const auto order = MakeDocumentOrder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdfFolder.toStdString());
        PdfFolder = c.pdfFolder;
        answerer_.Answer(mrOK);
        // A folder that cannot be made fails the whole save, whereas a single copy that cannot be
        // written is reported and the save still returns true.
        EXPECT_FALSE(Save(*order));
        EXPECT_EQ(answerer_.Shown().last(),
                  "Quillmark was unable to create the folder below while saving an Acrobat "
                  "PDF:\r\n\r\n" +
                      c.failed + "\r\n\r\nSaving an Acrobat PDF has been aborted.");
        answerer_.Answer(mrOK);
        ArchiveOrderPdfs(settings_, {});
        EXPECT_EQ(answerer_.Shown().last(),
                  "Quillmark was unable to create the folder below while archiving:\r\n\r\n" +
                      c.failed + "\r\n\r\nArchiving has been aborted.");
    }
    // The parent must not have been created on the way to the PDF folder.
    EXPECT_FALSE(QFileInfo::exists(TempPath("absent")));
    EXPECT_EQ(ReadFile(TempPath("file")), "a file, not a folder");
    EXPECT_EQ(FilesIn(TempPath("pdf")), QStringList{"Archive"});
}

// The whole message expected for one copy. With an empty Reason it also serves to get the part up
// to the path, which is then cut off at the first dash between spaces.
QString CopyFailure(const QString& Path, const QString& Reason)
{
    return "An error occurred while saving an Acrobat PDF to:\r\n\r\n" + Path + " - " + Reason +
           "\r\n\r\nIf your PDF Folder is on a shared network location, please ensure that "
           "your network is operating correctly.\r\n\r\nIt is recommended that if you "
           "experience problems you ensure that your PDF Folder is located on your local PC.";
}

// A folder in the way of the packing list: its message with the reason, and the other
// copies still come.
TEST_F(OrderPdfCopiesTest, ACopyThatCannotBeWrittenIsToldAndTheOthersAreWritten)
{
    const QString packingList = PdfFolder + OrderBase + "-Packing List-1.pdf";
    ASSERT_TRUE(QDir().mkpath(packingList));
    answerer_.Answer(mrOK);
    EXPECT_TRUE(Save(*MakeDocumentOrder()));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown()[0], CopyFailure(packingList, "Filename refers to a directory"));
    ExpectWholeCopies({OrderBase + "-Customer Order-1.pdf", OrderBase + "-Invoice-1.pdf"});
}

// Failures the file system gives whoever writes, root too: the message says which, also when
// a whole older file of that name is there.
TEST_F(OrderPdfCopiesTest, ACopyThatCannotBeWrittenIsToldWhy)
{
    WriteFile(TempPath("file"), "a file, not a folder");
    ASSERT_TRUE(QDir().mkpath(PdfFolder));
    // Replacing it takes a temporary name 7 bytes longer than a file name may be.
    const QString olderCopy = PdfFolder + QString(251, 'y') + ".pdf";
    // The older file is 4096 bytes long, so a check of size alone after a failed save would take
    // it for the new copy.
    WriteFile(olderCopy, QByteArray(4096, '%'));
    // The first path goes through a plain file as if it were a folder. The second name has 252 + 4
    // = 256 bytes, one more than a file name may have.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {TempPath("file/W-00012-Invoice-1.pdf"), "Not a directory"},
        {PdfFolder + QString(252, 'x') + ".pdf", "File name too long"},
    };
    const auto order = MakeDocumentOrder();
    const TOrderPdfDocument invoice = OrderPdfDocuments(*order, settings_).back();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // WriteOrderPdfCopy returns its message instead of showing it, and an empty text stands
        // for success.
        EXPECT_EQ(WriteOrderPdfCopy(documents_.Chosen(), *order, invoice, c.path),
                  CopyFailure(c.path, c.reason));
    }
    // The reason the save gives here differs between file systems; the older file never passes
    // for the copy.
    const QString overOlder = WriteOrderPdfCopy(documents_.Chosen(), *order, invoice, olderCopy);
    EXPECT_TRUE(overOlder.startsWith(CopyFailure(olderCopy, "").section(" - ", 0, 0) + " - "))
        << overOlder.toStdString();
    EXPECT_FALSE(overOlder.contains("File Size")) << overOlder.toStdString();
    EXPECT_EQ(ReadFile(olderCopy), QByteArray(4096, '%'));
    EXPECT_EQ(WriteOrderPdfCopy(documents_.Chosen(), *order, invoice, PdfFolder + "whole.pdf"), "");
}

// Replacing a file takes a temporary name on any file system; a long company's copy leaves
// room for it.
TEST_F(OrderPdfCopiesTest, ALongCompanysCopyIsSavedOverAnOlderFileOfItsName)
{
    auto order = MakeDocumentOrder();
    order->CompanyName = QString(255, 'O');
    const TOrderPdfDocument invoice = OrderPdfDocuments(*order, settings_).back();
    const QString path =
        PdfFolder +
        OrderPdfCopyName(OrderPdfBaseName(*order, invoice, settings_.FileDateFormat), "Invoice", 1);
    WriteFile(path, QByteArray(4096, 'o'));
    EXPECT_EQ(WriteOrderPdfCopy(documents_.Chosen(), *order, invoice, path), "");
    EXPECT_TRUE(ReadFile(path).startsWith("%PDF"));
}

// A company name as long as the customer window takes, in Latin letters or in CJK (three
// bytes a character): the copies' names fit a file name, and the summary, the mail and the
// archive find the copies that the saves wrote.
TEST_F(OrderPdfCopiesTest, ALongCompanyNamesCopiesAreSavedAndFound)
{
    // 6 characters repeated 15 times are 90, which at three bytes each make 270 bytes: few
    // characters, but still more than a file name can take.
    const QString cjk = QString::fromUtf16(u"\u6E2F\u7063\u97F3\u97FF\u8996\u807D").repeated(15);
    for (const QString& company : {QString(255, 'O'), cjk}) {
        SCOPED_TRACE(company.size());
        QDir(PdfFolder).removeRecursively();
        auto order = MakeDocumentOrder();
        order->CompanyName = company;
        // The archive command of the round before has already shown its message, so the list is
        // compared with its state before the saves and not with an empty one.
        const QStringList shown = answerer_.Shown();
        ASSERT_TRUE(Save(*order));
        ASSERT_TRUE(Save(*order));
        EXPECT_EQ(answerer_.Shown(), shown);
        EXPECT_EQ(FilesIn(ArchiveFolder()).size(), 3);

        const auto documents = OrderPdfDocuments(*order, settings_);
        QStringList found;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            const QString& title = documents[i].Title;
            const QString newest =
                FindLatestOrderPdf(*order, false, title, settings_.FileDateFormat, PdfFolder);
            const QString name = QFileInfo(newest).fileName();
            EXPECT_TRUE(name.startsWith("W-00012-03-Mar-2025-" + company.left(20)));
            EXPECT_TRUE(name.endsWith("-" + title + "-2.pdf")) << name.toStdString();
            // The limit counts bytes and not characters, so the name is measured in the encoding
            // in which the file system gets it.
            EXPECT_LE(QFile::encodeName(name).size(), 255);
            EXPECT_EQ(EmailDocumentName(*order, documents[i], i == 0, settings_, PdfFolder), name);
            found << name;
        }
        ExpectWholeCopies(found);
        found.sort();
        EXPECT_EQ(FilesIn(PdfFolder), found);

        TOrderList orders;
        // The list takes over the order, so order is null from here on and the checks that read it
        // stand above.
        orders.push_back(std::move(order));
        RunArchive(orders);
        EXPECT_EQ(FilesIn(PdfFolder), found);
    }
}

// Copies a long company's saves wrote while a name could take the whole 255 bytes: the next
// save archives them and numbers on; the archive command keeps the newest.
TEST_F(OrderPdfCopiesTest, CopiesSavedUnderTheWhole255BytesMoveAndNumberOn)
{
    auto order = MakeDocumentOrder();
    order->CompanyName = QString(255, 'O');
    // Fills the company part so that the name has exactly 255 characters, one byte each: for
    // invoice 1 the start takes 20 and the rest 14, which leaves 255 - 20 - 14 = 221 letters.
    const auto earlier = [](const QString& Title, int Number) {
        const QString rest = "-" + Title + "-" + QString::number(Number) + ".pdf";
        const QString start = "W-00012-03-Mar-2025-";
        return start + QString(255 - start.size() - rest.size(), 'O') + rest;
    };
    const QStringList titles = {"Customer Order", "Packing List", "Invoice"};
    for (const QString& title : titles) {
        WriteFile(ArchiveFolder() + earlier(title, 1), "%PDF");
        WriteFile(PdfFolder + earlier(title, 2), "%PDF");
    }
    // The list owns its orders, so it gets a second one with the same company, and order stays
    // usable for the save below.
    TOrderList orders;
    orders.push_back(MakeDocumentOrder());
    orders.back()->CompanyName = order->CompanyName;
    RunArchive(orders);
    EXPECT_EQ(FilesIn(PdfFolder).size(), 3);

    ASSERT_TRUE(Save(*order));
    QStringList archived;
    for (const QString& title : titles)
        archived << earlier(title, 1) << earlier(title, 2);
    archived.sort();
    EXPECT_EQ(FilesIn(ArchiveFolder()), archived);
    const QStringList saved = FilesIn(PdfFolder);
    ASSERT_EQ(saved.size(), 3);
    for (const QString& name : saved) {
        EXPECT_TRUE(name.endsWith("-3.pdf")) << name.toStdString();
        // 248 is 255 less the 7 bytes that a temporary name adds while an older file is being
        // replaced.
        EXPECT_LE(QFile::encodeName(name).size(), 248);
    }
}

TEST_F(OrderPdfCopiesTest, EachCopyPrintsItsOwnNameAndTheInvoiceItsNumber)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "the poppler tools are not installed";
    const auto order = MakeDocumentOrder();
    ASSERT_TRUE(Save(*order));
    ASSERT_TRUE(Save(*order));
    const QString invoice =
        PdfToolOutput("pdftotext", {"-layout", PdfFolder + OrderBase + "-Invoice-2.pdf", "-"});
    EXPECT_TRUE(invoice.contains(OrderBase + "-Invoice-2.pdf")) << invoice.toStdString();
    // The invoice number is the order number followed by the copy's number. The file name cannot
    // produce this match, because its order number is followed by the date, which starts with 03;
    // for the same reason the packing list must not contain it.
    EXPECT_TRUE(invoice.contains("W-00012-2")) << invoice.toStdString();
    const QString packingList =
        PdfToolOutput("pdftotext", {"-layout", PdfFolder + OrderBase + "-Packing List-2.pdf", "-"});
    EXPECT_TRUE(packingList.contains(OrderBase + "-Packing List-2.pdf"));
    EXPECT_FALSE(packingList.contains("W-00012-2"));
}

TEST_F(OrderPdfCopiesTest, ArchivingKeepsTheNewestCopyOfEachLoadedDocument)
{
    TOrderList orders;
    orders.push_back(MakeDocumentOrder()); // from quotation Q-00007
    orders.push_back(MakeDocumentOrder({.Quote = true}));
    orders.back()->QuoteNumber = "Q-00009";
    orders.push_back(MakeDocumentOrder());
    orders.back()->InternalOrderNo = "W-00013";
    orders.back()->CompanyName.clear(); // its copies cannot be told
    const QString order = OrderBase + "-";
    const QString quotation9 = QString(QuoteBase).replace("Q-00007", "Q-00009") + "-Quotation-";
    // The highest number of each document stays. Invoice 7 counts although its name is in lower
    // case, and it sends 1 and 5 to the archive. The copy of quotation Q-00007 stays because the
    // loaded order came from it. Copies of an order that is not loaded or has no company move, as
    // do files that are no copies.
    const QStringList kept = {order + "Customer Order-2.pdf", order + "Packing List-3.pdf",
                              (order + "Invoice-7.pdf").toLower(), QuoteBase + "-Quotation-2.pdf",
                              quotation9 + "1.pdf"};
    const QStringList archived = {order + "Customer Order-1.pdf",
                                  order + "Invoice-1.pdf",
                                  order + "Invoice-5.pdf",
                                  QuoteBase + "-Quotation-1.pdf",
                                  "W-00013-03-Mar-2025--Invoice-1.pdf",
                                  "W-00099-03-Mar-2025-Oak & Elm Ltd-Invoice-1.pdf",
                                  "scan.PDF",
                                  "notes.txt"};
    for (const QString& name : kept + archived)
        WriteFile(PdfFolder + name, "%PDF");
    // A folder whose name ends like a PDF: archiving moves files only, so it has to stay.
    ASSERT_TRUE(QDir().mkpath(PdfFolder + "Sub.pdf"));

    RunArchive(orders);
    QStringList expectedKept = kept;
    expectedKept.sort();
    EXPECT_EQ(FilesIn(PdfFolder), expectedKept);
    QStringList expectedArchived = archived;
    expectedArchived.sort();
    EXPECT_EQ(FilesIn(ArchiveFolder()), expectedArchived);
    EXPECT_TRUE(QFileInfo(PdfFolder + "Sub.pdf").isDir());
}

TEST_F(OrderPdfCopiesTest, ArchivingWithoutOrdersMovesEveryFileTheArchiveLacks)
{
    const QStringList files = {OrderBase + "-Invoice-3.pdf", "scan.pdf", "notes.txt"};
    for (const QString& name : files)
        WriteFile(PdfFolder + name, "current");
    WriteFile(ArchiveFolder() + "scan.pdf", "archived");
    ASSERT_TRUE(QDir().mkpath(PdfFolder + "Sub"));

    RunArchive({});
    // With no order loaded there is no newest copy to keep. scan.pdf stays only because the
    // archive already holds a file of that name.
    EXPECT_EQ(FilesIn(PdfFolder), QStringList{"scan.pdf"});
    EXPECT_EQ(ReadFile(ArchiveFolder() + "scan.pdf"), "archived");
    EXPECT_EQ(FilesIn(ArchiveFolder()).size(), 3);
    EXPECT_TRUE(QFileInfo(PdfFolder + "Sub").isDir());
}

TEST_F(OrderPdfCopiesTest, ArchivingLeavesTheProgramsOwnFiles)
{
    const QStringList programFiles = {"TarnwellQuillmark.mdb",
                                      "TarnwellQuillmark.mdb-journal",
                                      "TarnwellQuillmark.lck",
                                      "TarnwellQuillmark.dbu",
                                      ".TarnwellQuillmark.lck.123.9f.tmp",
                                      "TarnwellQuillmarkNo.ini",
                                      "TarnwellQuillmark-Backup.mdb",
                                      "ActivitiesList.tal",
                                      "ReportFooter.dat"};
    const struct {
        const char* what;
        QString pdfFolder;
        QString database;
    } cases[] = {
        {"the data folder", DataFolder, DataFolder + "TarnwellQuillmark.mdb"},
        {"the database's folder", TempPath("shared/"), TempPath("shared/Firm.sqlite")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdfFolder = c.pdfFolder;
        DatabaseLocation = c.database;
        QStringList own = programFiles;
        // The database may have a name of its own, as Firm.sqlite in the second case, and then it
        // and its journal have to stay too. In the first case both names are already in the list,
        // and a duplicate would make it longer than the folder's listing.
        own << QFileInfo(c.database).fileName() << QFileInfo(c.database).fileName() + "-journal";
        own.removeDuplicates();
        for (const QString& name : own)
            WriteFile(PdfFolder + name, "own");
        WriteFile(PdfFolder + OrderBase + "-Invoice-1.pdf", "%PDF");
        WriteFile(PdfFolder + "notes.txt", "moves");

        RunArchive({});
        own.sort();
        EXPECT_EQ(FilesIn(PdfFolder), own);
        // The invoice's copy and the unrelated text file are what moves, which shows that the
        // command did run in this folder.
        EXPECT_EQ(FilesIn(ArchiveFolder()),
                  QStringList({OrderBase + "-Invoice-1.pdf", "notes.txt"}));
    }
}

} // namespace
