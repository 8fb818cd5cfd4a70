/*
 * Checks the JPEG writer by decoding its output again and by making it fail. Four flat colour
 * fields go through encodeJpeg and come back through Qt's own reader, where size and colours are
 * compared with some tolerance. The second test runs writeJpegFile into several errors and checks
 * that each is reported and leaves the file already there untouched.
 */
#include "JpegWriter.h"

#include "QuillmarkTest.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {
// Two colours are close when no channel differs by more than JPEG's loss at quality 75
// in the middle of a flat area.
bool Close(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 &&
           qAbs(qBlue(a) - qBlue(b)) <= 8;
}

// Four flat quadrants of 32 by 24 pixels.
QImage Quadrants(QImage::Format format, const QColor (&colours)[4])
{
    QImage image(64, 48, format);
    QPainter painter(&image);
    // A new QImage has undefined pixels. Source mode stores each colour with its alpha as given,
    // where the default mode would blend transparent colours with that leftover content.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * 32, (i / 2) * 24, 32, 24, colours[i]);
    return image;
}
} // namespace

class JpegWriterTest : public QuillmarkTest {};

TEST_F(JpegWriterTest, DecodesBackWithItsSizeAndColoursAndAlphaOnWhite)
{
    // Transparency has to end up on white, as JPEG has no alpha. Black at alpha 128 leaves 255 -
    // 128 = 127 of the white in each channel.
    const struct {
        const char* what;
        QImage::Format format;
        QColor colours[4];
        QRgb expected[4];
    } cases[] = {
        {"opaque",
         QImage::Format_RGB32,
         {Qt::red, Qt::darkGreen, Qt::blue, Qt::yellow},
         {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}},
        {"alpha",
         QImage::Format_ARGB32,
         {Qt::transparent, QColor(0, 0, 0, 128), QColor(255, 0, 0), QColor(0, 0, 255, 0)},
         {qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(255, 0, 0), qRgb(255, 255, 255)}},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = encodeJpeg(Quadrants(c.format, c.colours));
        // A baseline frame (SOF0), never a progressive one.
        EXPECT_TRUE(bytes.contains("\xFF\xC0")) << c.what;
        EXPECT_FALSE(bytes.contains("\xFF\xC2")) << c.what;
        const QImage decoded = QImage::fromData(bytes, "JPEG");
        ASSERT_EQ(decoded.size(), QSize(64, 48)) << c.what;
        for (int i = 0; i < 4; ++i) {
            // The middle of the quadrant, for i = 3 the pixel (48, 36), keeps clear of the edges,
            // where JPEG lets neighbouring colours bleed into each other.
            const QRgb pixel = decoded.pixel((i % 2) * 32 + 16, (i / 2) * 24 + 12);
            EXPECT_TRUE(Close(pixel, c.expected[i]))
                << c.what << " quadrant " << i << ": " << QColor(pixel).name().toStdString();
        }
    }
}

TEST_F(JpegWriterTest, WritesTheFileOrReportsWhyNot)
{
    const QString path = TempPath("chart-saved.jpg");
    QImage chart(40, 30, QImage::Format_RGB32);
    chart.fill(Qt::gray);
    QString error;
    ASSERT_TRUE(writeJpegFile(chart, path, defaultJpegQuality, &error)) << error.toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(40, 30));

    // Plain text instead of a picture, so that even a partial write by one of the failing calls
    // would show.
    WriteFile(path, "the picture of the last mail");
    const struct {
        const char* what;
        QImage image;
        QString path;
    } failures[] = {
        {"null picture", QImage(), path},
        // libjpeg refuses a side longer than 65500: its error must come back, not end us.
        {"too wide", QImage(70000, 1, QImage::Format_RGB32), path},
        {"no such folder", chart, TempPath("gone/chart-saved.jpg")},
    };
    for (const auto& f : failures) {
        error.clear();
        EXPECT_FALSE(writeJpegFile(f.image, f.path, defaultJpegQuality, &error)) << f.what;
        EXPECT_FALSE(error.isEmpty()) << f.what;
        EXPECT_EQ(ReadFile(path), "the picture of the last mail") << f.what;
    }
    // encodeJpeg has no error argument, so an empty array is its sign of failure.
    EXPECT_TRUE(encodeJpeg(QImage(70000, 1, QImage::Format_RGB32)).isEmpty());
}
