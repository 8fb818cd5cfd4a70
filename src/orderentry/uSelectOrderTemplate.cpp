/*
 * Lets the user pick the progress chart template for the order the wizard builds, with a drawn
 * preview of the selected entry. The list is filled on the first show and again after the template
 * manager closes; selecting an entry loads its template into PreviewChart and draws it into
 * PreviewImage_. That chart serves only the preview: Next loads the chosen template separately
 * into the working order's own chart and moves on only if that succeeds. The mode flags must be
 * set before the first show, as the list and the captions are made from them then.
 */
#include "uSelectOrderTemplate.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uStageStore.h"
#include "ListSelection.h"
#include "uManageOrderTemplates.h"
#include "uOrderWizardRun.h"
#include "uStageTabs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr const char* LoadFailedText =
    "An error occurred while loading the Progress Chart Template from the Orders Database.";

// The preview bitmap; a chart taller than this grows it and the view scrolls.
constexpr int PreviewWidth = 300;
constexpr int PreviewHeight = 420;

} // namespace

TfrmSelectOrderTemplate::TfrmSelectOrderTemplate(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmSelectOrderTemplate", QStringLiteral("New Order  Step 3 of 4"))
    , lstOrderTemplates(new QListWidget(this))
    , ElGraphicButton1(new QPushButton(this))
    , imgProcessChart(new QLabel(this))
    , PreviewChart(std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0))
    , Run_(Run)
{
    auto* subHeading = new QLabel(TranslateText("Select your Progress Chart"), Page);
    QFont subHeadingFont = subHeading->font();
    subHeadingFont.setBold(true);
    subHeading->setFont(subHeadingFont);

    lstOrderTemplates->setObjectName("lstOrderTemplates");
    lstOrderTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowCurrentOnlyWhenSelected(*lstOrderTemplates);
    connect(lstOrderTemplates, &QListWidget::itemSelectionChanged, this, [this] {
        // Without a selected entry nothing is redrawn here; FillTemplateList blanks the preview
        // itself when it empties the list.
        if (SelectedTemplateID() >= 0)
            ShowTemplatePreview();
    });
    ElGraphicButton1->setObjectName("ElGraphicButton1");
    ElGraphicButton1->setText(TranslateText("Manage Progress Chart Templates"));
    ElGraphicButton1->setAutoDefault(false);
    connect(ElGraphicButton1, &QPushButton::clicked, this, [this] { ElGraphicButton1Click(); });

    auto* templatesGroup = new QGroupBox(TranslateText("Select Progress Chart"), Page);
    auto* templatesLayout = new QVBoxLayout(templatesGroup);
    templatesLayout->addWidget(lstOrderTemplates, 1);
    templatesLayout->addWidget(ElGraphicButton1);

    imgProcessChart->setObjectName("imgProcessChart");
    auto* previewView = new QScrollArea(Page);
    SetUpChartPreview(previewView, imgProcessChart);
    previewView->setMinimumWidth(PreviewWidth + 24);
    auto* previewGroup = new QGroupBox(TranslateText("Preview"), Page);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(previewView);

    auto* groups = new QHBoxLayout;
    groups->addWidget(templatesGroup, 1);
    groups->addWidget(previewGroup);
    auto* page = new QVBoxLayout(Page);
    page->addWidget(subHeading);
    page->addWidget(
        WrappedLabel("The Progress Chart depicts the lifecycle of your Quotations and Customer "
                     "Orders.  Please select your Progress Chart from one of the Templates "
                     "listed below.",
                     Page));
    page->addWidget(WrappedLabel("If you would like to add or edit the Templates click the "
                                 "'Manage Progress Chart Templates' button below.",
                                 Page));
    page->addWidget(WrappedLabel("When tracking the progress of an Quotation or Customer Order, "
                                 "double-click on a stage to indicate that it is complete.",
                                 Page));
    page->addWidget(
        WrappedLabel("If an e-mail icon appears beside the stage this means that when completed "
                     "the e-mail preview form will appear, pre-loaded with that stage's e-mail "
                     "text, and merged with any mail merge fields present.",
                     Page));
    page->addLayout(groups, 1);

    btnBack = AddBackButton("btnBack");
    btnNext = AddButton("btnNext", TranslateText("Next >>"));
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });

    // The preview starts as a blank bitmap of the full size, before any template is read.
    ClearPreview();
}

// Defined here because destroying PreviewChart needs the complete chart type, which the includes
// above provide.
TfrmSelectOrderTemplate::~TfrmSelectOrderTemplate() = default;

void TfrmSelectOrderTemplate::showEvent(QShowEvent* Event)
{
    TWizardStepForm::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSelectOrderTemplate::FormShow()
{
    LoadSmallLogo(imgLogo);
    // Coming back to this step with Back or Next keeps the list and the user's choice; only the
    // logo is loaded again.
    if (TemplateListBuilt)
        return;
    FillTemplateList();
    // Needed because FillTemplateList blocks the list's signals, so selecting the default entry
    // there draws nothing.
    ShowTemplatePreview();
    TemplateListBuilt = true;
    SetModeCaptions();
}

void TfrmSelectOrderTemplate::SetModeCaptions()
{
    // The order of the tests matters: ConvertMode wins over the other flags, and a copied
    // quotation, with CopyMode and QuotationMode both set, must be caught before the test for
    // CopyMode alone would call it an order.
    if (ConvertMode)
        SetCaptions("Convert Quotation to Customer Order: Select Template",
                    "Convert Quotation to Customer Order");
    else if (CopyMode && QuotationMode)
        SetCaptions("Edit a Copied Quotation: Select Template", "Edit a Copied Quotation");
    else if (CopyMode)
        SetCaptions("Edit a Copied Order: Select Template", "Edit a Copied Order");
    else if (QuotationMode)
        SetCaptions("Add a new Quotation: Select Template", "Add a new Quotation");
    else
        SetCaptions("Add a new Order: Select Template", "Add a new Order");
}

void TfrmSelectOrderTemplate::FillTemplateList()
{
    TTemplateListResult listed;
    {
        // The preview is drawn once, for the entry left selected.
        const QSignalBlocker blocker(lstOrderTemplates);
        lstOrderTemplates->clear();
        // TemplateIDs runs parallel to the list, entry for entry, so both are emptied and filled
        // together.
        TemplateIDs.clear();
        ClearPreview();
        listed = StageStore::ListTemplates(SharedConnection(), QuotationMode);
        const QString defaultMark = TranslateText("(Default Template)");
        for (const TTemplateListRow& row : listed.Rows) {
            TemplateIDs << QString::number(row.TemplateID);
            lstOrderTemplates->addItem(row.IsDefault ? row.Name + " " + defaultMark : row.Name);
            // The row just added is the last: with three entries its index is 2. Should several
            // rows be marked as default, the last one stays selected; with none, nothing is
            // selected.
            if (row.IsDefault)
                lstOrderTemplates->setCurrentRow(lstOrderTemplates->count() - 1);
        }
    }
    // Reported after the block, when the list's signals are on again; the rows that were read stay
    // listed.
    if (!listed.Ok())
        ReportStoreFailure(
            "An error occurred while loading the Progress Chart Templates from the Orders "
            "Database.",
            listed.Error);
}

int TfrmSelectOrderTemplate::SelectedTemplateID() const
{
    const QList<QListWidgetItem*> selected = lstOrderTemplates->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = lstOrderTemplates->row(selected.first());
    // -1 stands for no choice. The range test keeps a list row without a matching key from being
    // looked up.
    return row >= 0 && row < TemplateIDs.size() ? TemplateIDs[row].toInt() : -1;
}

void TfrmSelectOrderTemplate::ClearPreview()
{
    // A new bitmap, not just a refill, so the size is back to 300 by 420 after a taller chart has
    // grown it.
    PreviewImage_ = QImage(PreviewWidth, PreviewHeight, QImage::Format_ARGB32);
    PreviewImage_.fill(PreviewColour);
    ShowPreviewImage();
}

void TfrmSelectOrderTemplate::ShowPreviewImage()
{
    imgProcessChart->setPixmap(QPixmap::fromImage(PreviewImage_));
    // The label takes the size of the new pixmap, so that a grown chart can be scrolled to its
    // end.
    imgProcessChart->adjustSize();
}

void TfrmSelectOrderTemplate::ShowTemplatePreview()
{
    const int templateID = SelectedTemplateID();
    if (templateID < 0) {
        ClearPreview();
        return;
    }
    if (!PreviewChart->LoadFromTemplate(templateID)) {
        ShowMessageBox(TranslateText(LoadFailedText), this);
        return;
    }
    // Cleared between loading and drawing, so the picture is drawn without any stage highlighted.
    for (const auto& stage : PreviewChart->Stages)
        stage->Highlighted = false;
    PreviewChart->DrawOnto(PreviewImage_, PreviewColour, PreviewWidth, PreviewHeight);
    ShowPreviewImage();
}

void TfrmSelectOrderTemplate::btnNextClick()
{
    const int templateID = SelectedTemplateID();
    if (templateID < 0) {
        ShowMessageBox(TranslateText("Please an Progress Chart Template before proceeding."), this);
        return;
    }
    // The basics step sets the order up before the wizard reaches this step.
    TOrder* order = Run().WizardOrder();
    if (!order)
        return;
    // Loaded into the order itself, not into PreviewChart; on failure the step stays open, so the
    // user can choose again.
    if (!order->Chart->LoadFromTemplate(templateID)) {
        ShowMessageBox(TranslateText(LoadFailedText), this);
        return;
    }
    done(mrStepNext);
}

void TfrmSelectOrderTemplate::ElGraphicButton1Click()
{
    TfrmManageOrderTemplates* form = nullptr;
    CreateFormSafe(form, this);
    if (!form)
        return;
    ShowModalAndFree(form);
    // The list is read again whatever the manager returned. The user's earlier choice is not kept:
    // the default entry is selected, or none, and the preview follows it.
    FillTemplateList();
    ShowTemplatePreview();
}
