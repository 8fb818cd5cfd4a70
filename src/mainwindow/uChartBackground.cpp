// The picture behind the selected order's chart, and the main window's routines that lay out
// the information panes and draw the background chart.

#include "uChartBackground.h"

#include "core/uStateCharts.h"
#include "uMain.h"

#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The background chart is never drawn wider.
constexpr int MaxBackgroundChartWidth = 375;
// Where the chart view sits: inside the frame, below the caption.
constexpr int ViewSide = 8;
constexpr int ViewTop = 32;
constexpr int ViewBottom = 20;
} // namespace

TChartBackground::TChartBackground(QWidget* ChartView, QWidget* Parent)
    : QWidget(Parent)
{
    setObjectName("imgMiddleBottom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ViewSide, ViewTop, ViewSide, ViewBottom);
    layout->addWidget(ChartView);
}

void TChartBackground::paintEvent(QPaintEvent* /*Event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, Bitmap);
}

void TChartBackground::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    emit Resized();
}

void TintPane(QWidget* Widget, QRgb Colour)
{
    const QColor colour(qRed(Colour), qGreen(Colour), qBlue(Colour));
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

void TfrmMainQML::LayoutInfoPanes()
{
    // The memo list, the customer list and the summary grids follow their layouts.
    pgcInfo->show();
    if (imgMiddleBottom->Bitmap.size() != imgMiddleBottom->size())
        imgMiddleBottom->Bitmap = QImage(imgMiddleBottom->size(), QImage::Format_ARGB32);
    *OrderProgressImage_ = QImage(OrderChartSize(), QImage::Format_ARGB32);
    OrderProgressImage_->fill(BackgroundChart ? BackgroundChart->BackgroundColor
                                              : OrderColour(nullptr));
    imgOrderProgress->setPixmap(QPixmap::fromImage(*OrderProgressImage_));
    imgOrderProgress->adjustSize();
}

void TfrmMainQML::DrawChartBackground(bool RedrawOrderChart)
{
    if (!BackgroundChart)
        return;
    QImage& bitmap = imgMiddleBottom->Bitmap;
    const QSize size = imgMiddleBottom->size();
    if (bitmap.size() != size)
        bitmap = QImage(size, QImage::Format_ARGB32);
    bitmap.fill(0xFFFFFFFF);
    BackgroundChart->Canvas = &bitmap;
    BackgroundChart->DrawChart(std::min(size.width(), MaxBackgroundChartWidth), size.height());
    TintPane(scrlOrderProgress, BackgroundChart->BackgroundColor);
    if (RedrawOrderChart && OrderChart)
        DrawOrderChart();
    imgMiddleBottom->update();
}
