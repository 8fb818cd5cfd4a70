#include "catalogue/uCsvImportReader.h"
#include "CsvFuzzInputs.h"
#include "TextFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

// Thousands of random and damaged files through decoding and every preparation of the reader:
// each reading ends with records that keep the reader's promises, and a file without double
// quotes reads as its lines split at commas where fields are quoted first, and a file as a
// spreadsheet writes it reads back its records.
namespace {

using namespace CsvFuzzInputs;

const TCsvPreparation Preparations[]{TCsvPreparation::Product,   TCsvPreparation::Act,
                                     TCsvPreparation::Maximizer, TCsvPreparation::Goldmine,
                                     TCsvPreparation::Outlook,   TCsvPreparation::OutlookExpress,
                                     TCsvPreparation::Excel};

bool Drops(TCsvPreparation Preparation)
{
    return Preparation == TCsvPreparation::Product || Preparation == TCsvPreparation::Maximizer;
}

// Those that put every field in double quotes before reading.
bool QuotesFirst(TCsvPreparation Preparation)
{
    return Preparation == TCsvPreparation::Product ||
           Preparation == TCsvPreparation::OutlookExpress || Preparation == TCsvPreparation::Excel;
}

// Records begin on lines in file order, before any unread line; none is all empty; their field
// counts follow the first record's as the preparation asks.
void ExpectSound(const TCsvRecords& Read, int LineCount, TCsvPreparation Preparation)
{
    EXPECT_GE(Read.UnreadFromLine, 0);
    EXPECT_LE(Read.UnreadFromLine, LineCount);
    const int end = Read.UnreadFromLine != 0 ? Read.UnreadFromLine : LineCount + 1;
    int previous = 0;
    for (const TCsvRow& row : Read.Records) {
        EXPECT_GT(row.Line, previous);
        EXPECT_LT(row.Line, end);
        previous = row.Line;
        EXPECT_TRUE(std::any_of(row.Fields.begin(), row.Fields.end(),
                                [](const QString& f) { return !f.isEmpty(); }));
        const qsizetype count = Read.Records.front().Fields.size();
        if (Drops(Preparation))
            EXPECT_EQ(row.Fields.size(), count);
        else
            EXPECT_GE(row.Fields.size(), count);
    }
}

void ReadEveryWay(const QByteArray& Bytes, std::mt19937& Random)
{
    const QStringList lines = SplitCsvLines(DecodeText(Bytes));
    for (const TCsvPreparation preparation : Preparations) {
        const TCsvRecords read = ParseCsvRecords(lines, preparation);
        ExpectSound(read, int(lines.size()), preparation);
        const auto kept = RecordsFrom(read.Records, Pick(Random, 0, 8), Pick(Random, 0, 1) == 1);
        EXPECT_EQ(kept.empty(), read.Records.empty());
    }
}

TEST(CsvImportFuzzTest, RandomAndDamagedFilesReadSoundlyInEveryPreparation)
{
    std::mt19937 random(20260315);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        const QByteArray bytes = i % 2 == 0 ? RandomBytes(random) : MutatedFile(random);
        SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
        ReadEveryWay(bytes, random);
    }
}

TEST(CsvImportFuzzTest, FilesWithoutDoubleQuotesReadAsTheirLinesSplitAtCommas)
{
    std::mt19937 random(20260316);
    for (int i = 0; i < 2000 && !HasFailure(); ++i) {
        const TQuotelessFile file = QuotelessFile(random);
        SCOPED_TRACE(file.Bytes.toPercentEncoding().toStdString());
        const QStringList lines = SplitCsvLines(DecodeText(file.Bytes));
        for (const TCsvPreparation preparation :
             {TCsvPreparation::Product, TCsvPreparation::Excel}) {
            const TCsvRecords read = ParseCsvRecords(lines, preparation);
            EXPECT_EQ(read.UnreadFromLine, 0);
            ASSERT_EQ(read.Records.size(), file.Lines.size());
            for (std::size_t r = 0; r < file.Lines.size(); ++r) {
                EXPECT_EQ(read.Records[r].Line, int(r) + 1);
                EXPECT_EQ(read.Records[r].Fields, file.Lines[r]);
            }
        }
    }
}

// Every preparation reads a file where each field is quoted; those that quote the fields first
// also read one where only the fields that need it are.
TEST(CsvImportFuzzTest, FilesAsASpreadsheetWritesThemReadBackTheirRecords)
{
    std::mt19937 random(20261215);
    for (int i = 0; i < 2000 && !HasFailure(); ++i) {
        const bool quoteAll = i % 2 == 0;
        const TSpreadsheetFile file = SpreadsheetFile(random, quoteAll);
        SCOPED_TRACE(file.Bytes.toPercentEncoding().toStdString());
        const QStringList lines = SplitCsvLines(DecodeText(file.Bytes));
        for (const TCsvPreparation preparation : Preparations) {
            if (!quoteAll && !QuotesFirst(preparation))
                continue;
            SCOPED_TRACE(int(preparation));
            const TCsvRecords read = ParseCsvRecords(lines, preparation);
            EXPECT_EQ(read.UnreadFromLine, 0);
            ASSERT_EQ(read.Records.size(), file.Records.size());
            for (std::size_t r = 0; r < file.Records.size(); ++r) {
                EXPECT_EQ(read.Records[r].Line, file.Lines[r]);
                EXPECT_EQ(read.Records[r].Fields, file.Records[r]);
            }
        }
    }
}

} // namespace
