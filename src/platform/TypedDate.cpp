/*
 * Reads a date as a user types it, with numbers only or with a month's name, by the formats and
 * names of a locale. ReadTypedDate collects the words and marks the locale may use, cuts the text
 * into numbers and month names with them, and assigns the numbers to day, month and year by the
 * order of a format. Text that holds anything unknown, or does not give exactly one valid date,
 * yields nothing. The short format and its day and month order can also be had on their own, for a
 * date field.
 */
#include "TypedDate.h"

#include <algorithm>
#include <array>
#include <QRegularExpression>
#include <string>
#include <vector>

namespace {

// The values are also the indexes of the array DateOf takes (day 0, month 1, year 2), so their
// order must stay.
enum class Part { Day, Month, Year };

// First must stand before Second in Text, as the text between them is cut from the end of one to
// the start of the other.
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
    // Each field once, where it first appears; the weekday is left out.
    std::vector<Part> Order;
    // Each piece is followed by a blank, so that neighbouring pieces do not run together into one
    // word.
    QString Literals;
};

FormatPieces SplitFormat(const QString& Format)
{
    FormatPieces pieces;
    const auto add = [&pieces](Part Found) {
        if (std::find(pieces.Order.begin(), pieces.Order.end(), Found) == pieces.Order.end())
            pieces.Order.push_back(Found);
    };
    for (qsizetype at = 0; at < Format.size();) {
        const QChar c = Format[at];
        if (c == '\'') {
            const qsizetype end = Format.indexOf('\'', at + 1);
            // A quote that is never closed runs to the end of the format.
            const qsizetype close = end < 0 ? Format.size() : end;
            pieces.Literals += Format.mid(at + 1, close - at - 1) + ' ';
            at = close + 1;
            continue;
        }
        qsizetype run = 1;
        while (at + run < Format.size() && Format[at + run] == c)
            ++run;
        if (c == 'd' && run <= 2)
            add(Part::Day);
        else if (c == 'M')
            add(Part::Month);
        else if (c == 'y')
            add(Part::Year);
        else if (c != 'd')
            pieces.Literals += Format.mid(at, run) + ' ';
        at += run;
    }
    return pieces;
}

// Text as code points, folded to one case: digits and letters beyond the first plane count
// one each.
using CodePoints = std::u32string;

CodePoints Folded(const QString& Text)
{
    const QList<uint> points = Text.toCaseFolded().toUcs4();
    return CodePoints(points.begin(), points.end());
}

bool HasDigit(const QString& Text)
{
    const CodePoints points = Folded(Text);
    return std::any_of(points.begin(), points.end(), [](char32_t c) { return QChar::isDigit(c); });
}

// What a date may be written with in a locale: its month names, the weekday names and the
// words of its formats (which are passed over), and the marks between the numbers.
struct Vocabulary {
    // Both are below 1, the first month, so SplitText tells months from words to pass over by
    // Month > 0.
    static constexpr int Weekday = 0;
    static constexpr int FormatWord = -1;
    struct Name {
        CodePoints Folded;
        int Month = Weekday; // or FormatWord
    };
    std::vector<Name> Names; // the longest first, so "juin" is not read as "jui"
    CodePoints Marks = U"./-";
};

// A name that ends in a dot is also entered without it, so "jan." allows "jan" too. Empty names
// are kept out, and a lone dot is not shortened to one: an empty name would match everywhere and
// SplitText would never move on.
void AddName(Vocabulary& Words, const QString& Name, int Month)
{
    if (Name.isEmpty())
        return;
    CodePoints folded = Folded(Name);
    Words.Names.push_back({folded, Month});
    if (folded.size() > 1 && folded.back() == U'.')
        Words.Names.push_back({folded.substr(0, folded.size() - 1), Month});
}

void AddLiterals(Vocabulary& Words, const QString& Literals)
{
    static const QRegularExpression word("\\w+", QRegularExpression::UseUnicodePropertiesOption);
    // Words with a digit are left out, or they could swallow digits the user typed as part of a
    // number.
    for (const QRegularExpressionMatch& match : word.globalMatch(Literals))
        if (!HasDigit(match.captured()))
            AddName(Words, match.captured(), Vocabulary::FormatWord);
    for (const char32_t c : Folded(Literals))
        if (!QChar::isLetterOrNumber(c) && !QChar::isSpace(c) &&
            Words.Marks.find(c) == CodePoints::npos)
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
            AddName(words, Locale.dayName(day, form), Vocabulary::Weekday);
            AddName(words, Locale.standaloneDayName(day, form), Vocabulary::Weekday);
        }
    }
    AddLiterals(words, SplitFormat(ShortFormat).Literals);
    AddLiterals(words, SplitFormat(LongFormat).Literals);
    // Being stable, the sort keeps names of equal length in the order they were added: where a
    // month and a weekday share a name within one form, the month is found first.
    std::stable_sort(words.Names.begin(), words.Names.end(), [](const auto& A, const auto& B) {
        return A.Folded.size() > B.Folded.size();
    });
    return words;
}

bool IsCasedLetter(char32_t C)
{
    return QChar::isLower(C) || QChar::isUpper(C) || QChar::isTitleCase(C);
}

// At may be at most the text's length. Where fewer characters remain than Name has, the comparison
// is simply unequal.
bool StartsWith(const CodePoints& Text, std::size_t At, const CodePoints& Name)
{
    return Text.compare(At, Name.size(), Name) == 0;
}

// Whether Name stands whole at At in Text: "mai" in "mai 2027", not in "maiden", and "3月"
// not in "13月". Scripts without case write words without blanks between them ("4日木曜日"),
// and a format may glue its word to a name ("martxoakren").
bool NameAt(const CodePoints& Text, std::size_t At, const CodePoints& Name, const Vocabulary& Words)
{
    if (!StartsWith(Text, At, Name))
        return false;
    if (At > 0 && QChar::isDigit(Name.front()) && QChar::isDigit(Text[At - 1]))
        return false;
    const std::size_t end = At + Name.size();
    if (end == Text.size())
        return true;
    const char32_t last = Text[end - 1];
    const char32_t next = Text[end];
    if (QChar::isDigit(last) && QChar::isDigit(next))
        return false;
    // A name ends where either neighbour is no cased letter, so "mai2027" and "mai." both hold
    // "mai".
    if (!IsCasedLetter(last) || !IsCasedLetter(next))
        return true;
    // Between two cased letters the name counts only if a word of the format stands whole right
    // behind it. The recursion ends because names are not empty, so each call starts further on in
    // the text.
    return std::any_of(Words.Names.begin(), Words.Names.end(), [&](const auto& Glued) {
        return Glued.Month == Vocabulary::FormatWord && NameAt(Text, end, Glued.Folded, Words);
    });
}

// Digits counts leading zeros too, so "07" has two; the checks on length rest on it, not on Value.
struct Number {
    int Value = 0;
    std::size_t Digits = 0;
};

// The numbers and the month's name of Text, or nothing when it holds anything else.
struct DateWords {
    std::vector<Number> Numbers;
    std::vector<int> MonthNames;
};

Number ReadNumber(const CodePoints& Text, std::size_t& At)
{
    Number number;
    // Digits after the fourth are counted but not added to Value, which therefore cannot overflow:
    // "20270" gives 2027 with 5 digits, and DateOf refuses it by the count.
    for (; At < Text.size() && QChar::isDigit(Text[At]); ++At, ++number.Digits)
        if (number.Digits < 4)
            number.Value = number.Value * 10 + QChar::digitValue(Text[At]);
    return number;
}

std::optional<DateWords> SplitText(const QString& Text, const Vocabulary& Words)
{
    const CodePoints text = Folded(Text);
    DateWords found;
    for (std::size_t at = 0; at < text.size();) {
        // Names are tried before digits because a name may itself begin with a digit, as "3月"
        // does.
        const auto name = std::find_if(Words.Names.begin(), Words.Names.end(), [&](const auto& N) {
            return NameAt(text, at, N.Folded, Words);
        });
        if (name != Words.Names.end()) {
            if (name->Month > 0)
                found.MonthNames.push_back(name->Month);
            at += name->Folded.size();
        } else if (QChar::isDigit(text[at])) {
            found.Numbers.push_back(ReadNumber(text, at));
        } else if (QChar::isSpace(text[at]) || Words.Marks.find(text[at]) != CodePoints::npos) {
            ++at;
        } else {
            // One unknown character refuses the whole text rather than being skipped.
            return std::nullopt;
        }
    }
    return found;
}

// The year of two digits from 80 years before Today to 19 after.
int FullYear(const Number& Year, QDate Today)
{
    if (Year.Digits != 2)
        return Year.Value;
    // With Today in 2025, earliest is 1945 and century 1900: 45 gives 1945, while 44 gives 1944,
    // which is too early and becomes 2044.
    const int earliest = Today.year() - 80;
    const int century = earliest - earliest % 100;
    const int year = century + Year.Value;
    return year < earliest ? year + 100 : year;
}

std::optional<QDate> DateOf(const std::array<Number, 3>& DayMonthYear, QDate Today)
{
    const auto& [day, month, year] = DayMonthYear;
    // A year has exactly two or four digits, so "027" is refused. Days that do not exist, such as
    // 31 April, fail at isValid below.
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
    // SplitFormat lists a field only once, so an order of three names day, month and year, and the
    // loop below fills every element.
    if (Numbers.size() != 3 || Order.size() != 3)
        return std::nullopt;
    std::array<Number, 3> parts;
    // For the order month, day, year, "3/4/2027" puts 3 at index 1, 4 at index 0 and 2027 at index
    // 2: 4 March 2027.
    for (std::size_t i = 0; i < 3; ++i)
        parts[std::size_t(Order[i])] = Numbers[i];
    return DateOf(parts, Today);
}

// The day and the year beside a month's name: a number of more than two digits is the year,
// else they stand in the long format's order.
std::optional<QDate> ReadWithMonthName(const std::vector<Number>& Numbers, int Month,
                                       const std::vector<Part>& LongOrder, QDate Today)
{
    // Both day and year are needed; a month's name with a single number is refused.
    if (Numbers.size() != 2)
        return std::nullopt;
    const auto day = std::find(LongOrder.begin(), LongOrder.end(), Part::Day);
    const auto year = std::find(LongOrder.begin(), LongOrder.end(), Part::Year);
    // A field the format lacks is found at end() and so counts as the later one.
    bool yearFirst = year < day;
    // The length decides only when exactly one number is long: in "2027 March 5" the year comes
    // first whatever the format says.
    if ((Numbers[0].Digits > 2) != (Numbers[1].Digits > 2))
        yearFirst = Numbers[0].Digits > 2;
    // The one digit stands for no typed text; it only has to pass DateOf's limit of two.
    const Number month{Month, 1};
    return yearFirst ? DateOf({Numbers[1], month, Numbers[0]}, Today)
                     : DateOf({Numbers[0], month, Numbers[1]}, Today);
}

} // namespace

// Widens the year to four digits and swaps the runs of day and month if they stand in the other
// order; separators and the place of the year stay. "d/M/yy" with MonthFirst becomes "M/d/yyyy".
QString ShortDateFieldFormat(const QLocale& Locale, DayMonthOrder Order)
{
    static const QRegularExpression year("y+");
    static const QRegularExpression day("d+");
    static const QRegularExpression month("M+");
    QString format = Locale.dateFormat(QLocale::ShortFormat);
    format.replace(year, "yyyy");
    // Matched only after the year is widened, since that shifts the positions SwapRuns cuts at.
    const QRegularExpressionMatch dayRun = day.match(format);
    const QRegularExpressionMatch monthRun = month.match(format);
    if (!dayRun.hasMatch() || !monthRun.hasMatch())
        return format;
    const bool monthFirst = monthRun.capturedStart() < dayRun.capturedStart();
    if (monthFirst == (Order == DayMonthOrder::MonthFirst))
        return format;
    return monthFirst ? SwapRuns(format, monthRun, dayRun) : SwapRuns(format, dayRun, monthRun);
}

// A format that lacks the month, or both fields, counts as day first.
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
    // Order is already worked into this format, so it decides how three bare numbers are read.
    const QString shortFormat = ShortDateFieldFormat(Locale, Order);
    const QString longFormat = Locale.dateFormat(QLocale::LongFormat);
    const std::optional<DateWords> words =
        SplitText(Text, LocaleVocabulary(Locale, shortFormat, longFormat));
    if (!words || words->MonthNames.size() > 1)
        return std::nullopt;
    if (words->MonthNames.empty())
        return ReadNumbers(words->Numbers, SplitFormat(shortFormat).Order, Today);
    // Beside a month's name the long format's order applies and Order has no say.
    return ReadWithMonthName(words->Numbers, words->MonthNames.front(),
                             SplitFormat(longFormat).Order, Today);
}
