#include "uCsvImportValues.h"

#include "core/FmxUtils.h"
#include "core/uNumberText.h"
#include "data/uStoreSupport.h"
#include "platform/Clock.h"
#include "platform/DateTimeUtils.h"

#include <QDateTime>
#include <QStringList>

namespace {

using TDateOrder = TCsvValueFormat::TDateOrder;

bool IsPrice(const QString& Column)
{
    return Column == u"Price" || Column == u"Price2" || Column == u"Price3";
}

TCsvColumnValue Unfit(const QString& Column, const QString& What, const QString& Text)
{
    return {std::nullopt, QStringLiteral("%1 holds %2, not \"%3\".").arg(Column, What, Text)};
}

// A whole number of at most MaxDigits digits and nothing else; -1 otherwise.
int Digits(const QString& Text, int MaxDigits)
{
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

// A year of one or two digits falls within 50 years before the current one or 49 after it.
int FullYear(const QString& Text)
{
    const int year = Digits(Text, 4);
    if (year < 0 || Text.size() == 3)
        return -1;
    if (Text.size() == 4)
        return year;
    const int pivot = Clock::CurrentDateTime().date().year() - 50;
    const int inCentury = pivot - pivot % 100 + year;
    return inCentury < pivot ? inCentury + 100 : inCentury;
}

// The day count of a date whose three numbers stand in Format's order; nullopt when it is
// no such date.
std::optional<TDateTime> DatePart(const QString& Text, const TCsvValueFormat& Format)
{
    const QStringList parts = Text.split(Format.DateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    const auto [yearAt, monthAt, dayAt] =
        Format.DateOrder == TDateOrder::DayMonthYear   ? std::tuple{2, 1, 0}
        : Format.DateOrder == TDateOrder::MonthDayYear ? std::tuple{2, 0, 1}
                                                       : std::tuple{0, 1, 2};
    const int year = FullYear(parts[yearAt]);
    const int month = Digits(parts[monthAt], 2);
    const int day = Digits(parts[dayAt], 2);
    if (year < 1 || month < 1 || day < 1 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

// The fraction of a day of "h:nn" or "h:nn:ss", with "AM" or "PM" after it or not;
// nullopt when it is no such time.
std::optional<TDateTime> TimePart(QString Text)
{
    int offset = -1; // hours to add: -1 without AM or PM
    for (const auto& [suffix, hours] : {std::pair{u"am", 0}, std::pair{u"pm", 12}}) {
        if (Text.endsWith(suffix, Qt::CaseInsensitive)) {
            Text = Text.chopped(2).trimmed();
            offset = hours;
        }
    }
    const QStringList parts = Text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int hour = Digits(parts[0], 2);
    const int minute = Digits(parts[1], 2);
    const int second = parts.size() == 3 ? Digits(parts[2], 2) : 0;
    if (offset >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + offset;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

TDateTime DateTimeValue(const QString& Text, const TCsvValueFormat& Format)
{
    const QString text = Text.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    const std::optional<TDateTime> date = DatePart(text.left(blank), Format);
    const std::optional<TDateTime> time = blank < 0 ? 0.0 : TimePart(text.mid(blank + 1).trimmed());
    if (!date || !time)
        return 0;
    // Before the base date the time still counts away from it.
    return *date < 0 ? *date - *time : *date + *time;
}

TCsvColumnValue TextValue(const Schema::TColumn& Column, const QString& Text)
{
    QString text = Text;
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    if (Column.Kind == Schema::TColumnKind::Text && text.size() > Column.Width)
        return {std::nullopt,
                QStringLiteral("%1 holds at most %2 characters, not the %3 of \"%4\".")
                    .arg(Column.Name)
                    .arg(Column.Width)
                    .arg(text.size())
                    .arg(text)};
    return {Store::WholeText(text), QString()};
}

TCsvColumnValue PriceValue(const QString& Text, const TCsvValueFormat& Format)
{
    const QString separator(Format.DecimalSeparator);
    return {TextToFloat(KeepDigitsAndDecimal(Text, separator), separator).value_or(0), QString()};
}

TCsvColumnValue NumberValue(const Schema::TColumn& Column, const QString& Text,
                            const TCsvValueFormat& Format)
{
    const std::optional<double> number = TextToFloat(Text, QString(Format.DecimalSeparator));
    if (!number)
        return Unfit(Column.Name, QStringLiteral("a number"), Text);
    return {*number, QString()};
}

TCsvColumnValue WholeNumberValue(const Schema::TColumn& Column, const QString& Text)
{
    bool ok = false;
    const int number = Text.trimmed().toInt(&ok);
    if (!ok)
        return Unfit(Column.Name, QStringLiteral("a whole number"), Text);
    return {number, QString()};
}

TCsvColumnValue YesNoValue(const Schema::TColumn& Column, const QString& Text)
{
    const QString text = Text.trimmed().toLower();
    if (text == u"yes" || text == u"true" || text == u"1" || text == u"-1")
        return {1, QString()};
    if (text == u"no" || text == u"false" || text == u"0")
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
    if (Column.Kind == TColumnKind::Double && IsPrice(Column.Name))
        return PriceValue(Text, Format);
    if (Text.trimmed().isEmpty())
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
