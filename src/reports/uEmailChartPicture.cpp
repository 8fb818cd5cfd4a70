/*
 * Makes the chart picture for an e-mail: draws the chart in its compact form, cuts out the rows
 * around one stage or the end, fades the edges where the chart goes on, and saves the result as a
 * bitmap and a JPEG. The chart belongs to a view on screen, so it is only borrowed for the drawing
 * and put back before the cutting begins.
 */
#include "uEmailChartPicture.h"

#include "core/uStateCharts.h"
#include "core/uStates.h"
#include "JpegWriter.h"

#include <algorithm>
#include <array>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace {

constexpr int HalfWindow = EmailChartRows / 2;
// What is added to each colour, from the outermost row inwards: the edge row comes out almost
// white and the eighth is barely lighter.
constexpr std::array<int, 8> FadeAmounts = {230, 202, 172, 142, 112, 82, 52, 22};

// Lends a chart to the e-mail's drawing and gives it back as it was, however the drawing
// ends: its canvas, frame and size, and its stages' wrapped lines (which the compact boxes
// wrap at their own width), then draws it again where it was drawn.
class TBorrowedChart {
public:
    explicit TBorrowedChart(TGraphicalStateChart& Chart)
        : Chart_(Chart)
        , Canvas_(Chart.Canvas)
        , Framed_(Chart.Framed)
        , Width_(Chart.ChartWidth)
        , Height_(Chart.ChartHeight)
    {
        // The lines are kept in stage order, which is how the destructor matches them up. Emptying
        // them makes the compact drawing wrap afresh.
        for (const auto& stage : Chart.Stages) {
            Lines_.push_back(stage->Lines);
            stage->Lines.clear();
        }
    }
    ~TBorrowedChart()
    {
        // Canvas, frame and lines all have to be back before DrawChart, which draws with them.
        Chart_.Canvas = Canvas_;
        Chart_.Framed = Framed_;
        for (std::size_t i = 0; i < Chart_.Stages.size() && i < Lines_.size(); ++i)
            Chart_.Stages[i]->Lines = Lines_[i];
        // The layout is what the view's clicks hit, so it comes back even with no canvas.
        if (Width_ > 0)
            Chart_.DrawChart(Width_, Height_);
    }
    TBorrowedChart(const TBorrowedChart&) = delete;
    TBorrowedChart& operator=(const TBorrowedChart&) = delete;

private:
    TGraphicalStateChart& Chart_;
    QImage* Canvas_;
    bool Framed_;
    int Width_;
    int Height_;
    std::vector<QStringList> Lines_;
};

} // namespace

// Picks the rows to show. If EmailChartRows were 400, a chart 1000 high with its stage ending at
// 500 would show rows 300 to 699, both edges faded. A stage ending at 150 would give rows 0 to
// 399, and one ending at 900 rows 600 to 999. A chart that fits is shown whole without fading, and
// a negative height counts as no rows.
TChartPictureWindow EmailChartWindow(int Height, bool OrderCompleted, int StageBottom)
{
    if (Height <= EmailChartRows)
        return {0, std::max(Height, 0), false, false};
    const TChartPictureWindow last{Height - EmailChartRows, EmailChartRows, true, false};
    if (OrderCompleted)
        return last;
    if (StageBottom < HalfWindow)
        return {0, EmailChartRows, false, true};
    if (StageBottom + HalfWindow > Height)
        return last;
    return {StageBottom - HalfWindow, EmailChartRows, true, true};
}

void FadeChartEdge(QImage& Picture, bool Top)
{
    // The loop below reads each row as QRgb values, which needs 32 bits a pixel with colours not
    // multiplied by alpha.
    if (Picture.format() != QImage::Format_ARGB32)
        Picture = Picture.convertToFormat(QImage::Format_ARGB32);
    // A picture of fewer than eight rows fades only the rows it has.
    const int rows = std::min(int(FadeAmounts.size()), Picture.height());
    for (int i = 0; i < rows; ++i) {
        const int amount = FadeAmounts[std::size_t(i)];
        const int y = Top ? i : Picture.height() - 1 - i;
        auto* line = reinterpret_cast<QRgb*>(Picture.scanLine(y));
        for (int x = 0; x < Picture.width(); ++x) {
            const QRgb pixel = line[x];
            // Sums stop at 255: 100 + 202 gives 255, while 50 + 22 gives 72. Alpha stays as it
            // was.
            line[x] =
                qRgba(std::min(qRed(pixel) + amount, 255), std::min(qGreen(pixel) + amount, 255),
                      std::min(qBlue(pixel) + amount, 255), qAlpha(pixel));
        }
    }
}

QImage DrawEmailChartPicture(TGraphicalStateChart& Chart, const TGraphicalState& Stage,
                             bool OrderCompleted)
{
    QImage drawn;
    int stageBottom = 0;
    {
        // The inner block ends the loan while the drawn image still exists, so the chart is never
        // left with a canvas pointing at a local that is gone.
        const TBorrowedChart borrowed(Chart);
        Chart.Canvas = &drawn;
        Chart.Framed = true;
        Chart.DrawChartCompact(EmailChartWidth, 1);
        // Read before the chart is drawn again at its own size.
        stageBottom = Stage.BoxRect.top() + Stage.BoxRect.height();
    }
    const TChartPictureWindow window =
        EmailChartWindow(drawn.height(), OrderCompleted, stageBottom);
    QImage picture = drawn.copy(0, window.Top, drawn.width(), window.Rows);
    if (window.FadeTop)
        FadeChartEdge(picture, true);
    if (window.FadeBottom)
        FadeChartEdge(picture, false);
    return picture;
}

bool SaveEmailChartPicture(const QImage& Picture, const QString& Folder, QString* Error)
{
    // The names are joined to Folder as they stand; no separator is added here.
    const QString bitmap = Folder + EmailChartBitmapName;
    const QString jpeg = Folder + EmailChartJpegName;
    // Both old pictures go first, so a failure further down cannot leave one from an earlier
    // e-mail to be taken for the new one.
    for (const QString& path : {bitmap, jpeg}) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            if (Error)
                *Error = "Cannot replace " + path;
            return false;
        }
    }
    QSaveFile file(bitmap);
    // QSaveFile puts the bitmap in place only on commit, so a failed write leaves no half-written
    // file under its name.
    if (!file.open(QIODevice::WriteOnly) || !Picture.save(&file, "BMP") || !file.commit()) {
        if (Error)
            *Error = "Cannot write " + bitmap + ": " + file.errorString();
        return false;
    }
    // If the JPEG fails the result is false, but the bitmap already committed stays in the folder.
    return writeJpegFile(Picture, jpeg, defaultJpegQuality, Error);
}
