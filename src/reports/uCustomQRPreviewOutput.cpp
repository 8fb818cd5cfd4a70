// The preview window's saving and printing.
#include "core/uFileDialogs.h"
#include "core/uPrinterCheck.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "ReportExport.h"
#include "ReportRender.h"
#include "uCustomQRPreview.h"
#include "uQRPreview.h"

#include <algorithm>
#include <optional>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The same text is both offered in the dialog and looked up afterwards to find the chosen format,
// so it is built only here. An extension of "xls" gives the description followed by " (*.xls)".
QString FilterOf(const ReportFormatInfo& Info)
{
    return QString("%1 (*.%2)").arg(Info.description, Info.extension);
}

// The format travels with the name because the export goes by the format, not by the extension in
// the name.
struct TSaveChoice {
    QString FileName;
    ReportFormatInfo Format;
};

// Asks for the file to save to among Formats, with Preselected chosen at first. Nothing when
// the user cancels, or declines to replace an existing file.
std::optional<TSaveChoice> AskSaveFile(QWidget* Owner, const QString& Title,
                                       const std::vector<ReportFormatInfo>& Formats,
                                       const ReportFormatInfo& Preselected)
{
    QFileDialog dialog(Owner, Title);
    dialog.setObjectName("SaveReport");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes from us, so it goes where every message goes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);
    QStringList filters;
    for (const ReportFormatInfo& format : Formats)
        filters << FilterOf(format);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterOf(Preselected));
    dialog.setDefaultSuffix(Preselected.extension);
    // The default suffix follows the chosen filter, so a name typed without an extension gets that
    // of the format now selected. Filters and Formats run in the same order, which lets one index
    // serve both. The lambda refers to locals, but its connection ends with the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const auto chosen = filters.indexOf(filter);
        if (chosen >= 0)
            dialog.setDefaultSuffix(Formats[chosen].extension);
    });

    const std::optional<QString> fileName = AskFileName(dialog, {.Kind = TFileKind::SavedReport});
    if (!fileName)
        return std::nullopt;
    // The filter decides the format, whatever extension the user typed: "list.pdf" under the xls
    // filter is still exported as xls. A filter that is not in our list falls back to Preselected.
    const auto chosen = filters.indexOf(dialog.selectedNameFilter());
    const ReportFormatInfo format = chosen >= 0 ? Formats[chosen] : Preselected;
    // Declining ends the whole save; the dialog does not open again for another name.
    if (!ConfirmReplaceFile(*fileName, Owner))
        return std::nullopt;
    return TSaveChoice{*fileName, format};
}

// Saves and tells the user how it went.
void SaveReport(QWidget* Owner, const PreparedReport& Pages, const TSaveChoice& Choice,
                const char* Saved)
{
    // An empty text means the export succeeded; otherwise it is the reason, shown below our own
    // sentence.
    const QString failure = ExportReport(Pages, Choice.Format.format, Choice.FileName);
    if (failure.isEmpty())
        ShowMessageBox(TranslateText(Saved), Owner);
    else
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to save your Report to %1.")
                               .arg(QDir::toNativeSeparators(Choice.FileName)) +
                           "\n\n" + failure,
                       Owner);
}

} // namespace

void TCustomQRPreview::tbiSaveClick()
{
    const std::vector<ReportFormatInfo>& formats = ReportExportFormats();
    if (formats.empty())
        return;
    auto excel = std::find_if(formats.begin(), formats.end(),
                              [](const ReportFormatInfo& f) { return f.extension == "xls"; });
    // front() needs a list with at least one format, which the early return above ensures.
    const ReportFormatInfo& preselected = excel != formats.end() ? *excel : formats.front();
    if (const auto choice = AskSaveFile(this, TranslateText("Save Report"), formats, preselected))
        SaveReport(this, prepared_, *choice, "Your Report has been saved.");
}

void TCustomQRPreview::tbiSaveToPDFClick()
{
    const std::vector<ReportFormatInfo>& formats = ReportExportFormats();
    auto pdf = std::find_if(formats.begin(), formats.end(),
                            [](const ReportFormatInfo& f) { return f.extension == "pdf"; });
    if (pdf == formats.end()) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to locate the PDF Export Filter."),
                       this);
        return;
    }
    // The list holds just the PDF format, so the dialog offers no other filter.
    if (const auto choice = AskSaveFile(this, TranslateText("Save Report to PDF"), {*pdf}, *pdf))
        SaveReport(this, prepared_, *choice, "Your Report has been saved to PDF.");
}

void TCustomQRPreview::tbiPrintSetupClick()
{
    // The dialog works on the window's own printer, so what is accepted here is what tbiPrintClick
    // prints with later.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName("PrintSetup");
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, prepared_.pageCount());
    // A page range chosen earlier is kept when the dialog opens again. Otherwise the fields start
    // at the whole report, 1 to 5 for five pages.
    if (printer_->printRange() != QPrinter::PageRange)
        printer_->setFromTo(1, prepared_.pageCount());
    if (ShowModalForm(&dialog) != QDialog::Accepted)
        return;

    const ReportOrientation chosen = printer_->pageLayout().orientation() == QPageLayout::Landscape
                                         ? ReportOrientation::Landscape
                                         : ReportOrientation::Portrait;
    // Turned paper changes how the report breaks into pages, so it must be prepared again. The
    // other settings matter only when printing and leave the pages as they are.
    if (chosen != source_.setup.orientation) {
        source_.setup.orientation = chosen;
        // Read before the view receives the new pages and set again after, so the user returns to
        // the same page number, though its contents may have moved.
        const int page = QRPreview->PageNumber();
        prepared_ = PrepareReport(source_);
        QRPreview->SetReport(&prepared_);
        QRPreview->SetPageNumber(page);
    }
}

bool PrintPreparedReport(const PreparedReport& Pages, QPrinter& Printer, QWidget* Owner)
{
    int first = 1;
    int last = Pages.pageCount();
    // A first page of 0 is Qt's way of saying that no range was set, and then all pages print.
    if (Printer.printRange() == QPrinter::PageRange && Printer.fromPage() > 0) {
        first = Printer.fromPage();
        // A last page before the first is raised to it: from 4 to 2 prints page 4 alone.
        last = std::max(first, Printer.toPage());
    }
    const QString failure = PrintReportPages(Pages, Printer, first, last);
    if (!failure.isEmpty()) {
        // PDF output goes to a file, so the message names that file instead of a printer.
        const QString name = Printer.outputFormat() == QPrinter::PdfFormat
                                 ? QDir::toNativeSeparators(Printer.outputFileName())
                                 : Printer.printerName();
        ShowMessageBox(
            TranslateText("PROGRAM_NAME was unable to print your Report on \"%1\".\n\nPlease "
                          "check that the printer is switched on and set up, then try again.")
                    .arg(name) +
                "\n\n" + failure,
            Owner);
        return false;
    }
    ShowTimedMessage(TranslateText("The Report is now being Printed."), 1000, Owner);
    return true;
}

void TCustomQRPreview::tbiPrintClick()
{
    // The check comes before any output, and a false result stops the command. The result of the
    // printing below can be ignored, because PrintPreparedReport has already told the user how it
    // went.
    if (!CheckDefaultPrinter(options_.DisableDefaultPrinterCheck, this))
        return;
    PrintPreparedReport(prepared_, *printer_, this);
}
