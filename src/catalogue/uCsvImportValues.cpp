/*
 * Converts the text of one imported field into the value its column takes, or into a sentence
 * saying what the column holds and what was found instead. CsvColumnValue is the way in: it picks
 * a converter by the column's kind, and for a price by its name as well. Dates and times are cut
 * into pieces, read as bare digits and joined into one day count. No state is kept between calls,
 * but a year of one or two digits depends on the current date.
 */
#include "uCsvImportValues.h"

#include "core/uNumberText.h"
#include "data/uStoreSupport.h"
#include "platform/Clock.h"
#include "platform/DateTimeUtils.h"

#include <algorithm>
#include <array>
#include <QDateTime>

namespace {

using TDateOrder = TCsvValueFormat::TDateOrder;

// The match is exact, case included. A Double column with another name is read by NumberValue, and
// when blank gets no 0.
bool IsPrice(const QString& Column)
{
    return Column == u"Price" || Column == u"Price2" || Column == u"Price3";
}

// The three texts go in with a single arg call, so a "%1" inside the file's own text is not filled
// in as a placeholder.
TCsvColumnValue Unfit(const QString& Column, const QString& What, const QString& Text)
{
    return {std::nullopt, QStringLiteral("%1 holds %2, not \"%3\".").arg(Column, What, Text)};
}

// A whole number of at most MaxDigits digits and nothing else; -1 otherwise.
int Digits(QStringView Text, int MaxDigits)
{
    // The length limit also keeps value from overflowing; callers pass 2 or 4.
    if (Text.isEmpty() || Text.size() > MaxDigits)
        return -1;
    int value = 0;
    for (const QChar c : Text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Text cut at Separator into Parts; the number of pieces, or more than Parts holds when
// there are more.
template <std::size_t N>
std::size_t Pieces(QStringView Text, QChar Separator, std::array<QStringView, N>& Parts)
{
    // Adjacent separators give empty pieces and an empty Text gives one, so callers must check the
    // count. With room for three, "1/2/3/4" returns 4.
    std::size_t count = 0;
    for (qsizetype start = 0;;) {
        if (count == N)
            return N + 1;
        const qsizetype end = Text.indexOf(Separator, start);
        Parts[count++] = Text.mid(start, end < 0 ? -1 : end - start);
        if (end < 0)
            return count;
        start = end + 1;
    }
}

// A year of one or two digits falls within 50 years before the current one or 49 after it.
int FullYear(QStringView Text)
{
    const int year = Digits(Text, 4);
    // Three digits are neither a short year nor a full one.
    if (year < 0 || Text.size() == 3)
        return -1;
    if (Text.size() == 4)
        return year;
    // With 2024 as the current year the pivot is 1974: "80" gives 1980, while "30" first gives
    // 1930, before the pivot, and so becomes 2030.
    const int pivot = Clock::CurrentDateTime().date().year() - 50;
    const int inCentury = pivot - pivot % 100 + year;
    return inCentury < pivot ? inCentury + 100 : inCentury;
}

// The day count of a date whose three numbers stand in Format's order; nullopt when it is
// no such date.
std::optional<TDateTime> DatePart(QStringView Text, const TCsvValueFormat& Format)
{
    std::array<QStringView, 3> parts;
    if (Pieces(Text, Format.DateSeparator, parts) != 3)
        return std::nullopt;
    // Where year, month and day stand among the pieces: "3/4/24" is 3 April in day-month order and
    // 4 March in month-day order.
    const auto [yearAt, monthAt, dayAt] =
        Format.DateOrder == TDateOrder::DayMonthYear   ? std::tuple{2, 1, 0}
        : Format.DateOrder == TDateOrder::MonthDayYear ? std::tuple{2, 0, 1}
                                                       : std::tuple{0, 1, 2};
    const int year = FullYear(parts[yearAt]);
    const int month = Digits(parts[monthAt], 2);
    const int day = Digits(parts[dayAt], 2);
    // The tests below 1 also catch the -1 of Digits, which QDate would accept as a year. isValid
    // then refuses days such as 31 April.
    if (year < 1 || month < 1 || day < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

// The fraction of a day of "h:nn" or "h:nn:ss", with "AM" or "PM" after it or not;
// nullopt when it is no such time.
std::optional<TDateTime> TimePart(QStringView Text)
{
    int offset = -1; // hours to add: -1 without AM or PM
    for (const auto& [suffix, hours] : {std::pair{u"am", 0}, std::pair{u"pm", 12}}) {
        if (Text.endsWith(suffix, Qt::CaseInsensitive)) {
            Text = Text.chopped(2).trimmed();
            offset = hours;
        }
    }
    std::array<QStringView, 3> parts;
    const std::size_t count = Pieces(Text, u':', parts);
    if (count < 2 || count > 3)
        return std::nullopt;
    int hour = Digits(parts[0], 2);
    const int minute = Digits(parts[1], 2);
    const int second = count == 3 ? Digits(parts[2], 2) : 0;
    if (offset >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the offset is added: 12 AM is hour 0, 12 PM is 12
        // and 3 PM is 15.
        hour = hour % 12 + offset;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // 6:00 gives 0.25.
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

// Text that is no date, blank included, gives 0 and no message, as does a good date followed by an
// unreadable time. A date two days before the base date at 6:00 gives -2.25.
TDateTime DateTimeValue(const QString& Text, const TCsvValueFormat& Format)
{
    const QStringView text = QStringView(Text).trimmed();
    // Only the first blank divides date from time, so the one in "3:15 PM" stays with the time.
    const qsizetype blank = text.indexOf(u' ');
    const std::optional<TDateTime> date = DatePart(blank < 0 ? text : text.left(blank), Format);
    const std::optional<TDateTime> time = blank < 0 ? 0.0 : TimePart(text.mid(blank + 1).trimmed());
    if (!date || !time)
        return 0;
    // Before the base date the time still counts away from it.
    return *date < 0 ? *date - *time : *date + *time;
}

TCsvColumnValue TextValue(const Schema::TColumn& Column, const QString& Text)
{
    QString text = Store::WholeText(Text);
    // Each break character becomes its own blank, so the LF CR joining a field's lines leaves two.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'\n' || c == u'\r'; }))
        text.replace(u'\n', u' ').replace(u'\r', u' ');
    // A text that is too long is refused, not cut; a memo has no limit here. The text is filled in
    // last, so percent signs in it are left alone.
    if (Column.Kind == Schema::TColumnKind::Text && text.size() > Column.Width)
        return {std::nullopt,
                QStringLiteral("%1 holds at most %2 characters, not the %3 of \"%4\".")
                    .arg(Column.Name)
                    .arg(Column.Width)
                    .arg(text.size())
                    .arg(text)};
    return {text, QString()};
}

// A price as the firm writes amounts, its sign and a currency sign included; a text with no
// digit at all ("n/a", "-") is no price, 0.
TCsvColumnValue PriceValue(const Schema::TColumn& Column, const QString& Text,
                           const TCsvValueFormat& Format)
{
    // Blank text ends here too, as 0.
    if (std::none_of(Text.cbegin(), Text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {0.0, QString()};
    const NumberSeparators separators{Format.DecimalSeparator, Format.ThousandSeparator};
    const std::optional<double> price = ReadAmount(Text, separators, Format.CurrencySymbols);
    if (!price) {
        // The sample amount is built from the separators in use, so the message shows the form
        // expected of this file.
        const QString example = "4" + TypableThousandSeparator(QString(separators.thousands)) +
                                "500" + separators.decimal + "99";
        return Unfit(Column.Name, QStringLiteral("an amount written as %1").arg(example), Text);
    }
    return {*price, QString()};
}

TCsvColumnValue NumberValue(const Schema::TColumn& Column, const QString& Text,
                            const TCsvValueFormat& Format)
{
    // Unlike for a price, neither the thousand separator nor the currency symbols are handed on.
    const std::optional<double> number = TextToFloat(Text, QString(Format.DecimalSeparator));
    if (!number)
        return Unfit(Column.Name, QStringLiteral("a number"), Text);
    return {*number, QString()};
}

TCsvColumnValue WholeNumberValue(const Schema::TColumn& Column, const QString& Text)
{
    bool ok = false;
    // toInt also fails on a decimal part, a thousand separator or a number beyond the range of
    // int.
    const int number = QStringView(Text).trimmed().toInt(&ok);
    if (!ok)
        return Unfit(Column.Name, QStringLiteral("a whole number"), Text);
    return {number, QString()};
}

TCsvColumnValue YesNoValue(const Schema::TColumn& Column, const QString& Text)
{
    const QStringView text = QStringView(Text).trimmed();
    const auto isAny = [&](std::initializer_list<QStringView> Words) {
        return std::any_of(Words.begin(), Words.end(), [&](QStringView Word) {
            return text.compare(Word, Qt::CaseInsensitive) == 0;
        });
    };
    // "-1" counts as yes but is returned as 1; other numbers, such as 2, are refused.
    if (isAny({u"yes", u"true", u"1", u"-1"}))
        return {1, QString()};
    if (isAny({u"no", u"false", u"0"}))
        return {0, QString()};
    return Unfit(Column.Name, QStringLiteral("yes or no"), Text);
}

} // namespace

TCsvColumnValue CsvColumnValue(const Schema::TColumn& Column, const QString& Text,
                               const TCsvValueFormat& Format)
{
    using Schema::TColumnKind;
    switch (Column.Kind) {
    case TColumnKind::Text:
    case TColumnKind::Memo:
        return TextValue(Column, Text);
    case TColumnKind::Date:
        return {DateTimeValue(Text, Format), QString()};
    default:
        break;
    }
    // This must precede the blank test, since a blank price is 0.
    if (Column.Kind == TColumnKind::Double && IsPrice(Column.Name))
        return PriceValue(Column, Text, Format);
    // Blank text gives the default result instead of a message, even for a kind the switch below
    // would refuse.
    if (QStringView(Text).trimmed().isEmpty())
        return {};
    switch (Column.Kind) {
    case TColumnKind::Double:
        return NumberValue(Column, Text, Format);
    case TColumnKind::Integer:
        return WholeNumberValue(Column, Text);
    case TColumnKind::YesNo:
        return YesNoValue(Column, Text);
    default:
        return {std::nullopt, QStringLiteral("%1 cannot be imported.").arg(Column.Name)};
    }
}
