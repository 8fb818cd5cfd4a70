#pragma once

#include "TypedDate.h"

#include <optional>
#include <QDateTimeEdit>
#include <QLocale>

// A date field that keeps the day, month and year typed into it, with a calendar to pick
// from. It shows the desktop's long date, whose weekday follows the date and never refuses
// a date typed, or the desktop's short date in a firm's day and month order.
// A date typed whole (over the whole text selected, or from its start) is read as typed
// (ReadTypedDate) when Enter is pressed, before the window acts on the key, or when the
// field is left. Text that reads as no date, and a day the month typed has no room for, are
// refused: the field shows its date again, marked, with a tool tip that says why, until a
// date is taken.
class DateField : public QDateTimeEdit {
public:
    // "Friday, January 2, 2026" as the desktop writes it.
    explicit DateField(QWidget* Parent = nullptr);
    // "1/2/2026" or "02/01/2026": the desktop's short date, its year in four digits.
    DateField(DayMonthOrder Order, QWidget* Parent = nullptr);

protected:
    QValidator::State validate(QString& Input, int& Pos) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void stepBy(int Steps) override;

private:
    void Build();
    // Input as Qt reads it, but with any weekday: Acceptable shows the date's own weekday;
    // Intermediate, while the date is incomplete, keeps Input as typed.
    QValidator::State ReadDate(QString& Input, int& Pos) const;
    void ForgetTypingOnAnotherChange();
    bool AtSectionStart() const;
    void SelectSectionToTypeOver(const QString& Typed);
    void SelectSection(int Index);
    void ReturnAfterFirstDigit(int Section);
    void KeepDayTyped(const QString& Typed, QString& Input, QValidator::State State) const;
    QString WithoutWeekday(const QString& Text) const;
    QStringList WeekdayNames(QLocale::FormatType Form) const;

    // Whether what is typed next replaces the whole date: all of it selected, or the cursor
    // before it.
    bool WholeDateReplaced() const;
    bool StartsWholeDate(const QKeyEvent& Event) const;
    void StartWholeDate();
    void EndWholeDate();
    // Takes what was typed; false when it was refused and the date shown again.
    bool TakeTyped();
    bool TakeDateTypedWhole();
    void TakeSectionsLeftShort();
    bool TakeDayTypedInSections();
    void Refuse(const QString& Typed);
    void ClearRefusal();

    // The order of day and month the field reads numbers in.
    DayMonthOrder order_;
    // The text holds what the user typed, read only when it is taken.
    bool typingWhole_ = false;
    bool refused_ = false;
    // A click that brought the focus selects the whole date once the button is released.
    bool selectOnRelease_ = false;
    QPoint pressedAt_;
    // The date before the first key typed into a section since the date was last taken.
    std::optional<QDate> dateBeforeTyping_;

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
