#pragma once

#include "ReportPage.h"

#include <QString>
#include <vector>

// The formats a prepared report is saved in. The text-like ones (HTML, CSV, text, Excel,
// RTF) are rebuilt from the drawing list: the texts of a page that share a line form a row,
// ordered left to right. Only HTML keeps the marks that set a user's text off as a direction
// run of its own (IsolatedText); the others write the texts without them.
enum class ReportFormat { Pdf, Html, Csv, Text, Excel, Rtf, Png };

struct ReportFormatInfo {
    ReportFormat format;
    QString description;
    QString extension; // without the dot
};

// The formats in the order a save dialog offers them.
const std::vector<ReportFormatInfo>& ReportExportFormats();

// Writes the report to path. Returns why it could not, empty on success; a failed export
// leaves no file behind (nor a partly written one in place of an older file).
//
// PDF: vector text with the fonts embedded, compressed, on the report's paper, with its title
// and "Quillmark" as creator; its text copies as the characters drawn (PdfTextMaps).
// PNG: one picture per page at dpi; page 1 goes to path, page n to the same name with "-n"
// before the extension.
QString ExportReport(const PreparedReport& report, ReportFormat format, const QString& path,
                     int pngDpi = 96);
// The PDF export of ExportReport; returns the reason alone (as the system gives it, without
// the path) when it could not, empty on success.
QString ExportReportPdf(const PreparedReport& report, const QString& path);

// The text of the text-like formats, as it would be written.
QByteArray ReportAsHtml(const PreparedReport& report);
QByteArray ReportAsCsv(const PreparedReport& report);
QByteArray ReportAsText(const PreparedReport& report);
QByteArray ReportAsExcel(const PreparedReport& report);
QByteArray ReportAsRtf(const PreparedReport& report);
