/*
 * Drives the options dialog through its widgets and checks what it shows, what it stores and what
 * it asks. The usual path is to seed the settings, call Open, which builds a fresh dialog and
 * fills it from them, edit widgets by object name, then call Save and compare the settings again.
 * Save passes only if the dialog closes as accepted, so a refused save shows up as a false result.
 * Questions and file dialogs are met by answers queued in answerer_ before the step that opens
 * them. Some paths are globals rather than members of the settings, so a test that sets them works
 * on state outside the settings object.
 */
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettingsTable.h"
#include "core/uTarnwellShow.h"
#include "IniFile.h"
#include "NewOptionsFixture.h"

#include <climits>
#include <optional>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
using S = TSettings;

// Merges several lambdas into one object with one call operator per lambda, so std::visit picks
// the handler by the type of pointer a key holds. No deduction guide is written, so the braces at
// the call sites rely on C++20 deduction for aggregates. A key with a new pointer type stops the
// code compiling until both users of this struct get a handler for it.
template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Every key of the settings file given a value other than its default: texts their own short
// text, numbers one more, switches flipped, folders a path without the trailing "/".
void MakeNonDefault(TSettings& Settings)
{
    // Counts every key and not just the text ones, so no two texts are alike and a value stored
    // under the wrong key is noticed. If the third key is a text it becomes "s3", and if it is a
    // path it becomes "/ps3".
    int n = 0;
    for (const TSettingKey& key : SettingsTable()) {
        const QString text = "s" + QString::number(++n);
        // Four handlers write through a member pointer into the given settings, while the last
        // writes straight to a path global. Calling this therefore changes state outside the
        // settings object too.
        std::visit(Overloaded{[&](bool S::*Member) { Settings.*Member = !(Settings.*Member); },
                              [&](int S::*Member) { Settings.*Member += 1; },
                              [&](QString S::*Member) { Settings.*Member = text; },
                              [&](double S::*Member) { Settings.*Member += 1.25; },
                              [&](QString* Path) {
                                  *Path = "/p" + text;
                              }},
                   key.Target);
    }
}

// Every key's value as text, the path globals' too.
QStringList SettingValues(const TSettings& Settings)
{
    // Two snapshots can be compared position by position because both follow the order of the
    // table. Each entry carries its key, so a failed comparison names the setting that changed.
    QStringList values;
    for (const TSettingKey& key : SettingsTable()) {
        // std::visit needs one result type from all handlers, so numbers and switches are turned
        // into text here and a switch reads "0" or "1". Decimal numbers get the six significant
        // digits QString::number gives by default. The tests on decimal places compare the numbers
        // themselves instead.
        const QString value = std::visit(
            Overloaded{[&](bool S::*Member) { return QString::number(Settings.*Member); },
                       [&](int S::*Member) { return QString::number(Settings.*Member); },
                       [&](QString S::*Member) { return Settings.*Member; },
                       [&](double S::*Member) { return QString::number(Settings.*Member); },
                       [&](QString* Path) {
                           return *Path;
                       }},
            key.Target);
        values << QString(key.Key) + "=" + value;
    }
    // The two number series and the multi-line texts are added by hand, so the comparison covers
    // them whatever the table holds. Joining with "|" keeps blank lines visible: "Thank you", "",
    // "Terms apply" becomes "Thank you||Terms apply", which differs from the list without its
    // blank line.
    values << "Series=" + QString::number(Settings.GenerateInternalOrderNo) +
                  QString::number(Settings.NextInternalOrderNo) + Settings.InternalOrderPrefix +
                  QString::number(Settings.GenerateQuoteNo) +
                  QString::number(Settings.NextQuoteNo) + Settings.QuotePrefix;
    for (const QStringList* lines :
         {&Settings.ReportFooterLines, &Settings.QuoteFooterLines, &Settings.ClassicHeaderLeft,
          &Settings.ClassicHeaderMiddle, &Settings.ClassicHeaderRight})
        values << "Lines=" + lines->join("|");
    return values;
}

// Ties the object name of a line edit to the setting it edits and to the number of characters that
// may be stored. The member pointer lets one loop seed, read and compare any of them.
struct TTextBox {
    const char* name;
    QString S::*member;
    int limit; // 0: none
};

// The row is the only link between box and setting, as the names do not always match:
// txtSupplierEmail1 edits CustomerEmail1 and txtQuotationDateLabel edits QuoteRequestDateLabel. A
// member may stand in one row only, because the test seeds a different text per row and a second
// row would overwrite the first one's.
const TTextBox TextBoxes[] = {
    {"txtDeliveryPriceLabel", &S::DeliveryPriceDescription, 200},
    {"txtPurchaseOrderNoPrefix", &S::InternalOrderPrefix, 200},
    {"txtQuoteNoPrefix", &S::QuotePrefix, 200},
    {"txtProxyServer", &S::ProxyServer, 0},
    {"txtProxyAccountName", &S::ProxyUsername, 0},
    {"txtProxyPassword", &S::ProxyPassword, 0},
    {"txtTaxRate1Name", &S::TaxRate1Name, 50},
    {"txtTaxRate2Name", &S::TaxRate2Name, 50},
    {"txtTaxNumber1", &S::TaxNumber1, 35},
    {"txtTaxNumber2", &S::TaxNumber2, 35},
    {"txtCompanyAddress1", &S::CompanyAddress1, 28},
    {"txtCompanyAddress2", &S::CompanyAddress2, 28},
    {"txtCompanyAddress3", &S::CompanyAddress3, 28},
    {"txtCompanyCity", &S::CompanyCity, 35},
    {"txtCompanyRegion", &S::CompanyRegion, 35},
    {"txtCompanyPostcode", &S::CompanyPostcode, 35},
    {"txtCompanyCountry", &S::CompanyCountry, 35},
    {"txtCompanyTel", &S::CompanyTel, 35},
    {"txtCompanyFax", &S::CompanyFax, 35},
    {"txtCompanyRegNo", &S::CompanyRegNo, 35},
    {"txtCompanyEmail", &S::CompanyEmail, 55},
    {"txtCompanyWeb", &S::CompanyWeb, 55},
    {"txtCustomImagePath", &S::CustomCompanyLogoPath, 0},
    {"txtCCEmail", &S::UserCC, 0},
    {"txtEmailPurchaseOrderLabel", &S::EmailPurchaseOrderLabel, 0},
    {"txtEmailAccountNumberLabel", &S::EmailAccountNumberLabel, 0},
    {"txtEmailQuoteRequestLabel", &S::EmailQuoteRequestLabel, 0},
    {"txtEmailQuoteAccountNumberLabel", &S::EmailQuoteAccountNumberLabel, 0},
    {"txtSupplierEmail1", &S::CustomerEmail1, 255},
    {"txtSupplierEmail2", &S::CustomerEmail2, 255},
    {"txtSupplierEmail3", &S::CustomerEmail3, 255},
    {"txtEmailOrderUpdateRequestLabel", &S::EmailOrderUpdateRequestLabel, 0},
    {"txtSupplierQuoteEmail1", &S::SupplierQuoteEmail1, 255},
    {"txtSupplierQuoteEmail2", &S::SupplierQuoteEmail2, 255},
    {"txtSupplierQuoteEmail3", &S::SupplierQuoteEmail3, 255},
    {"txtEmailQuoteUpdateRequestLabel", &S::EmailQuoteUpdateRequestLabel, 0},
    {"txtCustomerOrderReportTitle1", &S::CustomerOrderReportTitle1, 30},
    {"txtCustomerOrderReportTitle2", &S::CustomerOrderReportTitle2, 30},
    {"txtCustomerOrderReportTitle3", &S::CustomerOrderReportTitle3, 30},
    {"txtQuoteRequestReportTitle", &S::QuoteRequestReportTitle, 30},
    {"txtOrderPrintoutCompanyName", &S::OrderPrintoutCompanyName, 50},
    {"txtExtraOrderInfo1", &S::ExtraOrderInfo1, 125},
    {"txtExtraOrderInfo2", &S::ExtraOrderInfo2, 125},
    {"txtExtraOrderInfo3", &S::ExtraOrderInfo3, 125},
    {"txtExtraOrderInfo4", &S::ExtraOrderInfo4, 125},
    {"txtExtraOrderInfo5", &S::ExtraOrderInfo5, 125},
    {"txtExtraQuoteInfo1", &S::ExtraQuoteInfo1, 125},
    {"txtExtraQuoteInfo2", &S::ExtraQuoteInfo2, 125},
    {"txtExtraQuoteInfo3", &S::ExtraQuoteInfo3, 125},
    {"txtExtraQuoteInfo4", &S::ExtraQuoteInfo4, 125},
    {"txtExtraQuoteInfo5", &S::ExtraQuoteInfo5, 125},
    {"txtAccountNumberLabel", &S::AccountNumberLabel, 30},
    {"txtInvoiceToLabel", &S::InvoiceToLabel, 30},
    {"txtAuthorisedByLabel", &S::AuthorisedByLabel, 30},
    {"txtInvoiceDateLabel", &S::InvoiceDateLabel, 30},
    {"txtPurchaserLabel", &S::PurchaserLabel, 30},
    {"txtItemLabel", &S::ItemLabel, 30},
    {"txtCustomerOrderNoLabel", &S::CustomerOrderNoLabel, 30},
    {"txtTotalValueLabel", &S::TotalValueLabel, 30},
    {"txtCustomerReferenceLabel", &S::CustomerReferenceLabel, 30},
    {"txtItemTotalLabel", &S::ItemTotalLabel, 30},
    {"txtVATTaxNoLabel", &S::VATTaxNoLabel, 30},
    {"txtOrderDateLabel", &S::OrderDateLabel, 30},
    {"txtDepartmentCodeLabel", &S::DepartmentCodeLabel, 30},
    {"txtOrderDescriptionLabel", &S::OrderDescriptionLabel, 30},
    {"txtDescriptionLabel", &S::DescriptionLabel, 30},
    {"txtOrderDetailLabel", &S::OrderDetailLabel, 30},
    {"txtDeliverToLabel", &S::DeliverToLabel, 30},
    {"txtOrderNotesLabel", &S::OrderNotesLabel, 30},
    {"txtRequiredDeliveryDateLabel", &S::RequiredDeliveryDateLabel, 30},
    {"txtOverallTotalLabel", &S::OverallTotalLabel, 30},
    {"txtFaxLabel", &S::FaxLabel, 30},
    {"txtPaymentMethod", &S::PaymentMethodLabel, 30},
    {"txtFAOLabel", &S::FAOLabel, 30},
    {"txtValueLabel", &S::ValueLabel, 30},
    {"txtInternalOrderNoLabel", &S::InternalOrderNoLabel, 30},
    {"txtQuantityLabel", &S::QuantityLabel, 30},
    {"txtQuotationDateLabel", &S::QuoteRequestDateLabel, 30},
    {"txtQuoteDescriptionLabel", &S::QuoteDescriptionLabel, 30},
    {"txtQuoteDetailLabel", &S::QuoteDetailLabel, 30},
    {"txtQuoteNotesLabel", &S::QuoteNotesLabel, 30},
    {"txtQuoteRequestNumberLabel", &S::QuoteRequestNumberLabel, 30},
    {"txtTotalTaxLabel", &S::TotalTaxLabel, 30},
    {"txtTelephoneLabel", &S::TelephoneLabel, 30},
    {"txtUnitsLabel", &S::UnitsLabel, 30},
    {"txtValidUntilLabel", &S::ValidUntilLabel, 30},
    {"txtNumberLabel", &S::NumberLabel, 30},
};

// The same link for a check box. There is no expected value, because a switch has just two states
// and the test runs through both.
struct TCheckBox {
    const char* name;
    bool S::*member;
};

// The order matters for the web update boxes: the weekly check is ticked before web updates are
// disabled, and the test expects both to stay ticked. It sets them with setChecked, which emits
// toggled but not clicked, so this holds only as long as dropping the weekly check hangs on a real
// click.
const TCheckBox CheckBoxes[] = {
    {"chkAutoSaveOrderPDF", &S::AutoSaveOrderPDF},
    {"chkPreviewOrderPrintout", &S::PreviewOrderPrintout},
    {"chkGeneratePurchaseOrderNo", &S::GenerateInternalOrderNo},
    {"chkGenerateQuoteNumber", &S::GenerateQuoteNo},
    {"chkWeeklyWebUpdateCheck", &S::WeeklyCheck},
    {"chkUseProxyServer", &S::UseProxyServer},
    {"chkDisableWebUpdate", &S::DisableWebUpdate},
    {"chkUseTaxRate1", &S::UseTaxRate1},
    {"chkUseTaxRate2", &S::UseTaxRate2},
    {"chkCompoundTax", &S::CompoundTax},
    {"chkEnableActivityReminderDesktopAlerts", &S::EnableActivityReminderDesktopAlerts},
    {"chkEnableOverdueOrderReminderAlerts", &S::EnableOverdueOrderReminderAlerts},
    {"chkUseCustomImage", &S::UseCustomCompanyLogo},
    {"chkStretchCompanyLogo", &S::StretchCompanyLogo},
    {"chkAutoRefreshSharedDB", &S::AutoRefreshSharedDB},
    {"chkDisableDefaultPrinterCheck", &S::DisableDefaultPrinterCheck},
    {"chkPrintOrderPricesAndTotals1", &S::PrintOrderPricesAndTotals1},
    {"chkPrintOrderPricesAndTotals2", &S::PrintOrderPricesAndTotals2},
    {"chkPrintOrderPricesAndTotals3", &S::PrintOrderPricesAndTotals3},
    {"chkPrintQuotePricesAndTotals", &S::PrintQuotePricesAndTotals},
    {"chkPrintCompanyDetailsOnReport", &S::PrintCompanyDetailsOnReport},
    {"chkDisplayBlueLineSeparator", &S::DisplayBlueLineSeparator},
    {"chkExtraOrderInfo1", &S::PrintExtraOrderInfo1},
    {"chkExtraOrderInfo2", &S::PrintExtraOrderInfo2},
    {"chkExtraOrderInfo3", &S::PrintExtraOrderInfo3},
    {"chkExtraOrderInfo4", &S::PrintExtraOrderInfo4},
    {"chkExtraOrderInfo5", &S::PrintExtraOrderInfo5},
    {"chkPrintReportFooter", &S::PrintReportFooter},
    {"chkExtraQuoteInfo1", &S::PrintExtraQuoteInfo1},
    {"chkExtraQuoteInfo2", &S::PrintExtraQuoteInfo2},
    {"chkExtraQuoteInfo3", &S::PrintExtraQuoteInfo3},
    {"chkExtraQuoteInfo4", &S::PrintExtraQuoteInfo4},
    {"chkExtraQuoteInfo5", &S::PrintExtraQuoteInfo5},
    {"chkPrintQuoteFooter", &S::PrintQuoteFooter},
};
} // namespace

// The dialog may reformat a value for display, such as adding a slash to a folder or rounding a
// number, but saving without an edit must bring back exactly what was stored. Each key is moved
// off its default first, since a save that wrongly wrote defaults would otherwise go unnoticed.
TEST_F(NewOptionsTest, SavingUntouchedKeepsEverySettingAndWritesNoNumberingFile)
{
    // This must come before the assignments below. It changes every key in the table, so running
    // it later could overwrite the chosen logo path and account switches.
    MakeNonDefault(Settings());
    // A logo that exists, and one default account, which the dialog keeps as they are.
    Settings().CustomCompanyLogoPath = Picture("logo.bmp", 20, 10);
    // The three switches are set one by one because the call above has flipped whatever the table
    // holds of them, which need not leave exactly one on.
    Settings().AccountAsDefault1 = false;
    Settings().AccountAsDefault2 = true;
    Settings().AccountAsDefault3 = false;
    Settings().GenerateInternalOrderNo = false;
    Settings().NextInternalOrderNo = 4711;
    Settings().InternalOrderPrefix = "ORD/";
    Settings().GenerateQuoteNo = false;
    Settings().NextQuoteNo = 99;
    Settings().QuotePrefix = "QU/";
    // The blank middle line is there to show that the memo neither drops nor merges empty lines on
    // its way through the dialog.
    Settings().ReportFooterLines = {"Thank you", "", "Terms apply"};
    Settings().QuoteFooterLines = {"Valid 30 days"};
    Settings().ClassicHeaderLeft = {"Left 1", "Left 2"};
    Settings().ClassicHeaderMiddle = {"Middle"};
    Settings().ClassicHeaderRight = {"Right"};
    // Taken after the last seeding step and before Open, so that a change made while the dialog
    // fills itself counts as a failure too, not just one made by saving.
    const QStringList before = SettingValues(Settings());

    Open();
    ASSERT_TRUE(Save());

    EXPECT_EQ(SettingValues(Settings()), before);
    // No numbering file may appear, because filling the numbering boxes does not count as a change
    // of that page. The two checks after it show that the sample orders were not switched and that
    // nothing was asked on the way.
    EXPECT_FALSE(QFile::exists(OrderNumberingFileName(Settings())));
    EXPECT_EQ(toggles_, 0);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(NewOptionsTest, TextBoxesShowTheirSettingAndSaveWhatTheyHoldUpToTheirLength)
{
    // Each box gets its own text, "was 1", "was 2" and so on, so two boxes swapped in the dialog
    // fail the test. The counter starts again at 0 before the second loop, which walks the table
    // in the same order and so expects the same numbers.
    int n = 0;
    for (const TTextBox& box : TextBoxes)
        Settings().*box.member = "was " + QString::number(++n);
    Open();
    n = 0;
    for (const TTextBox& box : TextBoxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(Box(box.name)->text(), "was " + QString::number(++n));
        // Overfills limited boxes by five characters: a limit of 28 gets 33 and must store 28.
        // Boxes without a limit get 300, more than the largest limit of 255, and must store all of
        // them.
        Box(box.name)->setText(QString(box.limit ? box.limit + 5 : 300, u'x'));
    }
    ASSERT_TRUE(Save());
    for (const TTextBox& box : TextBoxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(Settings().*box.member, QString(box.limit ? box.limit : 300, u'x'));
    }
}

// QLabel guesses by default whether its text is markup, so a name with "<b>" in it would be drawn
// bold with the tags gone. text() returns the raw string in either case, so the test also checks
// that the format is fixed to plain text.
TEST_F(NewOptionsTest, TheUsersNameAndCompanyShowAsTypedMarkupAndAll)
{
    Settings().YourName = "Ann <b>Writer</b>";
    Settings().YourCompany = "Tern & Gull <i>Supplies</i>";
    Open();
    for (const auto& [name, text] :
         {std::pair{"lblName", Settings().YourName}, {"lblCompany", Settings().YourCompany}}) {
        SCOPED_TRACE(name);
        const QLabel* label = Control<QLabel>(name);
        // Control reports a widget it cannot find but still returns null. Stopping here keeps the
        // next lines from reading through a null pointer.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_F(NewOptionsTest, CheckBoxesShowTheirSettingAndSaveTheirState)
{
    // One of the switches turns the custom logo on, and a path to no file would bring up a message
    // while the dialog opens. The picture exists and, at 20 by 10, stays below the size that is
    // warned about.
    Settings().CustomCompanyLogoPath = Picture("logo.bmp", 20, 10);
    // The first pass shows all boxes ticked and saves them clear, the second does the reverse.
    // Each pass seeds the settings again and opens a new dialog, so nothing carries over from the
    // pass before.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        for (const TCheckBox& box : CheckBoxes)
            Settings().*box.member = stored;
        Open();
        for (const TCheckBox& box : CheckBoxes) {
            SCOPED_TRACE(box.name);
            EXPECT_EQ(Check(box.name)->isChecked(), stored);
            Check(box.name)->setChecked(!stored);
        }
        ASSERT_TRUE(Save());
        for (const TCheckBox& box : CheckBoxes) {
            SCOPED_TRACE(box.name);
            EXPECT_EQ(Settings().*box.member, !stored);
        }
    }
}

TEST_F(NewOptionsTest, NumberBoxesKeepTheirMinimumsAndShowZeroAsEmptyWhereAsked)
{
    // The columns read stored, shown, typed, saved. A stored 0 shows as "0" for the completion
    // time but as an empty box for the activity duration and the reminder period. On saving, an
    // empty validity period gives 0 and an empty proxy port gives 3128, while "0" is raised to 1
    // for the update time and the order number. The quote number 99999999999 does not fit an int
    // and is stored as INT_MAX rather than wrapping round.
    const struct {
        const char* name;
        int S::*member;
        int stored;
        const char* shown;
        const char* typed;
        int saved;
    } cases[] = {
        {"txtQuotationValidityPeriod", &S::QuotationValidityPeriod, 45, "45", "", 0},
        {"txtEstimatedCompletion", &S::DefaultLeadTimeDays, 0, "0", "21", 21},
        {"txtDefaultActivityDuration", &S::DefaultActivityDuration, 0, "", "", 0},
        {"txtQuotationReminderPeriod", &S::QuotationReminderPeriod, 0, "", "12", 12},
        {"seDatabaseUpdateTime", &S::DatabaseUpdateTime, 5, "5", "0", 1},
        {"sePurchaseOrderNo", &S::NextInternalOrderNo, 1234, "1234", "0", 1},
        {"seQuoteNo", &S::NextQuoteNo, 7, "7", "99999999999", INT_MAX},
        {"txtProxyPort", &S::ProxyPort, 8080, "8080", "", 3128},
    };
    // All rows name different settings, so they can be seeded together and checked in one dialog
    // with a single save.
    for (const auto& c : cases)
        Settings().*c.member = c.stored;
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Box(c.name)->text(), c.shown);
        Box(c.name)->setText(c.typed);
    }
    ASSERT_TRUE(Save());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Settings().*c.member, c.saved);
    }
}

TEST_F(NewOptionsTest, DecimalNumbersShowTheirPlacesAndAreNeverNegative)
{
    // Tax rates show three places and margins two, padded with zeros, so 20 reads "20.000" and 0
    // reads "0.00". A negative entry, -3 or -1, ends as 0.
    const struct {
        const char* name;
        double S::*member;
        double stored;
        const char* shown;
        double typed;
        double saved;
    } cases[] = {
        {"txtTaxRate1", &S::TaxRate1, 8.125, "8.125", -3, 0},
        {"txtTaxRate2", &S::TaxRate2, 20, "20.000", 12.75, 12.75},
        {"txtTopReportMargin", &S::TopReportMargin, 12.5, "12.50", 7.25, 7.25},
        {"txtBottomReportMargin", &S::BottomReportMargin, 0, "0.00", -1, 0},
    };
    // The expected texts use a decimal point, and a widget takes its locale when it is built. The
    // C locale is therefore the default only while Open runs. It is put back at once, so that a
    // failed ASSERT_TRUE further down cannot leave it set for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases)
        Settings().*c.member = c.stored;
    Open();
    QLocale::setDefault(saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = Control<QDoubleSpinBox>(c.name);
        EXPECT_EQ(box->text(), c.shown);
        box->setValue(c.typed);
    }
    ASSERT_TRUE(Save());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Settings().*c.member, c.saved);
    }
}

// Storing what the box holds would cut 8.8754 down to the 8.875 it shows, and merely opening and
// saving would change the tax rate. A box left alone must therefore give back the stored number,
// and only an edited one its own: 7.1234 becomes 7.5 after the edit.
TEST_F(NewOptionsTest, ADecimalNumberLeftAsShownKeepsEveryPlace)
{
    // Stored with more places than its box shows, as an older or hand-edited file holds it.
    const struct {
        const char* name;
        double S::*member;
        double stored;
        const char* shown;
        std::optional<double> typed; // nothing: left as shown
        double saved;
    } cases[] = {
        {"txtTaxRate1", &S::TaxRate1, 8.8754, "8.875", std::nullopt, 8.8754},
        {"txtTaxRate2", &S::TaxRate2, 7.1234, "7.123", 7.5, 7.5},
        {"txtTopReportMargin", &S::TopReportMargin, 12.3456, "12.35", std::nullopt, 12.3456},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases)
        Settings().*c.member = c.stored;
    Open();
    QLocale::setDefault(saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = Control<QDoubleSpinBox>(c.name);
        EXPECT_EQ(box->text(), c.shown);
        if (c.typed)
            box->setValue(*c.typed);
    }
    ASSERT_TRUE(Save());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared exactly, since the lost places are the very thing under test.
        EXPECT_EQ(Settings().*c.member, c.saved);
    }
}

// The counterpart of the test before it: once the user types, the box rules. The extra places are
// accepted while typing and then rounded, so "8.8755" turns into 8.876 and "7.255" into 7.26, and
// the stored number is the one on screen.
TEST_F(NewOptionsTest, ARateOrMarginTypedWithMorePlacesThanShownIsSavedAsShown)
{
    const struct {
        const char* name;
        double S::*member;
        const char* typed;
        const char* shown;
        double saved;
    } cases[] = {
        {"txtTaxRate1", &S::TaxRate1, "8.8755", "8.876", 8.876},
        {"txtTopReportMargin", &S::TopReportMargin, "7.255", "7.26", 7.26},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    Open();
    QLocale::setDefault(saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = Control<QDoubleSpinBox>(c.name);
        // Selecting the old text lets the keys replace it. Real key presses are needed because
        // setValue takes a number and would skip the handling of typed text. interpretText then
        // makes the box take up what was typed, which otherwise waits until it loses the focus or
        // Enter is pressed.
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        box->interpretText();
        EXPECT_EQ(box->text(), c.shown);
    }
    ASSERT_TRUE(Save());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Settings().*c.member, c.saved);
    }
}

// A list shows nothing for a number it has no entry for, and saving keeps that number unless the
// user picks an entry. For the places lists the value is the index plus 2: picking index 2 stores
// 4 and index 0 stores 2. For the page size the value is the index itself. A stored 1 for the
// product price is the exception, shown as "2" and saved as 2.
TEST_F(NewOptionsTest, ListsShowTheirEntryAndKeepAValueTheyCannotShow)
{
    const struct {
        const char* name;
        int S::*member;
        int stored;
        const char* shown; // "" no entry
        int picked;        // -1 none
        int saved;
    } cases[] = {
        {"cboProductPriceDP", &S::ProductPriceDP, 1, "2", -1, 2},
        {"cboTaxDP", &S::TaxDP, 3, "3", -1, 3},
        {"cboTotalsDP", &S::TotalsDP, 5, "", -1, 5}, // a hand-edited file: never saved as 1
        {"cboTotalsDP", &S::TotalsDP, 9, "", 2, 4},
        {"cboTotalsDP", &S::TotalsDP, 4, "4", 0, 2},
        {"cboPageSize", &S::PaperSize, 0, "A4", -1, 0},
        {"cboPageSize", &S::PaperSize, 1, "Letter", -1, 1},
        {"cboPageSize", &S::PaperSize, 2, "", -1, 2},
        {"cboPageSize", &S::PaperSize, 2, "", 0, 0},
    };
    for (const auto& c : cases) {
        // The list name alone would not tell the rows apart, since several share a list. For the
        // same reason each row seeds its setting and opens a dialog of its own.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        Settings().*c.member = c.stored;
        Open();
        auto* list = Control<QComboBox>(c.name);
        EXPECT_EQ(list->currentText(), c.shown);
        if (c.picked >= 0)
            list->setCurrentIndex(c.picked);
        ASSERT_TRUE(Save());
        EXPECT_EQ(Settings().*c.member, c.saved);
    }
}

// The two groups number their buttons differently. Alignment counts from 1, so a stored 2 selects
// the second button, and picking the third stores 3; 7 and 0 select none, and 7 stays stored when
// nothing is picked. Layout counts from 0 and always selects a button here, so a stored 5 selects
// Classic and is saved as 1.
TEST_F(NewOptionsTest, OptionButtonsShowTheirValueAndAreSavedOnlyWhenOneIsSelected)
{
    const QStringList alignment = {"optExtraQuoteAlignmentLeft", "optExtraQuoteAlignmentCentre",
                                   "optExtraQuoteAlignmentRight"};
    const QStringList layout = {"optReportLayoutModern", "optReportLayoutClassic"};
    const struct {
        const QStringList* buttons;
        int S::*member;
        int stored;
        int selected; // -1 none
        int picked;   // -1 none
        int saved;
    } cases[] = {
        {&alignment, &S::ExtraQuoteInfoTextAlignment, 2, 1, -1, 2},
        {&alignment, &S::ExtraQuoteInfoTextAlignment, 7, -1, -1, 7},
        {&alignment, &S::ExtraQuoteInfoTextAlignment, 0, -1, 2, 3},
        {&layout, &S::OrderPrintoutTemplate, 0, 0, -1, 0},
        {&layout, &S::OrderPrintoutTemplate, 5, 1, -1, 1},
        {&layout, &S::OrderPrintoutTemplate, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons->first().toStdString() + " " + std::to_string(c.stored));
        Settings().*c.member = c.stored;
        Open();
        // With selected at -1 no index matches, so the comparison demands that every button of the
        // group is off.
        for (int n = 0; n < c.buttons->size(); ++n)
            EXPECT_EQ(Control<QRadioButton>(c.buttons->at(n))->isChecked(), n == c.selected);
        if (c.picked >= 0)
            Control<QRadioButton>(c.buttons->at(c.picked))->click();
        ASSERT_TRUE(Save());
        EXPECT_EQ(Settings().*c.member, c.saved);
    }

    // The layout pictures choose their layout too; the order number buttons are a switch.
    Settings().UseInternalOrderNumber = true;
    Open();
    EXPECT_TRUE(Control<QRadioButton>("optInternalOrderNumber")->isChecked());
    // The last row above saved layout 0, so the dialog opens on Modern and the click on the
    // picture really has to change the selection. The click is sent to the label itself, as a
    // label has no click method.
    QTest::mouseClick(Control<QLabel>("JvImage2"), Qt::LeftButton);
    EXPECT_TRUE(Control<QRadioButton>("optReportLayoutClassic")->isChecked());
    Control<QRadioButton>("optCustomerOrderNumber")->click();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Settings().OrderPrintoutTemplate, 1);
    EXPECT_FALSE(Settings().UseInternalOrderNumber);
}

TEST_F(NewOptionsTest, MemosKeepTheirLinesAndAnEditTicksTheirPrintBox)
{
    Settings().ReportFooterLines = {"One", "", "Three"};
    Settings().PrintReportFooter = false;
    Settings().ClassicHeaderMiddle = {"Middle"};
    Open();
    auto* footer = Control<QPlainTextEdit>("memPrintReportFooter");
    EXPECT_EQ(footer->toPlainText(), "One\n\nThree");
    EXPECT_FALSE(Check("chkPrintReportFooter")->isChecked()); // filling is no edit
    // setPlainText emits textChanged just as typing does, which is enough to tick the print box.
    // The tick is saved along with the new lines.
    footer->setPlainText("New\nFooter");
    EXPECT_TRUE(Check("chkPrintReportFooter")->isChecked());
    // Clearing must store an empty list. Splitting an empty text at its line ends would instead
    // give a list with one empty line, which the check on ClassicHeaderMiddle would catch.
    Control<QPlainTextEdit>("memClassicTemplateMiddleHeader")->clear();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Settings().ReportFooterLines, QStringList({"New", "Footer"}));
    EXPECT_TRUE(Settings().PrintReportFooter);
    EXPECT_TRUE(Settings().ClassicHeaderMiddle.isEmpty());
}

TEST_F(NewOptionsTest, TypingInAnExtraInformationLineTicksItsBoxEvenWhenItEmptiesIt)
{
    Settings().ExtraOrderInfo2 = "x";
    Settings().PrintExtraOrderInfo2 = false;
    Settings().PrintExtraQuoteInfo5 = false;
    Open();
    EXPECT_FALSE(Check("chkExtraOrderInfo2")->isChecked());
    // The cursor has to stand behind the "x", or Backspace would find nothing to delete and the
    // box would see no edit.
    Box("txtExtraOrderInfo2")->end(false);
    QTest::keyClick(Box("txtExtraOrderInfo2"), Qt::Key_Backspace);
    QTest::keyClicks(Box("txtExtraQuoteInfo5"), "Collect by Friday");
    EXPECT_TRUE(Check("chkExtraOrderInfo2")->isChecked());
    EXPECT_TRUE(Check("chkExtraQuoteInfo5")->isChecked());
    // An edit ticks the box of its own line only, so the untouched first line stays off.
    EXPECT_FALSE(Check("chkExtraOrderInfo1")->isChecked());
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Settings().PrintExtraOrderInfo2);
    EXPECT_EQ(Settings().ExtraOrderInfo2, "");
    EXPECT_EQ(Settings().ExtraQuoteInfo5, "Collect by Friday");
}

TEST_F(NewOptionsTest, TreeEntriesSelectTheirPagesAndThePanelCaptionFollows)
{
    // A parent of nullptr means the entry is looked for at the top level, otherwise among that
    // parent's children. A top entry may open the page of a child: "Email Settings" leads to the
    // Email Accounts page and "Modern Layout" to the Customer Order page. The caption can also
    // differ from the entry, as "Quotation" appears under "Modern Layout - Quotation". The rows
    // for the general tree begin with Web Update, because General Settings is already on view and
    // selecting it first would prove nothing.
    const struct {
        const char* tree;
        const char* parent; // nullptr: a top entry
        const char* entry;
        const char* page;
        const char* caption;
    } cases[] = {
        {"treeGeneral", "General", "Web Update", "tabGeneral_WebUpdate", "Web Update"},
        {"treeGeneral", nullptr, "General", "tabGeneral_Settings", "General Settings"},
        {"treeGeneral", "General", "Display Settings", "tabGeneral_DisplaySettings",
         "Display Settings"},
        {"treeGeneral", "General", "Order/Quotation Numbers", "tabGeneral_OrderQuotationNumbers",
         "Order/Quotation Numbers"},
        {"treeGeneral", nullptr, "Taxes", "tabGeneral_Taxes", "Taxes"},
        {"treeGeneral", nullptr, "Activities and Order Reminders",
         "tabGeneral_ActivitiesAndOrderReminders", "Activities and Order Reminders"},
        {"treeGeneral", "My Company Details", "My Company Logo", "tabGeneral_MyCompanyLogo",
         "My Company Logo"},
        {"treeGeneral", nullptr, "My Company Details", "tabGeneral_MyCompanyDetails",
         "My Company Details"},
        {"treeGeneral", nullptr, "Progress Charts", "tabGeneral_ProgressChartTemplates",
         "Progress Charts"},
        {"treeGeneral", "Networking and Sharing", "Database Lock", "tabGeneral_DatabaseLock",
         "Database Lock"},
        {"treeGeneral", nullptr, "Networking and Sharing", "tabGeneral_NetworkingAndSharing",
         "Networking and Sharing Settings"},
        {"treeGeneral", "Networking and Sharing", "Networking and Sharing Settings",
         "tabGeneral_NetworkingAndSharing", "Networking and Sharing Settings"},
        {"treeGeneral", nullptr, "Troubleshooting", "tabGeneral_Troubleshooting",
         "Troubleshooting"},
        {"treeEmail", "Email Settings", "SMTP Server Settings", "tabEmail_SMTP",
         "SMTP Server Settings"},
        {"treeEmail", "Email Settings", "Email Accounts", "tabEmail_EmailAccounts",
         "Email Accounts"},
        {"treeEmail", "Email Settings", "Other Settings", "tabEmail_OtherSettings",
         "Other Settings"},
        {"treeEmail", nullptr, "Email Settings", "tabEmail_EmailAccounts", "Email Accounts"},
        {"treeEmail", nullptr, "Main Email Subjects", "tabEmail_MainEmailSubjects",
         "Main Email Subjects"},
        {"treeEmail", nullptr, "Update Email Subjects", "tabEmail_UpdateEmailSubjects",
         "Update Email Subjects"},
        {"treeReporting", nullptr, "Report Titles", "tabReporting_ReportTitles", "Report Titles"},
        {"treeReporting", nullptr, "Report Layout", "tabReporting_ReportLayout", "Report Layout"},
        {"treeReporting", nullptr, "Report Printout Settings",
         "tabReporting_ReportPrintoutSettings", "Report Printout Settings"},
        {"treeReporting", "Modern Layout", "Quotation", "tabReporting_ModernLayoutQuotation",
         "Modern Layout - Quotation"},
        {"treeReporting", nullptr, "Modern Layout", "tabReporting_ModernLayoutCustomerOrder",
         "Modern Layout - Customer Order"},
        {"treeReporting", "Modern Layout", "Text Labels", "tabReporting_ModernLayoutTextLabels",
         "Modern Layout - Text Labels"},
        {"treeReporting", "Modern Layout", "Text Labels 2", "tabReporting_ModernLayoutTextLabels2",
         "Modern Layout - Text Labels 2"},
        {"treeReporting", "Modern Layout", "Customer Order",
         "tabReporting_ModernLayoutCustomerOrder", "Modern Layout - Customer Order"},
        {"treeReporting", nullptr, "Classic Layout", "tabReporting_ClassicLayout",
         "Classic Layout"},
    };
    Open();
    // Before any choice each tab shows its first page under its caption.
    EXPECT_EQ(dialog_->pgcGeneral->currentWidget()->objectName(), "tabGeneral_Settings");
    EXPECT_EQ(dialog_->panGeneral->title(), "General Settings");
    EXPECT_EQ(dialog_->panReporting->title(), "Report Layout");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + ": " + c.entry);
        auto* tree = Control<QTreeWidget>(c.tree);
        // Stays null if no entry carries the text, so a renamed or moved entry stops the test at
        // the assertion below instead of selecting a wrong one. The search goes two levels deep.
        QTreeWidgetItem* item = nullptr;
        for (int n = 0; n < tree->topLevelItemCount(); ++n) {
            QTreeWidgetItem* top = tree->topLevelItem(n);
            if (!c.parent && top->text(0) == c.entry)
                item = top;
            if (c.parent && top->text(0) == c.parent)
                for (int child = 0; child < top->childCount(); ++child)
                    if (top->child(child)->text(0) == c.entry)
                        item = top->child(child);
        }
        ASSERT_NE(item, nullptr);
        tree->setCurrentItem(item);
        // The search starts at the tree's own parent, so it finds the page stack beside that tree
        // and not the one of another tab. The group box with the caption is found in the same way.
        auto* pages =
            qobject_cast<QStackedWidget*>(tree->parentWidget()->findChild<QStackedWidget*>());
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->currentWidget()->objectName(), c.page);
        EXPECT_EQ(tree->parentWidget()->findChild<QGroupBox*>()->title(), c.caption);
    }
}

TEST_F(NewOptionsTest, TheStartPageChoosesTheTab)
{
    // Page 0 comes last because a new tab widget opens on its first tab anyway. Starting with 1
    // and 2 makes an ignored setting fail. The value is the tab index: 0 General, 1 Email, 2
    // Reports.
    for (const int page : {1, 2, 0}) {
        Settings().OptionsStartPage = page;
        Open();
        EXPECT_EQ(dialog_->pgcOptions->currentIndex(), page);
        EXPECT_EQ(dialog_->pgcOptions->tabText(page),
                  QStringList({"General", "Email", "Reports"})[page]);
    }
}

// The preview is the prefix followed by the number, padded with zeros to at least five digits: 42
// gives "INV-00042", while 1234567 is longer already and stays whole. Filling the boxes must leave
// NumberingChanged false, because that mark separates a mere look at the page from an edit.
TEST_F(NewOptionsTest, NumberPreviewsFollowTheirBoxesAndZeroBecomesOne)
{
    Settings().InternalOrderPrefix = "INV-";
    Settings().NextInternalOrderNo = 42;
    Settings().QuotePrefix = "Q";
    Settings().NextQuoteNo = 1234567;
    Open();
    EXPECT_EQ(dialog_->txtPurchaseOrderNumberPreview->text(), "INV-00042");
    EXPECT_FALSE(dialog_->txtPurchaseOrderNumberPreview->isEnabled());
    EXPECT_EQ(dialog_->txtQuoteNumberPreview->text(), "Q1234567");
    EXPECT_FALSE(dialog_->NumberingChanged);

    // A typed "0" turns into "1" at once and stays selected, so the next key replaces it. Typing
    // "17" then gives 17; without the selection it would give 117.
    dialog_->sePurchaseOrderNo->selectAll();
    QTest::keyClicks(dialog_->sePurchaseOrderNo, "0");
    EXPECT_EQ(dialog_->sePurchaseOrderNo->text(), "1");
    EXPECT_EQ(dialog_->sePurchaseOrderNo->selectedText(), "1");
    EXPECT_EQ(dialog_->txtPurchaseOrderNumberPreview->text(), "INV-00001");
    QTest::keyClicks(dialog_->sePurchaseOrderNo, "17"); // typed over the selection
    EXPECT_EQ(dialog_->txtPurchaseOrderNumberPreview->text(), "INV-00017");
    dialog_->txtQuoteNoPrefix->setText("QT-");
    EXPECT_EQ(dialog_->txtQuoteNumberPreview->text(), "QT-1234567");
    EXPECT_TRUE(dialog_->NumberingChanged);
}

// A series can be shared between computers, so saving some other page must not write this
// computer's numbers over the file. Each row makes one edit and states whether the file may be
// written.
TEST_F(NewOptionsTest, TheNumberingFileIsWrittenOnlyWhenItsPageChanged)
{
    const struct {
        const char* name;
        void (*change)(TfrmNewOptions&);
        bool written;
    } cases[] = {
        {"another page",
         [](TfrmNewOptions& D) { D.findChild<QLineEdit*>("txtCompanyCity")->setText("Leeds"); },
         false},
        {"prefix", [](TfrmNewOptions& D) { D.txtQuoteNoPrefix->setText("QQ-"); }, true},
        {"number", [](TfrmNewOptions& D) { D.seQuoteNo->setText("77"); }, true},
        {"generate box", [](TfrmNewOptions& D) { D.chkGeneratePurchaseOrderNo->click(); }, true},
    };
    // A shared series that already exists is overwritten without a question.
    SharedNumbersFolder = TempPath("numbers/");
    Settings().UseSharedPONumbers = true;
    const QString file = SharedNumbersFolder + "TarnwellQuillmarkNo.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written anew for each row and has no NextInternalOrderNo. That key can come
        // only from a save, so its presence afterwards tells whether the dialog wrote the file.
        // Loading the file next puts the quote number back to 5 and the prefix to "Q-", which
        // undoes the edits of the row before.
        WriteFile(file, "[Order Settings]\r\nNextQuoteNo=5\r\nQuotePrefix=Q-\r\n");
        ASSERT_TRUE(LoadOrderNumbering(Settings()));
        Open();
        c.change(*dialog_);
        ASSERT_TRUE(Save());
        const IniFile numbering(file);
        EXPECT_EQ(numbering.valueExists("Order Settings", "NextInternalOrderNo"), c.written);
        if (c.written) {
            // The file must agree with the settings after the save, such as "QQ-" in the prefix
            // row or 77 in the number row.
            EXPECT_EQ(numbering.readString("Order Settings", "QuotePrefix"),
                      Settings().QuotePrefix);
            EXPECT_EQ(numbering.readInteger("Order Settings", "NextQuoteNo", 0),
                      Settings().NextQuoteNo);
        }
    }
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

// The check looks at the text as it stands before the key is added. "x" in an empty box therefore
// passes, and "8o" is questioned only when the next key arrives. That key is then lost: Yes leaves
// "3128", not "31288", and No leaves "0".
TEST_F(NewOptionsTest, ProxyPortIsCheckedAtEveryKeyPress)
{
    const struct {
        const char* before;
        const char* key;
        int answer; // 0: no question
        const char* after;
    } cases[] = {
        {"31", "2", 0, "312"},
        {"", "x", 0, "x"}, // an empty box passes: the next key asks
        {"8o", "8", mrYes, "3128"},
        {"8o", "8", mrNo, "0"},
    };
    // The port box is enabled only while the proxy is in use, and a disabled box takes no keys.
    Settings().UseProxyServer = true;
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.key);
        dialog_->txtProxyPort->setText(c.before);
        // The list of shown questions keeps growing through the rows, so each row compares with
        // the count before its key press. The answer has to be queued first as well, because the
        // question opens while the key is being handled.
        const qsizetype asked = answerer_.Shown().size();
        if (c.answer)
            answerer_.Answer(c.answer);
        QTest::keyClicks(dialog_->txtProxyPort, c.key);
        EXPECT_EQ(dialog_->txtProxyPort->text(), c.after);
        ASSERT_EQ(answerer_.Shown().size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(answerer_.Shown().last(),
                      "You have entered an invalid Server Port.\r\n\r\nDo you wish to accept the "
                      "default Port of 3128?");
        }
    }
}

// All checks have to come before the first setting is stored. In the second row the empty proxy
// box passes without a question, yet the refused SMTP port must still leave the proxy port at
// 8080, the city at York and the numbering file as it was. Accepting the default, or leaving the
// proxy box empty, stores 3128.
TEST_F(NewOptionsTest, ARefusedPortAtSaveStoresNothingAndKeepsTheDialogOpen)
{
    // The refused rows must stay in front. The quote number and the SMTP server are not reset
    // between rows, so the values expected after a refusal, 1 and "", hold only until the first
    // successful save.
    const struct {
        const char* name;
        const char* proxyPort;
        const char* smtpPort;
        int answer;
        bool saved;
        int storedProxyPort;
    } cases[] = {
        {"proxy refused", "31x", "25", mrNo, false, 8080},
        {"smtp refused", "", "", mrNo, false, 8080},
        {"proxy default taken", "31x", "25", mrYes, true, 3128},
        {"empty proxy box", "", "25", 0, true, 3128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().ProxyPort = 8080;
        Settings().CompanyCity = "York";
        Settings().DemoEntryAdded = false;
        toggles_ = 0;
        Open();
        const QByteArray numberingBefore = ReadFile(OrderNumberingFileName(Settings()));
        dialog_->txtProxyPort->setText(c.proxyPort);
        dialog_->txtSMTPPort->setText(c.smtpPort);
        dialog_->txtSMTPServer->setText("smtp.example.com");
        Box("txtCompanyCity")->setText("Leeds");
        dialog_->seQuoteNo->setText("500");
        // DemoEntryAdded is false, so ticking this box is a change that calls ToggleSampleOrders.
        // It must happen once on a successful save and not at all on a refused one.
        dialog_->chkShowSampleOrders->setChecked(true);
        if (c.answer)
            answerer_.Answer(c.answer);

        EXPECT_EQ(Save(), c.saved);

        EXPECT_EQ(Settings().ProxyPort, c.storedProxyPort);
        EXPECT_EQ(Settings().CompanyCity, c.saved ? "Leeds" : "York");
        EXPECT_EQ(Settings().NextQuoteNo, c.saved ? 500 : 1);
        EXPECT_EQ(Settings().SMTPServer1, c.saved ? "smtp.example.com" : "");
        EXPECT_EQ(toggles_, c.saved ? 1 : 0);
        if (!c.saved) {
            EXPECT_EQ(ReadFile(OrderNumberingFileName(Settings())), numberingBefore);
        }
        // A successful save has edited the quote number and so wrote this file. Removing it lets
        // the next row start without it.
        QFile::remove(OrderNumberingFileName(Settings()));
    }
}

TEST_F(NewOptionsTest, TheProxySwitchEnablesItsBoxesAndDisablingWebUpdateDropsTheWeeklyCheck)
{
    Settings().UseProxyServer = false;
    Settings().WeeklyCheck = true;
    Settings().DisableWebUpdate = false;
    Open();
    const QStringList proxyControls = {
        "txtProxyServer",      "txtProxyPort",     "txtProxyAccountName",
        "txtProxyPassword",    "lblProxyServer",   "lblProxyPort",
        "lblProxyAccountName", "lblProxyPassword", "lblProxyInfo"};
    for (const bool on : {false, true, false}) {
        // Clicks only if the state differs, so the first round tests what showing the dialog has
        // set up, and the next two test the switch in both directions.
        if (on != dialog_->chkUseProxyServer->isChecked())
            dialog_->chkUseProxyServer->click();
        for (const QString& name : proxyControls)
            EXPECT_EQ(Control<QWidget>(name)->isEnabled(), on) << name.toStdString();
    }
    Box("txtProxyPassword")->setText("abc");
    // displayText gives what is painted and text gives the real content, so this shows that the
    // password is masked on screen.
    EXPECT_EQ(Box("txtProxyPassword")->displayText(), "***");

    dialog_->chkDisableWebUpdate->click();
    EXPECT_FALSE(dialog_->chkWeeklyWebUpdateCheck->isChecked());
    dialog_->chkDisableWebUpdate->click();
    EXPECT_FALSE(dialog_->chkWeeklyWebUpdateCheck->isChecked()); // not ticked again
}

TEST_F(NewOptionsTest, AMissingLogoIsToldAtShowingAndSwitchedOff)
{
    Settings().UseCustomCompanyLogo = true;
    Settings().CustomCompanyLogoPath = TempPath("gone.bmp");
    // Queued before Open because the message comes up while the dialog is being filled.
    answerer_.Answer(mrOK);
    Open();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(answerer_.Shown()[0],
              "Cannot find image file - " + TempPath("gone.bmp") + "\r\n\r\nResetting to default.");
    EXPECT_FALSE(dialog_->chkUseCustomImage->isChecked());
    EXPECT_TRUE(dialog_->txtCustomImagePath->text().isEmpty());
    // Open calls FormShow directly rather than showing a window, and isVisible would be false for
    // a child of an unshown window whatever its own state. isHidden tells whether the widget
    // itself was hidden.
    EXPECT_TRUE(dialog_->imgCompanyLogo->isHidden());
    EXPECT_FALSE(dialog_->lblNoCompanyLogoSelected->isHidden());
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Settings().UseCustomCompanyLogo);
    EXPECT_TRUE(Settings().CustomCompanyLogoPath.isEmpty());
}

TEST_F(NewOptionsTest, ALogoLargerThanTheReportsAllowIsWarnedAbout)
{
    const QString warning =
        "The Company Logo you have selected is larger than 200 pixels wide or 100 pixels high.  "
        "This may cause problems when viewing Quillmark Reports and Orders and with saving Order "
        "PDFs.\r\n\r\nPlease resize your Company Logo with a graphics editing program.";
    // The limits themselves are still allowed, so 200 by 100 passes. The other rows exceed one
    // side only, 201 in width or 101 in height, and either is enough for the warning.
    const struct {
        int width;
        int height;
        bool warned;
    } cases[] = {{200, 100, false}, {201, 50, true}, {150, 101, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Settings().UseCustomCompanyLogo = false;
        Open();
        const QString file = Picture("logo.bmp", c.width, c.height);
        // Answers are used in the order in which the dialogs open, so the one for the file dialog
        // must be queued before the one for the warning. Both count as shown, hence 2 more with a
        // warning and 1 without. The warning does not reject the picture, which is displayed and
        // saved all the same.
        AnswerFileDialog("dlgCustomImagePath", file);
        if (c.warned)
            answerer_.Answer(mrOK);
        const qsizetype before = answerer_.Shown().size();
        dialog_->btnCustomImagePath->click();
        EXPECT_EQ(answerer_.Shown().size(), before + (c.warned ? 2 : 1));
        if (c.warned) {
            EXPECT_EQ(answerer_.Shown().last(), warning);
        }
        EXPECT_TRUE(dialog_->chkUseCustomImage->isChecked());
        EXPECT_FALSE(dialog_->imgCompanyLogo->isHidden());
        EXPECT_TRUE(dialog_->lblNoCompanyLogoSelected->isHidden());
        // Each row writes its picture to the same file name, so the size also proves that the file
        // was read again and not taken from the row before.
        EXPECT_EQ(dialog_->imgCompanyLogo->pixmap().size(), QSize(c.width, c.height));
        ASSERT_TRUE(Save());
        EXPECT_TRUE(Settings().UseCustomCompanyLogo);
        EXPECT_EQ(Settings().CustomCompanyLogoPath, file);
    }

    // Ticking the box, or the stretch box, looks at the picture again.
    Settings().UseCustomCompanyLogo = false;
    Settings().StretchCompanyLogo = false;
    // At 400 by 40 only the width is too large. The box starts clear, so opening the dialog asks
    // nothing, and then each of the two clicks brings the warning once.
    Settings().CustomCompanyLogoPath = Picture("wide.bmp", 400, 40);
    Open();
    answerer_.Answer(mrOK);
    dialog_->chkUseCustomImage->click();
    answerer_.Answer(mrOK);
    dialog_->chkStretchCompanyLogo->click();
    EXPECT_TRUE(dialog_->imgCompanyLogo->hasScaledContents());
    EXPECT_EQ(answerer_.Shown().mid(answerer_.Shown().size() - 2), QStringList({warning, warning}));
    dialog_->chkUseCustomImage->click();
    EXPECT_TRUE(dialog_->imgCompanyLogo->isHidden());
    EXPECT_FALSE(dialog_->lblNoCompanyLogoSelected->isHidden());
}

TEST_F(NewOptionsTest, ResettingTheLabelsFillsTheBoxesAndOnlySaveStoresThem)
{
    const struct {
        bool secondPage;
        const char* box;
        QString S::*member;
        const char* reset;
    } cases[] = {
        {false, "txtTotalValueLabel", &S::TotalValueLabel, "Net Item Subtotal:"},
        {false, "txtQuantityLabel", &S::QuantityLabel, "Qty:"},
        {false, "txtPaymentMethod", &S::PaymentMethodLabel, "Payment Method:"},
        {false, "txtCustomerReferenceLabel", &S::CustomerReferenceLabel, "Customer Ref:"},
        {true, "txtQuoteDetailLabel", &S::QuoteDetailLabel, "Detail:"},
        {true, "txtQuotationDateLabel", &S::QuoteRequestDateLabel, "Quotation Date:"},
        {true, "txtTotalTaxLabel", &S::TotalTaxLabel, "Total"},
    };
    for (const auto& c : cases)
        Settings().*c.member = "Custom";
    Open();
    // No comes first and must leave "Custom" in the boxes; Yes then fills in the default texts.
    // After either answer the settings still hold "Custom", since a reset only changes what the
    // dialog shows.
    for (const int answer : {mrNo, mrYes}) {
        for (QPushButton* button : {dialog_->btnResetTextLabels, dialog_->btnResetTextLabels2}) {
            answerer_.Answer(answer);
            button->click();
            EXPECT_EQ(answerer_.Shown().last(),
                      "Are you sure you want to reset the labels to the Default text?");
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.box);
            EXPECT_EQ(Box(c.box)->text(), answer == mrYes ? c.reset : "Custom");
            EXPECT_EQ(Settings().*c.member, "Custom");
        }
    }
    dialog_->btnCancelClick();
    EXPECT_EQ(Settings().QuantityLabel, "Custom");
    // Here only the first button is pressed, so the save must change QuantityLabel and leave
    // QuoteDetailLabel at "Custom". Each button resets the labels of its own page.
    Open();
    answerer_.Answer(mrYes);
    dialog_->btnResetTextLabels->click();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Settings().QuantityLabel, "Qty:");
    EXPECT_EQ(Settings().QuoteDetailLabel, "Custom");
}

TEST_F(NewOptionsTest, ChosenFoldersAreShownWithASlashAndTheBackupFolderIsStoredWithout)
{
    const QString pdfs = TempPath("pdfs");
    const QString backups = TempPath("backups");
    // Both folders are created first so that the file dialogs have something real to select.
    QDir().mkpath(pdfs);
    QDir().mkpath(backups);
    Settings().SharedDatabaseBackup = true;
    DatabaseBackupLocation = TempPath("old");
    Open();
    EXPECT_EQ(dialog_->txtDatabaseBackupLocation->text(), TempPath("old") + "/");
    EXPECT_TRUE(dialog_->btnDatabaseBackupLocationFolder->isEnabled());

    AnswerFileDialog("dlgBrowse", pdfs);
    QTest::mouseClick(dialog_->txtPurchaseOrderFileDirectory, Qt::LeftButton);
    EXPECT_EQ(dialog_->txtPurchaseOrderFileDirectory->text(), pdfs + "/");
    AnswerFileDialog("dlgDBBackupBrowse", backups);
    QTest::mouseClick(dialog_->txtDatabaseBackupLocation, Qt::LeftButton);
    EXPECT_EQ(dialog_->txtDatabaseBackupLocation->text(), backups + "/");
    ASSERT_TRUE(Save());
    // The two folders are stored differently although both boxes show a slash at the end: the PDF
    // folder keeps it and the backup folder loses it. Code that appends a file name to either has
    // to allow for this.
    EXPECT_EQ(PdfFolder, pdfs + "/");
    EXPECT_EQ(DatabaseBackupLocation, backups);

    // Without shared backups the box names the data folder's backup and keeps the setting.
    Settings().SharedDatabaseBackup = false;
    Open();
    EXPECT_EQ(dialog_->txtDatabaseBackupLocation->text(),
              DataFolder + "TarnwellQuillmark-Backup.mdb");
    EXPECT_FALSE(dialog_->btnDatabaseBackupLocationFolder->isEnabled());
    QTest::mouseClick(dialog_->txtDatabaseBackupLocation, Qt::LeftButton); // nothing opens
    // The box now shows a file in the data folder, which is for display only. Saving it would
    // overwrite the backup folder chosen earlier, so the old value must still be there.
    ASSERT_TRUE(Save());
    EXPECT_EQ(DatabaseBackupLocation, backups);
}

TEST_F(NewOptionsTest, CancelStoresNothing)
{
    Settings().CompanyCity = "York";
    const QStringList before = SettingValues(Settings());
    Open();
    Box("txtCompanyCity")->setText("Leeds");
    dialog_->seQuoteNo->setText("500");
    dialog_->txtSMTPServer->setText("smtp.example.com");
    // The ports are wrong on purpose: cancelling must not check them, so no question may appear.
    // The boxes around them hold valid edits, each of which would leave a trace if it were stored.
    dialog_->txtSMTPPort->setText("not a port");
    dialog_->txtProxyPort->setText("not a port");
    dialog_->chkShowSampleOrders->setChecked(!Settings().DemoEntryAdded);
    dialog_->btnCancel->click();
    EXPECT_EQ(dialog_->result(), mrCancel);
    EXPECT_EQ(SettingValues(Settings()), before);
    EXPECT_FALSE(QFile::exists(OrderNumberingFileName(Settings())));
    EXPECT_EQ(toggles_, 0);
    EXPECT_TRUE(answerer_.Shown().isEmpty());
}

TEST_F(NewOptionsTest, ManageProgressChartsHoldsTheModalFlagWhileTheManagerIsOpen)
{
    Open();
    QString shown;
    bool modalFlag = false;
    // The lambda runs inside the click below, while the manager is open, so it is the one place
    // where the flag can be seen set. The checks before and after the click show that the flag is
    // raised for the manager alone and taken back when it closes.
    answerer_.AnswerWith([&](QDialog& Dialog) {
        shown = Dialog.objectName();
        modalFlag = ModalFormOpen();
        return int(mrOK);
    });
    EXPECT_FALSE(ModalFormOpen());
    dialog_->elbtnModify->click();
    EXPECT_EQ(shown, "frmManageOrderTemplates");
    EXPECT_TRUE(modalFlag);
    EXPECT_FALSE(ModalFormOpen());
}

TEST_F(NewOptionsTest, RemovingTheDatabaseLockAnswersWithItsThreeResults)
{
    const QString question =
        "Do you wish to remove the Database Lock?\r\n\r\n\r\nPlease note that you may encounter "
        "errors if you remove the Database Lock while another user is using Quillmark.";
    enum Place { None, BobsLock, Directory };
    // Without sharing, the user is told of success although the lock file stays where it is. With
    // sharing, the message follows the outcome: Bob's file is deleted, no file is reported as not
    // found, and a directory in its place cannot be deleted.
    const struct {
        const char* name;
        bool shared;
        Place lock;
        const char* told;
        bool lockRemains;
    } cases[] = {
        {"not shared", false, BobsLock, "Database Lock released successfully.", true},
        {"a crashed computer's lock", true, BobsLock, "Database Lock released successfully.",
         false},
        {"no lock", true, None, "The Database Lock could not be found.", false},
        {"cannot be deleted", true, Directory,
         "Database Lock could not be released.  Please restart Quillmark and try again.  If the "
         "problem continues please contact Support.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left a file or a directory at this path. Each call handles one
        // of the two, so every row starts without a lock.
        QFile::remove(LockFile());
        QDir(LockFile()).removeRecursively();
        // Bob's computer took the lock and stopped without giving it back.
        if (c.lock == BobsLock) {
            ASSERT_TRUE(bob->link.LockDatabase(true, "Edit an Order", false, false));
        }
        if (c.lock == Directory) {
            // The directory holds another one, so neither a file delete nor the removal of an
            // empty directory can clear it. This gives a failure that does not depend on access
            // rights.
            ASSERT_TRUE(QDir().mkpath(LockFile() + "/inside"));
        }
        Settings().SharedDatabase = c.shared;
        // The update check is switched off first, so that finding its timer active at the end of
        // the row proves that the dialog started it again, also when the removal failed.
        alice->link.DisableUpdateCheck();
        Open();

        // No ends the matter after the question, with the lock as it was. Yes leads on to a
        // message with the result, which is why the second round queues two answers.
        answerer_.Answer(mrNo);
        dialog_->btnRemoveDatabaseLock->click();
        EXPECT_EQ(answerer_.Shown().last(), question);
        EXPECT_EQ(QFileInfo::exists(LockFile()), c.lock != None);

        answerer_.Answer(mrYes);
        answerer_.Answer(mrOK);
        dialog_->btnRemoveDatabaseLock->click();
        EXPECT_EQ(answerer_.Shown().last(), c.told);
        EXPECT_EQ(QFileInfo::exists(LockFile()), c.lockRemains);
        EXPECT_TRUE(alice->link.tmrDBUpdateCheck->isActive()); // the update check runs again
    }
    // The folder is free again: Alice may take the lock.
    QDir(LockFile()).removeRecursively();
    EXPECT_TRUE(alice->link.LockDatabase(true, "Options", false, false));
    EXPECT_EQ(alice->link.UnlockDatabase(false), rrReleased);
}
