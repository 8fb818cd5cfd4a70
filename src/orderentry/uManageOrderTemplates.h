#pragma once

#include "catalogue/uReferenceList.h"

#include <memory>
#include <QImage>
#include <QRgb>

class QLabel;
class TGraphicalStateChart;

// The template manager: the progress-chart templates of both kinds (customer order ones
// first, each kind by name), the selected one drawn in a preview, the filter on the start of
// the name with the counts of the list window, and adding, editing and removing templates.
// Adding and editing go through the chart editor and are stored when it finishes; the list
// is read again afterwards, whatever came of it. The last template stored is never removed.
// Takes no lock: its callers hold it. With an archived database open (by the settings it is
// given) it is for looking, as every list window is.
class TfrmManageOrderTemplates : public TReferenceListWindow {
    Q_OBJECT

public:
    explicit TfrmManageOrderTemplates(QWidget* Owner = nullptr);
    ~TfrmManageOrderTemplates() override;

    static constexpr QRgb PreviewColour = 0xFFF8E2E4;
    static constexpr int PreviewWidth = 228;
    static constexpr int PreviewHeight = 275;

    QLabel* imgChart;
    // The selected template as the preview shows it.
    std::unique_ptr<TGraphicalStateChart> PreviewChart;

    // Draws the template TemplateID, or the plain background for -1. A template that cannot
    // be read is told to the user and leaves the preview as it was.
    void PreviewTemplate(int TemplateID);
    // The preview as last drawn.
    const QImage& PreviewImage() const { return PreviewImage_; }

protected:
    // The chart editor on a new one-stage chart; Finish stores it as a new template.
    void AddRow() override;
    // The chart editor on the selected template as stored now; Finish stores it back, its
    // kind and default flag as the editor left them.
    void EditRow() override;

private:
    void ShowPreviewImage();

    QImage PreviewImage_;
};
