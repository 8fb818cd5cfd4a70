#include "DateField.h"

#include "Clock.h"

#include <algorithm>
#include <optional>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpression>
#include <utility>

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

bool IsDigits(const QString& Text)
{
    return !Text.isEmpty() &&
           std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.isDigit(); });
}

// The numbers that differ when Shown differs from Typed in one number only.
struct ChangedNumber {
    QString Typed;
    QString Shown;
};

std::optional<ChangedNumber> OneNumberChanged(const QString& Typed, const QString& Shown)
{
    qsizetype front = 0;
    while (front < Typed.size() && front < Shown.size() && Typed[front] == Shown[front])
        ++front;
    qsizetype back = 0;
    while (back < Typed.size() - front && back < Shown.size() - front &&
           Typed[Typed.size() - 1 - back] == Shown[Shown.size() - 1 - back])
        ++back;
    while (front > 0 && Typed[front - 1].isDigit())
        --front;
    while (back > 0 && Typed[Typed.size() - back].isDigit())
        --back;
    ChangedNumber changed{Typed.mid(front, Typed.size() - front - back),
                          Shown.mid(front, Shown.size() - front - back)};
    if (!IsDigits(changed.Typed) || !IsDigits(changed.Shown))
        return std::nullopt;
    return changed;
}

// The day typed when Shown lowered it to the length of the month shown, else 0.
int DayShortened(const QString& Typed, const QString& Shown)
{
    const std::optional<ChangedNumber> changed = OneNumberChanged(Typed, Shown);
    if (!changed || changed->Typed.size() > 2 || changed->Shown.size() > 2)
        return 0;
    const int typed = changed->Typed.toInt();
    const int shown = changed->Shown.toInt();
    return shown >= 28 && shown < typed && typed <= 31 ? typed : 0;
}

// Whether Shown closed a day's first digit that a longer month has room to follow ("3" read
// as the 3rd in February).
bool DayClosedEarly(const QString& Typed, const QString& Shown)
{
    const std::optional<ChangedNumber> changed = OneNumberChanged(Typed, Shown);
    return changed && changed->Typed.size() == 1 && changed->Shown == "0" + changed->Typed &&
           changed->Typed.toInt() * 10 <= 31;
}

// Whether a day shown as the one digit Typed may take a second digit in some month.
bool DayMayGoOn(const QString& Typed, int Day)
{
    return Typed.toInt() == Day && Day * 10 <= 31;
}

// The short date of Month's year and month with Day, a day the month has no room for.
QString ShortDateWithDay(const QLocale& Locale, DayMonthOrder Order, QDate Month, int Day)
{
    static const QRegularExpression dayRun("d+");
    QString format = ShortDateFieldFormat(Locale, Order);
    const QRegularExpressionMatch run = dayRun.match(format);
    if (!run.hasMatch())
        return Locale.toString(Month, format);
    const QString day =
        Locale.toString(Day).rightJustified(run.capturedLength(), Locale.zeroDigit().front());
    format.replace(run.capturedStart(), run.capturedLength(), "'" + day + "'");
    return Locale.toString(Month, format);
}

// The pale red of a field whose text was refused.
QColor RefusedBackground()
{
    return {255, 221, 221};
}

bool IsSeparator(const QString& KeyText)
{
    return KeyText.size() == 1 && KeyText[0].isPrint() && !KeyText[0].isLetterOrNumber();
}

} // namespace

DateField::DateField(QWidget* Parent)
    : QDateTimeEdit(Parent)
    , order_(LocaleDayMonthOrder(locale()))
{
    setDisplayFormat(locale().dateFormat(QLocale::LongFormat));
    Build();
}

DateField::DateField(DayMonthOrder Order, QWidget* Parent)
    : QDateTimeEdit(Parent)
    , order_(Order)
{
    setDisplayFormat(ShortDateFieldFormat(locale(), Order));
    Build();
}

void DateField::Build()
{
    setCalendarPopup(true);
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    ForgetTypingOnAnotherChange();
}

// Qt rewrites a shown weekday to follow the date but leaves the cursor where it stood: with
// a name of another length the next digit typed would land in another section.
QValidator::State DateField::validate(QString& Input, int& Pos) const
{
    if (typingWhole_)
        return QValidator::Intermediate;
    const QString typed = Input;
    const int typedPos = Pos;
    const QValidator::State state = ReadDate(Input, Pos);
    if (typedInto_ == DaySection && DayClosedEarly(WithoutWeekday(typed), WithoutWeekday(Input))) {
        Input = typed;
        Pos = typedPos;
        return QValidator::Intermediate;
    }
    if (typedInto_ != NoSection)
        KeepDayTyped(typed, Input, state);
    if (Input != typed)
        Pos = CursorAfterRewrite(typed, typedPos, Input, Pos);
    return state;
}

// A date stepped with the arrow keys, picked in the calendar or set leaves the day as it is,
// and is no longer refused.
void DateField::ForgetTypingOnAnotherChange()
{
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (typedInto_ == NoSection)
            dayTyped_ = 0;
        EndWholeDate();
        ClearRefusal();
    });
}

// Qt shortens a day typed to the length of the month shown before the month after it is
// typed ("31" over November reads 30), and of a month or year typed before the rest of the
// date ("29.02." reads 28 until the year 2028 is typed): the day typed comes back once the
// date has room for it.
void DateField::KeepDayTyped(const QString& Typed, QString& Input, QValidator::State State) const
{
    const int shortened = DayShortened(WithoutWeekday(Typed), WithoutWeekday(Input));
    if (shortened != 0) {
        dayTyped_ = shortened;
        return;
    }
    if (State != QValidator::Acceptable || dayTyped_ == 0)
        return;
    const QDateTime read = dateTimeFromText(Input);
    const QDate date = read.date();
    const int day = std::min(dayTyped_, date.daysInMonth());
    if (date.day() < 28 || date.day() >= day)
        return;
    QString kept = textFromDateTime(QDateTime(date.addDays(day - date.day()), read.time()));
    int pos = 0;
    if (QDateTimeEdit::validate(kept, pos) == QValidator::Acceptable)
        Input = kept;
}

QString DateField::WithoutWeekday(const QString& Text) const
{
    const std::optional<QLocale::FormatType> form = WeekdayNameForm(displayFormat());
    if (!form)
        return Text;
    const std::optional<TextSpan> shown = FindFirstName(Text, WeekdayNames(*form));
    if (!shown)
        return Text;
    return QString(Text).remove(shown->At, shown->Length);
}

QStringList DateField::WeekdayNames(QLocale::FormatType Form) const
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << locale().dayName(day, Form);
    return names;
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
    const QStringList names = WeekdayNames(*form);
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
// A separator typed just after such a move only confirms it. A date typed whole goes to the
// text as typed, past Qt's sections.
void DateField::keyPressEvent(QKeyEvent* Event)
{
    if (!typingWhole_ && StartsWholeDate(*Event))
        StartWholeDate();
    if (typingWhole_) {
        QAbstractSpinBox::keyPressEvent(Event);
        return;
    }
    const bool justMovedOn = movedOn_.Section == currentSectionIndex() && movedOn_.Text == text();
    movedOn_ = {};
    if (justMovedOn && IsSeparator(Event->text())) {
        Event->accept();
        return;
    }
    const QString typed = Event->text();
    const bool character = typed.size() == 1 && typed[0].isPrint();
    if (character && !dateBeforeTyping_)
        dateBeforeTyping_ = date();
    if (character && typed[0].isLetterOrNumber())
        SelectSectionToTypeOver(typed);
    const int section = currentSectionIndex();
    if (character && typed[0].isDigit() && currentSection() == DaySection)
        dayTyped_ = 0;
    const bool firstDayDigit =
        character && typed[0].isDigit() && currentSection() == DaySection && AtSectionStart();
    typedInto_ = character ? currentSection() : NoSection;
    QDateTimeEdit::keyPressEvent(Event);
    typedInto_ = NoSection;
    if (firstDayDigit && currentSectionIndex() != section && DayMayGoOn(typed, date().day())) {
        ReturnAfterFirstDigit(section);
        return;
    }
    if (character && typed[0].isLetterOrNumber() && currentSectionIndex() != section)
        movedOn_ = {currentSectionIndex(), text()};
}

bool DateField::AtSectionStart() const
{
    const QLineEdit* edit = lineEdit();
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return at == 0 || !edit->text()[at - 1].isDigit();
}

// Qt drops a character typed where its section has no room for it (the cursor before a day
// of two digits, or more than one section selected), so a date typed over the one shown would
// keep it: the character replaces the text of the section it is typed into instead.
void DateField::SelectSectionToTypeOver(const QString& Typed)
{
    QLineEdit* edit = lineEdit();
    if (edit->hasSelectedText()) {
        const QString selected = edit->selectedText();
        if (std::all_of(selected.begin(), selected.end(),
                        [](QChar c) { return c.isLetterOrNumber(); }))
            return;
        edit->setCursorPosition(edit->selectionStart());
    } else {
        QString text = edit->text();
        int pos = edit->cursorPosition();
        text.insert(pos, Typed);
        if (ReadDate(text, pos) != QValidator::Invalid)
            return;
    }
    int index = currentSectionIndex();
    // A number typed over the weekday shown first is the day after it.
    const bool onWeekday = index + 1 < sectionCount() && sectionAt(index) == DaySection &&
                           sectionAt(index + 1) == DaySection;
    if (Typed[0].isDigit() && onWeekday)
        ++index;
    SelectSection(index);
}

// The text of the section Index selected, as a click on it and a drag over it select it.
void DateField::SelectSection(int Index)
{
    setCurrentSectionIndex(Index);
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    qsizetype start = edit->cursorPosition();
    while (start > 0 && text[start - 1].isLetterOrNumber())
        --start;
    qsizetype end = start;
    while (end < text.size() && text[end].isLetterOrNumber())
        ++end;
    edit->setSelection(int(start), int(end - start));
}

// Qt closes a day's first digit when the month shown has no day it starts ("3" in
// February), though the month typed after it may have.
void DateField::ReturnAfterFirstDigit(int Section)
{
    setCurrentSectionIndex(Section);
    QLineEdit* edit = lineEdit();
    edit->setCursorPosition(edit->cursorPosition() + 1);
}

bool DateField::WholeDateReplaced() const
{
    const QLineEdit* edit = lineEdit();
    if (edit->hasSelectedText())
        return edit->selectedText() == edit->text();
    return edit->cursorPosition() == 0;
}

bool DateField::StartsWholeDate(const QKeyEvent& Event) const
{
    if (!WholeDateReplaced())
        return false;
    if (Event.matches(QKeySequence::Paste))
        return true;
    const bool deletes = Event.key() == Qt::Key_Backspace || Event.key() == Qt::Key_Delete;
    if (deletes)
        return lineEdit()->hasSelectedText();
    const QString typed = Event.text();
    const Qt::KeyboardModifiers typing =
        Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    return !typed.isEmpty() && typed[0].isPrint() && !(Event.modifiers() & ~typing);
}

// Qt's sections would read the text while it is typed and move its cursor between them.
void DateField::StartWholeDate()
{
    typingWhole_ = true;
    lineEdit()->blockSignals(true);
    lineEdit()->selectAll();
}

void DateField::EndWholeDate()
{
    if (!typingWhole_)
        return;
    typingWhole_ = false;
    lineEdit()->blockSignals(false);
}

bool DateField::TakeTyped()
{
    if (typingWhole_)
        return TakeDateTypedWhole();
    TakeSectionsLeftShort();
    return TakeDayTypedInSections();
}

// Qt's four-digit year takes "27" typed into it as no year yet and would put the old year
// back: a date left so is read as a date typed whole ("04.03.27" is 4 March 2027).
void DateField::TakeSectionsLeftShort()
{
    QString text = lineEdit()->text();
    int pos = 0;
    if (ReadDate(text, pos) == QValidator::Acceptable)
        return;
    const std::optional<QDate> read =
        ReadTypedDate(lineEdit()->text(), locale(), order_, Clock::CurrentDateTime().date());
    if (read && *read >= minimumDate() && *read <= maximumDate())
        setDate(*read);
}

bool DateField::TakeDateTypedWhole()
{
    const QString typed = lineEdit()->text();
    EndWholeDate();
    const std::optional<QDate> read =
        ReadTypedDate(typed, locale(), order_, Clock::CurrentDateTime().date());
    if (!read || *read < minimumDate() || *read > maximumDate()) {
        setDate(date());
        Refuse(typed);
        return false;
    }
    ClearRefusal();
    setDate(*read);
    return true;
}

// A day the month and year typed after it have no room for ("31.11.2026") makes no date.
bool DateField::TakeDayTypedInSections()
{
    const int typedDay = std::exchange(dayTyped_, 0);
    const std::optional<QDate> before = std::exchange(dateBeforeTyping_, std::nullopt);
    const QDate shown = date();
    if (typedDay == 0 || shown.day() >= typedDay || !before)
        return true;
    setDate(*before);
    Refuse(ShortDateWithDay(locale(), order_, shown, typedDay));
    return false;
}

void DateField::Refuse(const QString& Typed)
{
    const QString example =
        locale().toString(Clock::CurrentDateTime().date(), ShortDateFieldFormat(locale(), order_));
    const QString why =
        Typed.trimmed().isEmpty()
            ? QCoreApplication::translate("DateField", "Type a date such as %1.").arg(example)
            : QCoreApplication::translate("DateField", "\u201c%1\u201d is not a date. Type a "
                                                       "date such as %2.")
                  .arg(Typed.trimmed(), example);
    QPalette marked = palette();
    marked.setColor(QPalette::Base, RefusedBackground());
    setPalette(marked);
    setToolTip(why);
    refused_ = true;
}

void DateField::ClearRefusal()
{
    if (!refused_)
        return;
    refused_ = false;
    setPalette(QPalette());
    setToolTip(QString());
}

// The field comes first among the watchers of its keys, so Enter takes the date typed before
// the window's own watchers or its default button act on the key; a date refused stops it.
void DateField::focusInEvent(QFocusEvent* Event)
{
    installEventFilter(this);
    selectOnRelease_ = Event->reason() == Qt::MouseFocusReason;
    QDateTimeEdit::focusInEvent(Event);
}

bool DateField::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == this && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !TakeTyped())
            return true;
    }
    // The click that enters the field selects it whole, as a date is usually typed anew; a
    // click in the field already entered, or a drag, still picks a section.
    if (Watched == this && Event->type() == QEvent::MouseButtonPress)
        selectOnRelease_ = false;
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonPress)
        pressedAt_ = static_cast<QMouseEvent*>(Event)->position().toPoint();
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonRelease &&
        std::exchange(selectOnRelease_, false)) {
        const QPoint moved = static_cast<QMouseEvent*>(Event)->position().toPoint() - pressedAt_;
        if (moved.manhattanLength() < QApplication::startDragDistance())
            lineEdit()->selectAll();
    }
    // An input method hands its words to the text itself, past the field's keys.
    if (Watched == lineEdit() && Event->type() == QEvent::InputMethod) {
        const auto* words = static_cast<QInputMethodEvent*>(Event);
        const bool typing = !words->commitString().isEmpty() || !words->preeditString().isEmpty();
        if (!typingWhole_ && typing && WholeDateReplaced())
            StartWholeDate();
    }
    return QDateTimeEdit::eventFilter(Watched, Event);
}

void DateField::focusOutEvent(QFocusEvent* Event)
{
    selectOnRelease_ = false;
    TakeTyped();
    QDateTimeEdit::focusOutEvent(Event);
}

// Tab after a date typed whole leaves the field, as it does from the last section.
bool DateField::focusNextPrevChild(bool Next)
{
    if (!typingWhole_)
        return QDateTimeEdit::focusNextPrevChild(Next);
    TakeTyped();
    return QAbstractSpinBox::focusNextPrevChild(Next);
}

void DateField::stepBy(int Steps)
{
    if (typingWhole_ && !TakeTyped())
        return;
    QDateTimeEdit::stepBy(Steps);
}
