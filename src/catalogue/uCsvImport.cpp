/*
 * Imports parsed CSV records into the customers or products table. The mapping is resolved once
 * into planned columns; each record is then converted completely before it is written, and an
 * outcome gives the number kept, the record that failed and the error. Writes share one outer
 * scope that opens at the first write and is committed at the end or at the first failure. The
 * smaller functions supply what the import screen needs beforehand: the desktop's value format and
 * the list of target fields.
 */
#include "uCsvImport.h"

#include "catalogue/uCsvImportValues.h"
#include "core/uNumberText.h"
#include "data/uImportStore.h"
#include "data/uProductStore.h"
#include "data/uReferenceStore.h"
#include "data/uSchema.h"
#include "data/uWriteScope.h"
#include "mainwindow/uOrderIif.h"

#include <algorithm>
#include <optional>
#include <QHash>
#include <QLocale>

namespace {

using TDateOrder = TCsvValueFormat::TDateOrder;

// Which of day, month and year the format names first decides the order; day first when
// it names none.
TDateOrder DateOrderOfFormat(const QString& Format)
{
    // Text between single quotes in a Qt date format is literal, so its letters must not count: in
    // "'day' M/d" the quoted d is skipped and M decides, giving month first. A lower-case m is no
    // month, hence the single test for M.
    bool quoted = false;
    for (const QChar c : Format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'D'))
            return TDateOrder::DayMonthYear;
        else if (!quoted && c == u'M')
            return TDateOrder::MonthDayYear;
        else if (!quoted && (c == u'y' || c == u'Y'))
            return TDateOrder::YearMonthDay;
    }
    return TDateOrder::DayMonthYear;
}

TImportTable StoreTable(TCsvImportTable Table)
{
    return Table == TCsvImportTable::Products ? TImportTable::Products : TImportTable::Customers;
}

bool IsCategory(TCsvImportTable Table, const QString& Target)
{
    return Table == TCsvImportTable::Products &&
           Target.compare(u"Category", Qt::CaseInsensitive) == 0;
}

// Gives null for an unknown table or column. The name is compared with case, so callers pass the
// schema's spelling and not the user's.
const Schema::TColumn* FindColumn(const QString& Table, const QString& Name)
{
    const Schema::TTable* table = Schema::FindTable(Table);
    if (!table)
        return nullptr;
    const auto found = std::find_if(table->Columns.begin(), table->Columns.end(),
                                    [&](const Schema::TColumn& c) { return c.Name == Name; });
    return found == table->Columns.end() ? nullptr : &*found;
}

// A mapped file column and the table column it fills.
struct TPlannedColumn {
    // Points into the schema's own column list and is not owned here.
    const Schema::TColumn* Column = nullptr;
    int FileColumn = 0;
};

// A record's values as their columns hold them, and its category's name.
struct TRecordValues {
    Store::TColumnValues Columns;
    // Unset when no category column is mapped, which Write takes as a plain insert without
    // CategoryID.
    std::optional<QString> Category;
};

// One import: the mapping resolved once, the categories met, and the records written and not
// yet committed. They are committed together, when the run ends or stops at a record that
// fails: an import cut short by a crash or a power cut leaves none of its records, so the
// file can be imported again without doubling them.
class TImportRun {
public:
    TImportRun(const QSqlDatabase& Database, TCsvImportTable Table, const TCsvValueFormat& Format)
        : Database_(Database)
        , Table_(Table)
        , Format_(Format)
        , Inserter_(Database, StoreTable(Table))
        , CategoryName_(FindColumn(QStringLiteral("Categories"), QStringLiteral("CategoryName")))
    {
    }

    TCsvImportOutcome Run(const std::vector<TCsvRow>& Records,
                          const std::vector<TCsvMapping>& Mapping,
                          const TCsvImportProgress& Progress)
    {
        // A mapping that cannot be planned is reported as a failure at record 1 with none written,
        // before any row is touched.
        const QString planned = Plan(Mapping);
        if (!planned.isEmpty())
            return {0, 1, planned};
        const int count = static_cast<int>(Records.size());
        TRecordValues values;
        for (int k = 1; k <= count; ++k) {
            // Called before the record is tried, so k names the record being worked on, counted
            // from 1.
            if (Progress)
                Progress(k, count);
            values.Columns.clear();
            values.Category.reset();
            QString error = Convert(Records[k - 1], values);
            // A record that fails conversion never reaches the database.
            if (error.isEmpty())
                error = Write(values);
            if (!error.isEmpty())
                return Stop(k, error);
            ++Written_;
        }
        // If the commit fails no record stays, so the count returned is 0 however many inserts had
        // succeeded.
        if (!CommitRun())
            return {0, 1, RunError_};
        return {Written_, 0, QString()};
    }

private:
    QString Plan(const std::vector<TCsvMapping>& Mapping)
    {
        if (!Inserter_.Error().isEmpty())
            return Inserter_.Error();
        const QString table = Table_ == TCsvImportTable::Products ? QStringLiteral("Products")
                                                                  : QStringLiteral("Customers");
        for (const TCsvMapping& mapping : Mapping) {
            if (IsCategory(Table_, mapping.Target)) {
                // The first mapping to Category wins; later ones are passed over.
                if (!CategoryColumn_)
                    CategoryColumn_ = mapping.Column;
                continue;
            }
            // The target is matched without case against the table's real field names, and the
            // name found there, not the typed one, goes on to the case-sensitive FindColumn.
            const auto field =
                std::find_if(Inserter_.FieldNames().begin(), Inserter_.FieldNames().end(),
                             [&](const QString& name) {
                                 return name.compare(mapping.Target, Qt::CaseInsensitive) == 0;
                             });
            const Schema::TColumn* column =
                field == Inserter_.FieldNames().end() ? nullptr : FindColumn(table, *field);
            if (!column)
                return QStringLiteral("\"%1\" is no field of %2 to import into.")
                    .arg(mapping.Target, table);
            Columns_.push_back({column, mapping.Column});
        }
        return Table_ == TCsvImportTable::Products ? PlanPriceCurrencies() : QString();
    }

    // A price may carry any of the firm's currency symbols.
    QString PlanCurrencySymbols()
    {
        std::vector<ReferenceStore::TCurrency> currencies;
        const TStoreResult read = ReferenceStore::ReadCurrencies(Database_, currencies);
        if (!read.Ok())
            return read.Error;
        // Format_ is this run's own copy, so the added symbols do not reach the caller's format.
        for (const ReferenceStore::TCurrency& currency : currencies)
            Format_.CurrencySymbols << currency.CurrencySymbol;
        return QString();
    }

    // Each price takes the firm's default currency, as a product made in its window does.
    // Before there is one (the first-run wizard imports before the currencies are seeded)
    // the prices keep the table's empty currency, which the seeding fills.
    QString PlanPriceCurrencies()
    {
        if (const QString error = PlanCurrencySymbols(); !error.isEmpty())
            return error;
        // Having no default currency is a normal case, told apart from a read error:
        // PriceCurrencies_ then stays empty and Convert adds nothing.
        const TTextResult symbol = ReferenceStore::DefaultCurrencySymbol(Database_);
        if (!symbol.Error.isEmpty())
            return symbol.Error;
        if (!symbol.Found)
            return QString();
        for (const char* column : {"PriceCurrency1", "PriceCurrency2", "PriceCurrency3"})
            PriceCurrencies_.emplace_back(QString::fromLatin1(column), symbol.Text);
        return QString();
    }

    // Turns one record into column values without touching the database. It stops at the first
    // value that cannot be converted; Values may then be partly filled, which does no harm because
    // Run clears it before the next record.
    QString Convert(const TCsvRow& Record, TRecordValues& Values) const
    {
        for (const TPlannedColumn& planned : Columns_) {
            // A record with fewer fields than the mapping expects yields an empty text here
            // instead of an index out of range.
            TCsvColumnValue value =
                CsvColumnValue(*planned.Column, Record.Fields.value(planned.FileColumn), Format_);
            if (!value.Error.isEmpty())
                return value.Error;
            // A conversion may succeed with no value; the column is then left out of the insert.
            if (value.Value)
                Values.Columns.emplace_back(planned.Column->Name, std::move(*value.Value));
        }
        if (CategoryColumn_) {
            const TCsvColumnValue name =
                CsvColumnValue(*CategoryName_, Record.Fields.value(*CategoryColumn_), Format_);
            if (!name.Error.isEmpty())
                return name.Error;
            Values.Category = name.Value->toString();
        }
        Values.Columns.insert(Values.Columns.end(), PriceCurrencies_.begin(),
                              PriceCurrencies_.end());
        return QString();
    }

    // The record's row. A record that adds its category writes two rows: a savepoint keeps
    // them together; a row alone is one statement, which stands alone as it is.
    QString Write(TRecordValues& Values)
    {
        // The outer scope opens at the first write, so a file whose first record fails conversion
        // never starts one. If it cannot open it is reset, so that CommitRun finds nothing to
        // commit.
        if (!Run_) {
            Run_.emplace(Database_);
            if (!Run_->Active()) {
                const QString error = Run_->Error();
                Run_.reset();
                return error;
            }
        }
        if (!Values.Category)
            return Inserter_.Insert(Values.Columns).Error;
        // A category met earlier in this run needs neither a lookup nor a savepoint, as only one
        // row is written.
        const auto known = Categories_.constFind(*Values.Category);
        if (known != Categories_.constEnd()) {
            Values.Columns.emplace_back(QStringLiteral("CategoryID"), *known);
            return Inserter_.Insert(Values.Columns).Error;
        }
        // Each return before the commit below abandons this inner scope, so a category added for a
        // record whose insert fails goes with it, while earlier records stay in the outer scope.
        TWriteScope record(Database_);
        if (!record.Active())
            return record.Error();
        const TKeyResult category = CategoryKey(*Values.Category);
        if (!category.Found())
            return category.Failed() ? category.Error
                                     : QStringLiteral("The category could not be added.");
        Values.Columns.emplace_back(QStringLiteral("CategoryID"), category.Key);
        const TStoreResult inserted = Inserter_.Insert(Values.Columns);
        if (!inserted.Ok())
            return inserted.Error;
        if (!record.Commit())
            return record.Error();
        // Only now is a category this record added sure to stay.
        Categories_.insert(*Values.Category, category.Key);
        return QString();
    }

    // Looks for the category first and adds only when the search ran and found none. A failed
    // search is returned as it is, so its error is reported and no add is tried.
    TKeyResult CategoryKey(const QString& Name)
    {
        const TKeyResult found = ProductStore::FindCategory(Database_, Name);
        if (found.Found() || found.Failed())
            return found;
        return ProductStore::FindOrAddCategory(Database_, Name);
    }

    // The records before Record are kept, Record and those after it are not.
    TCsvImportOutcome Stop(int Record, const QString& Error)
    {
        // If keeping the earlier records fails too, the commit's error replaces the record's,
        // since nothing was kept.
        if (!CommitRun())
            return {0, 1, RunError_};
        // If record 5 fails, records 1 to 4 are committed and the outcome is 4 written, failure at
        // 5.
        return {Record - 1, Record, Error};
    }

    // Succeeds when nothing was written. The error is copied out before the reset, which destroys
    // the scope that holds it.
    bool CommitRun()
    {
        if (!Run_)
            return true;
        const bool committed = Run_->Commit();
        if (!committed)
            RunError_ = Run_->Error();
        Run_.reset();
        return committed;
    }

    QSqlDatabase Database_;
    TCsvImportTable Table_;
    TCsvValueFormat Format_;
    TImportInserter Inserter_;
    const Schema::TColumn* CategoryName_;
    std::vector<TPlannedColumn> Columns_;
    Store::TColumnValues PriceCurrencies_;
    // The file's column index for the category, kept apart from Columns_ because its text must
    // become a CategoryID before it can be stored.
    std::optional<int> CategoryColumn_;
    // Category names to keys, filled only after a record's inner scope commits; a key from an
    // abandoned scope would point later products at a missing row.
    QHash<QString, int> Categories_;
    std::optional<TWriteScope> Run_;
    int Written_ = 0;
    QString RunError_;
};

} // namespace

// The separators derive from the arguments, but the date order comes from the default locale's
// short format: "dd/MM/yyyy" gives day first, "M/d/yy" month first.
TCsvValueFormat DesktopValueFormat(const QString& DecimalSeparator,
                                   const QString& ThousandSeparator)
{
    const TIifSeparators separators = IifSeparators(DecimalSeparator);
    return {.DecimalSeparator = separators.Decimal,
            .DateSeparator = separators.Date,
            .DateOrder = DateOrderOfFormat(QLocale().dateFormat(QLocale::ShortFormat)),
            .ThousandSeparator = SeparatorsOf(DecimalSeparator, ThousandSeparator).thousands};
}

TListResult<QString> CsvImportTargets(const QSqlDatabase& Database, TCsvImportTable Table)
{
    TListResult<QString> targets = ImportStore::FieldNames(Database, StoreTable(Table));
    if (!targets.Ok())
        return {{}, targets.Error};
    // The extra choices are added before the sort so they fall into place with the fields;
    // "(None)" comes ahead of names that start with a letter, because the bracket sorts before
    // letters.
    targets.Rows.push_back(QStringLiteral("(None)"));
    if (Table == TCsvImportTable::Products)
        targets.Rows.push_back(QStringLiteral("Category"));
    std::stable_sort(
        targets.Rows.begin(), targets.Rows.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return targets;
}

TCsvImportOutcome ImportCsvRecords(const QSqlDatabase& Database, TCsvImportTable Table,
                                   const std::vector<TCsvRow>& Records,
                                   const std::vector<TCsvMapping>& Mapping,
                                   const TCsvValueFormat& Format,
                                   const TCsvImportProgress& Progress)
{
    // With no records the mapping is not checked and no database work is done; the outcome is the
    // default one.
    if (Records.empty())
        return {};
    // Each call makes a new run, so planned columns, known categories and counts never carry over
    // to the next import.
    return TImportRun(Database, Table, Format).Run(Records, Mapping, Progress);
}
