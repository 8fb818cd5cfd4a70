#pragma once

#include <memory>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class TGraphicalStateChart;
class TStageTabs;

// A template's own fields in the chart editor.
struct TTemplateFields {
    QString Name;
    bool IsQuotation = false;
    bool IsDefault = false; // the default template of its kind
};

// The chart editor: the stage definitions of one progress chart, edited on open copies of a
// caller's stages, for an order's chart or for a template, whose name, kind and default flag
// it then shows as well. It writes nothing: after Finish (result 1) the caller stores Chart,
// whose stages past the chosen count are blanked, and, for a template, TemplateFields.
// Cancel, Escape and the title-bar close give 2 and leave the caller's chart as it was.
class TfrmEditProcessChart : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEditProcessChart(QWidget* Owner = nullptr);
    ~TfrmEditProcessChart() override;

    // The chart edited, owned by the form; drawn on the stage tabs' preview "imgviewChart".
    std::unique_ptr<TGraphicalStateChart> Chart;
    TStageTabs* StageTabs; // owned by the form, like its controls
    QLabel* imgviewChart;

    QLabel* lblFormTitle;
    QLabel* imgLogo;
    QLabel* lblTemplateType;
    QRadioButton* optPurchaseOrderTemplate;
    QRadioButton* optQuotationRequestTemplate;
    QLabel* lblTemplateName;
    QLineEdit* txtTemplateName;
    QCheckBox* chkUseAsDefault;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnFinish;

    // The modes, set before LoadChart. An order's chart shows no template fields; adding a
    // template shows them empty, with no kind chosen; editing one shows Fields.
    void EditOrderChart();
    void AddTemplate();
    void EditTemplate(const TTemplateFields& Fields);
    bool TemplateMode() const { return TemplateMode_; }
    // The template fields as Finish left them; the name without surrounding spaces.
    TTemplateFields TemplateFields() const;

    // Edits open copies of Source's stages (every one current) and shows them.
    void LoadChart(const TGraphicalStateChart& Source);

    // Refuses, in this order, a template without a name, an unnamed first stage and a
    // template without a kind (the editor stays open); otherwise writes the e-mail texts and
    // the count into Chart and closes with 1.
    void btnFinishClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ShowTemplateControls(bool Shown);
    // Without KindChosen neither kind is checked, whatever Fields says.
    void ShowTemplate(const TTemplateFields& Fields, bool KindChosen);
    void SetCaptions(const QString& Caption);

    bool TemplateMode_ = false;
};
