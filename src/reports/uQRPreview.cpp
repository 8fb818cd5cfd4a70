/*
 * Shows one page of a prepared report as a white sheet in a scroll area and draws it on demand.
 * Changes of report and zoom end in Relayout, which resizes the sheet, while a change of page only
 * repaints it. The sheet reads the report and the page number back from the control each time it
 * paints, so the report handed to SetReport must stay alive until another one or null replaces it.
 */
#include "uQRPreview.h"

#include "ReportPage.h"
#include "ReportRender.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace {
constexpr int MinZoom = 10;
constexpr int MaxZoom = 800;
} // namespace

// The sheet of paper the preview shows: draws the current page, and nothing else.
class TQRPreviewPage : public QWidget {
public:
    explicit TQRPreviewPage(TQRPreview* Preview)
        : QWidget(Preview)
        , preview_(Preview)
    {
        // Qt does not erase the background of an opaque widget, so paintEvent has to cover the
        // whole exposed area itself, even when there is no report to draw.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        const PreparedReport* report = preview_->PreparedPages();
        if (!report || report->pageCount() == 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        RenderReportPage(painter, *report, preview_->PageNumber() - 1, QRectF(rect()));
    }

private:
    TQRPreview* preview_;
};

TQRPreview::TQRPreview(QWidget* Owner)
    : QScrollArea(Owner)
    , pageWidget_(new TQRPreviewPage(this))
{
    setObjectName("QRPreview");
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setWidget(pageWidget_);
    // Pages turn with the wheel at the ends of a page; the window decides that, not the
    // scroll area.
    verticalScrollBar()->setSingleStep(50);
    Relayout();
}

void TQRPreview::SetReport(const PreparedReport* Report)
{
    report_ = Report;
    // The upper bound is at least 1, because std::clamp needs its bounds in order; with no report
    // or no pages the page number is 1.
    page_ = std::clamp(page_, 1, std::max(1, PageCount()));
    Relayout();
    emit PageChanged(page_);
}

int TQRPreview::PageCount() const
{
    return report_ ? report_->pageCount() : 0;
}

void TQRPreview::SetPageNumber(int Page)
{
    Page = std::clamp(Page, 1, std::max(1, PageCount()));
    if (Page != page_) {
        page_ = Page;
        pageWidget_->update();
    }
    // Sent even when the page did not change: asking for page 9 of 5 while on page 5 still reports
    // 5.
    emit PageChanged(page_);
}

void TQRPreview::SetZoom(int Percent)
{
    zoom_ = std::clamp(Percent, MinZoom, MaxZoom);
    Relayout();
}

QSizeF TQRPreview::PageSizeAt100() const
{
    const QSizeF units = report_ ? report_->setup.pageSize() : ReportPageSetup{}.pageSize();
    return units * (logicalDpiX() / ReportUnits::PerInch);
}

void TQRPreview::ZoomToFit()
{
    const QSizeF page = PageSizeAt100();
    const QSize room = maximumViewportSize();
    SetZoom(int(
        std::floor(100 * std::min(room.width() / page.width(), room.height() / page.height()))));
}

void TQRPreview::ZoomToWidth()
{
    const QSizeF page = PageSizeAt100();
    const QSize room = maximumViewportSize();
    // For a page 800 wide and 1100 high in a room of 1000 by 900 this gives 125; at 1375 high the
    // page needs the bar, and with a bar 16 wide the result is floor(98400 / 800) = 123.
    int percent = int(std::floor(100 * room.width() / page.width()));
    // A page taller than the window brings the vertical scroll bar, which takes its width.
    if (page.height() * percent / 100 > room.height())
        percent = int(std::floor(100 * (room.width() - verticalScrollBar()->sizeHint().width()) /
                                 page.width()));
    SetZoom(percent);
}

QWidget* TQRPreview::PageWidget() const
{
    return pageWidget_;
}

void TQRPreview::Relayout()
{
    const QSizeF size = PageSizeAt100() * (zoom_ / 100.0);
    pageWidget_->resize(std::max(1, int(std::floor(size.width()))),
                        std::max(1, int(std::floor(size.height()))));
    pageWidget_->update();
}
