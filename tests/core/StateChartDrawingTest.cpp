/*
 * Draws stage charts into an in-memory image and checks layout, line wrapping, colours, marks, hit
 * testing and hover by reading rectangles and single pixels back. The fixture points chart_ at
 * canvas_; a test adds stages, calls DrawChart or DrawChartCompact, and only then can it use the
 * BoxRect and EmailIconRect that the draw stored in each stage. HitTestStage and HoverStage rely
 * on those same rectangles. Wrapped lines are kept in the stages too, so tests that change the
 * look or a name empty Lines before drawing again.
 */
#include "core/uStateCharts.h"
#include "QuillmarkTest.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QRect>

namespace {

// Written with full alpha because QImage::pixel returns the alpha byte too, and the tests compare
// whole values.
constexpr QRgb Background = 0xFFDAE2F4;
constexpr QRgb OpenBorder = 0xFF4B5B5A;
constexpr QRgb HoverBorder = 0xFFA13B45;

// The margin of 50 accepts shades within a tick but not the background, whose green of 226 is only
// 8 above its red of 218.
bool IsGreen(QRgb Pixel)
{
    return qGreen(Pixel) > qRed(Pixel) + 50 && qGreen(Pixel) > qBlue(Pixel) + 50;
}

// HoverBorder passes this test as well (161, 59, 69), so searching for red only makes sense on a
// chart without a highlighted box.
bool IsRed(QRgb Pixel)
{
    return qRed(Pixel) > 150 && qGreen(Pixel) < 90 && qBlue(Pixel) < 90;
}

// The limits leave out the overdue fills: FCE4E6 fails on its green of 228, and F39DA5 on its blue
// of 165.
bool IsPink(QRgb Pixel)
{
    return qRed(Pixel) > 230 && qGreen(Pixel) < 225 && qBlue(Pixel) > 210 &&
           qRed(Pixel) > qGreen(Pixel) + 20;
}

// The smallest rectangle holding every pixel of Area that passes Test; empty when none does.
QRect Where(const QImage& Image, const QRect& Area, bool (*Test)(QRgb))
{
    // Starts as a null rectangle, which adds nothing to a union, so the first hit becomes the
    // result and later ones widen it.
    QRect found;
    // Clipping keeps pixel() within the image. An area wholly outside gives an empty rectangle,
    // and the loops do not run.
    const QRect area = Area & Image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Test(Image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

class StateChartDrawingTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        chart_.Canvas = &canvas_;
    }

    // Names short enough to stay on one line at the widths used here, whatever the font.
    void AddStages(int Count, bool EmailPrompt = false)
    {
        // The flags after the name are completed, e-mail prompt, e-mailed, overdue and current.
        // Only the first stage is made current; the others are plain open ones.
        for (int i = 0; i < Count; ++i)
            chart_.AddStage(QStringLiteral("Stage %1").arg(i + 1), false, EmailPrompt, false, false,
                            i == 0, "", 0, 0);
    }
    // Counts from 0, unlike the stage numbers returned by HoverStage, which count from 1.
    TGraphicalState& Stage(int Index) { return *chart_.Stages[std::size_t(Index)]; }
    // A point of the box's body well away from its centred name.
    QRgb BodyPixel(int Index)
    {
        const QRect box = Stage(Index).BoxRect;
        return canvas_.pixel(box.left() + 3, box.center().y());
    }
    // Reads two pixels left of BoxRect, since the border is drawn outside the rectangle that holds
    // the fill.
    QRgb BorderPixel(int Index)
    {
        const QRect box = Stage(Index).BoxRect;
        return canvas_.pixel(box.left() - 2, box.center().y());
    }

    // Declared before the chart, so it is destroyed after it and the chart's pointer stays valid.
    // The height of 1 is only a start: drawing sets the real one.
    QImage canvas_{300, 1, QImage::Format_ARGB32};
    TGraphicalStateChart chart_{nullptr, nullptr, 0};
};

} // namespace

// One line of text gives a box of 20 pixels plus 14 of spacing, hence 34 a stage. Five stages need
// 170, with 12 above them in a plain chart and 32 in a framed one: 182 or 202 in all.
TEST_F(StateChartDrawingTest, FullLayoutStacksBoxesWithIconsBeside)
{
    AddStages(5, true);
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed" : "plain");
        chart_.Framed = framed;
        const int top = framed ? 32 : 12;

        chart_.DrawChart(300, 0);

        EXPECT_EQ(chart_.ChartHeight, 5 * 34 + top);
        EXPECT_EQ(canvas_.size(), QSize(300, 5 * 34 + top)) << "the width stays the caller's";
        EXPECT_EQ(chart_.StagesLeft, 12);
        EXPECT_EQ(chart_.StagesTop, top);
        EXPECT_EQ(chart_.StagesWidth, 273);
        for (int i = 0; i < 5; ++i) {
            // Box width 273 - 38 = 235, centred on 12 + 117 + 1.
            EXPECT_EQ(Stage(i).BoxRect, QRect(13, top + 34 * i, 234, 20)) << "stage " << i + 1;
            // The icon ends where the stage column ends: 12 + 273 - 18 = 267.
            EXPECT_EQ(Stage(i).EmailIconRect, QRect(267, top + 34 * i + 2, 18, 15))
                << "stage " << i + 1;
            EXPECT_EQ(Stage(i).BoxHeight, 20);
        }
    }
    chart_.DrawChart(300, 400);
    EXPECT_EQ(canvas_.height(), 400) << "MinHeight wins when larger";
}

// Without an icon column the box gets those 38 pixels back: 234 + 38 = 272.
TEST_F(StateChartDrawingTest, CompactLayoutSpansTheColumnWithoutIcons)
{
    AddStages(3, true);
    chart_.Framed = true;

    chart_.DrawChartCompact(300, 1);

    // The flag must be off again after the call, or the next DrawChart would come out in the
    // compact look.
    EXPECT_FALSE(chart_.Compact);
    EXPECT_EQ(canvas_.height(), 3 * 34 + 32);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Stage(i).BoxRect, QRect(13, 32 + 34 * i, 272, 20)) << "stage " << i + 1;
        EXPECT_TRUE(Stage(i).EmailIconRect.isEmpty());
    }
}

// For the stage at index i the box answers 2i + 1 and its icon 2i + 2, so the second stage gives 3
// and 4. A miss gives 0, and a chart without stages -1. The first box spans x 13 to 246, so 246
// hits and 247 does not.
TEST_F(StateChartDrawingTest, HitTestIncludesLeftAndTopEdgesOnly)
{
    EXPECT_EQ(chart_.HitTestStage(20, 20), -1) << "no stages";
    AddStages(2, true);
    chart_.DrawChart(300, 0);
    EXPECT_EQ(Stage(0).BoxRect, QRect(13, 12, 234, 20));

    const struct {
        int X, Y, Expected;
    } points[] = {
        {13, 12, 1},  {246, 31, 1}, {12, 12, 0},  {247, 12, 0}, {13, 11, 0},
        {13, 32, 0},  {13, 46, 3},  {267, 14, 2}, {284, 28, 2}, {266, 14, 0},
        {285, 14, 0}, {267, 13, 0}, {267, 29, 0}, {267, 48, 4}, {300, 300, 0},
    };
    for (const auto& p : points)
        EXPECT_EQ(chart_.HitTestStage(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

// The cap holds for the stages, not for the space above them. Seven stages of 214 pixels would
// need 1498, which is cut to 1000, giving 1012 plain and 1032 framed. An empty chart keeps just
// its top space unless the minimum is larger.
TEST_F(StateChartDrawingTest, ChartHeightHasAFloorAndACap)
{
    const struct {
        const char* Name;
        int Stages;
        bool Framed;
        int MinHeight;
        int Expected;
    } cases[] = {
        {"empty", 0, false, 0, 12},
        {"empty framed", 0, true, 0, 32},
        {"empty, taller minimum", 0, false, 100, 100},
        {"tall stages", 7, false, 0, 1012},
        {"tall stages framed", 7, true, 0, 1032},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGraphicalStateChart chart(nullptr, nullptr, 0);
        QImage canvas(125, 1, QImage::Format_ARGB32);
        chart.Canvas = &canvas;
        chart.Framed = c.Framed;
        // At a width of 125 every blank breaks the line: ten lines, 214 pixels a stage.
        for (int i = 0; i < c.Stages; ++i)
            chart.AddStage("a b c d e f g h i j", false, false, false, false, false, "", 0, 0);

        chart.DrawChart(125, c.MinHeight);

        EXPECT_EQ(chart.ChartHeight, c.Expected);
        EXPECT_EQ(canvas.height(), c.Expected);
    }
}

TEST_F(StateChartDrawingTest, NamesWrapAtBlanksAndLongWordsBreakWithHyphens)
{
    const struct {
        const char* Name;
        QString Text;
        int Width;
        QStringList Expected; // empty: checked by the rules below instead
    } cases[] = {
        {"narrow name stays whole", "Allocate Stock", 400, {"Allocate Stock"}},
        {"wide name splits at its blank", "Allocate Stock", 200, {"Allocate", "Stock"}},
        {"two blanks give an empty line", "Pack  Goods", 200, {"Pack", "", "Goods"}},
        {"empty name", "", 125, {}},
        {"word wider than a box", "Supercalifragilisticexpialidocious", 200, {}},
        {"word in a chart too narrow for boxes", "Supercalifragilistic", 60, {}},
        {"no room at all", "Dispatch", 0, {}},
        {"negative room", "Dispatch", -50, {}},
    };
    // Widths are measured in the bold 10-point chart font, so these checks hold only while
    // wrapping measures with that font too.
    const QFontMetrics metrics(StateChartFont(10, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines;
        WrapStageText(c.Text, lines, c.Width);
        // An empty name really does give an empty list, so it is compared directly, although an
        // empty Expected otherwise means checking by rules.
        if (!c.Expected.isEmpty() || c.Text.isEmpty()) {
            EXPECT_EQ(lines, c.Expected);
            continue;
        }
        ASSERT_GE(lines.size(), 2);
        QString joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            EXPECT_EQ(lines[i].endsWith(u'-'), !last) << lines[i].toStdString();
            EXPECT_FALSE(lines[i].isEmpty());
            // What a box of a chart that wide holds, when it holds anything.
            if (c.Width - 72 > 0 && lines[i].size() > 1) {
                EXPECT_LE(metrics.horizontalAdvance(lines[i]), c.Width - 72)
                    << lines[i].toStdString();
            }
            // Dropping the added hyphens and joining the pieces must give the name back, which
            // shows that no letter was lost or repeated.
            joined += last ? lines[i] : lines[i].chopped(1);
        }
        EXPECT_EQ(joined, c.Text);
    }
}

TEST_F(StateChartDrawingTest, EveryLineFitsItsBoxInBothLooks)
{
    chart_.AddStage("Pneumonoultramicroscopicsilicovolcanoconiosis", false, true, false, false,
                    true, "", 0, 0);
    chart_.AddStage("Check the goods against the delivery note", false, false, false, false, false,
                    "", 0, 0);
    const QFontMetrics metrics(StateChartFont(10, true));
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        // Without this the second look would be judged on lines wrapped for the first, whose boxes
        // have another width.
        for (auto& stage : chart_.Stages)
            stage->Lines.clear();
        if (compact)
            chart_.DrawChartCompact(300, 0);
        else
            chart_.DrawChart(300, 0);
        for (const auto& stage : chart_.Stages) {
            EXPECT_EQ(stage->BoxHeight, 20 * stage->Lines.size());
            for (const QString& line : stage->Lines)
                EXPECT_LT(metrics.horizontalAdvance(line), stage->BoxRect.width())
                    << line.toStdString();
        }
    }
}

// Stages past the end of the column stay in the list but get an empty BoxRect, so they can be
// neither seen nor hit. Both ways of ending it early are tried: a limit of 3, then an empty name.
TEST_F(StateChartDrawingTest, ColumnEndsAtLimitEmptyNameOrLastStage)
{
    AddStages(5);
    chart_.StageLimit = 3;
    chart_.DrawChart(300, 0);

    EXPECT_EQ(chart_.Stages.size(), 5u);
    EXPECT_FALSE(Stage(0).IsLast);
    EXPECT_TRUE(Stage(2).IsLast);
    EXPECT_FALSE(Stage(2).BoxRect.isEmpty());
    EXPECT_TRUE(Stage(3).BoxRect.isEmpty());
    EXPECT_EQ(chart_.HitTestStage(20, 12 + 3 * 34 + 5), 0) << "where stage 4 would be";
    // The arrow's stem lies under the box's centre, in the spacing below it.
    const int centre = Stage(0).BoxRect.center().x() + 1;
    EXPECT_EQ(canvas_.pixel(centre, Stage(0).BoxRect.bottom() + 4), OpenBorder);
    EXPECT_EQ(canvas_.pixel(centre, Stage(2).BoxRect.bottom() + 4), Background);

    // Zero lifts the limit, so from here on only the empty name can end the column.
    chart_.StageLimit = 0;
    Stage(2).Text.clear();
    // The lines wrapped from the old name have to go with it, or the box would still have text to
    // show.
    Stage(2).Lines.clear();
    chart_.DrawChart(300, 0);
    EXPECT_TRUE(Stage(1).IsLast) << "the stage before an empty name";
    EXPECT_FALSE(Stage(2).BoxRect.isEmpty()) << "the empty stage is drawn as an empty box";
    EXPECT_TRUE(Stage(3).BoxRect.isEmpty());
    EXPECT_TRUE(Stage(4).IsLast);
}

// Completed wins over overdue: both completed rows share one fill. Overdue changes the colour only
// of current and open stages.
TEST_F(StateChartDrawingTest, BoxesAreFilledByTheirState)
{
    const struct {
        const char* Name;
        bool Completed, Current, Overdue;
        QRgb Fill;
    } cases[] = {
        {"completed", true, false, false, 0xFFEBE3D2},
        {"completed overdue", true, false, true, 0xFFEBE3D2},
        {"current", false, true, false, 0xFFA9BCE7},
        {"current overdue", false, true, true, 0xFFF39DA5},
        {"open", false, false, false, 0xFFE7ECF8},
        {"open overdue", false, false, true, 0xFFFCE4E6},
    };
    for (const auto& c : cases)
        chart_.AddStage(c.Name, c.Completed, false, false, c.Overdue, c.Current, "", 0, 0);
    chart_.DrawChart(300, 0);

    EXPECT_EQ(canvas_.pixel(2, 2), Background);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(BodyPixel(i), cases[i].Fill) << cases[i].Name;
        EXPECT_EQ(BorderPixel(i) == OpenBorder, !cases[i].Completed) << cases[i].Name;
    }
}

TEST_F(StateChartDrawingTest, TicksAndEmailMarksSitBesideTheBox)
{
    chart_.AddStage("Sent", true, true, true, false, false, "", 0, 0);
    chart_.AddStage("Not sent", true, true, false, false, false, "", 0, 0);
    chart_.AddStage("Open", false, true, false, false, true, "", 0, 0);
    chart_.DrawChart(300, 0);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(Stage(i).Text.toStdString());
        const QRect box = Stage(i).BoxRect;
        const QRect icon = Stage(i).EmailIconRect;
        const int middle = box.top() + box.height() / 2;
        // The ticks hang over the edges of what they mark. This one covers x 229 to 256 beside a
        // box ending at 246, but stops short of the icon at 267, so splitting the row there tells
        // the two green ticks apart.
        const QRect bigTick(box.left() + box.width() - 18, middle - 7, 28, 23);
        const QRect smallTick(icon.left() + 2, icon.top() - 2, 24, 21);
        const QRect cross(icon.left() + 1, icon.top() + 3, 16, 14);
        // Three extra pixels above and below catch marks that stick out, yet neighbouring rows
        // stay apart: the first covers y 9 to 34 and the second begins at 43.
        const QRect row(0, box.top() - 3, canvas_.width(), box.height() + 6);
        const QRect left(0, row.top(), icon.left(), row.height());
        const QRect right(icon.left(), row.top(), canvas_.width() - icon.left(), row.height());

        // QRect::contains is false for a null rectangle, so a stage without a tick gives false
        // here, matching Completed.
        EXPECT_EQ(bigTick.contains(Where(canvas_, left, IsGreen)), Stage(i).Completed);
        EXPECT_EQ(Where(canvas_, left, IsGreen).isEmpty(), !Stage(i).Completed);
        const QRect green = Where(canvas_, right, IsGreen);
        EXPECT_EQ(green.isEmpty(), !Stage(i).Emailed);
        EXPECT_TRUE(green.isEmpty() || smallTick.contains(green));
        const QRect red = Where(canvas_, row, IsRed);
        // The cross marks an e-mail that was due and not sent: the stage is completed but not
        // e-mailed. An open stage shows none yet.
        EXPECT_EQ(red.isEmpty(), !(Stage(i).Completed && !Stage(i).Emailed));
        EXPECT_TRUE(red.isEmpty() || cross.contains(red));
        EXPECT_NE(canvas_.pixel(icon.center()), Background) << "the envelope";
    }
}

// HoverStage repaints by itself, so pixels are read without another draw. It returns the stage
// number on entering a box, -1 on leaving a stage, and 0 when nothing changed. Entering an icon
// also returns 0, although the stage becomes highlighted.
TEST_F(StateChartDrawingTest, HoverLookFollowsThePointer)
{
    AddStages(3, true);
    chart_.DrawChart(300, 0);
    const QPoint inSecond = Stage(1).BoxRect.center();
    const QPoint inIcon = Stage(2).EmailIconRect.center();

    EXPECT_EQ(chart_.HoverStage(inSecond.x(), inSecond.y()), 2);
    EXPECT_TRUE(Stage(1).Highlighted);
    EXPECT_EQ(BorderPixel(1), HoverBorder);
    EXPECT_EQ(BorderPixel(0), OpenBorder);
    EXPECT_EQ(chart_.HoverStage(inSecond.x() + 1, inSecond.y()), 0) << "still inside";

    EXPECT_EQ(chart_.HoverStage(2, 2), -1);
    EXPECT_FALSE(Stage(1).Highlighted);
    EXPECT_EQ(BorderPixel(1), OpenBorder);
    EXPECT_EQ(chart_.HoverStage(2, 2), 0);

    EXPECT_EQ(chart_.HoverStage(inIcon.x(), inIcon.y()), 0);
    EXPECT_TRUE(Stage(2).Highlighted);
    EXPECT_FALSE(Where(canvas_, Stage(2).EmailIconRect, IsPink).isEmpty());
    EXPECT_EQ(chart_.HoverStage(2, 2), -1);
    EXPECT_TRUE(Where(canvas_, Stage(2).EmailIconRect, IsPink).isEmpty());
}

TEST_F(StateChartDrawingTest, HoveredCompletedStageShowsOnlyAFaintTick)
{
    chart_.AddStage("Packed", true, false, false, false, false, "", 0, 0);
    chart_.DrawChart(300, 0);
    const QRect box = Stage(0).BoxRect;
    // The same place as the big tick above, since right() is left + width - 1: 246 - 17 = 229. It
    // includes the part beyond the box, which the hover repaint has to clear as well.
    const QRect tick(box.right() - 17, box.top() + box.height() / 2 - 7, 28, 23);
    ASSERT_FALSE(Where(canvas_, tick, IsGreen).isEmpty());

    chart_.HoverStage(box.center().x(), box.center().y());
    EXPECT_TRUE(Where(canvas_, tick, IsGreen).isEmpty()) << "no part of the full tick is left";
    EXPECT_EQ(BodyPixel(0), 0xFFC0C0C0);

    chart_.HoverStage(2, 2);
    EXPECT_FALSE(Where(canvas_, tick, IsGreen).isEmpty());
}

TEST_F(StateChartDrawingTest, FramedChartHasBorderTitleRuleAndClearCorners)
{
    AddStages(2);
    chart_.Framed = true;
    chart_.DrawChart(300, 0);
    const int middle = canvas_.height() / 2;

    // The corner must replace the pixel outright; blending a fully transparent colour would leave
    // what was there before.
    EXPECT_EQ(canvas_.pixel(0, 0), 0x00FFFFFFu) << "written as is, not blended";
    EXPECT_EQ(canvas_.pixel(0, middle), 0xFF94A6D4);
    EXPECT_EQ(canvas_.pixel(5, middle), Background);
    EXPECT_EQ(canvas_.pixel(8, 19), 0xFFA6BAE6);
    EXPECT_EQ(canvas_.pixel(292, 19), 0xFFA6BAE6);
    EXPECT_EQ(canvas_.pixel(293, 19), Background);
}

TEST_F(StateChartDrawingTest, ChartsTooNarrowForBoxesDrawWithoutHits)
{
    AddStages(3, true);
    // A box is 66 pixels narrower than its chart, so even 64 leaves no width for one.
    for (const int width : {0, 1, 10, 64}) {
        SCOPED_TRACE(width);
        // A QImage of width 0 is null and could not be drawn on, so the canvas keeps at least one
        // column while the chart is still told 0.
        QImage canvas(std::max(width, 1), 1, QImage::Format_ARGB32);
        chart_.Canvas = &canvas;
        chart_.DrawChart(width, 0);
        // The point where the first box of a wide chart begins. Stages exist, so a miss is 0 and
        // not -1.
        EXPECT_EQ(chart_.HitTestStage(13, 12), 0);
        EXPECT_TRUE(Stage(0).BoxRect.isEmpty());
    }
}

TEST_F(StateChartDrawingTest, MissingTahomaDrawsInTheFallbackFamily)
{
    // With Tahoma present the fallback family would not be used, and there would be nothing to
    // check.
    if (QFontDatabase::hasFamily("Tahoma"))
        GTEST_SKIP() << "Tahoma is installed";
    SetStateChartFallbackFontFamily("DejaVu Serif");
    const QFont serif = StateChartFont(10, true);
    // The family set before is not kept: a blank name returns to the default, which also undoes
    // the change for later tests.
    SetStateChartFallbackFontFamily(" ");
    const QFont fallback = StateChartFont(8, false);

    EXPECT_EQ(serif.family(), "DejaVu Serif");
    EXPECT_TRUE(serif.bold());
    EXPECT_EQ(serif.pixelSize(), 13) << "10 points on a 96-dpi canvas";
    EXPECT_EQ(fallback.family(), "DejaVu Sans") << "a blank name keeps the default";
    // Points become pixels at 96/72 and are rounded: 8 gives 10.67 and so 11, while 10 gives 13.33
    // and so 13.
    EXPECT_EQ(fallback.pixelSize(), 11);
}

TEST_F(StateChartDrawingTest, StagePicturesAreBuiltIn)
{
    // The tick and cross sizes match the rectangles searched in the marks test, and 18 by 15 is
    // the size of EmailIconRect; a picture of another size needs those changed as well.
    const QSize sizes[] = {{18, 15}, {24, 21}, {28, 23}, {18, 15}, {16, 14}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(StagePicture(i).size(), sizes[i]) << "picture " << i;
    EXPECT_TRUE(StagePicture(5).isNull());
    EXPECT_TRUE(StagePicture(-1).isNull());
}

// Writes the two looks of a five-stage order for a person to see; QUILLMARK_CHART_PICTURES
// names a folder to keep them in.
TEST_F(StateChartDrawingTest, FiveStageOrderDrawsInBothLooks)
{
    chart_.AddStage("Acknowledge", true, true, true, false, false, "", Now(), Now());
    chart_.AddStage("Allocate Stock", true, true, false, false, false, "", 0, Now());
    chart_.AddStage("Pack", false, true, false, true, true, "", 0, 0);
    chart_.AddStage("Invoice", false, false, false, true, false, "", 0, 0);
    chart_.AddStage("Dispatch", false, true, false, true, false, "", 0, 0);
    chart_.Framed = true;
    QString folder = qEnvironmentVariable("QUILLMARK_CHART_PICTURES");
    if (folder.isEmpty())
        folder = TempPath("pictures");
    ASSERT_TRUE(QDir().mkpath(folder));

    chart_.DrawChart(300, 0);
    const QString full = folder + "/chart-full.png";
    ASSERT_TRUE(canvas_.save(full));

    QImage compactCanvas(225, 1, QImage::Format_ARGB32);
    chart_.Canvas = &compactCanvas;
    // The names were wrapped for a width of 300 and must be wrapped again for 225.
    for (auto& stage : chart_.Stages)
        stage->Lines.clear();
    chart_.DrawChartCompact(225, 1);
    const QString compact = folder + "/chart-compact.png";
    ASSERT_TRUE(compactCanvas.save(compact));

    EXPECT_EQ(QImage(full).size(), QSize(300, 5 * 34 + 32));
    EXPECT_EQ(QImage(compact).width(), 225);
    // Only a lower bound: in the narrower chart a name may take a second line, which adds 20
    // pixels.
    EXPECT_GE(QImage(compact).height(), 5 * 34 + 32);
    // Read directly because BodyPixel looks at canvas_, while the rectangles now belong to the
    // compact drawing. The third stage is current and overdue, hence this fill.
    EXPECT_EQ(compactCanvas.pixel(Stage(2).BoxRect.left() + 3, Stage(2).BoxRect.center().y()),
              0xFFF39DA5u);
    // The e-mail marks belong to the screen only: the red cross of the unsent e-mail shows in
    // the full look and not in the compact one.
    EXPECT_FALSE(Where(canvas_, canvas_.rect(), IsRed).isEmpty());
    EXPECT_TRUE(Where(compactCanvas, compactCanvas.rect(), IsRed).isEmpty());
}
