/*
 * Lets the user edit the stages of an existing or copied order's chart as one wizard step.
 * TStageTabs makes the controls and does the editing; the form lays them out and hands over the
 * order's chart at its first showing. Names, prompts and the stage count reach that chart while
 * the user works, whereas the e-mail texts wait for Next. Next checks that stage 1 has a name,
 * then writes the rest and closes with mrStepNext.
 */
#include "uSetupProcessChartStages.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uClasses.h"
#include "core/uTranslate.h"
#include "uOrderWizardRun.h"
#include "uStageTabs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// StageTabs is declared before imgProcessChart, so it already exists when its preview label is
// taken over.
TfrmSetupProcessChartStages::TfrmSetupProcessChartStages(TOrderWizardRun& Run, QWidget* Owner)
    : TWizardStepForm(Owner, "frmSetupProcessChartStages",
                      QStringLiteral("Edit Order  Step 3 of 4"))
    , StageTabs(new TStageTabs(Page, "imgProcessChart"))
    , imgProcessChart(StageTabs->imgPreview)
    , Run_(Run)
{
    auto* count = new QHBoxLayout;
    count->addWidget(StageTabs->lblNumStages);
    count->addWidget(StageTabs->seNumStages);
    count->addStretch(1);
    auto* settingsGroup = new QGroupBox(TranslateText("Progress Chart Settings"), Page);
    auto* settingsLayout = new QVBoxLayout(settingsGroup);
    settingsLayout->addLayout(count);
    settingsLayout->addWidget(StageTabs->pcMain, 1);

    auto* previewGroup = new QGroupBox(TranslateText("Preview"), Page);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(StageTabs->PreviewView);

    auto* groups = new QHBoxLayout;
    groups->addWidget(settingsGroup, 1);
    groups->addWidget(previewGroup);
    auto* page = new QVBoxLayout(Page);
    page->addWidget(WrappedLabel("The Progress Chart depicts the lifecycle of your Quotations "
                                 "and Customer Orders.",
                                 Page));
    page->addWidget(WrappedLabel("When tracking the progress of a Quotation or Customer Order, "
                                 "double-click on a stage to indicate that it is complete.",
                                 Page));
    page->addWidget(WrappedLabel("If the stage has 'E-mail on Completion' checked then the "
                                 "e-mail preview form will appear, pre-loaded with that stage's "
                                 "e-mail text and merged with any mail merge fields present.",
                                 Page));
    page->addLayout(groups, 1);

    btnBack = AddBackButton("btnBack");
    btnNext = AddButton("btnNext", TranslateText("Next >>"));
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
}

TGraphicalStateChart* TfrmSetupProcessChartStages::Chart() const
{
    return StageTabs->Chart;
}

void TfrmSetupProcessChartStages::showEvent(QShowEvent* Event)
{
    TWizardStepForm::showEvent(Event);
    // A spontaneous show comes from the window system, such as a restored window; only a show by
    // the program runs FormShow.
    if (!Event->spontaneous())
        FormShow();
}

void TfrmSetupProcessChartStages::FormShow()
{
    LoadSmallLogo(imgLogo);
    // Handing the chart over again would refill the tabs from it, and e-mail texts typed but not
    // yet applied would be lost when the user returns to this step.
    if (ChartPrepared)
        return;
    UseOrderChart();
    ChartPrepared = true;
    SetModeCaptions();
}

void TfrmSetupProcessChartStages::UseOrderChart()
{
    // The basics step sets the order up before the wizard reaches this step.
    TOrder* order = Run_.WizardOrder();
    // Without an order the tabs stay empty and the preview shows its plain background.
    StageTabs->UseChart(order ? order->Chart.get() : nullptr);
}

void TfrmSetupProcessChartStages::SetModeCaptions()
{
    // Both flags are tested together first, since a copied quotation would otherwise get the
    // captions of a copied order.
    if (CopyMode && QuotationMode)
        SetCaptions("Edit a Copied Quotation: Setup Chart", "Edit a Copied Quotation");
    else if (CopyMode)
        SetCaptions("Edit a Copied Order: Setup Chart", "Edit a Copied Order");
    else if (QuotationMode)
        SetCaptions("Edit an existing Quotation: Setup Chart", "Edit an existing Quotation");
    else
        SetCaptions("Edit an existing Order: Setup Chart", "Edit an existing Order");
}

void TfrmSetupProcessChartStages::btnNextClick()
{
    if (!StageTabs->FirstStageNamed(this))
        return;
    // Comes after the check because it also empties the stages beyond the chosen count; a refused
    // Next leaves them untouched.
    StageTabs->ApplyStageEdits();
    done(mrStepNext);
}
