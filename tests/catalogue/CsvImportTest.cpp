/*
 * Imports small sets of records built in memory and reads the tables back with SQL to check what
 * was stored. The fixture's Import numbers the rows from 1, adds the test database and hands them
 * to ImportCsvRecords, whose outcome gives the count imported, the number of the failed record (0
 * for none) and an error text. The tests cover the conversion of values, the categories and
 * currencies a product takes, and what a failure or a surrounding transaction leaves behind. The
 * last two check the list of target fields and the format taken from the desktop's locale.
 */
#include "catalogue/uCsvImport.h"
#include "data/uTransaction.h"
#include "DatabaseTest.h"
#include "platform/Clock.h"
#include "platform/DateTimeUtils.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <vector>

namespace {

using TDateOrder = TCsvValueFormat::TDateOrder;

// The default format, which the cases below show at work: 1,234.50 for an amount and 25/12/2023
// for a date. The other formats name just the members that differ from it.
const TCsvValueFormat DayFirst{};
const TCsvValueFormat MonthFirst{.DateOrder = TDateOrder::MonthDayYear};
const TCsvValueFormat YearFirst{.DateSeparator = u'-', .DateOrder = TDateOrder::YearMonthDay};
// The full stop separates both thousands and the parts of a date here, so 1.234,50 is an amount
// and 25.12.2023 a date; the column decides which reading applies.
const TCsvValueFormat CommaDecimal{
    .DecimalSeparator = u',', .DateSeparator = u'.', .ThousandSeparator = u'.'};

class CsvImportTest : public DatabaseTest {
protected:
    static std::vector<TCsvRow> Rows(const std::vector<QStringList>& Fields)
    {
        std::vector<TCsvRow> rows;
        for (const QStringList& fields : Fields)
            rows.push_back({fields, static_cast<int>(rows.size()) + 1});
        return rows;
    }
    static TCsvImportOutcome Import(TCsvImportTable Table, const std::vector<QStringList>& Fields,
                                    const std::vector<TCsvMapping>& Mapping,
                                    const TCsvValueFormat& Format = DayFirst,
                                    const TCsvImportProgress& Progress = {})
    {
        return ImportCsvRecords(Db(), Table, Rows(Fields), Mapping, Format, Progress);
    }
    // The products' order codes with their category names, by key.
    static QStringList ProductsWithCategories()
    {
        // The left join keeps a product whose category is not found; it would show as its order
        // code and a bar with nothing after it.
        QStringList rows;
        QSqlQuery query = Exec("select OrderCode, CategoryName from Products left join Categories "
                               "on Products.CategoryID=Categories.CategoryID order by ProductID");
        while (query.next())
            rows << query.value(0).toString() + "|" + query.value(1).toString();
        return rows;
    }
    static QStringList Categories()
    {
        QStringList names;
        // Key order is the order of adding, so the expected lists begin with the No Category row
        // that is there before an import.
        QSqlQuery query = Exec("select CategoryName from Categories order by CategoryID");
        while (query.next())
            names << query.value(0).toString();
        return names;
    }
};

// Not stored: the record fails.
const QVariant Fails = QVariant::fromValue(QStringLiteral("(fails)"));

// One text imported alone into one column. Stored is the value the column must then hold, or Fails
// when the record must be refused.
struct TConversion {
    TCsvImportTable Table;
    QString Target;
    QString Text;
    QVariant Stored; // a null QVariant: NULL
    TCsvValueFormat Format = DayFirst;
};

TEST_F(CsvImportTest, ValuesAreStoredAsTheirColumnsHoldThem)
{
    const auto P = TCsvImportTable::Products;
    const auto C = TCsvImportTable::Customers;
    const TDateTime christmas = EncodeDate(2023, 12, 25);
    // A date and a time add up to one number, the time being a fraction of a day: 13:30 is 13.5 /
    // 24 = 0.5625.
    const TDateTime halfPastOne = EncodeTime(13, 30, 0, 0);
    // How strictly a text is read depends on its column. A price without a digit, such as n/a, is
    // stored as 0, but one with digits that do not read as an amount fails. A date that does not
    // read is stored as 0 and never fails its record. An empty Valid is NULL, while an empty
    // TrackStock is 0. A line break character becomes one space, so CR LF gives two. Texts are
    // refused beyond their column's length, never cut: 255 characters fit a Description, 256 do
    // not. Of the two-digit years, 80 is read as 1980 and 75 as 2075.
    const std::vector<TConversion> cases = {
        {P, "Price", "$1,234.50", 1234.5},
        {P, "Price", "", 0.0},
        {P, "Price", "n/a", 0.0},
        {P, "Price", "-", 0.0},
        {P, "Price", "-12.50", -12.5},
        {P, "Price2", "£12.50 each", Fails},
        {P, "Price3", "1.2.3", Fails},
        {P, "Price", "1.234,50 €", 1234.5, CommaDecimal},
        {P, "Price", "-12,50", -12.5, CommaDecimal},
        {P, "Price", "1,234.56", Fails, CommaDecimal},
        {P, "TrackStock", "Yes", 1},
        {P, "TrackStock", "no", 0},
        {P, "TrackStock", "TRUE", 1},
        {P, "TrackStock", "False", 0},
        {P, "TrackStock", "1", 1},
        {P, "TrackStock", " -1 ", 1},
        {P, "TrackStock", "0", 0},
        {P, "TrackStock", "", 0},
        {P, "TrackStock", "maybe", Fails},
        {P, "StockLevel", " 12 ", 12},
        {P, "StockLevel", "-3", -3},
        {P, "StockLevel", "", 0},
        {P, "StockLevel", "12.5", Fails},
        {P, "StockLevel", "many", Fails},
        {P, "Description", "Bob's \"best\" widget", "Bob's \"best\" widget"},
        {P, "Description", "one\ntwo\r\nthree\rfour", "one two  three four"},
        {P, "Description", QString(255, u'd'), QString(255, u'd')},
        {P, "Description", QString(256, u'd'), Fails},
        {P, "OrderCode", "", ""},
        {P, "PriceLabel1", QString(50, u'l'), QString(50, u'l')},
        {P, "PriceLabel3", QString(51, u'l'), Fails},
        {C, "Discount", "12.5", 12.5},
        {C, "Discount", "12,5", 12.5, CommaDecimal},
        {C, "Discount", "", 0.0},
        {C, "Discount", "10%", Fails},
        {C, "Valid", "1", 1},
        {C, "Valid", "", QVariant()},
        {C, "Valid", "yes", Fails},
        {C, "FullName", "Ocean's \"Supplies\"", "Ocean's \"Supplies\""},
        {C, "CompanyName", QString(256, u'c'), Fails},
        {C, "Notes", QString(300, u'n') + "\n\r" + QString(300, u'n'),
         QString(300, u'n') + "  " + QString(300, u'n')},
        {C, "CreationDate", "25/12/2023", christmas},
        {C, "CreationDate", "25/12/23 13:30", christmas + halfPastOne},
        {C, "EditDate", "25/12/2023 1:30 pm", christmas + halfPastOne},
        {C, "EditDate", "25/12/2023 12:00 AM", christmas},
        {C, "CreationDate", "25/12/80", EncodeDate(1980, 12, 25)},
        {C, "CreationDate", "1/1/75", EncodeDate(2075, 1, 1)},
        {C, "CreationDate", "12/25/2023", 0.0},
        {C, "CreationDate", "12/25/2023", christmas, MonthFirst},
        {C, "CreationDate", "2023-12-25 13:30:00", christmas + halfPastOne, YearFirst},
        {C, "CreationDate", "25.12.2023", christmas, CommaDecimal},
        {C, "CreationDate", "25.12.2023", 0.0},
        {C, "CreationDate", "31/02/2023", 0.0},
        {C, "CreationDate", "25/12/2023 25:00", 0.0},
        {C, "CreationDate", "", 0.0},
        {C, "CreationDate", "soon", 0.0},
    };
    for (const TConversion& c : cases) {
        const bool products = c.Table == P;
        const QString table = products ? "Products" : "Customers";
        SCOPED_TRACE((c.Target + " from \"" + c.Text + "\"").toStdString());
        // The checks below count the table's rows and read a value without a condition, so the row
        // of the case before must be gone.
        Exec("delete from " + table);

        const TCsvImportOutcome outcome = Import(c.Table, {{c.Text}}, {{c.Target, 0}}, c.Format);

        // A refused value must leave no row at all, not a row with that column empty.
        if (c.Stored == Fails) {
            EXPECT_EQ(outcome.FailedRecord, 1);
            EXPECT_FALSE(outcome.Error.isEmpty());
            EXPECT_EQ(RowCount(table), 0);
            continue;
        }
        // Without a stored row there is nothing to compare, so an unexpected failure ends the test
        // here.
        ASSERT_EQ(outcome.FailedRecord, 0) << outcome.Error.toStdString();
        const QVariant stored = Scalar("select " + c.Target + " from " + table);
        // NULL is tested first because a null QVariant also gives an empty string, and would pass
        // for an empty text in the last branch. Doubles are compared with a tolerance for
        // rounding; the rest compare as text, so an integer 1 matches whatever integer type the
        // driver returns.
        if (c.Stored.isNull())
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        else if (c.Stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.Stored.toDouble());
        else
            EXPECT_EQ(stored.toString(), c.Stored.toString());
    }
}

// The record has field 0 alone while the mapping asks for fields 0 to 3. The missing ones are
// stored as an empty field would be: an empty text for the name, 0 for the number and the date.
TEST_F(CsvImportTest, FieldsMissingFromAShortRecordAreEmpty)
{
    const TCsvImportOutcome outcome =
        Import(TCsvImportTable::Customers, {{"Ann Smith"}},
               {{"FullName", 0}, {"CompanyName", 1}, {"Discount", 2}, {"CreationDate", 3}});

    ASSERT_EQ(outcome.Imported, 1) << outcome.Error.toStdString();
    QSqlQuery row = Exec("select FullName, CompanyName, Discount, CreationDate from Customers");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "Ann Smith");
    // A NULL also converts to an empty string, so the text alone would not tell the two apart.
    EXPECT_TRUE(!row.value(1).isNull() && row.value(1).toString().isEmpty());
    EXPECT_EQ(row.value(2).toDouble(), 0);
    EXPECT_EQ(row.value(3).toDouble(), 0);
}

// Six records need three categories, one of which exists. The lower-case widgets finds Widgets,
// and GADGETS finds the Gadgets added by the record before it, whose spelling stays. The target
// category is written in lower case too and is still accepted. Bob's Tools checks that an
// apostrophe passes through both the search and the insert.
TEST_F(CsvImportTest, CategoriesAreFoundOrAddedOnceEach)
{
    InsertRow("Categories", {{"CategoryName", "Widgets"}});

    const TCsvImportOutcome outcome = Import(TCsvImportTable::Products,
                                             {{"W-1", "widgets"},
                                              {"G-1", "Gadgets"},
                                              {"G-2", "GADGETS"},
                                              {"T-1", "Bob's Tools"},
                                              {"T-2", "Bob's Tools"},
                                              {"W-2", "Widgets"}},
                                             {{"OrderCode", 0}, {"category", 1}});

    EXPECT_EQ(outcome.Imported, 6) << outcome.Error.toStdString();
    EXPECT_EQ(Categories(), QStringList({"No Category", "Widgets", "Gadgets", "Bob's Tools"}));
    EXPECT_EQ(ProductsWithCategories(),
              QStringList({"W-1|Widgets", "G-1|Gadgets", "G-2|Gadgets", "T-1|Bob's Tools",
                           "T-2|Bob's Tools", "W-2|Widgets"}));
}

// Before any currency exists (the first-run wizard's import) a price's currency is empty, never
// NULL, so that the seeding of the currencies gives it the default.
TEST_F(CsvImportTest, ImportedProductsPriceInTheDefaultCurrency)
{
    // The order of the cases matters: the currencies are deleted at the end of the first round,
    // which gives the second its empty table.
    const struct {
        const char* Case;
        QStringList Rows;
    } cases[] = {
        {"a default currency", {"W-1|£|£|£", "W-2|£|£|£"}},
        {"no currency yet", {"W-1|||", "W-2|||"}},
    };
    Exec("delete from Currencies");
    // The currency that is not the default comes first, so that taking simply the first row would
    // give the wrong symbol.
    InsertRow("Currencies", {{"CurrencySymbol", "€"}, {"CurrencyDefault", 0}});
    InsertRow("Currencies", {{"CurrencySymbol", "£"}, {"CurrencyDefault", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Price alone is mapped, and W-2 leaves it empty, yet all three currency columns must be
        // filled in both rows.
        const TCsvImportOutcome outcome =
            Import(TCsvImportTable::Products, {{"W-1", "12.50"}, {"W-2", ""}},
                   {{"OrderCode", 0}, {"Price", 1}});

        EXPECT_EQ(outcome.Imported, 2) << outcome.Error.toStdString();
        // In SQL, joining a NULL to a text gives NULL for the whole. Coalesce turns it into the
        // word NULL, so that a failure shows which column held it.
        QSqlQuery query =
            Exec("select OrderCode || '|' || coalesce(PriceCurrency1, 'NULL') || '|' || "
                 "coalesce(PriceCurrency2, 'NULL') || '|' || coalesce(PriceCurrency3, 'NULL') "
                 "from Products order by ProductID");
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        EXPECT_EQ(rows, c.Rows);
        Exec("delete from Products");
        Exec("delete from Currencies");
    }
}

// A price written another way than the firm's is not taken for another number.
TEST_F(CsvImportTest, APriceThatDoesNotReadFailsItsRecordNamingTheValueAndTheColumn)
{
    // The symbol in front of K-1's price belongs to a currency in the table that is not the
    // default, and the price still reads as 1234.5.
    InsertRow("Currencies", {{"CurrencySymbol", "kr"}, {"CurrencyDefault", 0}});
    const TCsvImportOutcome outcome =
        Import(TCsvImportTable::Products, {{"K-1", "kr 1.234,50"}, {"K-2", "1,234.56"}},
               {{"OrderCode", 0}, {"Price", 1}}, CommaDecimal);

    EXPECT_EQ(outcome.Imported, 1);
    EXPECT_EQ(outcome.FailedRecord, 2);
    // The sample amount in the message is written with the separators of the format in use, here a
    // comma for decimals and a full stop for thousands.
    EXPECT_EQ(outcome.Error, "Price holds an amount written as 4.500,99, not \"1,234.56\".");
    EXPECT_EQ(Scalar("select Price from Products").toDouble(), 1234.5);
}

// Records 1 and 2 must stay, the third must leave neither its product nor its new category Fresh,
// and the fourth must not be tried, so Later is absent as well.
TEST_F(CsvImportTest, AFailedRecordKeepsTheRecordsBeforeItAndNothingOfItOrAfter)
{
    struct TCase {
        const char* Name;
        QStringList Third; // order code, category, description, stock level
    };
    const std::vector<TCase> cases = {
        {"a text too long", {"C-3", "Fresh", QString(256, u'x'), "1"}},
        {"a text for a number", {"C-3", "Fresh", "Third", "lots"}},
        // Refused by the database once the new category is added.
        {"a refused row", {"REFUSED", "Fresh", "Third", "1"}},
    };
    // The values of this record all convert, so it fails at the insert itself. In SQLite, abort
    // undoes the refused statement but not earlier ones in the same transaction, so the category
    // added just before has to be undone separately.
    Exec("create trigger refuse before insert on Products when new.OrderCode='REFUSED' "
         "begin select raise(abort, 'refused'); end");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from Products");
        // Otherwise Old would already exist in the second round, and a Fresh left by one case
        // would be blamed on the next.
        Exec("delete from Categories where CategoryID>1");

        const TCsvImportOutcome outcome =
            Import(TCsvImportTable::Products,
                   {{"C-1", "Old", "First", "1"},
                    {"C-2", "Old", "Second", "2"},
                    c.Third,
                    {"C-4", "Later", "Fourth", "4"}},
                   {{"OrderCode", 0}, {"Category", 1}, {"Description", 2}, {"StockLevel", 3}});

        EXPECT_EQ(outcome.Imported, 2);
        EXPECT_EQ(outcome.FailedRecord, 3);
        EXPECT_FALSE(outcome.Error.isEmpty());
        EXPECT_EQ(ProductsWithCategories(), QStringList({"C-1|Old", "C-2|Old"}));
        EXPECT_EQ(Categories(), QStringList({"No Category", "Old"}));
    }
}

// Another computer, or the next start after a crash, sees none of an import until it has
// ended, and then every record up to the failed one.
TEST_F(CsvImportTest, RecordsAreCommittedTogetherWhenTheImportEndsUpToTheFailedOne)
{
    std::vector<QStringList> fields;
    // Valid takes a number, so the text at record 1100 makes that record fail, with 1099 good ones
    // before it and 100 after it that are never reached.
    for (int i = 1; i <= 1200; ++i)
        fields.push_back({"Customer " + QString::number(i), i == 1100 ? "soon" : "1"});
    std::vector<std::pair<int, int>> reported;
    std::vector<int> committed; // as another computer sees them before records 2, 700 and 1099
    {
        // A second connection to the same database file sees nothing but committed data, whereas
        // the fixture's own connection would also see its open transaction.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(DatabasePath());
        ASSERT_TRUE(other.open());
        // The query ends with the call, so it holds no read lock while the import goes on. A count
        // that cannot be read gives -1 and is not mistaken for the expected 0.
        const auto count = [&] {
            QSqlQuery query("select count(*) from Customers", other);
            return query.next() ? query.value(0).toInt() : -1;
        };

        const TCsvImportOutcome outcome =
            Import(TCsvImportTable::Customers, fields, {{"FullName", 0}, {"Valid", 1}}, DayFirst,
                   [&](int Record, int Count) {
                       reported.emplace_back(Record, Count);
                       // However long the import has held the database.
                       if (Record == 600)
                           Clock::SetFixed(FixedNow().addSecs(60));
                       // Record 2 looks early in the import, 700 after the clock has moved on by a
                       // minute, and 1099 shortly before the failure; a commit by count or by
                       // elapsed time would show in one of them.
                       if (Record == 2 || Record == 700 || Record == 1099)
                           committed.push_back(count());
                   });

        EXPECT_EQ(outcome.Imported, 1099);
        EXPECT_EQ(outcome.FailedRecord, 1100);
        EXPECT_EQ(committed, std::vector<int>({0, 0, 0}));
        // The progress is called for the failed record too, hence 1100 calls and not 1099. The
        // check is an assertion because front and back need a vector that is not empty.
        ASSERT_EQ(reported.size(), 1100u);
        EXPECT_EQ(reported.front(), std::pair(1, 1200));
        EXPECT_EQ(reported.back(), std::pair(1100, 1200));
        // All committed, and nothing holds the database any more.
        EXPECT_EQ(count(), 1099);
        // SQLite lets one connection write at a time, so this insert succeeds only once the
        // import's transaction is over.
        EXPECT_TRUE(QSqlQuery(other).exec("insert into Categories (CategoryName) values ('x')"));
    }
    // Qt requires that no QSqlDatabase or query still uses a connection when it is removed, which
    // is why the block above ends first.
    QSqlDatabase::removeDatabase("other");
}

// The second record fails on its category of 300 characters. The first is visible inside the
// transaction but not yet committed, since the import leaves that to the caller. The block ends
// without a commit, so the rollback takes the product and its new category away.
TEST_F(CsvImportTest, InsideACallersTransactionTheImportIsTheCallersToKeep)
{
    {
        TTransaction transaction(Db());
        ASSERT_TRUE(transaction.Active());
        const TCsvImportOutcome outcome =
            Import(TCsvImportTable::Products, {{"A-1", "New"}, {"A-2", QString(300, u'x')}},
                   {{"OrderCode", 0}, {"Category", 1}});
        EXPECT_EQ(outcome.FailedRecord, 2);
        EXPECT_EQ(ProductsWithCategories(), QStringList({"A-1|New"}));
    }
    EXPECT_EQ(RowCount("Products"), 0);
    EXPECT_EQ(Categories(), QStringList({"No Category"}));
}

// The import does not look for an existing customer: two records imported twice give four rows.
TEST_F(CsvImportTest, ImportingTwiceAddsTwice)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Import(TCsvImportTable::Customers, {{"Ann", "Firm"}, {"Bob", "Firm"}},
                         {{"FullName", 0}, {"CompanyName", 1}})
                      .Imported,
                  2);
    EXPECT_EQ(RowCount("Customers"), 4);
}

TEST_F(CsvImportTest, OnlyTheTargetListsFieldsAreWritten)
{
    // A target must be in its own table's list. Category is a target for products but not for
    // customers, and a target holding SQL is refused like any other unknown name, with the name
    // quoted in the error.
    const std::vector<std::pair<TCsvImportTable, QString>> unknown = {
        {TCsvImportTable::Products, "ProductID"},
        {TCsvImportTable::Products, "HideProduct"},
        {TCsvImportTable::Customers, "Category"},
        {TCsvImportTable::Customers, "FullName) values (1); drop table Customers; --"},
    };
    for (const auto& [table, target] : unknown) {
        SCOPED_TRACE(target.toStdString());
        const TCsvImportOutcome outcome = Import(table, {{"5"}}, {{target, 0}});
        EXPECT_EQ(outcome.Imported, 0);
        EXPECT_EQ(outcome.FailedRecord, 1);
        EXPECT_TRUE(outcome.Error.contains(target)) << outcome.Error.toStdString();
    }
    // Counts are not negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(RowCount("Products") + RowCount("Customers"), 0);
}

TEST_F(CsvImportTest, TargetsAreTheFieldListsSortedWithoutRegardToCase)
{
    const TListResult<QString> products = CsvImportTargets(Db(), TCsvImportTable::Products);
    EXPECT_EQ(
        QStringList(products.Rows.begin(), products.Rows.end()),
        QStringList({"(None)", "Category", "Description", "OrderCode", "Price", "Price2", "Price3",
                     "PriceLabel1", "PriceLabel2", "PriceLabel3", "StockLevel", "TrackStock"}));

    const TListResult<QString> customers = CsvImportTargets(Db(), TCsvImportTable::Customers);
    const QStringList names(customers.Rows.begin(), customers.Rows.end());
    // The 40 names include the (None) entry, which leaves 39 fields to map to.
    EXPECT_EQ(names.size(), 40);
    EXPECT_EQ(names.mid(0, 6), QStringList({"(None)", "AccountNumber", "Address1", "Address2",
                                            "Address3", "ChildrenNames"}));
    EXPECT_EQ(names.last(), "WorkPhone");
    EXPECT_FALSE(names.contains("Category"));

    // The targets depend on the table being there. When it is gone the result is a failure with no
    // rows, without even the (None) entry.
    Exec("drop table Products");
    const TListResult<QString> failed = CsvImportTargets(Db(), TCsvImportTable::Products);
    EXPECT_FALSE(failed.Ok());
    EXPECT_TRUE(failed.Rows.empty());
}

// The amount separators are passed in, while the date separator and order come from the default
// locale: month first with slashes for the United States, day first with full stops for Germany,
// year first with hyphens for Sweden.
TEST_F(CsvImportTest, TheDesktopFormatFollowsTheLocalesShortDate)
{
    struct TCase {
        QLocale Locale;
        QString DecimalSeparator;
        QString ThousandSeparator;
        TCsvValueFormat Expected;
    };
    const std::vector<TCase> cases = {
        {QLocale(QLocale::English, QLocale::UnitedStates), ".", ",", MonthFirst},
        {QLocale(QLocale::German, QLocale::Germany), ",", ".", CommaDecimal},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "", "", YearFirst},
    };
    // A QLocale made without arguments copies the current default. The default is shared by the
    // whole process, so it is put back at the end; the checks in between do not leave the test
    // early.
    const QLocale before;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Locale.name().toStdString());
        QLocale::setDefault(c.Locale);
        const TCsvValueFormat format = DesktopValueFormat(c.DecimalSeparator, c.ThousandSeparator);
        EXPECT_EQ(format.DecimalSeparator, c.Expected.DecimalSeparator);
        EXPECT_EQ(format.ThousandSeparator, c.Expected.ThousandSeparator);
        EXPECT_EQ(format.DateSeparator, c.Expected.DateSeparator);
        EXPECT_EQ(format.DateOrder, c.Expected.DateOrder);
    }
    QLocale::setDefault(before);
}

} // namespace
