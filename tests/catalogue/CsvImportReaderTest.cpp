#include "catalogue/uCsvImportReader.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// The reader of the import wizards: lines, the preparations' results on small files, and the
// records an import starts from.
namespace {

using P = TCsvPreparation;
using TPreparations = std::vector<TCsvPreparation>;
const TPreparations Every{P::Product,        P::Act,  P::Maximizer, P::Goldmine, P::Outlook,
                          P::OutlookExpress, P::Excel};
// The preparations that quote every field before reading, and those that read the file as is.
const TPreparations Quoting{P::Product, P::OutlookExpress, P::Excel};
const TPreparations AsIs{P::Act, P::Maximizer, P::Goldmine, P::Outlook};
// Those that drop a record whose field count differs from the first's, and those that pad it.
const TPreparations Dropping{P::Product, P::Maximizer};
const TPreparations Padding{P::Act, P::Goldmine, P::Outlook, P::OutlookExpress, P::Excel};

std::string Name(TCsvPreparation Preparation)
{
    switch (Preparation) {
    case P::Product:
        return "Product";
    case P::Act:
        return "Act";
    case P::Maximizer:
        return "Maximizer";
    case P::Goldmine:
        return "Goldmine";
    case P::Outlook:
        return "Outlook";
    case P::OutlookExpress:
        return "OutlookExpress";
    case P::Excel:
        return "Excel";
    }
    return {};
}

// "1:a|b; 3:c|d": each record's line and fields; then "unread from N" when lines were left.
std::string Describe(const TCsvRecords& Result)
{
    QStringList records;
    for (const TCsvRow& row : Result.Records)
        records << QString::number(row.Line) + ':' + row.Fields.join('|');
    QString described = records.join(QLatin1String("; "));
    if (Result.UnreadFromLine != 0)
        described += QString(described.isEmpty() ? "" : " ") + "unread from " +
                     QString::number(Result.UnreadFromLine);
    return described.toStdString();
}

std::string Read(const char* Text, TCsvPreparation Preparation)
{
    return Describe(ParseCsvRecords(SplitCsvLines(QString::fromUtf8(Text)), Preparation));
}

struct TCase {
    const char* Text;
    TPreparations Preparations;
    const char* Expected;
};

void ExpectCases(const std::vector<TCase>& Cases)
{
    for (const TCase& c : Cases) {
        for (const TCsvPreparation preparation : c.Preparations) {
            SCOPED_TRACE(Name(preparation) + " reading " +
                         QString(c.Text).replace('\n', QLatin1String("\\n")).toStdString());
            EXPECT_EQ(Read(c.Text, preparation), c.Expected);
        }
    }
}

TEST(CsvImportReaderTest, LinesEndAtCrLfLfOrCrAndALastLineBreakAddsNone)
{
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\n", {"a", ""}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(QString(text).toUtf8().toPercentEncoding().toStdString());
        EXPECT_EQ(SplitCsvLines(text), lines);
    }
}

TEST(CsvImportReaderTest, OneLineRecordsReadAsEachPreparationGivesThem)
{
    ExpectCases({
        {"A,B,C", Quoting, "1:A|B|C"},
        // Without a double quote a line gives nothing to those that do not quote it.
        {"A,B,C", AsIs, ""},
        {"\"a\",\"b\"\nc,d\n\"e\",\"f\"", AsIs, "1:a|b; 3:e|f"},
        {"\"a\",\"b\"\nc,d\n\"e\",\"f\"", Quoting, "1:a|b; 2:c|d; 3:e|f"},
        // A delimiter inside a quoted field is its text, whether or not fields are quoted first.
        {"A,\"x,y\",C", Quoting, "1:A|x,y|C"},
        {"\"a\",\"Red, Blue\",\"c\"", Every, "1:a|Red, Blue|c"},
        {"W-1,\"Baker, Fenwick & Co\",\"12 High St, Unit 4\",\",\",\",,\"", Quoting,
         "1:W-1|Baker, Fenwick & Co|12 High St, Unit 4|,|,,"},
        // A file holding the characters the reader might set a delimiter aside as keeps them.
        {"A,\"x,\uE000y\",\"\uE001\"", Quoting, "1:A|x,\uE000y|\uE001"},
        {"A,,C\nD,E,", Quoting, "1:A||C; 2:D|E|"},
        {"\"a\",\"b\",\"c\"", Every, "1:a|b|c"},
        // Inch marks in an unquoted product description.
        {"Pipe 5\" x 3\",Widget", {P::Product}, "1:Pipe 5, x 3,|Widget"},
        {"\"a\",\"b\"\n\n\"c\",\"d\"", Every, "1:a|b; 3:c|d"},
        {"\"a\",\"b\",\"c\"\n\"d\",\"e\"", Dropping, "1:a|b|c"},
        {"\"a\",\"b\",\"c\"\n\"d\",\"e\"", Padding, "1:a|b|c; 2:d|e|"},
        {"\"a\",\"b\"\n\"c\",\"d\",\"e\"", Dropping, "1:a|b"},
        {"\"a\",\"b\"\n\"c\",\"d\",\"e\"", Padding, "1:a|b; 2:c|d|e"},
        // Older Outlook files leave empty fields out.
        {"\"a\",,\"c\"\n,\"e\",\"f\"", {P::Outlook}, "1:a||c; 2:|e|f"},
        // Nor does an empty last field stop the reading.
        {"\"a\",\"b\",\n\"c\",,", {P::Outlook}, "1:a|b|; 2:c||"},
        {"", Every, ""},
    });
}

TEST(CsvImportReaderTest, AFieldNeverClosedStopsTheReadingAtItsRecordsLine)
{
    ExpectCases({
        {"\"a\",\"b\"\n\"c\",\"d\n\"e\",\"f\"", Every, "1:a|b unread from 2"},
        {"\"a", Every, "unread from 1"},
        // A lone double quote in a line of unquoted fields.
        {"A,B\n12\" x,Y\nC,D", Quoting, "1:A|B unread from 2"},
        // Closing quotes not followed by a delimiter and a quote, where fields are not quoted
        // first.
        {"A,\"x,y\",C", AsIs, "unread from 1"},
        {"A,\"x\"\"y\",B\nC,D,E", AsIs, "unread from 1"},
        // A field spanning lines whose record began above the line where the reading fails.
        {"\"a\",\"one\ntwo\",\"b\nc\",\"d", Every, "unread from 1"},
    });
}

// As a spreadsheet writes a double quote inside a field: the field quoted, the quote doubled.
TEST(CsvImportReaderTest, EveryPreparationReadsADoubledDoubleQuoteAsOne)
{
    ExpectCases({
        {"A,\"x\"\"y\",B\nC,D,E", Quoting, "1:A|x\"y|B; 2:C|D|E"},
        {"\"A\",\"x\"\"y\",\"B\"\n\"C\",\"D\",\"E\"", Every, "1:A|x\"y|B; 2:C|D|E"},
        {"\"\"\"hi\"\"\",\"say \"\"no\"\"\",\"\"\"\"", Every, "1:\"hi\"|say \"no\"|\""},
        {"\"say \"\"hi\nthere\"\"\",\"b\"", Every, "1:say \"hi\n\rthere\"|b"},
        // A field that ends with a quote closes there; the records after it are their own.
        {"A One,Firm One,\"say \"\"hi\"\"\"\nB Two,Firm Two,plain\nC Three,\"Three, Ltd\",plain",
         Quoting,
         "1:A One|Firm One|say \"hi\"; 2:B Two|Firm Two|plain; 3:C Three|Three, Ltd|plain"},
        {"\"Ann\",\"He said \"\"hello\"\"\",\"Lee \"\"The Best\"\" Ltd\"\n"
         "\"Tom O'Neil\",\"O'Neil's Supplies\",\"x\"",
         Every, "1:Ann|He said \"hello\"|Lee \"The Best\" Ltd; 2:Tom O'Neil|O'Neil's Supplies|x"},
        // A lone quote in an unquoted field is still repaired.
        {"Pipe 5\" x 3\",Widget", {P::OutlookExpress, P::Excel}, "1:Pipe 5' x 3'|Widget"},
    });
}

TEST(CsvImportReaderTest, RecordsWhoseFieldsAreAllEmptyAreLeftOut)
{
    ExpectCases({
        {"\"a\",\"b\"\n\"\",\"\"\n\"c\",\"d\"\n\n", Every, "1:a|b; 3:c|d"},
        {",,\n\"a\",\"b\",\"c\"", Quoting, "2:a|b|c"},
        {"A,B\n12\" x,Y\nC,D", AsIs, ""},
    });
}

TEST(CsvImportReaderTest, FieldsSpanningLinesReadWithEveryLetterAndNoStrayCharacter)
{
    ExpectCases({
        {"A,\"one\ntwo\nthree\",B", Quoting, "1:A|one\n\rtwo\n\rthree|B"},
        {"\"one\ntwo\"", Every, "1:one\n\rtwo"},
        {"\"a\",\"one\ntwo\",\"b\",\"three\nfour\"\n\"c\",\"d\",\"e\",\"f\"", Every,
         "1:a|one\n\rtwo|b|three\n\rfour; 4:c|d|e|f"},
        // An opening quote that ends its line: the field's first line is empty.
        {"\"a\",\"\none\"", Every, "1:a|\n\rone"},
        {"\"a\",\"x\ny,,z\",\"c\"", {P::Outlook}, "1:a|x\n\ry,,z|c"},
        {"A,\"one,\ntwo, three\",B", Quoting, "1:A|one,\n\rtwo, three|B"},
        {"\"a,,b\",\"c\"", {P::Outlook}, "1:a,,b|c"},
    });
}

TEST(CsvImportReaderTest, ProgressFollowsTheRecordsReadOutOfTheLines)
{
    std::vector<std::pair<int, int>> calls;
    ParseCsvRecords(SplitCsvLines("A,B\n\nC,D\nE,F\n"), P::Excel,
                    [&calls](int Read, int Lines) { calls.emplace_back(Read, Lines); });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}}));
}

TEST(CsvImportReaderTest, RecordsFromCutTheRowsAboveTheFirstAndTheTitles)
{
    const TCsvRecords read = ParseCsvRecords(SplitCsvLines("1,a\n2,b\n3,c\n4,d"), P::Excel);
    struct TCut {
        int FirstDataRow;
        bool Titles;
        QStringList Firsts;
    };
    const std::vector<TCut> cuts{
        {1, false, {"1", "2", "3", "4"}},
        {1, true, {"2", "3", "4"}},
        {3, false, {"3", "4"}},
        {3, true, {"4"}},
        // At least one record is kept, and the last is never taken for titles.
        {9, false, {"4"}},
        {4, true, {"4"}},
        {0, false, {"1", "2", "3", "4"}},
    };
    for (const TCut& cut : cuts) {
        SCOPED_TRACE("row " + std::to_string(cut.FirstDataRow) + (cut.Titles ? " titles" : ""));
        QStringList firsts;
        for (const TCsvRow& row : RecordsFrom(read.Records, cut.FirstDataRow, cut.Titles))
            firsts << row.Fields.front();
        EXPECT_EQ(firsts, cut.Firsts);
    }
    EXPECT_TRUE(RecordsFrom({}, 2, true).empty());
}

} // namespace
