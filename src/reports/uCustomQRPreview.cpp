/*
 * Shows a report page by page in a modal window. The constructor prepares the pages, hands them to
 * the page view and then starts to filter the application's events. Tool bar, keys and wheel share
 * the same click handlers for changing pages, and the view's PageChanged signal refreshes the
 * status line. PreviewReport is the way in: it creates the window and has it shown.
 */
#include "uCustomQRPreview.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uQRPreview.h"
#include "WindowRules.h"

#include <QActionGroup>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int WheelStep = 50;
// Far enough to reach the bottom of any page.
constexpr int ToPageBottom = 2000;

QAction* NewItem(const char* Name, const char* Caption, QObject* Owner)
{
    auto* item = new QAction(Caption, Owner);
    item->setObjectName(Name);
    item->setToolTip(Caption);
    return item;
}
} // namespace

TCustomQRPreview::TCustomQRPreview(Report& Source, const TPreviewOptions& Options, QWidget* Owner)
    : QDialog(Owner)
    , QRPreview(new TQRPreview(this))
    , tbMain(new QToolBar(this))
    , tbiGoFirstPage(NewItem("tbiGoFirstPage", "Go to First Page", this))
    , tbiGoPreviousPage(NewItem("tbiGoPreviousPage", "Go to Previous Page", this))
    , tbiGoNextPage(NewItem("tbiGoNextPage", "Go to Next Page", this))
    , tbiGoLastPage(NewItem("tbiGoLastPage", "Go to Last Page", this))
    , tbiGoToPage(NewItem("tbiGoToPage", "Go to Page...", this))
    , tbsZoom(NewItem("tbsZoom", "Zoom", this))
    , tbiZoomToFit(NewItem("tbiZoomToFit", "Zoom to Fit", this))
    , tbiZoom100(NewItem("tbiZoom100", "Zoom 100%", this))
    , tbiZoomToWidth(NewItem("tbiZoomToWidth", "Zoom to Width", this))
    , tbiSave(NewItem("tbiSave", "Save As", this))
    , tbiSaveToPDF(NewItem("tbiSaveToPDF", "Save as PDF", this))
    , tbiOpen(NewItem("tbiOpen", "Open...", this))
    , tbiPrintSetup(NewItem("tbiPrintSetup", "Print Setup", this))
    , tbiPrint(NewItem("tbiPrint", "Print", this))
    , tbiClose(NewItem("tbiClose", "Close", this))
    , StatusBar(new QStatusBar(this))
    , StatusPanel(new QLabel("Page", StatusBar))
    , source_(Source)
    , options_(Options)
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , zoomGroup_(new QActionGroup(this))
{
    setObjectName("CustomQRPreview");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    WindowRules::KeepOwnEscape(*this);

    tbMain->setObjectName("tbMain");
    tbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbMain->addActions({tbiGoFirstPage, tbiGoPreviousPage, tbiGoNextPage, tbiGoLastPage});
    tbMain->addSeparator();
    tbMain->addAction(tbiGoToPage);
    tbMain->addSeparator();
    auto* zoomMenu = new QMenu(this);
    zoomMenu->setObjectName("tbsZoomMenu");
    // The group allows one checked item at a time, so checking one zoom entry clears the other
    // two.
    for (QAction* item : {tbiZoomToFit, tbiZoom100, tbiZoomToWidth}) {
        item->setCheckable(true);
        zoomGroup_->addAction(item);
        zoomMenu->addAction(item);
    }
    tbsZoom->setMenu(zoomMenu);
    tbMain->addAction(tbsZoom);
    // The button exists only once the action is on the tool bar. The zoom item has no action of
    // its own, so a click anywhere on it opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(tbMain->widgetForAction(tbsZoom)))
        button->setPopupMode(QToolButton::InstantPopup);
    tbMain->addSeparator();
    tbMain->addActions({tbiSave, tbiSaveToPDF, tbiOpen});
    tbiOpen->setVisible(false);
    tbMain->addSeparator();
    tbMain->addActions({tbiPrintSetup, tbiPrint});
    // Both stay disabled until QRPreviewPageAvailable reports that there are pages to print.
    tbiPrintSetup->setEnabled(false);
    tbiPrint->setEnabled(false);
    tbMain->addSeparator();
    tbMain->addAction(tbiClose);

    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setMinimumWidth(150);
    StatusBar->addWidget(StatusPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbMain);
    layout->addWidget(QRPreview, 1);
    layout->addWidget(StatusBar);

    connect(tbiGoFirstPage, &QAction::triggered, this, &TCustomQRPreview::tbiGoFirstPageClick);
    connect(tbiGoPreviousPage, &QAction::triggered, this,
            &TCustomQRPreview::tbiGoPreviousPageClick);
    connect(tbiGoNextPage, &QAction::triggered, this, &TCustomQRPreview::tbiGoNextPageClick);
    connect(tbiGoLastPage, &QAction::triggered, this, &TCustomQRPreview::tbiGoLastPageClick);
    connect(tbiGoToPage, &QAction::triggered, this, &TCustomQRPreview::tbiGoToPageClick);
    connect(tbiZoomToFit, &QAction::triggered, this, &TCustomQRPreview::tbiZoomToFitClick);
    connect(tbiZoom100, &QAction::triggered, this, &TCustomQRPreview::tbiZoom100Click);
    connect(tbiZoomToWidth, &QAction::triggered, this, &TCustomQRPreview::tbiZoomToWidthClick);
    connect(tbiSave, &QAction::triggered, this, &TCustomQRPreview::tbiSaveClick);
    connect(tbiSaveToPDF, &QAction::triggered, this, &TCustomQRPreview::tbiSaveToPDFClick);
    connect(tbiPrintSetup, &QAction::triggered, this, &TCustomQRPreview::tbiPrintSetupClick);
    connect(tbiPrint, &QAction::triggered, this, &TCustomQRPreview::tbiPrintClick);
    connect(tbiClose, &QAction::triggered, this, &TCustomQRPreview::tbiCloseClick);
    connect(QRPreview, &TQRPreview::PageChanged, this, &TCustomQRPreview::UpdateStatus);

    TranslateForm(this);
    // A tool button would drop the "..." that says a window follows.
    for (QAction* item : tbMain->actions())
        item->setIconText(item->text());
    const QString title = Source.title.trimmed();
    setWindowTitle(title.isEmpty() ? TranslateText("Report Preview") : title);
    // The heights of the two bars are added so that the page view itself gets 543.
    resize(674, 543 + tbMain->sizeHint().height() + StatusBar->sizeHint().height());
    if (Options.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    // The printer starts on the report's own paper, so Print Setup shows it.
    printer_->setPageOrientation(Source.setup.orientation == ReportOrientation::Landscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
    prepared_ = PrepareReport(Source);
    // The view receives the address of prepared_, so the report is kept as a member and must be
    // filled before this call.
    QRPreview->SetReport(&prepared_);
    // setChecked does not emit triggered, so this marks the menu entry without running its click
    // handler.
    tbiZoomToWidth->setChecked(true);
    QRPreviewPageAvailable();

    // The window sees keys and the wheel before its controls do.
    qApp->installEventFilter(this);
}

TCustomQRPreview::~TCustomQRPreview() = default;

void TCustomQRPreview::UpdateStatus()
{
    StatusPanel->setText(QString("%1 %2 %3 %4")
                             .arg(TranslateText("Page"))
                             .arg(QRPreview->PageNumber())
                             .arg(TranslateText("of"))
                             .arg(QRPreview->PageCount()));
}

// Pages are prepared before the window opens, so the report is finished at once.
void TCustomQRPreview::QRPreviewPageAvailable()
{
    UpdateStatus();
    tbiPrintSetup->setEnabled(true);
    tbiPrint->setEnabled(true);
}

void TCustomQRPreview::tbiGoFirstPageClick()
{
    QRPreview->SetPageNumber(1);
}

void TCustomQRPreview::tbiGoPreviousPageClick()
{
    // On the first page this asks for page 0. The handlers do no range check of their own and
    // leave that to SetPageNumber.
    QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
}

void TCustomQRPreview::tbiGoNextPageClick()
{
    QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
}

void TCustomQRPreview::tbiGoLastPageClick()
{
    QRPreview->SetPageNumber(QRPreview->PageCount());
}

void TCustomQRPreview::tbiGoToPageClick()
{
    const int count = QRPreview->PageCount();
    QInputDialog box(this);
    box.setObjectName("GoToPage");
    box.setInputMode(QInputDialog::TextInput);
    // The number goes in after translation, so the text to look up is the same for any page count.
    box.setWindowTitle(
        TranslateText("Select a page from 1 to %d").replace("%d", QString::number(count)));
    box.setLabelText(TranslateText("Go to page >>"));
    box.setTextValue("1");
    // Page 1 is the result unless the answer is a number within range. With 5 pages, " 3 " goes to
    // page 3, while "9", "abc" and Cancel go to page 1.
    int page = 1;
    if (ShowModalForm(&box) == QDialog::Accepted) {
        bool isNumber = false;
        const int answer = box.textValue().trimmed().toInt(&isNumber);
        if (isNumber && answer >= 1 && answer <= count)
            page = answer;
    }
    QRPreview->SetPageNumber(page);
}

void TCustomQRPreview::MarkZoom(QAction* Item)
{
    Item->setChecked(true);
}

void TCustomQRPreview::tbiZoomToFitClick()
{
    MarkZoom(tbiZoomToFit);
    QRPreview->ZoomToFit();
}

void TCustomQRPreview::tbiZoom100Click()
{
    MarkZoom(tbiZoom100);
    QRPreview->SetZoom(100);
}

void TCustomQRPreview::tbiZoomToWidthClick()
{
    MarkZoom(tbiZoomToWidth);
    QRPreview->ZoomToWidth();
}

void TCustomQRPreview::tbiCloseClick()
{
    done(mrCancel);
}

// Returns true when the key was used, which keeps it from the focused control. Ctrl turns Page Up
// and Page Down into first and last page; Home and End do that with or without it.
bool TCustomQRPreview::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // Keys on the numeric keypad carry an extra modifier, which is masked out so that Ctrl works
    // there too. Ctrl with Shift does not count as Ctrl.
    const bool ctrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Escape:
        tbiCloseClick();
        return true;
    case Qt::Key_PageUp:
        ctrl ? tbiGoFirstPageClick() : tbiGoPreviousPageClick();
        return true;
    case Qt::Key_PageDown:
        ctrl ? tbiGoLastPageClick() : tbiGoNextPageClick();
        return true;
    case Qt::Key_Home:
        tbiGoFirstPageClick();
        return true;
    case Qt::Key_End:
        tbiGoLastPageClick();
        return true;
    default:
        return false;
    }
}

void TCustomQRPreview::FormMouseWheelDown()
{
    QScrollBar* bar = QRPreview->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + WheelStep);
    // The scroll bar limits its value, so an unchanged value means that the page was already at
    // its end. With a maximum of 120, a step from 100 stops at 120 and only the next one turns the
    // page. A page that fits the window turns at each step.
    if (bar->value() == before && QRPreview->PageNumber() < QRPreview->PageCount()) {
        tbiGoNextPageClick();
        bar->setValue(0);
    }
}

void TCustomQRPreview::FormMouseWheelUp()
{
    QScrollBar* bar = QRPreview->verticalScrollBar();
    bar->setValue(bar->value() - WheelStep);
    // Unlike scrolling down, this turns the page in the same step that reaches the top: from 30
    // the bar stops at 0 and the previous page follows at once.
    if (bar->value() == 0 && QRPreview->PageNumber() > 1) {
        tbiGoPreviousPageClick();
        // The bar cuts the sum down to its maximum, so the previous page shows its lower end and
        // reading continues upwards.
        bar->setValue(bar->value() + ToPageBottom);
    }
}

bool TCustomQRPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::KeyPress && type != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    // The filter sits on the application and sees events of other windows too. This test leaves
    // them alone, so the page number box keeps its own Esc, Home and End keys.
    if (!widget || widget->window() != this)
        return false;
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        return FormKeyDown(key->key(), key->modifiers());
    }
    // Only the direction counts: each wheel event moves one step, however large its delta. The
    // event is used up even when the delta is 0, so the page view never scrolls a second time by
    // itself.
    const int delta = static_cast<QWheelEvent*>(Event)->angleDelta().y();
    if (delta < 0)
        FormMouseWheelDown();
    else if (delta > 0)
        FormMouseWheelUp();
    return true;
}

// Source is held by reference, so it must stay alive until the window is gone. If the window could
// not be created, the result is null and nothing is shown.
void PreviewReport(Report& Source, const TPreviewOptions& Options, QWidget* Owner)
{
    QDialog* preview =
        CreateFormReported([&] { return new TCustomQRPreview(Source, Options, Owner); });
    if (preview)
        ShowModalAndFreeForm(preview);
}
