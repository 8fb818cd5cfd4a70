#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>

// imgMiddleBottom: the picture behind the selected order's chart view. Its bitmap holds the
// framed background chart (drawn by TfrmMainQML::DrawChartBackground); the view sits inside
// the frame, below its caption, 8 pixels from the sides and 20 from the bottom.
class TChartBackground : public QWidget {
    Q_OBJECT

public:
    explicit TChartBackground(QWidget* ChartView, QWidget* Parent = nullptr);

    // Painted from the top left corner on white.
    QImage Bitmap;

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
};

// Widget (a pane of the selected order) takes Colour as its window and base colour.
void TintPane(QWidget* Widget, QRgb Colour);
