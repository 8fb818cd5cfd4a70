/*
 * Shows the last step of the order wizard and stores the order when the user finishes. Each
 * showing recalculates the totals, then fills the item tree, the summary of changes, the captions
 * and the chart picture. For a new order the facts read for the summary stay in Facts_, and Finish
 * commits from them, so the summary has to run before a store. An edited order is updated without
 * them, from the item log and the originals held by the run's other forms. After either store,
 * FinishStored handles the PDF and the preview and ends the step.
 */
#include "uCompleteOrder.h"

#include "catalogue/uCustomerDialog.h"
#include "ColumnFit.h"
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "mainwindow/uOrderPdfCopies.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"
#include "RichText.h"
#include "RichTextDelegate.h"
#include "uAddASubItem.h"
#include "uEditedOrderSummary.h"
#include "uInsertNewOrder.h"
#include "uMainAddAnOrder.h"
#include "uOrderItemRows.h"
#include "uOrderWizardRun.h"
#include "uUpdateExistingOrder.h"

#include <exception>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The preview bitmap; a taller chart grows it and the view scrolls.
constexpr int PreviewWidth = 240;
constexpr int PreviewHeight = 300;
// ChangeIcon draws with fixed coordinates that fit this size: the plus disc reaches x = 27 and the
// figure's base y = 22.5, so a smaller size would cut them off.
constexpr QSize ChangeIconSize(28, 24);

// The user cannot fold these trees, so the code that fills them decides what is expanded. The
// delegate gets the tree as parent because setItemDelegate does not take ownership.
QTreeWidget* SummaryTree(const char* Name, int Columns, QWidget* Parent)
{
    auto* tree = new QTreeWidget(Parent);
    tree->setObjectName(Name);
    tree->setColumnCount(Columns);
    tree->setHeaderHidden(true);
    tree->setItemDelegate(new RichTextDelegate(tree));
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// A small drawn picture of a customer (a person) or a product (a box); a new one carries a
// green plus.
QIcon ChangeIcon(TSummaryIcon Icon)
{
    QPixmap picture(ChangeIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any value that is not one of the customer kinds is drawn as a box, so AddNode keeps None
    // away from here.
    const bool customer =
        Icon == TSummaryIcon::ExistingCustomer || Icon == TSummaryIcon::NewCustomer;
    const bool isNew = Icon == TSummaryIcon::NewCustomer || Icon == TSummaryIcon::NewProduct;
    painter.setPen(QPen(QColor(0x1F, 0x3A, 0x68), 1.2));
    if (customer) {
        painter.setBrush(QColor(0x6F, 0x9F, 0xD8));
        painter.drawEllipse(QRectF(7, 2, 9, 9));
        QPainterPath body;
        body.moveTo(2.5, 22.5);
        body.cubicTo(2.5, 12, 20.5, 12, 20.5, 22.5);
        body.closeSubpath();
        painter.drawPath(body);
    } else {
        painter.setBrush(QColor(0xD9, 0xB3, 0x6C));
        painter.drawRect(QRectF(2.5, 7.5, 17, 14));
        painter.drawLine(QPointF(2.5, 11.5), QPointF(19.5, 11.5));
        painter.drawLine(QPointF(11, 7.5), QPointF(11, 11.5));
    }
    // Drawn last so that the plus lies over the picture. The disc is centred on (22, 6) with
    // radius 5, and both strokes cross at that centre.
    if (isNew) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2E, 0x9E, 0x3E));
        painter.drawEllipse(QRectF(17, 1, 10, 10));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(22, 3), QPointF(22, 9));
        painter.drawLine(QPointF(19, 6), QPointF(25, 6));
    }
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(picture);
}

// Adds one top-level row with its children one level below. Items built with a parent attach
// themselves to it, and the tree owns them from then on.
void AddNode(QTreeWidget* Tree, const TSummaryNode& Node)
{
    auto* root = new QTreeWidgetItem(Tree, {Node.Text});
    if (Node.Icon != TSummaryIcon::None)
        root->setIcon(0, ChangeIcon(Node.Icon));
    for (const QString& child : Node.Children)
        new QTreeWidgetItem(root, {child});
}

// Title is translated here, so callers pass the untranslated text. Adding Content to the layout
// moves it from its earlier parent into the group box.
QGroupBox* Group(const char* Title, QWidget* Content, QWidget* Parent)
{
    auto* group = new QGroupBox(TranslateText(Title), Parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(Content);
    return group;
}

} // namespace

TfrmCompleteOrder::TfrmCompleteOrder(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmCompleteOrder", QStringLiteral("New Order  Step 4 of 4"))
    , treePurchaseOrder(SummaryTree("treePurchaseOrder", ItemColumn::Count, Page))
    , imgChart(new QLabel(Page))
    , treeCustomer(SummaryTree("treeCustomer", 1, Page))
    , treeProducts(SummaryTree("treeProducts", 1, Page))
    , Run_(Run)
{
    treePurchaseOrder->setColumnHidden(ItemColumn::Index, true);
    // With the last section not stretching, the Text column alone takes up the spare width.
    treePurchaseOrder->header()->setStretchLastSection(false);
    treePurchaseOrder->header()->setSectionResizeMode(ItemColumn::Text, QHeaderView::Stretch);
    // Without this the view would shrink the pictures to the style's usual small icon size.
    for (QTreeWidget* tree : {treeCustomer, treeProducts})
        tree->setIconSize(ChangeIconSize);

    imgChart->setObjectName("imgChart");
    imgChart->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* chartView = new QScrollArea(Page);
    chartView->setWidget(imgChart);
    // The label keeps the size ShowChartPreview gives it, so scroll bars appear once the chart is
    // larger than the view.
    chartView->setWidgetResizable(false);
    // This makes at least 264 pixels, which leaves the 240-pixel picture 24 to spare for the frame
    // and a scroll bar.
    chartView->setMinimumWidth(PreviewWidth + 24);

    auto* changes = new QWidget(Page);
    auto* changesLayout = new QHBoxLayout(changes);
    changesLayout->setContentsMargins(0, 0, 0, 0);
    changesLayout->addWidget(treeCustomer);
    changesLayout->addWidget(treeProducts);

    auto* lower = new QHBoxLayout;
    lower->addWidget(Group("Preview", chartView, Page));
    lower->addWidget(Group("Impending Changes", changes, Page), 1);
    auto* page = new QVBoxLayout(Page);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Group("Details", treePurchaseOrder, Page), 1);
    page->addLayout(lower, 1);

    btnCancel = AddBackButton("btnCancel");
    btnFinish = AddButton("btnFinish", TranslateText("Finish"));
    // The last step's tool window keeps its close box; the close is refused like every step's.
    setWindowFlag(Qt::WindowCloseButtonHint);
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
}

TfrmCompleteOrder::~TfrmCompleteOrder() = default;

void TfrmCompleteOrder::showEvent(QShowEvent* Event)
{
    TWizardStepForm::showEvent(Event);
    // Only a showing made by the program refills the form. Restoring a minimised window is
    // spontaneous and must not read everything again.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmCompleteOrder::FormShow()
{
    LoadSmallLogo(imgLogo);
    TOrder* order = Run_.WizardOrder();
    if (!order)
        return;
    // The totals come first because FillItemsAndTotals only prints the amounts stored in the
    // order.
    CalculateOrderTotals(*order);
    FillItemsAndTotals(*order);
    if (EditMode)
        ShowEditedOrderSummary();
    else
        ShowNewOrderSummary();
    SetModeCaptions();
    // This runs after the tree is filled, since it selects the first row and a later clear would
    // lose that selection.
    ShowChartPreview();
}

// The order is the first top-level row and its items are children of that row; the three totals
// follow as further top-level rows. An order with two items therefore gives four top-level rows,
// the first with two children.
void TfrmCompleteOrder::FillItemsAndTotals(TOrder& Order)
{
    const TSettings& settings = Run_.Settings;
    treePurchaseOrder->setUpdatesEnabled(false);
    treePurchaseOrder->clear();

    auto* root = new QTreeWidgetItem(treePurchaseOrder);
    FillOrderRow(*root, Order, settings, QuotationMode);
    for (std::size_t i = 0; i < Order.Items.size(); ++i) {
        const TOrderItem& item = *Order.Items[i];
        auto* row = new QTreeWidgetItem(root);
        FillItemRow(*row, item, int(i), settings, Order.OrderCurrency);
        // The taxes show as the items step set them, but cannot be changed here.
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        row->setCheckState(ItemColumn::Tax1Used, item.Tax1Used ? Qt::Checked : Qt::Unchecked);
        row->setCheckState(ItemColumn::Tax2Used, item.Tax2Used ? Qt::Checked : Qt::Unchecked);
        row->setText(ItemColumn::Tax1Rate, ItemRateCaption(settings, item.Tax1Rate));
        row->setText(ItemColumn::Tax2Rate, ItemRateCaption(settings, item.Tax2Rate));
    }

    // The currency goes into cells written as HTML, so a character such as & has to be escaped.
    const QString currency = HtmlEscape(Order.OrderCurrency);
    // Caption is inserted as markup. Text that comes from the order must be escaped by the caller,
    // as is done for the delivery description.
    const auto addTotal = [&](const QString& Caption, double Amount) {
        auto* row = new QTreeWidgetItem(treePurchaseOrder);
        row->setText(ItemColumn::Text, QLatin1String("<html>") + Caption);
        row->setText(ItemColumn::Price,
                     QLatin1String("<html><strong><font color=\"clNavy\">") + currency +
                         SettingsFormatted(settings, settings.TotalsFormat, Amount) +
                         QLatin1String("</font></strong>"));
    };
    addTotal(TranslateText("Net Subtotal:"), Order.ItemsNet);
    addTotal(HtmlEscape(Order.DeliveryPriceDescription), Order.DeliveryCost);
    addTotal(TranslateText("Net Total:"), Order.NetTotal);

    treePurchaseOrder->expandAll();
    FitColumnsWhole(*treePurchaseOrder, *treePurchaseOrder->header());
    treePurchaseOrder->setUpdatesEnabled(true);
}

// Reads the facts afresh on each call and replaces Facts_, so a commit rests on what the summary
// last showed. btnFinishClick calls it again when the facts are absent or not Ok, which is why the
// trees are emptied first.
void TfrmCompleteOrder::ShowNewOrderSummary()
{
    treeCustomer->clear();
    treeProducts->clear();
    const TOrder* order = Run_.WizardOrder();
    if (!order)
        return;
    // A failed read has told its reason; its facts stay so that Finish refuses them.
    Facts_ = ReadNewOrderFacts(*order, Run_.Settings);
    AddNode(treeCustomer, Facts_->CustomerNode);
    treeCustomer->expandAll();
    for (const TSummaryNode& node : Facts_->ProductNodes)
        AddNode(treeProducts, node);
}

// Needs the originals kept by frmMainAddAnOrder; without that form both trees stay empty. Facts_
// is left alone, as the edit path of Finish does not use it.
void TfrmCompleteOrder::ShowEditedOrderSummary()
{
    treeCustomer->clear();
    treeProducts->clear();
    const TOrder* order = Run_.WizardOrder();
    if (!order || !Run_.frmMainAddAnOrder)
        return;
    const TEditedOrderSummary summary = EditedOrderSummary(
        *order, Run_.frmMainAddAnOrder->Originals, ItemChangeLog(), QuotationMode, Run_.Settings);
    AddNode(treeCustomer, summary.Basics);
    AddNode(treeProducts, summary.Items);
    treeCustomer->expandAll();
    treeProducts->expandAll();
}

// Gives an empty list when the sub-item form does not exist. The summary and the update both take
// the log from here, so they work from the same changes.
QStringList TfrmCompleteOrder::ItemChangeLog() const
{
    return Run_.frmAddASubItem ? Run_.frmAddASubItem->ItemChangeLog : QStringList();
}

// The order of the tests matters when several modes are set: converting wins over copying, and
// copying over editing. FormShow chooses the kind of summary by EditMode alone, so the captions do
// not decide it.
void TfrmCompleteOrder::SetModeCaptions()
{
    const bool quote = QuotationMode;
    if (ConvertMode)
        SetCaptions("Convert Quotation to Customer Order: Summary",
                    "Convert Quotation to Customer Order");
    else if (CopyMode)
        SetCaptions(quote ? "Edit a Copied Quotation: Summary" : "Edit a Copied Order: Summary",
                    quote ? "Edit a Copied Quotation" : "Edit a Copied Order");
    else if (EditMode)
        SetCaptions(quote ? "Edit an existing Quotation: Summary"
                          : "Edit an existing Order: Summary",
                    quote ? "Edit an existing Quotation" : "Edit an existing Order");
    else
        SetCaptions(quote ? "Add a new Quotation: Summary" : "Add a new Order: Summary",
                    quote ? "Add a new Quotation" : "Add a new Order");
}

void TfrmCompleteOrder::ShowChartPreview()
{
    TOrder* order = Run_.WizardOrder();
    if (!order || !order->Chart)
        return;
    if (QTreeWidgetItem* first = treePurchaseOrder->topLevelItem(0))
        treePurchaseOrder->setCurrentItem(first);
    TGraphicalStateChart& chart = *order->Chart;
    // This changes the order's own stages, not a copy, so the highlight stays off until something
    // sets it again.
    for (const auto& stage : chart.Stages)
        stage->Highlighted = false;
    chart.DrawOnto(PreviewImage_, PreviewColour, PreviewWidth, PreviewHeight);
    imgChart->setPixmap(QPixmap::fromImage(PreviewImage_));
    // The scroll area does not resize its widget, so the label has to take the size of the new
    // picture itself.
    imgChart->adjustSize();
}

// Stores the order at most once. The button is disabled before any work starts, so a second click
// during the store does nothing; each path that stores nothing enables it again, and success
// leaves it off.
void TfrmCompleteOrder::btnFinishClick()
{
    TOrder* order = Run_.WizardOrder();
    if (!order || !btnFinish->isEnabled())
        return;
    btnFinish->setEnabled(false);
    // This branch returns before Facts_ is tested, because an edited order never fills it.
    if (EditMode) {
        // Editing proposes no number, so no series moves.
        const int loadedChart =
            Run_.frmMainAddAnOrder ? Run_.frmMainAddAnOrder->Originals.MasterStatesID : 0;
        // loadedChart is 0 when the first form does not exist. After a failed update the step
        // stays open and the user can try again.
        if (!UpdateExistingOrder(*order, ItemChangeLog(), loadedChart)) {
            btnFinish->setEnabled(true);
            return;
        }
        FinishStored(*order);
        return;
    }
    if (!Facts_ || !Facts_->Ok()) {
        // Facts that could not be read are never stored: read them again, and the user
        // finishes once the summary shows them.
        ShowNewOrderSummary();
        btnFinish->setEnabled(true);
        return;
    }
    const QString proposed =
        Run_.frmMainAddAnOrder ? Run_.frmMainAddAnOrder->ProposedNumber : QString();
    // The proposed number is empty when the first form does not exist. After a failure the next
    // click uses Facts_ again without a new read, as long as they are Ok.
    if (!CommitNewOrder(Run_.Settings, *order, *Facts_, proposed, QuotationMode, this)) {
        btnFinish->setEnabled(true);
        return;
    }
    FinishStored(*order);
}

// Call this only after a successful store. The result of saving the PDF is not looked at, so the
// step ends as finished either way; without Documents both the PDF and the preview are left out.
void TfrmCompleteOrder::FinishStored(TOrder& Order)
{
    if (Run_.Documents) {
        CalculateOrderTotals(Order);
        SaveOrderPdf(Run_.Settings, *Run_.Documents, Order, this);
        OfferPreview(Order);
    }
    // Finish stays disabled: the order is stored once.
    done(mrStepNext);
}

// Run_.Documents must not be null here; FinishStored tests it before calling.
void TfrmCompleteOrder::OfferPreview(const TOrder& Order)
{
    const TSettings& settings = Run_.Settings;
    if (!settings.PreviewOrderPrintout)
        return;
    const bool quote = QuotationMode;
    if (ShowMessageDialog(TranslateText(quote ? "Would you like to Preview your Quotation?"
                                              : "Would you like to Preview your Customer Order?"),
                          miQuestion, mbYesNo, this) != mrYes)
        return;
    // Looking at a document needs no printer: the preview checks for one when it prints.
    TOrderDocuments& documents = *Run_.Documents;
    // The titles are set before the layout's ReportTitle is read for the PDF document below.
    documents.SetReportTitles(Order);
    TOrderDocumentLayout& layout = documents.Chosen();
    const TOrderPdfDocument document = OrderPdfDocumentTitled(Order, settings, layout.ReportTitle);
    // The layout borrows the order for this one run. The pointer is cleared after the try block,
    // also when an exception was caught, so the layout does not keep an order that may be gone
    // later.
    layout.Order = &Order;
    layout.PdfFileName =
        CurrentCopyName(PdfFolder, OrderPdfBaseName(Order, document, settings.FileDateFormat),
                        document.Title, document.AcceptsOlderName);
    // Both are declared outside the try block because the code after it tells the outcomes apart:
    // a report means success, no report gives the plain message, and an exception adds its reason
    // to that message.
    QString reason;
    Report* report = nullptr;
    try {
        report = layout.Run();
        if (report)
            PreviewReport(
                *report, {.DisableDefaultPrinterCheck = settings.DisableDefaultPrinterCheck}, this);
    } catch (const std::exception& Error) {
        // PreviewReport can throw after report has been set. Without this reset the test below
        // would take the failure for a success and show no message.
        report = nullptr;
        reason = QString::fromLocal8Bit(Error.what());
    }
    layout.Order = nullptr;
    if (report)
        return;
    QString text = TranslateText(quote ? "An error occurred while Previewing your Quotation."
                                       : "An error occurred while Previewing your Customer Order.");
    if (!reason.isEmpty())
        text += QLatin1String("\r\n\r\n") + reason;
    ShowMessageBox(text, this);
}
