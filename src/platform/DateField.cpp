#include "DateField.h"

#include <optional>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Where a section's text stands in a field's text.
struct TextSpan {
    qsizetype At = 0;
    qsizetype Length = 0;
};

// The form of the weekday's name in a display format: "ddd" short, "dddd" long.
std::optional<QLocale::FormatType> WeekdayNameForm(const QString& Format)
{
    static const QRegularExpression weekday("d{3,}");
    const QRegularExpressionMatch match = weekday.match(Format);
    if (!match.hasMatch())
        return std::nullopt;
    return match.capturedLength() == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
}

// The first of Names in Text, the longer of two found at one place.
std::optional<TextSpan> FindFirstName(const QString& Text, const QStringList& Names)
{
    std::optional<TextSpan> found;
    for (const QString& name : Names) {
        const qsizetype at = Text.indexOf(name);
        if (at < 0)
            continue;
        if (!found || at < found->At || (at == found->At && name.size() > found->Length))
            found = TextSpan{at, name.size()};
    }
    return found;
}

// Where the cursor stands after Shown replaced Typed: beside the same text after it, unless
// the text changed behind the cursor too.
int CursorAfterRewrite(const QString& Typed, int TypedPos, const QString& Shown, int ShownPos)
{
    qsizetype kept = 0;
    while (kept < Typed.size() && kept < Shown.size() &&
           Typed[Typed.size() - 1 - kept] == Shown[Shown.size() - 1 - kept])
        ++kept;
    if (Typed.size() - kept > TypedPos)
        return ShownPos;
    return TypedPos + int(Shown.size() - Typed.size());
}

bool IsSeparator(const QString& KeyText)
{
    return KeyText.size() == 1 && KeyText[0].isPrint() && !KeyText[0].isLetterOrNumber();
}

QString SwapRuns(const QString& Text, const QRegularExpressionMatch& First,
                 const QRegularExpressionMatch& Second)
{
    return Text.left(First.capturedStart()) + Second.captured() +
           Text.mid(First.capturedEnd(), Second.capturedStart() - First.capturedEnd()) +
           First.captured() + Text.mid(Second.capturedEnd());
}

} // namespace

DateField::DateField(QWidget* Parent)
    : QDateTimeEdit(Parent)
{
    setCalendarPopup(true);
    setDisplayFormat(locale().dateFormat(QLocale::LongFormat));
}

DateField::DateField(DayMonthOrder Order, QWidget* Parent)
    : QDateTimeEdit(Parent)
{
    setCalendarPopup(true);
    setDisplayFormat(ShortDateFieldFormat(locale(), Order));
}

// Qt rewrites a shown weekday to follow the date but leaves the cursor where it stood: with
// a name of another length the next digit typed would land in another section.
QValidator::State DateField::validate(QString& Input, int& Pos) const
{
    const QString typed = Input;
    const int typedPos = Pos;
    const QValidator::State state = ReadDate(Input, Pos);
    if (Input != typed)
        Pos = CursorAfterRewrite(typed, typedPos, Input, Pos);
    return state;
}

// Qt takes a shown weekday as part of the date: a year typed digit by digit ("2", "20",
// "202") makes dates on other weekdays than the one shown, and it refuses those keys, so a
// long date's year could only be stepped with the arrow keys. Here the weekday shown stands
// aside: a date still being typed keeps its text, and a whole date shows its own weekday.
QValidator::State DateField::ReadDate(QString& Input, int& Pos) const
{
    const QString typed = Input;
    const int typedPos = Pos;
    const QValidator::State state = QDateTimeEdit::validate(Input, Pos);
    const std::optional<QLocale::FormatType> form = WeekdayNameForm(displayFormat());
    if (state != QValidator::Invalid || !form)
        return state;
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << locale().dayName(day, *form);
    const std::optional<TextSpan> shown = FindFirstName(typed, names);
    if (!shown)
        return state;
    bool incomplete = false;
    for (const QString& name : names) {
        QString text = typed;
        text.replace(shown->At, shown->Length, name);
        int pos = typedPos;
        const QValidator::State withName = QDateTimeEdit::validate(text, pos);
        if (withName == QValidator::Acceptable) {
            Input = text;
            Pos = pos;
            return withName;
        }
        incomplete = incomplete || withName == QValidator::Intermediate;
    }
    Input = typed;
    Pos = typedPos;
    return incomplete ? QValidator::Intermediate : QValidator::Invalid;
}

// Qt moves on to the next section once a section can take no more ("12" as a month), and
// moves on again at the separator typed next: "12/1/2026" would put the 1 into the year.
// A separator typed just after such a move only confirms it.
void DateField::keyPressEvent(QKeyEvent* Event)
{
    const bool justMovedOn = movedOn_.Section == currentSectionIndex() && movedOn_.Text == text();
    movedOn_ = {};
    if (justMovedOn && IsSeparator(Event->text())) {
        Event->accept();
        return;
    }
    const int section = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(Event);
    const QString typed = Event->text();
    if (typed.size() == 1 && typed[0].isLetterOrNumber() && currentSectionIndex() != section)
        movedOn_ = {currentSectionIndex(), text()};
}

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
