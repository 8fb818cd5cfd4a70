#include "catalogue/uCsvImport.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "TextFile.h"

#include <memory>
#include <QFile>

namespace {

// The data module the imports write through, made at the first run.
bool ConnectTo(const QString& Database, QString& Error)
{
    static const std::unique_ptr<TdmOrders> dataModule = [] {
        auto module = std::make_unique<TdmOrders>();
        dmOrders = module.get();
        return module;
    }();
    return dmOrders->Connect(Database, &Error);
}

// The file's records after its title row, each column linked to the field its title names,
// and written as the import wizard writes them.
bool ImportFile(const QString& File, TCsvImportTable Table, QString& Error)
{
    QString text;
    if (!ReadTextFile(File, &text, &Error))
        return false;
    const TCsvPreparation preparation =
        Table == TCsvImportTable::Products ? TCsvPreparation::Product : TCsvPreparation::Excel;
    const std::vector<TCsvRow> rows = ParseCsvRecords(SplitCsvLines(text), preparation).Records;
    if (rows.empty()) {
        Error = File + " holds no records";
        return false;
    }
    std::vector<TCsvMapping> mapping;
    for (int column = 0; column < rows.front().Fields.size(); ++column)
        mapping.push_back({rows.front().Fields[column], column});
    const TCsvImportOutcome outcome = ImportCsvRecords(
        SharedConnection(), Table, RecordsFrom(rows, 1, true), mapping, TCsvValueFormat{});
    Error = outcome.Error;
    return outcome.FailedRecord == 0 && outcome.Error.isEmpty();
}

} // namespace

// Into a fresh copy of the database each run: the products' file, then the customers'.
bool RunCsvImport(const QStringList& Args, QString& Error)
{
    if (dmOrders)
        dmOrders->Disconnect();
    QFile fresh(Args[0]);
    if (!fresh.open(QIODevice::ReadOnly)) {
        Error = fresh.errorString();
        return false;
    }
    if (!WriteWholeFile(Args[1], fresh.readAll(), &Error))
        return false;
    return ConnectTo(Args[1], Error) && ImportFile(Args[2], TCsvImportTable::Products, Error) &&
           ImportFile(Args[3], TCsvImportTable::Customers, Error);
}
