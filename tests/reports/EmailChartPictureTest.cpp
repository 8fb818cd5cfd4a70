/*
 * Checks how the chart for the order e-mail is cut, faded, drawn and saved. EmailChartWindow picks
 * the rows to show, FadeChartEdge lightens an edge where the chart goes on, and
 * DrawEmailChartPicture does the whole job on a chart that also serves an on-screen view. That
 * chart is shared, so its canvas, frame flag and box positions must come back unchanged.
 */
#include "core/uStateCharts.h"
#include "QuillmarkTest.h"
#include "reports/uEmailChartPicture.h"

#include <QImage>
#include <vector>

// The chart picture of the order e-mail: its window of rows, the faded edges, and the chart
// given back to the main window's view as it was.
namespace {

class EmailChartPictureTest : public QuillmarkTest {
protected:
    void AddStages(int Count, const QString& Name)
    {
        for (int i = 0; i < Count; ++i)
            chart_.AddStage(Name.arg(i + 1), i < 2, true, false, false, i == 2, "", 0, 0);
    }

    QImage canvas_;
    TGraphicalStateChart chart_{nullptr, nullptr, 0};
};

TEST_F(EmailChartPictureTest, WindowOfRowsAroundTheStage)
{
    // A window gives its first row, its height, and whether its top and bottom fade. In a chart of
    // 600 rows the window starts 125 above the stage's bottom, so 300 gives 175, held between 0
    // and 600 - 250 = 350. At exactly 125 or 475 both edges still fade; one row further out, the
    // fade at the chart's own end goes.
    const struct {
        const char* what;
        int height;
        bool completed;
        int stageBottom;
        TChartPictureWindow window;
    } cases[] = {
        {"short chart, whole", 180, false, 170, {0, 180, false, false}},
        {"exactly 250 rows, whole", 250, true, 240, {0, 250, false, false}},
        {"completed order, last rows", 600, true, 100, {350, 250, true, false}},
        {"stage near the top", 600, false, 124, {0, 250, false, true}},
        {"stage at 125, centred", 600, false, 125, {0, 250, true, true}},
        {"stage in the middle", 600, false, 300, {175, 250, true, true}},
        {"stage ending the window at the bottom", 600, false, 475, {350, 250, true, true}},
        {"stage near the bottom", 600, false, 476, {350, 250, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EmailChartWindow(c.height, c.completed, c.stageBottom), c.window);
    }
}

TEST_F(EmailChartPictureTest, EdgesFadeByTheirTable)
{
    // Each amount is added to red, green and blue, stopping at 255, and alpha stays at 77. The
    // outermost row turns 10, 40, 200 into 240, 255, 255; the eighth adds 22 and gives 32, 62,
    // 222. The bottom mirrors the top, which leaves rows 8 to 11 of the 20 untouched.
    const int amounts[] = {230, 202, 172, 142, 112, 82, 52, 22};
    QImage picture(3, 20, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 40, 200, 77));
    FadeChartEdge(picture, true);
    FadeChartEdge(picture, false);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const int a = amounts[i];
        const QRgb faded = qRgba(10 + a, std::min(40 + a, 255), std::min(200 + a, 255), 77);
        EXPECT_EQ(picture.pixel(1, i), faded);
        EXPECT_EQ(picture.pixel(1, 19 - i), faded);
    }
    for (int y = 8; y < 12; ++y)
        EXPECT_EQ(picture.pixel(1, y), qRgba(10, 40, 200, 77));
}

TEST_F(EmailChartPictureTest, PictureIsDrawnAsideAndTheViewGivenBack)
{
    AddStages(3, "Stage %1");
    chart_.Canvas = &canvas_;
    chart_.DrawChart(400, 300);
    // QImage copies on write, so view keeps the old pixels even if the canvas is painted on later.
    const QImage view = canvas_;
    std::vector<QRect> boxes;
    for (const auto& stage : chart_.Stages)
        boxes.push_back(stage->BoxRect);

    const QImage picture = DrawEmailChartPicture(chart_, *chart_.Stages[2], false);

    EXPECT_EQ(picture.width(), EmailChartWidth);
    EXPECT_GT(picture.height(), 1);
    EXPECT_LE(picture.height(), EmailChartRows);
    EXPECT_EQ(chart_.Canvas, &canvas_);
    EXPECT_FALSE(chart_.Framed);
    EXPECT_EQ(canvas_, view);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(chart_.Stages[i]->BoxRect, boxes[i]) << i;
}

TEST_F(EmailChartPictureTest, TallChartOfACompletedOrderShowsItsEndFadedAtTheTop)
{
    AddStages(7, "A stage whose name is long enough to wrap over several lines %1");
    QImage whole;
    chart_.Canvas = &whole;
    chart_.Framed = true;
    chart_.DrawChartCompact(EmailChartWidth, 1);
    // The image is local while the chart belongs to the fixture, so the chart must not keep
    // pointing at it.
    chart_.Canvas = nullptr;
    chart_.Framed = false;
    ASSERT_GT(whole.height(), EmailChartRows);

    const QImage picture = DrawEmailChartPicture(chart_, *chart_.Stages[0], true);

    ASSERT_EQ(picture.height(), EmailChartRows);
    // The order is completed, so the picture is the last rows of the chart although the stage
    // passed is the first. Its top row is the faded form of this row, and its bottom row is
    // unfaded.
    const int top = whole.height() - EmailChartRows;
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb before = whole.pixel(x, top);
        const QRgb after = picture.pixel(x, 0);
        ASSERT_EQ(qRed(after), std::min(qRed(before) + 230, 255)) << x;
        ASSERT_EQ(qAlpha(after), qAlpha(before)) << x;
    }
    EXPECT_EQ(picture.pixel(112, EmailChartRows - 1), whole.pixel(112, whole.height() - 1));
}

TEST_F(EmailChartPictureTest, SavedAsBitmapAndJpeg)
{
    const QString folder = TempPath("data/");
    WriteFile(folder + EmailChartJpegName, "an older e-mail's chart");
    QImage picture(EmailChartWidth, 40, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 30));

    ASSERT_TRUE(SaveEmailChartPicture(picture, folder));

    for (const char* name : {EmailChartBitmapName, EmailChartJpegName}) {
        SCOPED_TRACE(name);
        const QImage read(folder + name);
        ASSERT_EQ(read.size(), picture.size());
        // JPEG is lossy, so the colour only has to come close.
        EXPECT_NEAR(qRed(read.pixel(100, 20)), 200, 8);
    }
}

} // namespace
