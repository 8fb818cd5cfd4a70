#pragma once

#include <QImage>
#include <QString>

class TGraphicalState;
class TGraphicalStateChart;

// The picture of an order's progress chart that its e-mail shows: the chart drawn compact at
// a fixed width, cut to a window of rows around the e-mailed stage when it is taller, with
// the cut edges faded into white.

inline constexpr int EmailChartWidth = 225;
inline constexpr int EmailChartRows = 250;
// The chart picture's work files in the data folder, rewritten for every e-mail.
inline constexpr char EmailChartBitmapName[] = "chart-saved.bmp";
inline constexpr char EmailChartJpegName[] = "chart-saved.jpg";

// The rows of a chart picture an e-mail shows, and which of its edges are faded.
struct TChartPictureWindow {
    int Top = 0;
    int Rows = 0;
    bool FadeTop = false;
    bool FadeBottom = false;

    bool operator==(const TChartPictureWindow&) const = default;
};

// The window of a picture Height rows high: all of it up to 250 rows. A taller one shows
// 250 rows: the last of a completed order's chart; else 125 rows either side of StageBottom
// (the bottom of the e-mailed stage's box), moved inside the picture when that runs past
// its top or bottom. An edge that cuts the chart is faded.
TChartPictureWindow EmailChartWindow(int Height, bool OrderCompleted, int StageBottom);

// Lightens the eight rows at one edge of Picture: from the edge inwards each colour
// component is raised by 230, 202, 172, 142, 112, 82, 52 and 22, at most to 255; alpha is
// kept.
void FadeChartEdge(QImage& Picture, bool Top);

// Chart drawn framed and compact at 225 pixels wide onto an image of its own and cut to its
// window for Stage. The chart is borrowed: its canvas, frame, layout and wrapped texts are
// put back and it is drawn again onto its own canvas (the main window's view) in every case.
QImage DrawEmailChartPicture(TGraphicalStateChart& Chart, const TGraphicalState& Stage,
                             bool OrderCompleted);

// Writes Picture into Folder as "chart-saved.bmp" and "chart-saved.jpg" (the encoder's
// default quality). The old files go first, so a failed write never leaves an earlier
// e-mail's chart to be sent. False with the reason in Error.
bool SaveEmailChartPicture(const QImage& Picture, const QString& Folder, QString* Error = nullptr);
