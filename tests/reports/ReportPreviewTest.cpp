/*
 * Drives the preview window of a report the way a user does, through its toolbar, keys, wheel and
 * dialogs, and checks the page shown, the status text and the files written. Open builds a listing
 * of a given number of rows and a preview on its report. Dialogs run inside the action that opens
 * them, so a test queues its answers first, in the order the dialogs will come, then triggers the
 * action and reads from the answerer what was shown. Printing goes to a PDF file, and where page
 * counts or text matter the poppler tools read the file back.
 */
#include "core/uTarnwellShow.h"
#include "PdfTools.h"
#include "Printers.h"
#include "QuillmarkTest.h"
#include "ReportExport.h"
#include "ReportRender.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uQRPreview.h"
#include "ReportTestReports.h"

#include <functional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

namespace {

// Rows that fill three A4 portrait pages of the test listing.
constexpr int ThreePages = 100;
constexpr int TwoPages = 60;

// Sends a vertical turn at the middle of the widget. Qt counts 120 to a notch, and a negative
// delta scrolls down. sendEvent returns after the event has been handled, so the effect can be
// checked at once and the event can live on the stack.
void Wheel(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class ReportPreviewTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // No printer unless a test sets one up: the preview and the exports need none.
        Printers::SetDefaultPrinterNameForTesting(QString());
    }
    void TearDown() override
    {
        // The window goes first, while the listing and the rest of the fixture are still there.
        preview_.reset();
        // nullopt takes the test's setting away, which differs from the empty name that stands for
        // having no printer. Without it the name would stay set for later tests.
        Printers::SetDefaultPrinterNameForTesting(std::nullopt);
        QuillmarkTest::TearDown();
    }

    // Replaces the listing and the window of an earlier call, so a reference from that call must
    // not be used again. The window is not maximised by default, which lets OpenShown choose its
    // size.
    TCustomQRPreview& Open(int rows = ThreePages,
                           const TPreviewOptions& options = {.Maximized = false})
    {
        listing_ = std::make_unique<TestListing>(TestListing::Options{.rows = rows});
        preview_ = std::make_unique<TCustomQRPreview>(listing_->report, options);
        return *preview_;
    }
    // Shown offscreen at a known size, so scroll bars and zoom have a window to fit.
    TCustomQRPreview& OpenShown(int rows, QSize size)
    {
        TCustomQRPreview& preview = Open(rows);
        preview.resize(size);
        preview.show();
        // Lets the show and resize events run, so that the viewport and the scroll bars have their
        // real sizes before a test reads them.
        QApplication::processEvents();
        return preview;
    }

    // Counts from 1, while the page lists used for drawing count from 0.
    int Page() const { return preview_->QRPreview->PageNumber(); }
    QString Status() const { return preview_->StatusPanel->text(); }

    // Answers the next save dialog with a file and, when given, a filter of its own.
    void AnswerSave(const QString& path, const QString& filter = {})
    {
        // Path and filter are captured by value because the dialog opens later, after this method
        // has returned.
        answerer_.AnswerWith([path, filter](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            // Another dialog than the expected one fails the test and is rejected, so the action
            // can still come to an end.
            if (!files) {
                ADD_FAILURE() << "expected a save dialog";
                return int(QDialog::Rejected);
            }
            if (!filter.isEmpty())
                files->selectNameFilter(filter);
            files->selectFile(path);
            return int(QDialog::Accepted);
        });
    }

    // Members are destroyed in reverse order, so the preview goes before the report it was opened
    // on.
    std::unique_ptr<TestListing> listing_;
    std::unique_ptr<TCustomQRPreview> preview_;
};

TEST_F(ReportPreviewTest, OpensOnPageOneWithItsItemsInOrder)
{
    TCustomQRPreview& preview = Open();
    EXPECT_EQ(preview.windowTitle(), "Synthetic listing");
    EXPECT_EQ(Status(), "Page 1 of 3");
    // The window has not been shown here, and the zoom reads 100 although Zoom to Width is the
    // mode ticked.
    EXPECT_EQ(preview.QRPreview->Zoom(), 100);
    EXPECT_TRUE(preview.tbiZoomToWidth->isChecked());
    // SetUp left no default printer, and printing is offered all the same; the lack is reported
    // when the user prints.
    EXPECT_TRUE(preview.tbiPrint->isEnabled());
    EXPECT_TRUE(preview.tbiPrintSetup->isEnabled());
    EXPECT_FALSE(preview.tbiOpen->isVisible());

    QStringList items;
    // Separators become a dash and hidden actions are left out, which is why tbiOpen is absent
    // from the expected list. Names, captions and hints are thus checked in one go, together with
    // their order.
    for (QAction* item : preview.tbMain->actions())
        if (item->isSeparator())
            items << "-";
        else if (item->isVisible())
            items << item->objectName() + "=" + item->text() + "=" + item->toolTip();
    EXPECT_EQ(items.join("\n"),
              QStringList({"tbiGoFirstPage=Go to First Page=Go to First Page",
                           "tbiGoPreviousPage=Go to Previous Page=Go to "
                           "Previous Page",
                           "tbiGoNextPage=Go to Next Page=Go to Next Page",
                           "tbiGoLastPage=Go to Last Page=Go to Last Page", "-",
                           "tbiGoToPage=Go to Page...=Go to Page...", "-", "tbsZoom=Zoom=Zoom", "-",
                           "tbiSave=Save As=Save As", "tbiSaveToPDF=Save as PDF=Save as PDF", "-",
                           "tbiPrintSetup=Print Setup=Print Setup", "tbiPrint=Print=Print", "-",
                           "tbiClose=Close=Close"})
                  .join("\n"));
    QStringList zoom;
    for (QAction* item : preview.tbsZoom->menu()->actions())
        zoom << item->objectName() + "=" + item->text() + "=" + item->toolTip();
    EXPECT_EQ(zoom,
              QStringList({"tbiZoomToFit=Zoom to Fit=Zoom to Fit", "tbiZoom100=Zoom 100%=Zoom 100%",
                           "tbiZoomToWidth=Zoom to Width=Zoom to Width"}));
}

TEST_F(ReportPreviewTest, ButtonsAndKeysTurnThePages)
{
    TCustomQRPreview& preview = Open();
    // Returns a function to run later, so that the table can hold the action beside its start and
    // end pages.
    const auto click = [&](QAction* item) {
        return [item] {
            item->trigger();
        };
    };
    // Keys reach the window whichever of its controls has them.
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        // The key and its modifiers are copied, since the returned function outlives this call;
        // the preview is held by reference and lasts to the end of the test.
        return [&preview, k, shift] {
            QTest::keyClick(preview.QRPreview->viewport(), k, shift);
        };
    };
    // Ctrl alone makes Page Up and Page Down go to the ends: from page 1, Ctrl+Page Down gives 3,
    // but with Shift added it gives 2, like the plain key. At the first and last page a further
    // step stays where it is.
    const struct {
        const char* what;
        int from;
        std::function<void()> act;
        int to;
    } cases[] = {
        {"first", 3, click(preview.tbiGoFirstPage), 1},
        {"previous", 2, click(preview.tbiGoPreviousPage), 1},
        {"previous on the first", 1, click(preview.tbiGoPreviousPage), 1},
        {"next", 2, click(preview.tbiGoNextPage), 3},
        {"next on the last", 3, click(preview.tbiGoNextPage), 3},
        {"last", 1, click(preview.tbiGoLastPage), 3},
        {"Page Up", 3, key(Qt::Key_PageUp), 2},
        {"Page Down", 1, key(Qt::Key_PageDown), 2},
        {"Page Down on the last", 3, key(Qt::Key_PageDown), 3},
        {"Home", 3, key(Qt::Key_Home), 1},
        {"End", 1, key(Qt::Key_End), 3},
        {"Ctrl+Page Up", 3, key(Qt::Key_PageUp, Qt::ControlModifier), 1},
        {"Ctrl+Page Down", 1, key(Qt::Key_PageDown, Qt::ControlModifier), 3},
        {"Ctrl+Home", 2, key(Qt::Key_Home, Qt::ControlModifier), 1},
        {"Ctrl+End", 2, key(Qt::Key_End, Qt::ControlModifier), 3},
        {"Ctrl+Shift+Page Down acts without Ctrl", 1,
         key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier), 2},
        {"Alt+Page Up acts without Ctrl", 3, key(Qt::Key_PageUp, Qt::AltModifier), 2},
        {"a key on the toolbar", 1, [&preview] { QTest::keyClick(preview.tbMain, Qt::Key_End); },
         3},
    };
    for (const auto& c : cases) {
        // Sets the start page for the case itself, so no case depends on where the one before it
        // ended.
        preview.QRPreview->SetPageNumber(c.from);
        c.act();
        EXPECT_EQ(Page(), c.to) << c.what;
        EXPECT_EQ(Status(), QString("Page %1 of 3").arg(c.to)) << c.what;
    }
}

TEST_F(ReportPreviewTest, EscapeAndCloseCloseTheWindow)
{
    for (const Qt::KeyboardModifiers shift : {Qt::NoModifier, Qt::ControlModifier}) {
        TCustomQRPreview& preview = Open();
        // A value that is no dialog answer, so mrCancel can only have come from the closing that
        // follows.
        preview.setResult(-1);
        QTest::keyClick(preview.QRPreview->viewport(), Qt::Key_Escape, shift);
        EXPECT_EQ(preview.result(), mrCancel);
    }
    TCustomQRPreview& preview = Open();
    preview.setResult(-1);
    preview.tbiClose->trigger();
    EXPECT_EQ(preview.result(), mrCancel);
}

TEST_F(ReportPreviewTest, GoToPageTakesOnlyAPageOfTheReport)
{
    TCustomQRPreview& preview = Open();
    // Blanks around the number are dropped. A number outside 1 to 3, text that is no number and a
    // cancelled dialog all lead to page 1, not back to the page shown before.
    const struct {
        QString answer;
        int result;
        int page;
    } cases[] = {
        {"2", QDialog::Accepted, 2},  {" 3 ", QDialog::Accepted, 3}, {"0", QDialog::Accepted, 1},
        {"99", QDialog::Accepted, 1}, {"abc", QDialog::Accepted, 1}, {"", QDialog::Accepted, 1},
        {"2", QDialog::Rejected, 1},
    };
    for (const auto& c : cases) {
        // Starts from page 3, which shows both that the box is filled with 1 whatever the current
        // page is and that a refused answer moves the preview.
        preview.QRPreview->SetPageNumber(3);
        QString label;
        QString prefilled;
        // Capturing by reference works here because the dialog opens and closes within the trigger
        // call below. The casts give the lambda's returns one type, as c.result is an int.
        answerer_.AnswerWith([&](QDialog& dialog) {
            auto* box = qobject_cast<QInputDialog*>(&dialog);
            if (!box)
                return int(QDialog::Rejected);
            label = box->labelText();
            prefilled = box->textValue();
            box->setTextValue(c.answer);
            return c.result;
        });
        preview.tbiGoToPage->trigger();
        EXPECT_EQ(Page(), c.page) << c.answer.toStdString();
        EXPECT_EQ(Status(), QString("Page %1 of 3").arg(c.page));
        EXPECT_EQ(label, "Go to page >>");
        EXPECT_EQ(prefilled, "1");
    }
    EXPECT_EQ(answerer_.Shown().constFirst(), "Select a page from 1 to 3");
}

TEST_F(ReportPreviewTest, WheelTurnsThePageAtItsEnds)
{
    TCustomQRPreview& preview = OpenShown(TwoPages, {700, 500});
    QScrollBar* bar = preview.QRPreview->verticalScrollBar();
    QWidget* viewport = preview.QRPreview->viewport();
    ASSERT_GT(bar->maximum(), 100) << "the page must be taller than the window";

    // One notch moves the page by 50 pixels.
    Wheel(viewport, -120);
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(Page(), 1);
    // Stops as soon as the bar stands at its maximum, so the check after it sees the notch that
    // reached the bottom and no further one.
    while (bar->value() < bar->maximum())
        Wheel(viewport, -120);
    EXPECT_EQ(Page(), 1) << "reaching the bottom is not yet turning the page";
    // Already at the bottom, so this notch turns the page. Turning forward puts the bar at 0 and
    // turning back puts it at its maximum, so reading goes on where it left off.
    Wheel(viewport, -120);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(bar->value(), 0) << "the next page shows from its top";
    EXPECT_EQ(Status(), "Page 2 of 2");

    Wheel(viewport, 120);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the previous page shows from its bottom";

    // The last page's bottom and the first page's top are the ends.
    preview.QRPreview->SetPageNumber(2);
    // Set by hand after the page change, so that the notch starts at the very end of the report.
    bar->setValue(bar->maximum());
    Wheel(viewport, -120);
    EXPECT_EQ(Page(), 2);
    preview.QRPreview->SetPageNumber(1);
    bar->setValue(0);
    Wheel(viewport, 120);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ReportPreviewTest, ZoomModesFitThePageToTheWindow)
{
    TCustomQRPreview& preview = OpenShown(ThreePages, {700, 500});
    TQRPreview* view = preview.QRPreview;
    // The size the viewport has when no scroll bars are shown, which is the room that a fully
    // fitted page may use.
    const QSize room = view->maximumViewportSize();
    // The page size is in units of 1/96 inch and is scaled to the screen: unchanged at 96 dpi,
    // 1.25 times as large at 120 dpi.
    const QSizeF at100 = listing_->report.setup.pageSize() * (view->logicalDpiX() / 96.0);
    QAction* items[] = {preview.tbiZoomToFit, preview.tbiZoom100, preview.tbiZoomToWidth};

    preview.tbiZoomToFit->trigger();
    QSize page = view->PageWidget()->size();
    EXPECT_LE(page.width(), room.width());
    EXPECT_LE(page.height(), room.height());
    // The lower bound matters as much as the upper ones, since a page drawn far too small would
    // also fit.
    EXPECT_GE(page.height(), room.height() * 0.97) << "the page's height limits it";
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    preview.tbiZoom100->trigger();
    EXPECT_EQ(view->Zoom(), 100);
    EXPECT_NEAR(view->PageWidget()->width(), at100.width(), 1);

    preview.tbiZoomToWidth->trigger();
    page = view->PageWidget()->size();
    // Measured against the viewport as it is now and not against the full room: a page fitted to
    // the width can need a vertical scroll bar, which takes some of the width.
    EXPECT_LE(page.width(), view->viewport()->width());
    EXPECT_GE(page.width(), view->viewport()->width() * 0.97);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    // The three modes exclude one another, so the two chosen earlier must have lost their tick.
    for (QAction* item : items)
        EXPECT_EQ(item->isChecked(), item == preview.tbiZoomToWidth)
            << item->objectName().toStdString();

    // A resize keeps the zoom factor.
    const int zoom = view->Zoom();
    preview.resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->Zoom(), zoom);
}

TEST_F(ReportPreviewTest, TheWidgetDrawsTheCurrentPageOnly)
{
    TCustomQRPreview& preview = OpenShown(ThreePages, {700, 500});
    // Draws a page straight through the renderer at the widget's size, to compare with what the
    // widget shows. The index counts from 0, so page 2 is index 1. The render hints affect the
    // pixels at the edges of text and lines and so bear on the comparison.
    const auto rendered = [&](int index) {
        const QSize size = preview.QRPreview->PageWidget()->size();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        RenderReportPage(painter, preview.Pages(), index, QRectF(QPointF(), QSizeF(size)));
        return image;
    };
    // Reads both images over the size of the first, so they must be equally large; the size
    // assertion below sees to that.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };
    preview.QRPreview->SetPageNumber(2);
    const QImage shown =
        preview.QRPreview->PageWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), rendered(1).size());
    // Allows fewer than one pixel in a thousand to differ; an image of 600 by 800 could have up to
    // 479.
    EXPECT_LT(differing(shown, rendered(1)), shown.width() * shown.height() / 1000);
    // Shows that the comparison can tell pages apart: the first page must differ clearly from the
    // one shown.
    EXPECT_GT(differing(shown, rendered(0)), 100);
}

TEST_F(ReportPreviewTest, SaveAsOffersEveryFormatWithExcelChosen)
{
    TCustomQRPreview& preview = Open();
    QStringList filters;
    QString chosen;
    QString suffix;
    QString path = TempPath("listing.xls");
    // Runs while the save dialog is open and notes what it offers before choosing the file; the
    // checks follow after the dialog has closed.
    answerer_.AnswerWith([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        filters = files->nameFilters();
        chosen = files->selectedNameFilter();
        suffix = files->defaultSuffix();
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
    // Answers the message that follows the save, so it has to be queued after the file dialog's
    // answer.
    answerer_.Answer(mrOK);
    preview.tbiSave->trigger();

    QStringList expected;
    // Built from the exporter's own list, so a new format is expected in the dialog without a
    // change here, in the same order.
    for (const ReportFormatInfo& format : ReportExportFormats())
        expected << QString("%1 (*.%2)").arg(format.description, format.extension);
    EXPECT_EQ(filters, expected);
    ASSERT_TRUE(chosen.endsWith("(*.xls)")) << chosen.toStdString();
    EXPECT_EQ(suffix, "xls");
    EXPECT_EQ(answerer_.Shown(), QStringList({"Save Report", "Your Report has been saved."}));
    // The file must match the direct export byte for byte, with nothing added or converted on the
    // way to the disk.
    EXPECT_EQ(ReadFile(path), ReportAsExcel(preview.Pages()));
}

TEST_F(ReportPreviewTest, SaveAsWritesTheFormatChosen)
{
    TCustomQRPreview& preview = Open();
    for (const ReportFormatInfo& format : ReportExportFormats()) {
        if (format.format == ReportFormat::Png)
            continue; // one file a page: the engine's tests cover it
        // The name carries the extension of the format, and the matching filter is picked as well,
        // so the two agree.
        const QString path = TempPath("listing." + format.extension);
        AnswerSave(path, QString("%1 (*.%2)").arg(format.description, format.extension));
        answerer_.Answer(mrOK);
        preview.tbiSave->trigger();
        EXPECT_EQ(answerer_.Shown().constLast(), "Your Report has been saved.");
        // Row 100 is the last of the hundred rows, so finding it shows that the export ran through
        // to the end. A PDF may hold its text compressed, hence the check of its opening bytes
        // alone.
        const QByteArray written = ReadFile(path);
        if (format.format == ReportFormat::Pdf)
            EXPECT_TRUE(written.startsWith("%PDF"));
        else
            EXPECT_TRUE(written.contains("Row 100")) << format.extension.toStdString();
    }
}

TEST_F(ReportPreviewTest, SaveAsPdfWritesThePages)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    TCustomQRPreview& preview = Open();
    QStringList filters;
    QString suffix;
    answerer_.AnswerWith([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        filters = files->nameFilters();
        suffix = files->defaultSuffix();
        files->selectFile(TempPath("listing.pdf"));
        return int(QDialog::Accepted);
    });
    answerer_.Answer(mrOK);
    preview.tbiSaveToPDF->trigger();

    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].endsWith(" (*.pdf)"));
    EXPECT_EQ(suffix, "pdf");
    EXPECT_EQ(answerer_.Shown(),
              QStringList({"Save Report to PDF", "Your Report has been saved to PDF."}));
    const QString path = TempPath("listing.pdf");
    EXPECT_EQ(PdfInfoField(path, "Pages"), "3");
    // Row 100 and the footer of page 3 come from the end of the report, so a file cut short would
    // fail here.
    const QString text = PdfToolOutput("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains("Row 100"));
    EXPECT_TRUE(text.contains("Page 3 of 3"));
}

TEST_F(ReportPreviewTest, ASaveThatCannotWriteSaysSoAndLeavesNoFile)
{
    TCustomQRPreview& preview = Open();
    const QString path = TempPath("missing folder/listing.pdf");
    // Both ways of saving get a path in a folder that does not exist. The answer queued after the
    // file is for the error message, which takes the place of the message that the report has been
    // saved.
    for (QAction* item : {preview.tbiSave, preview.tbiSaveToPDF}) {
        AnswerSave(path);
        answerer_.Answer(mrOK);
        item->trigger();
        const QString said = answerer_.Shown().constLast();
        EXPECT_TRUE(said.startsWith("Quillmark was unable to save your Report to"))
            << said.toStdString();
        // The message shows the path with the platform's own separators, so the expected text is
        // converted too.
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path)));
        EXPECT_FALSE(said.contains("has been saved"));
        EXPECT_FALSE(QFile::exists(path));
    }
    // The folder must not be created either.
    EXPECT_FALSE(QDir(TempPath("missing folder")).exists());
}

TEST_F(ReportPreviewTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    TCustomQRPreview& preview = Open();
    const QString path = TempPath("listing.pdf");
    WriteFile(path, "older");

    AnswerSave(path);
    // No leaves the old contents alone and ends the save without a further message, so the
    // question is the last thing shown.
    answerer_.Answer(mrNo);
    preview.tbiSaveToPDF->trigger();
    EXPECT_EQ(ReadFile(path), "older");
    EXPECT_EQ(answerer_.Shown().constLast(),
              "listing.pdf already exists.\n\nDo you want to replace it?");

    AnswerSave(path);
    // Three answers in the order of the dialogs: the file, the question whether to replace it, and
    // the message that it is saved.
    answerer_.Answer(mrYes);
    answerer_.Answer(mrOK);
    preview.tbiSaveToPDF->trigger();
    EXPECT_TRUE(ReadFile(path).startsWith("%PDF"));
    EXPECT_EQ(answerer_.Shown().constLast(), "Your Report has been saved to PDF.");
}

class ReportPrintTest : public ReportPreviewTest {
protected:
    // The preview printing to a PDF file in place of a printer.
    TCustomQRPreview& OpenPrinting(const QString& output)
    {
        // Replaces the empty name from SetUp, since printing stops when no default printer is
        // found. The name need not belong to a real printer, as the output goes to a file.
        Printers::SetDefaultPrinterNameForTesting(QString("Office Printer"));
        TCustomQRPreview& preview = Open();
        // The preview prints with this same QPrinter, so the format and file set here hold until
        // the print action runs.
        preview.Printer().setOutputFormat(QPrinter::PdfFormat);
        preview.Printer().setOutputFileName(output);
        return preview;
    }
};

TEST_F(ReportPrintTest, PrintsThePagesThenSaysSo)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString path = TempPath("printed.pdf");
    TCustomQRPreview& preview = OpenPrinting(path);
    answerer_.Answer(mrOK);
    preview.tbiPrint->trigger();
    EXPECT_EQ(answerer_.Shown(), QStringList({"The Report is now being Printed."}));
    EXPECT_EQ(PdfInfoField(path, "Pages"), "3");
    EXPECT_TRUE(PdfToolOutput("pdftotext", {path, "-"}).contains("Row 100"));
}

TEST_F(ReportPrintTest, APrinterThatCannotBeOpenedSaysSo)
{
    const QString path = TempPath("missing folder/printed.pdf");
    TCustomQRPreview& preview = OpenPrinting(path);
    answerer_.Answer(mrOK);
    preview.tbiPrint->trigger();
    // Asserted, so that the first message can be read; a single one also means that no word of
    // printing came along with the error.
    ASSERT_EQ(answerer_.Shown().size(), 1);
    const QString said = answerer_.Shown().constFirst();
    EXPECT_TRUE(said.startsWith("Quillmark was unable to print your Report on"))
        << said.toStdString();
    // The message names the output file, as that is where the printer was sent.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportPrintTest, WithoutADefaultPrinterOnlyPrintingStops)
{
    const QString path = TempPath("printed.pdf");
    TCustomQRPreview& preview = OpenPrinting(path);
    // Takes back the name that OpenPrinting set, so the window opens normally and the lack shows
    // on printing.
    Printers::SetDefaultPrinterNameForTesting(QString());
    answerer_.Answer(mrOK);
    preview.tbiPrint->trigger();
    ASSERT_EQ(answerer_.Shown().size(), 1);
    EXPECT_TRUE(answerer_.Shown().constFirst().contains("unable to detect a Default Printer"));
    EXPECT_FALSE(QFile::exists(path));

    // The user's setting turns the check off.
    TestListing listing({.rows = ThreePages});
    // A window with options of its own, as the fixture's was opened with the check on. The listing
    // is declared first and so outlives it.
    TCustomQRPreview unchecked(listing.report,
                               {.DisableDefaultPrinterCheck = true, .Maximized = false});
    unchecked.Printer().setOutputFormat(QPrinter::PdfFormat);
    unchecked.Printer().setOutputFileName(path);
    answerer_.Answer(mrOK);
    unchecked.tbiPrint->trigger();
    EXPECT_EQ(answerer_.Shown().constLast(), "The Report is now being Printed.");
    // No default printer is set at this point either, so the file shows that printing went past
    // the check.
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReportPrintTest, PrintSetupTurnsThePaperAndChoosesThePages)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString path = TempPath("printed.pdf");
    TCustomQRPreview& preview = OpenPrinting(path);
    // A page other than the first, to see whether the place is kept when the report is laid out
    // again.
    preview.QRPreview->SetPageNumber(2);

    // Cancelled: nothing changes.
    answerer_.AnswerWith([](QDialog& dialog) {
        // Turns the dialog's printer before rejecting, so the test proves that a change made there
        // does not reach the report without an acceptance.
        if (auto* setup = qobject_cast<QPrintDialog*>(&dialog))
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Rejected);
    });
    preview.tbiPrintSetup->trigger();
    EXPECT_EQ(listing_->report.setup.orientation, ReportOrientation::Portrait);
    EXPECT_EQ(preview.Pages().pageCount(), 3);

    int from = 0;
    int to = 0;
    answerer_.AnswerWith([&](QDialog& dialog) {
        auto* setup = qobject_cast<QPrintDialog*>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        // The dialog must offer the pages of the report as its range, here 1 to 3. It is read
        // before the paper turns and the count changes.
        from = setup->minPage();
        to = setup->maxPage();
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        setup->printer()->setPrintRange(QPrinter::PageRange);
        // The range is chosen before the report is laid out again, and it applies to the pages of
        // the new layout.
        setup->printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    preview.tbiPrintSetup->trigger();
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    ASSERT_EQ(preview.Pages().setup.orientation, ReportOrientation::Landscape);
    // The new layout decides the count, so later checks use this number and not a fixed one.
    const int pages = preview.Pages().pageCount();
    EXPECT_GT(pages, 3) << "landscape pages hold fewer rows";
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Status(), QString("Page 2 of %1").arg(pages));
    QString lastPage;
    // Gathers the text of the last page. Both markers in the expected text take the same number,
    // so with 5 pages it reads "Page 5 of 5"; a total left from the old layout would fail.
    for (const ReportDrawOp& op : preview.Pages().pages.back().ops)
        lastPage += op.text + "\n";
    EXPECT_TRUE(lastPage.contains(QString("Page %1 of %1").arg(pages)));

    answerer_.Answer(mrOK);
    preview.tbiPrint->trigger();
    EXPECT_EQ(answerer_.Shown().constLast(), "The Report is now being Printed.");
    // Pages 2 to 3 make two, although the report has more.
    EXPECT_EQ(PdfInfoField(path, "Pages"), "2");
    // The field reads like "842 x 595 pts", so width and height are the first and third parts
    // after the split.
    const QStringList size = PdfInfoField(path, "Page size").split(' ');
    ASSERT_GE(size.size(), 3);
    EXPECT_GT(size[0].toDouble(), size[2].toDouble()) << "landscape";
    const QString text = PdfToolOutput("pdftotext", {path, "-"});
    // The range picks pages without renumbering them: the file opens with page 2 of the whole
    // report, and page 1 is absent.
    EXPECT_TRUE(text.contains(QString("Page 2 of %1").arg(pages)));
    EXPECT_FALSE(text.contains(QString("Page 1 of %1").arg(pages)));
}

TEST_F(ReportPreviewTest, PreviewReportShowsTheWindowModallyAndFreesIt)
{
    const struct {
        QString title;
        bool maximized;
        QString caption;
    } cases[] = {
        {"Customer List", true, "Customer List"},
        {"", false, "Report Preview"},
    };
    for (const auto& c : cases) {
        TestListing listing({.rows = ThreePages});
        listing.report.title = c.title;
        // A QPointer turns null when its object is deleted, which lets the test see the window
        // freed without touching it.
        QPointer<TCustomQRPreview> shown;
        answerer_.AnswerWith([&](QDialog& dialog) {
            shown = qobject_cast<TCustomQRPreview*>(&dialog);
            // The window itself reaches the answerer as a dialog. If it is something else, the
            // pointer stays null and the checks that need it are passed over.
            if (!shown)
                return int(mrCancel);
            EXPECT_TRUE(ModalFormOpen());
            EXPECT_EQ(shown->windowTitle(), c.caption);
            EXPECT_EQ(shown->windowState().testFlag(Qt::WindowMaximized), c.maximized);
            EXPECT_EQ(shown->StatusPanel->text(), "Page 1 of 3");
            return int(mrCancel);
        });
        // Returns once the window has closed, so the checks inside the answer run while it is open
        // and those below after it is gone.
        PreviewReport(listing.report, {.Maximized = c.maximized});
        EXPECT_EQ(answerer_.Shown().constLast(), c.caption);
        EXPECT_TRUE(shown.isNull()) << "the window is freed once closed";
        EXPECT_FALSE(ModalFormOpen());
    }
}
