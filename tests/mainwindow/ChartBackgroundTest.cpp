#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "mainwindow/uChartBackground.h"
#include "mainwindow/uMain.h"
#include "OrderBuilders.h"
#include "SharedMainWindowFixture.h"

#include <algorithm>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>

// The framed background chart behind the selected order's chart view, and the view's place
// inside its frame.
namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb QuotationColour = 0xFFCCE7CC;

class ChartBackgroundTest : public SharedMainWindowFixture {
protected:
    void StartWindow() override
    {
        const int customer = AddTestCustomer("Ann Oak", "Oak Ltd");
        order_ = AddTestOrder(customer, {{"InternalOrderNo", "W-00001"}});
        quote_ = AddTestOrder(customer, {{"Quote", true}, {"QuoteNumber", "Q-00001"}});
        MainWindowFixture::StartWindow();
        ASSERT_TRUE(window_->tmrLoadOrdersTimer());
    }

    // A pixel inside the frame, below its caption line.
    static QRgb InsideFrame(const QImage& Bitmap, int FrameWidth)
    {
        return Bitmap.pixel(FrameWidth / 2, 25);
    }

    int order_ = 0;
    int quote_ = 0;
};

TEST_F(ChartBackgroundTest, BackgroundChartTakesTheImageWidthUpTo375Pixels)
{
    const struct {
        int image;
        int chart;
    } cases[] = {{300, 300}, {375, 375}, {376, 375}, {600, 375}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        window_->imgMiddleBottom->resize(c.image, 260);
        window_->DrawChartBackground(true);
        const QImage& bitmap = window_->imgMiddleBottom->Bitmap;
        ASSERT_EQ(bitmap.size(), QSize(c.image, 260));
        EXPECT_EQ(window_->BackgroundChart->ChartWidth, c.chart);
        EXPECT_EQ(window_->BackgroundChart->ChartHeight, 260);
        EXPECT_EQ(InsideFrame(bitmap, c.chart), window_->BackgroundChart->BackgroundColor);
        // Beside a narrower frame the picture is white.
        if (c.image > c.chart + 8) {
            EXPECT_EQ(bitmap.pixel(c.image - 2, 25), White);
        }
    }
}

TEST_F(ChartBackgroundTest, ShownWindowPlacesTheChartViewInsideTheFrameInTheOrderColour)
{
    window_->resize(1100, 760);
    window_->show();
    QCoreApplication::processEvents();
    // The showing asked for the start again; it ran already.
    window_->tmrLoadOrders->stop();
    TChartBackground* image = window_->imgMiddleBottom;
    const QSize size = image->size();
    ASSERT_GT(size.width(), 375);
    // The resize drew the picture at the image's size.
    EXPECT_EQ(image->Bitmap.size(), size);
    EXPECT_EQ(window_->BackgroundChart->ChartWidth, 375);
    EXPECT_EQ(window_->scrlOrderProgress->geometry(),
              QRect(8, 32, size.width() - 16, size.height() - 52));
    EXPECT_EQ(window_->imgOrderProgress->pixmap().width(),
              window_->scrlOrderProgress->viewport()->width() - 8);

    // A quotation's colour reaches the frame and the chart view.
    SelectOrder(quote_);
    EXPECT_EQ(InsideFrame(image->Bitmap, 375), QuotationColour);
    EXPECT_EQ(window_->scrlOrderProgress->palette().color(QPalette::Window),
              QColor::fromRgb(QuotationColour));
    SelectOrder(order_);
    EXPECT_EQ(InsideFrame(image->Bitmap, 375), window_->OrderColour(nullptr));
}

} // namespace
