#pragma once

#include "data/uStageStore.h"

#include <array>
#include <functional>
#include <QImage>
#include <QObject>
#include <QRgb>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QWidget;
class TGraphicalStateChart;

// Makes View the scrolling frame of a chart preview, in the colour the chart windows give
// it, showing Image at its top left.
void SetUpChartPreview(QScrollArea* View, QLabel* Image);

// The stage editing both chart frames share (the wizard's chart set-up step and the chart
// editor): the number of stages, a tab per stage with its name, e-mail prompt and e-mail
// text with the merge-token menus, and a live preview of the chart. It edits a chart it does
// not own; the frame places the controls, which are made as children of its Owner, and
// hands the chart over with UseChart.
class TStageTabs : public QObject {
    Q_OBJECT

public:
    static constexpr int TabCount = StageStore::MaxStages;
    static constexpr int MaxNameLength = 35;
    static constexpr int MaxEmailTextLength = 255;
    // The preview bitmap; a chart taller than this grows it and the view scrolls.
    static constexpr int PreviewWidth = 220;
    static constexpr int PreviewHeight = 377;
    static constexpr QRgb PreviewColour = 0xFFF8E2E4;

    // PreviewName is the preview image's objectName, which differs between the frames.
    TStageTabs(QWidget* Owner, const char* PreviewName);

    QLabel* lblNumStages; // "Number of Stages"
    QSpinBox* seNumStages;
    QTabWidget* pcMain;
    // Index 0 is stage 1: ed[0] is "ed1".
    std::array<QLineEdit*, TabCount> ed;
    std::array<QCheckBox*, TabCount> cb;
    std::array<QPlainTextEdit*, TabCount> elmemo;
    std::array<QPushButton*, TabCount> btnMMCF;
    std::array<QPushButton*, TabCount> btnMMOF;
    QMenu* popupmenu_CustomerFields;
    QMenu* popupmenu_OrderFields;
    QScrollArea* PreviewView; // the image view, coloured as the frames' previews are
    QLabel* imgPreview;       // the chart as last drawn, named PreviewName

    // Not owned; nullptr until UseChart.
    TGraphicalStateChart* Chart = nullptr;
    // Set while the controls are filled from the chart: the change handlers do nothing.
    bool Loading = false;
    // Sounds when a key is typed into a full e-mail memo; the desktop's beep unless replaced.
    std::function<void()> Beep;

    // Edits Chart from now on: fills the tabs from it and draws it.
    void UseChart(TGraphicalStateChart* EditedChart);
    // Copies the chart's first seven stages into the tabs (the rest empty, their boxes
    // checked) and shows their number.
    void FillStageEditors();
    // Shows Count in the spin edit, draws only the first Count stages and enables their
    // tabs; a Count outside 1..7 leaves the tabs as they are. Adds no stage.
    void SetStageCount(int Count);
    void RedrawChart();
    // Inserts Token at the caret of the active tab's memo (a selection stays) and leaves
    // the caret after it; the memo's length limit is applied only by ApplyStageEdits.
    void InsertMergeToken(const QString& Token);

    // True when stage 1 has a name; otherwise tells the user so in a message owned by
    // MessageOwner: a chart whose first name is empty reads back with no stages.
    bool FirstStageNamed(QWidget* MessageOwner) const;
    // What Next and Finish write into the chart: each stage's e-mail text from its memo (at
    // most 255 characters), and every stage after the chosen count emptied of name and
    // e-mail text; such stages stay in the chart, ending it where they start.
    void ApplyStageEdits();

    // The change handlers, ignored while Loading. A stage the chart lacks is first added
    // empty, as raising the count does.
    void seNumStagesChange();
    void edChange(int Index);
    void cbClick(int Index);

    const QImage& PreviewImage() const { return PreviewImage_; }

private:
    QWidget* NewStagePage(int Index, QWidget* Owner);
    // Appends empty stages (e-mail prompt on, open, current) until the chart has Count.
    void AddEmptyStages(int Count);

    QImage PreviewImage_;
};
