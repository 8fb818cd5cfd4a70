/*
 * Selects an order or changes it in memory, has the Summary tab drawn again and reads the result
 * back from the widgets: texts, tooltips, colours, visibility and the files behind the document
 * buttons. Three orders are written before the window starts: one with items, one quotation and
 * one without items. Changes made in memory last until the list is read again, so the cases of a
 * loop often build on one another. The last tests show the window for real and check painted
 * pixels and whether each label's text fits its place.
 */
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "DateTimeUtils.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOrderSummaryTab.h"
#include "OrderBuilders.h"
#include "OrderTreeRows.h"
#include "ScriptedAnswerer.h"
#include "SharedMainWindowFixture.h"

#include <array>
#include <functional>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <vector>

// The Summary tab of the selected order, on orders read from the test's database, with the
// clock fixed at 15 March 2026 10:30 and copies in the PDF folder.
namespace {

// Written as 0xAARRGGBB. The leading FF matters, because the colours read back from the labels
// include the opacity.
constexpr QRgb Blue = 0xFF3861BE;
constexpr QRgb TodayColour = 0xFFA13B45;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Grey = 0xFF7F7F7F;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Navy = 0xFF000080;
constexpr QRgb DarkGrey = 0xFF808080;

// The base of order W-00012's copies, created on 3 March 2026 for Oak & Elm Ltd.
const QString OrderBase = "W-00012-03-Mar-2026-Oak & Elm Ltd";

// Entry i here and in DocumentButtons is the same document, and the expectations below use that
// order too. The quotation comes last, so a loop to 3 covers just the order's documents.
const char* const DocumentLabels[] = {"lblCustomerOrderFilename", "lblPackingListFilename",
                                      "lblInvoiceFilename", "lblQuoteFilename"};
const char* const DocumentButtons[] = {"btnShowCustomerOrderPDF", "btnShowPackingListPDF",
                                       "btnShowInvoicePDF", "btnShowQuotePDF"};

// Formatted by the locale the test runs under, so the expected dates hold on any machine.
QString LongDate(int Year, int Month, int Day)
{
    return QLocale().toString(QDate(Year, Month, Day), QLocale::LongFormat);
}

// The text cut where a line may break: after a blank, or after a hyphen between words as in
// "2026-Oak", never inside a word or a number like "PO-1".
QStringList Words(const QString& Text)
{
    QStringList words;
    // Finds the places where a line may be broken by the usual line-breaking rules, the same
    // question a wrapping label has to answer.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, Text);
    // Takes the text between one break and the next. For "PO-1 Cheque" the breaks are at 5 and 11,
    // giving "PO-1" and "Cheque". The blank before a break is trimmed because it needs no room at
    // the end of a line.
    for (int start = 0; breaks.toNextBoundary() != -1; start = breaks.position())
        words << Text.mid(start, breaks.position() - start).trimmed();
    return words;
}

// The label shows its whole text: on one line, or wrapped between words onto lines that its
// height holds.
void ExpectReadsInFull(const QLabel& Label)
{
    // A label left on AutoText decides by the look of its text whether it holds markup. The tags
    // are not painted, so they must not be measured.
    const bool rich = Label.textFormat() == Qt::RichText ||
                      (Label.textFormat() == Qt::AutoText && Qt::mightBeRichText(Label.text()));
    const QString text =
        rich ? QTextDocumentFragment::fromHtml(Label.text()).toPlainText() : Label.text();
    // An empty label has nothing that could be cut off.
    if (text.isEmpty())
        return;
    SCOPED_TRACE(Label.objectName().toStdString() + " \"" + text.toStdString() + "\"");
    const QFontMetrics metrics(Label.font());
    // The room inside the frame, which is where the text is drawn.
    const QRect box = Label.contentsRect();
    // Text that fits in one line needs one line's height, whether or not the label may wrap.
    if (metrics.horizontalAdvance(text) <= box.width()) {
        EXPECT_GE(box.height(), metrics.height());
        return;
    }
    // Too wide for one line, so without wrapping the end would be cut off.
    EXPECT_TRUE(Label.wordWrap());
    // Wrapping breaks between words only, so a single word wider than the label would still be
    // cut.
    for (const QString& word : Words(text))
        EXPECT_LE(metrics.horizontalAdvance(word), box.width()) << word.toStdString();
    // Lays the text out in the label's width and compares the height that takes. A text 250 wide
    // in a label 100 wide needs at least three lines.
    EXPECT_LE(metrics.boundingRect(box, Qt::TextWordWrap, text).height(), box.height());
}

// Holds the three orders and the helpers that find the tab's widgets by object name, so the tests
// follow the names and not the layout.
class OrderSummaryTabTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak & Elm Ltd");
        const int product = AddTestProduct("P-1", {{"CategoryID", AddTestCategory("Parts")}});
        // Two items at 617.25 make 1,234.50, and the advance of 200 leaves 1,034.50, the amounts
        // expected on the tab.
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00012"},
                                         {"CustomerOrderNo", "PO-77"},
                                         {"OrderCreationDate", EncodeDate(2026, 3, 3)},
                                         {"OrderDueDate", EncodeDate(2026, 3, 20)},
                                         {"OrderCurrency", "£"},
                                         {"PaymentMethod", "Cheque"},
                                         {"AdvancePayment", 200}});
        AddTestItem(order_, product, {{"Quantity", 2}, {"Price", 617.25}});
        // Quotation number, customer order number and customer reference all differ, so the tab's
        // text tells which field it was taken from.
        quote_ = AddTestOrder(customer, {{"Quote", 1},
                                         {"QuoteNumber", "Q-00007"},
                                         {"QuoteDate", EncodeDate(2026, 2, 20)},
                                         {"CustomerOrderNo", "CO-5"},
                                         {"CustomerReference", "REF-9"},
                                         {"OrderDueDate", EncodeDate(2026, 4, 1)}});
        AddTestItem(quote_, product, {{"Quantity", 1}, {"Price", 10}});
        // Has no item on purpose: the tab treats it as if nothing were selected.
        itemless_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00013"}});
        MainWindowFixture::StartWindow();
        // Formats and separators are fixed here, after the window has started and before the
        // orders are loaded, so the expected texts do not depend on the machine's settings.
        window_->DisplayDateFormat = "dd mmm yyyy";
        window_->FileDateFormat = "dd-mmm-yyyy";
        window_->DecimalSeparator = ".";
        window_->ThousandSeparator = ",";
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    QLabel* Label(const char* Name) const
    {
        // Searches all levels below the tab. A name that does not exist is reported by that name.
        auto* label = window_->tabOrderSummary->findChild<QLabel*>(Name);
        EXPECT_NE(label, nullptr) << Name;
        return label;
    }
    QString Text(const char* Name) const { return Label(Name)->text(); }
    QRgb Colour(const char* Name) const
    {
        // WindowText is the colour a label draws its text in.
        return Label(Name)->palette().color(QPalette::WindowText).rgba();
    }
    bool Shown(const char* Name) const
    {
        // Asks whether the widget would be seen if the tab were. Most tests never show the window,
        // and there isVisible would be false for every widget.
        return window_->tabOrderSummary->findChild<QWidget*>(Name)->isVisibleTo(
            window_->tabOrderSummary);
    }
    QToolButton* Button(const char* Name) const
    {
        return window_->tabOrderSummary->findChild<QToolButton*>(Name);
    }
    QString TabCaption() const
    {
        // Finds the page by its widget, so the order of the pages does not matter.
        return window_->pgcOrderSummary->tabText(
            window_->pgcOrderSummary->indexOf(window_->tabOrderSummary));
    }
    // The selected order changed in memory and shown again.
    void ShowChanged(const std::function<void(TOrder&)>& Change) const
    {
        // Alters only the object in memory; the row keeps its values, and reading the list again
        // drops the change.
        Change(*window_->CurrentOrder);
        window_->ShowOrderSummary();
    }

    // The window as it is once its layouts have followed a change of size or text: each pass
    // may ask for another, as a wrapped label's new height moves the rows below it.
    void LayOut() const
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        // The showing asked for the start again; it ran already.
        window_->tmrLoadOrders->stop();
    }
    // No two of the tab's widgets take the same place.
    void ExpectNoneOverAnother(const std::vector<QWidget*>& Widgets) const
    {
        QWidget* tab = window_->tabOrderSummary;
        // The widgets may sit in different parents, so each corner is converted to the tab's
        // coordinates before two of them are compared.
        const auto place = [tab](QWidget* Widget) {
            return QRect(Widget->mapTo(tab, QPoint()), Widget->size());
        };
        // Compares each pair once. Widgets that merely touch pass: one covering columns 0 to 9
        // does not meet one that starts at 10.
        for (std::size_t i = 0; i < Widgets.size(); ++i)
            for (std::size_t j = i + 1; j < Widgets.size(); ++j)
                EXPECT_FALSE(place(Widgets[i]).intersects(place(Widgets[j])))
                    << Widgets[i]->objectName().toStdString() << " over "
                    << Widgets[j]->objectName().toStdString();
    }

    static void MakeCopies(const QStringList& Names)
    {
        // The folder is emptied first, as a copy with a higher number left by an earlier case
        // would be taken for the newest.
        QDir(PdfFolder).removeRecursively();
        QDir().mkpath(PdfFolder);
        for (const QString& name : Names)
            WriteFile(PdfFolder + name, "%PDF");
    }

    // The state without an order. The captions return to an order's wording, and the second
    // number's caption still follows the numbering option.
    void ExpectCleared() const
    {
        EXPECT_EQ(TabCaption(), "Summary");
        EXPECT_EQ(Text("lblOrderSummaryType"), "Summary:");
        EXPECT_EQ(Text("lblPurchaseOrderNumber"), "None Selected");
        EXPECT_EQ(Label("lblPurchaseOrderNumber")->toolTip(), "None Selected");
        EXPECT_EQ(window_->tabOrderSummary->MemosHeading(), "None Selected");
        EXPECT_EQ(Text("lblOrderNoLabel"),
                  window_->UseInternalOrderNumber ? "Customer Order No:" : "Internal Order No:");
        EXPECT_EQ(Text("lblOrderDueDateLabel"), "Order Due Date:");
        EXPECT_EQ(Text("lblOrderCreatedLabel"), "Order Created:");
        for (const char* name :
             {"lblCustomerOrderNo", "lblOrderDueDate", "lblOrderCreated",
              "lblCustomerOrderFilename", "lblPackingListFilename", "lblInvoiceFilename",
              "lblGrossOrderValue", "lblAdvancePayment", "lblGrossOutstanding", "lblQuoteRequestNo",
              "lblQuoteFilename", "lblNotesNone", "lblInvoiced", "lblPaid"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Text(name), "");
            EXPECT_EQ(Label(name)->toolTip(), "");
            // The labels stay in place with no text. This includes the payment labels, which a
            // quotation hides and clearing must bring back.
            EXPECT_TRUE(Shown(name));
        }
        // The buttons do go, together with the reminder box, since there is no document to open.
        for (const char* button : DocumentButtons)
            EXPECT_FALSE(Shown(button)) << button;
        EXPECT_FALSE(Shown("chkQuoteReminder"));
    }

    int order_ = 0;
    int quote_ = 0;
    int itemless_ = 0;
};

// The option decides which number heads the tab, and the other one moves to the second line. For
// the order that is W-00012 over PO-77 or the reverse; the quotation shows Q-00007 over REF-9, or
// CO-5 over Q-00007.
TEST_F(OrderSummaryTabTest, NumbersAndCaptionsFollowTheKindAndTheNumberingOption)
{
    const struct {
        bool quote;
        bool useInternal;
        QString type, number, secondCaption, second, due, created, quoteNumber;
    } cases[] = {
        {false, true, "Order Summary", "W-00012", "Customer Order No:", "PO-77",
         "Order Due Date:", "Order Created:", "None"},
        {false, false, "Order Summary", "PO-77", "Internal Order No:", "W-00012",
         "Order Due Date:", "Order Created:", "None"},
        {true, true, "Quotation Summary", "Q-00007", "Customer Reference:", "REF-9",
         "Quotation Due:", "Quotation Created:", "Q-00007"},
        {true, false, "Quotation Summary", "CO-5", "Quotation No:", "Q-00007",
         "Quotation Due:", "Quotation Created:", "Q-00007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + (c.useInternal ? ", internal" : ", customer's"));
        window_->UseInternalOrderNumber = c.useInternal;
        SelectOrder(c.quote ? quote_ : order_);
        // Drawn again explicitly, because two cases in a row use the same order and only the
        // option has changed between them.
        window_->ShowOrderSummary();

        EXPECT_EQ(TabCaption(), c.type);
        EXPECT_EQ(Text("lblOrderSummaryType"), c.type + ":");
        EXPECT_EQ(Text("lblPurchaseOrderNumber"), c.number);
        EXPECT_EQ(window_->tabOrderSummary->MemosHeading(), "Memos for: " + c.number);
        EXPECT_EQ(Text("lblOrderNoLabel"), c.secondCaption);
        EXPECT_EQ(Text("lblCustomerOrderNo"), c.second);
        EXPECT_EQ(Text("lblOrderDueDateLabel"), c.due);
        EXPECT_EQ(Text("lblOrderCreatedLabel"), c.created);
        EXPECT_EQ(Text("lblQuoteRequestNo"), c.quoteNumber);
        // The tooltip repeats the whole text of the label.
        for (const char* name : {"lblPurchaseOrderNumber", "lblCustomerOrderNo", "lblOrderDueDate",
                                 "lblGrossOrderValue", "lblQuoteRequestNo"})
            EXPECT_EQ(Label(name)->toolTip(), Text(name)) << name;
        // An order's payment, or a quotation's reminder.
        for (const char* name :
             {"lblAdvancePayment", "lblGrossOutstanding", "lblInvoiced", "lblPaid"})
            EXPECT_EQ(Shown(name), !c.quote) << name;
        EXPECT_TRUE(Shown("lblGrossOrderValue"));
        // The box belongs to quotations, the payment labels to orders; the gross value is shown
        // for both.
        EXPECT_EQ(Shown("chkQuoteReminder"), c.quote);
    }
}

// The clock stands at 15 March, 10:30. The next morning at 9:00 is less than a day away and still
// counts as one day; 23:59 the evening before is under eleven hours ago and counts as one day too.
TEST_F(OrderSummaryTabTest, DayCountsCompareDatesNotHours)
{
    SelectOrder(order_);
    const struct {
        const char* what;
        TDateTime due;
        // A completed order keeps its day count but is no longer shown in red.
        bool completed;
        QString expected;
        QRgb colour;
    } dues[] = {
        {"due tonight", EncodeDate(2026, 3, 15) + EncodeTime(23, 0, 0, 0), false,
         LongDate(2026, 3, 15) + ", Today", TodayColour},
        {"due tomorrow morning", EncodeDate(2026, 3, 16) + EncodeTime(9, 0, 0, 0), false,
         LongDate(2026, 3, 16) + ", 1 days time", Blue},
        {"due late yesterday", EncodeDate(2026, 3, 14) + EncodeTime(23, 59, 0, 0), false,
         LongDate(2026, 3, 14) + ", 1 days ago", Red},
        {"overdue", EncodeDate(2026, 3, 12), false, LongDate(2026, 3, 12) + ", 3 days ago", Red},
        {"completed late", EncodeDate(2026, 3, 12), true, LongDate(2026, 3, 12) + ", 3 days ago",
         Blue},
    };
    for (const auto& c : dues) {
        SCOPED_TRACE(c.what);
        ShowChanged([&](TOrder& Order) {
            Order.OrderDueDate = c.due;
            Order.OrderCompleted = c.completed;
        });
        EXPECT_EQ(Text("lblOrderDueDate"), c.expected);
        EXPECT_EQ(Colour("lblOrderDueDate"), c.colour);
    }

    // A creation date gets the same count with another wording for the future, and its colour
    // stays blue in each case.
    const struct {
        TDateTime created;
        QString expected;
    } createds[] = {
        {EncodeDate(2026, 3, 15), LongDate(2026, 3, 15) + ", Today"},
        {EncodeDate(2026, 3, 17), LongDate(2026, 3, 17) + ", 2 days into the future"},
        {EncodeDate(2026, 3, 3), LongDate(2026, 3, 3) + ", 12 days ago"},
    };
    for (const auto& c : createds) {
        SCOPED_TRACE(c.expected.toStdString());
        ShowChanged([&](TOrder& Order) { Order.OrderCreationDate = c.created; });
        EXPECT_EQ(Text("lblOrderCreated"), c.expected);
        EXPECT_EQ(Colour("lblOrderCreated"), Blue);
    }
    SelectOrder(quote_);
    // Counted from the quotation's own date: eight days to the end of February 2026 and fifteen in
    // March make 23.
    EXPECT_EQ(Text("lblOrderCreated"), LongDate(2026, 2, 20) + ", 23 days ago");
}

// A cancelled order shows the cancellation in place of all three amounts, and in red.
TEST_F(OrderSummaryTabTest, AmountsOrTheCancellation)
{
    SelectOrder(order_);
    // The changes add up from case to case on the same object. The last one lifts only the
    // cancellation and leaves the e-mail record, so the flag alone decides what is shown.
    const struct {
        const char* what;
        std::function<void(TOrder&)> change;
        QString gross, advance, outstanding;
        QRgb colour;
    } cases[] = {
        {"open", [](TOrder&) {}, "£1,234.50 Cheque", "£200.00", "£1,034.50", Black},
        {"cancelled, no e-mail", [](TOrder& Order) { Order.OrderCancelled = true; },
         "Cancelled, Email not sent", "Cancelled", "Cancelled", Red},
        {"cancelled, e-mail sent",
         [](TOrder& Order) {
             Order.OrderCancelEmailSent = true;
             Order.OrderCancelEmailDate = EncodeDate(2026, 3, 14) + EncodeTime(16, 5, 0, 0);
         },
         "Cancelled, Email sent 14 Mar 2026 16:05", "Cancelled", "Cancelled", Red},
        {"restored, no payment method",
         [](TOrder& Order) {
             Order.OrderCancelled = false;
             Order.PaymentMethod.clear();
         },
         "£1,234.50", "£200.00", "£1,034.50", Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowChanged(c.change);
        EXPECT_EQ(Text("lblGrossOrderValue"), c.gross);
        EXPECT_EQ(Text("lblAdvancePayment"), c.advance);
        EXPECT_EQ(Text("lblGrossOutstanding"), c.outstanding);
        for (const char* name : {"lblGrossOrderValue", "lblAdvancePayment", "lblGrossOutstanding"})
            EXPECT_EQ(Colour(name), c.colour) << name;
    }
}

// Nothing done yet is grey and plain. Once one of the two is done, both labels turn bold, and the
// one still missing is red.
TEST_F(OrderSummaryTabTest, NoteInvoicedAndPaid)
{
    SelectOrder(order_);
    const struct {
        bool invoiced, paid;
        QString note;
        QString invoicedText;
        QRgb invoicedColour;
        QString paidText;
        QRgb paidColour;
        bool bold;
        QString noteText;
        QRgb noteColour;
    } cases[] = {
        {true, true, "Fragile", "Invoiced", Blue, "Paid", Blue, true, "Notes - Yes", Navy},
        {true, false, "", "Invoiced", Blue, "Not Paid", Red, true, "Notes - No", DarkGrey},
        {false, true, "", "Not Invoiced", Red, "Paid", Blue, true, "Notes - No", DarkGrey},
        {false, false, "x", "Not Invoiced", Grey, "Not Paid", Grey, false, "Notes - Yes", Navy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invoicedText.toStdString() + ", " + c.paidText.toStdString());
        ShowChanged([&](TOrder& Order) {
            Order.OrderInvoiced = c.invoiced;
            Order.OrderPaid = c.paid;
            // Any text counts as a note, even the single "x" of the last case.
            Order.OrderNoteEntry = c.note;
        });
        EXPECT_EQ(Text("lblInvoiced"), c.invoicedText);
        EXPECT_EQ(Colour("lblInvoiced"), c.invoicedColour);
        EXPECT_EQ(Text("lblPaid"), c.paidText);
        EXPECT_EQ(Colour("lblPaid"), c.paidColour);
        EXPECT_EQ(Label("lblInvoiced")->font().bold(), c.bold);
        EXPECT_EQ(Label("lblPaid")->font().bold(), c.bold);
        EXPECT_EQ(Text("lblNotesNone"), c.noteText);
        EXPECT_EQ(Colour("lblNotesNone"), c.noteColour);
    }

    // A click on the note opens the note editor, on either payment label the invoiced and
    // paid dialog; each is cancelled here.
    ScriptedAnswerer answerer;
    // The spies count the tab's own signals, while the answerer's record shows that the window
    // opened a dialog for each.
    QSignalSpy notes(window_->tabOrderSummary, &TOrderSummaryTab::NotesClicked);
    QSignalSpy invoices(window_->tabOrderSummary, &TOrderSummaryTab::InvoicesClicked);
    for (const char* label : {"lblNotesNone", "lblInvoiced", "lblPaid"}) {
        // Queued before the click, because the dialog opens and closes before mouseClick returns.
        answerer.Answer(mrCancel);
        QTest::mouseClick(Label(label), Qt::LeftButton);
    }
    EXPECT_EQ(notes.count(), 1);
    // Two, since both payment labels lead to the same dialog.
    EXPECT_EQ(invoices.count(), 2);
    EXPECT_EQ(answerer.Shown(),
              QStringList({"Notes", "Invoices & Payments", "Invoices & Payments"}));
    ExpectReleased();
}

TEST_F(OrderSummaryTabTest, WithoutAnOrderWithItemsTheTabIsCleared)
{
    // Four ways to end up without an order to show; each must leave the tab in the same state.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"an order without items",
         [&] {
             SelectOrder(itemless_);
         }},
        {"nothing selected",
         [&] {
             window_->treePurchaseOrders->clearSelection();
             OrderTreeRows::Unselect(*window_);
         }},
        {"the list loaded again",
         [&] {
             window_->LoadOrders(false);
         }},
        {"a new order's tabs",
         [&] {
             window_->ShowOrderTabs(*window_->CurrentOrder);
         }},
    };
    for (const auto& [what, clear] : ways) {
        SCOPED_TRACE(what);
        // Switched on every round, so the cleared caption is checked under both settings. The tree
        // is then rebuilt to follow the option.
        window_->UseInternalOrderNumber = !window_->UseInternalOrderNumber;
        window_->BuildOrderTree();
        // A quotation comes first because it changes the most: the captions, the hidden payment
        // labels and the reminder box. All of that has to be undone.
        SelectOrder(quote_);
        // Makes sure the tab was really filled, as an empty one would pass the check below without
        // having been cleared.
        ASSERT_EQ(Text("lblPurchaseOrderNumber"),
                  window_->UseInternalOrderNumber ? "Q-00007" : "CO-5");
        clear();
        ExpectCleared();
    }
}

TEST_F(OrderSummaryTabTest, TheReminderBoxShowsTheQuotationWithoutStoringIt)
{
    ShareDatabase();
    QCheckBox* box = window_->chkQuoteReminder;
    // Window and tab hold the same box, so what the tab sets is what the window's handler hears.
    ASSERT_EQ(box, window_->tabOrderSummary->chkQuoteReminder);
    // Keeps the flag's value at each toggle. The window stores a change of the box unless this
    // flag is up.
    QList<bool> flagWhenToggled;
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&] { flagWhenToggled << window_->UpdatingReminderCheckBox; });
    const QString rows = TableRows({"Quillmark", "Audit"});
    SelectOrder(order_);
    // Clears the box without storing it, so that selecting the quotation has to tick it and fire
    // the signal. The toggles of this preparation are then forgotten.
    window_->UpdatingReminderCheckBox = true;
    box->setChecked(false);
    window_->UpdatingReminderCheckBox = false;
    flagWhenToggled.clear();

    SelectOrder(quote_);
    EXPECT_TRUE(box->isChecked());
    // The box shows the opposite of HideReminder, so hiding the reminder clears it.
    ShowChanged([](TOrder& Order) { Order.HideReminder = true; });
    EXPECT_FALSE(box->isChecked());

    // One toggle for the selection and one for the change, both made while the flag was up;
    // afterwards it must be down again, or the user's own clicks would not be stored.
    EXPECT_EQ(flagWhenToggled, QList<bool>({true, true}));
    EXPECT_FALSE(window_->UpdatingReminderCheckBox);
    // Neither the orders nor the audit rows differ from before, so showing a quotation took no
    // lock and wrote nothing.
    EXPECT_EQ(TableRows({"Quillmark", "Audit"}), rows);
    EXPECT_EQ(NoticedAction(), "");
    ExpectReleased();
}

TEST_F(OrderSummaryTabTest, TheNewestCopyOfEachDocumentIsShownAndOpened)
{
    // The quotation's copies go by its number and quotation date. Once converted, the order's
    // copies go by the new internal number and the customer order date, here 10 March, while the
    // quotation's copy is still found under the old name.
    const QString quoteBase = "Q-00007-20-Feb-2026-Oak & Elm Ltd";
    const QString convertedBase = "W-00020-10-Mar-2026-Oak & Elm Ltd";
    // The title is in capitals here but not in the other copy: both count as packing lists, and
    // the name is shown as the file has it.
    const QString packingList = OrderBase + "-PACKING LIST-2.pdf";
    // "None" means the order has no number to look under, and the button is off. "None Found"
    // means a copy could exist but does not; the button stays on, so that one can be made.
    const QString none = "None", noneFound = "None Found";
    const struct {
        const char* what;
        int order;
        std::function<void(TOrder&)> change;
        // The highest number wins, whatever the order of the names: 7 over 1 and 2. The invoice
        // numbered 1000 is not taken for a copy, and neither is one that belongs to W-00013.
        QStringList copies;
        // In the order of DocumentLabels: customer order, packing list, invoice, quotation.
        std::array<QString, 4> expected;
        std::array<bool, 4> enabled;
    } cases[] = {
        {"an order's copies",
         order_,
         [](TOrder&) {},
         {OrderBase + "-Customer Order-1.pdf", OrderBase + "-Customer Order-7.pdf",
          OrderBase + "-Customer Order-2.pdf", OrderBase + "-Packing List-1.pdf", packingList,
          OrderBase + "-Invoice-1000.pdf", "W-00013-03-Mar-2026-Oak & Elm Ltd-Invoice-1.pdf"},
         {OrderBase + "-Customer Order-7.pdf", packingList, noneFound, none},
         {true, true, true, false}},
        {"no internal number",
         order_,
         [](TOrder& Order) { Order.InternalOrderNo.clear(); },
         {OrderBase + "-Customer Order-1.pdf", "-03-Mar-2026-Oak & Elm Ltd-Invoice-1.pdf"},
         {none, none, none, none},
         {false, false, false, false}},
        {"a converted quotation",
         quote_,
         [](TOrder& Order) {
             Order.InternalOrderNo = "W-00020";
             Order.CustomerOrderDate = EncodeDate(2026, 3, 10);
         },
         {quoteBase + "-Quotation-3.pdf", convertedBase + "-Invoice-2.pdf",
          OrderBase + "-Invoice-1.pdf"},
         {noneFound, noneFound, convertedBase + "-Invoice-2.pdf", quoteBase + "-Quotation-3.pdf"},
         {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCopies(c.copies);
        // Reading the list again gives fresh objects, so the changes the previous case made in
        // memory are gone.
        window_->ReloadOrders();
        SelectOrder(c.order);
        ShowChanged(c.change);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(DocumentLabels[i]);
            EXPECT_EQ(Text(DocumentLabels[i]), c.expected[i]);
            EXPECT_EQ(Label(DocumentLabels[i])->toolTip(), c.expected[i]);
            // The button is shown in every case; only whether it can be pressed differs.
            EXPECT_TRUE(Shown(DocumentButtons[i]));
            EXPECT_EQ(Button(DocumentButtons[i])->isEnabled(), c.enabled[i]);
        }
    }

    // The buttons open the copy by the name it has in the folder.
    MakeCopies({packingList});
    window_->ReloadOrders();
    SelectOrder(order_);
    QTest::mouseClick(Button("btnShowPackingListPDF"), Qt::LeftButton);
    // The path keeps the capitals of the file's name, which matters where the file system tells
    // them apart.
    EXPECT_EQ(opened_, QStringList{PdfFolder + packingList});

    // Without a PDF folder nothing is found, but a copy may still be made.
    QDir(PdfFolder).removeRecursively();
    window_->ShowOrderSummary();
    // Only the order's three documents; an order that was never a quotation has none to look for
    // in the fourth.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(DocumentLabels[i]), noneFound);
        EXPECT_TRUE(Button(DocumentButtons[i])->isEnabled());
    }
}

TEST_F(OrderSummaryTabTest, ADocumentWithoutATitleFindsTheCopiesSavedUnderIt)
{
    // The second title names the packing list and the third the invoice, as the labels checked
    // below show.
    window_->CustomerOrderReportTitle2.clear();
    window_->CustomerOrderReportTitle3 = "Tax Invoice";
    window_->UpdatePdfLabels();
    EXPECT_EQ(Text("lblPackingListPDFLabel"), ":");
    EXPECT_EQ(Text("lblInvoicePDFLabel"), "Tax Invoice:");
    EXPECT_EQ(Button("btnShowInvoicePDF")->toolTip(), "View Tax Invoice PDF");

    // With an empty title the two hyphens around it meet, so its copy is named "--4.pdf". The
    // "-9.pdf" with a single hyphen has a higher number but is not taken for one.
    MakeCopies({OrderBase + "--4.pdf", OrderBase + "-9.pdf", OrderBase + "-Tax Invoice-2.pdf"});
    SelectOrder(order_);
    window_->ShowOrderSummary();
    EXPECT_EQ(Text("lblPackingListFilename"), OrderBase + "--4.pdf");
    EXPECT_EQ(Text("lblInvoiceFilename"), OrderBase + "-Tax Invoice-2.pdf");
}

TEST_F(OrderSummaryTabTest, TheTabIsSeenInTheOrdersColour)
{
    QTabWidget* pager = window_->pgcOrderSummary;
    // Shown, so that the tab's scroll bars settle as the user sees them, and tall enough to
    // leave room below its rows.
    window_->resize(1600, 1000);
    window_->show();
    LayOut();
    const QColor quotationColour(0xCC, 0xE7, 0xCC);
    SelectOrder(quote_);
    LayOut();
    // The box has a background of its own, so it is checked apart from the tab.
    EXPECT_EQ(window_->chkQuoteReminder->palette().color(QPalette::Window), quotationColour);
    // Below the last row the tab shows nothing but its own background.
    const QImage picture = pager->grab().toImage();
    // The picture is of the whole pager, so the point, half way across and five pixels above the
    // tab's lower edge, is converted to the pager's coordinates.
    const QPoint inside =
        window_->tabOrderSummary->mapTo(pager, QPoint(window_->tabOrderSummary->width() / 2,
                                                      window_->tabOrderSummary->height() - 5));
    EXPECT_EQ(QColor(picture.pixel(inside)), quotationColour);
}

// Every label of the tab reads in full at the window's first size and at a large one: on one
// line, or wrapped between words in a label tall enough for its lines, and none over another.
TEST_F(OrderSummaryTabTest, EveryLabelReadsInFullAtTheWindowsSizes)
{
    // The numbers at the head then come from the customer's order numbers, PO-1 and CO-5.
    window_->UseInternalOrderNumber = false;
    MakeCopies({OrderBase + "-Customer Order-7.pdf", OrderBase + "-Packing List-2.pdf",
                OrderBase + "-Invoice-1000.pdf"});
    // Values that make long texts: the due date is 299 days ahead, and the total has thousands and
    // a payment method after it.
    const auto longValues = [](TOrder& Order) {
        Order.CustomerOrderNo = "PO-1";
        Order.OrderDueDate = EncodeDate(2027, 1, 8);
        Order.GrossTotal = 14250;
        Order.OrderInvoiced = true;
        // Reset because the second window size goes through the same object again after the
        // cancelled case.
        Order.OrderCancelled = false;
    };
    const struct {
        const char* what;
        int order;
        std::function<void(TOrder&)> change;
        // Checked before measuring, so a failed selection is not mistaken for a layout that fits.
        QString number;
    } orders[] = {
        {"an order", order_, longValues, "PO-1"},
        {"a cancelled order", order_,
         [&](TOrder& Order) {
             longValues(Order);
             Order.OrderCancelled = Order.OrderCancelEmailSent = true;
             Order.OrderCancelEmailDate = EncodeDate(2026, 3, 14) + EncodeTime(16, 5, 0, 0);
         },
         "PO-1"},
        {"a quotation", quote_, [](TOrder&) {}, "CO-5"},
    };
    // The showing runs the start again, which reads the orders anew: before the changes.
    window_->show();
    // Processes what the showing set off before any order is changed, since a later load would
    // drop the changes.
    LayOut();
    for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)}) {
        // The layouts follow the new size only when events are processed, which LayOut does once
        // the order is shown.
        window_->resize(size);
        for (const auto& o : orders) {
            SCOPED_TRACE(QString("%1 at %2x%3")
                             .arg(o.what)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            SelectOrder(o.order);
            ShowChanged(o.change);
            LayOut();
            ASSERT_EQ(Text("lblPurchaseOrderNumber"), o.number);
            std::vector<QWidget*> shown;
            for (QWidget* widget : window_->tabOrderSummary->findChildren<QWidget*>()) {
                // Leaves out hidden widgets and containers. A container lies under its own
                // children, so comparing it with them would report an overlap each time.
                if (!widget->isVisibleTo(window_->tabOrderSummary) ||
                    !(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)))
                    continue;
                shown.push_back(widget);
                // Buttons are compared for their place only; the text is measured for labels.
                if (auto* label = qobject_cast<QLabel*>(widget))
                    ExpectReadsInFull(*label);
            }
            ExpectNoneOverAnother(shown);
        }
    }
}

} // namespace
