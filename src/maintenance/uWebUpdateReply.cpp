/*
 * Turns the text an update server sends back into a TWebUpdateServerInformation, and prepares what
 * is sent to it. ParseServerReply cuts the reply into lines, settles the protocol version first
 * and then passes the detail lines to a table of keys, in which each entry knows how to store its
 * own value. A value that cannot be stored ends the parse at once, so Info may then be partly
 * filled. BuildRequestForm gathers the request's fields, and UpdateFileNameOf derives a local file
 * name from the update's address.
 */
#include "uWebUpdateReply.h"

#include "core/FmxUtils.h"
#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "QuillmarkVersion.h"
#include "TranslationDictionary.h"

#include <cmath>
#include <functional>
#include <optional>
#include <QLocale>
#include <QUrl>

namespace {

const char DetailsStart[] = "[WebUpdateServerDetails]";
const char DetailsEnd[] = "[EndWebUpdateServerDetails]";
const char UrlsStart[] = "[WebUpdateInfoURLs]";
const char UrlsEnd[] = "[EndWebUpdateInfoURLs]";
const char ServerVersionKey[] = "WebUpdateServerVersion=";
const char SupportedServerVersion[] = "1.0.0";
constexpr int MaxCloseDelay = 30000;

// A number as the server writes it, with "." or "," before the decimals (empty is 0),
// rounded half away from zero.
std::optional<qint64> ReplyNumber(const QString& Text)
{
    std::optional<double> value = TextToFloat(Text, ".");
    if (!value)
        value = TextToFloat(Text, ",");
    // llround needs a result that fits 64 bits; the limit lies just below 2^63, about 9.22e18.
    // "2.5" gives 3 and "-2,5" gives -3.
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 9.2e18)
        return std::nullopt;
    return std::llround(*value);
}

// The key includes its "=", which keeps "UpdateVersion=" from matching a line that begins
// "UpdateVersionChanges=". Store returns false when the value cannot be read.
struct TReplyField {
    const char* Key;
    std::function<bool(TWebUpdateServerInformation&, const QString&)> Store;
};

auto Text(QString TWebUpdateServerInformation::*Member)
{
    return [Member](TWebUpdateServerInformation& Info, const QString& Value) {
        Info.*Member = Value;
        return true;
    };
}

// Wraps Store so that it runs for a readable number; otherwise the field keeps its earlier value
// and false makes ParseServerReply answer Malformed.
auto Number(std::function<void(TWebUpdateServerInformation&, qint64)> Store)
{
    return [Store](TWebUpdateServerInformation& Info, const QString& Value) {
        const std::optional<qint64> number = ReplyNumber(Value);
        if (number)
            Store(Info, *number);
        return number.has_value();
    };
}

// A number that does not round to 0 sets the flag, so "1" and "-1" are true while "0", "0.4" and
// an empty value are false.
auto Flag(bool TWebUpdateServerInformation::*Member)
{
    return Number(
        [Member](TWebUpdateServerInformation& Info, qint64 Value) { Info.*Member = Value != 0; });
}

// The keys in the order a line is tested against them; the first one it starts with wins.
const std::vector<TReplyField>& ReplyFields()
{
    using I = TWebUpdateServerInformation;
    static const std::vector<TReplyField> fields = {
        {"UpdateAllowed=", Flag(&I::UpdateAllowed)},
        {"ForceUpdate=", Flag(&I::ForceUpdate)},
        {"UpdateVersion=", Text(&I::UpdateVersion)},
        {"UpdateBuild=", Text(&I::UpdateBuild)},
        {"UpdateDate=", Text(&I::UpdateDate)},
        {"UpdateURL=", Text(&I::UpdateURL)},
        {"UpdateInfoMessage=", Text(&I::UpdateInfoMessage)},
        {"UpdateVersionChanges=", Text(&I::UpdateVersionChanges)},
        {"UpdateFileSize=", Number([](I& Info, qint64 Value) { Info.UpdateFileSize = Value; })},
        {"UpdateFileCRC32=",
         Number([](I& Info, qint64 Value) { Info.UpdateFileCRC32 = quint32(Value); })},
        {"ErrorOccurred=", Flag(&I::ErrorOccurred)},
        {"WebUpdateCloseDelay=", Number([](I& Info, qint64 Value) {
             // 45000 is stored as 30000, and -5 as 0.
             Info.WebUpdateCloseDelay = int(std::clamp<qint64>(Value, 0, MaxCloseDelay));
         })},
    };
    return fields;
}

QStringList ReplyLines(QString Reply)
{
    while (Reply.startsWith("\r\n"))
        Reply.remove(0, 2);
    QStringList lines = Reply.split("\r\n");
    for (QString& line : lines) {
        // Lines end at "\r\n"; a lone "\r" or "\n" inside one is removed, which joins the text on
        // both sides: "a\nb" becomes "ab".
        line.remove('\r');
        line.remove('\n');
    }
    return lines;
}

// The first line from From on that is End, or the number of lines.
qsizetype SectionEnd(const QStringList& Lines, qsizetype From, const char* End)
{
    const qsizetype end = Lines.indexOf(End, From);
    // Without an end marker the section runs to the last line, so a reply cut short is still read.
    return end < 0 ? Lines.size() : end;
}

QString ProcessingErrorText()
{
    return TranslateText(
        "An error occurred while processing the Web Update information from the Server.");
}

QString DefaultAccountEmail(const TSettings& Settings)
{
    // The first account flagged as default wins; with none flagged the address is empty.
    if (Settings.AccountAsDefault1)
        return Settings.YourEmail1;
    if (Settings.AccountAsDefault2)
        return Settings.YourEmail2;
    if (Settings.AccountAsDefault3)
        return Settings.YourEmail3;
    return {};
}

QString SystemLanguageName()
{
    const QLocale locale = QLocale::system();
    QString name = QLocale::languageToString(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        name += " (" + QLocale::territoryToString(locale.territory()) + ")";
    return name;
}

bool ActivitiesUsedLately(const TActivityList* Activities)
{
    if (!Activities)
        return false;
    // Dates count in days, so this is seven days back to the same time of day.
    const TDateTime weekAgo = Now() - 7;
    return std::any_of(Activities->cbegin(), Activities->cend(), [weekAgo](const auto& Activity) {
        return Activity && Activity->AllocatedDate > weekAgo;
    });
}

} // namespace

TReplyVerdict ParseServerReply(const QString& Reply, TWebUpdateServerInformation& Info,
                               QString& ErrorText)
{
    QStringList lines = ReplyLines(Reply);
    const qsizetype start = lines.indexOf(DetailsStart);
    if (start < 0) {
        ErrorText = ProcessingErrorText();
        return TReplyVerdict::Rejected;
    }
    // Whatever came before the marker is dropped, so the searches below cannot match it.
    lines = lines.mid(start);

    // The version is looked for in all remaining lines, and before the fields are read, so that
    // nothing of another protocol's details is stored. Text ahead of the key on its line is
    // ignored.
    const auto versionLine = std::find_if(lines.cbegin(), lines.cend(), [](const QString& Line) {
        return Line.contains(ServerVersionKey);
    });
    if (versionLine != lines.cend()) {
        const qsizetype at = versionLine->indexOf(ServerVersionKey);
        Info.ServerVersion = versionLine->mid(at + qsizetype(strlen(ServerVersionKey)));
    }
    // ERROR is tested ahead of the version comparison; otherwise the user would be told to upgrade
    // when the server had reported an error.
    if (versionLine == lines.cend() || Info.ServerVersion == "ERROR") {
        ErrorText = ProcessingErrorText();
        return TReplyVerdict::Rejected;
    }
    if (Info.ServerVersion != SupportedServerVersion) {
        ErrorText = TranslateText("The Web Update Server Information is not compatible with "
                                  "this version of PROGRAM_NAME.  Please upgrade to a newer "
                                  "version to regain access to Web Update.");
        return TReplyVerdict::Rejected;
    }

    const qsizetype detailsEnd = SectionEnd(lines, 0, DetailsEnd);
    for (qsizetype i = 0; i < detailsEnd; ++i) {
        const QString& line = lines.at(i);
        for (const TReplyField& field : ReplyFields()) {
            // Lines that begin with no known key, the section marker among them, are passed over.
            // When a key comes twice, the later line wins.
            if (!line.startsWith(field.Key))
                continue;
            if (!field.Store(Info, line.mid(qsizetype(strlen(field.Key)))))
                return TReplyVerdict::Malformed;
            break;
        }
    }

    const qsizetype urls = lines.indexOf(UrlsStart);
    // The section is optional. Its lines are added to InfoURLs, so an Info used before would keep
    // its old ones.
    if (urls >= 0) {
        const qsizetype urlsEnd = SectionEnd(lines, urls, UrlsEnd);
        for (qsizetype i = urls + 1; i < urlsEnd; ++i)
            if (lines.at(i).contains("http://"))
                Info.InfoURLs << lines.at(i);
    }
    return TReplyVerdict::Accepted;
}

QString ReplacePercentSigns(const QString& Text)
{
    return QString(Text).replace('%', '_');
}

std::vector<std::pair<QString, QString>> BuildRequestForm(const TSettings& Settings,
                                                          const TActivityList* Activities)
{
    const int language = TranslationLanguage();
    const QString languageName = TranslationDictionaryInUse().LanguageName(language);
    std::vector<std::pair<QString, QString>> form = {
        {"WebUpdateClientVersion", WebUpdateClientVersion},
        {"ProgramType", ReplaceProductTerms("PROGRAM_NAME")},
        {"ProgramVersion", QString::fromLatin1(ProgramVersion)},
        {"ProgramBuild", QString::fromLatin1(ProgramBuild)},
        {"ProgramSpecialBuildID", QString()},
        {"ProgramDate", ProgramReleaseDate},
    };
    // These values go through ReplacePercentSigns, so a company "50% Off" is sent as "50_ Off";
    // the program's own fields above go out as they are. A language without a name is sent with
    // the code "-1".
    const std::vector<std::pair<QString, QString>> userFields = {
        {"UserName", Settings.YourName},
        {"UserCompany", Settings.YourCompany},
        {"UserEmail", DefaultAccountEmail(Settings)},
        {"UserLanguage", SystemLanguageName()},
        {"MultilizerLanguage", languageName},
        {"MultilizerLanguageCode", languageName.isEmpty() ? "-1" : QString::number(language)},
        {"QuickBooksEnabled", "No"},
        {"ActivitiesUsed", ActivitiesUsedLately(Activities) ? "Yes" : "No"},
        {"UnusedPaddingField", "UnusedPaddingField"},
    };
    for (const auto& [name, value] : userFields)
        form.emplace_back(name, ReplacePercentSigns(value));
    return form;
}

QString UpdateFileNameOf(const QUrl& Url)
{
    // Split before decoding, so an encoded "/" stays inside the name (and is replaced).
    const QString segment = Url.path(QUrl::FullyEncoded).section('/', -1);
    // Decoding turns "Setup%20New.exe" into "Setup New.exe" and can also produce "." or "..",
    // which name folders, so the test comes after it. An empty result makes DownloadUpdate stop
    // with an error.
    QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    name = MakeFileNameSafe(name);
    for (QChar& character : name)
        if (character.category() == QChar::Other_Control)
            character = '-';
    return name;
}

QString WebUpdateUserAgent()
{
    return ReplaceProductTerms("PROGRAM_NAME ") + QString::fromLatin1(ProgramVersion) + " Build " +
           QString::fromLatin1(ProgramBuild);
}
