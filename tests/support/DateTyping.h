#pragma once

#include <QDateTimeEdit>
#include <QLocale>

// A date typed into a date field with the keyboard, as a user types it, then the field left
// (which is when a field takes what was typed, or puts its old date back).

// The text of one section (the last of its kind: the day of the month, not the weekday)
// selected and deleted, then Keys typed.
void RetypeDateSection(QDateTimeEdit& Field, QDateTimeEdit::Section Section, const QString& Keys);
// Keys typed from the first section on, each separator moving on to the next section.
void TypeDate(QDateTimeEdit& Field, const QString& Keys);
// Text typed key by key; a character no key of a US keyboard types comes as a key whose text
// it is, as a keyboard of its script sends it.
void TypeKeys(QWidget& Widget, const QString& Text);
// The focus taken away from Field, as Tab or a click elsewhere takes it.
void LeaveDateField(QDateTimeEdit& Field);

// The desktop's locale for the scope of a test (fields take their formats when made).
class TDesktopLocale {
public:
    explicit TDesktopLocale(const QString& Name) { QLocale::setDefault(QLocale(Name)); }
    ~TDesktopLocale() { QLocale::setDefault(saved_); }
    TDesktopLocale(const TDesktopLocale&) = delete;
    TDesktopLocale& operator=(const TDesktopLocale&) = delete;

private:
    QLocale saved_;
};
