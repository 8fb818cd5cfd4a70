#pragma once

#include "uWizardStep.h"

#include <memory>
#include <QImage>
#include <QRgb>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;
class TGraphicalStateChart;
class TOrderWizardRun;

// Step 3 of the order wizard for a new order, a new quotation and a conversion: the
// progress chart taken from a template. The user picks a template of the order's kind, sees
// it drawn, and Next copies its stages into the wizard order's chart; nothing else of the
// order changes here.
class TfrmSelectOrderTemplate : public TWizardStepForm {
    Q_OBJECT

public:
    TfrmSelectOrderTemplate(TOrderWizardRun& Run, QWidget* Owner = nullptr);
    ~TfrmSelectOrderTemplate() override;

    // The preview's background.
    static constexpr QRgb PreviewColour = 0xFFF8E2E4;

    QListWidget* lstOrderTemplates;
    // "Manage Progress Chart Templates".
    QPushButton* ElGraphicButton1;
    QLabel* imgProcessChart;
    QPushButton* btnBack;
    QPushButton* btnNext;

    // The list has been filled by a showing: later showings keep the user's choice.
    bool TemplateListBuilt = false;
    // The OrderTemplatesID of each list entry, as text, at the entry's index.
    QStringList TemplateIDs;
    // The selected template as the preview shows it.
    std::unique_ptr<TGraphicalStateChart> PreviewChart;

    // The wizard run this step belongs to.
    TOrderWizardRun& Run() const { return Run_; }

    // The logo; at the first showing the list, the preview and the captions.
    void FormShow();
    // Fills the list with the templates of the order's kind, selecting the default. A
    // database error empties the list and is told to the user.
    void FillTemplateList();
    // Draws the selected template, or the plain background when none is selected. A template
    // that cannot be read is told to the user and leaves the preview as it was.
    void ShowTemplatePreview();
    // Copies the selected template's stages into the wizard order's chart and closes with
    // mrStepNext; without a selection, or when the template cannot be read, it tells the
    // user and the step stays open.
    void btnNextClick();
    // Opens the template manager, then lists the templates again with the default selected.
    void ElGraphicButton1Click();

    // The preview as last drawn.
    const QImage& PreviewImage() const { return PreviewImage_; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // The selected entry's OrderTemplatesID; -1 when nothing is selected.
    int SelectedTemplateID() const;
    void ClearPreview();
    void ShowPreviewImage();
    void SetModeCaptions();

    TOrderWizardRun& Run_;
    QImage PreviewImage_;
};
