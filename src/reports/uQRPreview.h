#pragma once

#include <QScrollArea>

struct PreparedReport;
class TQRPreviewPage;

// The preview control: one page of a prepared report at a zoom, in a scroll area. Only the
// page shown is ever rendered.
class TQRPreview : public QScrollArea {
    Q_OBJECT

public:
    explicit TQRPreview(QWidget* Owner = nullptr);

    // The report is not owned; setting it again (after it was prepared anew) keeps the page
    // where the new report has it and the zoom.
    void SetReport(const PreparedReport* Report);
    const PreparedReport* PreparedPages() const { return report_; }

    int PageCount() const;
    int PageNumber() const { return page_; }
    // Kept within 1 and the page count.
    void SetPageNumber(int Page);

    // Percent of the page's size on a 96 dpi screen.
    int Zoom() const { return zoom_; }
    void SetZoom(int Percent);
    // The whole page in the window.
    void ZoomToFit();
    // The page's width in the window.
    void ZoomToWidth();

    // The page as drawn, for tests and the window.
    QWidget* PageWidget() const;

signals:
    void PageChanged(int Page);

private:
    QSizeF PageSizeAt100() const;
    void Relayout();

    const PreparedReport* report_ = nullptr;
    TQRPreviewPage* pageWidget_;
    int page_ = 1;
    int zoom_ = 100;
};
