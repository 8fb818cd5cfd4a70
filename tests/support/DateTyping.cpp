/*
 * Drives date fields with simulated key presses. Both typing functions focus the field, choose a
 * section, send the keys and finish with LeaveDateField, which makes the field settle its value.
 */
#include "DateTyping.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// The last section of its kind: the day of the month rather than the weekday before it.
int LastSectionIndex(const QDateTimeEdit& Field, QDateTimeEdit::Section Section)
{
    // Qt reports a weekday as DaySection too: in "ddd dd MMM" sections 0 and 1 both match, and 1
    // is wanted. The result is -1 when nothing matches.
    int found = -1;
    for (int index = 0; index < Field.sectionCount(); ++index)
        if (Field.sectionAt(index) == Section)
            found = index;
    return found;
}

} // namespace

void RetypeDateSection(QDateTimeEdit& Field, QDateTimeEdit::Section Section, const QString& Keys)
{
    Field.setFocus();
    Field.setCurrentSectionIndex(LastSectionIndex(Field, Section));
    auto* edit = Field.findChild<QLineEdit*>();
    const QString text = edit->text();
    // Choosing the section has put the cursor at its start. In "03 Mar 2025" the month starts at 3
    // and the loop stops at the space at 6, so three characters are selected.
    const int start = edit->cursorPosition();
    int end = start;
    while (end < text.size() && text[end].isLetterOrNumber())
        ++end;
    edit->setSelection(start, end - start);
    QTest::keyClick(&Field, Qt::Key_Backspace);
    QTest::keyClicks(&Field, Keys);
    LeaveDateField(Field);
}

void TypeDate(QDateTimeEdit& Field, const QString& Keys)
{
    Field.setFocus();
    Field.setSelectedSection(Field.sectionAt(0));
    QTest::keyClicks(&Field, Keys);
    LeaveDateField(Field);
}

void TypeKeys(QWidget& Widget, const QString& Text)
{
    for (const QChar c : Text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(&Widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, &Widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void LeaveDateField(QDateTimeEdit& Field)
{
    // sendEvent handles the event before it returns, so the event can live on the stack and the
    // field is settled when the caller goes on.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&Field, &out);
}
