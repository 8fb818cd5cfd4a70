/*
 * Tests how the PDF copies of a quotation or an order are named, and how later code reads the
 * numbers back from those names. A base name of number, date and company goes into a copy name
 * together with a title and a copy number; an older form leaves the title out. Three rules then
 * read a folder or a list: one finds the newest copy in any letter case, one gives the name of the
 * current copy, and one picks the first free number. The fixture gives the tests a folder that
 * they refill for each set of files, so a result depends only on the names just written.
 */
#include "core/uClasses.h"
#include "core/uSettings.h"
#include "DateTimeUtils.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "reports/uOrderPdf.h"

#include <QDir>
#include <QFile>

// The names of the PDF copies and the three rules that number them.
namespace {

// GoogleTest builds a new fixture object for each test, so a setting or folder changed in one test
// does not reach the next.
class OrderPdfTest : public QuillmarkTest {
protected:
    // The base class is set up first. A failed assertion here ends the set-up, and GoogleTest then
    // skips the test body, so no test runs without its folder.
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        folder_ = TempPath("pdf/");
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    // Replaces the folder's contents instead of adding to them. Without the removal, copy 4 of one
    // table row would still be there for the next row and would win as the highest. All files get
    // the same content, since the cases differ in names alone.
    void MakeFiles(const QStringList& Names)
    {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        for (const QString& name : Names)
            WriteFile(folder_ + name, "%PDF");
    }

    // The base name of order W-00012 of 3 March 2025 for Oak & Elm Ltd.
    const QString base_ = "W-00012-03-Mar-2025-Oak & Elm Ltd";
    // Ends in "/", so a file name is appended to it directly; chopped(1) gives the same folder
    // without the slash.
    QString folder_;
    TSettings settings_;
};

// Characters such as / : * ? " < > | each become one "-", in the number, the company and the title
// alike. Replacements are not merged: company "A:B*C?" gives "A-B-C-", and the "-" before the
// title follows it, hence the double dash in the expected name.
TEST_F(OrderPdfTest, CopyNamesAreSafeForFiles)
{
    const TDateTime march3 = EncodeDate(2025, 3, 3);
    const struct {
        QString number;
        QString company;
        QString title;
        QString format;
        int copy;
        QString expected;
    } cases[] = {
        {"W-00012", "Oak/Elm Ltd", "Customer Order", "dd-mmm-yyyy", 1,
         "W-00012-03-Mar-2025-Oak-Elm Ltd-Customer Order-1.pdf"},
        {"W-00012", "Oak/Elm Ltd", "Invoice", "mmm-dd-yyyy", 12,
         "W-00012-Mar-03-2025-Oak-Elm Ltd-Invoice-12.pdf"},
        {"W/12:3", "A:B*C?", "Invoice / Final: \"2\"", "dd-mmm-yyyy", 2,
         "W-12-3-03-Mar-2025-A-B-C--Invoice - Final- -2--2.pdf"},
        {"Q-00003", "Acme", "<Quote>|", "dd-mmm-yyyy", 1000,
         "Q-00003-03-Mar-2025-Acme--Quote---1000.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const QString base = OrderPdfBaseName(c.number, march3, c.company, c.format);
        EXPECT_EQ(OrderPdfCopyName(base, c.title, c.copy), c.expected);
    }
    // The older form is the base and the number with no title between them, so it cannot tell
    // which of an order's documents it holds.
    EXPECT_EQ(OlderOrderPdfCopyName(
                  OrderPdfBaseName("Q-00003", EncodeDate(2025, 1, 5), "Acme", "dd-mmm-yyyy"), 2),
              "Q-00003-05-Jan-2025-Acme-2.pdf");
}

// A copy is written under its name and ".XXXXXX" first where the file system makes no
// unnamed temporary file (a share), so a name longer than 248 bytes cuts the company after a
// whole character, just enough for the rest to stay whole; a name that fits stays as it is.
TEST_F(OrderPdfTest, ALongCompanyGivesWaySoTheNameAndItsTemporaryNameFit)
{
    // "W-00012-03-Mar-2025-" and "-Invoice-1.pdf" leave the company 214 bytes.
    const QString cjk = QString::fromUtf16(u"\u6E2F\u7063\u97F3\u97FF\u8996\u807D").repeated(15);
    // Each of these characters takes 4 bytes in UTF-8 but two UTF-16 units in a QString. 214 bytes
    // hold 53 of them, 212 bytes in all, which is why 106 units are kept. For the CJK row 71
    // characters of 3 bytes make 213.
    const QString supplementary = QString::fromUtf8("\xF0\xA0\x80\x80").repeated(60);
    const struct {
        const char* what;
        QString company;
        QString kept;
    } cases[] = {
        {"a name of 248 bytes", QString(214, 'a'), QString(214, 'a')},
        {"one byte more", QString(215, 'a'), QString(214, 'a')},
        {"a name of 255 bytes", QString(221, 'a'), QString(214, 'a')},
        {"255 characters", QString(255, 'b'), QString(214, 'b')},
        {"made safe first", "A/B" + QString(252, 'c'), "A-B" + QString(211, 'c')},
        {"90 CJK characters of 3 bytes", cjk, cjk.left(71)},
        {"a pair of UTF-16 units is one character", supplementary, supplementary.left(106)},
        {"an accent stays with its letter", QString(213, 'd') + QString::fromUtf16(u"e\u0301"),
         QString(213, 'd')},
    };
    const TDateTime march3 = EncodeDate(2025, 3, 3);
    // Seven characters: 248 bytes of name and 7 of suffix make exactly 255.
    const qsizetype temporarySuffix = QStringLiteral(".XXXXXX").size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = OrderPdfBaseName("W-00012", march3, c.company, "dd-mmm-yyyy");
        const QString name = OrderPdfCopyName(base, "Invoice", 1);
        // The accent row has 213 letters, then "e" with a combining accent of 2 bytes, 216 bytes
        // together. Cutting at 214 would leave a bare "e", so the letter goes with its accent and
        // 213 bytes remain.
        EXPECT_EQ(name, "W-00012-03-Mar-2025-" + c.kept + "-Invoice-1.pdf");
        // The limit is in bytes, so the encoded name is measured; QString::size() counts UTF-16
        // units and would pass a CJK name that is too long.
        EXPECT_LE(QFile::encodeName(name).size() + temporarySuffix, 255);
        EXPECT_LE(QFile::encodeName(OlderOrderPdfCopyName(base, 1)).size() + temporarySuffix, 255);
    }
}

// Copy 10 of a long company's document has one character fewer of the company than copy 9;
// the rules still see one run of copies.
TEST_F(OrderPdfTest, CopiesOfALongCompanyAreNumberedAsOneRun)
{
    const auto order = MakeDocumentOrder();
    order->CompanyName = QString(230, 'a');
    // Element 2 of an order's documents is the invoice. The base is made once for all copies; how
    // much of the company must go depends on the title and number, which are known only when the
    // copy name is built.
    const QString base =
        OrderPdfBaseName(*order, OrderPdfDocuments(*order, settings_)[2], "dd-mmm-yyyy");
    const auto invoice = [&](int Number) {
        return OrderPdfCopyName(base, "Invoice", Number);
    };
    // The name is plain ASCII, so characters equal bytes. Copy 9 keeps 214 letters of the company
    // and copy 10 keeps 213, both ending at 248.
    ASSERT_EQ(invoice(9).size(), 248);
    ASSERT_EQ(invoice(10).size(), 248);
    MakeFiles({invoice(8), invoice(9), invoice(10).toUpper()});
    EXPECT_EQ(FindLatestOrderPdf(*order, false, "Invoice", "dd-mmm-yyyy", folder_),
              folder_ + invoice(10).toUpper());
    // The files are written again in their own letter case, because CurrentCopyName, unlike
    // FindLatestOrderPdf, tells upper from lower case.
    MakeFiles({invoice(8), invoice(9), invoice(10)});
    EXPECT_EQ(CurrentCopyName(folder_, base, "Invoice", false), invoice(10));
    QStringList archived;
    for (int number = 1; number <= 10; ++number)
        archived << invoice(number).toLower();
    // Numbers 1 to 10 are all taken, so 11 is the first free one. If the shorter company of copy
    // 10 were not recognised, the answer would be 10 and that name would be used twice.
    EXPECT_EQ(NewCopyNumber(archived, base, "Invoice"), 11);
}

// Copies saved while a name could take the whole 255 bytes keep their names; every rule
// still counts them among the document's copies.
TEST_F(OrderPdfTest, CopiesSavedUnderTheWhole255BytesAreStillFound)
{
    const auto order = MakeDocumentOrder();
    order->CompanyName = QString(230, 'a');
    const QString base =
        OrderPdfBaseName(*order, OrderPdfDocuments(*order, settings_)[2], "dd-mmm-yyyy");
    const QString start = "W-00012-03-Mar-2025-";
    // Builds a name of 255 bytes: 20 for the start, 222 for company and number together, 9 for
    // "-Invoice-" and 4 for ".pdf". A number with one more digit therefore takes one letter from
    // the company.
    const auto earlierInvoice = [&](int Number) {
        const int digits = int(QString::number(Number).size());
        return start + QString(222 - digits, 'a') + "-Invoice-" + QString::number(Number) + ".pdf";
    };
    ASSERT_EQ(earlierInvoice(9).size(), 255);
    ASSERT_EQ(earlierInvoice(10).size(), 255);
    // Makes sure the two lengths really give different names; if they were equal, the checks below
    // would prove nothing about the longer ones.
    ASSERT_NE(earlierInvoice(2), OrderPdfCopyName(base, "Invoice", 2));

    MakeFiles({earlierInvoice(9), earlierInvoice(10).toUpper()});
    EXPECT_EQ(FindLatestOrderPdf(*order, false, "Invoice", "dd-mmm-yyyy", folder_),
              folder_ + earlierInvoice(10).toUpper());
    MakeFiles({earlierInvoice(9), earlierInvoice(10)});
    EXPECT_EQ(CurrentCopyName(folder_, base, "Invoice", false), earlierInvoice(10));
    // Copies 1 and 2 have the longer names and copy 3 the present one, so the answer 4 shows that
    // both lengths count as one run.
    const QStringList archived = {earlierInvoice(1).toLower(), earlierInvoice(2).toLower(),
                                  OrderPdfCopyName(base, "Invoice", 3).toLower()};
    EXPECT_EQ(NewCopyNumber(archived, base, "Invoice"), 4);

    // The older form has no title, so 229 letters of the company fit: 20 + 229 + 1 + 5 bytes for
    // "1.pdf" make 255.
    const QString earlierOlder = start + QString(229, 'a') + "-";
    MakeFiles({earlierOlder + "1.pdf", earlierOlder + "2.pdf"});
    EXPECT_EQ(CurrentCopyName(folder_, base, "Invoice", true), earlierOlder + "2.pdf");
}

TEST_F(OrderPdfTest, AQuotationHasOneDocumentNumberedByTheQuotation)
{
    // The switches differ on purpose, so a document that read the wrong one would show: the first
    // gives the customer order no prices, the second gives the packing list prices, and the
    // quotation has its own.
    settings_.PrintOrderPricesAndTotals1 = false;
    settings_.PrintOrderPricesAndTotals2 = true;
    settings_.PrintQuotePricesAndTotals = false;
    const auto quotation = MakeDocumentOrder({.Quote = true});
    const auto documents = OrderPdfDocuments(*quotation, settings_);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].Title, "Quotation");
    EXPECT_FALSE(documents[0].PrintPricesAndTotals);
    EXPECT_TRUE(documents[0].QuotationDocument);
    EXPECT_TRUE(documents[0].AcceptsOlderName);
    EXPECT_EQ(OrderPdfBaseName(*quotation, documents[0], "dd-mmm-yyyy"),
              "Q-00007-20-Feb-2025-Oak & Elm Ltd");

    // An order has three documents in a fixed order that share one base name. Only the first
    // accepts the older names, which carry no title; otherwise one old file would pass for a copy
    // of all three.
    const auto order = MakeDocumentOrder();
    const auto orderDocuments = OrderPdfDocuments(*order, settings_);
    ASSERT_EQ(orderDocuments.size(), 3u);
    const struct {
        QString title;
        bool prices;
        bool invoiceDate;
        bool olderName;
    } expected[] = {{"Customer Order", false, false, true},
                    {"Packing List", true, false, false},
                    {"Invoice", true, true, false}};
    for (size_t i = 0; i < orderDocuments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(orderDocuments[i].Title, expected[i].title);
        EXPECT_EQ(orderDocuments[i].PrintPricesAndTotals, expected[i].prices);
        EXPECT_EQ(orderDocuments[i].PrintInvoiceDate, expected[i].invoiceDate);
        EXPECT_EQ(orderDocuments[i].AcceptsOlderName, expected[i].olderName);
        EXPECT_FALSE(orderDocuments[i].QuotationDocument);
        EXPECT_EQ(OrderPdfBaseName(*order, orderDocuments[i], "dd-mmm-yyyy"), base_);
    }
    EXPECT_TRUE(OrderPdfDocumentTitled(*order, settings_, "Invoice").PrintInvoiceDate);
    // A title outside the order's own three still gives a document. It keeps that title, accepts
    // the older names and prints no invoice date.
    const TOrderPdfDocument other = OrderPdfDocumentTitled(*order, settings_, "Delivery Note");
    EXPECT_EQ(other.Title, "Delivery Note");
    EXPECT_TRUE(other.AcceptsOlderName);
    EXPECT_FALSE(other.PrintInvoiceDate);
}

TEST_F(OrderPdfTest, ANewCopyTakesTheFirstNumberTheArchiveLacks)
{
    // The archive's names are in lower case while the base and title passed to NewCopyNumber are
    // not, so the match has to ignore case.
    const auto invoice = [&](const QString& Number) {
        return (base_ + "-Invoice-" + Number + ".pdf").toLower();
    };
    // Gaps are filled, so 1, 2 and 4 give 3, and 2 alone gives 1. The spelling "01" takes no
    // number beyond 1.
    const struct {
        QStringList archived;
        int expected;
    } cases[] = {
        {{}, 1},
        {{invoice("1"), invoice("2"), invoice("4")}, 3},
        {{invoice("2")}, 1},
        {{invoice("1"), invoice("01"), invoice("3")}, 2},
        // Another document's or another order's copies are no hindrance.
        {{invoice("1"), (base_ + "-Packing List-2.pdf").toLower(),
          invoice("1").replace("w-00012", "w-00013"), (base_ + "-2.pdf").toLower()},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archived.join(", ").toStdString());
        EXPECT_EQ(NewCopyNumber(c.archived, base_, "Invoice"), c.expected);
    }
}

TEST_F(OrderPdfTest, TheCurrentCopyIsTheHighestInTheFolder)
{
    const auto copy = [&](int Number) {
        return OrderPdfCopyName(base_, "Customer Order", Number);
    };
    const auto older = [&](int Number) {
        return OlderOrderPdfCopyName(base_, Number);
    };
    // Titled copies go by the highest number, gaps or not. Only when there is none, and the
    // document accepts them, do the older names count, and then as a run from 1: with 1, 2 and 4
    // the run ends at 2. With nothing found the result is the name of copy 1, not an empty string.
    const struct {
        const char* what;
        QStringList files;
        bool acceptsOlderName;
        QString expected;
    } cases[] = {
        {"none yet", {}, true, copy(1)},
        {"copies 1, 2 and 4", {copy(1), copy(2), copy(4)}, true, copy(4)},
        {"copy 1000 is never current", {copy(1000)}, true, copy(1)},
        {"older names 1 and 2", {older(1), older(2)}, true, older(2)},
        {"older names for document 2", {older(1), older(2)}, false, copy(1)},
        {"the older run is unbroken", {older(1), older(2), older(4)}, true, older(2)},
        {"the older run starts at 1", {older(2), older(3)}, true, copy(1)},
        {"a copy wins over older names", {older(1), older(2), copy(3)}, true, copy(3)},
        {"letter case counts", {copy(2).toLower()}, true, copy(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFiles(c.files);
        EXPECT_EQ(CurrentCopyName(folder_, base_, "Customer Order", c.acceptsOlderName),
                  c.expected);
    }
}

TEST_F(OrderPdfTest, TheNewestCopyIsFoundWhateverItsLetterCase)
{
    const auto order = MakeDocumentOrder();
    const auto invoice = [&](const QString& Number) {
        return base_ + "-Invoice-" + Number + ".pdf";
    };
    // Numbers are compared as numbers, not by the order of the files, and 1000 or "01" does not
    // count. With an empty title the saved form "--3.pdf" wins over the older "-5.pdf" although
    // its number is lower.
    const struct {
        const char* what;
        QStringList files;
        QString title;
        QString expected; // the file name found, empty for none
    } cases[] = {
        {"copies 1, 2 and 7", {invoice("1"), invoice("7"), invoice("2")}, "Invoice", invoice("7")},
        {"another case", {invoice("1"), invoice("3").toUpper()}, "Invoice", invoice("3").toUpper()},
        {"copy 1000 and above", {invoice("1000"), invoice("01")}, "Invoice", {}},
        {"another document", {invoice("4")}, "Packing List", {}},
        {"two spellings of one copy",
         {invoice("3"), invoice("3").toUpper()},
         "Invoice",
         invoice("3").toUpper()},
        // The saver writes an empty title as it is, between its two "-".
        {"no title: the saved names",
         {base_ + "-5.pdf", base_ + "--3.pdf", invoice("9")},
         "",
         base_ + "--3.pdf"},
        {"no title: the older names", {invoice("4"), base_ + "-2.pdf"}, "", base_ + "-2.pdf"},
        {"none", {}, "Invoice", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFiles(c.files);
        const QString expected = c.expected.isEmpty() ? "None Found" : folder_ + c.expected;
        EXPECT_EQ(FindLatestOrderPdf(*order, false, c.title, "dd-mmm-yyyy", folder_), expected);
        // The same search over a folder listing must agree with the search by path, also when the
        // folder was given without its final "/".
        EXPECT_EQ(FindLatestOrderPdf(*order, false, c.title, "dd-mmm-yyyy",
                                     ListPdfFolder(folder_.chopped(1))),
                  expected);
    }
    EXPECT_EQ(FindLatestOrderPdf(*order, false, "Invoice", "dd-mmm-yyyy", TempPath("missing/")),
              "None Found");
}

TEST_F(OrderPdfTest, AQuotationFindsItsOwnCopyAndItsOrdersCopies)
{
    // The flag passed to FindLatestOrderPdf chooses the number and date to search by: true takes
    // the quotation's own, false the order's. Invoice 5 in the folder bears 3 March, so it is
    // passed over for copy 1 of 10 March despite its higher number.
    auto quotation = MakeDocumentOrder({.Quote = true});
    // Converted on 10 March: the quotation holds the order's number and creation date.
    quotation->InternalOrderNo = "W-00012";
    quotation->CustomerOrderDate = EncodeDate(2025, 3, 10);
    const QString quote = "Q-00007-20-Feb-2025-Oak & Elm Ltd-Quotation-2.pdf";
    const QString invoice = "W-00012-10-Mar-2025-Oak & Elm Ltd-Invoice-1.pdf";
    MakeFiles({quote, invoice, base_ + "-Invoice-5.pdf"});

    EXPECT_EQ(FindLatestOrderPdf(*quotation, true, "Quotation", "dd-mmm-yyyy", folder_),
              folder_ + quote);
    EXPECT_EQ(FindLatestOrderPdf(*quotation, false, "Invoice", "dd-mmm-yyyy", folder_),
              folder_ + invoice);
    // The order itself numbers its documents by its creation date.
    quotation->Quote = false;
    quotation->OrderCreationDate = EncodeDate(2025, 3, 10);
    EXPECT_EQ(FindLatestOrderPdf(*quotation, false, "Invoice", "dd-mmm-yyyy", folder_),
              folder_ + invoice);
}

TEST_F(OrderPdfTest, ListPdfFilesCountsThePdfFilesOnly)
{
    // The list starts with an entry to show that names are appended and that the return value
    // counts only the new ones. A missing folder gives 0 and leaves the list as it was.
    QStringList list = {"kept.pdf"};
    EXPECT_EQ(ListPdfFiles(TempPath("missing"), list), 0);
    EXPECT_EQ(list, QStringList{"kept.pdf"});

    MakeFiles({"A Copy-1.pdf", "Scan.PDF", "notes.txt", "report.pdf.bak"});
    // A folder and a symbolic link whose names end in ".pdf" are not counted; only the two regular
    // files are.
    ASSERT_TRUE(QDir().mkpath(folder_ + "x.pdf"));
    ASSERT_TRUE(QFile::link(folder_ + "Scan.PDF", folder_ + "link.pdf"));
    EXPECT_EQ(ListPdfFiles(folder_, list), 2);
    // Sorted so that the check does not depend on the order in which the folder is read. The added
    // names come back in lower case, the form in which the tests above pass archived names to
    // NewCopyNumber.
    list.sort();
    EXPECT_EQ(list, QStringList({"a copy-1.pdf", "kept.pdf", "scan.pdf"}));
    // A folder given without its final "/" is the same folder.
    QStringList again;
    EXPECT_EQ(ListPdfFiles(folder_.chopped(1), again), 2);
}

} // namespace
