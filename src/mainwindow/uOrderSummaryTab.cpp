/*
 * Builds a scrolling page of caption and value rows once, then rewrites its texts, colours and
 * visibility from the window's current order whenever it is asked to show it. ShowOrderSummary is
 * the one path that fills the page: it hands the order to a helper for each group of rows and
 * copies the finished texts into the hints, or clears the page when there is nothing to show. The
 * labels are reused from order to order, so each helper must also undo what the previous order
 * left behind. The document rows share one index across DocumentNames, Documents_ and
 * DocumentTitles. The session's signal that copies were saved leads back into ShowOrderSummary,
 * and clicks leave as signals or as calls to the document commands.
 */
#include "uOrderSummaryTab.h"

#include "core/uClasses.h"
#include "core/uOrderSession.h"
#include "core/uOrderTotals.h"
#include "core/uPaths.h"
#include "core/uTranslate.h"
#include "FittedLabel.h"
#include "reports/uOrderDocumentTexts.h"
#include "reports/uOrderPdf.h"
#include "RichText.h"
#include "uMain.h"
#include "uOrderDocumentCommands.h"
#include "uOrderStatusCommands.h"

#include <cmath>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb Blue = 0xFF3861BE;
constexpr QRgb TodayColour = 0xFFA13B45;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Grey = 0xFF7F7F7F;
constexpr QRgb Black = 0xFF000000;

// These texts are keys for TranslateText and are translated where they are shown, so a change of
// wording here also changes the key that is looked up.
const char NoneSelected[] = "None Selected";
const char Cancelled[] = "Cancelled";
// A document that has no number to name its copies by.
const char NoDocument[] = "None";

// The object names and first caption of each document's row, in the tab's order of the
// documents.
struct TDocumentNames {
    const char* CaptionName;
    const char* Caption;
    const char* CopyName;
    const char* ViewName;
};
// Indexed by the document's number without a check, like Documents_ and DocumentTitles(). A
// further document needs an entry at the same position here and there, and a larger DocumentCount.
constexpr TDocumentNames DocumentNames[] = {
    {"lblCustomerOrderPDFLabel", "Customer Order:", "lblCustomerOrderFilename",
     "btnShowCustomerOrderPDF"},
    {"lblPackingListPDFLabel", "Packing List:", "lblPackingListFilename", "btnShowPackingListPDF"},
    {"lblInvoicePDFLabel", "Invoice:", "lblInvoiceFilename", "btnShowInvoicePDF"},
    {"lblQuotationPDFLabel", "Quotation:", "lblQuoteFilename", "btnShowQuotePDF"},
};

// Which number an order shows first and which second, by kind and numbering option.
struct TNumbering {
    // Pointers to members, so that the choice is made once without an order at hand and
    // ShowNumbers can read whichever field was chosen through Order.*Main and Order.*Second.
    QString TOrderRecord::*Main;
    QString TOrderRecord::*Second;
    const char* SecondCaption;
};

// A quotation with UseInternalOrderNumber set shows QuoteNumber first and CustomerReference
// second; an order with the same option shows InternalOrderNo first and CustomerOrderNo second.
// With the option off, CustomerOrderNo comes first for both kinds. The caption belongs to the
// second number and is returned untranslated.
TNumbering NumberingOf(bool Quote, bool UseInternalOrderNumber)
{
    if (Quote)
        return UseInternalOrderNumber
                   ? TNumbering{&TOrderRecord::QuoteNumber, &TOrderRecord::CustomerReference,
                                "Customer Reference:"}
                   : TNumbering{&TOrderRecord::CustomerOrderNo, &TOrderRecord::QuoteNumber,
                                "Quotation No:"};
    return UseInternalOrderNumber
               ? TNumbering{&TOrderRecord::InternalOrderNo, &TOrderRecord::CustomerOrderNo,
                            "Customer Order No:"}
               : TNumbering{&TOrderRecord::CustomerOrderNo, &TOrderRecord::InternalOrderNo,
                            "Internal Order No:"};
}

// For the cleared tab, where no order tells the kind: it takes the captions of an order, not of a
// quotation. With the option set this gives "Customer Order No:", otherwise "Internal Order No:".
QString SecondNumberCaption(bool UseInternalOrderNumber)
{
    return TranslateText(NumberingOf(false, UseInternalOrderNumber).SecondCaption);
}

// The palette is copied, changed in the text role alone and set back, so the label keeps its other
// colours.
void SetColour(QLabel* Label, const QColor& Colour)
{
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Colour);
    Label->setPalette(palette);
}

void SetBold(QLabel* Label, bool Bold)
{
    QFont font = Label->font();
    font.setBold(Bold);
    Label->setFont(font);
}

// Sets text and colour together, for labels whose colour depends on the order; setting the text
// alone would keep the colour of the order shown before.
void ShowText(QLabel* Label, const QString& Text, const QColor& Colour)
{
    Label->setText(Text);
    SetColour(Label, Colour);
}

QLabel* NamedLabel(QWidget* Parent, const char* Name, const QString& Text = {})
{
    auto* label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
}

// The caption's text stands level with its value's first line, however tall the row.
void AlignCaption(QLabel* Caption)
{
    Caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Days from today to Date, by their dates alone: a time earlier today is still today.
int DaysFromToday(TDateTime Date)
{
    // Each date loses its time before the subtraction. With now at 45000.9 and Date at 45001.1 the
    // result is 1, tomorrow; truncating the difference of 0.2 instead would give 0, today.
    return int(std::trunc(Date)) - int(std::trunc(Now()));
}

// The date with its day count from today: ", Today", ", N" + Later, or ", N days ago".
QString DateWithDayCount(TDateTime Date, const char* Later)
{
    // With Later as " days time", 3 gives "3 days time" and -2 gives "2 days ago". The number is
    // joined directly to the translated text, so the leading space in those texts is what
    // separates them.
    const int days = DaysFromToday(Date);
    QString count = TranslateText("Today");
    if (days > 0)
        count = QString::number(days) + TranslateText(Later);
    else if (days < 0)
        count = QString::number(-days) + TranslateText(" days ago");
    return FormatLongDate(Date) + ", " + count;
}

// Today's colour is tested first and so applies to a completed order as well. Otherwise a date to
// come is blue, and a past date is red unless the order is completed: 2 days ago gives red for an
// open order and blue for a completed one.
QColor DueColour(const TOrder& Order)
{
    const int days = DaysFromToday(Order.OrderDueDate);
    if (days == 0)
        return QColor::fromRgb(TodayColour);
    return QColor::fromRgb(days > 0 || Order.OrderCompleted ? Blue : Red);
}

QString CancellationText(const TOrder& Order, const TSettings& Settings)
{
    // The e-mail date is read only when the flag says an e-mail was sent.
    if (!Order.OrderCancelEmailSent)
        return TranslateText(Cancelled) + TranslateText(", Email not sent");
    return TranslateText(Cancelled) + TranslateText(", Email sent ") +
           FormatDateTime(Settings.DisplayDateFormat + " hh:nn", Order.OrderCancelEmailDate);
}

} // namespace

// Builds the controls but fills in no order; until ShowOrderSummary or ClearOrderSummary runs, the
// value labels are empty.
TOrderSummaryTab::TOrderSummaryTab(TfrmMainQML& Window, QWidget* Parent)
    : QWidget(Parent)
    , Window_(Window)
    , MemosHeading_(TranslateText(NoneSelected))
{
    setObjectName("tabOrderSummary");
    CreateControls();
    // Connected after the controls exist, because the slot writes to them. The connection is made
    // just this once, so the window's Session must be set before the tab is constructed. With this
    // as the receiver, Qt drops the connection when the tab is destroyed.
    connect(Window_.Session, &TOrderSession::OrderCopiesSaved, this,
            &TOrderSummaryTab::ShowNewestCopies);
}

TOrderSummaryTab::~TOrderSummaryTab() = default;

void TOrderSummaryTab::CreateControls()
{
    // A narrow pane scrolls its rows rather than squeezing them over each other.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("scrlOrderSummary");
    // The content follows the width of the visible area, which lets the long values wrap again
    // when the pane is resized.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroller);
    scroller->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);

    auto* layout = new QVBoxLayout(content);
    auto* form = new QFormLayout;
    // The captions keep one line; a value that has no room beside its caption goes under it.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setVerticalSpacing(3);

    // The labels start as children of the tab; adding the form to the content's layout further
    // down moves them into the scrolled widget, which then owns them. The members are plain
    // pointers for access and must not be deleted.
    lblOrderSummaryType = NamedLabel(this, "lblOrderSummaryType", TranslateText("Summary:"));
    lblPurchaseOrderNumber = AddRow(form, lblOrderSummaryType, "lblPurchaseOrderNumber");
    SetBold(lblOrderSummaryType, true);
    SetBold(lblPurchaseOrderNumber, true);
    lblOrderNoLabel = NamedLabel(this, "lblOrderNoLabel");
    lblCustomerOrderNo = AddRow(form, lblOrderNoLabel, "lblCustomerOrderNo");
    lblOrderDueDateLabel = NamedLabel(this, "lblOrderDueDateLabel");
    lblOrderDueDate = AddRow(form, lblOrderDueDateLabel, "lblOrderDueDate");
    lblOrderCreatedLabel = NamedLabel(this, "lblOrderCreatedLabel");
    lblOrderCreated = AddRow(form, lblOrderCreatedLabel, "lblOrderCreated");

    lblGrossOrderValueLabel =
        NamedLabel(this, "lblGrossOrderValueLabel", TranslateText("Gross Order Value:"));
    lblGrossOrderValue = AddRow(form, lblGrossOrderValueLabel, "lblGrossOrderValue");
    lblAdvancePaymentLabel =
        NamedLabel(this, "lblAdvancePaymentLabel", TranslateText("Advance Payment:"));
    lblAdvancePayment = AddRow(form, lblAdvancePaymentLabel, "lblAdvancePayment");
    lblGrossOutstandingLabel =
        NamedLabel(this, "lblGrossOutstandingLabel", TranslateText("Gross Outstanding:"));
    lblGrossOutstanding = AddRow(form, lblGrossOutstandingLabel, "lblGrossOutstanding");

    // The loop's order is also the order of the rows on the page. The quotation has the last
    // index, 3, so its number row lands between the invoice and the quotation copy.
    for (int document = 0; document < DocumentCount; ++document) {
        // The quotation's number heads its document.
        if (document == QuotationDocument) {
            lblQuoteRequestNoLabel =
                NamedLabel(this, "lblQuoteRequestNoLabel", TranslateText("Quotation No:"));
            lblQuoteRequestNo = AddRow(form, lblQuoteRequestNoLabel, "lblQuoteRequestNo");
        }
        AddDocumentRow(form, document);
    }
    layout->addLayout(form);

    auto* states = new QHBoxLayout;
    lblNotesNone = NamedLabel(this, "lblNotesNone");
    lblInvoiced = NamedLabel(this, "lblInvoiced");
    lblPaid = NamedLabel(this, "lblPaid");
    // A QLabel has no clicked signal, so the tab watches these three and eventFilter turns their
    // mouse releases into its own signals.
    for (QLabel* link : {lblNotesNone, lblInvoiced, lblPaid}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        states->addWidget(link);
    }
    // Hidden until ShowRowsOfKind shows it for a quotation. ShowStoredReminder sets the tick from
    // the order.
    chkQuoteReminder = new QCheckBox(TranslateText("Reminder"), this);
    chkQuoteReminder->setObjectName("chkQuoteReminder");
    chkQuoteReminder->hide();
    states->addWidget(chkQuoteReminder);
    states->addStretch(1);
    layout->addLayout(states);
    // Takes up the spare height, so that the rows stay together at the top of a tall pane.
    layout->addStretch(1);
}

// Makes the value labels of the form's rows, both those of AddRow and the file names of
// AddDocumentRow, so that they wrap and align alike.
QLabel* TOrderSummaryTab::ValueLabel(const char* Name)
{
    auto* value = new FittedLabel(this);
    value->setObjectName(Name);
    // A long date, cancellation or file name wraps between its words and the row grows.
    value->setWordWrap(true);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return value;
}

QLabel* TOrderSummaryTab::AddRow(QFormLayout* Form, QLabel* Caption, const char* ValueName)
{
    QLabel* value = ValueLabel(ValueName);
    AlignCaption(Caption);
    Form->addRow(Caption, value);
    return value;
}

// Document must lie between 0 and DocumentCount - 1, since it indexes both arrays unchecked. The
// row's widgets are stored in Documents_, where the showing methods find them by the same index.
void TOrderSummaryTab::AddDocumentRow(QFormLayout* Form, int Document)
{
    const TDocumentNames& names = DocumentNames[Document];
    TDocumentRow& row = Documents_[std::size_t(Document)];
    // Its text becomes the report title the user typed in the options.
    row.Caption = new FittedLabel(this);
    row.Caption->setObjectName(names.CaptionName);
    row.Caption->setText(TranslateText(names.Caption));
    AlignCaption(row.Caption);
    row.Copy = ValueLabel(names.CopyName);
    // A tool button: as narrow as its text, leaving the pane's width to the file names.
    row.View = new QToolButton(this);
    row.View->setText(TranslateText("View"));
    row.View->setObjectName(names.ViewName);
    row.View->setToolTip(TranslateText("View PDF"));
    row.View->hide();
    // The buttons line up at the right of the value column.
    auto* field = new QHBoxLayout;
    // The file name gets all the stretch and the button none, so extra width goes to the name.
    field->addWidget(row.Copy, 1);
    field->addWidget(row.View, 0, Qt::AlignTop);
    Form->addRow(row.Caption, field);
    // Document is captured by value because the click comes long after this call has returned. The
    // order documents are passed on counted from 1, so rows 0, 1 and 2 become 1, 2 and 3; the
    // quotation has a command of its own.
    connect(row.View, &QToolButton::clicked, this, [this, Document] {
        if (Document == QuotationDocument)
            btnShowQuotePDFClick(Window_);
        else
            btnShowOrderDocumentPDFClick(Window_, Document + 1);
    });
}

// Read from the window on each call, so changed titles take effect the next time they are used.
// The order must match DocumentNames, as both the captions and the search for copies pick a title
// by the document's index.
std::array<QString, TOrderSummaryTab::DocumentCount> TOrderSummaryTab::DocumentTitles() const
{
    return {Window_.CustomerOrderReportTitle1, Window_.CustomerOrderReportTitle2,
            Window_.CustomerOrderReportTitle3, Window_.QuoteRequestReportTitle};
}

// The labels that ClearOrderSummary empties and CopyTextsToHints gives a hint; captions are left
// out so that they survive clearing. A new value label has to be added here, or it would keep the
// last order's text on a cleared tab.
std::vector<QLabel*> TOrderSummaryTab::ValueLabels() const
{
    std::vector<QLabel*> labels = {lblPurchaseOrderNumber,
                                   lblCustomerOrderNo,
                                   lblOrderDueDate,
                                   lblOrderCreated,
                                   lblGrossOrderValue,
                                   lblAdvancePayment,
                                   lblGrossOutstanding,
                                   lblQuoteRequestNo,
                                   lblNotesNone,
                                   lblInvoiced,
                                   lblPaid};
    for (const TDocumentRow& row : Documents_)
        labels.push_back(row.Copy);
    return labels;
}

void TOrderSummaryTab::ShowOrderSummary()
{
    const TOrder* order = Window_.CurrentOrder;
    // CurrentOrder is tested before anything reads through it, and a set pointer is not enough:
    // the window must also report an order as selected.
    if (!order || !Window_.IsOrderSelected() || order->Items.empty()) {
        ClearOrderSummary();
        return;
    }
    SetCaption(order->Quote ? "Quotation Summary" : "Order Summary");
    ShowNumbers(*order);
    ShowDates(*order);
    ShowDocuments(*order);
    ShowRowsOfKind(order->Quote);
    ShowAmounts(*order);
    ShowNoteAndPayment(*order);
    if (order->Quote)
        ShowStoredReminder(Window_);
    // Comes last because it copies the texts as they now stand; run earlier, it would leave hints
    // of the previous order.
    CopyTextsToHints();
}

// CurrentOrder may be null when the signal arrives, and copies saved for another order change
// nothing here. A match refreshes the whole tab, which lists the folder anew and so finds the new
// files.
void TOrderSummaryTab::ShowNewestCopies(int OrderID)
{
    if (Window_.CurrentOrder && Window_.CurrentOrder->OrderID == OrderID)
        ShowOrderSummary();
}

void TOrderSummaryTab::ClearOrderSummary()
{
    SetCaption("Summary");
    MemosHeading_ = TranslateText(NoneSelected);
    // Empties every value first, the main number included, so "None Selected" has to be written
    // after this loop.
    for (QLabel* label : ValueLabels())
        label->clear();
    lblPurchaseOrderNumber->setText(TranslateText(NoneSelected));
    lblOrderNoLabel->setText(SecondNumberCaption(Window_.UseInternalOrderNumber));
    lblOrderDueDateLabel->setText(TranslateText("Order Due Date:"));
    lblOrderCreatedLabel->setText(TranslateText("Order Created:"));
    // An empty tab is laid out as an order: the amount and payment labels are visible though
    // blank, and the Reminder box is hidden.
    ShowRowsOfKind(false);
    for (const TDocumentRow& row : Documents_)
        row.View->hide();
    CopyTextsToHints();
}

// The numbers, the creation date and the file names get their colour here and nowhere else in this
// class, and the constructor does not call this. The due date and the amounts are coloured again
// each time an order is shown.
void TOrderSummaryTab::ResetSummaryLabelColours()
{
    for (QLabel* label : {lblPurchaseOrderNumber, lblCustomerOrderNo, lblOrderDueDate,
                          lblOrderCreated, lblQuoteRequestNo})
        SetColour(label, QColor::fromRgb(Blue));
    for (const TDocumentRow& row : Documents_)
        SetColour(row.Copy, QColor::fromRgb(Blue));
    for (QLabel* label : {lblGrossOrderValue, lblAdvancePayment, lblGrossOutstanding})
        SetColour(label, QColor::fromRgb(Black));
}

// A title "Invoice" gives the caption "Invoice:" and the hint "View Invoice PDF". The file names
// are not looked up again here, though the search uses the titles too; ShowOrderSummary does that.
void TOrderSummaryTab::UpdatePdfLabels()
{
    const auto titles = DocumentTitles();
    for (std::size_t i = 0; i < Documents_.size(); ++i) {
        Documents_[i].Caption->setText(titles[i] + ":");
        Documents_[i].View->setToolTip(TranslateText("View " + titles[i] + " PDF"));
    }
}

void TOrderSummaryTab::SetCaption(const QString& Caption)
{
    const QString caption = TranslateText(Caption);
    // The window may have no pager, in which case only the heading label changes. The page is
    // found by its widget, so its position among the tabs does not matter.
    if (QTabWidget* pager = Window_.pgcOrderSummary)
        pager->setTabText(pager->indexOf(this), caption);
    lblOrderSummaryType->setText(caption + ":");
}

// The main number also goes into the Memos heading, so the two name the order alike. The labels'
// colours are left as they are.
void TOrderSummaryTab::ShowNumbers(const TOrder& Order)
{
    const TNumbering numbering = NumberingOf(Order.Quote, Window_.UseInternalOrderNumber);
    lblPurchaseOrderNumber->setText(Order.*numbering.Main);
    MemosHeading_ = TranslateText("Memos for: ") + Order.*numbering.Main;
    lblOrderNoLabel->setText(TranslateText(numbering.SecondCaption));
    lblCustomerOrderNo->setText(Order.*numbering.Second);
    // This row is filled for orders too, so an order without a quotation number shows "None" here.
    lblQuoteRequestNo->setText(Order.QuoteNumber.isEmpty() ? TranslateText(NoDocument)
                                                           : Order.QuoteNumber);
}

void TOrderSummaryTab::ShowDates(const TOrder& Order)
{
    lblOrderDueDateLabel->setText(
        TranslateText(Order.Quote ? "Quotation Due:" : "Order Due Date:"));
    ShowText(lblOrderDueDate, DateWithDayCount(Order.OrderDueDate, " days time"), DueColour(Order));
    lblOrderCreatedLabel->setText(
        TranslateText(Order.Quote ? "Quotation Created:" : "Order Created:"));
    // A quotation counts from its QuoteDate, an order from its OrderCreationDate. Only the due
    // date's colour depends on the day count.
    lblOrderCreated->setText(DateWithDayCount(
        Order.Quote ? Order.QuoteDate : Order.OrderCreationDate, " days into the future"));
}

void TOrderSummaryTab::ShowDocuments(const TOrder& Order)
{
    // One listing for the four lookups: the folder holds every copy ever saved.
    const TPdfFolderListing listing = ListPdfFolder(PdfFolder);
    const auto titles = DocumentTitles();
    for (int i = 0; i < DocumentCount; ++i) {
        const bool quotation = i == QuotationDocument;
        // The three order documents go by the internal order number even when the tab shows the
        // customer's number first; the quotation goes by its quotation number.
        const QString& number = quotation ? Order.QuoteNumber : Order.InternalOrderNo;
        const TDocumentRow& row = Documents_[std::size_t(i)];
        // The button follows the number, not the search: without a number it is visible but
        // disabled, with one it is enabled whatever the lookup below returns. Showing it undoes
        // the hiding done by ClearOrderSummary.
        row.View->setEnabled(!number.isEmpty());
        row.View->show();
        if (number.isEmpty()) {
            row.Copy->setText(TranslateText(NoDocument));
            continue;
        }
        const QString newest =
            FindLatestOrderPdf(Order, quotation, titles[i], Window_.FileDateFormat, listing);
        // Only the name is shown, without its folder; an empty path would leave the label blank.
        row.Copy->setText(QFileInfo(newest).fileName());
    }
}

// A caption is hidden together with its value, so no lone caption remains. Both directions are set
// on each call, because the order shown before may have been of the other kind.
void TOrderSummaryTab::ShowRowsOfKind(bool Quote)
{
    for (QLabel* label : {lblAdvancePaymentLabel, lblAdvancePayment, lblGrossOutstandingLabel,
                          lblGrossOutstanding, lblInvoiced, lblPaid})
        label->setVisible(!Quote);
    lblGrossOrderValue->show();
    chkQuoteReminder->setVisible(Quote);
}

void TOrderSummaryTab::ShowAmounts(const TOrder& Order)
{
    const TSettings& settings = Window_;
    // A cancelled order shows no amounts: the first row carries the cancellation and its e-mail
    // state, the other two just "Cancelled". A quotation has those two rows hidden, so the first
    // row must tell it all.
    if (Order.OrderCancelled) {
        const QColor red = QColor::fromRgb(Red);
        ShowText(lblGrossOrderValue, CancellationText(Order, settings), red);
        ShowText(lblAdvancePayment, TranslateText(Cancelled), red);
        ShowText(lblGrossOutstanding, TranslateText(Cancelled), red);
        return;
    }
    // Black is set explicitly to replace the red that a cancelled order may have left on these
    // labels.
    const QColor black = QColor::fromRgb(Black);
    QString gross = MoneyText(Order, Order.GrossTotal, settings.TotalsFormat, settings);
    // The method follows the amount after a space; without one the amount stands alone, with no
    // trailing space.
    if (!Order.PaymentMethod.isEmpty())
        gross += " " + Order.PaymentMethod;
    ShowText(lblGrossOrderValue, gross, black);
    ShowText(lblAdvancePayment,
             MoneyText(Order, Order.AdvancePayment, settings.TotalsFormat, settings), black);
    ShowText(lblGrossOutstanding,
             MoneyText(Order, GrossOutstanding(Order), settings.TotalsFormat, settings), black);
}

void TOrderSummaryTab::ShowNoteAndPayment(const TOrder& Order)
{
    const bool noted = !Order.OrderNoteEntry.isEmpty();
    ShowText(lblNotesNone, TranslateText(noted ? "Notes - Yes" : "Notes - No"),
             ColourByName(noted ? "clNavy" : "clGray"));
    // Until either has happened both are quiet; from then on the one still missing is red.
    const bool either = Order.OrderInvoiced || Order.OrderPaid;
    // Invoiced but not paid gives "Invoiced" in blue and "Not Paid" in red, both bold. With
    // neither done both are grey and not bold; with both done both are blue and bold. The weight
    // is set in either case, so bold from the previous order does not linger.
    const auto show = [either](QLabel* Label, bool Done, const char* Yes, const char* No) {
        ShowText(Label, TranslateText(Done ? Yes : No),
                 QColor::fromRgb(Done     ? Blue
                                 : either ? Red
                                          : Grey));
        SetBold(Label, either);
    };
    show(lblInvoiced, Order.OrderInvoiced, "Invoiced", "Not Invoiced");
    show(lblPaid, Order.OrderPaid, "Paid", "Not Paid");
}

// An empty text gives an empty hint, which Qt does not show, so a cleared tab keeps no hints from
// the last order.
void TOrderSummaryTab::CopyTextsToHints()
{
    for (QLabel* label : ValueLabels())
        label->setToolTip(label->text());
}

bool TOrderSummaryTab::eventFilter(QObject* Watched, QEvent* Event)
{
    // The type is tested before the cast, since only a mouse event may be read as one. The click
    // counts on release of the left button; other buttons are passed over.
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        if (Watched == lblNotesNone)
            emit NotesClicked();
        else if (Watched == lblInvoiced || Watched == lblPaid)
            emit InvoicesClicked();
    }
    // The event is handed on even after a signal was emitted, so the label still receives its own
    // mouse release.
    return QWidget::eventFilter(Watched, Event);
}
