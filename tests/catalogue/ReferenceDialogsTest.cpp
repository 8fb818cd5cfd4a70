/*
 * Drives the catalogue's small edit dialogs against the test database: each test opens a dialog,
 * hands it a row to add or edit, clicks its closing button, then reads back the table and the
 * messages shown. Six dialogs are described by one array, which the family-wide tests loop over;
 * the delivery method dialog has its own field list and a fixture derived from the first. The
 * messages a dialog raises are recorded and answered by answerer_, so an answer has to be in place
 * before the click that raises the message. The fixture's two click helpers separate the outcomes:
 * refused with one message and still open, or closed with mrOK.
 */
#include "catalogue/uEditAuthorisers.h"
#include "catalogue/uEditCarriers.h"
#include "catalogue/uEditCategory.h"
#include "catalogue/uEditCurrencies.h"
#include "catalogue/uEditDeliveryPrices.h"
#include "catalogue/uEditDepartmentCode.h"
#include "catalogue/uEditPaymentMethod.h"
#include "core/uTarnwellShow.h"
#include "DatabaseTest.h"
#include "NumberMask.h"
#include "TypedAmounts.h"

#include <functional>
#include <iterator>
#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// One dialog of the family and the table it writes.
struct TMember {
    // Expected both as the window title and in the form's caption label, and used to name the
    // dialog in failure traces.
    const char* Caption;
    // Builds a new dialog on each call and hands its ownership to the caller, so no pass of a loop
    // inherits the widgets' state from the one before.
    std::function<std::unique_ptr<TReferenceDialog>()> Make;
    const char* Field; // the text edit's name
    // Table and column names are pasted into the SQL text, since SQL cannot bind identifiers; key
    // values are bound as parameters instead.
    const char* Table;
    const char* Key;
    const char* TextColumn;
    const char* Flag;         // nullptr: the list has no default
    const char* EmptyRefusal; // nullptr: an empty text is saved
    // Compared as the start of the message. When the database itself refuses the update, a blank
    // line and the database's own text are expected after it.
    const char* UpdateFailure;
};

// Lets one array hold makers for different dialog classes. The lambda returns a unique_ptr to the
// concrete type, which std::function converts to the base pointer, so Dialog must derive from
// TReferenceDialog and be default constructible.
template <typename Dialog> std::function<std::unique_ptr<TReferenceDialog>()> Maker()
{
    return [] {
        return std::make_unique<Dialog>();
    };
}

// The order matters. Three tests take Members[0] to be the delivery charges, and the failed-add
// test pairs its messages with these entries by position. Four of the dialogs use the same name
// for their text edit although they write different tables.
const TMember Members[] = {
    {"Edit Delivery Charges", Maker<TfrmEditDeliveryPrices>(), "edDeliveryPriceDescription",
     "DeliveryPrices", "DeliveryPriceID", "DeliveryPriceDescription", nullptr,
     "Please enter a Description before continuing.",
     "An error occurred while updating the Delivery Charge."},
    {"Edit Payment Method", Maker<TfrmEditPaymentMethod>(), "edDeliveryPriceDescription",
     "PaymentMethod", "PaymentMethodID", "PaymentMethodDescription", "PaymentMethodDefault",
     nullptr, "An error occurred while updating the Payment Method."},
    {"Edit Authorisers", Maker<TfrmEditAuthorisers>(), "edDeliveryPriceDescription", "Authorisers",
     "AuthoriserID", "AuthoriserName", "AuthoriserDefault",
     "Please enter an Authoriser Name before continuing.",
     "An error occurred while updating the Authoriser."},
    {"Edit Department/Project Code", Maker<TfrmEditDepartmentCode>(), "edDeliveryPriceDescription",
     "DepartmentCode", "DepartmentCodeID", "DepartmentCode", "DepartmentCodeDefault", nullptr,
     "An error occurred while updating the Department/Project Code."},
    {"Edit Currencies", Maker<TfrmEditCurrencies>(), "txtCurrencySymbol", "Currencies",
     "CurrencyID", "CurrencySymbol", "CurrencyDefault",
     "Please enter a Currency Symbol continuing.",
     "An error occurred while updating the Currency."},
    {"Edit Category", Maker<TfrmEditCategory>(), "edCategoryName", "Categories", "CategoryID",
     "CategoryName", nullptr, nullptr, "An error occurred while updating the Category."},
};

// Both formats share one mask and differ only in their separators: 1250.5 is written 1,250.50 with
// this one and 1.250,50 with the next.
const TAmountFormat PointDecimal{"#,##0.00", ".", ","};
const TAmountFormat CommaDecimal{"#,##0.00", ",", "."};

// Writes an amount the way the dialog is handed it. Only the first character of each separator is
// used, so neither may be empty.
QString Shown(double Amount, const TAmountFormat& Format)
{
    return FormatFloat(Format.Mask, Amount,
                       {Format.DecimalSeparator.front(), Format.ThousandSeparator.front()});
}

// Starts each test with two currencies, USD as the default and EUR not. Several tests count on
// exactly these two rows, for example when they count the entries of the currency box.
class ReferenceDialogsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base part comes first, so that the inserts below find the database it prepares.
        DatabaseTest::SetUp();
        Usd_ = InsertRow("Currencies", {{"CurrencySymbol", "USD"}, {"CurrencyDefault", 1}});
        // The flag is left out here, and the tests rely on such a row not being a default.
        Eur_ = InsertRow("Currencies", {{"CurrencySymbol", "EUR"}});
    }

    // Looks the edit up by its object name and gives null when there is no match, so Field has to
    // repeat the widget's name exactly.
    static QLineEdit* TextOf(QDialog& Dialog, const TMember& Member)
    {
        return Dialog.findChild<QLineEdit*>(Member.Field);
    }

    // A row of Member's table with Text, flagged as Default where the list has a flag.
    static int AddRow(const TMember& Member, const QString& Text, bool Default = false)
    {
        QVariantMap values{{Member.TextColumn, Text}};
        // Lists without a default have no such column, so naming one would make the insert fail;
        // Default is then ignored.
        if (Member.Flag)
            values.insert(Member.Flag, Default ? 1 : 0);
        // Charges get a currency here. The charge without one is a case of its own and is inserted
        // by hand where it is needed.
        if (QString(Member.Table) == "DeliveryPrices")
            values.insert("DeliveryPriceCurrency", "EUR");
        return InsertRow(Member.Table, values);
    }

    // Reads one column of the row with the given key, straight from the table, so a check does not
    // depend on what a dialog still shows.
    static QVariant Column(const TMember& Member, const char* Name, int Key)
    {
        return Scalar(QString("select %1 from %2 where %3=:k").arg(Name, Member.Table, Member.Key),
                      {{"k", Key}});
    }

    // The texts of the flagged rows, in key order.
    static QStringList Defaults(const char* Table, const char* Key, const char* Text,
                                const char* Flag)
    {
        // Any non-zero flag counts as set. Because the whole list is returned, a second default
        // left behind shows up as an extra entry instead of going unnoticed.
        QSqlQuery query =
            Exec(QString("select %1 from %2 where %3<>0 order by %4").arg(Text, Table, Flag, Key));
        QStringList texts;
        while (query.next())
            texts << query.value(0).toString();
        return texts;
    }
    // Needs a Member with a Flag; callers test for it first, as a null name cannot be put into the
    // query.
    static QStringList Defaults(const TMember& Member)
    {
        return Defaults(Member.Table, Member.Key, Member.TextColumn, Member.Flag);
    }

    // Finish shows a message starting with Expected, and the dialog stays open.
    void ExpectRefused(QDialog& Dialog, QPushButton* Ok, const QString& Expected)
    {
        // Counted first, so messages from earlier steps of the same test do not matter.
        const qsizetype before = answerer_.Shown().size();
        // click() runs the handler before it returns, so the answer must be waiting by then.
        answerer_.Answer(mrOK);
        Ok->click();
        // Exactly one new message is required. The assertion also keeps last() from being called
        // on an empty list; when it fails it leaves this helper, not the calling test.
        ASSERT_EQ(answerer_.Shown().size(), before + 1);
        EXPECT_TRUE(answerer_.Shown().last().startsWith(Expected))
            << answerer_.Shown().last().toStdString();
        // Zero is also what a cancelled QDialog reports, so the visibility check below is what
        // shows that the dialog is still open.
        EXPECT_EQ(Dialog.result(), 0);
        EXPECT_TRUE(Dialog.isVisible());
    }

    // Checks the dialog only: it closes with mrOK. The caller has to show it first, or the
    // visibility check would prove nothing, and has to look at the table itself, since some
    // dialogs close this way without writing a row.
    static void ExpectSaved(QDialog& Dialog, QPushButton* Ok)
    {
        Ok->click();
        EXPECT_EQ(Dialog.result(), mrOK);
        EXPECT_FALSE(Dialog.isVisible());
    }

    int Usd_ = 0;
    int Eur_ = 0;
};

// Takes each dialog through a full cycle: add "First" as the default, find the row, then open it
// in a second dialog and rename it to "Second". The row count rises by one for the add and must
// stay there after the edit.
TEST_F(ReferenceDialogsTest, EachDialogAddsAndEditsItsRowShowingWhatItWasHanded)
{
    for (const TMember& member : Members) {
        SCOPED_TRACE(member.Caption);
        auto adder = member.Make();
        EXPECT_EQ(adder->windowTitle(), member.Caption);
        EXPECT_EQ(adder->lblFormCaption->text(), member.Caption);
        EXPECT_EQ(adder->btnOk->text(), "Finish");
        EXPECT_EQ(TextOf(*adder, member)->maxLength(), 50);
        // The check box pointer is null in dialogs whose list has no default, so other tests look
        // at it, or at Flag, before using it.
        EXPECT_EQ(adder->chkSetAsDefault != nullptr, member.Flag != nullptr);
        // The values are the text, the default flag, the amount and the currency. No currency is
        // handed over here, yet the delivery charge must save, because a new dialog already offers
        // the default one.
        adder->StartAdding({"First", true, "0.00", QString()});
        adder->show();
        EXPECT_FALSE(adder->IsEdit);
        EXPECT_EQ(TextOf(*adder, member)->text(), "First");
        const int before = RowCount(member.Table);
        ExpectSaved(*adder, adder->btnOk);
        ASSERT_EQ(RowCount(member.Table), before + 1);
        // The adding dialog is not asked for the new key. The highest key is taken instead, which
        // relies on keys rising with each insert.
        const int key =
            Scalar(QString("select max(%1) from %2").arg(member.Key, member.Table)).toInt();
        EXPECT_EQ(Column(member, member.TextColumn, key).toString(), "First");
        if (member.Flag) {
            EXPECT_EQ(Column(member, member.Flag, key).toInt(), 1);
        }

        auto editor = member.Make();
        editor->StartEditing(key, {"First", true, "0.00", "USD"});
        editor->show();
        EXPECT_TRUE(editor->IsEdit);
        EXPECT_EQ(TextOf(*editor, member)->text(), "First");
        if (member.Flag) {
            EXPECT_TRUE(editor->chkSetAsDefault->isChecked());
        }
        TextOf(*editor, member)->setText("Second");
        ExpectSaved(*editor, editor->btnOk);
        EXPECT_EQ(RowCount(member.Table), before + 1);
        EXPECT_EQ(Column(member, member.TextColumn, key).toString(), "Second");
        if (member.Flag) {
            // For currencies this also shows that the flag moved: USD was the default from SetUp,
            // so a list of one means it was cleared.
            EXPECT_EQ(Defaults(member), QStringList{"Second"});
        }
    }
}

// Covers what only the charge dialog has: a currency box filled on construction, an amount, and a
// stored currency that must win over the offered default when a row is edited.
TEST_F(ReferenceDialogsTest, TheDeliveryChargeShowsAndKeepsItsCurrencyAndKeyMembersAreSet)
{
    const int key = AddRow(Members[0], "Express");
    TfrmEditDeliveryPrices dialog;
    EXPECT_EQ(dialog.cboCurrencySymbol->currentText(), "USD") << "the default is offered";
    EXPECT_EQ(dialog.cboCurrencySymbol->count(), 2);
    EXPECT_EQ(dialog.edDeliveryPrice->maxLength(), 10);
    // The row was inserted without an amount, so the 12.50 shown below can only come from the
    // values handed over here.
    dialog.StartEditing(key, {"Express", false, "12.50", "EUR"});
    EXPECT_EQ(dialog.DeliveryPriceID, key);
    EXPECT_EQ(dialog.cboCurrencySymbol->currentText(), "EUR");
    EXPECT_EQ(dialog.edDeliveryPrice->text(), "12.50");
    dialog.show();
    ExpectSaved(dialog, dialog.btnOk);
    EXPECT_EQ(Column(Members[0], "DeliveryPriceCurrency", key).toString(), "EUR");
    // 12.5 has an exact binary form, so comparing doubles for equality is sound.
    EXPECT_EQ(Column(Members[0], "DeliveryPrice", key).toDouble(), 12.5);

    // A row stored without a currency offers none, and Finish asks for one.
    const int bare = InsertRow("DeliveryPrices", {{"DeliveryPriceDescription", "Normal"}});
    TfrmEditDeliveryPrices bareDialog;
    bareDialog.StartEditing(bare, {"Normal", false, "0.00", ""});
    bareDialog.show();
    ExpectRefused(bareDialog, bareDialog.btnOk, "Please select a Currency before continuing.");
}

// Complaints come one at a time. The currency message appears first, and only after a currency is
// chosen does the next click ask for the description.
TEST_F(ReferenceDialogsTest, TheDeliveryChargeChecksItsCurrencyBeforeItsDescription)
{
    TfrmEditDeliveryPrices dialog;
    dialog.StartAdding({"", false, "0.00", ""});
    // Index -1 clears the selection and so takes back the currency that a new dialog offers.
    dialog.cboCurrencySymbol->setCurrentIndex(-1);
    dialog.show();
    ExpectRefused(dialog, dialog.btnOk, "Please select a Currency before continuing.");
    dialog.cboCurrencySymbol->setCurrentIndex(0);
    ExpectRefused(dialog, dialog.btnOk, "Please enter a Description before continuing.");
    EXPECT_EQ(RowCount("DeliveryPrices"), 0);
    dialog.edDeliveryPriceDescription->setText("Courier");
    ExpectSaved(dialog, dialog.btnOk);
}

TEST_F(ReferenceDialogsTest, EmptyNamesAreRefusedOnlyWhereTheListAsksForOne)
{
    for (const TMember& member : Members) {
        SCOPED_TRACE(member.Caption);
        for (const bool edit : {false, true}) {
            // Added in both passes, so that even a refused add has an existing row whose text can
            // be checked afterwards.
            const int key = AddRow(member, "Kept");
            auto dialog = member.Make();
            if (edit)
                dialog->StartEditing(key, {"Kept", false, "1.00", "EUR"});
            else
                dialog->StartAdding({"", false, "1.00", "EUR"});
            // Spaces stand in for an empty name, so the dialogs that ask for one must not count
            // blanks as text.
            TextOf(*dialog, member)->setText("   ");
            dialog->show();
            // Taken after the row above was added; otherwise that row would look like something
            // the dialog had saved.
            const int before = RowCount(member.Table);
            if (member.EmptyRefusal) {
                ExpectRefused(*dialog, dialog->btnOk, member.EmptyRefusal);
                EXPECT_EQ(RowCount(member.Table), before);
                EXPECT_EQ(Column(member, member.TextColumn, key).toString(), "Kept");
            } else {
                ExpectSaved(*dialog, dialog->btnOk);
            }
        }
    }
}

// Writes each amount as text, lets the dialog read it back on saving, and expects the identical
// double in the table, once with a point and once with a comma as the decimal separator.
TEST_F(ReferenceDialogsTest, TheAmountRoundTripsThroughTheTotalsFormatUnderBothSeparators)
{
    const TMember& charges = Members[0];
    for (const TAmountFormat& format : {PointDecimal, CommaDecimal}) {
        SCOPED_TRACE("decimal " + format.DecimalSeparator.toStdString());
        // Chosen to expose lost precision and misread separators. Single precision would turn
        // 98765.43 into 98765.4296875, and 1000.0 and 1250.5 are long enough to carry a thousand
        // separator.
        for (const double amount : {9.99, 0.1, 1000.0, 1250.5, 98765.43}) {
            SCOPED_TRACE(amount);
            const int key = AddRow(charges, "Freight");
            TfrmEditDeliveryPrices dialog;
            // Must be the format Shown writes with, or the point in 1.250,50 would be taken for a
            // decimal point.
            dialog.SetAmountFormat(format);
            dialog.StartEditing(key, {"Freight", false, Shown(amount, format), "EUR"});
            if (amount >= 1000) {
                // Makes sure the text really holds a separator that saving has to skip, so the
                // larger amounts cannot pass without testing that.
                EXPECT_TRUE(dialog.edDeliveryPrice->text().contains(format.ThousandSeparator));
            }
            dialog.show();
            ExpectSaved(dialog, dialog.btnOk);
            // Exactly the double: never passed through single precision.
            EXPECT_EQ(Column(charges, "DeliveryPrice", key).toDouble(), amount);
        }
        // An empty charge is no charge; text that does not read is refused.
        const QString twoDecimals =
            "1" + format.DecimalSeparator + "2" + format.DecimalSeparator + "3";
        for (const QString& text : {QString(), QString("abc"), QString("-"), twoDecimals}) {
            SCOPED_TRACE(text.toStdString());
            TfrmEditDeliveryPrices dialog;
            dialog.SetAmountFormat(format);
            dialog.StartAdding({"Odd", false, text, ""});
            dialog.show();
            const int before = RowCount("DeliveryPrices");
            if (!text.isEmpty()) {
                // The expected text stops after the first digit of the example, because what
                // follows depends on the separators in use.
                ExpectRefused(dialog, dialog.btnOk, "Please enter a valid Charge (format 4");
                EXPECT_EQ(RowCount("DeliveryPrices"), before);
                continue;
            }
            ExpectSaved(dialog, dialog.btnOk);
            // Read by highest key, not by description, as the second format's pass adds another
            // row named "Odd".
            EXPECT_EQ(Scalar("select DeliveryPrice from DeliveryPrices order by DeliveryPriceID "
                             "desc limit 1")
                          .toDouble(),
                      0);
        }
    }
}

// Tries each typed text under each convention, as an edit and as an add. One charge priced 5 is
// the starting state of every combination: a refusal must leave it untouched, and a success is
// undone before the next.
TEST_F(ReferenceDialogsTest, TheChargeIsReadOnlyAsTheFirmWritesAmounts)
{
    const int key = AddRow(Members[0], "Freight");
    // A known price, so that a refused edit which wrote something anyway would be noticed.
    Exec("update DeliveryPrices set DeliveryPrice=5");
    for (const TAmountConvention& convention : CommaConventions) {
        const TAmountFormat format{"#,##0.00", convention.DecimalSeparator,
                                   convention.ThousandSeparator};
        for (const TTypedAmount& amount : TypedAmounts) {
            SCOPED_TRACE(std::string(convention.Name) + " \"" + amount.Text + "\"");
            // Holds the number the text stands for under this convention, or nothing when the
            // dialog has to refuse it.
            const std::optional<double> reading = amount.Reading(convention);
            for (const bool edit : {false, true}) {
                TfrmEditDeliveryPrices dialog;
                dialog.SetAmountFormat(format);
                if (edit)
                    dialog.StartEditing(key, {"Freight", false, amount.Typed(), "EUR"});
                else
                    dialog.StartAdding({"Courier", false, amount.Typed(), "EUR"});
                dialog.show();
                if (!reading) {
                    ExpectRefused(dialog, dialog.btnOk,
                                  QString("Please enter a valid Charge (format %1) before "
                                          "continuing.")
                                      .arg(convention.Example));
                    EXPECT_EQ(RowCount("DeliveryPrices"), 1);
                    EXPECT_EQ(Column(Members[0], "DeliveryPrice", key).toDouble(), 5);
                    continue;
                }
                ExpectSaved(dialog, dialog.btnOk);
                // The edit keeps the name "Freight" and the add creates "Courier", so the
                // description tells which row to read.
                EXPECT_EQ(Scalar("select DeliveryPrice from DeliveryPrices where "
                                 "DeliveryPriceDescription=:d",
                                 {{"d", edit ? "Freight" : "Courier"}})
                              .toDouble(),
                          *reading);
                // Removes an added row and restores the price, since the refusal branch expects
                // one row priced 5.
                Exec("delete from DeliveryPrices where DeliveryPriceID<>:k", {{"k", key}});
                Exec("update DeliveryPrices set DeliveryPrice=5");
            }
        }
    }
}

TEST_F(ReferenceDialogsTest, SavingAnotherRowAsTheDefaultLeavesExactlyOneDefault)
{
    for (const TMember& member : Members) {
        if (!member.Flag)
            continue;
        SCOPED_TRACE(member.Caption);
        // Also clears the currencies put in by SetUp, so that the list of defaults can hold only
        // the two rows added next.
        Exec(QString("delete from %1").arg(member.Table));
        const int first = AddRow(member, "Old", true);
        const int second = AddRow(member, "New");
        auto dialog = member.Make();
        dialog->StartEditing(second, {"New", false, "", ""});
        // The dialog was handed an unticked box, so this click ticks it; in the second dialog
        // below, handed a ticked one, the same click tries to untick it.
        dialog->chkSetAsDefault->click();
        dialog->show();
        ExpectSaved(*dialog, dialog->btnOk);
        EXPECT_EQ(Defaults(member), QStringList{"New"});

        // Unticking the default row leaves the list without one, except for currencies,
        // whose default keeps its box.
        auto again = member.Make();
        again->StartEditing(second, {"New", true, "", ""});
        // Only the currency dialog answers the untick with a message, raised during the click, so
        // its answer is set up beforehand.
        if (QString(member.Table) == "Currencies")
            answerer_.Answer(mrOK);
        again->chkSetAsDefault->click();
        again->show();
        ExpectSaved(*again, again->btnOk);
        EXPECT_EQ(Defaults(member),
                  QString(member.Table) == "Currencies" ? QStringList{"New"} : QStringList{})
            << first;
    }
}

// Opens the default currency, whose box must spring back with one explanation, and then another
// currency, whose box must tick and untick without a word.
TEST_F(ReferenceDialogsTest, TheDefaultCurrencyKeepsItsBoxTickedAndOthersTickFreely)
{
    TfrmEditCurrencies dialog;
    // Hands over a wrong text and a wrong flag on purpose: this dialog has to go by the stored
    // row.
    dialog.StartEditing(Usd_, {"ignored", false, "", ""});
    EXPECT_EQ(dialog.CurrencyID, Usd_);
    EXPECT_TRUE(dialog.WasDefault);
    EXPECT_EQ(dialog.txtCurrencySymbol->text(), "USD") << "read from the row, not handed over";
    EXPECT_TRUE(dialog.chkSetAsDefault->isChecked());
    EXPECT_TRUE(answerer_.Shown().isEmpty()) << "loading the row says nothing";
    answerer_.Answer(mrOK);
    dialog.chkSetAsDefault->click();
    EXPECT_TRUE(dialog.chkSetAsDefault->isChecked());
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown().last(),
              "To select a new Default Currency, please Edit the Currency you would like to set "
              "as default and select the 'Set as Default' option.");

    TfrmEditCurrencies other;
    other.LoadCurrency(Eur_);
    EXPECT_FALSE(other.WasDefault);
    other.chkSetAsDefault->click();
    EXPECT_TRUE(other.chkSetAsDefault->isChecked());
    other.chkSetAsDefault->click();
    EXPECT_FALSE(other.chkSetAsDefault->isChecked());
    // Still the one message from the default currency, so neither click on the other row raised
    // any.
    EXPECT_EQ(answerer_.Shown().size(), 1);
}

// A name that is already there is not an error for these two dialogs: they close with mrOK, show
// no failure and leave the table as it was.
TEST_F(ReferenceDialogsTest, AddingACurrencyThatExistsAddsNothingAndCloses)
{
    TfrmEditCurrencies dialog;
    // "eur" must match the stored "EUR", so case does not count. The default flag is requested
    // too, yet USD has to remain the default: the existing row is not changed either.
    dialog.StartAdding({"eur", true, "", ""});
    dialog.show();
    ExpectSaved(dialog, dialog.btnOk);
    EXPECT_EQ(RowCount("Currencies"), 2);
    EXPECT_EQ(Defaults("Currencies", "CurrencyID", "CurrencySymbol", "CurrencyDefault"),
              QStringList{"USD"});
    EXPECT_TRUE(answerer_.Shown().isEmpty());

    // So does a category whose name exists.
    InsertRow("Categories", {{"CategoryName", "Tools"}});
    // Counted after "Tools" was inserted, so the refused duplicate is the only thing that could
    // change it.
    const int categories = RowCount("Categories");
    TfrmEditCategory category;
    category.StartAdding({"Tools", false, "", ""});
    category.show();
    ExpectSaved(category, category.btnOk);
    EXPECT_EQ(RowCount("Categories"), categories);
}

// Saving a row as the default touches two rows, the old default and the new one. Both ways of
// failing, a database refusal and a vanished row, must therefore leave the old default in place as
// well as report the error.
TEST_F(ReferenceDialogsTest, AFailedEditChangesNothingAndKeepsTheDialogOpen)
{
    for (const TMember& member : Members) {
        SCOPED_TRACE(member.Caption);
        Exec(QString("delete from %1").arg(member.Table));
        const int old = AddRow(member, "Old", true);
        const int key = AddRow(member, "Mine");
        // Opens the row "Mine" with a new text and, where the list has a default, a ticked box, so
        // that a save would have both changes to write.
        const auto dialog = [&] {
            auto made = member.Make();
            made->StartEditing(key, {"Mine", false, "3.00", "EUR"});
            TextOf(*made, member)->setText("Changed");
            if (made->chkSetAsDefault)
                made->chkSetAsDefault->click();
            made->show();
            return made;
        };
        // Looks at both rows a save would touch: the edited one keeps its text, and "Old" is still
        // the only default.
        const auto unchanged = [&] {
            EXPECT_EQ(Column(member, member.TextColumn, key).toString(), "Mine");
            if (member.Flag) {
                EXPECT_EQ(Defaults(member), QStringList{"Old"}) << old;
            }
        };

        // Makes SQLite abort each update of a row in this table and pass on the word "refused",
        // which the dialog's message must then contain.
        Exec(QString("create trigger t before update on %1 begin select raise(abort, 'refused'); "
                     "end")
                 .arg(member.Table));
        auto refused = dialog();
        ExpectRefused(*refused, refused->btnOk, QString(member.UpdateFailure) + "\r\n\r\n");
        EXPECT_TRUE(answerer_.Shown().last().contains("refused"));
        unchanged();
        // Dropped at once, because the next case has to fail for its own reason and the next list
        // creates a trigger of the same name.
        Exec("drop trigger t");

        // A row deleted under the open dialog is not written again.
        auto orphan = dialog();
        // The row goes after the dialog has loaded it. In SQL an update that matches no row is not
        // an error, so the dialog has to notice by itself that nothing was written.
        Exec(QString("delete from %1 where %2=:k").arg(member.Table, member.Key), {{"k", key}});
        ExpectRefused(*orphan, orphan->btnOk, member.UpdateFailure);
        if (member.Flag) {
            EXPECT_EQ(Defaults(member), QStringList{"Old"});
        }
        // Shows that the text was not put back as a new row. The check used above cannot serve
        // here, as the row it reads is gone.
        EXPECT_EQ(Scalar(QString("select count(*) from %1 where %2='Changed'")
                             .arg(member.Table, member.TextColumn))
                      .toInt(),
                  0);
    }
}

TEST_F(ReferenceDialogsTest, AFailedAddIsReportedOnceAndKeepsTheDialogOpen)
{
    // In the order of Members and matched by index. The wording is compared exactly, including the
    // capitals in the category's message.
    const QStringList expected = {
        "An error occurred while adding the new Delivery Charge.",
        "An error occurred while adding the new Payment Method.",
        "An error occurred while adding the new Authoriser.",
        "An error occurred while adding the new Department/Project Code.",
        "An error occurred while adding the new Currency Symbol.",
        "An Error occurred while adding the New Category.",
    };
    for (std::size_t i = 0; i < std::size(Members); ++i) {
        const TMember& member = Members[i];
        SCOPED_TRACE(member.Caption);
        Exec(QString("create trigger t before insert on %1 begin select raise(abort, 'refused'); "
                     "end")
                 .arg(member.Table));
        const int before = RowCount(member.Table);
        auto dialog = member.Make();
        dialog->StartAdding({"Fresh", false, "1.00", "EUR"});
        dialog->show();
        // Also proves that the failure is reported once, since the helper accepts exactly one new
        // message.
        ExpectRefused(*dialog, dialog->btnOk, expected[int(i)]);
        EXPECT_EQ(RowCount(member.Table), before);
        Exec("drop trigger t");
    }
}

// --- delivery methods ----------------------------------------------------------------------

// Each field of the delivery method dialog with its column.
const std::pair<const char*, const char*> CarrierFields[] = {
    {"txtCompanyName", "CompanyName"},
    {"txtContactName", "ContactName"},
    {"edAddress1", "Address1"},
    {"edAddress2", "Address2"},
    {"edAddress3", "Address3"},
    {"txtAccountNo", "AccountNumber"},
    {"edCity", "City"},
    {"edRegion", "Region"},
    {"edPostalCode", "PostalCode"},
    {"edCountry", "Country"},
    {"edWorkNumber", "WorkPhone"},
    {"edWorkExtension", "WorkExtension"},
    {"edFaxNumber", "FaxNumber"},
    {"edWebSite", "WebSite"},
    {"edMobileNumber", "MobilePhone"},
    {"txtEmailAddress", "EmailAddress"},
    {"edHomeNumber", "HomePhone"},
    {"edVATNumber", "VATNumber"},
};

// Adds helpers for the Carriers table, whose dialog takes its data from the row instead of from
// handed-over values. The currencies, the click helpers and the list of defaults come from the
// base fixture.
class CarrierDialogTest : public ReferenceDialogsTest {
protected:
    static int AddCarrier(const QString& Name, bool Default)
    {
        return InsertRow("Carriers", {{"CompanyName", Name},
                                      {"CarrierDefault", Default ? 1 : 0},
                                      {"CreationDate", 45000.5},
                                      {"Valid", 1}});
    }
    static QStringList CarrierDefaults()
    {
        return Defaults("Carriers", "CarrierID", "CompanyName", "CarrierDefault");
    }
    // Gives the value as text whatever the column's type, so a caller that needs a number converts
    // it.
    static QString ColumnOf(int CarrierID, const char* Name)
    {
        return Scalar(QString("select %1 from Carriers where CarrierID=:k").arg(Name),
                      {{"k", CarrierID}})
            .toString();
    }
};

TEST_F(CarrierDialogTest, LoadsEveryFieldAndSavesThemBack)
{
    const int normal = AddCarrier("Normal Delivery", true);
    QVariantMap values{{"CarrierDefault", 0}, {"Notes", "Ring twice"}, {"CreationDate", 45000.5}};
    // Each column gets a text made from its own name, such as "City value", so two fields wired to
    // each other's columns would be caught.
    for (const auto& [field, column] : CarrierFields)
        values.insert(column, QString(column) + " value");
    const int key = InsertRow("Carriers", values);

    TfrmEditCarriers dialog;
    // Nothing is handed over, so whatever the fields show must have been loaded by the key.
    dialog.StartEditing(key, {});
    EXPECT_EQ(dialog.CarrierID, key);
    for (const auto& [field, column] : CarrierFields) {
        QLineEdit* edit = dialog.findChild<QLineEdit*>(field);
        // Ends the test with the field's name before a missing edit could be dereferenced.
        ASSERT_NE(edit, nullptr) << field;
        EXPECT_EQ(edit->text(), QString(column) + " value");
        EXPECT_EQ(edit->maxLength(), 255);
        edit->setText(QString(column) + " new");
    }
    EXPECT_EQ(dialog.memoNotes->toPlainText(), "Ring twice");
    EXPECT_FALSE(dialog.chkUseAsDefault->isChecked());
    // 300 characters go in and 255 must remain, the same limit as the single-line fields; the
    // shortened text is what is later expected in the table.
    dialog.memoNotes->setPlainText(QString(300, 'n'));
    EXPECT_EQ(dialog.memoNotes->toPlainText().size(), 255);
    dialog.chkUseAsDefault->setChecked(true);
    // Leaves another page selected before showing, to prove that the dialog opens on its first
    // page regardless.
    dialog.pgcMain->setCurrentIndex(2);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Delivery Method DetailsEdit Carrier Details");
    EXPECT_EQ(dialog.pgcMain->currentIndex(), 0);
    EXPECT_EQ(dialog.btnClose->text(), "Close");
    ExpectSaved(dialog, dialog.btnClose);

    for (const auto& [field, column] : CarrierFields)
        EXPECT_EQ(ColumnOf(key, column), QString(column) + " new");
    EXPECT_EQ(ColumnOf(key, "Notes"), QString(255, 'n'));
    EXPECT_EQ(ColumnOf(key, "CreationDate").toDouble(), 45000.5) << "left as it was";
    EXPECT_EQ(CarrierDefaults(), QStringList{"CompanyName new"}) << normal;
}

// Uses one dialog for both halves: after the refusal it stays usable, and filling in the name lets
// the same add succeed.
TEST_F(CarrierDialogTest, AddsANewDeliveryMethodAndRefusesAnEmptyName)
{
    AddCarrier("Normal Delivery", true);
    TfrmEditCarriers dialog;
    dialog.StartAdding({});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Delivery Method DetailsNew Carrier Details");
    ExpectRefused(dialog, dialog.btnClose, "You must enter a Company Name before continuing.");
    EXPECT_EQ(RowCount("Carriers"), 1);
    dialog.txtCompanyName->setText("Pigeon Post");
    dialog.edCity->setText("Leeds");
    ExpectSaved(dialog, dialog.btnClose);
    // The dialog is closed but still exists, and after a successful add it must hold the new row's
    // key.
    const int key = dialog.CarrierID;
    EXPECT_EQ(ColumnOf(key, "CompanyName"), "Pigeon Post");
    EXPECT_EQ(ColumnOf(key, "City"), "Leeds");
    EXPECT_EQ(ColumnOf(key, "Valid"), "1") << "the column's default";
    // The new method did not ask to be the default, so the old one must keep the flag.
    EXPECT_EQ(CarrierDefaults(), QStringList{"Normal Delivery"});
}

TEST_F(CarrierDialogTest, AFailedSaveChangesNoRowAndKeepsTheDialogOpen)
{
    AddCarrier("Normal Delivery", true);
    const int key = AddCarrier("Pigeon Post", false);
    // Prepares an edit that changes the name and also claims the default, so a failed save has two
    // changes to keep out of the table.
    const auto open = [&] {
        auto dialog = std::make_unique<TfrmEditCarriers>();
        dialog->StartEditing(key, {});
        dialog->txtCompanyName->setText("Changed");
        dialog->chkUseAsDefault->setChecked(true);
        dialog->show();
        return dialog;
    };

    auto gone = open();
    // Deleted after loading, so the save finds no row to update. It must say so, insert nothing
    // and leave the old default alone.
    Exec("delete from Carriers where CarrierID=:k", {{"k", key}});
    ExpectRefused(*gone, gone->btnClose,
                  "Unable to find the Carrier Information in the Database to Update.");
    EXPECT_EQ(CarrierDefaults(), QStringList{"Normal Delivery"});
    EXPECT_EQ(RowCount("Carriers"), 1);

    const int again = AddCarrier("Pigeon Post", false);
    // Set up by hand because the lambda above is tied to the key of the deleted row.
    auto refused = std::make_unique<TfrmEditCarriers>();
    refused->StartEditing(again, {});
    refused->txtCompanyName->setText("Changed");
    refused->chkUseAsDefault->setChecked(true);
    refused->show();
    // Fires only for updates that set CompanyName. A statement that clears just the old default's
    // flag would get through, so the checks below also prove that such a step is undone when the
    // name cannot be saved.
    Exec("create trigger t before update of CompanyName on Carriers begin select raise(abort, "
         "'refused'); end");
    ExpectRefused(*refused, refused->btnClose,
                  "An error occurred while updating the Carrier Information.");
    EXPECT_EQ(CarrierDefaults(), QStringList{"Normal Delivery"});
    EXPECT_EQ(ColumnOf(again, "CompanyName"), "Pigeon Post");
}

} // namespace
