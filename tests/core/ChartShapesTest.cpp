/*
 * Checks the drawing helpers of the state chart: rounded polygon outlines, and text cut to the
 * room it has. Outlines are tested as point lists and then as pixels of a small image. The text
 * tests measure with StateChartFont and use AddEllipsis, which trades letters for dots, to build
 * the next longer cut that must no longer fit.
 */
#include "core/uChartShapes.h"
#include "core/uStates.h"
#include "QuillmarkTest.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {
using ChartShapesTest = QuillmarkTest;

constexpr QRgb Blue = 0xFF3861BE;

double Distance(QPointF A, QPointF B)
{
    return std::hypot(A.x() - B.x(), A.y() - B.y());
}
} // namespace

TEST_F(ChartShapesTest, RoundedPathsHaveWholeSegments)
{
    const QPolygonF rectangle({{10, 10}, {110, 10}, {110, 60}, {10, 60}});

    // Four quarter arcs of one segment each and three straight pieces; the filler closes it.
    const QList<QPointF> closed = BuildRoundedPath(rectangle, 7, true);
    // One starting point and three more for each curve segment: 1 + 3 * 7 = 22. The path starts
    // one radius, 7, left of the corner at (110, 10).
    ASSERT_EQ(closed.size(), 22);
    EXPECT_LT(Distance(closed.first(), {103, 10}), 1e-9) << "starts where the top edge bends";
    EXPECT_LT(Distance(closed.last(), {17, 10}), 1e-9) << "ends where the first corner ends";

    const QList<QPointF> open = BuildRoundedPath(rectangle, 7, false);
    EXPECT_EQ((open.size() - 1) % 3, 0);
    EXPECT_EQ(open.first(), rectangle.first());
    EXPECT_EQ(open.last(), rectangle.last());

    const QList<QPointF> segment = BuildRoundedPath(QPolygonF({{1, 2}, {30, 40}}), 7, true);
    // A straight piece is stored as a curve whose control points sit on its ends, hence each end
    // twice.
    EXPECT_EQ(segment, (QList<QPointF>{{1, 2}, {1, 2}, {30, 40}, {30, 40}}));
    EXPECT_TRUE(BuildRoundedPath(QPolygonF({{1, 2}}), 7, true).isEmpty());
}

TEST_F(ChartShapesTest, FilledRoundedRectangleHasRoundCorners)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    DrawRoundedPolygons(painter, {QPolygonF({{0, 0}, {40, 0}, {40, 30}, {0, 30}})}, 7, Blue,
                        sfAntialiased | sfSubpixel | sfFilled, true, fmWinding);
    painter.end();

    // The first corner's arc has its centre at (7, 7). Pixel (0, 0) comes no nearer to it than
    // about 8.5, beyond the radius of 7, so it stays clear. The far corner of pixel (3, 3) is
    // about 5.7 away, so that pixel is fully covered and exactly Blue.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(39, 29), QPoint(0, 29)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(20, 0), QPoint(0, 15), QPoint(39, 15), QPoint(20, 29),
                                QPoint(3, 3), QPoint(20, 15)})
        EXPECT_EQ(image.pixel(inside), Blue) << inside.x() << "," << inside.y();
}

TEST_F(ChartShapesTest, EllipsisKeepsTheLength)
{
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"", ""},         {"a", "a"},         {"ab", "ab"},         {"abc", "ab."},
        {"abcd", "ab.."}, {"abcde", "ab..."}, {"abcdef", "abc..."},
    };
    // Up to three letters at the end turn into dots, but the first two letters stay: five letters
    // keep two, six keep three.
    for (const auto& c : cases)
        EXPECT_EQ(AddEllipsis(c.Text), c.Expected) << c.Text;
}

TEST_F(ChartShapesTest, FittedTextIsTheLongestThatFits)
{
    const QFontMetrics metrics(StateChartFont(8, true));
    const QString text = QStringLiteral("Progress of the customer order");
    const int full = metrics.horizontalAdvance(text);

    EXPECT_EQ(FitText(metrics, 100, QString()), QString());
    EXPECT_EQ(FitText(metrics, 0, text), QString());
    EXPECT_EQ(FitText(metrics, -20, text), QString());
    // The text must be narrower than the width, not equal to it, so the whole text first fits at
    // full + 1. The loop runs past that point to cover cut and uncut results.
    for (int width = 1; width <= full + 10; ++width) {
        const QString fitted = FitText(metrics, width, text);
        ASSERT_LT(metrics.horizontalAdvance(fitted), width) << width;
        ASSERT_LE(fitted.size(), text.size());
        if (fitted.size() < text.size()) {
            const QString longer = AddEllipsis(text.left(fitted.size() + 1));
            ASSERT_GE(metrics.horizontalAdvance(longer), width) << width;
        }
    }
}

TEST_F(ChartShapesTest, TextToFitStaysInsideTheMargins)
{
    const QString text = QStringLiteral("Progress of the customer order");
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    QPainter painter(&image);
    painter.setFont(StateChartFont(8, true));
    const int height = QFontMetrics(painter.font()).height();

    // The offsets and the text height add up to 30 - height + 1 + height = 31, one more than the
    // 30 rows of the image.
    EXPECT_FALSE(DrawTextToFit(painter, 0, 30 - height, 2, 1, text, 2, Blue))
        << "one pixel too low";
    painter.end();
    EXPECT_EQ(image, blank);

    // begin() resets the painter's state, so the font has to be set again.
    painter.begin(&image);
    painter.setFont(StateChartFont(8, true));
    EXPECT_TRUE(DrawTextToFit(painter, 10, 0, 2, 0, text, 2, Blue));
    EXPECT_TRUE(DrawTextToFit(painter, 10, 0, 55, 15, text, 2, Blue)) << "no room: nothing";
    painter.end();
    EXPECT_NE(image, blank);
    // The image is 60 wide and the margin 10, so columns 50 to 59 must stay white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 50; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}
