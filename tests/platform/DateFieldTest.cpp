/*
 * Types into a date field as a user would and checks the date it keeps, the text it shows and
 * whether it marks the entry as refused. Most tests walk a table of cases: set the desktop's
 * locale, build the field, give it a date, type over it, compare. The locale must be in place
 * before the field is built, as the format comes from it. The first tests type section by section;
 * the later ones replace the whole date and then have the field take it by Enter or by leaving it.
 */
#include "DateField.h"

#include "DateTyping.h"
#include "QuillmarkTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// A date field keeps the day, month and year typed; a weekday shown follows the date.
namespace {

// Retypes one section and leaves the others alone. 2 January 2027 is a Saturday, so the year case
// passes only if the Friday shown does not hold the new year back. The unfinished "202" falls back
// to 2026.
TEST(DateFieldTest, ALongDateTakesWhatIsTypedIntoAnySectionWhateverTheWeekday)
{
    const QDate shown(2026, 1, 2); // a Friday
    const struct {
        const char* Name;
        QDateTimeEdit::Section Section;
        const char* Keys;
        QDate Kept;
    } cases[] = {
        {"a year on another weekday", QDateTimeEdit::YearSection, "2027", {2027, 1, 2}},
        {"a year left half typed", QDateTimeEdit::YearSection, "202", shown},
        {"a day", QDateTimeEdit::DaySection, "31", {2026, 1, 31}},
    };
    for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR"}) {
        const TDesktopLocale desktop(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ", " + c.Name);
            DateField field;
            field.setDate(shown);
            field.show();
            RetypeDateSection(field, c.Section, c.Keys);
            EXPECT_EQ(field.date(), c.Kept);
            // The expected text is built from the kept date in the same locale, so a weekday left
            // over from the old date would fail here.
            EXPECT_EQ(field.text(), QLocale().toString(c.Kept, QLocale::LongFormat));
        }
    }
}

// Typing 31 over 30 November cannot be applied yet, so the field has to remember it: with December
// it becomes 31 December, and over 28 February with Januar it becomes 31 January. With no month
// typed after it, the 31 is dropped and 30 November stays.
TEST(DateFieldTest, ALongDateKeepsADayLongerThanTheMonthShownForTheMonthTypedAfterIt)
{
    const QDate nov30(2026, 11, 30);
    const struct {
        const char* Desktop;
        QDate Over;
        const char* Keys;
        QDate Kept;
    } cases[] = {
        {"de_DE", nov30, "31Dezember", {2026, 12, 31}},
        {"de_DE", nov30, "31.Dezember", {2026, 12, 31}},
        {"en_GB", nov30, "31 December", {2026, 12, 31}},
        {"de_DE", {2026, 2, 28}, "31Januar", {2026, 1, 31}},
        {"de_DE", nov30, "31", {2026, 11, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Keys);
        const TDesktopLocale desktop(c.Desktop);
        DateField field;
        field.setDate(c.Over);
        field.show();
        // Typing starts in the day section and the keys carry on into the month, both with a
        // separator ("31.Dezember") and without one ("31Dezember").
        RetypeDateSection(field, QDateTimeEdit::DaySection, QString::fromUtf8(c.Keys));
        EXPECT_EQ(field.date(), c.Kept);
        EXPECT_EQ(field.text(), QLocale().toString(c.Kept, QLocale::LongFormat));
    }
}

// The remembered 31 must not come back once the user picks another day. Down steps from the 30
// shown to 29, so the month 12 then gives 29 December, not 31 December.
TEST(DateFieldTest, ADayKeptForTheMonthGivesWayToADayChosenAfterIt)
{
    const TDesktopLocale desktop("de_DE");
    // Given an order the field shows the short date, whose month section takes digits such as the
    // 12 typed below.
    DateField field(DayMonthOrder::DayFirst);
    field.setDate(QDate(2026, 11, 30));
    field.show();
    field.setFocus();
    field.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&field, "31");
    field.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&field, Qt::Key_Down);
    field.setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&field, "12");
    EXPECT_EQ(field.date(), QDate(2026, 12, 29));
}

// The order passed to the field decides which number is the day, while the desktop supplies
// separators and zero padding. So "12/1/2026" on en_US reads as 12 January when the day comes
// first, and "1.12.2026" on de_DE reads as 12 January when the month does.
TEST(DateFieldTest, AShortDateReadsWhatIsTypedInTheFirmsDayAndMonthOrder)
{
    // Both starting dates are the last day of a short month, so a typed 29, 30 or 31 does not fit
    // until the month, or for 29 February the year, has been typed too.
    const QDate feb28(2026, 2, 28);
    const QDate nov30(2026, 11, 30);
    const struct {
        const char* Desktop;
        QDate Over;
        DayMonthOrder Order;
        const char* Typed;
        QDate Read;
        // The text expected afterwards, which can differ from the keys: "3/4/2026" on en_GB comes
        // back padded as "03/04/2026".
        const char* Shown;
    } cases[] = {
        {"en_US", feb28, DayMonthOrder::MonthFirst, "12/1/2026", {2026, 12, 1}, "12/1/2026"},
        {"en_US", feb28, DayMonthOrder::DayFirst, "12/1/2026", {2026, 1, 12}, "12/1/2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "12/01/2026", {2026, 1, 12}, "12/01/2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "3/4/2026", {2026, 4, 3}, "03/04/2026"},
        {"de_DE", feb28, DayMonthOrder::DayFirst, "1.12.2026", {2026, 12, 1}, "01.12.2026"},
        {"de_DE", feb28, DayMonthOrder::MonthFirst, "1.12.2026", {2026, 1, 12}, "01.12.2026"},
        {"fr_FR", feb28, DayMonthOrder::DayFirst, "25/12/2026", {2026, 12, 25}, "25/12/2026"},
        // A day longer than the month shown waits for the month typed after it.
        {"de_DE", nov30, DayMonthOrder::DayFirst, "31.12.2026", {2026, 12, 31}, "31.12.2026"},
        {"en_GB", nov30, DayMonthOrder::DayFirst, "31/12/2026", {2026, 12, 31}, "31/12/2026"},
        {"fr_FR", feb28, DayMonthOrder::DayFirst, "30/1/2027", {2027, 1, 30}, "30/01/2027"},
        {"en_US", feb28, DayMonthOrder::DayFirst, "31/1/2027", {2027, 1, 31}, "31/1/2027"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "29/02/2028", {2028, 2, 29}, "29/02/2028"},
        {"en_US", feb28, DayMonthOrder::MonthFirst, "2/29/2028", {2028, 2, 29}, "2/29/2028"},
        // A date left impossible is refused: the date shown before stays.
        {"de_DE", nov30, DayMonthOrder::DayFirst, "31.11.2026", nov30, "30.11.2026"},
        {"en_GB", feb28, DayMonthOrder::DayFirst, "29/02/2027", feb28, "28/02/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Desktop) + " " + c.Typed);
        const TDesktopLocale desktop(c.Desktop);
        DateField field(c.Order);
        field.setDate(c.Over);
        field.show();
        TypeDate(field, c.Typed);
        EXPECT_EQ(field.date(), c.Read);
        EXPECT_EQ(field.text(), c.Shown);
    }
}

// Qt takes typing only into a selected section; a user who selects the whole date, or puts
// the cursor before it, types over the date shown all the same.
TEST(DateFieldTest, ADateTypedOverTheOneShownIsKeptHoweverTheFieldWasEntered)
{
    const struct {
        const char* Way;
        std::function<void(DateField&)> Enter;
    } ways[] = {
        {"the first section selected",
         [](DateField& Field) {
             // Position 0 is the start of the text, so this selects the day on de_DE and the month
             // on en_US.
             Field.setSelectedSection(Field.sectionAt(0));
         }},
        {"the whole date selected",
         [](DateField& Field) {
             QTest::keyClick(&Field, Qt::Key_A, Qt::ControlModifier);
         }},
        {"the cursor at its start",
         [](DateField& Field) {
             QTest::keyClick(&Field, Qt::Key_Home);
         }},
    };
    const struct {
        const char* Desktop;
        DayMonthOrder Order;
        // A two-digit year is expected to land in this century: "04.03.27" is 4 March 2027.
        const char* Typed;
        QDate Read;
    } cases[] = {
        {"de_DE", DayMonthOrder::DayFirst, "31.12.2026", {2026, 12, 31}},
        {"de_DE", DayMonthOrder::DayFirst, "15.1.2027", {2027, 1, 15}},
        {"de_DE", DayMonthOrder::DayFirst, "29.02.2028", {2028, 2, 29}},
        {"en_US", DayMonthOrder::MonthFirst, "12/31/2026", {2026, 12, 31}},
        {"de_DE", DayMonthOrder::DayFirst, "04.03.27", {2027, 3, 4}},
        {"en_US", DayMonthOrder::MonthFirst, "3/4/27", {2027, 3, 4}},
    };
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.Way) + ", " + c.Desktop + " " + c.Typed);
            const TDesktopLocale desktop(c.Desktop);
            DateField field(c.Order);
            field.setDate(QDate(2026, 11, 30));
            field.show();
            field.setFocus();
            // Comes after the focus is set, so that the selection made here, and not one the focus
            // brings, is what the typing meets.
            way.Enter(field);
            QTest::keyClicks(&field, c.Typed);
            LeaveDateField(field);
            EXPECT_EQ(field.date(), c.Read);
        }
    }
}

// The ways a user selects the date shown to type another over it whole.
const struct {
    // The order of the entries counts: the Enter test at the end picks Ctrl+A as entry 0.
    const char* Name;
    std::function<void(DateField&)> Select;
} WholeDateSelections[] = {
    {"after Ctrl+A",
     [](DateField& Field) {
         QTest::keyClick(&Field, Qt::Key_A, Qt::ControlModifier);
     }},
    {"after Home",
     [](DateField& Field) {
         QTest::keyClick(&Field, Qt::Key_Home);
     }},
    {"after the click that enters it",
     [](DateField& Field) {
         // As the press gives a widget the focus before it reaches it.
         QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
         // setFocus() reports another reason than the mouse, so the event is sent by hand to let
         // the field see that a click brought the focus.
         QApplication::sendEvent(&Field, &in);
         auto* edit = Field.findChild<QLineEdit*>();
         // The click goes to the line edit inside the field, four pixels from its right edge and
         // halfway down, as when a user clicks at the far end of the box.
         QTest::mouseClick(edit, Qt::LeftButton, {}, {edit->width() - 4, edit->height() / 2});
     }},
};

// The ways a user has a field take what was typed.
const struct {
    const char* Name;
    // Both ways must lead to the same date, text and refusal, so the tests below run their cases
    // through each.
    std::function<void(DateField&)> Take;
} Takings[] = {
    {"left",
     [](DateField& Field) {
         LeaveDateField(Field);
     }},
    {"Enter",
     [](DateField& Field) {
         QTest::keyClick(&Field, Qt::Key_Return);
     }},
};

// A field of the desktop's long date, or of its short date in Order.
std::unique_ptr<DateField> NewDateField(std::optional<DayMonthOrder> Order, QDate Shown)
{
    // Without an order the default constructor gives the long date. The format follows the
    // desktop, so callers create their TDesktopLocale before calling this.
    auto field = Order ? std::make_unique<DateField>(*Order) : std::make_unique<DateField>();
    field->setDate(Shown);
    field->show();
    field->setFocus();
    return field;
}

// Only selects and types. The field has not been made to take the text yet, so a caller has to
// press Enter or leave the field before checking its date.
void TypeOverWholeDate(DateField& Field, const std::function<void(DateField&)>& Select,
                       const QString& Typed)
{
    Select(Field);
    TypeKeys(Field, Typed);
}

// A refusal shows in two ways at once, a changed background and a tooltip. The colour is compared
// with the application's own, so no particular shade is fixed here.
bool ShowsRefusal(const DateField& Field)
{
    return Field.palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base) &&
           !Field.toolTip().isEmpty();
}

class DateFieldWholeTest : public QuillmarkTest {};

// A whole date is read in any of several forms, whatever format the field shows: a long-date field
// on de_DE takes "4.3.27" and then shows "Donnerstag, 4. März 2027". Each case runs for three
// selections and two takings, six fresh fields in all.
TEST_F(DateFieldWholeTest, ADateTypedWholeIsTheDateTyped)
{
    const QDate shown(2026, 11, 30);
    const QDate march4(2027, 3, 4);
    // Left empty, which NewDateField turns into a field of the long date.
    const std::optional<DayMonthOrder> longDate;
    const struct {
        const char* Desktop;
        std::optional<DayMonthOrder> Order;
        const char* Typed;
        QDate Read;
    } cases[] = {
        {"de_DE", longDate, "4.3.2027", march4},
        {"de_DE", longDate, "4.3.27", march4},
        {"de_DE", longDate, "4. Mai 2027", {2027, 5, 4}},
        {"de_DE", longDate, "Donnerstag, 4. März 2027", march4},
        {"de_DE", longDate, "31.12.2026", {2026, 12, 31}},
        {"de_DE", DayMonthOrder::DayFirst, "04.03.27", march4},
        {"fr_FR", longDate, "15/03/2027", {2027, 3, 15}},
        {"en_GB", longDate, "4/3/27", march4},
        {"en_US", longDate, "1/31/2027", {2027, 1, 31}},
        {"en_US", longDate, "March 4, 2027", march4},
        {"en_US", longDate, "Thursday, March 4, 2027", march4},
        {"en_US", DayMonthOrder::MonthFirst, "3/4/27", march4},
        {"ja_JP", longDate, "2027/3/4", march4},
        {"ja_JP", longDate, "2027年3月4日", march4},
        {"ja_JP", longDate, "2026年12月30日水曜日", {2026, 12, 30}},
    };
    for (const auto& selection : WholeDateSelections) {
        for (const auto& taking : Takings) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.Desktop) + " \"" + c.Typed + "\" " + selection.Name +
                             ", " + taking.Name);
                const TDesktopLocale desktop(c.Desktop);
                const auto field = NewDateField(c.Order, shown);
                TypeOverWholeDate(*field, selection.Select, QString::fromUtf8(c.Typed));
                taking.Take(*field);
                EXPECT_EQ(field->date(), c.Read);
                // Formatted with the field's own display format, so one check serves long and
                // short dates alike.
                EXPECT_EQ(field->text(), QLocale().toString(c.Read, field->displayFormat()));
                EXPECT_FALSE(ShowsRefusal(*field));
            }
        }
    }
}

TEST_F(DateFieldWholeTest, TextThatReadsAsNoDateIsRefusedAndTheDateShownStays)
{
    const TDesktopLocale desktop("de_DE");
    const QDate shown(2026, 11, 30);
    for (const auto& selection : WholeDateSelections) {
        for (const auto& taking : Takings) {
            // One text for each way to fail: a month alone, a day November does not have, a date
            // without its year, and a good date with a word after it, which must not be accepted
            // for its first part.
            for (const char* typed : {"Mai", "31.11.2026", "2.2", "4.3.2027 morgen"}) {
                SCOPED_TRACE(std::string(typed) + " " + selection.Name + ", " + taking.Name);
                const auto field = NewDateField(std::nullopt, shown);
                TypeOverWholeDate(*field, selection.Select, typed);
                taking.Take(*field);
                EXPECT_EQ(field->date(), shown);
                EXPECT_EQ(field->text(), "Montag, 30. November 2026");
                EXPECT_TRUE(ShowsRefusal(*field));
                // The tooltip has to quote the rejected text and give a date in the desktop's
                // short form, so the user sees what was wrong and what would work.
                EXPECT_TRUE(field->toolTip().contains(typed)) << field->toolTip().toStdString();
                EXPECT_TRUE(field->toolTip().contains("15.03.2026")) << "an example to type";

                // Typed into the same field while it is still marked: a good date must be taken
                // after a refusal and must clear the mark.
                TypeOverWholeDate(*field, selection.Select, "1.12.2026");
                taking.Take(*field);
                EXPECT_EQ(field->date(), QDate(2026, 12, 1));
                EXPECT_FALSE(ShowsRefusal(*field));
            }
        }
    }
}

// An emptied field does not mean "no date": on leaving, 11/30/2026 comes back and the field is
// marked as refused.
TEST_F(DateFieldWholeTest, ADateDeletedWholeIsRefused)
{
    const TDesktopLocale desktop("en_US");
    const QDate shown(2026, 11, 30);
    const auto field = NewDateField(DayMonthOrder::MonthFirst, shown);
    QTest::keyClick(field.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field.get(), Qt::Key_Delete);
    LeaveDateField(*field);
    EXPECT_EQ(field->date(), shown);
    EXPECT_EQ(field->text(), "11/30/2026");
    EXPECT_TRUE(ShowsRefusal(*field));
}

// A Japanese user types through the input method, which hands whole words to the text.
TEST_F(DateFieldWholeTest, ADateTheInputMethodCommitsOverTheWholeDateIsThatDate)
{
    const TDesktopLocale desktop("ja_JP");
    const auto field = NewDateField(std::nullopt, QDate(2026, 12, 30));
    QTest::keyClick(field.get(), Qt::Key_A, Qt::ControlModifier);
    // The first word replaces the selected date and leaves just a year in the text, so the field
    // must wait for the second before judging it. The digits are full-width ones and still have to
    // read as 2027, 3 and 4.
    for (const char* word : {"２０２７年", "３月４日"}) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(word));
        // Sent to the inner line edit, which holds the text being committed to.
        QApplication::sendEvent(field->findChild<QLineEdit*>(), &commit);
    }
    LeaveDateField(*field);
    EXPECT_EQ(field->date(), QDate(2027, 3, 4));
}

// A window presses its default button on Enter in a field, and may watch the field's keys
// itself: both act on the date typed, and on nothing when it is refused.
TEST_F(DateFieldWholeTest, EnterTakesTheDateTypedBeforeTheWindowActsOnIt)
{
    const TDesktopLocale desktop("de_DE");
    QDialog window;
    auto* field = new DateField(&window);
    auto* button = new QPushButton("Archive", &window);
    // Enter pressed in the field then clicks this button through the dialog, which is how the test
    // sees the window act.
    button->setDefault(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    std::vector<QDate> pressedWith;
    QObject::connect(button, &QPushButton::clicked, [&] { pressedWith.push_back(field->date()); });
    // Notes the field's date at the moment Return arrives and returns false, so the key goes on
    // its way. Other keys are not recorded.
    struct EnterWatcher : QObject {
        std::vector<QDate>* Seen;
        const DateField* Field;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return)
                Seen->push_back(Field->date());
            return false;
        }
    };
    std::vector<QDate> watchedWith;
    EnterWatcher watcher;
    watcher.Seen = &watchedWith;
    watcher.Field = field;
    // Qt runs the filter installed last first, so this one sees Return ahead of the field's own
    // key handling. The typed date must be in place even by then.
    field->installEventFilter(&watcher);
    field->setDate(QDate(2026, 11, 30));
    window.show();
    field->setFocus();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // setFocus() brings a focus event only in an active window; sending one makes sure the field
    // is entered as if by Tab.
    QApplication::sendEvent(field, &in);

    TypeOverWholeDate(*field, WholeDateSelections[0].Select, "31.12.2026");
    QTest::keyClick(field, Qt::Key_Return);
    // 31 November does not exist, so this Enter must reach neither the watcher nor the button.
    TypeOverWholeDate(*field, WholeDateSelections[0].Select, "31.11.2026");
    QTest::keyClick(field, Qt::Key_Return);

    // One entry for two presses of Enter: the first came with 31 December already taken, the
    // second was held back.
    const std::vector<QDate> taken{QDate(2026, 12, 31)};
    EXPECT_EQ(pressedWith, taken);
    EXPECT_EQ(watchedWith, taken);
    // The refusal falls back to the last date taken, 31 December, and not to the 30 November set
    // at the start.
    EXPECT_EQ(field->date(), QDate(2026, 12, 31));
    EXPECT_TRUE(ShowsRefusal(*field));
}

} // namespace
