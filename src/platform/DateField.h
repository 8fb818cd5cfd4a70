#pragma once

#include <QDateTimeEdit>
#include <QLocale>

// Which of the day and the month a numeric date shows first.
enum class DayMonthOrder { DayFirst, MonthFirst };

// A date field that keeps the day, month and year typed into it, with a calendar to pick
// from. It shows the desktop's long date, whose weekday follows the date and never refuses
// a date typed, or the desktop's short date in a firm's day and month order.
class DateField : public QDateTimeEdit {
public:
    // "Friday, January 2, 2026" as the desktop writes it.
    explicit DateField(QWidget* Parent = nullptr);
    // "1/2/2026" or "02/01/2026": the desktop's short date, its year in four digits.
    DateField(DayMonthOrder Order, QWidget* Parent = nullptr);

protected:
    QValidator::State validate(QString& Input, int& Pos) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    // Input as Qt reads it, but with any weekday: Acceptable shows the date's own weekday;
    // Intermediate, while the date is incomplete, keeps Input as typed.
    QValidator::State ReadDate(QString& Input, int& Pos) const;
    void ForgetDayTypedOnAnotherChange();
    bool AtSectionStart() const;
    void SelectSectionToTypeOver(const QString& Typed);
    void SelectSection(int Index);
    void ReturnAfterFirstDigit(int Section);
    void KeepDayTyped(const QString& Typed, QString& Input, QValidator::State State) const;
    QString WithoutWeekday(const QString& Text) const;
    QStringList WeekdayNames(QLocale::FormatType Form) const;

    // The section a typed character moved on to, and the text then shown.
    struct MovedOn {
        int Section = -1;
        QString Text;
    };
    MovedOn movedOn_;
    // The section a character is being typed into.
    Section typedInto_ = NoSection;
    // A day typed longer than the month then shown, while the rest of the date is typed.
    mutable int dayTyped_ = 0;
};

// The desktop's short date format with a four-digit year and the day and month in Order.
QString ShortDateFieldFormat(const QLocale& Locale, DayMonthOrder Order);
