#include "uSettingsFile.h"

#include "DateTimeUtils.h"
#include "FmxUtils.h"
#include "IniFile.h"
#include "TextFile.h"
#include "uOrderNumbering.h"
#include "uPaths.h"
#include "UserFolders.h"
#include "uSettings.h"
#include "uSettingsTable.h"
#include "uStoredCredential.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <unistd.h>

namespace {
const QString SettingsName = "TarnwellQuillmark.ini";
const QString OlderSettingsName = "TarnwellQuillmarkLite.ini";
const QString ProbeName = "test.ini";

// The fingerprint of an older settings file that was copied in but could not be renamed
// out of the way; it stops the same file from replacing the settings again.
const QString TakeOverSection = "Preferences";
const QString TakeOverKey = "OlderSettingsTakenOver";

const QString NumberSeriesSection = "Order Settings";

constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

const TSettings& Defaults()
{
    static const TSettings defaults;
    return defaults;
}

// The file holds logins, so no copy of it may ever be readable by others. QSaveFile makes
// its temporary file 0600 only when the target exists, and then gives it the target's
// permissions; so the target is made to exist as 0600 before it is replaced. False when
// there is no such file and none could be created; Created says whether it was created here.
bool PreparePrivateFile(const QString& Path, bool* Created)
{
    *Created = false;
    const QFileInfo info(Path);
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            return false; // a folder, or a link to nothing: leave it alone
        QFile::setPermissions(Path, PrivateFile);
        return true;
    }
    QFile file(Path);
    *Created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile);
    return *Created;
}

bool SavePrivately(IniFile& Ini, QString* Error = nullptr)
{
    if (Ini.status() == IniFile::Status::Unreadable)
        return Ini.save(Error); // refuses, and says why
    bool created = false;
    PreparePrivateFile(Ini.path(), &created);
    Ini.setPermissions(PrivateFile);
    if (Ini.save(Error))
        return true;
    if (created)
        QFile::remove(Ini.path()); // leave no empty settings file behind
    return false;
}

QByteArray Fingerprint(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// Copies the older settings file over the settings file once, then renames it to ".bak".
// Failures are passed over: the load goes on with what is there.
void TakeOverOlderSettings()
{
    const QString older = SettingsFolder + OlderSettingsName;
    if (!QFileInfo(older).isFile())
        return;
    const QByteArray fingerprint = Fingerprint(older);
    if (fingerprint.isEmpty())
        return;
    const QString settings = SettingsFileName();
    if (IniFile(settings).readString(TakeOverSection, TakeOverKey).toLatin1() == fingerprint) {
        // Taken over at an earlier start; what blocked the rename may be gone now.
        QFile::rename(older, older + ".bak");
        return;
    }
    bool created = false;
    if (!PreparePrivateFile(settings, &created))
        return;
    if (!CopyFileTo(older, settings)) {
        if (created)
            QFile::remove(settings);
        return;
    }
    if (QFile::rename(older, older + ".bak"))
        return;
    IniFile copied(settings);
    copied.writeString(TakeOverSection, TakeOverKey, QString::fromLatin1(fingerprint));
    SavePrivately(copied);
}

// With "." or "," as the decimal separator whatever the locale, as files written under
// either kind of locale hold one or the other.
std::optional<double> ParseFloat(QString Text)
{
    if (Text.count(',') + Text.count('.') > 1)
        return std::nullopt;
    Text.replace(',', '.');
    bool ok = false;
    const double value = Text.toDouble(&ok); // the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int WholeDays(double Value)
{
    const double days = std::trunc(Value);
    return std::isfinite(days) && std::abs(days) < 1e9 ? static_cast<int>(days) : 0;
}

QString DefaultText(const TSettingKey& Key, const TSettings& Settings, const QLocale& System,
                    const QString& Initial)
{
    switch (Key.Default) {
    case TDefaultRule::YourCompany:
        return Settings.YourCompany;
    case TDefaultRule::PdfUnderDataFolder:
        return DataFolder + "Quillmark/";
    case TDefaultRule::LocaleCurrency:
        return System.currencySymbol().isEmpty() ? Initial : System.currencySymbol();
    case TDefaultRule::Initialiser:
    case TDefaultRule::Today:
        break;
    }
    return Initial;
}

QString ReadText(const IniFile& Ini, const TSettingKey& Key, const QString& Default)
{
    if (Key.Form != TStoredForm::Enciphered)
        return Ini.readString(Key.Section, Key.Key, Default);
    const QString deciphered = DecryptStoredCredential(Ini.readString(Key.Section, Key.Key));
    if (!deciphered.isEmpty())
        return deciphered;
    const QString plain = Key.PlainKey ? Ini.readString(Key.Section, Key.PlainKey) : QString();
    return plain.isEmpty() ? Default : plain;
}

void ReadKey(const IniFile& Ini, const TSettingKey& Key, const QLocale& System, TSettings& Settings)
{
    const QString section = Key.Section;
    const QString name = Key.Key;
    std::visit(Overloaded{
                   [&](bool TSettings::*Member) {
                       Settings.*Member = Ini.readBool(section, name, Defaults().*Member);
                   },
                   [&](int TSettings::*Member) {
                       Settings.*Member = Ini.readInteger(section, name, Defaults().*Member);
                   },
                   [&](double TSettings::*Member) {
                       if (Key.Form == TStoredForm::DayNumber) {
                           const double initial =
                               Key.Default == TDefaultRule::Today ? Date() : Defaults().*Member;
                           Settings.*Member = Ini.readInteger(section, name, WholeDays(initial));
                           return;
                       }
                       Settings.*Member =
                           ParseFloat(Ini.readString(section, name)).value_or(Defaults().*Member);
                   },
                   [&](QString TSettings::*Member) {
                       Settings.*Member = ReadText(
                           Ini, Key, DefaultText(Key, Settings, System, Defaults().*Member));
                   },
                   [&](QString* Global) {
                       *Global = ReadText(Ini, Key, DefaultText(Key, Settings, System, QString()));
                       if (Key.Folder)
                           *Global = UserFolders::WithTrailingSlash(*Global);
                   },
               },
               Key.Target);
}

void WriteText(IniFile& Ini, const TSettingKey& Key, const QString& Value)
{
    if (Key.Form != TStoredForm::Enciphered) {
        Ini.writeString(Key.Section, Key.Key, Value);
        return;
    }
    Ini.writeString(Key.Section, Key.Key, EncryptStoredCredential(Value));
    if (Key.PlainKey)
        Ini.writeString(Key.Section, Key.PlainKey, QString());
}

void WriteKey(IniFile& Ini, const TSettingKey& Key, const TSettings& Settings)
{
    const QString section = Key.Section;
    const QString name = Key.Key;
    std::visit(
        Overloaded{
            [&](bool TSettings::*Member) { Ini.writeBool(section, name, Settings.*Member); },
            [&](int TSettings::*Member) { Ini.writeInteger(section, name, Settings.*Member); },
            [&](double TSettings::*Member) {
                if (Key.Form == TStoredForm::DayNumber)
                    Ini.writeInteger(section, name, WholeDays(Settings.*Member));
                else
                    Ini.writeFloat(section, name, Settings.*Member);
            },
            [&](QString TSettings::*Member) { WriteText(Ini, Key, Settings.*Member); },
            [&](QString* Global) { WriteText(Ini, Key, *Global); },
        },
        Key.Target);
}

struct TLineFile {
    const char* FileName;
    QStringList TSettings::*Lines;
    const char* EmptyText; // the one line a list gets when the file gives no text
};

constexpr TLineFile LineFiles[] = {
    {"ReportFooter.dat", &TSettings::ReportFooterLines,
     "Please enter your Report Footer in Options on the Tools menu."},
    {"QRReportFooter.dat", &TSettings::QuoteFooterLines,
     "Please enter your Quote Report Footer in Options on the Tools menu."},
    {"ClassicReportHeaderLeft.dat", &TSettings::ClassicHeaderLeft, nullptr},
    {"ClassicReportHeaderMiddle.dat", &TSettings::ClassicHeaderMiddle, nullptr},
    {"ClassicReportHeaderRight.dat", &TSettings::ClassicHeaderRight, nullptr},
};

// Lines ended by CR LF, LF or CR; a line end at the very end starts no further line.
QStringList ReadLines(const QString& FileName)
{
    QString text;
    if (!ReadTextFile(FileName, &text))
        return {};
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

bool WriteLines(const QString& FileName, const QStringList& Lines)
{
    QByteArray bytes;
    for (const QString& line : Lines)
        bytes += line.toUtf8() + "\r\n";
    QSaveFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void LoadLineFiles(TSettings& Settings)
{
    for (const TLineFile& file : LineFiles) {
        QStringList& lines = Settings.*file.Lines;
        lines = ReadLines(DataFolder + file.FileName);
        const bool noText = std::all_of(lines.cbegin(), lines.cend(),
                                        [](const QString& line) { return line.isEmpty(); });
        if (file.EmptyText && noText)
            lines = QStringList{TranslateText(file.EmptyText)};
    }
}

void SaveLineFiles(const TSettings& Settings)
{
    for (const TLineFile& file : LineFiles)
        WriteLines(DataFolder + file.FileName, Settings.*file.Lines);
}

// Moves the number series that older versions kept in the settings file into the
// numbering file. The flag is written at once: were the move repeated after numbers had
// been given out, the series would go back to the older, lower numbers.
void MoveNumberSeries(const IniFile& Ini, TSettings& Settings)
{
    static const char* const Keys[] = {
        "GenerateInternalOrderNo", "NextInternalOrderNo", "InternalOrderPrefix",
        "GenerateQuoteNo",         "NextQuoteNo",         "QuotePrefix"};
    const bool stored = std::any_of(std::begin(Keys), std::end(Keys), [&Ini](const char* key) {
        return Ini.valueExists(NumberSeriesSection, key);
    });
    // With nothing to move, an existing numbering file keeps its series.
    if (stored || !QFileInfo::exists(OrderNumberingFileName(Settings))) {
        ReadNumberSeries(Ini, Settings);
        // A failure has been reported; the series stays here and the move is tried again.
        if (!SaveOrderNumbering(Settings, false))
            return;
    }
    Settings.UsingNewPOIniFile = true;
    IniFile file(SettingsFileName());
    file.writeBool("Preferences", "UsingNewPOIniFile", true);
    SavePrivately(file); // on failure the next settings save writes it
}

// Sections a settings file of ours holds besides the table's: the window's position, and
// the identifier of this user's database lock.
constexpr const char* OtherOwnSections[] = {"Position", "Lock"};

bool IsOwnSection(const QString& Name)
{
    const auto same = [&Name](const char* Own) {
        return Name.compare(QLatin1String(Own), Qt::CaseInsensitive) == 0;
    };
    return std::any_of(std::begin(OtherOwnSections), std::end(OtherOwnSections), same) ||
           std::any_of(SettingsTable().begin(), SettingsTable().end(),
                       [&same](const TSettingKey& Key) { return same(Key.Section); });
}

// Nothing but blank lines and comments: the starter file a new user gets, or a file never
// written.
bool SaysNothing(const QString& Text)
{
    const QStringList lines = Text.split(u'\n');
    return std::all_of(lines.cbegin(), lines.cend(), [](const QString& Line) {
        const QString text = Line.trimmed();
        return text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#');
    });
}

// Text without one section of ours is no settings file (bytes damaged on the disk, another
// program's file): it would give nothing but defaults, and a save would keep its lines
// around the new keys for ever.
bool IsForeignSettingsFile(const IniFile& Ini)
{
    if (Ini.status() != IniFile::Status::Loaded || SaysNothing(Ini.text()))
        return false;
    const QStringList sections = Ini.sections();
    return std::none_of(sections.cbegin(), sections.cend(), IsOwnSection);
}

struct TSetAside {
    bool Foreign = false;
    QString KeptAs; // where the foreign file went; empty when it could not be moved
};

// Moves a foreign settings file out of the way under the first free name of
// "TarnwellQuillmark.ini.damaged", ".damaged.2", ...: it may be all the user has of the
// settings, so it is never overwritten (QFile::rename refuses an existing target).
TSetAside SetAsideForeignSettings(const IniFile& Ini)
{
    if (!IsForeignSettingsFile(Ini))
        return {};
    const QString path = Ini.path();
    for (int number = 1; number <= 100; ++number) {
        const QString kept =
            path + ".damaged" + (number > 1 ? "." + QString::number(number) : QString());
        const QFileInfo target(kept);
        if (target.exists() || target.isSymLink())
            continue;
        if (QFile::rename(path, kept))
            return {true, kept};
        break;
    }
    return {true, QString()};
}

void ReportForeignSettings(const TSetAside& SetAside)
{
    const QString start = TranslateText("PROGRAM_NAME could not understand its settings file, so "
                                        "it has started with its default settings.");
    if (!SetAside.KeptAs.isEmpty()) {
        ShowMessageDialog(start + "\r\n\r\n" + TranslateText("The file has been kept as:") +
                              "\r\n" + QDir::toNativeSeparators(SetAside.KeptAs) + "\r\n\r\n" +
                              TranslateText("Please check your details and choices in Options "
                                            "on the Tools menu."),
                          miWarning, mbOK);
        return;
    }
    ShowMessageDialog(start + "\r\n\r\n" +
                          TranslateText("The file below could not be renamed, so it has been left "
                                        "as it is, and your settings will not be saved until it "
                                        "is moved or deleted:") +
                          "\r\n" + QDir::toNativeSeparators(SettingsFileName()),
                      miWarning, mbOK);
}

// Every setting into the settings file, keeping the lines it does not own.
bool WriteSettingsFile(const TSettings& Settings, QString* Error)
{
    IniFile ini(SettingsFileName());
    for (const TSettingKey& key : SettingsTable())
        WriteKey(ini, key, Settings);
    return SavePrivately(ini, Error);
}

QString Joined(QString First, std::initializer_list<QString> Rest)
{
    for (const QString& part : Rest) {
        if (!part.isEmpty())
            First += ", " + part;
    }
    return First;
}
} // namespace

QString SettingsFileName()
{
    return SettingsFolder + SettingsName;
}

bool LoadSettings(TSettings& Settings, const QLocale& System)
{
    TakeOverOlderSettings();
    // A foreign file read as it was gives every default, as no file would.
    const IniFile ini(SettingsFileName());
    const TSetAside setAside = SetAsideForeignSettings(ini);
    for (const TSettingKey& key : SettingsTable())
        ReadKey(ini, key, System, Settings);
    LoadLineFiles(Settings);
    if (Settings.SampleOrdersCheckbox) {
        Settings.ShowCompletedOrders = true;
        Settings.ShowCancelledOrders = true;
    }
    // A foreign file that could not be moved away counts as unreadable: never saved over.
    const bool readable = ini.status() != IniFile::Status::Unreadable &&
                          !(setAside.Foreign && setAside.KeptAs.isEmpty());
    Settings.SettingsFileUnreadable = !readable;
    // From an unreadable file UsingNewPOIniFile is only its default: moving would
    // overwrite the numbering file with the first numbers.
    if (readable && !Settings.UsingNewPOIniFile)
        MoveNumberSeries(ini, Settings);
    if (setAside.Foreign) {
        // At once, so that the start finds a settings file, as it did, and does not ask
        // again as for a lost one; a failure is told by the next save.
        if (readable)
            WriteSettingsFile(Settings, nullptr);
        // A file left in place is found again by a later load of this run: told once, and
        // the refusal to save over it would only repeat this.
        if (readable || !Settings.SettingsSaveRefusalShown)
            ReportForeignSettings(setAside);
        if (!readable)
            Settings.SettingsSaveRefusalShown = true;
    }
    return readable;
}

bool SaveSettings(TSettings& Settings)
{
    if (Settings.SettingsFileUnreadable) {
        // The members hold defaults: saving them would replace the user's settings, even
        // when the file has become readable again since.
        if (!Settings.SettingsSaveRefusalShown)
            ShowMessageBox(TranslateText("Unable to write to ") + SettingsFileName() + "\n\n" +
                           TranslateText("The settings file could not be read when PROGRAM_NAME "
                                         "started, so it is not overwritten."));
        Settings.SettingsSaveRefusalShown = true;
        return false;
    }
    QString error;
    const bool saved = WriteSettingsFile(Settings, &error);
    // The line files are separate: the lists are kept even when the settings file is not.
    SaveLineFiles(Settings);
    if (!saved) {
        ShowMessageBox(TranslateText("Unable to write to ") + SettingsFileName() + "\n\n" + error);
        return false;
    }
    return true;
}

void RemoveUnfinishedSettingsSaves()
{
    // QSaveFile writes beside its target under the target's name, "." and six random
    // letters, when the file system cannot make an unnamed temporary file.
    static const QRegularExpression temporary("^" + QRegularExpression::escape(SettingsName) +
                                              "\\.[A-Za-z]{6}$");
    static const QRegularExpression word("^([a-z]{6}|[A-Z][a-z]{5}|[A-Z]{6})$");
    // A save in progress (a second instance started with "IGNORE") is seconds old.
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QFileInfoList files =
        QDir(SettingsFolder)
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!temporary.match(name).hasMatch() ||
            word.match(name.mid(SettingsName.size() + 1)).hasMatch())
            continue;
        if (file.ownerId() == ::geteuid() && file.lastModified() < settled)
            QFile::remove(file.absoluteFilePath());
    }
}

bool CanWriteUserProfile()
{
    IniFile probe(SettingsFolder + ProbeName);
    probe.writeString("Test", "Test", "Test");
    return probe.save();
}

bool IsEmailAccountConfigured(const TSettings& Settings, int Account)
{
    struct TAccount {
        QString TSettings::*Server;
        int TSettings::*Port;
        QString TSettings::*Email;
        QString TSettings::*Name;
    };
    static constexpr TAccount Accounts[] = {
        {&TSettings::SMTPServer1, &TSettings::SMTPPort1, &TSettings::YourEmail1,
         &TSettings::UserName1},
        {&TSettings::SMTPServer2, &TSettings::SMTPPort2, &TSettings::YourEmail2,
         &TSettings::UserName2},
        {&TSettings::SMTPServer3, &TSettings::SMTPPort3, &TSettings::YourEmail3,
         &TSettings::UserName3},
    };
    if (Account < 1 || Account > 3)
        return false;
    const TAccount& account = Accounts[Account - 1];
    return !(Settings.*account.Server).isEmpty() && Settings.*account.Port >= 0 &&
           !(Settings.*account.Email).isEmpty() && !(Settings.*account.Name).isEmpty();
}

void GenerateDefaultClassicReportHeaders(TSettings& Settings)
{
    const TSettings& s = Settings;
    Settings.ClassicHeaderMiddle = {
        s.OrderPrintoutCompanyName,
        Joined(s.CompanyAddress1, {s.CompanyAddress2, s.CompanyAddress3}),
        Joined(s.CompanyCity, {s.CompanyRegion, s.CompanyPostcode, s.CompanyCountry}),
    };
    QStringList left{TranslateText("Main Office:"), TranslateText("Tel: ") + s.CompanyTel};
    if (!s.CompanyFax.isEmpty())
        left << TranslateText("Fax: ") + s.CompanyFax;
    if (!s.CompanyEmail.isEmpty())
        left << TranslateText("Email: ") + s.CompanyEmail;
    if (!s.CompanyWeb.isEmpty())
        left << TranslateText("Web: ") + s.CompanyWeb;
    Settings.ClassicHeaderLeft = left;
    Settings.ClassicHeaderRight.clear();
    Settings.GeneratedDefaultClassicTemplateHeaders = true;
    SaveSettings(Settings);
}

void RunOneTimeJob(TSettings& Settings, bool TSettings::*Flag, bool FlagValueWhenDone,
                   const std::function<void()>& Job)
{
    const auto markDone = [&] {
        Settings.*Flag = FlagValueWhenDone;
        SaveSettings(Settings);
    };
    // A flag that cannot be recorded (a file that could not be read may say the job is
    // done; one that cannot be written forgets it) would run the job at every start.
    if (!SaveSettings(Settings))
        return;
    try {
        Job();
    } catch (...) {
        markDone();
        throw;
    }
    markDone();
}
