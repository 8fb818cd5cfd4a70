/*
 * Checks the lookup lists behind orders and products, such as categories, carriers, sellers and
 * currencies, against a real SQLite database. The tests call the find, add, delete and seeding
 * functions, then read the tables with plain SQL, so a result code is checked against the rows it
 * speaks of. Failures are provoked by renaming a table or by a trigger that aborts the statement.
 * Where a call shows a message, its answer is set up before the call, and the message texts are
 * compared afterwards.
 */
#include "catalogue/uLookups.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "data/uTransaction.h"
#include "DatabaseTest.h"
#include "ModalHost.h"
#include "OrderBuilders.h"

#include <functional>
#include <QSqlQuery>
#include <vector>

namespace {

// Both helpers paste their arguments straight into the SQL, so table and column names must be
// plain identifiers and Text must hold no single quote.
class LookupsTest : public DatabaseTest {
protected:
    // The rows of Table whose Flag is set, as the texts of TextColumn.
    static QStringList Flagged(const QString& Table, const QString& TextColumn, const QString& Flag)
    {
        QStringList texts;
        // The test "<>0" also leaves out rows whose flag is NULL. Sorting by the first column, the
        // text itself, makes the result independent of insertion order, so it can be compared with
        // a fixed list.
        QSqlQuery query =
            Exec("select " + TextColumn + " from " + Table + " where " + Flag + "<>0 order by 1");
        while (query.next())
            texts << query.value(0).toString();
        return texts;
    }
    // Makes every insert of Text into Table's Column fail.
    static void RefuseInsert(const QString& Table, const QString& Column, const QString& Text)
    {
        // The trigger is named after its table, so a table can have only one such refusal at a
        // time. In SQLite, raise(abort) undoes the failing statement but leaves a surrounding
        // transaction open, so the code under test has to clean up its own earlier steps.
        Exec("create trigger refuse_" + Table + " before insert on " + Table + " when new." +
             Column + "='" + Text + "' begin select raise(abort, 'refused'); end");
    }
};

TEST_F(LookupsTest, FindOrAddCategoryAddsANewNameOnceAndFindsItWithoutRegardToCase)
{
    const TKeyResult first = FindOrAddCategory("Widgets");
    const TKeyResult second = FindOrAddCategory("widgets");
    ASSERT_TRUE(first.Found());
    EXPECT_EQ(second.Key, first.Key);
    EXPECT_EQ(FindCategoryID("WIDGETS").Key, first.Key);
    EXPECT_EQ(Scalar("select count(*) from Categories where CategoryName='Widgets'").toInt(), 1);

    const TKeyResult missing = FindCategoryID("Gadgets");
    // A key of -1 without Failed() means that the search ran and found no row; a database error
    // gives the same key but sets Failed().
    EXPECT_EQ(missing.Key, -1);
    EXPECT_FALSE(missing.Failed());
}

TEST_F(LookupsTest, LongNamesAreStoredAndFoundAsTheirFirst255Characters)
{
    const QString name = QString(300, 'n');
    const TKeyResult added = FindOrAddCategory(name);
    ASSERT_TRUE(added.Found());
    // The search has to cut the name in the same way as the insert did. Comparing all 300
    // characters with the stored 255 would find nothing, and the second call would not return the
    // first key.
    EXPECT_EQ(FindOrAddCategory(name).Key, added.Key);
    EXPECT_EQ(Scalar("select length(CategoryName) from Categories where CategoryID=:id",
                     {{"id", added.Key}})
                  .toInt(),
              255);
}

TEST_F(LookupsTest, SellersAndPaymentMethodsAreFoundWithoutRegardToCase)
{
    const TKeyResult seller = FindOrAddSeller("Ann Smith");
    ASSERT_TRUE(seller.Found());
    EXPECT_EQ(FindOrAddSeller("ANN SMITH").Key, seller.Key);
    EXPECT_EQ(RowCount("Sellers"), 1);

    const int cash = AddPaymentMethod("Cash", false).Key;
    EXPECT_EQ(FindPaymentMethodID("cash").Key, cash);
    EXPECT_EQ(FindPaymentMethodID("Cheque").Key, -1);

    const int carrier = InsertRow("Carriers", {{"CompanyName", "Normal Delivery"}});
    // A contact never entered (NULL) matches an empty contact name.
    EXPECT_EQ(FindCarrierID("normal delivery", "").Key, carrier);
    // The company name matches here, yet the carrier is not found: the contact name has to match
    // as well.
    EXPECT_EQ(FindCarrierID("Normal Delivery", "Bob").Key, -1);
}

TEST_F(LookupsTest, DeletesRefuseRowsInUseAndDeleteTheOthers)
{
    // MakeRow runs first and hands its key to Delete. Table and Key name where the row is then
    // counted, so one loop can serve lists with different tables and key columns.
    struct TCase {
        const char* Name;
        std::function<int()> MakeRow; // returns the key of the row to delete
        std::function<TDeleteResult(int)> Delete;
        const char* Table;
        const char* Key;
        TDeleteResult Expected;
    };
    const auto currency = [](const char* Symbol) {
        return InsertRow("Currencies", {{"CurrencySymbol", Symbol}});
    };
    // A currency is deleted by key and symbol together, so the symbol is bound here and leaves a
    // function of the key alone, like the other deletes. The lambda keeps only the pointer, which
    // is enough because the symbols passed are string literals and outlive it.
    const auto deleteCurrency = [](const char* Symbol) {
        return [Symbol](int Key) {
            return DeleteCurrencyIfUnused(Key, Symbol);
        };
    };
    const std::vector<TCase> cases = {
        {"category of a product",
         [] {
             const int key = AddTestCategory("Used");
             AddTestProduct({}, {{"CategoryID", key}});
             return key;
         },
         DeleteCategoryIfUnused, "Categories", "CategoryID", TDeleteResult::InUse},
        {"category of no product", [] { return AddTestCategory("Unused"); }, DeleteCategoryIfUnused,
         "Categories", "CategoryID", TDeleteResult::Deleted},
        {"carrier of a cancelled order",
         [] {
             const int key = InsertRow("Carriers", {{"CompanyName", "DHL"}});
             // Cancelling an order does not release its carrier: the row still refers to it, so
             // the delete must be refused.
             AddTestOrder({{"CarrierID", key}, {"OrderCancelled", 1}});
             return key;
         },
         DeleteCarrierIfUnused, "Carriers", "CarrierID", TDeleteResult::InUse},
        {"carrier of no order",
         [] {
             return InsertRow("Carriers", {{"CompanyName", "UPS"}});
         },
         DeleteCarrierIfUnused, "Carriers", "CarrierID", TDeleteResult::Deleted},
        {"currency of an order",
         [&] {
             // The order holds the currency as its symbol, not as a key, so it can be written
             // before the currency row exists.
             AddTestOrder({{"OrderCurrency", "AUD"}});
             return currency("AUD");
         },
         deleteCurrency("AUD"), "Currencies", "CurrencyID", TDeleteResult::InUse},
        {"currency of a delivery charge",
         [&] {
             InsertRow("DeliveryPrices", {{"DeliveryPriceCurrency", "CAD"}});
             return currency("CAD");
         },
         deleteCurrency("CAD"), "Currencies", "CurrencyID", TDeleteResult::InUse},
        {"currency of a product's third price only",
         [&] {
             // The symbol is set in the third price column alone, so a check that read just the
             // first price's currency would wrongly let the row go.
             AddTestProduct({}, {{"PriceCurrency3", "CHF"}});
             return currency("CHF");
         },
         deleteCurrency("CHF"), "Currencies", "CurrencyID", TDeleteResult::InUse},
        {"currency nothing carries", [&] { return currency("DKK"); }, deleteCurrency("DKK"),
         "Currencies", "CurrencyID", TDeleteResult::Deleted},
        {"missing category", [] { return 9999; }, DeleteCategoryIfUnused, "Categories",
         "CategoryID", TDeleteResult::NotFound},
        {"payment method", [] { return AddPaymentMethod("Cash", true).Key; }, DeletePaymentMethod,
         "PaymentMethod", "PaymentMethodID", TDeleteResult::Deleted},
        {"missing authoriser", [] { return 9999; }, DeleteAuthoriser, "Authorisers", "AuthoriserID",
         TDeleteResult::NotFound},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int key = c.MakeRow();
        EXPECT_EQ(c.Delete(key), c.Expected);
        const int left =
            Scalar(QString("select count(*) from %1 where %2=:key").arg(c.Table, c.Key),
                   {{"key", key}})
                .toInt();
        // The row must survive only when it was in use. Both Deleted and NotFound expect a count
        // of 0, the latter because key 9999 was never there.
        EXPECT_EQ(left, c.Expected == TDeleteResult::InUse ? 1 : 0);
    }
    // Refusing a row in use or missing one is told by the result alone; none of these cases may
    // show a message.
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(LookupsTest, AFailedCheckOrDeleteIsReportedAndNeverCountsAsDeleted)
{
    struct TCase {
        const char* Name;
        // SQL that takes away a table the check or the delete needs, so that its statement fails
        // instead of finding no rows.
        const char* Break;
        std::function<TDeleteResult(int)> Delete;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {"category check", "alter table Products rename to ProductsGone", DeleteCategoryIfUnused,
         "An error occured while attempting to check if the Category was in use."},
        {"currency check", "alter table Quillmark rename to OrdersGone",
         [](int Key) { return DeleteCurrencyIfUnused(Key, "GBP"); },
         "An error occurred while attempting to check if the Currency was in use."},
        {"department code delete", "alter table DepartmentCode rename to CodesGone",
         DeleteDepartmentCode, "An error occurred while deleting the Department Code"},
        {"delivery price delete", "alter table DeliveryPrices rename to PricesGone",
         DeleteDeliveryPrice, "An error occurred while deleting the Delivery Price"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case gets a category's key, even those that delete from another table. That does
        // no harm, as the statement fails before any key could match.
        const int key = AddTestCategory("Kept");
        Exec(c.Break);
        // The answer is set before the delete because the message is shown during that call.
        answerer_.Answer(mrOK);
        EXPECT_EQ(c.Delete(key), TDeleteResult::Failed);
        EXPECT_EQ(answerer_.Shown().last(), c.Message);
    }
    // One category is there from the start and each of the four cases adds one, so 5 rows show
    // that the failed category delete removed nothing.
    EXPECT_EQ(RowCount("Categories"), 1 + int(cases.size()));
}

TEST_F(LookupsTest, AFailureIsReportedOnlyOnceTheTransactionHasEnded)
{
    // Other computers wait on a held transaction: no message may keep one open.
    struct TCase {
        const char* Name;
        const char* Break;
        // Runs the operation and returns true when it reports the failure, whichever result type
        // it uses.
        std::function<bool()> Fails;
    };
    const std::vector<TCase> cases = {
        {"category check", "alter table Products rename to ProductsGone",
         [] {
             return DeleteCategoryIfUnused(AddTestCategory("A")) == TDeleteResult::Failed;
         }},
        {"category delete",
         "create trigger refuse_delete before delete on Categories begin select raise(abort, "
         "'no'); end",
         [] {
             return DeleteCategoryIfUnused(AddTestCategory("B")) == TDeleteResult::Failed;
         }},
        {"currency add",
         "create trigger refuse_add before insert on Currencies begin select "
         "raise(abort, 'no'); end",
         [] {
             return !AddCurrency("XYZ", true).Added();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec(c.Break);
        QStringList openAtMessage;
        // The message itself serves as the probe: while the dialog is up, this function tries to
        // begin a transaction on the same connection. SQLite does not nest BEGIN, so it is refused
        // if one is still open.
        ModalHost::SetAnswerer([&openAtMessage](QDialog&) -> std::optional<int> {
            QSqlQuery begin(Db());
            if (begin.exec("BEGIN"))
                QSqlQuery(Db()).exec("ROLLBACK");
            else
                openAtMessage << "open";
            return mrOK;
        });
        EXPECT_TRUE(c.Fails());
        // The function just used refers to openAtMessage, which ends with this round of the loop,
        // so it is taken out before then. EXPECT_TRUE does not leave the test when it fails, so
        // this line is still reached.
        ModalHost::SetAnswerer({});
        EXPECT_TRUE(openAtMessage.isEmpty());
    }
}

TEST_F(LookupsTest, EachListKeepsAtMostOneDefaultRow)
{
    struct TList {
        const char* Table;
        const char* Text;
        const char* Flag;
        // Takes the text and whether the new row is to be the default, which lets the same steps
        // run on all four lists.
        std::function<TAddResult(const QString&, bool)> Add;
    };
    const std::vector<TList> lists = {
        {"PaymentMethod", "PaymentMethodDescription", "PaymentMethodDefault", AddPaymentMethod},
        {"Authorisers", "AuthoriserName", "AuthoriserDefault", AddAuthoriser},
        {"DepartmentCode", "DepartmentCode", "DepartmentCodeDefault",
         [](const QString& Text, bool IsDefault) {
             return AddDepartmentCode(Text, IsDefault);
         }},
        {"Currencies", "CurrencySymbol", "CurrencyDefault",
         [](const QString& Text, bool IsDefault) {
             return AddCurrency(Text, IsDefault);
         }},
    };
    for (const TList& list : lists) {
        SCOPED_TRACE(list.Table);
        // A becomes the default, B is added without the flag and leaves A alone, then C takes the
        // flag over from A. At each check exactly one row is flagged.
        EXPECT_TRUE(list.Add("A", true).Added());
        EXPECT_TRUE(list.Add("B", false).Added());
        EXPECT_EQ(Flagged(list.Table, list.Text, list.Flag), QStringList{"A"});
        EXPECT_TRUE(list.Add("C", true).Added());
        EXPECT_EQ(Flagged(list.Table, list.Text, list.Flag), QStringList{"C"});

        // A flagged row that cannot be written leaves the old default in place.
        RefuseInsert(list.Table, list.Text, "D");
        // Only the currency add is given an answer here, since its failure shows a message; the
        // other three report the failure through their status.
        if (QString(list.Table) == "Currencies")
            answerer_.Answer(mrOK);
        EXPECT_EQ(list.Add("D", true).Status, TAddStatus::Failed);
        EXPECT_EQ(Flagged(list.Table, list.Text, list.Flag), QStringList{"C"});
    }
}

TEST_F(LookupsTest, AnExistingCurrencyChangesNothingEvenAsTheNewDefault)
{
    AddCurrency("EUR", true);
    const int usd = AddCurrency("USD", false).Key;
    // The symbol matches USD without regard to case, so the existing key comes back as Present.
    // The request to make it the default is ignored and EUR keeps the flag.
    const TAddResult again = AddCurrency("usd", true);
    EXPECT_EQ(again.Status, TAddStatus::Present);
    EXPECT_EQ(again.Key, usd);
    // An empty symbol is turned away with a status of its own and adds no row, so the count below
    // stays at EUR and USD.
    EXPECT_EQ(AddCurrency("", true).Status, TAddStatus::Empty);
    EXPECT_EQ(RowCount("Currencies"), 2);
    EXPECT_EQ(GetDefaultCurrencySymbol(true), "EUR");
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(LookupsTest, WithoutADefaultCurrencyTheSymbolIsEmptyAndOnlyTheLoudCallSaysSo)
{
    AddCurrency("EUR", false);
    // Passing true keeps the call quiet, which is why no answer is set up until the second call.
    // The list compared at the end holds one message, so this call added none.
    EXPECT_EQ(GetDefaultCurrencySymbol(true), "");
    answerer_.Answer(mrOK);
    EXPECT_EQ(GetDefaultCurrencySymbol(false), "");
    EXPECT_EQ(answerer_.Shown(), QStringList{"Unable to find a Default Currency Symbol."});
}

TEST_F(LookupsTest, ADeliveryChargeKeepsItsPriceExactly)
{
    const TAddResult added = AddDeliveryPrice("Courier", "EUR", 99.95);
    ASSERT_TRUE(added.Added());
    const double stored =
        Scalar("select DeliveryPrice from DeliveryPrices where DeliveryPriceID=:id",
               {{"id", added.Key}})
            .toDouble();
    // The comparison is exact on purpose. 99.95 has no exact binary form, and a trip through
    // single precision would bring back about 99.949997, which a tolerance might hide.
    EXPECT_EQ(stored, 99.95);
}

TEST_F(LookupsTest, FindsReportDatabaseErrorsApartFromMissingRows)
{
    // With the table renamed the query itself fails, whereas an empty table would only give no
    // row. Both end in key -1, so callers must ask Failed() to tell them apart.
    Exec("alter table Sellers rename to SellersGone");
    Exec("alter table Carriers rename to CarriersGone");
    const TKeyResult seller = FindOrAddSeller("Ann");
    EXPECT_TRUE(seller.Failed());
    EXPECT_EQ(seller.Key, -1);
    const TKeyResult carrier = FindCarrierID("DHL", "");
    EXPECT_TRUE(carrier.Failed());
    EXPECT_EQ(carrier.Key, -1);
}

TEST_F(LookupsTest, InsideACallersTransactionTheRowsGoWithIt)
{
    {
        // This stands for a caller that already holds a transaction. The lookups called inside
        // must join it and must not commit on their own, or the rollback below could not take
        // their rows back.
        TTransaction transaction;
        ASSERT_TRUE(transaction.Active());
        EXPECT_TRUE(FindOrAddCategory("Inner").Found());
        // A failed flagged add undoes only its own part.
        AddAuthoriser("Old", true);
        RefuseInsert("Authorisers", "AuthoriserName", "New");
        EXPECT_EQ(AddAuthoriser("New", true).Status, TAddStatus::Failed);
        // Old is flagged again although the add of New had to clear it, and the outer transaction
        // is still usable for this query.
        EXPECT_EQ(Flagged("Authorisers", "AuthoriserName", "AuthoriserDefault"),
                  QStringList{"Old"});
        transaction.Rollback();
    }
    // Category and authoriser are both gone, including Old, whose add had succeeded: success
    // inside the transaction is final only when the caller commits.
    EXPECT_EQ(FindCategoryID("Inner").Key, -1);
    EXPECT_EQ(RowCount("Authorisers"), 0);
}

TEST_F(LookupsTest, StarterDeliveryMethodsAndChargesHaveOneDefaultEach)
{
    // A default carrier entered beforehand shows that seeding takes the flag away from existing
    // rows and does not merely set one among its own.
    InsertRow("Carriers", {{"CompanyName", "Own Van"}, {"CarrierDefault", 1}});
    ASSERT_TRUE(InsertDefaultCarriersAndDeliveryPrices());
    // Own Van and six starter carriers.
    EXPECT_EQ(RowCount("Carriers"), 7);
    EXPECT_EQ(RowCount("DeliveryPrices"), 4);
    EXPECT_EQ(Flagged("Carriers", "CompanyName", "CarrierDefault"), QStringList{"Normal Delivery"});
    EXPECT_EQ(Flagged("DeliveryPrices", "DeliveryPriceDescription", "DeliveryPriceDefault"),
              QStringList{"Normal Delivery"});
    // In SQL, joining text with a NULL gives NULL, so this one comparison also proves that none of
    // the four columns was left unset.
    EXPECT_EQ(Scalar("select Address1 || '/' || EmailAddress || '/' || Valid || '/' || EditDate "
                     "from Carriers where CompanyName='DHL'")
                  .toString(),
              QString("To be entered/To be entered/1/46096.4375"));
    EXPECT_EQ(Scalar("select DeliveryPrice from DeliveryPrices where "
                     "DeliveryPriceDescription='Express Carriage'")
                  .toDouble(),
              10.0);
}

TEST_F(LookupsTest, StarterSellerAuthoriserAndPaymentMethods)
{
    TSettings settings;
    settings.YourName = "Ann Smith";
    // False means that the starter entries have not been added yet; a successful seeding sets it
    // to true.
    settings.AddAuthorisersSellersAndPurchaseMethods = false;
    InsertRow("PaymentMethod",
              {{"PaymentMethodDescription", "Barter"}, {"PaymentMethodDefault", 1}});

    ASSERT_TRUE(SeedDefaultLookups(settings));
    EXPECT_TRUE(settings.AddAuthorisersSellersAndPurchaseMethods);
    EXPECT_EQ(FindOrAddSeller("Ann Smith").Key, 1);
    EXPECT_EQ(Flagged("Authorisers", "AuthoriserName", "AuthoriserDefault"),
              QStringList{"Ann Smith"});
    // Barter, entered above, stays in the list beside eight starter methods but loses its default
    // to Account.
    EXPECT_EQ(RowCount("PaymentMethod"), 9);
    EXPECT_EQ(Flagged("PaymentMethod", "PaymentMethodDescription", "PaymentMethodDefault"),
              QStringList{"Account"});

    // Run again (another computer, a lost flag), it finds every row there.
    ASSERT_TRUE(InsertDefaultLookups(Db(), "Ann Smith"));
    // This second run calls the insert directly, without the settings flag to stop it, so the
    // unchanged counts of 1, 1 and 9 come from matching the rows already there.
    EXPECT_EQ(RowCount("Sellers"), 1);
    EXPECT_EQ(RowCount("Authorisers"), 1);
    EXPECT_EQ(RowCount("PaymentMethod"), 9);
    EXPECT_EQ(Flagged("PaymentMethod", "PaymentMethodDescription", "PaymentMethodDefault"),
              QStringList{"Account"});
}

TEST_F(LookupsTest, AFailedStarterLookupWritesNothingAndKeepsTheFlag)
{
    TSettings settings;
    settings.YourName = "Ann";
    settings.AddAuthorisersSellersAndPurchaseMethods = false;
    // Only one of the three tables is broken. Sellers and PaymentMethod could still be written, so
    // their zero counts below show that the seeding succeeds or fails as a whole.
    Exec("alter table Authorisers rename to AuthorisersGone");
    answerer_.Answer(mrOK);
    EXPECT_FALSE(SeedDefaultLookups(settings));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    // Only the start of the message is compared, so any text after it may vary.
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("An error occurred while adding the "
                                                "Authorisers, Sellers and Payment Methods "
                                                "default entries."));
    // Left at false, the flag does not claim entries that were never written.
    EXPECT_FALSE(settings.AddAuthorisersSellersAndPurchaseMethods);
    EXPECT_EQ(RowCount("Sellers"), 0);
    EXPECT_EQ(RowCount("PaymentMethod"), 0);
}

} // namespace
