/*
 * Reads and writes the small tables that orders draw on, such as carriers, delivery prices,
 * currencies and payment methods, and lists their rows in one common shape. Every write that can
 * set a default flag goes through WriteListRow, which clears the old default and writes the row in
 * one transaction, so a failed write costs the list nothing. The starter routines open one scope
 * for their whole run, look each text up and write only the missing ones. For the list windows,
 * ListStatement describes each table with shared column aliases, which ListRows turns into rows.
 * Failures come back as error texts in the results.
 */
#include "uReferenceStore.h"

#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "DateTimeUtils.h"

#include <initializer_list>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

using TCarrierColumn = TRecordColumn<TCarrierDetails>;

// In the order the dialog writes them; the long texts are memo columns.
constexpr TCarrierColumn CarrierColumnList[] = {
    {"EmailAddress", &TCarrierDetails::EmailAddress},
    {"ContactName", &TCarrierDetails::ContactName},
    {"CompanyName", &TCarrierDetails::CompanyName},
    {"AccountNumber", &TCarrierDetails::AccountNumber},
    {"Address1", &TCarrierDetails::Address1},
    {"Address2", &TCarrierDetails::Address2},
    {"Address3", &TCarrierDetails::Address3},
    {"City", &TCarrierDetails::City},
    {"Region", &TCarrierDetails::Region},
    {"PostalCode", &TCarrierDetails::PostalCode},
    {"Country", &TCarrierDetails::Country},
    {"WorkPhone", &TCarrierDetails::WorkPhone},
    {"WorkExtension", &TCarrierDetails::WorkExtension},
    {"HomePhone", &TCarrierDetails::HomePhone},
    {"MobilePhone", &TCarrierDetails::MobilePhone},
    {"FaxNumber", &TCarrierDetails::FaxNumber},
    {"WebSite", &TCarrierDetails::WebSite, true},
    {"VATNumber", &TCarrierDetails::VATNumber},
    {"Notes", &TCarrierDetails::Notes, true},
    {"CarrierDefault", &TCarrierDetails::CarrierDefault},
};

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
// ReadCarrier and SaveCarrier both work from it, so a column added to the array is read, inserted
// and updated without further change. CreationDate, EditDate and Valid are not in it, so
// SaveCarrier leaves them alone.
TRecordColumns<TCarrierDetails> CarrierColumns()
{
    return CarrierColumnList;
}

namespace ReferenceStore {

namespace {

// A list of texts with a default flag.
struct TTextList {
    // The table with its key and flag columns, which is the part WriteListRow needs; the text
    // column is needed only by the helpers that write the text itself.
    TDefaultFlag Default;
    const char* TextColumn;
};

constexpr TTextList Currencies{{"Currencies", "CurrencyID", "CurrencyDefault"}, "CurrencySymbol"};
constexpr TTextList PaymentMethods{{"PaymentMethod", "PaymentMethodID", "PaymentMethodDefault"},
                                   "PaymentMethodDescription"};
constexpr TTextList Authorisers{{"Authorisers", "AuthoriserID", "AuthoriserDefault"},
                                "AuthoriserName"};
// Table and text column share the name DepartmentCode here, so the two strings must not be merged
// or swapped with the key's name.
constexpr TTextList DepartmentCodes{{"DepartmentCode", "DepartmentCodeID", "DepartmentCodeDefault"},
                                    "DepartmentCode"};
// Carriers and delivery prices hold more than a text and a flag, so they have no TTextList: their
// callers build the row themselves and pass the text column separately where a look-up needs it.
constexpr TDefaultFlag Carriers{"Carriers", "CarrierID", "CarrierDefault"};
constexpr TDefaultFlag DeliveryPrices{"DeliveryPrices", "DeliveryPriceID", "DeliveryPriceDefault"};

// The named statements are kept as UTF-8 text; this turns one into the QString that the statement
// helpers take.
QString Sql(TNamedQuery Name)
{
    return QString::fromUtf8(NamedQuerySql(Name));
}

// Guarantees that a failed add carries a message: a write can come back without a key and without
// an error, and the caller would then have nothing to show.
TAddResult AddFailed(const QString& Error)
{
    TAddResult result;
    result.Error = Error.isEmpty() ? QStringLiteral("The row could not be written.") : Error;
    return result;
}

// Turns the key result of an insert into an add result. The test is Found rather than Failed, so a
// write that gave no key counts as a failure even when it reported no error.
TAddResult Added(const TKeyResult& Written)
{
    if (!Written.Found())
        return AddFailed(Written.Error);
    return {TAddStatus::Added, Written.Key, QString()};
}

// Writes whatever text it gets: neither an empty text nor a duplicate is refused here, which is
// why AddCurrency makes both checks before calling it. The insert takes the flag from
// WriteListRow's argument, not from IsDefault, so that the row agrees with what WriteListRow has
// cleared.
TAddResult AddListText(const QSqlDatabase& Database, const TTextList& List, const QString& Text,
                       bool IsDefault)
{
    return Added(WriteListRow(Database, List.Default, IsDefault, [&](bool Flagged) {
        return Store::InsertRow(Database, QLatin1String(List.Default.Table),
                                {{QLatin1String(List.TextColumn), Store::StoredText(Text)},
                                 {QLatin1String(List.Default.Flag), Store::YesNo(Flagged)}});
    }));
}

// A delete that nothing refuses.
TDeleteOutcome DeleteRow(const QSqlDatabase& Database, const Store::TStatement& Delete)
{
    // The empty list of uses means that no look-up can stop the delete, so a row goes even when
    // something still mentions it. Going through DeleteUnlessUsed gives these deletes the same
    // outcome type as the checked ones.
    return Store::DeleteUnlessUsed(Database, {}, Delete);
}

// One row stands alone: when a flagged row cannot be written, it is tried once more without
// the flag (a list may lack a default, never have two); a row that fails then is skipped.
void WriteStarterRow(const QSqlDatabase& Database, const TDefaultFlag& List, bool IsDefault,
                     const std::function<TKeyResult(bool Flagged)>& Write)
{
    // The second try happens only for a row that asked for the flag; an unflagged row would merely
    // repeat the same failure. With false, WriteListRow skips its clearing statement, so an
    // existing default is left as it is.
    if (!WriteListRow(Database, List, IsDefault, Write).Found() && IsDefault)
        WriteListRow(Database, List, false, Write);
}

// Whether a starter row of that text is still to be written: none of Table's rows holds it
// in TextColumn (without regard to case). The job's transaction holds the database from
// the look-up to the insert, so a job run twice, on two computers or after a crash that
// lost its flag, leaves one set. Error says why the look-up failed.
bool StarterRowMissing(const QSqlDatabase& Database, const char* Table, const char* TextColumn,
                       const QString& Text, QString& Error)
{
    // Selecting rowid spares the caller from naming each table's key column; only whether a row
    // was found matters here, not its key.
    const TKeyResult present =
        Store::FindKeyByText(Database,
                             QStringLiteral("select rowid from \"%1\" where \"%2\"=:p_Text")
                                 .arg(QLatin1String(Table), QLatin1String(TextColumn)),
                             Text);
    // Assigned on every call, so a look-up that succeeds also empties an error left from an
    // earlier one. Callers can therefore test Error straight afterwards.
    Error = present.Error;
    // A failed look-up also answers false, so that no row is inserted while it is unknown whether
    // one exists. The caller has to tell "already there" from "could not look" by Error.
    return !present.Found() && !present.Failed();
}

// A starter row of List, written (as WriteStarterRow does) unless a row holds Text in
// TextColumn already. False, with Error, when the look-up failed.
bool WriteMissingStarterRow(const QSqlDatabase& Database, const TDefaultFlag& List,
                            const char* TextColumn, const QString& Text, bool IsDefault,
                            const std::function<TKeyResult(bool Flagged)>& Write, QString& Error)
{
    if (StarterRowMissing(Database, List.Table, TextColumn, Text, Error))
        WriteStarterRow(Database, List, IsDefault, Write);
    // Reports on the look-up alone. A row that could not be written still gives true, so one bad
    // row does not stop the rest of the starter set.
    return Error.isEmpty();
}

// The same for a list of texts, whose row is its text and its default flag.
bool WriteMissingStarterRow(const QSqlDatabase& Database, const TTextList& List,
                            const QString& Text, bool IsDefault, QString& Error)
{
    return WriteMissingStarterRow(
        Database, List.Default, List.TextColumn, Text, IsDefault,
        [&](bool Flagged) {
            return Store::InsertRow(Database, QLatin1String(List.Default.Table),
                                    {{QLatin1String(List.TextColumn), Store::StoredText(Text)},
                                     {QLatin1String(List.Default.Flag), Store::YesNo(Flagged)}});
        },
        Error);
}

// Whether one of List's rows is its default; false, with Error, when the look-up failed.
bool HasDefaultRow(const QSqlDatabase& Database, const TDefaultFlag& List, QString& Error)
{
    QSqlQuery query = Store::NewQuery(Database);
    // Comparing with <>0 accepts a flag stored as -1 as well as 1. One hit answers the question,
    // hence the limit.
    if (!query.exec(QStringLiteral("select 1 from \"%1\" where \"%2\"<>0 limit 1")
                        .arg(QLatin1String(List.Table), QLatin1String(List.Flag)))) {
        Error = Store::ErrorOf(query);
        return false;
    }
    return query.next();
}

// Runs one statement with its named parameters bound; the rows it changed.
TRowsResult Execute(const QSqlDatabase& Database, const QString& Statement,
                    std::initializer_list<std::pair<const char*, QVariant>> Values)
{
    // ReadyToWrite answers with the reason for a refusal, and an empty text means go ahead. Asking
    // first keeps the statement from being prepared at all on a refused database.
    if (const QString refused = Store::ReadyToWrite(Database); !refused.isEmpty())
        return {-1, refused};
    QSqlQuery query = Store::NewQuery(Database);
    bool ok = query.prepare(Statement);
    for (const auto& [name, value] : Values)
        query.bindValue(QLatin1String(name), value);
    // The statement runs only if it was prepared, so the error reported below is the one from the
    // step that failed first.
    ok = ok && query.exec();
    if (!ok)
        return {-1, Store::ErrorOf(query)};
    // SQLite counts the rows the where clause matched, even if the new values equal the old ones.
    // Saving an unchanged row therefore gives 1, and 0 means that the row does not exist.
    return {query.numRowsAffected(), QString()};
}

// Updates the row Key of List through Update, as WriteListRow writes a row: a row that has
// gone (no row changed) keeps nothing, not even the cleared default.
TRowsResult UpdateListRow(const QSqlDatabase& Database, const TDefaultFlag& List, int Key,
                          bool IsDefault, const std::function<TRowsResult(bool Flagged)>& Update)
{
    // WriteListRow commits only when its callback returns a key, so the update's row count is
    // translated into one: the row's own key when a row changed, -1 without an error when none
    // did, and -1 with the error when the statement failed.
    const TKeyResult written =
        WriteListRow(Database, List, IsDefault, [&](bool Flagged) -> TKeyResult {
            const TRowsResult updated = Update(Flagged);
            if (!updated.Ok())
                return {-1, updated.Error};
            // Returning -1 for zero rows is what keeps the transaction from being committed.
            // Returning Key regardless would keep the cleared flags and leave the list without its
            // default.
            return {updated.Rows > 0 ? Key : -1, QString()};
        });
    if (written.Failed())
        return {-1, written.Error};
    // Translates back into a row count: 1 for the updated row, 0 for a row that has gone. A count
    // of 0 is not a failure, and its error text is empty.
    return {written.Found() ? 1 : 0, QString()};
}

// Builds the statement from the list's names and binds only the values. For PaymentMethods it
// reads: update "PaymentMethod" set "PaymentMethodDescription"=:p_description,
// "PaymentMethodDefault"=:p_default where "PaymentMethodID"=:p_priceid. The placeholder :p_priceid
// holds the key of whichever list is updated.
TRowsResult UpdateListText(const QSqlDatabase& Database, const TTextList& List, int Key,
                           const QString& Text, bool IsDefault)
{
    return UpdateListRow(Database, List.Default, Key, IsDefault, [&](bool Flagged) {
        return Execute(Database,
                       QStringLiteral("update \"%1\" set \"%2\"=:p_description, \"%3\"=:p_default "
                                      "where \"%4\"=:p_priceid")
                           .arg(QLatin1String(List.Default.Table), QLatin1String(List.TextColumn),
                                QLatin1String(List.Default.Flag), QLatin1String(List.Default.Key)),
                       {{":p_description", Store::StoredText(Text)},
                        {":p_default", Store::YesNo(Flagged)},
                        {":p_priceid", Key}});
    });
}

} // namespace

// Keeps a list to one default at most. Say row 3 is the default and a new default is added: row 3
// is set to 0, then the new row is written with 1, and both are committed together. If the write
// fails or finds no row, the function returns before Commit and row 3 stays the default. With
// IsDefault false nothing is cleared, so updating the current default that way leaves the list
// with none.
TKeyResult WriteListRow(const QSqlDatabase& Database, const TDefaultFlag& List, bool IsDefault,
                        const std::function<TKeyResult(bool Flagged)>& Write)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return {-1, scope.Error()};
    if (IsDefault) {
        // Must run before Write: it sets the flag to 0 on every row with a key of 0 or more, so
        // run afterwards it would also wipe the flag just written. The statement has no parameter,
        // hence the empty name and value.
        const TRowsResult cleared = Store::Run(
            Database,
            {QStringLiteral("update %1 set \"%2\"=0 where \"%3\">=0")
                 .arg(QLatin1String(List.Table), QLatin1String(List.Flag), QLatin1String(List.Key)),
             QString(), QVariant()});
        if (!cleared.Ok())
            return {-1, cleared.Error};
    }
    // Write gets the flag to store as its argument, and must return a key only if its row was
    // really written, because that key is what leads to the commit.
    const TKeyResult written = Write(IsDefault);
    if (!written.Found())
        return written;
    // Until this succeeds nothing counts as written, so a failed commit is reported as an error
    // even though Write returned a key.
    if (!scope.Commit())
        return {-1, scope.Error()};
    return written;
}

// --- delivery methods and charges --------------------------------------------------------

TDeleteOutcome DeleteCarrierIfUnused(const QSqlDatabase& Database, int CarrierID)
{
    // The look-up and the delete are both keyed by CarrierID; a row found by the first statement
    // stops the second from running.
    return Store::DeleteUnlessUsed(Database, {{Sql(qryIsCarrierUsed), ":P_CarrierID", CarrierID}},
                                   {Sql(qryDeleteCarrier), ":P_CarrierID", CarrierID});
}

// Needs both texts to match, since one company may be listed several times with different
// contacts. Ordering by CarrierID puts the oldest key first when several rows match.
TKeyResult FindCarrierID(const QSqlDatabase& Database, const QString& CompanyName,
                         const QString& ContactName)
{
    // A contact never entered may be NULL; it matches an empty contact name. The explicit
    // collation keeps the comparison free of letter case through coalesce().
    return Store::FindKeyByTexts(
        Database,
        "select CarrierID from Carriers where coalesce(ContactName, '')=:P_ContactName "
        "collate nocase and CompanyName=:P_CompanyName order by CarrierID",
        {{":P_ContactName", ContactName}, {":P_CompanyName", CompanyName}});
}

// Sets no default flag, so it needs no WriteListRow and clears nothing: the current default charge
// stays the default.
TAddResult AddDeliveryPrice(const QSqlDatabase& Database, const QString& Description,
                            const QString& Currency, double Price)
{
    return Added(Store::InsertRow(Database, QStringLiteral("DeliveryPrices"),
                                  {{"DeliveryPriceDescription", Store::StoredText(Description)},
                                   {"DeliveryPrice", Price},
                                   {"DeliveryPriceCurrency", Store::StoredText(Currency)}}));
}

TDeleteOutcome DeleteDeliveryPrice(const QSqlDatabase& Database, int DeliveryPriceID)
{
    return DeleteRow(Database, {Sql(qryDeleteDeliveryPrice), ":P_PriceID", DeliveryPriceID});
}

// The flag column DeliveryPriceDefault is not named, so a charge that is the default remains so
// after an edit, and the statement also works on a database that lacks that column.
TRowsResult UpdateDeliveryPrice(const QSqlDatabase& Database, int DeliveryPriceID,
                                const QString& Description, const QString& Currency, double Price)
{
    return Execute(Database,
                   "update DeliveryPrices set DeliveryPrice=:p_price, "
                   "DeliveryPriceDescription=:p_description, DeliveryPriceCurrency=:p_currency "
                   "where DeliveryPriceID=:p_priceid",
                   {{":p_price", Price},
                    {":p_description", Store::StoredText(Description)},
                    {":p_currency", Store::StoredText(Currency)},
                    {":p_priceid", DeliveryPriceID}});
}

// Carrier is written only when the row is found. A missing row returns found false with an empty
// error, a failed query found false with the error, so callers need to look at both.
TOneRow ReadCarrier(const QSqlDatabase& Database, int CarrierID, TCarrierDetails& Carrier)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select * from Carriers where CarrierID=:P_CarrierID");
    query.bindValue(":P_CarrierID", CarrierID);
    if (!query.exec())
        return {false, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    // The reader matches columns by name, so the order and the extra columns that "select *"
    // brings do no harm. A listed column that the table lacks leaves its member of Carrier as the
    // caller had it.
    TRecordReader<TCarrierDetails>(query.record(), {CarrierColumns()}).Read(Carrier, query);
    return {true, QString()};
}

// A negative CarrierID adds a carrier and returns its new key; any other updates that row and
// returns the same key. An update whose row has gone returns -1 without an error.
TKeyResult SaveCarrier(const QSqlDatabase& Database, int CarrierID, const TCarrierDetails& Carrier)
{
    return WriteListRow(
        Database, Carriers, Carrier.CarrierDefault, [&](bool Flagged) -> TKeyResult {
            // Works on a copy because Carrier is const and the stored flag has to be the one
            // WriteListRow hands over.
            TCarrierDetails row = Carrier;
            row.CarrierDefault = Flagged;
            if (CarrierID < 0) {
                Store::TColumnValues values;
                Store::AppendValues(values, row, CarrierColumns());
                return Store::InsertRow(Database, QStringLiteral("Carriers"), values);
            }
            QSqlQuery query = Store::NewQuery(Database);
            bool ok =
                query.prepare("update Carriers set " + Store::AssignmentList(CarrierColumns()) +
                              " where CarrierID=:P_CarrierID");
            // The columns are bound under ":p_" plus their name and the key under ":P_CarrierID".
            // The key is not in the column list, so it needs this separate binding and is never
            // overwritten.
            Store::BindColumns(query, row, CarrierColumns());
            query.bindValue(":P_CarrierID", CarrierID);
            if (!(ok && query.exec()))
                return {-1, Store::ErrorOf(query)};
            // No changed row becomes -1, which makes WriteListRow return without committing, so
            // the previous default carrier keeps its flag.
            return {query.numRowsAffected() > 0 ? CarrierID : -1, QString()};
        });
}

// --- currencies --------------------------------------------------------------------------

TAddResult AddCurrency(const QSqlDatabase& Database, const QString& CurrencySymbol, bool IsDefault)
{
    // Refused before any transaction is opened; Empty is a status of its own, without an error
    // text, so that the caller can tell it from a failed write.
    if (CurrencySymbol.isEmpty())
        return {TAddStatus::Empty, -1, QString()};
    // The look-up shares the insert's transaction so that a symbol is never added twice.
    TWriteScope scope(Database);
    if (!scope.Active())
        return AddFailed(scope.Error());
    // The failure is tested before Found, since a failed look-up has no key either and would
    // otherwise pass for "not there yet" and lead to a second row.
    const TKeyResult present = Store::FindKeyByText(
        Database, "select CurrencyID from Currencies where CurrencySymbol=:p_Text", CurrencySymbol);
    if (present.Failed())
        return AddFailed(present.Error);
    if (present.Found())
        return {TAddStatus::Present, present.Key, QString()};
    // WriteListRow opens a scope of its own inside this one, so success here does not end the
    // work: the outer scope still has to be committed.
    TAddResult added = AddListText(Database, Currencies, CurrencySymbol, IsDefault);
    // Commits only after a successful add. If the commit fails, the result already holding a key
    // is replaced by a failure, so no caller uses the key of a row that was not kept.
    if (added.Added() && !scope.Commit())
        added = AddFailed(scope.Error());
    return added;
}

// Other tables refer to a currency by its symbol and not by its key, so the uses are looked up by
// CurrencySymbol while the delete goes by CurrencyID. The caller must pass the symbol stored in
// that very row; with another one the wrong uses would be checked.
TDeleteOutcome DeleteCurrencyIfUnused(const QSqlDatabase& Database, int CurrencyID,
                                      const QString& CurrencySymbol)
{
    // Cut in the same way as the stored texts, because a symbol longer than 255 characters would
    // otherwise never equal the shortened copies in the other tables.
    const QString symbol = Store::StoredText(CurrencySymbol);
    return Store::DeleteUnlessUsed(
        Database,
        {
            {"select OrderCurrency from Quillmark where OrderCurrency=:P_OrderCurrency",
             ":P_OrderCurrency", symbol},
            {"select DeliveryPriceCurrency from DeliveryPrices where "
             "DeliveryPriceCurrency=:P_DeliveryPriceCurrency",
             ":P_DeliveryPriceCurrency", symbol},
            {"select PriceCurrency1 from Products where PriceCurrency1=:P_PriceCurrency1",
             ":P_PriceCurrency1", symbol},
            {"select PriceCurrency2 from Products where PriceCurrency2=:P_PriceCurrency2",
             ":P_PriceCurrency2", symbol},
            {"select PriceCurrency3 from Products where PriceCurrency3=:P_PriceCurrency3",
             ":P_PriceCurrency3", symbol},
        },
        {"delete from Currencies where CurrencyID=:P_CurrencyID", ":P_CurrencyID", CurrencyID});
}

// Should several rows be flagged, the one with the lowest CurrencyID is taken, so the answer does
// not vary between calls. A list without a default gives found false and no error.
TTextResult DefaultCurrencySymbol(const QSqlDatabase& Database)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select CurrencySymbol from Currencies where CurrencyDefault<>0 "
                    "order by CurrencyID"))
        return {QString(), false, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    return {query.value(0).toString(), true, QString()};
}

// Charges of equal price are ordered by key, which keeps their sequence stable. Charges is emptied
// at the start and again when reading breaks off, so it holds either all rows or none.
TStoreResult ReadDeliveryChargesByPrice(const QSqlDatabase& Database,
                                        std::vector<TDeliveryCharge>& Charges)
{
    Charges.clear();
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select DeliveryPriceDescription, DeliveryPriceCurrency, DeliveryPrice from "
                    "DeliveryPrices order by DeliveryPrice asc, DeliveryPriceID"))
        return {Store::ErrorOf(query)};
    while (query.next())
        Charges.push_back(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble()});
    // next() returns false both after the last row and on a read error; only lastError tells the
    // two apart. Without this check a list cut short would look complete.
    if (query.lastError().isValid()) {
        Charges.clear();
        return {Store::ErrorOf(query)};
    }
    return {};
}

// Flags are compared with <>0 before distinct is applied, so two rows with the same names and
// flags -1 and 1 become one choice. With flags 0 and 1 they stay two, the unflagged one first.
TStoreResult ReadCarrierChoices(const QSqlDatabase& Database, std::vector<TCarrierChoice>& Choices)
{
    Choices.clear();
    QSqlQuery query = Store::NewQuery(Database);
    // The names keep their column's collation, so rows differing only in letter case are one.
    if (!query.exec("select distinct CompanyName, ContactName, CarrierDefault<>0 as IsDefault "
                    "from Carriers order by CompanyName, ContactName, IsDefault"))
        return {Store::ErrorOf(query)};
    while (query.next())
        Choices.push_back({query.value(0).toString(), query.value(1).toString(),
                           query.value(2).toLongLong() != 0});
    if (query.lastError().isValid()) {
        Choices.clear();
        return {Store::ErrorOf(query)};
    }
    return {};
}

// Adds its rows to those Currencies already holds. Rows with the same symbol follow each other by
// key.
TStoreResult ReadCurrencies(const QSqlDatabase& Database, std::vector<TCurrency>& Currencies)
{
    QSqlQuery query = Store::NewQuery(Database);
    if (!query.exec("select CurrencySymbol, CurrencyDefault from Currencies order by "
                    "CurrencySymbol, CurrencyID"))
        return {Store::ErrorOf(query)};
    while (query.next())
        Currencies.push_back({query.value(0).toString(), query.value(1).toLongLong() != 0});
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

// Currency is assigned only when the row exists, so after "not found" or an error it still has the
// caller's values.
TOneRow ReadCurrency(const QSqlDatabase& Database, int CurrencyID, TCurrency& Currency)
{
    QSqlQuery query = Store::NewQuery(Database);
    query.prepare("select CurrencySymbol, CurrencyDefault from Currencies where "
                  "CurrencyID=:P_CurrencyID");
    query.bindValue(":P_CurrencyID", CurrencyID);
    if (!query.exec())
        return {false, Store::ErrorOf(query)};
    if (!query.next())
        return {};
    Currency = {query.value(0).toString(), query.value(1).toLongLong() != 0};
    return {true, QString()};
}

// --- payment methods, authorisers, department codes, sellers -----------------------------

TAddResult AddPaymentMethod(const QSqlDatabase& Database, const QString& Description,
                            bool IsDefault)
{
    // Descriptions are not checked for duplicates, so the same text can be added twice;
    // FindPaymentMethodID then has more than one row to choose from.
    return AddListText(Database, PaymentMethods, Description, IsDefault);
}

TAddResult AddAuthoriser(const QSqlDatabase& Database, const QString& AuthoriserName,
                         bool IsDefault)
{
    return AddListText(Database, Authorisers, AuthoriserName, IsDefault);
}

TAddResult AddDepartmentCode(const QSqlDatabase& Database, const QString& Code, bool IsDefault)
{
    return AddListText(Database, DepartmentCodes, Code, IsDefault);
}

// Ordering by key puts the earliest row first among payment methods with the same description.
TKeyResult FindPaymentMethodID(const QSqlDatabase& Database, const QString& Description)
{
    return Store::FindKeyByText(Database,
                                "select PaymentMethodID from PaymentMethod where "
                                "PaymentMethodDescription=:p_Text order by PaymentMethodID",
                                Description);
}

TKeyResult FindOrAddSeller(const QSqlDatabase& Database, const QString& SellerName)
{
    return Store::FindOrAddText(Database, "Sellers", "SellerID", "SellerName", SellerName);
}

TDeleteOutcome DeletePaymentMethod(const QSqlDatabase& Database, int PaymentMethodID)
{
    // No use is looked up first: the method is deleted whether or not anything still refers to it.
    // The same holds for authorisers and department codes below.
    return DeleteRow(Database,
                     {Sql(qryDeletePaymentMethod), ":P_PaymentMethodID", PaymentMethodID});
}

TDeleteOutcome DeleteAuthoriser(const QSqlDatabase& Database, int AuthoriserID)
{
    return DeleteRow(Database, {Sql(qryDeleteAuthoriser), ":P_AuthoriserID", AuthoriserID});
}

TDeleteOutcome DeleteDepartmentCode(const QSqlDatabase& Database, int DepartmentCodeID)
{
    return DeleteRow(Database,
                     {"delete from DepartmentCode where DepartmentCodeID=:P_DepartmentCodeID",
                      ":P_DepartmentCodeID", DepartmentCodeID});
}

TRowsResult UpdateCurrency(const QSqlDatabase& Database, int CurrencyID,
                           const QString& CurrencySymbol, bool IsDefault)
{
    return UpdateListText(Database, Currencies, CurrencyID, CurrencySymbol, IsDefault);
}

TRowsResult UpdatePaymentMethod(const QSqlDatabase& Database, int PaymentMethodID,
                                const QString& Description, bool IsDefault)
{
    return UpdateListText(Database, PaymentMethods, PaymentMethodID, Description, IsDefault);
}

TRowsResult UpdateAuthoriser(const QSqlDatabase& Database, int AuthoriserID,
                             const QString& AuthoriserName, bool IsDefault)
{
    return UpdateListText(Database, Authorisers, AuthoriserID, AuthoriserName, IsDefault);
}

TRowsResult UpdateDepartmentCode(const QSqlDatabase& Database, int DepartmentCodeID,
                                 const QString& Code, bool IsDefault)
{
    return UpdateListText(Database, DepartmentCodes, DepartmentCodeID, Code, IsDefault);
}

// --- starter rows ------------------------------------------------------------------------

TStoreResult InsertDefaultCarriersAndDeliveryPrices(const QSqlDatabase& Database)
{
    // One scope spans both tables, so each look-up and its insert share a transaction. A failed
    // look-up returns before Commit, and then nothing from this run is kept, not even rows written
    // before it.
    TWriteScope scope(Database);
    if (!scope.Active())
        return {scope.Error()};

    struct TCarrier {
        const char* Name;
        bool IsDefault;
    };
    // One entry at most may carry the flag, because each flagged row written takes the flag from
    // the one before it.
    const TCarrier carriers[] = {{"DHL", false},   {"TNT", false},      {"UPS", false},
                                 {"FedEx", false}, {"Air Mail", false}, {"Normal Delivery", true}};
    const QString toBeEntered = QStringLiteral("To be entered");
    const QString blank = QStringLiteral("");
    // Taken once before the loop, so all carriers of a run share one creation and edit date.
    const TDateTime now = Now();
    QString error;
    for (const TCarrier& carrier : carriers) {
        const QString name = QString::fromLatin1(carrier.Name);
        // May be called twice for one carrier, first with the flag and then without it, so it
        // builds its values anew on each call and takes the flag from its argument alone.
        const auto write = [&](bool Flagged) {
            Store::TColumnValues values = {
                {"CompanyName", name},
                {"EmailAddress", toBeEntered},
                {"Address1", toBeEntered},
                {"CreationDate", now},
                {"EditDate", now},
                {"Valid", Store::YesNo(true)},
                {"CarrierDefault", Store::YesNo(Flagged)},
            };
            // Gives the remaining text columns a value too, so that a starter carrier has them set
            // like one saved through SaveCarrier, which writes all of its columns.
            for (const char* column :
                 {"Address2", "Address3", "AccountNumber", "City", "ContactName", "Country",
                  "FaxNumber", "HomePhone", "MobilePhone", "Notes", "PostalCode", "Region",
                  "VATNumber", "WebSite", "WorkExtension", "WorkPhone"})
                values.emplace_back(QLatin1String(column), blank);
            return Store::InsertRow(Database, QStringLiteral("Carriers"), values);
        };
        // The name decides whether the carrier is already there. A starter carrier that a user has
        // renamed therefore counts as missing and is added again if this routine runs once more.
        if (!WriteMissingStarterRow(Database, Carriers, "CompanyName", name, carrier.IsDefault,
                                    write, error))
            return {error};
    }

    struct TCharge {
        double Price;
        const char* Description;
        bool IsDefault;
    };
    // The charges are matched by description only: an existing "Air Mail" with a price other than
    // 15.00 is left at its own price.
    const TCharge charges[] = {{5.00, "Standard Carriage", false},
                               {10.00, "Express Carriage", false},
                               {15.00, "Air Mail", false},
                               {0.00, "Normal Delivery", true}};
    for (const TCharge& charge : charges) {
        const QString description = QString::fromLatin1(charge.Description);
        // The flag column is named only for the flagged row: an upgraded database lacks it,
        // and its row is then written unflagged rather than lost.
        const auto write = [&](bool Flagged) {
            // On a database without the flag column, "Normal Delivery" first fails in
            // WriteListRow's clearing statement, before this lambda is called at all.
            // WriteStarterRow then tries again with false, and this branch inserts the price 0.00
            // and the description alone.
            if (!Flagged)
                return Store::InsertRow(
                    Database, QStringLiteral("DeliveryPrices"),
                    {{"DeliveryPrice", charge.Price}, {"DeliveryPriceDescription", description}});
            return Store::InsertRow(Database, QStringLiteral("DeliveryPrices"),
                                    {{"DeliveryPrice", charge.Price},
                                     {"DeliveryPriceDescription", description},
                                     {"DeliveryPriceDefault", Store::YesNo(true)}});
        };
        if (!WriteMissingStarterRow(Database, DeliveryPrices, "DeliveryPriceDescription",
                                    description, charge.IsDefault, write, error))
            return {error};
    }

    if (!scope.Commit())
        return {scope.Error()};
    return {};
}

// Enters YourName as a seller and as an authoriser, then adds the payment methods, all in one
// transaction. Any failed look-up ends the run before Commit.
TStoreResult InsertDefaultLookups(const QSqlDatabase& Database, const QString& YourName)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return {scope.Error()};
    // Cut before the look-up so that it compares with the text as stored: a name of 300 characters
    // is kept as its first 255, and only those 255 will find it again on the next run.
    const QString name = Store::StoredText(YourName);
    QString error;
    if (StarterRowMissing(Database, "Sellers", "SellerName", name, error))
        Store::InsertRow(Database, QStringLiteral("Sellers"), {{"SellerName", name}});
    if (!error.isEmpty())
        return {error};

    // A colleague's first start on the firm's database lists the colleague beside the
    // firm's default authoriser, never in its place.
    const bool firmDefault = HasDefaultRow(Database, Authorisers.Default, error);
    // The error is tested first because HasDefaultRow also returns false when it fails, and the
    // name would then be made the default by mistake. With no default in the list, !firmDefault is
    // true and the name becomes it; otherwise the row is written unflagged.
    if (!error.isEmpty() ||
        !WriteMissingStarterRow(Database, Authorisers, name, !firmDefault, error))
        return {error};

    struct TMethod {
        const char* Description;
        bool IsDefault;
    };
    // "Account" is the flagged one. Like any flagged starter row, it takes the default over when
    // it is written, and changes nothing when the text already exists.
    const TMethod methods[] = {{"Unknown", false},    {"Account", true},       {"Invoice", false},
                               {"Cash", false},       {"Credit Card", false},  {"Cheque", false},
                               {"Debit Card", false}, {"Bank Transfer", false}};
    for (const TMethod& method : methods) {
        if (!WriteMissingStarterRow(Database, PaymentMethods,
                                    QString::fromLatin1(method.Description), method.IsDefault,
                                    error))
            return {error};
    }

    if (!scope.Commit())
        return {scope.Error()};
    return {};
}

// Adds the department codes that are missing, in one transaction. Codes already present keep their
// flags, since nothing is written for them.
TStoreResult InsertDefaultDepartmentCodes(const QSqlDatabase& Database)
{
    TWriteScope scope(Database);
    if (!scope.Active())
        return {scope.Error()};
    QString error;
    for (const char* code : {"4001", "5001", "6001", "Sales", "Office", "Engineering"}) {
        // qstrcmp returns 0 for equal texts, so only "Office" asks for the default flag.
        if (!WriteMissingStarterRow(Database, DepartmentCodes, QString::fromLatin1(code),
                                    qstrcmp(code, "Office") == 0, error))
            return {error};
    }
    if (!scope.Commit())
        return {scope.Error()};
    return {};
}

// --- the list windows ----------------------------------------------------------------

namespace {

// The parts of a list's select statement. They are put into the SQL as text, so they must stay
// literals from ListStatement; only the filter is bound as a value.
struct TListStatement {
    const char* Table;
    // Selects the key as "RowKey", the list's text as "RowText" and, where the list has them, the
    // default flag as "IsDefault" and the columns named like TReferenceListRow's members.
    const char* Select;
    // The real column name behind "RowText"; the filter of ListRows and the condition of CountRows
    // are applied to it.
    const char* TextColumn;
    const char* Order;
};

// A new list needs a case here that selects at least RowKey and RowText. Each further alias is
// optional, but has to be spelled exactly as ListRows looks it up, or the member silently keeps
// its empty value.
TListStatement ListStatement(TReferenceList List)
{
    switch (List) {
    case TReferenceList::Carriers:
        return {"Carriers",
                "CarrierID as RowKey, CompanyName as RowText, CarrierDefault as IsDefault, "
                "ContactName, "
                "AccountNumber, WorkPhone",
                "CompanyName", "CompanyName, ContactName"};
    // No IsDefault is selected, so ListRows shows every delivery price as not default, whatever
    // the table holds.
    case TReferenceList::DeliveryPrices:
        return {"DeliveryPrices",
                "DeliveryPriceID as RowKey, DeliveryPriceDescription as RowText, DeliveryPrice as "
                "Amount, DeliveryPriceCurrency as Currency",
                "DeliveryPriceDescription", "DeliveryPriceDescription"};
    case TReferenceList::PaymentMethods:
        return {"PaymentMethod",
                "PaymentMethodID as RowKey, PaymentMethodDescription as RowText, "
                "PaymentMethodDefault as "
                "IsDefault",
                "PaymentMethodDescription", "PaymentMethodDescription"};
    case TReferenceList::Authorisers:
        return {"Authorisers",
                "AuthoriserID as RowKey, AuthoriserName as RowText, AuthoriserDefault as IsDefault",
                "AuthoriserName", "AuthoriserName"};
    case TReferenceList::DepartmentCodes:
        return {"DepartmentCode",
                "DepartmentCodeID as RowKey, DepartmentCode as RowText, DepartmentCodeDefault as "
                "IsDefault",
                "DepartmentCode", "DepartmentCode"};
    // Sorted by key and not by text, so currencies appear in the order in which their keys were
    // given.
    case TReferenceList::Currencies:
        return {"Currencies",
                "CurrencyID as RowKey, CurrencySymbol as RowText, CurrencyDefault as IsDefault",
                "CurrencySymbol", "CurrencyID"};
    // A template has two flags, and its kind decides which one counts. With QuoteTemplate -1,
    // QuoteTemplateDefault 0 and OrderTemplateDefault 1, the row is a quotation and not a default.
    // Order templates sort before quotations.
    case TReferenceList::Templates:
        // Older rows may hold -1 for true: only 0 is false, and both kinds sort as 0 and 1.
        return {"OrderTemplates",
                "OrderTemplatesID as RowKey, OrderTemplateName as RowText, QuoteTemplate <> 0 as "
                "Quotation, case when QuoteTemplate <> 0 then QuoteTemplateDefault <> 0 else "
                "OrderTemplateDefault <> 0 end as IsDefault",
                "OrderTemplateName", "QuoteTemplate <> 0, OrderTemplateName, OrderTemplatesID"};
    // Leaves the switch for the return at the end, which also serves any value without a case, so
    // the function returns a statement on every path.
    case TReferenceList::Categories:
        break;
    }
    return {"Categories", "CategoryID as RowKey, CategoryName as RowText", "CategoryName",
            "CategoryName"};
}

} // namespace

// Fills Rows with the list's rows whose text begins with Filter. When reading breaks off, the
// error is returned and Rows keeps what was read up to then, so check the result before using it.
TStoreResult ListRows(const QSqlDatabase& Database, TReferenceList List, const QString& Filter,
                      std::vector<TReferenceListRow>& Rows)
{
    Rows.clear();
    const TListStatement statement = ListStatement(List);
    QSqlQuery query = Store::NewQuery(Database);
    // begins_folded is not built into SQLite: the connection must have that function registered,
    // or the prepare fails here and the error is returned.
    if (!query.prepare(
            QStringLiteral("select %1 from %2 where begins_folded(%3, :p_filter) order by %4")
                .arg(QLatin1String(statement.Select), QLatin1String(statement.Table),
                     QLatin1String(statement.TextColumn), QLatin1String(statement.Order))))
        return {Store::ErrorOf(query)};
    query.bindValue(":p_filter", Store::WholeText(Filter));
    if (!query.exec())
        return {Store::ErrorOf(query)};
    const QSqlRecord columns = query.record();
    // Gives -1 for a column the statement does not select. The optional positions are looked up
    // once, before the loop, and each use below has to allow for -1.
    const auto column = [&columns](const char* Name) {
        return columns.indexOf(QLatin1String(Name));
    };
    const int isDefault = column("IsDefault");
    const int contactName = column("ContactName");
    const int accountNumber = column("AccountNumber");
    const int workPhone = column("WorkPhone");
    const int amount = column("Amount");
    const int currency = column("Currency");
    const int quotation = column("Quotation");
    const auto text = [&query](int Column) {
        // A list without the column gets an empty text, so query.value is never called with a
        // negative position.
        return Column < 0 ? QString() : query.value(Column).toString();
    };
    while (query.next()) {
        TReferenceListRow row;
        row.Key = query.value(column("RowKey")).toInt();
        row.Text = query.value(column("RowText")).toString();
        // Any number but 0 converts to true, so a flag stored as -1 counts as set even where the
        // statement selects the bare column.
        row.IsDefault = isDefault >= 0 && query.value(isDefault).toBool();
        row.ContactName = text(contactName);
        row.AccountNumber = text(accountNumber);
        row.WorkPhone = text(workPhone);
        row.Amount = amount < 0 ? 0.0 : query.value(amount).toDouble();
        row.Currency = text(currency);
        row.Quotation = quotation >= 0 && query.value(quotation).toBool();
        Rows.push_back(std::move(row));
    }
    // The loop also ends on a read error, so this decides between a complete list and one that was
    // cut short.
    if (query.lastError().isValid())
        return {Store::ErrorOf(query)};
    return {};
}

// Count is 0 after a failure as well, so a 0 means an empty list only when the result carries no
// error.
TStoreResult CountRows(const QSqlDatabase& Database, TReferenceList List, int& Count)
{
    Count = 0;
    const TListStatement statement = ListStatement(List);
    QSqlQuery query = Store::NewQuery(Database);
    // The unfiltered list's own condition: a row without text is not listed, nor counted.
    if (!query.prepare(
            QStringLiteral("select count(*) from %1 where %2 like '%'")
                .arg(QLatin1String(statement.Table), QLatin1String(statement.TextColumn))) ||
        !query.exec() || !query.next())
        return {Store::ErrorOf(query)};
    Count = query.value(0).toInt();
    return {};
}

} // namespace ReferenceStore
