#pragma once

#include "ReportEngine.h"

#include <memory>
#include <QDialog>

class QAction;
class QActionGroup;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolBar;
class TQRPreview;

struct TPreviewOptions {
    // The printing commands skip the default-printer check (a setting of the user's).
    bool DisableDefaultPrinterCheck = false;
    // Reports open maximised; a small one may ask for the window's own size.
    bool Maximized = true;
};

// The report preview window: pages through a report, zooms, prints it and saves it. The
// report is not owned; the window prepares it (again when Print Setup turns the paper).
class TCustomQRPreview : public QDialog {
    Q_OBJECT

public:
    TCustomQRPreview(Report& Source, const TPreviewOptions& Options, QWidget* Owner = nullptr);
    ~TCustomQRPreview() override;

    TQRPreview* QRPreview;
    QToolBar* tbMain;
    QAction* tbiGoFirstPage;
    QAction* tbiGoPreviousPage;
    QAction* tbiGoNextPage;
    QAction* tbiGoLastPage;
    QAction* tbiGoToPage;
    QAction* tbsZoom;
    QAction* tbiZoomToFit;
    QAction* tbiZoom100;
    QAction* tbiZoomToWidth;
    QAction* tbiSave;
    QAction* tbiSaveToPDF;
    QAction* tbiOpen;
    QAction* tbiPrintSetup;
    QAction* tbiPrint;
    QAction* tbiClose;
    QStatusBar* StatusBar;
    QLabel* StatusPanel;

    const PreparedReport& Pages() const { return prepared_; }
    // The report's printer settings: the printer, copies, range and orientation that Print
    // Setup chooses and Print uses.
    QPrinter& Printer() { return *printer_; }

    void tbiGoFirstPageClick();
    void tbiGoPreviousPageClick();
    void tbiGoNextPageClick();
    void tbiGoLastPageClick();
    void tbiGoToPageClick();
    void tbiZoomToFitClick();
    void tbiZoom100Click();
    void tbiZoomToWidthClick();
    void tbiSaveClick();
    void tbiSaveToPDFClick();
    void tbiPrintSetupClick();
    void tbiPrintClick();
    void tbiCloseClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateStatus();
    void QRPreviewPageAvailable();
    // True when the key was one of the window's own.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void MarkZoom(QAction* Item);

    Report& source_;
    TPreviewOptions options_;
    PreparedReport prepared_;
    std::unique_ptr<QPrinter> printer_;
    QActionGroup* zoomGroup_;
};

// Prepares the report and shows it in the preview window, modally; returns once the window
// is closed (and freed).
void PreviewReport(Report& Source, const TPreviewOptions& Options, QWidget* Owner = nullptr);

// Prints the pages (the printer's page range, else all) on Printer. Tells the user that the
// report is being printed, or which printer failed and why; true when printed.
bool PrintPreparedReport(const PreparedReport& Pages, QPrinter& Printer, QWidget* Owner);
