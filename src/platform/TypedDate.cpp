#include "TypedDate.h"

#include <algorithm>
#include <array>
#include <QRegularExpression>
#include <vector>

namespace {

enum class Part { Day, Month, Year };

QString SwapRuns(const QString& Text, const QRegularExpressionMatch& First,
                 const QRegularExpressionMatch& Second)
{
    return Text.left(First.capturedStart()) + Second.captured() +
           Text.mid(First.capturedEnd(), Second.capturedStart() - First.capturedEnd()) +
           First.captured() + Text.mid(Second.capturedEnd());
}

// A format's text split into its fields ("dd", "MMMM", "yyyy"; "dddd" is the weekday) and
// the literal text between them, quoted or not ("年", " de ", ". ").
struct FormatPieces {
    std::vector<Part> Order;
    QString Literals;
};

FormatPieces SplitFormat(const QString& Format)
{
    FormatPieces pieces;
    const auto add = [&pieces](Part Found) {
        if (std::find(pieces.Order.begin(), pieces.Order.end(), Found) == pieces.Order.end())
            pieces.Order.push_back(Found);
    };
    bool quoted = false;
    for (qsizetype at = 0; at < Format.size();) {
        const QChar c = Format[at];
        if (c == '\'') {
            quoted = !quoted;
            ++at;
            continue;
        }
        qsizetype run = 1;
        while (!quoted && at + run < Format.size() && Format[at + run] == c)
            ++run;
        if (!quoted && c == 'd' && run <= 2)
            add(Part::Day);
        else if (!quoted && c == 'M')
            add(Part::Month);
        else if (!quoted && c == 'y')
            add(Part::Year);
        else if (quoted || (c != 'd'))
            pieces.Literals += Format.mid(at, run);
        at += run;
    }
    return pieces;
}

// What a date may be written with in a locale: its month names, the weekday names and the
// words of its formats (which are passed over), and the marks between the numbers.
struct Vocabulary {
    struct Name {
        QString Folded;
        int Month = 0; // 0: a word passed over
    };
    std::vector<Name> Names; // the longest first, so "juin" is not read as "jui"
    QString Marks = QStringLiteral("./-");
};

bool HasDigit(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar c) { return c.isDigit(); });
}

void AddName(Vocabulary& Words, const QString& Name, int Month)
{
    // A month written with its number ("3月") is read as the number and the format's word.
    if (Name.isEmpty() || HasDigit(Name))
        return;
    const QString folded = Name.toCaseFolded();
    Words.Names.push_back({folded, Month});
    if (folded.size() > 1 && folded.endsWith('.'))
        Words.Names.push_back({folded.chopped(1), Month});
}

void AddLiterals(Vocabulary& Words, const QString& Literals)
{
    static const QRegularExpression word("\\w+", QRegularExpression::UseUnicodePropertiesOption);
    for (const QRegularExpressionMatch& match : word.globalMatch(Literals))
        if (!HasDigit(match.captured()))
            AddName(Words, match.captured(), 0);
    for (const QChar c : Literals)
        if (!c.isLetterOrNumber() && !c.isSpace() && !Words.Marks.contains(c))
            Words.Marks += c;
}

Vocabulary LocaleVocabulary(const QLocale& Locale, const QString& ShortFormat,
                            const QString& LongFormat)
{
    Vocabulary words;
    for (const QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat}) {
        for (int month = 1; month <= 12; ++month) {
            AddName(words, Locale.monthName(month, form), month);
            AddName(words, Locale.standaloneMonthName(month, form), month);
        }
        for (int day = 1; day <= 7; ++day) {
            AddName(words, Locale.dayName(day, form), 0);
            AddName(words, Locale.standaloneDayName(day, form), 0);
        }
    }
    AddLiterals(words, SplitFormat(ShortFormat).Literals);
    AddLiterals(words, SplitFormat(LongFormat).Literals);
    std::stable_sort(words.Names.begin(), words.Names.end(), [](const auto& A, const auto& B) {
        return A.Folded.size() > B.Folded.size();
    });
    return words;
}

bool IsCasedLetter(QChar C)
{
    return C.isLower() || C.isUpper() || C.isTitleCase();
}

// Whether Name stands whole at At in Text: "mai" in "mai 2027", not in "maiden". Scripts
// without case write words without blanks between them ("4日木曜日").
bool NameAt(const QString& Text, qsizetype At, const QString& Name)
{
    if (!QStringView(Text).mid(At).startsWith(Name))
        return false;
    const qsizetype end = At + Name.size();
    return end == Text.size() || !IsCasedLetter(Text[end]) || !IsCasedLetter(Text[end - 1]);
}

struct Number {
    int Value = 0;
    qsizetype Digits = 0;
};

// The numbers and the month's name of Text, or nothing when it holds anything else.
struct DateWords {
    std::vector<Number> Numbers;
    std::vector<int> MonthNames;
};

std::optional<DateWords> SplitText(const QString& Text, const Vocabulary& Words)
{
    const QString folded = Text.toCaseFolded();
    DateWords found;
    for (qsizetype at = 0; at < folded.size();) {
        const QChar c = folded[at];
        if (c.isDigit()) {
            Number number;
            for (; at < folded.size() && folded[at].isDigit(); ++at, ++number.Digits)
                number.Value =
                    number.Digits < 4 ? number.Value * 10 + folded[at].digitValue() : number.Value;
            found.Numbers.push_back(number);
            continue;
        }
        if (c.isSpace() || Words.Marks.contains(c)) {
            ++at;
            continue;
        }
        const auto name = std::find_if(Words.Names.begin(), Words.Names.end(),
                                       [&](const auto& N) { return NameAt(folded, at, N.Folded); });
        if (name == Words.Names.end())
            return std::nullopt;
        if (name->Month != 0)
            found.MonthNames.push_back(name->Month);
        at += name->Folded.size();
    }
    return found;
}

// The year of two digits from 80 years before Today to 19 after.
int FullYear(const Number& Year, QDate Today)
{
    if (Year.Digits != 2)
        return Year.Value;
    const int earliest = Today.year() - 80;
    const int century = earliest - earliest % 100;
    const int year = century + Year.Value;
    return year < earliest ? year + 100 : year;
}

std::optional<QDate> DateOf(const std::array<Number, 3>& DayMonthYear, QDate Today)
{
    const auto& [day, month, year] = DayMonthYear;
    if (day.Digits > 2 || month.Digits > 2 || (year.Digits != 2 && year.Digits != 4))
        return std::nullopt;
    const QDate date(FullYear(year, Today), month.Value, day.Value);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> ReadNumbers(const std::vector<Number>& Numbers, const std::vector<Part>& Order,
                                 QDate Today)
{
    if (Numbers.size() != 3 || Order.size() != 3)
        return std::nullopt;
    std::array<Number, 3> parts;
    for (std::size_t i = 0; i < 3; ++i)
        parts[std::size_t(Order[i])] = Numbers[i];
    return DateOf(parts, Today);
}

// The day and the year beside a month's name: a number of more than two digits is the year,
// else they stand in the long format's order.
std::optional<QDate> ReadWithMonthName(const std::vector<Number>& Numbers, int Month,
                                       const std::vector<Part>& LongOrder, QDate Today)
{
    if (Numbers.size() != 2)
        return std::nullopt;
    const auto day = std::find(LongOrder.begin(), LongOrder.end(), Part::Day);
    const auto year = std::find(LongOrder.begin(), LongOrder.end(), Part::Year);
    bool yearFirst = year < day;
    if ((Numbers[0].Digits > 2) != (Numbers[1].Digits > 2))
        yearFirst = Numbers[0].Digits > 2;
    const Number month{Month, 1};
    return yearFirst ? DateOf({Numbers[1], month, Numbers[0]}, Today)
                     : DateOf({Numbers[0], month, Numbers[1]}, Today);
}

} // namespace

QString ShortDateFieldFormat(const QLocale& Locale, DayMonthOrder Order)
{
    static const QRegularExpression year("y+");
    static const QRegularExpression day("d+");
    static const QRegularExpression month("M+");
    QString format = Locale.dateFormat(QLocale::ShortFormat);
    format.replace(year, "yyyy");
    const QRegularExpressionMatch dayRun = day.match(format);
    const QRegularExpressionMatch monthRun = month.match(format);
    if (!dayRun.hasMatch() || !monthRun.hasMatch())
        return format;
    const bool monthFirst = monthRun.capturedStart() < dayRun.capturedStart();
    if (monthFirst == (Order == DayMonthOrder::MonthFirst))
        return format;
    return monthFirst ? SwapRuns(format, monthRun, dayRun) : SwapRuns(format, dayRun, monthRun);
}

DayMonthOrder LocaleDayMonthOrder(const QLocale& Locale)
{
    const std::vector<Part> order = SplitFormat(Locale.dateFormat(QLocale::ShortFormat)).Order;
    const auto day = std::find(order.begin(), order.end(), Part::Day);
    const auto month = std::find(order.begin(), order.end(), Part::Month);
    return month < day ? DayMonthOrder::MonthFirst : DayMonthOrder::DayFirst;
}

std::optional<QDate> ReadTypedDate(const QString& Text, const QLocale& Locale, DayMonthOrder Order,
                                   QDate Today)
{
    const QString shortFormat = ShortDateFieldFormat(Locale, Order);
    const QString longFormat = Locale.dateFormat(QLocale::LongFormat);
    const std::optional<DateWords> words =
        SplitText(Text, LocaleVocabulary(Locale, shortFormat, longFormat));
    if (!words || words->MonthNames.size() > 1)
        return std::nullopt;
    if (words->MonthNames.empty())
        return ReadNumbers(words->Numbers, SplitFormat(shortFormat).Order, Today);
    return ReadWithMonthName(words->Numbers, words->MonthNames.front(),
                             SplitFormat(longFormat).Order, Today);
}
