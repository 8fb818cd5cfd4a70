/*
 * Builds the chart editor's dialog in code and moves data between its controls and a chart the
 * dialog owns. The constructor leaves it in the mode for an order's chart; a caller may switch to
 * one of the template modes and then calls LoadChart, which copies the stages in and points the
 * stage tabs at the copy. Finish runs its checks, has the tabs write their edits into the copy and
 * closes, after which the caller reads the chart and the template fields. The mode flag decides
 * whether the template checks apply.
 */
#include "uEditProcessChart.h"

#include "catalogue/uCustomerDialog.h"
#include "catalogue/uReferenceDialog.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uStageTabs.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The longest name that can be typed, in characters. ShowTemplate raises the limit when a stored
// name is longer.
constexpr int MaxTemplateNameLength = 35;

// Hands back the control it was given, so that a member can be created and named in one expression
// of the initialiser list.
template <typename Widget> Widget* Named(Widget* Control, const char* Name)
{
    Control->setObjectName(QLatin1String(Name));
    return Control;
}

QString Translated(const char* Text)
{
    return TranslateText(QString::fromUtf8(Text));
}

} // namespace

// Members are initialised in the order of their declaration, so StageTabs must stay declared
// before imgviewChart, which is read from it.
TfrmEditProcessChart::TfrmEditProcessChart(QWidget* Owner)
    : QDialog(Owner)
    , Chart(std::make_unique<TGraphicalStateChart>(nullptr, nullptr, 0))
    , StageTabs(new TStageTabs(this, "imgviewChart"))
    , imgviewChart(StageTabs->imgPreview)
    , lblFormTitle(Named(new QLabel(Translated("Edit Progress Chart"), this), "lblFormTitle"))
    , imgLogo(Named(new QLabel(this), "imgLogo"))
    , lblTemplateType(Named(new QLabel(Translated("Template Type"), this), "lblTemplateType"))
    , optPurchaseOrderTemplate(Named(new QRadioButton(Translated("Customer Order Template"), this),
                                     "optPurchaseOrderTemplate"))
    , optQuotationRequestTemplate(Named(new QRadioButton(Translated("Quotation Template"), this),
                                        "optQuotationRequestTemplate"))
    , lblTemplateName(Named(new QLabel(Translated("Template Name"), this), "lblTemplateName"))
    , txtTemplateName(Named(new QLineEdit(this), "txtTemplateName"))
    , chkUseAsDefault(Named(new QCheckBox(Translated("Set as Default"), this), "chkUseAsDefault"))
    , btnHelp(Named(new QPushButton(Translated("&Help"), this), "btnHelp"))
    , btnCancel(Named(new QPushButton(Translated("Cancel"), this), "btnCancel"))
    , btnFinish(Named(new QPushButton(Translated("Finish"), this), "btnFinish"))
{
    setObjectName("frmEditProcessChart");
    setWindowTitle(Translated("Edit Progress Chart"));
    resize(820, 655);
    PaintFormWhite(this);

    Chart->BackgroundColor = TStageTabs::PreviewColour;
    txtTemplateName->setMaxLength(MaxTemplateNameLength);
    // The group makes the two kinds exclude each other; ShowTemplate gets it back through the
    // button to lift that for a moment.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(optPurchaseOrderTemplate);
    kinds->addButton(optQuotationRequestTemplate);

    auto* templateFields = new QGridLayout;
    templateFields->setContentsMargins(0, 0, 0, 0);
    auto* kindButtons = new QHBoxLayout;
    kindButtons->addWidget(optPurchaseOrderTemplate);
    kindButtons->addWidget(optQuotationRequestTemplate);
    kindButtons->addStretch(1);
    templateFields->addWidget(lblTemplateType, 0, 0);
    templateFields->addLayout(kindButtons, 0, 1);
    templateFields->addWidget(lblTemplateName, 1, 0);
    templateFields->addWidget(txtTemplateName, 1, 1);
    templateFields->addWidget(chkUseAsDefault, 2, 1);
    lblTemplateName->setBuddy(txtTemplateName);

    // The count, the tabs and the preview are StageTabs' own controls; they are only placed in
    // this form's layouts here.
    auto* count = new QHBoxLayout;
    count->addWidget(StageTabs->lblNumStages);
    count->addWidget(StageTabs->seNumStages);
    count->addStretch(1);
    auto* settingsGroup = new QGroupBox(Translated("Progress Chart Settings"), this);
    auto* settingsLayout = new QVBoxLayout(settingsGroup);
    settingsLayout->addLayout(count);
    settingsLayout->addLayout(templateFields);
    settingsLayout->addWidget(StageTabs->pcMain, 1);

    auto* previewGroup = new QGroupBox(Translated("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->addWidget(StageTabs->PreviewView);

    auto* body = new QWidget(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(settingsGroup, 1);
    groups->addWidget(previewGroup);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(
        new QLabel(Translated("Edit your Progress Chart Stages and Email Text"), body));
    bodyLayout->addLayout(groups, 1);
    LayOutRecordDialog(this, lblFormTitle, imgLogo, body, btnHelp, btnCancel, btnFinish);
    // Push buttons in a QDialog are auto-default from the start, so without these two lines Enter
    // could press Help or Cancel.
    btnHelp->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    connect(btnFinish, &QPushButton::clicked, this, &TfrmEditProcessChart::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmEditProcessChart::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
    // Starts in the mode without template fields, so a caller editing an order's chart need not
    // choose one.
    EditOrderChart();
}

TfrmEditProcessChart::~TfrmEditProcessChart()
{
    // The tabs go with the form's children, after this chart: they must not draw it then.
    StageTabs->Chart = nullptr;
}

void TfrmEditProcessChart::showEvent(QShowEvent* Event)
{
    // A spontaneous show comes from the window system, such as the restoring of a minimised
    // window, and does not load the logo again.
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        LoadSmallLogo(imgLogo);
}

void TfrmEditProcessChart::ShowTemplateControls(bool Shown)
{
    // The flag is set together with the visibility, so that btnFinishClick asks for a name and a
    // kind exactly when their controls are shown.
    TemplateMode_ = Shown;
    for (QWidget* control : std::initializer_list<QWidget*>{
             lblTemplateType, optPurchaseOrderTemplate, optQuotationRequestTemplate,
             lblTemplateName, txtTemplateName, chkUseAsDefault})
        control->setVisible(Shown);
}

void TfrmEditProcessChart::SetCaptions(const QString& Caption)
{
    lblFormTitle->setText(Caption);
    setWindowTitle(Caption);
}

void TfrmEditProcessChart::EditOrderChart()
{
    ShowTemplateControls(false);
    SetCaptions(Translated("Edit Progress Chart"));
}

void TfrmEditProcessChart::AddTemplate()
{
    ShowTemplate({}, false);
    SetCaptions(Translated("Add a Template"));
}

void TfrmEditProcessChart::EditTemplate(const TTemplateFields& Fields)
{
    ShowTemplate(Fields, true);
    SetCaptions(Translated("Edit Template"));
}

void TfrmEditProcessChart::ShowTemplate(const TTemplateFields& Fields, bool KindChosen)
{
    ShowTemplateControls(true);
    // A longer name stored before shows whole, to be kept or shortened.
    txtTemplateName->setMaxLength(std::max(MaxTemplateNameLength, int(Fields.Name.size())));
    // Set after the limit, because QLineEdit cuts a text to the maximum in force: a stored name of
    // 40 characters raises it to 40 first, one of 10 leaves it at 35.
    txtTemplateName->setText(Fields.Name);
    chkUseAsDefault->setChecked(Fields.IsDefault);
    // An exclusive group cannot uncheck its checked button.
    QButtonGroup* kinds = optPurchaseOrderTemplate->group();
    kinds->setExclusive(false);
    // Without KindChosen both conditions are false; with it exactly one is true, chosen by
    // IsQuotation.
    optPurchaseOrderTemplate->setChecked(KindChosen && !Fields.IsQuotation);
    optQuotationRequestTemplate->setChecked(KindChosen && Fields.IsQuotation);
    // Restored last, so that from here on a click on one kind unchecks the other again.
    kinds->setExclusive(true);
}

TTemplateFields TfrmEditProcessChart::TemplateFields() const
{
    // With neither kind checked IsQuotation reads false, just as for a customer order template.
    // btnFinishClick refuses that state, so the kind can be relied on only after Finish.
    return {.Name = txtTemplateName->text().trimmed(),
            .IsQuotation = optQuotationRequestTemplate->isChecked(),
            .IsDefault = chkUseAsDefault->isChecked()};
}

void TfrmEditProcessChart::LoadChart(const TGraphicalStateChart& Source)
{
    // The stages are copied before the tabs are given the chart. The tabs only borrow the pointer:
    // the form keeps ownership, and its destructor clears the pointer again.
    Chart->CopyStagesFrom(Source);
    StageTabs->UseChart(Chart.get());
}

void TfrmEditProcessChart::btnFinishClick()
{
    // A name of spaces alone would list as an empty row.
    if (TemplateMode_ && txtTemplateName->text().trimmed().isEmpty()) {
        ShowMessageBox(Translated("Please enter a Template Name before continuing."), this);
        return;
    }
    // Unlike the checks around it, this one applies to an order's chart as well.
    if (!StageTabs->FirstStageNamed(this))
        return;
    if (TemplateMode_ && !optPurchaseOrderTemplate->isChecked() &&
        !optQuotationRequestTemplate->isChecked()) {
        ShowMessageBox(Translated("Please select if this Template is a Customer Order Template "
                                  "or Quotation Template before continuing."),
                       this);
        return;
    }
    // Comes after every check, so a refused Finish has not applied the edits, and before done,
    // because the caller reads Chart once the dialog has closed.
    StageTabs->ApplyStageEdits();
    done(mrOK);
}

void TfrmEditProcessChart::reject()
{
    // QDialog's own reject would close with 0; this gives the form's cancel result to the Cancel
    // button and to Escape alike.
    done(mrCancel);
}
