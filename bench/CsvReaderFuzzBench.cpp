#include "catalogue/uCsvImportReader.h"
#include "CsvFuzzInputs.h"
#include "TextFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

// The comma-separated reader against decoding and splitting the same bytes into lines alone:
// a million generated files (random bytes, damaged contact lists, files without double
// quotes) read in every preparation, and one large contact list read at two sizes, whose time
// per record stays the same when the reading is linear.
namespace {

using namespace CsvFuzzInputs;
using Clock = std::chrono::steady_clock;

const TCsvPreparation Preparations[]{TCsvPreparation::Product,   TCsvPreparation::Act,
                                     TCsvPreparation::Maximizer, TCsvPreparation::Goldmine,
                                     TCsvPreparation::Outlook,   TCsvPreparation::OutlookExpress,
                                     TCsvPreparation::Excel};

double Seconds(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

std::vector<QByteArray> Batch(std::mt19937& Random, int Count)
{
    std::vector<QByteArray> inputs;
    inputs.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        switch (i % 3) {
        case 0:
            inputs.push_back(RandomBytes(Random));
            break;
        case 1:
            inputs.push_back(MutatedFile(Random));
            break;
        default:
            inputs.push_back(QuotelessFile(Random).Bytes);
        }
    }
    return inputs;
}

void CsvReaderFuzz(benchmark::State& State)
{
    const int total = int(State.range(0));
    constexpr int BatchSize = 10000;
    for (auto _ : State) {
        std::mt19937 random(20260315);
        double split = 0;
        double read = 0;
        std::size_t records = 0;
        for (int done = 0; done < total; done += BatchSize) {
            const std::vector<QByteArray> inputs = Batch(random, std::min(BatchSize, total - done));
            auto start = Clock::now();
            for (const QByteArray& bytes : inputs)
                benchmark::DoNotOptimize(SplitCsvLines(DecodeText(bytes)));
            split += Seconds(start);
            start = Clock::now();
            for (const QByteArray& bytes : inputs) {
                const QStringList lines = SplitCsvLines(DecodeText(bytes));
                for (const TCsvPreparation preparation : Preparations)
                    records += ParseCsvRecords(lines, preparation).Records.size();
            }
            read += Seconds(start);
        }
        State.counters["inputs"] = total;
        State.counters["records"] = double(records);
        State.counters["read_s"] = read;
        State.counters["split_s"] = split;
        // The reader runs seven times per input, the split once.
        State.counters["ratio"] = read / (7 * split);
    }
}
BENCHMARK(CsvReaderFuzz)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

// A contact list as Google Contacts writes it: a note spanning three lines in every other
// record, an address with a comma and a name with a doubled double quote in every fifth.
QByteArray ContactList(int Records)
{
    QByteArray file = "Name,Given Name,Family Name,Notes,E-mail 1 - Value,Phone 1 - Value,"
                      "Address 1 - Formatted,Organization 1 - Name\r\n";
    for (int r = 1; r <= Records; ++r) {
        const QByteArray n = QByteArray::number(r);
        file += "Contact " + n + ",First " + n + ",Last " + n + ",";
        file += r % 2 == 0 ? "\"Met at the fair.\r\nPrefers e-mail.\r\nCustomer since 2019.\""
                           : "Pays on time";
        file += ",contact" + n + "@example.org,0117 496 " + n + ",";
        file += r % 5 == 0 ? "\"Unit " + n + ", Dock Road\",\"Firm \"\"" + n + "\"\" Ltd\""
                           : "1 High Street,Firm " + n;
        file += "\r\n";
    }
    return file;
}

void CsvReaderLargeFile(benchmark::State& State)
{
    const int count = int(State.range(0));
    const QByteArray bytes = ContactList(count);
    double split = 0;
    double read = 0;
    for (auto _ : State) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(SplitCsvLines(DecodeText(bytes)));
        split += Seconds(start);
        start = Clock::now();
        const TCsvRecords records =
            ParseCsvRecords(SplitCsvLines(DecodeText(bytes)), TCsvPreparation::Excel);
        read += Seconds(start);
        if (records.Records.size() != std::size_t(count) + 1)
            State.SkipWithError("the contact list did not read whole");
    }
    const auto average = benchmark::Counter::kAvgIterations;
    State.counters["read_ms"] = benchmark::Counter(read * 1000, average);
    State.counters["split_ms"] = benchmark::Counter(split * 1000, average);
    State.counters["us_per_record"] = benchmark::Counter(read * 1e6 / count, average);
    State.counters["ratio"] = read / split;
}
BENCHMARK(CsvReaderLargeFile)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
