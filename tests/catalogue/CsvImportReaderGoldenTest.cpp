#include "catalogue/uCsvImportReader.h"
#include "CsvImportCases.h"
#include "TextFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The files of contact lists and product lists as their programs write them: each golden
// case's bytes, decoded and read by its preparation, give its records and its unread line.
namespace {

// One text per record: its line, then its fields separated by " | ".
std::vector<std::string> Described(const std::vector<TCsvRow>& Records)
{
    std::vector<std::string> described;
    for (const TCsvRow& row : Records)
        described.push_back(std::to_string(row.Line) + ": " +
                            row.Fields.join(QLatin1String(" | ")).toStdString());
    return described;
}

TEST(CsvImportReaderGoldenTest, EveryCaseReadsItsRecords)
{
    const std::vector<TCsvImportCase> cases = CsvImportCases();
    ASSERT_FALSE(cases.empty());
    for (const TCsvImportCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const TCsvRecords read = ParseCsvRecords(SplitCsvLines(DecodeText(c.Input)), c.Preparation);
        EXPECT_EQ(Described(read.Records), Described(c.Records));
        EXPECT_EQ(read.UnreadFromLine, c.UnreadFromLine);
    }
}

} // namespace
