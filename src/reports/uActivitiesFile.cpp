/*
 * Stores a list of activities as text, a version line and then one block of key=value lines for
 * each activity, and reads it back. The table StoredMembers drives both directions: ValueText
 * turns a member into text and SetMember turns text into a member, each choosing the conversion by
 * the member's type. Reading goes from bytes to lines, through the version check and into
 * ReadBlocks, while writing builds the whole text before handing it to WriteWholeFile. Separately,
 * a file can be copied aside under a free name, and a first sample activity can be made.
 */
#include "uActivitiesFile.h"

#include "core/uNumberText.h"
#include "core/uTranslate.h"
#include "TextFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLatin1String>
#include <QRegularExpression>
#include <QStringList>
#include <type_traits>
#include <variant>

namespace {

// NamesLaterVersion reads the digits at fixed places in this line, so a changed wording must keep
// them there.
const QLatin1String VersionLine("Version 1.0");
const QLatin1String StartLine("[StartActivity]");
const QLatin1String EndLine("[EndActivity]");
// Written the same on every platform; the reader also takes a lone CR or LF.
const QLatin1String LineEnd("\r\n");

// The variant's alternative carries the member's type to std::visit. A member of a further type
// needs an alternative here and a fitting branch in both ValueText and SetMember.
struct TStoredMember {
    using TMember = std::variant<bool TActivity::*, QString TActivity::*, TDateTime TActivity::*,
                                 int TActivity::*>;

    QLatin1String Key;
    TMember Member;
};

// The stored members in the file's order.
const std::array<TStoredMember, 15> StoredMembers = {{
    {QLatin1String("ActivityCompleted"), &TActivity::Completed},
    {QLatin1String("ActivitySubject"), &TActivity::Subject},
    {QLatin1String("ActivityAllocatedDate"), &TActivity::AllocatedDate},
    {QLatin1String("ActivityCompletedDate"), &TActivity::CompletedDate},
    {QLatin1String("ActivityDueDate"), &TActivity::DueDate},
    {QLatin1String("ActivityAllocatedBy"), &TActivity::AllocatedBy},
    {QLatin1String("ActivityAllocatedTo"), &TActivity::AllocatedTo},
    {QLatin1String("ActivityAlarmDate"), &TActivity::AlarmDate},
    {QLatin1String("ActivityAlarm"), &TActivity::Alarm},
    {QLatin1String("ActivityStatus"), &TActivity::Status},
    {QLatin1String("ActivityProgress"), &TActivity::Progress},
    {QLatin1String("ActivitySupplier"), &TActivity::Supplier},
    {QLatin1String("ActivityType"), &TActivity::Type},
    {QLatin1String("ActivityPriority"), &TActivity::Priority},
    {QLatin1String("ActivityDuration"), &TActivity::Duration},
}};

QString DateText(TDateTime Value, QChar DecimalSeparator)
{
    if (Value == 0)
        return QStringLiteral("0"); // never "-0"
    // QString::number writes a point whatever the locale, so the replacement is what brings in the
    // caller's separator: 46000.25 becomes "46000,25" with a comma. NumberOf reads back only a
    // point or a comma.
    return QString::number(Value, 'g', 15).replace(u'.', DecimalSeparator);
}

const QRegularExpression& LineBreaks()
{
    // The pair stands first, so CR LF counts as one break; otherwise each such line end would add
    // an empty line when splitting, or a second blank in SingleLine.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return breaks;
}

// A line break would end the value early, and what follows it could even read as a block
// of its own.
QString SingleLine(QString Text)
{
    return Text.replace(LineBreaks(), QStringLiteral(" "));
}

QString ValueText(const TActivity& Activity, const TStoredMember& Stored, QChar DecimalSeparator)
{
    return std::visit(
        [&](auto Member) -> QString {
            const auto& value = Activity.*Member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return value ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<T, int>)
                return QString::number(value);
            else if constexpr (std::is_same_v<T, TDateTime>)
                return DateText(value, DecimalSeparator);
            else
                return SingleLine(value);
        },
        Stored.Member);
}

// Files come from computers with either decimal separator.
std::optional<double> NumberOf(const QString& Value)
{
    // The comma is tried only after the point fails, so a text that reads both ways takes the
    // point's meaning.
    if (const auto number = TextToFloat(Value, QStringLiteral(".")))
        return number;
    return TextToFloat(Value, QStringLiteral(","));
}

// False when Value is not a number a numeric member can hold.
bool SetMember(TActivity& Activity, const TStoredMember& Stored, const QString& Value)
{
    return std::visit(
        [&](auto Member) {
            auto& field = Activity.*Member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, QString>) {
                // Text is taken as it stands, blanks and emptiness included, so a text member
                // never fails.
                field = Value;
                return true;
            } else {
                const std::optional<double> number = NumberOf(Value);
                if (!number)
                    return false;
                // Halves round away from zero: "2.5" gives 3 for an int, and "0.4" gives false for
                // a bool where "0.5" gives true.
                const double rounded = std::round(*number);
                if constexpr (std::is_same_v<T, bool>) {
                    field = rounded != 0;
                } else if constexpr (std::is_same_v<T, int>) {
                    // Checked while still a double, because casting a value outside int's range is
                    // undefined; 2147483648 is refused here.
                    if (rounded < std::numeric_limits<int>::min() ||
                        rounded > std::numeric_limits<int>::max())
                        return false;
                    field = static_cast<int>(rounded);
                } else {
                    // The unrounded number is kept, since the fraction of a date is its time of
                    // day.
                    field = *number;
                }
                return true;
            }
        },
        Stored.Member);
}

// The match is exact, case included. An unknown key gives null, which ReadBlocks passes over, so
// extra keys do no harm.
const TStoredMember* StoredMemberOf(QStringView Key)
{
    for (const TStoredMember& stored : StoredMembers)
        if (Key == stored.Key)
            return &stored;
    return nullptr;
}

// The 9th and 11th characters are the major and minor version; when either is no digit
// the line names no version and the file is read.
bool NamesLaterVersion(const QString& FirstLine)
{
    if (FirstLine.size() < 11)
        return false;
    const QChar major = FirstLine[8];
    const QChar minor = FirstLine[10];
    const auto digit = [](QChar Ch) {
        return Ch >= u'0' && Ch <= u'9';
    };
    if (!digit(major) || !digit(minor))
        return false;
    // "Version 1.0" passes, while "Version 1.1" and "Version 2.0" count as later.
    return major > u'1' || minor > u'0';
}

// Walks the lines after the version line. Only lines inside a "[StartActivity]" ...
// "[EndActivity]" block count, and only a line that starts with a key sets its member.
TActivitiesRead ReadBlocks(const QStringList& Lines)
{
    TActivitiesRead read;
    std::optional<TActivity> open;
    for (qsizetype i = 1; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        if (line == StartLine) {
            open.emplace(); // a start inside an open block drops the unfinished one
        } else if (line == EndLine) {
            // An end with no open block adds nothing. Only this line stores an activity, so a
            // block still open when the lines run out is dropped.
            if (open)
                read.Activities.push_back(std::make_shared<TActivity>(*open));
            open.reset();
        } else if (open) {
            // Split at the first "=", so the value may hold more of them: "ActivitySubject=a=b"
            // gives "a=b". A key repeated within a block overwrites the earlier value.
            const qsizetype equals = line.indexOf(u'=');
            const TStoredMember* stored =
                equals < 0 ? nullptr : StoredMemberOf(QStringView(line).left(equals));
            if (stored && !SetMember(*open, *stored, line.mid(equals + 1))) {
                read.Status = TActivitiesReadStatus::Unreadable;
                // The number counts from one, as an editor shows it. The line goes in last, so a
                // "%1" within it is not taken for a place to fill.
                read.Error = QStringLiteral("Line %1 holds no value that can be read: %2")
                                 .arg(i + 1)
                                 .arg(line);
                // Reading stops at the first bad value; the blocks completed before it stay in the
                // result beside the Unreadable status.
                return read;
            }
        }
    }
    return read;
}

} // namespace

TActivitiesRead ReadActivitiesFile(const QString& Path)
{
    const FileContents contents = ReadFileContents(Path);
    if (contents.status == FileContents::Status::Absent)
        return {TActivitiesReadStatus::Missing, {}, {}};
    if (contents.status == FileContents::Status::Unreadable)
        return {TActivitiesReadStatus::Unreadable,
                {},
                QStringLiteral("%1: %2").arg(Path, contents.error)};
    // An empty file is one empty line: no version, no blocks.
    const QStringList lines = DecodeText(contents.bytes).split(LineBreaks());
    // Checked before any block is read, so a later version's file yields its status and no
    // activities.
    if (NamesLaterVersion(lines.front()))
        return {TActivitiesReadStatus::LaterVersion, {}, {}};
    return ReadBlocks(lines);
}

// No entry of the list may be null, as each is dereferenced unchecked. An activity takes 17 lines,
// its 15 members between start and end, so two activities make 35 lines with the version line.
QByteArray ActivitiesFileText(const TActivityList& Activities, QChar DecimalSeparator)
{
    QString text = VersionLine + LineEnd;
    for (const auto& activity : Activities) {
        text += StartLine + LineEnd;
        for (const TStoredMember& stored : StoredMembers)
            text += stored.Key + u'=' + ValueText(*activity, stored, DecimalSeparator) + LineEnd;
        text += EndLine + LineEnd;
    }
    return text.toUtf8();
}

QString WriteActivitiesFile(const QString& Path, const TActivityList& Activities,
                            QChar DecimalSeparator)
{
    QString why;
    // An empty result means success; otherwise the text names the path and the reason.
    if (WriteWholeFile(Path, ActivitiesFileText(Activities, DecimalSeparator), &why))
        return {};
    return QStringLiteral("%1: %2").arg(Path, why);
}

// Copies the bytes undecoded, so the copy is exact even where the text could not be read as
// activities. The original stays in place. The result holds either the copy's path or the reason
// for failure.
TKeptActivitiesFile KeepActivitiesFileAside(const QString& Path)
{
    const FileContents contents = ReadFileContents(Path);
    if (contents.status == FileContents::Status::Absent)
        return {{}, QStringLiteral("%1: no such file").arg(Path)};
    if (contents.status == FileContents::Status::Unreadable)
        return {{}, QStringLiteral("%1: %2").arg(Path, contents.error)};

    const QFileInfo original(Path);
    // "plans.txt" is kept as "plans (kept).txt", then "plans (kept 2).txt"; a name without a
    // suffix gets no trailing dot.
    const QString suffix = original.suffix().isEmpty() ? QString() : "." + original.suffix();
    for (int number = 1;; ++number) {
        const QString kept = original.dir().filePath(
            original.completeBaseName() +
            (number == 1 ? QStringLiteral(" (kept)") : QStringLiteral(" (kept %1)").arg(number)) +
            suffix);
        QFile copy(kept);
        // NewOnly: a name taken since the look is never written over.
        if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Written bytes may still sit in Qt's buffer, so the flush is needed to notice a full
            // disk before success is reported.
            if (copy.write(contents.bytes) == contents.bytes.size() && copy.flush())
                return {kept, {}};
            // The reason is taken before remove, which can reset the file's error. The partial
            // copy is then deleted, so it cannot pass for a whole one.
            const QString reason = QStringLiteral("%1: %2").arg(kept, copy.errorString());
            copy.remove();
            return {{}, reason};
        }
        // A taken name leads on to the next number; any other failure must end the loop, or it
        // would run on forever. The link test is needed because exists() follows links and denies
        // one whose target is gone.
        const QFileInfo taken(kept);
        if (!taken.exists() && !taken.isSymLink())
            return {{}, QStringLiteral("%1: %2").arg(kept, copy.errorString())};
    }
}

TActivity StarterActivity(TDateTime Now, const QString& YourName)
{
    TActivity activity;
    activity.Subject = TranslateText(QStringLiteral("Email my colleagues about PROGRAM_NAME!"));
    activity.AllocatedDate = Now;
    activity.DueDate = Now + 7;
    activity.AllocatedBy = YourName;
    activity.AllocatedTo = YourName;
    // Dates count in days, so five minutes is 5/1440 of one.
    activity.AlarmDate = Now + 5.0 / (24 * 60);
    activity.Alarm = true;
    activity.Status = TranslateText(QStringLiteral("Not Started"));
    activity.Progress = 0;
    activity.Type = TranslateText(QStringLiteral("To-Do"));
    activity.Priority = TranslateText(QStringLiteral("Normal"));
    // Matches the seven days from AllocatedDate to DueDate above; change them together.
    activity.Duration = 7;
    return activity;
}
