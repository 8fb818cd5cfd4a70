/*
 * Exercises the add and edit product dialogs directly, without the manager window: a test opens
 * one, changes its fields, clicks Finish and compares the message, the dialog's state and the
 * stored row. OpenAdd and OpenEdit prepare the dialogs, and ExpectRefused and ExpectSaved cover
 * the two outcomes of Finish. Several tests repeat their cases with a point and with a comma as
 * the decimal separator; their amounts are written once in the point style and converted by Local.
 * Tests that count rows delete what they saved before the next round, because the database lasts
 * for the whole test.
 */
#include "catalogue/uAddAProduct.h"
#include "catalogue/uEditAProduct.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "ModalHost.h"
#include "OrderBuilders.h"
#include "TypedAmounts.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace {

// A new user's price mask, under both ways of writing numbers.
const TProductNumberFormats PointDecimal{"#,##0.000", ".", ","};
// The members are the price mask, the decimal separator and the thousand separator. The mask keeps
// "," and "." as its own signs whatever separators are shown.
const TProductNumberFormats CommaDecimal{"#,##0.000", ",", "."};
const TProductNumberFormats BothFormats[] = {PointDecimal, CommaDecimal};

// Text written with "," between thousands and "." before decimals, in the formats' own.
QString Local(QString Text, const TProductNumberFormats& Formats)
{
    // The placeholder keeps the two replacements apart. With a decimal comma "4,500.99" first has
    // its comma set aside, then "." becomes ",", and last the placeholder becomes ".", giving
    // "4.500,99". Replacing directly would turn the new points into commas as well and give
    // "4,500,99".
    Text.replace(',', '\x01').replace('.', Formats.DecimalSeparator);
    return Text.replace('\x01', Formats.ThousandSeparator);
}

// Labels a round in failure output, for example "decimal , thousands .".
std::string Describe(const TProductNumberFormats& Formats)
{
    return ("decimal " + Formats.DecimalSeparator + " thousands " + Formats.ThousandSeparator)
        .toStdString();
}

class ProductDialogsTest : public DatabaseTest {
protected:
    // The dialogs list the symbols by name, so in the tests index 0 is EUR, 1 is GBP and 2 is USD,
    // whatever the order of these inserts. The default, GBP, is the middle one, so it cannot be
    // mistaken for a box that merely shows its first entry.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (const char* symbol : {"USD", "EUR"})
            InsertRow("Currencies", {{"CurrencySymbol", symbol}});
        InsertRow("Currencies", {{"CurrencySymbol", "GBP"}, {"CurrencyDefault", 1}});
    }

    // The add dialog as the product manager prepares and shows it.
    static std::unique_ptr<TfrmAddAProduct> OpenAdd(const TProductNumberFormats& Formats = {})
    {
        auto dialog = std::make_unique<TfrmAddAProduct>();
        dialog->SetNumberFormats(Formats);
        // Cleared so that LoadCategories fills the box; SelectCategory has to come after it, as it
        // picks from the loaded names.
        dialog->CategoriesLoaded = false;
        dialog->LoadCategories();
        // A null name matches no category, so the first one in the list is offered.
        dialog->SelectCategory(QString());
        dialog->show();
        return dialog;
    }

    // The formats are set before the product is loaded, because loading shows its stored prices as
    // text. The caller owns the dialog.
    static std::unique_ptr<TfrmEditAProduct> OpenEdit(int ProductID,
                                                      const TProductNumberFormats& Formats = {})
    {
        auto dialog = std::make_unique<TfrmEditAProduct>();
        dialog->SetNumberFormats(Formats);
        dialog->LoadProduct(ProductID);
        dialog->show();
        return dialog;
    }

    // A product ready to save in the add dialog, in the existing category "Tools".
    static void FillValid(TfrmAddAProduct& Dialog)
    {
        // Tests create "Tools" first; where it is missing, Finish would add it as a new category.
        Dialog.cboCategoryName->setEditText("Tools");
        Dialog.txtDescription->setText("Hex bolt");
        Dialog.txtOrderCode->setText("HB-10");
        // Price 1 also needs a currency. None is set here because a new product starts with the
        // default, GBP, in its boxes.
        Dialog.edUnitPrice->setText("2");
    }

    // Finish shows Expected, and the dialog stays open.
    void ExpectRefused(TProductDialog& Dialog, const QString& Expected)
    {
        const qsizetype before = answerer_.Shown().size();
        // Queued before the click, since click() does not return until the message has been
        // closed.
        answerer_.Answer(mrOK);
        Dialog.btnFinish->click();
        // Exactly one message more: a second one after the first refusal would fail here.
        ASSERT_EQ(answerer_.Shown().size(), before + 1);
        EXPECT_EQ(answerer_.Shown().last(), Expected);
        // 0 is the result of a dialog that is still open, but also the value of QDialog::Rejected,
        // so the visibility is checked as well.
        EXPECT_EQ(Dialog.result(), 0);
        EXPECT_TRUE(Dialog.isVisible());
    }

    // Finish saves without a word and closes with 1.
    static void ExpectSaved(TProductDialog& Dialog)
    {
        // No answer is queued, because a successful save is expected to show no message.
        Dialog.btnFinish->click();
        EXPECT_EQ(Dialog.result(), mrOK);
        EXPECT_FALSE(Dialog.isVisible());
    }

    // Every column of the product's row.
    static QVariantMap ProductRow(int ProductID)
    {
        // Reads by column name whatever the table holds, so comparing two such maps also catches a
        // change in a column the test does not name. The map is empty when the row does not exist.
        QSqlQuery query = Exec("select * from Products where ProductID=:id", {{"id", ProductID}});
        QVariantMap row;
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
        return row;
    }

    // Builds the refusal with its sample amount in the given separators, "4,500.99" or "4.500,99".
    // Start differs between the dialogs: for price 1 the add dialog says "Price 1" and the edit
    // dialog "Price".
    static QString PriceMessage(const char* Start, const TProductNumberFormats& Formats)
    {
        return QString(Start) + " (format 4" + Formats.ThousandSeparator + "500" +
               Formats.DecimalSeparator + "99) for your Product.";
    }
};

// One step of a walk through Finish: the message expected, then what the user mends.
struct TStep {
    QString Message;
    std::function<void(TProductDialog&)> Mend;
};

TEST_F(ProductDialogsTest, AddRefusesBadInputInItsOrderAndKeepsWhatWasTyped)
{
    AddTestCategory("Tools");
    for (const TProductNumberFormats& formats : BothFormats) {
        SCOPED_TRACE(Describe(formats));
        const auto dialog = OpenAdd(formats);
        // All faults are present at once, so the order of the messages is the order of the checks.
        // Description and order code are still empty from opening.
        dialog->cboCategoryName->setEditText("");
        dialog->edStockLevel->clear();
        dialog->edUnitPrice->setText("abc");
        // Prices 2 and 3 are valid but not zero, which is what makes their currencies required.
        dialog->edUnitPrice2->setText("12");
        dialog->edUnitPrice3->setText("9");
        // A new product opens with GBP in all three boxes; -1 takes it away so that each currency
        // check is reached.
        for (QComboBox* box :
             {dialog->cboCurrencySymbol1, dialog->cboCurrencySymbol2, dialog->cboCurrencySymbol3})
            box->setCurrentIndex(-1);

        const std::vector<TStep> steps = {
            {"Please enter a Product Description/Units.",
             [](auto& D) {
                 D.txtDescription->setText("Hex bolt");
             }},
            {"Please enter a Product Order Code.",
             [](auto& D) {
                 D.txtOrderCode->setText("HB-10");
             }},
            {"Please enter the Stock Level (e.g. 0 if not tracking Stock).",
             [](auto& D) {
                 // Filled in but not a whole number, so the complaint changes from missing to
                 // invalid.
                 D.edStockLevel->setText("1.5");
             }},
            {"Please enter a valid Stock Level (e.g. 0 or 5).",
             [](auto& D) {
                 // A negative stock level is accepted and is stored as -7 below.
                 D.edStockLevel->setText("-7");
             }},
            {"Please select the Category, or enter a new Category.",
             [](auto& D) {
                 D.cboCategoryName->setEditText("Tools");
             }},
            {PriceMessage("Please enter a valid Price 1", formats),
             [&](auto& D) {
                 // The refusal has left the bad text in place for the user to correct.
                 EXPECT_EQ(D.edUnitPrice->text(), "abc");
                 D.edUnitPrice->setText(Local("4,500.99", formats));
             }},
            {"Please select a Currency for Unit Price 1.",
             [&](auto& D) {
                 EXPECT_EQ(D.edUnitPrice->text(), Local("4,500.99", formats));
                 D.cboCurrencySymbol1->setCurrentIndex(0);
             }},
            {"Please select a Currency for Unit Price 2.",
             [](auto& D) {
                 D.cboCurrencySymbol2->setCurrentIndex(1);
             }},
            {"Please select a Currency for Unit Price 3.",
             [](auto& D) {
                 D.cboCurrencySymbol3->setCurrentIndex(2);
             }},
        };
        for (const TStep& step : steps) {
            ExpectRefused(*dialog, step.Message);
            // A refused Finish writes no product. This count relies on the delete at the end of
            // the round.
            EXPECT_EQ(RowCount("Products"), 0);
            step.Mend(*dialog);
        }
        // Typed at the first step, and still there after all the later refusals.
        EXPECT_EQ(dialog->txtDescription->text(), "Hex bolt");
        ExpectSaved(*dialog);

        const QVariantMap row = ProductRow(dialog->NewProductID);
        EXPECT_EQ(row["Price"].toDouble(), 4500.99);
        EXPECT_EQ(row["Price2"].toDouble(), 12);
        EXPECT_EQ(row["Price3"].toDouble(), 9);
        EXPECT_EQ(row["StockLevel"].toInt(), -7);
        // The indexes 0, 1 and 2 chosen in the steps, in the boxes' order by name.
        EXPECT_EQ(row["PriceCurrency1"].toString() + row["PriceCurrency2"].toString() +
                      row["PriceCurrency3"].toString(),
                  "EURGBPUSD");
        Exec("delete from Products");
    }
    // The starter category and "Tools", after a save in each of the two rounds.
    EXPECT_EQ(RowCount("Categories"), 2) << "the existing category is used, not added";
}

// Differs from the add dialog in order and wording: here the category is checked before the stock
// level, its message says "a new item", and the message for price 1 does not number the price.
TEST_F(ProductDialogsTest, EditRefusesBadInputInItsOwnOrder)
{
    for (const TProductNumberFormats& formats : BothFormats) {
        SCOPED_TRACE(Describe(formats));
        // An unknown category, and a price 1 currency that is no longer listed.
        const int product = AddTestProduct(
            "K-1",
            {{"Description", "Key"}, {"CategoryID", 999}, {"Price", 5}, {"PriceCurrency1", "DEM"}});
        // The complete row, compared after each refusal to show that nothing was written early.
        const QVariantMap stored = ProductRow(product);
        const auto dialog = OpenEdit(product, formats);
        EXPECT_EQ(dialog->cboCategoryName->currentIndex(), -1);
        EXPECT_EQ(dialog->cboCategoryName->currentText(), "");
        EXPECT_EQ(dialog->cboCurrencySymbol1->currentIndex(), -1);
        // GBP is the default currency here, yet the edit dialog leaves the box blank where the
        // product has none.
        EXPECT_EQ(dialog->cboCurrencySymbol2->currentIndex(), -1) << "no currency was stored";
        dialog->txtDescription->clear();
        dialog->txtOrderCode->clear();
        dialog->edStockLevel->clear();
        dialog->edUnitPrice->setText("abc");

        const std::vector<TStep> steps = {
            {"Please enter a Product Description/Units.",
             [](auto& D) {
                 D.txtDescription->setText("Key");
             }},
            {"Please enter a Product Order Code.",
             [](auto& D) {
                 D.txtOrderCode->setText("K-1");
             }},
            {"Please select the Category, or enter a new item.",
             [](auto& D) {
                 // The first round adds "Locks" and the second finds it already there.
                 D.cboCategoryName->setEditText("Locks");
             }},
            {"Please enter the Stock Level (e.g. 0 if not tracking Stock).",
             [](auto& D) {
                 // A hexadecimal notation that some number parsers accept as 31; the dialog has to
                 // refuse it.
                 D.edStockLevel->setText("$1F");
             }},
            {"Please enter a valid Stock Level (e.g. 0 or 5).",
             [](auto& D) {
                 D.edStockLevel->setText("3");
             }},
            {PriceMessage("Please enter a valid Price", formats),
             [&](auto& D) {
                 D.edUnitPrice->setText(Local("1,000.5", formats));
             }},
            {"Please select a Currency for Unit Price 1.",
             [](auto& D) {
                 D.cboCurrencySymbol1->setCurrentIndex(0);
                 // Price 2 becomes non-zero only now, so its currency is not asked for any
                 // earlier. Price 3 is brought in the same way one step later.
                 D.edUnitPrice2->setText("12");
             }},
            {"Please select a Currency for Unit Price 2.",
             [](auto& D) {
                 D.cboCurrencySymbol2->setCurrentIndex(0);
                 D.edUnitPrice3->setText("1");
             }},
            {"Please select a Currency for Unit Price 3.",
             [](auto& D) {
                 D.cboCurrencySymbol3->setCurrentIndex(0);
             }},
        };
        for (const TStep& step : steps) {
            ExpectRefused(*dialog, step.Message);
            EXPECT_EQ(ProductRow(product), stored);
            step.Mend(*dialog);
        }
        ExpectSaved(*dialog);
        const QVariantMap row = ProductRow(product);
        EXPECT_EQ(row["Price"].toDouble(), 1000.5);
        EXPECT_EQ(row["StockLevel"].toInt(), 3);
        // After the save the dialog's CategoryID holds the key of the category typed, here the one
        // named "Locks".
        EXPECT_EQ(row["CategoryID"].toInt(), dialog->CategoryID);
        EXPECT_EQ(Scalar("select CategoryName from Categories where CategoryID=:id",
                         {{"id", dialog->CategoryID}}),
                  "Locks");
    }
}

// Guards against a save that alters data the user never touched: the prices pass through their
// text form, and the row must still come back identical.
TEST_F(ProductDialogsTest, OpeningAndSavingAnUnchangedProductKeepsEveryColumn)
{
    const int category = AddTestCategory("Tools");
    struct TCase {
        double Price, Price2, Price3;
        const char* Shown; // price 1 as the dialog shows it, with "," and "."
    };
    // The mask shows three decimals, so 4500.99 appears as "4,500.990" and -12.5 as "-12.500". The
    // other values bring in two thousand separators, a zero, a fraction below 1 and negative
    // amounts with thousands.
    const TCase cases[] = {
        {4500.99, 1000, 1234567.125, "4,500.990"},
        {-12.5, -1000.25, 0, "-12.500"},
        {-4321.007, 0.5, 999.999, "-4,321.007"},
    };
    for (const TProductNumberFormats& formats : BothFormats) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(Describe(formats) + " price " + std::to_string(c.Price));
            // Stock level, flags, labels and state are given distinctive values, so a save that
            // resets one of them to a plain default changes the row.
            const int product = AddTestProduct("P-1", {{"Description", "Widget"},
                                                       {"CategoryID", category},
                                                       {"Price", c.Price},
                                                       {"Price2", c.Price2},
                                                       {"Price3", c.Price3},
                                                       {"PriceLabel1", "1-99 units"},
                                                       {"PriceLabel2", "100+"},
                                                       {"PriceCurrency1", "GBP"},
                                                       {"PriceCurrency2", "USD"},
                                                       {"PriceCurrency3", "EUR"},
                                                       {"StockLevel", -4},
                                                       {"TrackStock", 1},
                                                       {"HideProduct", 1},
                                                       {"DefaultStateID", 42}});
            const QVariantMap stored = ProductRow(product);
            const auto dialog = OpenEdit(product, formats);
            EXPECT_EQ(dialog->edUnitPrice->text(), Local(c.Shown, formats));
            ExpectSaved(*dialog);
            EXPECT_EQ(ProductRow(product), stored);
        }
    }
}

// An empty or blank price counts as zero and needs no currency. Anything else has to be readable
// as an amount, and unreadable text is refused for the price itself even though the currency is
// missing too.
TEST_F(ProductDialogsTest, PricesTwoAndThreeNeedACurrencyOnlyWhenTheyAreNotZero)
{
    AddTestCategory("Tools");
    struct TCase {
        const char* Typed; // with "," and "."
        bool Currency;
        std::optional<double> Stored; // nullopt: refused
    };
    // "1,234.5" is read as 1234.5, and the letters in front of "USD 15" are passed over.
    // "1,2345.6" is refused because four digits follow the thousand separator, "1.2.3" because it
    // has two decimal separators and "-" because it has no digit.
    const TCase cases[] = {
        {"", false, 0},       {"  ", false, 0},     {"abc", false, std::nullopt},
        {"1.2.3", false, {}}, {"-", false, {}},     {"1,234.5", true, 1234.5},
        {"-7", true, -7},     {"USD 15", true, 15}, {"1,2345.6", true, std::nullopt},
    };
    for (const TProductNumberFormats& formats : BothFormats) {
        for (const TCase& c : cases) {
            for (const int which : {2, 3}) {
                SCOPED_TRACE(Describe(formats) + " price " + std::to_string(which) + " \"" +
                             c.Typed + "\"");
                const auto dialog = OpenAdd(formats);
                FillValid(*dialog);
                QLineEdit* const price = which == 2 ? dialog->edUnitPrice2 : dialog->edUnitPrice3;
                QComboBox* const box =
                    which == 2 ? dialog->cboCurrencySymbol2 : dialog->cboCurrencySymbol3;
                price->setText(Local(c.Typed, formats));
                // -1 removes the default currency that a new product starts with; 0 picks EUR.
                box->setCurrentIndex(c.Currency ? 0 : -1);
                if (!c.Stored) {
                    ExpectRefused(*dialog, PriceMessage(which == 2 ? "Please enter a valid Price 2"
                                                                   : "Please enter a valid Price 3",
                                                        formats));
                    // The refused text stays exactly as typed, in the separators of this round.
                    EXPECT_EQ(price->text(), Local(c.Typed, formats));
                    EXPECT_EQ(RowCount("Products"), 0);
                    continue;
                }
                ExpectSaved(*dialog);
                const QVariantMap row = ProductRow(dialog->NewProductID);
                EXPECT_EQ(row[which == 2 ? "Price2" : "Price3"].toDouble(), *c.Stored);
                // A zero price saved without a currency stores none, not the default GBP.
                EXPECT_EQ(row[which == 2 ? "PriceCurrency2" : "PriceCurrency3"].toString(),
                          c.Currency ? "EUR" : "");
                // Keeps the table empty for the refusals that follow, which expect no product at
                // all.
                Exec("delete from Products");
            }
        }
    }
}

// Runs a shared table of typed amounts through both dialogs under each convention. The table says
// what every text should be read as, so the dialogs are held to one set of rules.
TEST_F(ProductDialogsTest, PricesAreReadOnlyAsTheFirmWritesAmounts)
{
    const int category = AddTestCategory("Tools");
    const int product = AddTestProduct("K-1", {{"Description", "Key"},
                                               {"CategoryID", category},
                                               {"Price", 5},
                                               {"Price2", 6},
                                               {"Price3", 7},
                                               {"PriceCurrency1", "GBP"},
                                               {"PriceCurrency2", "GBP"},
                                               {"PriceCurrency3", "GBP"}});
    const QVariantMap stored = ProductRow(product);
    for (const TAmountConvention& convention : CommaConventions) {
        const TProductNumberFormats formats{"#,##0.000", convention.DecimalSeparator,
                                            convention.ThousandSeparator};
        const QString example = QString(" (format %1) for your Product.").arg(convention.Example);
        for (const TTypedAmount& amount : TypedAmounts) {
            SCOPED_TRACE(std::string(convention.Name) + " \"" + amount.Text + "\"");
            // Empty when this convention cannot read the text, in which case both dialogs have to
            // refuse it.
            const std::optional<double> reading = amount.Reading(convention);

            const auto add = OpenAdd(formats);
            FillValid(*add);
            add->edUnitPrice->setText(amount.Typed());
            if (reading) {
                ExpectSaved(*add);
                EXPECT_EQ(ProductRow(add->NewProductID)["Price"].toDouble(), *reading);
                // Removes the added product but keeps the one used for editing, so the count in
                // the refusal branch is 1.
                Exec("delete from Products where ProductID<>:p", {{"p", product}});
            } else {
                ExpectRefused(*add, "Please enter a valid Price 1" + example);
                EXPECT_EQ(RowCount("Products"), 1);
            }

            // Price 1 has the edit dialog's own message; prices 2 and 3 share theirs.
            const struct {
                // A pointer to member, because the dialog it is applied to is not created until
                // the loop below.
                QLineEdit* TProductDialog::*Edit;
                const char* Column;
                const char* Refusal;
            } prices[] = {
                {&TProductDialog::edUnitPrice, "Price", "Please enter a valid Price"},
                {&TProductDialog::edUnitPrice3, "Price3", "Please enter a valid Price 3"}};
            for (const auto& price : prices) {
                SCOPED_TRACE(price.Column);
                // A new dialog for each price, so the text typed into one cannot get in the way of
                // the other.
                const auto edit = OpenEdit(product, formats);
                ((*edit).*price.Edit)->setText(amount.Typed());
                if (reading) {
                    ExpectSaved(*edit);
                    EXPECT_EQ(ProductRow(product)[price.Column].toDouble(), *reading);
                    // Puts back whichever price was saved, so the comparison below holds after a
                    // save as well as after a refusal, and the next amount starts from the same
                    // row.
                    Exec("update Products set Price=5, Price3=7");
                } else {
                    ExpectRefused(*edit, price.Refusal + example);
                }
                // Beyond the price itself, this shows that no other column was changed by the
                // save.
                EXPECT_EQ(ProductRow(product), stored);
            }
        }
    }
}

TEST_F(ProductDialogsTest, PricesLeftAsShownKeepThePlacesTheFormatHides)
{
    const int category = AddTestCategory("Tools");
    // Copied, not bound by reference, because the mask is changed for this test alone.
    for (TProductNumberFormats formats : BothFormats) {
        SCOPED_TRACE(Describe(formats));
        // Two decimals, fewer than the prices below have. Saving the text as shown would lose the
        // rest: 1234.5678 appears as "1,234.57".
        formats.PriceFormat = "#,##0.00";
        const int product = AddTestProduct("P-1", {{"Description", "Widget"},
                                                   {"CategoryID", category},
                                                   {"Price", 1.125},
                                                   {"Price2", 1.1255},
                                                   {"Price3", 1234.5678},
                                                   {"PriceCurrency1", "GBP"},
                                                   {"PriceCurrency2", "GBP"},
                                                   {"PriceCurrency3", "GBP"}});
        const QVariantMap stored = ProductRow(product);

        const auto untouched = OpenEdit(product, formats);
        // 1.125 lies exactly halfway between two shown values and can be held exactly as a double,
        // so this expects halves to be rounded away from zero; rounding to even would show 1.12.
        EXPECT_EQ(untouched->edUnitPrice->text(), Local("1.13", formats));
        EXPECT_EQ(untouched->edUnitPrice3->text(), Local("1,234.57", formats));
        ExpectSaved(*untouched);
        // Saving without a change keeps 1.125 and does not store the 1.13 on display.
        EXPECT_EQ(ProductRow(product), stored);

        // Now the row really is changed, but prices 1 and 3 keep their hidden decimals because
        // their text was left alone. Price 2 was retyped, so it takes the new value in place of
        // 1.1255.
        const auto renamed = OpenEdit(product, formats);
        renamed->txtDescription->setText("Gadget");
        renamed->edUnitPrice2->setText(Local("2.5", formats));
        ExpectSaved(*renamed);
        const QVariantMap row = ProductRow(product);
        EXPECT_EQ(row["Description"].toString(), "Gadget");
        EXPECT_EQ(row["Price"].toDouble(), 1.125);
        EXPECT_EQ(row["Price2"].toDouble(), 2.5) << "a price typed is the price typed";
        EXPECT_EQ(row["Price3"].toDouble(), 1234.5678);
    }
}

TEST_F(ProductDialogsTest, TheStockLevelIsADecimalIntegerWithAnOptionalSign)
{
    AddTestCategory("Tools");
    // Spaces around the number are ignored and leading zeros do not make it octal. The last two
    // limits are those of a 32-bit int; the lower one is written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    const struct {
        const char* Typed;
        int Stored;
    } accepted[] = {{"0", 0},     {"5", 5},
                    {"-3", -3},   {"+7", 7},
                    {" 12 ", 12}, {"2147483647", 2147483647},
                    {"007", 7},   {"-2147483648", -2147483647 - 1}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.Typed);
        const auto dialog = OpenAdd();
        FillValid(*dialog);
        dialog->edStockLevel->setText(c.Typed);
        ExpectSaved(*dialog);
        EXPECT_EQ(ProductRow(dialog->NewProductID)["StockLevel"].toInt(), c.Stored);
    }
    // Covers fractions, hexadecimal and exponent notation, a doubled or lone sign, a space between
    // digits and the first value above the int range. The last two entries are an Arabic-Indic
    // three and a full-width five, which a test for Unicode digits would let through.
    const char* const refused[] = {"abc", "1.5", "1,5",        "$1F", "0x1F", "1e3",
                                   "--1", "-",   "2147483648", "1 0", "٣",    "５"};
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        const auto dialog = OpenAdd();
        FillValid(*dialog);
        dialog->edStockLevel->setText(QString::fromUtf8(typed));
        ExpectRefused(*dialog, "Please enter a valid Stock Level (e.g. 0 or 5).");
        // The text is left for the user to correct, not replaced by a number.
        EXPECT_EQ(dialog->edStockLevel->text(), QString::fromUtf8(typed));
    }
}

// The older product has the same order code, description and category, so looking the new row up
// by its values could return the wrong key.
TEST_F(ProductDialogsTest, NewProductIDIsTheNewRowEvenBesideAnIdenticalOlderProduct)
{
    const int category = AddTestCategory("Tools");
    const int older =
        AddTestProduct("HB-10", {{"Description", "Hex bolt"}, {"CategoryID", category}});
    const auto dialog = OpenAdd();
    // -1 until a save succeeds.
    EXPECT_EQ(dialog->NewProductID, -1);
    FillValid(*dialog);
    dialog->lblPriceDescription1->setText("each");
    dialog->chkTrackStockLevel->setChecked(true);
    dialog->chkHideProduct->setChecked(true);
    ExpectSaved(*dialog);

    EXPECT_NE(dialog->NewProductID, older);
    EXPECT_EQ(dialog->NewProductID, Scalar("select max(ProductID) from Products").toInt());
    const QVariantMap row = ProductRow(dialog->NewProductID);
    EXPECT_EQ(row["CategoryID"].toInt(), category);
    EXPECT_EQ(row["PriceLabel1"].toString(), "each");
    EXPECT_EQ(row["PriceCurrency1"].toString(), "GBP") << "the default currency";
    EXPECT_EQ(row["TrackStock"].toInt(), 1);
    EXPECT_EQ(row["HideProduct"].toInt(), 1);
    // A new product starts without a state of its own.
    EXPECT_EQ(row["DefaultStateID"].toInt(), 0);
}

TEST_F(ProductDialogsTest, ANewlyTypedCategoryIsAddedOnce)
{
    // The first pass adds the category. The next two have to find it despite the trailing space
    // and the different case.
    for (const char* typed : {"Gadgets", "gadgets ", "GADGETS"}) {
        const auto dialog = OpenAdd();
        FillValid(*dialog);
        dialog->cboCategoryName->setEditText(typed);
        ExpectSaved(*dialog);
    }
    EXPECT_EQ(Scalar("select count(*) from Categories where CategoryName='Gadgets'").toInt(), 1);
    // Three products share one key. This also catches a duplicate stored under another spelling,
    // which the count by name might miss.
    EXPECT_EQ(Scalar("select count(distinct CategoryID) from Products").toInt(), 1);
    EXPECT_EQ(Scalar("select CategoryName from Categories join Products using (CategoryID)"),
              "Gadgets");
}

TEST_F(ProductDialogsTest, AFailedWriteLeavesNoNewCategoryAndKeepsTheDialogOpen)
{
    // The currency is stored because the edit dialog offers no default; without it Finish would
    // stop at the currency check and never reach the failing write.
    const int product = AddTestProduct("K-1", {{"Description", "Key"}, {"PriceCurrency1", "GBP"}});
    const QVariantMap stored = ProductRow(product);
    // The triggers let the new category be inserted and make the product's write fail after it, so
    // the category has to be undone along with it.
    Exec("create trigger refuse_products_insert before insert on Products begin select "
         "raise(abort, 'refused'); end");
    Exec("create trigger refuse_products_update before update on Products begin select "
         "raise(abort, 'refused'); end");
    // No message may hold the database while the user reads it.
    QStringList shown;
    bool heldAtMessage = false;
    ModalHost::SetAnswerer([&](QDialog& Message) -> std::optional<int> {
        shown << Message.property(ModalHost::MessageTextProperty).toString();
        // SQLite refuses BEGIN while the connection already has a transaction open. Success
        // therefore means that none was held during the message, and the probe's own transaction
        // is ended at once.
        QSqlQuery begin(Db());
        if (begin.exec("BEGIN"))
            QSqlQuery(Db()).exec("ROLLBACK");
        else
            heldAtMessage = true;
        return mrOK;
    });

    const auto add = OpenAdd();
    FillValid(*add);
    add->cboCategoryName->setEditText("Brand New");
    add->btnFinish->click();
    EXPECT_EQ(add->result(), 0);
    // A failed add must not leave a key behind for a row that does not exist.
    EXPECT_EQ(add->NewProductID, -1);
    EXPECT_EQ(add->cboCategoryName->currentText(), "Brand New");
    EXPECT_EQ(add->txtDescription->text(), "Hex bolt");

    const auto edit = OpenEdit(product);
    edit->cboCategoryName->setEditText("Also New");
    edit->btnFinish->click();
    EXPECT_EQ(edit->result(), 0);
    EXPECT_EQ(edit->cboCategoryName->currentText(), "Also New");
    // Taken out before the checks; the callback refers to local variables of this test.
    ModalHost::SetAnswerer({});

    EXPECT_EQ(shown, QStringList({"An Error occurred while adding the New Product.",
                                  "An Error occurred while updating the Product."}));
    EXPECT_FALSE(heldAtMessage);
    // Both "Brand New" and "Also New" were undone with the failed product writes.
    EXPECT_EQ(RowCount("Categories"), 1) << "only the starter category";
    EXPECT_EQ(RowCount("Products"), 1);
    EXPECT_EQ(ProductRow(product), stored);
}

TEST_F(ProductDialogsTest, ACategoryThatCannotBeAddedStopsFinishBeforeTheProduct)
{
    Exec("create trigger refuse_categories before insert on Categories begin select "
         "raise(abort, 'refused'); end");
    const auto dialog = OpenAdd();
    FillValid(*dialog);
    dialog->cboCategoryName->setEditText("Brand New");
    // ExpectRefused allows a single message, so a failed category must not be followed by a second
    // complaint about the product.
    ExpectRefused(*dialog, "An Error occurred while adding the New Category.");
    EXPECT_EQ(RowCount("Products"), 0);
}

TEST_F(ProductDialogsTest, AnEditOfAProductThatHasGoneWritesNothing)
{
    const int product = AddTestProduct("K-1", {{"Description", "Key"}, {"PriceCurrency1", "GBP"}});
    const auto dialog = OpenEdit(product);
    dialog->cboCategoryName->setEditText("New Home");
    // Deleted while the dialog is open, so the update finds no row. The database reports no error
    // for that, and the dialog still has to treat it as a failure and undo the category "New
    // Home".
    Exec("delete from Products");
    ExpectRefused(*dialog, "An Error occurred while updating the Product.");
    EXPECT_EQ(RowCount("Categories"), 1);
}

TEST_F(ProductDialogsTest, TheCurrencyBoxesOfferTheDefaultCurrency)
{
    const auto add = OpenAdd();
    for (QComboBox* box :
         {add->cboCurrencySymbol1, add->cboCurrencySymbol2, add->cboCurrencySymbol3}) {
        EXPECT_EQ(box->currentText(), "GBP");
        EXPECT_EQ(box->count(), 3);
    }
    // Cleared after the add dialog has opened, so that the edit dialog below finds no default at
    // all.
    Exec("update Currencies set CurrencyDefault=0");
    // The stored symbol is in lower case, yet the box has to select the listed "USD".
    const int product = AddTestProduct("K-1", {{"PriceCurrency2", "usd"}});
    const auto edit = OpenEdit(product);
    EXPECT_EQ(edit->cboCurrencySymbol1->currentIndex(), -1) << "none stored, no default";
    EXPECT_EQ(edit->cboCurrencySymbol2->currentText(), "USD");
}

TEST_F(ProductDialogsTest, TheCategoryBoxIsFilledOnceAndOffersTheCallersCategory)
{
    const int tools = AddTestCategory("Tools");
    const int bolts = AddTestCategory("Bolts");
    const auto dialog = OpenAdd();
    // The two lists run in parallel: the key at a position belongs to the name at the same
    // position, and both follow the order of the names. "Tools" was created first but comes last.
    EXPECT_EQ(dialog->CategoryNames, QStringList({"Bolts", "No Category", "Tools"}));
    EXPECT_EQ(dialog->CategoryIDs,
              QStringList({QString::number(bolts), "1", QString::number(tools)}));
    // The name is matched without regard to case; a name that is not in the list falls back to the
    // first entry, "Bolts".
    dialog->SelectCategory("tools");
    EXPECT_EQ(dialog->cboCategoryName->currentText(), "Tools");
    dialog->SelectCategory("Gone");
    EXPECT_EQ(dialog->cboCategoryName->currentText(), "Bolts");

    dialog->txtDescription->setText("typed");
    // A repeated call must leave the user's other input as it was.
    dialog->LoadCategories();
    EXPECT_EQ(dialog->txtDescription->text(), "typed");

    dialog->btnCancel->click();
    EXPECT_EQ(dialog->result(), mrCancel);
    const auto edit = OpenEdit(AddTestProduct("K-1", {{"CategoryID", tools}}));
    EXPECT_EQ(edit->cboCategoryName->currentText(), "Tools");
    // Qt also calls reject() when the user presses Escape; it has to give the same result as the
    // Cancel button.
    edit->reject();
    EXPECT_EQ(edit->result(), mrCancel);
}

} // namespace
