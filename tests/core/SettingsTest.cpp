/*
 * Runs the settings table, loading, saving and the order numbering against real files in the
 * fixture's folders. The helpers walk SettingsTable() and reach each value through its key's
 * Target, so a key added to the table joins the round trip without new test code. Other tests
 * write raw bytes and check the loaded fields, or save and check the bytes. Some keys point at
 * global strings such as PdfFolder instead of TSettings members, so loading and saving touch
 * shared state as well. Many inputs carry UsingNewPOIniFile=1, because without it a load also
 * moves the number series into the numbering file.
 */
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uSettingsFile.h"
#include "core/uSettingsTable.h"
#include "core/uStoredCredential.h"
#include "DateTimeUtils.h"
#include "IniFile.h"
#include "QuillmarkTest.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace {
using TValue = std::variant<bool, int, double, QString>;

// Target is either a pointer to a global QString or a pointer to a TSettings member. For a global
// the Settings argument plays no part, so two different TSettings objects give the same answer.
TValue Get(const TSettingKey& Key, const TSettings& Settings)
{
    return std::visit(
        [&](auto target) -> TValue {
            // The choice has to be made at compile time, because Settings.*target does not compile
            // for a plain QString*.
            if constexpr (std::is_same_v<decltype(target), QString*>)
                return *target;
            else
                return Settings.*target;
        },
        Key.Target);
}

// The counterpart of Get. Value must hold exactly the type of the target: std::get throws
// std::bad_variant_access on a mismatch, and an int is not converted to a double. For a global
// string the change outlasts the Settings object.
void Set(const TSettingKey& Key, TSettings& Settings, const TValue& Value)
{
    std::visit(
        [&](auto target) {
            if constexpr (std::is_same_v<decltype(target), QString*>)
                *target = std::get<QString>(Value);
            else
                Settings.*target =
                    std::get<std::remove_reference_t<decltype(Settings.*target)>>(Value);
        },
        Key.Target);
}

// Values are compared as text so that a failure prints something readable. Seventeen significant
// digits tell any two different doubles apart, and the quotes keep the string "1" distinct from
// the number 1.
std::string Show(const TValue& Value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return '"' + v.toStdString() + '"';
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(v, 'g', 17).toStdString(); // every digit
            else
                return std::to_string(v);
        },
        Value);
}

// A value unlike the key's default, different for every key.
TValue OtherValue(const TSettingKey& Key, const TValue& Default, int Index)
{
    // The index keeps numbers apart, so two keys swapped on disk would be noticed. An int with
    // default 25 at index 3 becomes 1028, and a double with default 17.5 at index 4 becomes
    // 21.625, which binary holds exactly. A day number at index 2 becomes 45002.75, with a
    // fraction that the file must drop. Strings carry the key's own name and letters outside
    // ASCII, and those for global targets end in a slash like a folder.
    return std::visit(
        [&](const auto& v) -> TValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return !v;
            else if constexpr (std::is_same_v<T, int>)
                return v + 1000 + Index;
            else if constexpr (std::is_same_v<T, double>)
                return Key.Form == TStoredForm::DayNumber ? 45000.75 + Index : v + 0.125 + Index;
            else if (std::holds_alternative<QString*>(Key.Target))
                return QString("/srv/Quillm\u00e4rk ") + Key.Key + "/";
            else
                return QString("W\u00e9rt \u20ac ") + Key.Key;
        },
        Default);
}

// What a value reads back as: the file keeps whole days only.
TValue Stored(const TSettingKey& Key, const TValue& Value)
{
    // 45002.75 is expected back as 45002, cut off and not rounded up.
    if (Key.Form == TStoredForm::DayNumber)
        return std::trunc(std::get<double>(Value));
    return Value;
}

// QFileInfo also reports what the current user may do, in separate flags. Permissions are
// therefore masked with these two sets before they are compared.
constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::WriteOther | QFileDevice::ExeOther;

// These texts are expected whenever a footer file is missing, and for the report footer also when
// the file is empty or blank.
const QString FooterDefault = "Please enter your Report Footer in Options on the Tools menu.";
const QString QuoteFooterDefault =
    "Please enter your Quote Report Footer in Options on the Tools menu.";

class SettingsTest : public QuillmarkTest {
protected:
    // The path is built on each call, so it follows a test that points SettingsFolder somewhere
    // else, as UnwritableFolderIsReported does.
    static QString SettingsFile() { return SettingsFolder + "TarnwellQuillmark.ini"; }
    static QString OlderFile() { return SettingsFolder + "TarnwellQuillmarkLite.ini"; }
    // Goes straight to the file on disk, past LoadSettings, to show what was stored and not what a
    // load makes of it.
    static QString Read(const QString& Section, const QString& Key)
    {
        return IniFile(SettingsFile()).readString(Section, Key);
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A
    // failed load is reported and the test goes on with whatever was filled in.
    static TSettings Loaded()
    {
        TSettings settings;
        EXPECT_TRUE(LoadSettings(settings));
        return settings;
    }
};
} // namespace

TEST(SettingsTableTest, EveryKeyOnceAndItsFormSuitsItsTarget)
{
    QSet<QString> keys;
    std::set<std::size_t> targets;
    for (const TSettingKey& key : SettingsTable()) {
        // Names are lowered first because the file matches sections and keys without regard to
        // case: two entries differing only in case would share one line.
        const QString name = QString("%1/%2").arg(key.Section, key.Key).toLower();
        EXPECT_FALSE(keys.contains(name)) << name.toStdString();
        keys.insert(name);
        // The form decides how text is converted and the target where the result goes, so the two
        // must agree on the type. Strings, enciphered or not, are the one kind that may live in a
        // global. A form without a case here ends at the final return and fails the check.
        const bool fits = std::visit(
            [&](auto target) {
                using T = decltype(target);
                switch (key.Form) {
                case TStoredForm::Boolean:
                    return std::is_same_v<T, bool TSettings::*>;
                case TStoredForm::Integer:
                    return std::is_same_v<T, int TSettings::*>;
                case TStoredForm::Float:
                case TStoredForm::DayNumber:
                    return std::is_same_v<T, double TSettings::*>;
                case TStoredForm::String:
                case TStoredForm::Enciphered:
                    return std::is_same_v<T, QString TSettings::*> || std::is_same_v<T, QString*>;
                }
                return false;
            },
            key.Target);
        EXPECT_TRUE(fits) << name.toStdString();
    }
    // Adding or removing a key means changing this number as well.
    EXPECT_EQ(keys.size(), 231); // the inherited keys and FallbackFontFamily
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault)
{
    TSettings settings;
    settings.SMTPPort1 = 99; // loading replaces what was there
    ASSERT_TRUE(LoadSettings(settings));

    const TSettings defaults;
    for (const TSettingKey& key : SettingsTable()) {
        // Keys with another default rule do not simply take the initialiser, so they are left out
        // here. Global targets are left out because Get would read the same variable on both sides
        // and always find them equal.
        if (key.Default != TDefaultRule::Initialiser ||
            std::holds_alternative<QString*>(key.Target))
            continue;
        if (QString(key.Key) == "UsingNewPOIniFile")
            continue; // the number series has been moved (below)
        EXPECT_EQ(Show(Get(key, settings)), Show(Get(key, defaults))) << key.Key;
    }
    EXPECT_TRUE(settings.AccountAsDefault1);
    EXPECT_FALSE(settings.AccountAsDefault2);
    EXPECT_FALSE(settings.AccountAsDefault3);
    EXPECT_EQ(settings.SMTPPort1, 25);
    EXPECT_EQ(settings.TaxRate1, 17.5);
    EXPECT_EQ(settings.TopReportMargin, 10.0);
    EXPECT_EQ(settings.ProductPriceDP, 3);
    EXPECT_EQ(settings.TotalsDP, 2);
    EXPECT_EQ(settings.ExtraOrderInfoTextAlignment, 2);
    EXPECT_EQ(settings.OrderPrintoutCompanyName, "");
    // Day numbers count from 30 December 1899. 45000 is 2023-03-15, and the 1096 days of the next
    // three years, one of them a leap year, lead to 46096.
    EXPECT_EQ(settings.LastWeeklyCheck, 46096); // 2026-03-15
    EXPECT_EQ(PdfFolder, DataFolder + "Quillmark/");
    EXPECT_EQ(SharedNumbersFolder, "");
    EXPECT_EQ(DatabaseLocation, "");
    EXPECT_EQ(settings.ReportFooterLines, QStringList{FooterDefault});
    EXPECT_EQ(settings.QuoteFooterLines, QStringList{QuoteFooterDefault});
    EXPECT_TRUE(settings.ClassicHeaderLeft.isEmpty());

    // A first start has no series to move: the numbering file starts with the defaults.
    EXPECT_TRUE(settings.UsingNewPOIniFile);
    TSettings numbering;
    // 77 is not the default, so the 1 below shows that LoadOrderNumbering replaced it.
    numbering.NextInternalOrderNo = 77;
    ASSERT_TRUE(LoadOrderNumbering(numbering));
    EXPECT_EQ(numbering.NextInternalOrderNo, 1);
    EXPECT_TRUE(QFile::exists(DataFolder + "TarnwellQuillmarkNo.ini"));
}

TEST_F(SettingsTest, LooseFileReadsWithDefaultsForWhatDoesNotRead)
{
    // Section and key names match in any case, and spaces around the equals sign do not count. A
    // value that does not read costs only its own key, which keeps its default, while the lines
    // after it are still used. TaxRate1=3 at the end stands under a foreign section and must not
    // reach the tax rate.
    WriteFile(SettingsFile(), "; edited by hand\r\n"
                              "[registration]\r\n"
                              "COMPANY = Acme Ltd\r\n"
                              "[E-MAIL]\r\n"
                              "smtpport1=587\r\n"
                              "SMTPPort2=twenty\r\n"
                              "AccountAsDefault2=-1\r\n"
                              "[webupdate]\r\n"
                              "lastweeklycheck=46000\r\n"
                              "ProxyPort=31.28\r\n"
                              "[Preferences]\r\n"
                              "taxrate1=12,5\r\n"
                              "TAXRATE2=12.5\r\n"
                              "TopReportMargin=abc\r\n"
                              "BottomReportMargin=1,234.5\r\n"
                              "ProductPriceDP=4x\r\n"
                              "TaxDP=  5  \r\n"
                              "TotalsDP=\r\n"
                              "UseTaxRate2=2\r\n"
                              "CompoundTax=yes\r\n"
                              "PrintReportFooter=0\r\n"
                              "SampleOrdersCheckbox=0\r\n"
                              "ShowCompletedOrders=0\r\n"
                              "UsingNewPOIniFile=1\r\n"
                              "[Somebody Else's]\r\n"
                              "TaxRate1=3\r\n");
    const TSettings s = Loaded();
    EXPECT_EQ(s.YourCompany, "Acme Ltd");
    // The file has no printout name of its own, so the company name is used for it.
    EXPECT_EQ(s.OrderPrintoutCompanyName, "Acme Ltd");
    EXPECT_EQ(s.SMTPPort1, 587);
    EXPECT_EQ(s.SMTPPort2, 25);
    EXPECT_TRUE(s.AccountAsDefault2);
    EXPECT_EQ(s.LastWeeklyCheck, 46000);
    // In a whole number the point is dropped and the digits joined, so 31.28 gives 3128 and not
    // 31.
    EXPECT_EQ(s.ProxyPort, 3128);
    // A lone comma counts as the decimal mark, so "12,5" and "12.5" give the same rate.
    EXPECT_EQ(s.TaxRate1, 12.5);
    EXPECT_EQ(s.TaxRate2, 12.5);
    EXPECT_EQ(s.TopReportMargin, 10.0);
    // "1,234.5" has both a comma and a point and does not read as a number, so the margin stays at
    // its default of 10 and does not become 1234.5 or 1.
    EXPECT_EQ(s.BottomReportMargin, 10.0);
    // The digit in "4x" is not used: text after a number spoils the whole value.
    EXPECT_EQ(s.ProductPriceDP, 3);
    EXPECT_EQ(s.TaxDP, 5);
    EXPECT_EQ(s.TotalsDP, 2);
    // Numbers other than 0 count as true, here 2 and for AccountAsDefault2 above -1. The word
    // "yes" on the next line is no number and does not switch the option on.
    EXPECT_TRUE(s.UseTaxRate2);
    EXPECT_FALSE(s.CompoundTax);
    EXPECT_FALSE(s.PrintReportFooter);
    EXPECT_FALSE(s.ShowCompletedOrders);
    // This key is absent from the file and SampleOrdersCheckbox is 0, so the true seen here is the
    // flag's own default.
    EXPECT_TRUE(s.ShowCancelledOrders);
}

// With the sample orders switched on, both show flags are forced to true whatever the file says:
// the first case has 0 and 0 and loads as true and true. With them off, the stored flags are used
// as they stand.
TEST_F(SettingsTest, SampleOrdersShowCompletedAndCancelledOrders)
{
    const struct {
        const char* preferences;
        bool completed;
        bool cancelled;
    } cases[] = {
        {"SampleOrdersCheckbox=1\r\nShowCompletedOrders=0\r\nShowCancelledOrders=0\r\n", true,
         true},
        {"SampleOrdersCheckbox=0\r\nShowCompletedOrders=0\r\nShowCancelledOrders=1\r\n", false,
         true},
        {"ShowCompletedOrders=1\r\nShowCancelledOrders=0\r\n", true, true}, // absent: 1
    };
    for (const auto& c : cases) {
        WriteFile(SettingsFile(),
                  QByteArray("[Preferences]\r\nUsingNewPOIniFile=1\r\n") + c.preferences);
        const TSettings s = Loaded();
        EXPECT_EQ(s.ShowCompletedOrders, c.completed) << c.preferences;
        EXPECT_EQ(s.ShowCancelledOrders, c.cancelled) << c.preferences;
    }
}

TEST_F(SettingsTest, SaveThenLoadGivesEveryValueBack)
{
    TSettings saved;
    const TSettings defaults;
    int index = 0;
    // Set also writes the global folder strings, so from here on they hold test values, as a
    // running program would after the user changed them.
    for (const TSettingKey& key : SettingsTable()) {
        Set(key, saved, OtherValue(key, Get(key, defaults), index++));
    }
    ASSERT_FALSE(saved.SampleOrdersCheckbox); // else the load changes the show flags
    ASSERT_TRUE(saved.UsingNewPOIniFile);     // else the load moves the number series
    // The empty line in the middle must survive, and the last line needs an encoding that goes
    // beyond ASCII.
    saved.ReportFooterLines = {"Thank you", "", QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC")};
    saved.QuoteFooterLines = {"Valid for 30 days"};
    saved.ClassicHeaderLeft = {"Left"};
    saved.ClassicHeaderMiddle = {"Middle 1", "Middle 2"};
    saved.ClassicHeaderRight = {"Right"};
    ASSERT_TRUE(SaveSettings(saved));

    // Taken before the globals are overwritten below, because Get reads those directly and would
    // otherwise return "changed" as the expected value.
    QList<TValue> expected;
    for (const TSettingKey& key : SettingsTable())
        expected << Stored(key, Get(key, saved));
    // Spoiled on purpose: if the globals still held the saved values, the comparison would pass
    // even when the load did not restore them.
    PdfFolder = SharedNumbersFolder = DatabaseLocation = DatabaseBackupLocation = "changed";

    const TSettings loaded = Loaded();
    index = 0;
    for (const TSettingKey& key : SettingsTable())
        EXPECT_EQ(Show(Get(key, loaded)), Show(expected[index++])) << key.Key;
    EXPECT_EQ(loaded.ReportFooterLines, saved.ReportFooterLines);
    EXPECT_EQ(loaded.QuoteFooterLines, saved.QuoteFooterLines);
    EXPECT_EQ(loaded.ClassicHeaderLeft, saved.ClassicHeaderLeft);
    EXPECT_EQ(loaded.ClassicHeaderMiddle, saved.ClassicHeaderMiddle);
    EXPECT_EQ(loaded.ClassicHeaderRight, saved.ClassicHeaderRight);
}

TEST_F(SettingsTest, SaveWritesStoredForms)
{
    TSettings settings;
    settings.TaxRate1 = 12.25;
    // Just short of the next day, to tell cutting off from rounding: the file must say 46096 and
    // not 46097.
    settings.LastWeeklyCheck = 46096.99;
    settings.ShowTips = false;
    ASSERT_TRUE(SaveSettings(settings));
    const QByteArray text = ReadFile(SettingsFile());
    // The line ends on both sides of a pattern make it match a whole line, so "TaxRate1=12.25"
    // cannot be part of a longer value. Whole doubles are written without a fraction, as in 0 and
    // 10, and booleans as 0 or 1.
    for (const char* line :
         {"[Preferences]\r\n", "\r\nTaxRate1=12.25\r\n", "\r\nTaxRate2=0\r\n", "\r\nShowTips=0\r\n",
          "\r\nShowTutorial=1\r\n", "\r\nLastWeeklyCheck=46096\r\n", "\r\nTopReportMargin=10\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST_F(SettingsTest, SaveKeepsEverySectionAndKeyItDoesNotOwn)
{
    // The spacing in "Flags = 0", the comment and the blank line are deliberate. These parts have
    // to come back byte for byte, not merely with the same meaning.
    const QByteArray lock = "[Lock]\r\nLockID=7\r\n";
    const QByteArray position = "[position]\r\nFlags = 0\r\nNormPos=10,20,810,620\r\n";
    const QByteArray custom = "; notes\r\n[Custom]\r\nanything=at all\r\n\r\n";
    WriteFile(SettingsFile(),
              "[Preferences]\r\nTaxRate1=20\r\nMyOwnKey=x\r\nUsingNewPOIniFile=1\r\n" + lock +
                  position + custom);
    TSettings settings = Loaded();
    settings.TaxRate1 = 21;
    ASSERT_TRUE(SaveSettings(settings));
    const QByteArray saved = ReadFile(SettingsFile());
    // The new tax rate takes the place of the old one, and the unknown key keeps its position
    // right after it.
    EXPECT_TRUE(saved.startsWith("[Preferences]\r\nTaxRate1=21\r\nMyOwnKey=x\r\n"));
    // Looking for the three parts joined together also proves that nothing was inserted between
    // them and that their order is unchanged.
    EXPECT_TRUE(saved.contains(lock + position + custom)) << saved.toStdString();
}

TEST_F(SettingsTest, SettingsFileIsPrivateToItsUser)
{
    // A new file must start out private, and an existing one that others may read must become
    // private when it is saved, since it holds logins.
    for (const bool existing : {false, true}) {
        QFile::remove(SettingsFile());
        if (existing) {
            WriteFile(SettingsFile(), "[Preferences]\r\nUsingNewPOIniFile=1\r\n");
            ASSERT_TRUE(QFile::setPermissions(SettingsFile(), OwnerOnly | QFileDevice::ReadGroup |
                                                                  QFileDevice::ReadOther));
        }
        TSettings settings;
        settings.SMTPAuthenticatePassword1 = "hunter2";
        ASSERT_TRUE(SaveSettings(settings));
        const auto permissions = QFileInfo(SettingsFile()).permissions();
        EXPECT_EQ(permissions & (OwnerOnly | GroupOrOther), OwnerOnly) << existing;
    }
    // No temporary file left behind.
    EXPECT_EQ(QDir(SettingsFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList{"TarnwellQuillmark.ini"});
}

TEST_F(SettingsTest, LoginsAndPasswordsAreStoredEnciphered)
{
    TSettings settings;
    // Saved as true so that the load at the end reads the settings without moving the number
    // series.
    settings.UsingNewPOIniFile = true;
    settings.SMTPAuthenticateUsername1 = "login@example.com";
    settings.SMTPAuthenticatePassword1 = QString::fromUtf8("p\xC3\xA4ss-w0rd");
    settings.SMTPAuthenticatePassword3 = "third-secret";
    settings.ProxyUsername = "proxy-user";
    settings.ProxyPassword = "proxy-secret";
    ASSERT_TRUE(SaveSettings(settings));

    const QByteArray text = ReadFile(SettingsFile());
    // The whole file is searched, so a login that turned up under some other key would be found as
    // well.
    for (const char* plain :
         {"login@example.com", "p\xC3\xA4ss-w0rd", "third-secret", "proxy-user", "proxy-secret"})
        EXPECT_FALSE(text.contains(plain)) << plain;
    // The older plain keys must be present but empty. A value left in one of them would keep a
    // readable copy beside the enciphered one.
    for (const char* key :
         {"SMTPAuthenticateUsername1", "SMTPAuthenticatePassword1", "SMTPAuthenticatePassword3"}) {
        EXPECT_TRUE(IniFile(SettingsFile()).valueExists("E-mail", key)) << key;
        EXPECT_EQ(Read("E-mail", key), "") << key;
    }
    // This comparison depends on EncryptStoredCredential giving the same text each time for the
    // same input.
    EXPECT_EQ(Read("E-mail", "SMTPEncryptedAuthenticatePassword3"),
              EncryptStoredCredential("third-secret"));

    const TSettings loaded = Loaded();
    EXPECT_EQ(loaded.SMTPAuthenticateUsername1, settings.SMTPAuthenticateUsername1);
    EXPECT_EQ(loaded.SMTPAuthenticatePassword1, settings.SMTPAuthenticatePassword1);
    EXPECT_EQ(loaded.SMTPAuthenticatePassword3, "third-secret");
    EXPECT_EQ(loaded.ProxyUsername, "proxy-user");
    EXPECT_EQ(loaded.ProxyPassword, "proxy-secret");
}

TEST_F(SettingsTest, OlderPlainLoginIsReadWhenNoEncipheredOneIsThere)
{
    // An enciphered login wins over a plain one when it can be deciphered. If it is empty or is
    // not valid base64, the plain one is used, so a spoiled value does not lose the login.
    const struct {
        QString plain;
        QString enciphered;
        QString expected;
    } cases[] = {
        {"plain-login", "", "plain-login"},
        {"plain-login", EncryptStoredCredential("new-login"), "new-login"},
        {"plain-login", "*not base64*", "plain-login"},
        {"", EncryptStoredCredential("new-login"), "new-login"},
    };
    for (const auto& c : cases) {
        WriteFile(SettingsFile(), ("[E-mail]\r\nSMTPAuthenticateUsername2=" + c.plain +
                                   "\r\nSMTPEncryptedAuthenticateUsername2=" + c.enciphered +
                                   "\r\nSMTPAuthenticatePassword1=" + c.plain +
                                   "\r\nSMTPEncryptedAuthenticatePassword1=" + c.enciphered +
                                   "\r\n[Preferences]\r\nUsingNewPOIniFile=1\r\n")
                                      .toUtf8());
        TSettings settings = Loaded();
        EXPECT_EQ(settings.SMTPAuthenticateUsername2, c.expected) << c.enciphered.toStdString();
        EXPECT_EQ(settings.SMTPAuthenticatePassword1, c.expected) << c.enciphered.toStdString();

        // Saving completes the change to the enciphered form: the plain keys are emptied and the
        // login in use, whichever key it came from, is stored enciphered.
        ASSERT_TRUE(SaveSettings(settings));
        EXPECT_EQ(Read("E-mail", "SMTPAuthenticateUsername2"), "");
        EXPECT_EQ(Read("E-mail", "SMTPAuthenticatePassword1"), "");
        EXPECT_EQ(DecryptStoredCredential(Read("E-mail", "SMTPEncryptedAuthenticateUsername2")),
                  c.expected);
    }
}

TEST_F(SettingsTest, OlderSettingsFileIsTakenOverOnce)
{
    // Both files exist and disagree on the name. The older one is expected to win and to be
    // renamed afterwards, so that it is out of the way of later loads.
    WriteFile(SettingsFile(), "[Registration]\r\nName=Current\r\n");
    WriteFile(OlderFile(),
              "[Registration]\r\nName=Older\r\n[Preferences]\r\nUsingNewPOIniFile=1\r\n");
    EXPECT_EQ(Loaded().YourName, "Older");
    EXPECT_FALSE(QFile::exists(OlderFile()));
    EXPECT_EQ(ReadFile(OlderFile() + ".bak"),
              "[Registration]\r\nName=Older\r\n[Preferences]\r\nUsingNewPOIniFile=1\r\n");
    // The file that was taken over must be closed to group and others, just like one written by a
    // save.
    EXPECT_EQ(QFileInfo(SettingsFile()).permissions() & GroupOrOther, 0);
}

TEST_F(SettingsTest, OlderFileThatCannotBeRenamedDoesNotReplaceTheSettingsAgain)
{
    const QByteArray older =
        "[Registration]\r\nName=Older\r\n[Preferences]\r\nUsingNewPOIniFile=1\r\n";
    WriteFile(OlderFile(), older);
    // A file cannot be renamed over a folder, so the older file stays where it is after its
    // content has been taken over.
    ASSERT_TRUE(QDir().mkpath(OlderFile() + ".bak")); // the rename fails

    TSettings settings = Loaded();
    EXPECT_EQ(settings.YourName, "Older");
    EXPECT_EQ(ReadFile(OlderFile()), older);
    settings.YourName = "Changed since";
    ASSERT_TRUE(SaveSettings(settings));

    // The older file is still in place at this load. Copying it again would bring back "Older" and
    // lose the change saved since.
    EXPECT_EQ(Loaded().YourName, "Changed since");
    EXPECT_EQ(ReadFile(OlderFile()), older);

    // Once the way is clear the older file is renamed, still without being copied again.
    ASSERT_TRUE(QDir().rmdir(OlderFile() + ".bak"));
    EXPECT_EQ(Loaded().YourName, "Changed since");
    EXPECT_FALSE(QFile::exists(OlderFile()));
    EXPECT_EQ(ReadFile(OlderFile() + ".bak"), older);
}

TEST_F(SettingsTest, NumberSeriesMovesToTheNumberingFileOnce)
{
    // The flag UsingNewPOIniFile is missing here, and that is what makes the load move these
    // numbers to the numbering file.
    WriteFile(SettingsFile(), "[Order Settings]\r\nGenerateInternalOrderNo=0\r\n"
                              "NextInternalOrderNo=42\r\nInternalOrderPrefix=PO-\r\n"
                              "NextQuoteNo=9\r\n");
    TSettings settings = Loaded();
    EXPECT_TRUE(settings.UsingNewPOIniFile);
    EXPECT_EQ(Read("Preferences", "UsingNewPOIniFile"), "1"); // at once, not at the next save

    TSettings numbering;
    ASSERT_TRUE(LoadOrderNumbering(numbering));
    EXPECT_FALSE(numbering.GenerateInternalOrderNo);
    EXPECT_EQ(numbering.NextInternalOrderNo, 42);
    EXPECT_EQ(numbering.InternalOrderPrefix, "PO-");
    // The old section had no GenerateQuoteNo and no QuotePrefix, so those two arrive with their
    // defaults while NextQuoteNo keeps its 9.
    EXPECT_TRUE(numbering.GenerateQuoteNo);
    EXPECT_EQ(numbering.NextQuoteNo, 9);
    EXPECT_EQ(numbering.QuotePrefix, "Q-");

    // Numbers given out since are not undone by the next start.
    numbering.NextInternalOrderNo = 50;
    ASSERT_TRUE(SaveOrderNumbering(numbering, false));
    ASSERT_TRUE(SaveSettings(settings));
    // The old section stays behind in the settings file with its outdated 42. This is why the flag
    // matters: a second move would set the series back from 50 and give out the same order numbers
    // again.
    EXPECT_EQ(Read("Order Settings", "NextInternalOrderNo"), "42");
    // Called only for its effect on the files; the settings it returns are not needed.
    Loaded();
    ASSERT_TRUE(LoadOrderNumbering(numbering));
    EXPECT_EQ(numbering.NextInternalOrderNo, 50);
}

TEST_F(SettingsTest, NothingToMoveKeepsAnExistingNumberingFile)
{
    // There is no settings file in this test, so the load has no series to bring over. It must
    // still set the flag, but leave the 77 already in the numbering file alone.
    WriteFile(DataFolder + "TarnwellQuillmarkNo.ini",
              "[Order Settings]\r\nNextInternalOrderNo=77\r\n");
    EXPECT_TRUE(Loaded().UsingNewPOIniFile);
    TSettings numbering;
    ASSERT_TRUE(LoadOrderNumbering(numbering));
    EXPECT_EQ(numbering.NextInternalOrderNo, 77);
}

TEST_F(SettingsTest, UnreadableSettingsFileIsNeitherUsedNorOverwritten)
{
    // A folder of that name exists but cannot be opened as a file, which is a different matter
    // from a missing file: a missing one loads as defaults and returns true.
    ASSERT_TRUE(QDir().mkpath(SettingsFile())); // a folder where the file should be
    TSettings settings;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_EQ(settings.SMTPPort1, 25);
    // The series must not be moved on the strength of defaults. The real numbers may be in the
    // file that could not be read, so the flag stays false and no numbering file is created.
    EXPECT_FALSE(settings.UsingNewPOIniFile);
    EXPECT_FALSE(QFile::exists(DataFolder + "TarnwellQuillmarkNo.ini"));

    answerer_.Answer(1);
    EXPECT_FALSE(SaveSettings(settings));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("Unable to write to " + SettingsFile()));

    // Readable again later in the session: the defaults in use still never replace it,
    // and the user is not told twice.
    ASSERT_TRUE(QDir().rmdir(SettingsFile()));
    WriteFile(SettingsFile(), "[E-mail]\r\nSMTPPort1=587\r\n");
    // The refusal goes with the settings object, which still comes from the failed load, and not
    // with the present state of the file. Saving it would replace port 587 with the default 25.
    EXPECT_FALSE(SaveSettings(settings));
    EXPECT_EQ(answerer_.Shown().size(), 1);
    EXPECT_EQ(ReadFile(SettingsFile()), "[E-mail]\r\nSMTPPort1=587\r\n");
}

TEST_F(SettingsTest, UnwritableFolderIsReported)
{
    // No folder can be created below a plain file, whoever runs the test, so this fails even for
    // root, where read-only rights would not stop the write.
    WriteFile(TempPath("plain-file"), "x");
    SettingsFolder = TempPath("plain-file/settings/");
    TSettings settings;
    answerer_.Answer(1);
    EXPECT_FALSE(SaveSettings(settings));
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown()[0].startsWith("Unable to write to " + SettingsFile()));
}

TEST_F(SettingsTest, LineFilesAreReadInEveryLineEndAndWrittenWithCrLf)
{
    // A last line without a line end still counts, and blank lines between others are kept. The
    // bytes E9 and 80 are not valid UTF-8 there and are read as Windows-1252, giving é and €. A
    // UTF-8 byte order mark is dropped and does not become part of the first line. A file with
    // nothing but line ends counts as empty.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"One\r\nTwo\r\n", {"One", "Two"}},
        {"One\nTwo", {"One", "Two"}},
        {"One\r\n\r\nThree\r\n", {"One", "", "Three"}},
        {"Caf\xE9 \x80\r\n", {QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC")}}, // Windows-1252
        {"\xEF\xBB\xBF"
         "Z\xC3\xBCrich\r\n",
         {QString::fromUtf8("Z\xC3\xBCrich")}},
        {"", {FooterDefault}},
        {"\r\n\r\n", {FooterDefault}},
    };
    WriteFile(SettingsFile(), "[Preferences]\r\nUsingNewPOIniFile=1\r\n");
    for (const auto& c : cases) {
        WriteFile(DataFolder + "ReportFooter.dat", c.bytes);
        WriteFile(DataFolder + "ClassicReportHeaderMiddle.dat", c.bytes);
        const TSettings s = Loaded();
        EXPECT_EQ(s.ReportFooterLines, c.lines) << c.bytes.toStdString();
        // The classic headers have no default text, so the two blank cases can be compared for the
        // footer only.
        if (c.lines != QStringList{FooterDefault}) {
            EXPECT_EQ(s.ClassicHeaderMiddle, c.lines) << c.bytes.toStdString();
        }
    }

    QFile::remove(DataFolder + "ReportFooter.dat");
    QFile::remove(DataFolder + "QRReportFooter.dat");
    TSettings settings = Loaded();
    EXPECT_EQ(settings.ReportFooterLines, QStringList{FooterDefault});
    EXPECT_EQ(settings.QuoteFooterLines, QStringList{QuoteFooterDefault});
    settings.ClassicHeaderLeft = {QString::fromUtf8("M\xC3\xBCller GmbH"), "Tel: 1"};
    ASSERT_TRUE(SaveSettings(settings));
    // The default footer is written out like any other text, so after the first save it stands in
    // the file.
    EXPECT_EQ(ReadFile(DataFolder + "ReportFooter.dat"), FooterDefault.toUtf8() + "\r\n");
    EXPECT_EQ(ReadFile(DataFolder + "ClassicReportHeaderLeft.dat"),
              "M\xC3\xBCller GmbH\r\nTel: 1\r\n");
    // No lines give an empty file, not a single line end.
    EXPECT_EQ(ReadFile(DataFolder + "ClassicReportHeaderRight.dat"), "");
}

TEST_F(SettingsTest, LineFileThatCannotBeWrittenIsPassedOver)
{
    // A folder in the place of the quote footer makes that one write fail. The save must still
    // report success and write the other line files.
    ASSERT_TRUE(QDir().mkpath(DataFolder + "QRReportFooter.dat"));
    TSettings settings;
    settings.ReportFooterLines = {"Footer"};
    EXPECT_TRUE(SaveSettings(settings));
    EXPECT_EQ(ReadFile(DataFolder + "ReportFooter.dat"), "Footer\r\n");
}

TEST_F(SettingsTest, OneTimeJobFlagIsSavedEvenWhenTheJobFails)
{
    // The flag can go either way: the first two jobs set it when done, while the last one clears
    // it.
    const struct {
        bool TSettings::*flag;
        bool done;
        bool throws;
    } cases[] = {
        {&TSettings::CurrenciesInserted, true, false},
        {&TSettings::DepartmentCodesInserted, true, true},
        {&TSettings::ArchivePDFsOnStartup, false, true},
    };
    for (const auto& c : cases) {
        TSettings settings;
        settings.UsingNewPOIniFile = true;
        // The opposite value is saved first, so the final check can only pass if RunOneTimeJob
        // changed the flag and saved it.
        settings.*c.flag = !c.done;
        ASSERT_TRUE(SaveSettings(settings));
        int runs = 0;
        const auto job = [&] {
            ++runs;
            if (c.throws)
                throw std::runtime_error("job failed");
        };
        // The exception must reach the caller, and the job is not tried a second time.
        if (c.throws)
            EXPECT_THROW(RunOneTimeJob(settings, c.flag, c.done, job), std::runtime_error);
        else
            RunOneTimeJob(settings, c.flag, c.done, job);
        EXPECT_EQ(runs, 1);
        // Loaded from disk again, because a flag changed only in memory would let a failing job
        // run at every start.
        EXPECT_EQ(Loaded().*c.flag, c.done) << c.throws;
    }
}

TEST_F(SettingsTest, UserProfileProbe)
{
    EXPECT_TRUE(CanWriteUserProfile());
    // The probe really writes a file of its own, test.ini, and does not touch the settings file.
    EXPECT_EQ(IniFile(SettingsFolder + "test.ini").readString("Test", "Test"), "Test");

    WriteFile(TempPath("plain-file"), "x");
    SettingsFolder = TempPath("plain-file/settings/");
    EXPECT_FALSE(CanWriteUserProfile());
}

TEST_F(SettingsTest, EmailAccountIsConfiguredWithServerPortAddressAndName)
{
    TSettings complete;
    complete.SMTPServer2 = "smtp.example.com";
    complete.YourEmail2 = "me@example.com";
    complete.UserName2 = "Me";
    // Port 0 is the lowest that still counts as configured; the case with -1 below is just beyond
    // the limit.
    complete.SMTPPort2 = 0;
    EXPECT_TRUE(IsEmailAccountConfigured(complete, 2));
    // Accounts 1 and 3 exist but are not filled in, while 0 and 4 lie outside the three accounts
    // and must give false as well.
    for (const int account : {0, 1, 3, 4})
        EXPECT_FALSE(IsEmailAccountConfigured(complete, account)) << account;

    // Each case spoils one field of a fresh copy, so every requirement is shown to matter by
    // itself. Lambdas without captures convert to the plain function pointer used here.
    const struct {
        const char* what;
        void (*spoil)(TSettings&);
    } cases[] = {
        {"no server",
         [](TSettings& s) {
             s.SMTPServer2.clear();
         }},
        {"negative port",
         [](TSettings& s) {
             s.SMTPPort2 = -1;
         }},
        {"no address",
         [](TSettings& s) {
             s.YourEmail2.clear();
         }},
        {"no name",
         [](TSettings& s) {
             s.UserName2.clear();
         }},
    };
    for (const auto& c : cases) {
        TSettings settings = complete;
        c.spoil(settings);
        EXPECT_FALSE(IsEmailAccountConfigured(settings, 2)) << c.what;
    }
}

TEST_F(SettingsTest, ClassicHeadersComeFromTheCompanyDetails)
{
    TSettings settings;
    settings.UsingNewPOIniFile = true;
    settings.OrderPrintoutCompanyName = "Acme Ltd";
    settings.CompanyAddress1 = "1 High Street";
    settings.CompanyAddress3 = "Old Town";
    settings.CompanyRegion = "Kent";
    settings.CompanyPostcode = "CT1 1AA";
    settings.CompanyTel = "01227 000000";
    settings.CompanyWeb = "acme.example";
    // Old text that has to disappear: the headers are built anew and not added to.
    settings.ClassicHeaderRight = {"stale"};
    GenerateDefaultClassicReportHeaders(settings);

    EXPECT_EQ(settings.ClassicHeaderMiddle,
              QStringList({"Acme Ltd", "1 High Street, Old Town", ", Kent, CT1 1AA"}));
    // Details that were left empty get no line of their own under the heading.
    EXPECT_EQ(settings.ClassicHeaderLeft,
              QStringList({"Main Office:", "Tel: 01227 000000", "Web: acme.example"}));
    EXPECT_TRUE(settings.ClassicHeaderRight.isEmpty());
    // Nothing here calls SaveSettings, so these values can only be on disk because
    // GenerateDefaultClassicReportHeaders saved them itself.
    const TSettings loaded = Loaded();
    EXPECT_TRUE(loaded.GeneratedDefaultClassicTemplateHeaders);
    EXPECT_EQ(loaded.ClassicHeaderMiddle, settings.ClassicHeaderMiddle);
}
