/*
 * Writes prepared reports to files in the export formats or prints them to PDF, then reads the
 * results back with the poppler tools, QTextDocument, QImage or plain searches. ExportReport and
 * PrintReportPages return an empty string on success and the reason otherwise, so the tests
 * compare with QString() before they read a file. Most tests use the fixture's listing of two
 * pages, whose fixed texts are looked for in each output. PDF checks are skipped where the tools
 * are not installed.
 */
#include "ReportExport.h"

#include "IsolatedText.h"
#include "PdfTools.h"
#include "Printers.h"
#include "QuillmarkTest.h"
#include "ReportRender.h"
#include "ReportTestReports.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// Written to HTML without escaping, this would lose its tags and show a bold word, so finding
// these exact characters proves the escaping.
const QString Plain = QStringLiteral("Fish & <b>Chips</b>");

} // namespace

class ReportExportTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // Nothing here needs a printer.
        Printers::SetDefaultPrinterNameForTesting(QString());
    }
    void TearDown() override
    {
        // nullopt takes the override away, while the empty name in SetUp is itself an override.
        // The setting is static, so leaving it would carry over into later tests.
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        QuillmarkTest::TearDown();
    }

    // The listing of 60 rows on two pages, with a cell that looks like markup.
    static PreparedReport TwoPages(const ReportPageSetup& setup = {})
    {
        TestListing listing({.rows = 60});
        listing.report.setup = setup;
        listing.report.titleBand.addText(QRectF(420, 0, 280, 20), Plain);
        return PrepareReport(listing.report);
    }

    void ExpectPdfHoldsTheListing(const QString& path, int pages)
    {
        // The last argument "-" sends the text to standard output, and -layout keeps the cells of
        // a row together on a line.
        const QString text = PdfToolOutput("pdftotext", {"-layout", path, "-"});
        // arg replaces both places of %1, so for two pages this looks for "Page 2 of 2", the
        // footer of the last page.
        for (const QString& expected : {QString("Row 1"), QString("Row 60"), QString("Total"),
                                        Plain, QString("Page %1 of %1").arg(pages)})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        EXPECT_EQ(PdfInfoField(path, "Pages").toInt(), pages);
    }
};

TEST_F(ReportExportTest, PdfHasTheTextsPaperTitleAndEmbeddedFonts)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 is 595.3.
    const struct {
        ReportPageSetup setup;
        QSizeF points;
    } cases[] = {
        {{}, {595.3, 841.9}},
        {{.orientation = ReportOrientation::Landscape}, {841.9, 595.3}},
        {{.paper = ReportPaper::Letter}, {612, 792}},
        {{.paper = ReportPaper::Letter, .orientation = ReportOrientation::Landscape}, {792, 612}},
    };
    for (const auto& c : cases) {
        const QString path = TempPath("listing.pdf");
        const PreparedReport report = TwoPages(c.setup);
        ASSERT_EQ(ExportReport(report, ReportFormat::Pdf, path), QString());
        ExpectPdfHoldsTheListing(path, report.pageCount());
        // The field reads like "595.3 x 841.9 pts", so the width is part 0 and the height part 2.
        const QStringList size = PdfInfoField(path, "Page size").split(' ');
        ASSERT_GE(size.size(), 3);
        EXPECT_NEAR(size[0].toDouble(), c.points.width(), 1);
        EXPECT_NEAR(size[2].toDouble(), c.points.height(), 1);
        EXPECT_EQ(PdfInfoField(path, "Title"), "Synthetic listing");
        EXPECT_EQ(PdfInfoField(path, "Creator"), "Quillmark");

        // Every font is embedded; the streams are compressed.
        const QStringList fonts = PdfToolOutput("pdffonts", {path}).split('\n', Qt::SkipEmptyParts);
        // pdffonts prints two heading lines first, so there must be more than two, and the fonts
        // start at index 2. In each row the first yes or no of the three tells whether the font is
        // embedded.
        ASSERT_GT(fonts.size(), 2);
        for (const QString& font : fonts.mid(2))
            EXPECT_TRUE(font.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d")))
                << font.toStdString();
        EXPECT_TRUE(ReadFile(path).contains("/FlateDecode"));
    }
}

TEST_F(ReportExportTest, PrintsToAPdfPrinterWithoutAPrinter)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString path = TempPath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    // With this format Qt writes the PDF itself, so no print system is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_EQ(PrintReportPages(TwoPages(), printer), QString());
    ExpectPdfHoldsTheListing(path, 2);

    // A range prints those pages only.
    const QString second = TempPath("second.pdf");
    printer.setOutputFileName(second);
    // The range counts from 1 and includes both ends, so 2, 2 prints one page.
    ASSERT_EQ(PrintReportPages(TwoPages(), printer, 2, 2), QString());
    const QString text = PdfToolOutput("pdftotext", {second, "-"});
    EXPECT_TRUE(text.contains("Row 60"));
    // The word boundary keeps "Row 1" from matching rows such as 10 or 19.
    EXPECT_FALSE(text.contains(QRegularExpression("\\bRow 1\\b")));
    EXPECT_EQ(PdfInfoField(second, "Pages").toInt(), 1);
}

TEST_F(ReportExportTest, PdfTextCopiesAsTheCharactersDrawn)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Its 山 and 小 share their glyphs with the Kangxi radicals ⼭ and ⼩, as in many CJK fonts.
    const QString cjkFont = QStringLiteral("IPAexGothic");
    if (!QFontDatabase::hasFamily(cjkFont))
        GTEST_SKIP() << "no CJK font that shares glyphs with the radicals (fonts-ipaexfont-gothic)";
    const QStringList names = {QString::fromUtf8("山田太郎"), QString::fromUtf8("王小明"),
                               QString::fromUtf8("محمد عبد الله")};
    Report report;
    report.fontFamily = cjkFont;
    report.titleBand.height = 30 * names.size();
    for (int i = 0; i < names.size(); ++i)
        report.titleBand.addText(QRectF(0, 30 * i, 400, 24), names[i], {.font = {.points = 14}});
    // There are no rows, so the names in the title band are the only texts.
    report.nextRow = [] {
        return false;
    };
    const PreparedReport prepared = PrepareReport(report);
    const QString exported = TempPath("exported.pdf");
    ASSERT_EQ(ExportReport(prepared, ReportFormat::Pdf, exported), QString());
    const QString printed = TempPath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_EQ(PrintReportPages(prepared, printer), QString());
    // Exporting and printing are separate calls, and both files must give the names in ordinary
    // characters.
    for (const QString& path : {exported, printed}) {
        const QString text = PdfTextAsMapped(path);
        for (const QString& name : names)
            EXPECT_TRUE(text.contains(name)) << name.toStdString() << " in " << text.toStdString();
    }
}

TEST_F(ReportExportTest, TextLikeFormatsOpenAndHoldTheTexts)
{
    const PreparedReport report = TwoPages();
    const QStringList texts = {"Row 1", "Row 60", "Total", "Page 1 of 2", "Page 2 of 2", Plain};
    for (const ReportFormat format :
         {ReportFormat::Html, ReportFormat::Excel, ReportFormat::Csv, ReportFormat::Text}) {
        const QString path = TempPath("listing.out");
        ASSERT_EQ(ExportReport(report, format, path), QString());
        QString shown = QString::fromUtf8(ReadFile(path));
        // The Excel file is read as HTML here too. QTextDocument turns the entities back into
        // characters, so the same texts can be looked for in all four formats.
        if (format == ReportFormat::Html || format == ReportFormat::Excel) {
            // The markup-like cell is escaped, so it reads back as its own characters.
            EXPECT_FALSE(shown.contains("<b>Chips")) << int(format);
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        for (const QString& text : texts)
            EXPECT_TRUE(shown.contains(text)) << int(format) << " " << text.toStdString();
    }

    // Rows come out in page order and one line each.
    const QStringList csv = QString::fromUtf8(ReportAsCsv(report)).split("\r\n");
    // On a list, contains compares whole entries, so the row has to be a line of its own with no
    // quotes or empty cells.
    EXPECT_TRUE(csv.contains("Row 60"));
    EXPECT_LT(csv.indexOf("Row 1"), csv.indexOf("Row 60"));
    // A form feed separates the pages, so two pages have one.
    EXPECT_EQ(QString::fromUtf8(ReportAsText(report)).count('\f'), 1);
}

TEST_F(ReportExportTest, OnlyHtmlKeepsTheMarksThatSetANameOff)
{
    TestListing listing({.rows = 1});
    const QString region = QString::fromUtf8("القاهرة");
    const QString drawn = Isolated(region) + ", " + Isolated("11511");
    listing.report.titleBand.addText(QRectF(420, 0, 280, 20), drawn);
    const PreparedReport report = PrepareReport(listing.report);
    const QString path = TempPath("listing.out");

    // A browser draws the marks invisibly, keeping the number after the name.
    ASSERT_EQ(ExportReport(report, ReportFormat::Html, path), QString());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(path)).contains(drawn));
    for (const ReportFormat format : {ReportFormat::Excel, ReportFormat::Csv, ReportFormat::Text}) {
        ASSERT_EQ(ExportReport(report, format, path), QString());
        const QString written = QString::fromUtf8(ReadFile(path));
        // Taking the marks out changes nothing only if there were none.
        EXPECT_EQ(WithoutIsolateMarks(written), written) << int(format);
        EXPECT_TRUE(written.contains(region + ", 11511")) << int(format);
    }
    ASSERT_EQ(ExportReport(report, ReportFormat::Rtf, path), QString());
    const QByteArray rtf = ReadFile(path);
    // RTF writes such characters as decimal numbers: 8296 is U+2068 and 8297 is U+2069, the marks
    // that open and close an isolated text.
    EXPECT_FALSE(rtf.contains("\\u8296") || rtf.contains("\\u8297"));
    EXPECT_TRUE(rtf.contains(", 11511}"));

    // In a PDF they are invisible, and a reader copying the line gets none of them.
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_EQ(ExportReport(report, ReportFormat::Pdf, path), QString());
    const QString copied = PdfToolOutput("pdftotext", {path, "-"});
    EXPECT_TRUE(copied.contains("11511"));
    EXPECT_EQ(WithoutIsolateMarks(copied), copied);
}

TEST_F(ReportExportTest, RtfIsOneBalancedDocumentWithAPageBreak)
{
    const QString path = TempPath("listing.rtf");
    ASSERT_EQ(ExportReport(TwoPages(), ReportFormat::Rtf, path), QString());
    const QByteArray rtf = ReadFile(path);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // A backslash takes the next character with it, so an escaped brace in a text does not
        // count towards the depth.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // The outermost group may close only at the very end, with at most one character after it.
        // Closing earlier would leave text outside the document.
        ASSERT_TRUE(depth > 0 || i >= rtf.size() - 2) << i;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(rtf.count("\\page\n"), 1);
    for (const char* text : {"Row 1}", "Row 60}", "Page 2 of 2}", "Fish & <b>Chips</b>}"})
        EXPECT_TRUE(rtf.contains(text)) << text;
    // Paper sizes are in twentieths of a point: 210 mm is 11906 and 297 mm is 16838.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
}

TEST_F(ReportExportTest, PngPagesAreWrittenOneFilePerPage)
{
    const QString path = TempPath("listing.png");
    ASSERT_EQ(ExportReport(TwoPages(), ReportFormat::Png, path), QString());
    // The first page keeps the given name, and later ones get their number before the extension.
    for (const QString& page : {path, TempPath("listing-2.png")}) {
        QImage image(page);
        ASSERT_FALSE(image.isNull()) << page.toStdString();
        // One pixel stands for one report unit, so A4 at 793.7 by 1122.5 is rounded to whole
        // pixels.
        EXPECT_EQ(image.size(), QSize(794, 1123));
        // Every second pixel in both directions is enough to tell a drawn page from a blank one.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << page.toStdString();
    }
    EXPECT_FALSE(QFile::exists(TempPath("listing-3.png")));
}

TEST_F(ReportExportTest, AnExportThatCannotWriteSaysWhyAndLeavesNothing)
{
    const PreparedReport report = TwoPages();
    for (const ReportFormatInfo& info : ReportExportFormats()) {
        const QString path = TempPath("missing/listing." + info.extension);
        const QString why = ExportReport(report, info.format, path);
        EXPECT_TRUE(why.contains(QDir::toNativeSeparators(path))) << why.toStdString();
        // The missing folder must not be created on the way to the failure.
        EXPECT_FALSE(QDir(TempPath("missing")).exists());
    }

    // Page 2 cannot be written: nothing is written, and an older page 1 stays whole.
    const QString path = TempPath("pages.png");
    WriteFile(path, "older");
    // A folder that has the name of page 2 stops that file from being written, while page 1 alone
    // could be. Page 1 must therefore not be replaced before page 2 is known to work.
    ASSERT_TRUE(QDir().mkpath(TempPath("pages-2.png")));
    EXPECT_FALSE(ExportReport(report, ReportFormat::Png, path).isEmpty());
    EXPECT_EQ(ReadFile(path), "older");
}

TEST(ReportExportFormatsTest, OfferedInTheSaveDialogsOrder)
{
    QStringList extensions;
    for (const ReportFormatInfo& info : ReportExportFormats())
        extensions << info.extension;
    // The list is compared in order, so a new or moved format has to be entered here at its place.
    EXPECT_EQ(extensions, QStringList({"pdf", "html", "csv", "txt", "xls", "rtf", "png"}));
}
