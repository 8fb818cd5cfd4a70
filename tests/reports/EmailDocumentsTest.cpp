/*
 * Checks which name a document takes in an order e-mail, where its PDF or zip is rendered, and
 * which picture becomes the mail's logo. The naming tests lay copies in PdfFolder, ask
 * EmailDocumentName for a name and compare it with one built on Base; the rendering tests let
 * TEmailFiles::RenderDocuments write the files. PdfFolder and settings_ feed both ways, so they
 * must be set before a name is asked for. A TEmailFiles object owns the mail's folder, whose files
 * can be read until it is destroyed.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "PdfTools.h"
#include "QuillmarkTest.h"
#include "reports/uEmailDocuments.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"

#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <unistd.h>

// The files an order e-mail carries: the documents' names, their rendering into the mail's
// own folder (zipped or not), and the logo as JPEG.
namespace {

class EmailDocumentsTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
        ASSERT_TRUE(QDir().mkpath(PdfFolder));
    }

    // Gives the part of a file name before title, number and extension. Document is a position in
    // the list from OrderPdfDocuments and is not range-checked: for an order 0 is the customer
    // order, 1 the packing list and 2 the invoice.
    QString Base(const TOrder& Order, int Document) const
    {
        return OrderPdfBaseName(Order, OrderPdfDocuments(Order, settings_)[std::size_t(Document)],
                                settings_.FileDateFormat);
    }

    // Every file below Folder with its size, so a test sees that nothing there changed.
    static QStringList FilesBelow(const QString& Folder)
    {
        QStringList files;
        QDirIterator it(Folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            files << file.filePath() + " " + QString::number(file.size());
        }
        // QDirIterator promises no order, so without sorting two listings of the same files could
        // differ.
        files.sort();
        return files;
    }

    // Copies of the document titled Title, of the given numbers, holding an older order.
    static void WriteCopies(const QString& Folder, const QString& BaseName, const QString& Title,
                            const QList<int>& Numbers)
    {
        for (const int number : Numbers)
            WriteFile(Folder + OrderPdfCopyName(BaseName, Title, number), "the order as it was");
    }

    // The names each document of Order takes in a mail, joined by "|".
    std::string MailedNames(const TOrder& Order) const
    {
        QStringList names;
        const std::vector<TOrderPdfDocument> documents = OrderPdfDocuments(Order, settings_);
        // The third argument is true for the first document alone, the one that may go by an older
        // name without a title, such as base-1.pdf.
        for (std::size_t i = 0; i < documents.size(); ++i)
            names << EmailDocumentName(Order, documents[i], i == 0, settings_, PdfFolder);
        return names.join('|').toStdString();
    }

    TSettings settings_;
};

TEST_F(EmailDocumentsTest, DocumentNamesFollowTheCopiesOfThePdfFolder)
{
    const auto order = MakeDocumentOrder();
    const auto quotation = MakeDocumentOrder({.Quote = true});
    const QString first = Base(*order, 0), quote = Base(*quotation, 0);
    // The files of a row are laid in PdfFolder before the name is asked for. Copies 1, 2 and 4
    // give 4, so a gap does not end the search. A packing list beside base-1.pdf still gets its
    // own copy 1, because untitled names belong to the first document.
    const struct {
        const char* what;
        const TOrder* order;
        int document;
        QStringList files;
        QString name;
    } cases[] = {
        {"no copy: the first document takes the older name", order.get(), 0, {}, first + "-1.pdf"},
        {"no copy: the packing list its copy 1", order.get(), 1, {}, first + "-Packing List-1.pdf"},
        {"no copy: the invoice its copy 1", order.get(), 2, {}, first + "-Invoice-1.pdf"},
        {"the highest copy",
         order.get(),
         0,
         {first + "-Customer Order-1.pdf", first + "-Customer Order-2.pdf",
          first + "-Customer Order-4.pdf"},
         first + "-Customer Order-4.pdf"},
        {"the run of older names",
         order.get(),
         0,
         {first + "-1.pdf", first + "-2.pdf"},
         first + "-2.pdf"},
        {"the packing list ignores older names",
         order.get(),
         1,
         {first + "-1.pdf"},
         first + "-Packing List-1.pdf"},
        {"a quotation with older names only",
         quotation.get(),
         0,
         {quote + "-1.pdf"},
         quote + "-1.pdf"},
        {"a quotation's copy",
         quotation.get(),
         0,
         {quote + "-Quotation-3.pdf"},
         quote + "-Quotation-3.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies from the previous case would change the next name. Where a row has no files the
        // folder stays missing, and the name must still come out with number 1.
        QDir(PdfFolder).removeRecursively();
        for (const QString& file : c.files)
            WriteFile(PdfFolder + file, "%PDF");
        const TOrderPdfDocument document =
            OrderPdfDocuments(*c.order, settings_)[std::size_t(c.document)];
        EXPECT_EQ(EmailDocumentName(*c.order, document, c.document == 0, settings_, PdfFolder),
                  c.name);
    }
}

// With no PDF folder to save copies in, the first document is named, and prints its name,
// as its saved copy would be.
TEST_F(EmailDocumentsTest, WithoutAWritablePdfFolderTheFirstDocumentKeepsItsTitle)
{
    WriteFile(TempPath("file"), "a file, not a folder");
    const auto order = MakeDocumentOrder();
    const auto quotation = MakeDocumentOrder({.Quote = true});
    TOrderDocuments documents(settings_);
    // Neither folder exists: the first would lie below a plain file, the second below a missing
    // parent. When just PdfFolder itself is missing, the first document of an order is base-1.pdf;
    // here the title comes in, as in base-Customer Order-1.pdf.
    for (const QString& folder : {TempPath("file/PDF/"), TempPath("absent/PDF/")}) {
        SCOPED_TRACE(folder.toStdString());
        PdfFolder = folder;
        EXPECT_EQ(EmailDocumentName(*quotation, OrderPdfDocuments(*quotation, settings_)[0], true,
                                    settings_, PdfFolder),
                  Base(*quotation, 0) + "-Quotation-1.pdf");
        TEmailFiles files;
        const std::optional<QStringList> rendered = files.RenderDocuments(
            *order, settings_, documents, {true, false, false}, false, nullptr);
        const QString name = Base(*order, 0) + "-Customer Order-1.pdf";
        ASSERT_TRUE(rendered.has_value());
        EXPECT_EQ(*rendered, QStringList{files.Folder() + name});
        EXPECT_EQ(documents.Chosen().PdfFileName, name);
    }
}

// While no copy can be saved, the copies left in the PDF folder hold the order as it was: each
// document takes the name a new copy would take, which no copy there or in the archive has.
TEST_F(EmailDocumentsTest, WhereTheArchiveCannotBeMadeNoDocumentTakesAnOlderCopysName)
{
    const auto order = MakeDocumentOrder();
    const QString base = Base(*order, 0);
    // A file by the name of the folder blocks its creation even for root, so no permissions need
    // changing here.
    WriteFile(PdfFolder + "Archive", "a file where the archive folder goes");
    WriteCopies(PdfFolder, base, "Customer Order", {1, 3});
    WriteCopies(PdfFolder, base, "Invoice", {3});
    // The lowest number without a copy is taken, not the one after the highest: customer order
    // copies 1 and 3 leave 2 free, invoice copy 3 leaves 1, and the packing list has no copy at
    // all.
    EXPECT_EQ(MailedNames(*order), (base + "-Customer Order-2.pdf|" + base +
                                    "-Packing List-1.pdf|" + base + "-Invoice-1.pdf")
                                       .toStdString());
}

// Root writes whatever the permissions say, so this runs as an ordinary user (scripts/test).
TEST_F(EmailDocumentsTest, WhereThePdfFolderCannotBeWrittenNoDocumentTakesAnOlderCopysName)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only folders";
    const auto order = MakeDocumentOrder();
    const QString base = Base(*order, 0);
    // Written while the folder still accepts files. Numbers 1 and 2 lie in the archive and 3 in
    // the folder, so both places must be searched to arrive at 4; the archive alone would give 3,
    // the folder alone 1.
    WriteCopies(PdfFolder + "Archive/", base, "Customer Order", {1, 2});
    WriteCopies(PdfFolder + "Archive/", base, "Invoice", {1, 2});
    WriteCopies(PdfFolder, base, "Customer Order", {3});
    WriteCopies(PdfFolder, base, "Invoice", {3});
    const QFileDevice::Permissions was = QFile::permissions(PdfFolder);
    // Read and execute still let the folder be listed and entered, so its copies can be counted,
    // but creating a file in it fails.
    ASSERT_TRUE(QFile::setPermissions(PdfFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A shared_ptr calls its deleter even for a null pointer, so this guard restores the
    // permissions when the test ends, also after a failed check. It must be declared after was,
    // which the deleter reads by reference.
    const std::shared_ptr<void> restore(nullptr,
                                        [&](void*) { QFile::setPermissions(PdfFolder, was); });
    EXPECT_EQ(MailedNames(*order), (base + "-Customer Order-4.pdf|" + base +
                                    "-Packing List-1.pdf|" + base + "-Invoice-4.pdf")
                                       .toStdString());
}

TEST_F(EmailDocumentsTest, DocumentsRenderIntoTheMailsOwnFolderOnly)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const auto order = MakeDocumentOrder();
    const QString base = Base(*order, 0);
    // With copy 2 saved, the mail's customer order must also be called copy 2, although it is
    // rendered afresh in the mail's folder.
    WriteFile(PdfFolder + base + "-Customer Order-2.pdf", "the saved copy");
    // Taken after the saved copy is written, otherwise that file itself would count as a change at
    // the end.
    const QStringList before = FilesBelow(DataFolder);
    TOrderDocuments documents(settings_);
    QString folder;
    {
        TEmailFiles files;
        ASSERT_TRUE(files.IsValid());
        folder = files.Folder();
        for (const bool zip : {false, true}) {
            SCOPED_TRACE(zip ? "zipped" : "PDFs");
            const std::optional<QStringList> rendered = files.RenderDocuments(
                *order, settings_, documents, {true, false, true}, zip, nullptr);
            ASSERT_TRUE(rendered.has_value());
            const QString extension = zip ? ".zip" : ".pdf";
            EXPECT_EQ(rendered->join('|').toStdString(),
                      (folder + base + "-Customer Order-2" + extension + "|" + folder + base +
                       "-Invoice-1" + extension)
                          .toStdString());
            for (const QString& path : *rendered)
                EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        }
        // The zipped pass ran last, yet the plain PDF is read here, so zipping must leave it in
        // the mail's folder.
        const QString invoice = folder + base + "-Invoice-1.pdf";
        EXPECT_EQ(PdfInfoField(invoice, "Pages"), "1");
        EXPECT_TRUE(PdfToolOutput("pdftotext", {invoice, "-"}).contains("Invoice"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(FilesBelow(DataFolder), before);
}

TEST_F(EmailDocumentsTest, LogoPartIsAlwaysJpeg)
{
    const QString blank = DataFolder + "Templates/images/BlankLogo.jpg";
    QImage white(40, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blank).absolutePath()));
    ASSERT_TRUE(white.save(blank, "JPEG"));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(TempPath("logo.bmp"), "BMP"));
    ASSERT_TRUE(red.save(TempPath("logo.png"), "PNG"));
    // The explicit format overrides the suffix, which gives JPEG bytes under a .png name: the logo
    // has to be judged by its content.
    ASSERT_TRUE(red.save(TempPath("logo-really-jpeg.png"), "JPEG"));
    WriteFile(TempPath("broken.png"), "not a picture");

    TEmailFiles files;
    const struct {
        const char* what;
        bool useCustom;
        QString custom;
        QString expected; // "converted" for a JPEG made in the mail's folder
    } cases[] = {
        {"no custom logo", false, TempPath("logo.bmp"), blank},
        {"custom logo missing", true, TempPath("gone.jpg"), blank},
        {"BMP converted", true, TempPath("logo.bmp"), "converted"},
        {"PNG converted", true, TempPath("logo.png"), "converted"},
        {"JPEG bytes sent as they are", true, TempPath("logo-really-jpeg.png"),
         TempPath("logo-really-jpeg.png")},
        {"unreadable custom logo: the blank one", true, TempPath("broken.png"), blank},
    };
    // LogoJpeg takes the settings at the call, so one TEmailFiles object serves the whole table
    // and both converted logos go into the same folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings_.UseCustomCompanyLogo = c.useCustom;
        settings_.CustomCompanyLogoPath = c.custom;
        const QString logo = files.LogoJpeg(settings_);
        if (c.expected != "converted") {
            EXPECT_EQ(logo, c.expected);
            continue;
        }
        EXPECT_TRUE(logo.startsWith(files.Folder())) << logo.toStdString();
        EXPECT_TRUE(ReadFile(logo).startsWith("\xFF\xD8\xFF"));
        const QImage read(logo);
        EXPECT_EQ(read.size(), red.size());
        // JPEG is lossy, so the red of the middle pixel of this 40 by 20 picture may fall a little
        // short of 255.
        EXPECT_GT(qRed(read.pixel(20, 10)), 200);
    }
}

} // namespace
