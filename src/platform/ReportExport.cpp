/*
 * Draws a prepared report as PDF or PNG pages, or rebuilds its texts as HTML, CSV, plain text,
 * Excel or RTF, and saves the result. The two drawn formats go through the report renderer; the
 * other five first group the text ops of each page into rows of cells, which HTML and Excel then
 * place in columns shared by the whole document. ExportReport chooses between these paths. The
 * saving functions return an empty string on success and a message otherwise, while the ReportAs
 * functions only build bytes and touch no file.
 */
#include "ReportExport.h"

#include "IsolatedText.h"
#include "PdfTextMaps.h"
#include "ReportRender.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

QString CannotSave(const QString& path, const QString& why)
{
    // Both values go in through one arg() call, so a path that itself contains "%2" is not taken
    // for a placeholder.
    return QStringLiteral("The report could not be saved to %1: %2")
        .arg(QDir::toNativeSeparators(path), why);
}

QString WriteWhole(const QString& path, const QByteArray& bytes)
{
    QString why;
    return WriteWholeFile(path, bytes, &why) ? QString() : CannotSave(path, why);
}

// Pages count from 1. Page 3 of "out/a.b.png" becomes "out/a.b-3.png", as only the last suffix is
// split off; a name without a suffix just gets "-3" at its end.
QString PngPagePath(const QString& path, int page)
{
    if (page == 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    return info.dir().filePath(info.completeBaseName() + "-" + QString::number(page) + suffix);
}

QString ExportPng(const PreparedReport& report, const QString& path, int dpi)
{
    const QSizeF units = report.setup.pageSize();
    // A4 portrait at 96 dpi is 793.7 by 1122.5 units, which gives a picture of 794 by 1123 pixels.
    const QSize pixels(qRound(units.width() * dpi / ReportUnits::PerInch),
                       qRound(units.height() * dpi / ReportUnits::PerInch));
    // A page that cannot be written is found before any page replaces an older file.
    for (int page = 1; page <= report.pageCount(); ++page) {
        const QFileInfo target(PngPagePath(path, page));
        if (target.isDir())
            return CannotSave(target.filePath(), QStringLiteral("a folder has that name."));
        if (!target.dir().exists())
            return CannotSave(target.filePath(), QStringLiteral("the folder does not exist."));
    }
    // Pages already committed by this call. When a later page fails, undo removes them, so a half
    // exported set does not stay on disk.
    QStringList written;
    const auto undo = [&] {
        for (const QString& done : written)
            QFile::remove(done);
    };
    for (int page = 1; page <= report.pageCount(); ++page) {
        QImage image(pixels, QImage::Format_RGB32);
        // An inch is 0.0254 metres, so 96 dpi is stored as 3780 dots per metre. Programs that
        // honour this value show the page at its paper size.
        const int dotsPerMeter = qRound(dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        // A new QImage holds undefined pixels, so the paper has to be painted before the ops are.
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own because it must be finished with the image
            // before the image is encoded below.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            RenderReportPage(painter, report, page - 1, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        const QString target = PngPagePath(path, page);
        // QSaveFile writes to a temporary file and puts it in the target's place only on commit(),
        // so an older picture survives a failure up to that point.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly)) {
            undo();
            return CannotSave(target, file.errorString());
        }
        if (!image.save(&file, "PNG")) {
            file.cancelWriting();
            undo();
            return CannotSave(target, QStringLiteral("the picture could not be written."));
        }
        if (!file.commit()) {
            undo();
            return CannotSave(target, file.errorString());
        }
        // Listed only after a successful commit, so undo does not delete the older file of a page
        // that failed.
        written << target;
    }
    return {};
}

// The texts of the drawing list as rows of cells.
struct Cell {
    // In report units from the left edge of the paper, margin included.
    double left = 0;
    QString text;
    bool bold = false;
    double points = 10;
};
using Row = std::vector<Cell>;
using PageRows = std::vector<Row>;

// Which formats keep the marks that set a user's text off as a direction run of its own.
enum class IsolateMarks { Kept, Dropped };

// A browser draws an HTML page with the marks, invisibly and with the amounts beside the
// user's texts in order; the other formats hand the texts to programs that would show or
// store them as characters.
std::vector<PageRows> RowsOfPages(const PreparedReport& report, IsolateMarks marks)
{
    // Texts whose tops lie at most this many units below the top of the row's first text join that
    // row. The distance is taken from the first text and not from the previous one, so a row
    // cannot creep down the page: tops of 100, 102 and 104 give one row with the first two and
    // another starting at 104.
    constexpr double SameLine = 3.0;
    std::vector<PageRows> pages;
    for (const ReportPage& page : report.pages) {
        std::vector<const ReportDrawOp*> texts;
        // Lines, frames and images have no place in the text formats. Pointers are enough here, as
        // the report outlives the call and is not changed.
        for (const ReportDrawOp& op : page.ops)
            if (op.kind == ReportDrawOp::Kind::Text && !op.text.isEmpty())
                texts.push_back(&op);
        // The row grouping below relies on tops in ascending order. A stable sort keeps texts with
        // equal tops in drawing order.
        std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) {
            return a->rect.top() < b->rect.top();
        });
        PageRows rows;
        double rowTop = 0;
        for (const ReportDrawOp* op : texts) {
            if (rows.empty() || op->rect.top() - rowTop > SameLine) {
                rows.emplace_back();
                rowTop = op->rect.top();
            }
            const ReportFont& font = report.fonts[op->font];
            rows.back().push_back(
                {op->rect.left(),
                 marks == IsolateMarks::Kept ? op->text : WithoutIsolateMarks(op->text), font.bold,
                 font.points});
        }
        // Cells arrive ordered by top, so one that sits a unit lower but further left would come
        // too late without this second sort. TableRows depends on the order by left edge.
        for (Row& row : rows)
            std::stable_sort(row.begin(), row.end(),
                             [](const Cell& a, const Cell& b) { return a.left < b.left; });
        // A page without texts is added as an empty list, which keeps the page breaks of the
        // exports in step with the report's pages.
        pages.push_back(std::move(rows));
    }
    return pages;
}

// Every distinct left edge of the document is one column of a table.
std::map<long, int> ColumnsOf(const std::vector<PageRows>& pages)
{
    // The key is the left edge in steps of 4 units, so tiny differences do not open new columns:
    // 100 and 101 both round to 25, while 102 gives 26. Numbers can be given only after all pages
    // are read, because a later page may add an edge between two known ones; the map's order then
    // numbers them left to right.
    std::map<long, int> columns;
    for (const PageRows& rows : pages)
        for (const Row& row : rows)
            for (const Cell& cell : row)
                columns.emplace(std::lround(cell.left / 4), 0);
    int index = 0;
    for (auto& [left, column] : columns)
        column = index++;
    return columns;
}

// Expects columns built by ColumnsOf from pages that include these rows. The key must be computed
// the same way in both places, as at() throws for an edge that is not in the map.
QString TableRows(const PageRows& rows, const std::map<long, int>& columns)
{
    QString html;
    for (const Row& row : rows) {
        html += QStringLiteral("<tr>");
        // The first column this row has not filled yet. Cells in columns 0 and 3 leave it at 1
        // after the first, so two empty cells are written before the second.
        int next = 0;
        for (const Cell& cell : row) {
            const int column = columns.at(std::lround(cell.left / 4));
            // As the cells run left to right, a column below next can only be the one just
            // written. Removing the five characters of its closing tag reopens that cell.
            if (column < next) {
                // Two texts starting in one column share its cell.
                html.chop(5);
                html += QStringLiteral(" ");
            } else {
                for (; next < column; ++next)
                    html += QStringLiteral("<td></td>");
                html += QStringLiteral("<td>");
                next = column + 1;
            }
            const QString text = cell.text.toHtmlEscaped();
            html += cell.bold ? "<b>" + text + "</b>" : text;
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html;
}

// Quotes a field that holds a comma, a quote or a line feed, or that has white space at either
// end, which some readers would trim. Quotes inside are doubled: 5" pipe becomes "5"" pipe".
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && text.trimmed() == text)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted + "\"";
}

// The result is pure ASCII, whatever the text holds. Backslash and braces are RTF syntax and get a
// backslash in front.
QByteArray RtfText(const QString& text)
{
    QByteArray rtf;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            rtf += static_cast<char>(u);
        } else {
            rtf += "\\u" + QByteArray::number(static_cast<short>(u)) + "?";
        }
    }
    return rtf;
}

// A twip is 1/1440 inch, so one report unit is 15 twips.
int Twips(double units)
{
    return static_cast<int>(std::lround(units * 1440 / ReportUnits::PerInch));
}

} // namespace

const std::vector<ReportFormatInfo>& ReportExportFormats()
{
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const std::vector<ReportFormatInfo> formats = {
        {ReportFormat::Pdf, QStringLiteral("PDF Document"), QStringLiteral("pdf")},
        {ReportFormat::Html, QStringLiteral("HTML Document"), QStringLiteral("html")},
        {ReportFormat::Csv, QStringLiteral("Comma Separated Text"), QStringLiteral("csv")},
        {ReportFormat::Text, QStringLiteral("Text File"), QStringLiteral("txt")},
        {ReportFormat::Excel, QStringLiteral("Excel Spreadsheet"), QStringLiteral("xls")},
        {ReportFormat::Rtf, QStringLiteral("Rich Text Format"), QStringLiteral("rtf")},
        {ReportFormat::Png, QStringLiteral("PNG Pictures"), QStringLiteral("png")},
    };
    return formats;
}

QByteArray ReportAsHtml(const PreparedReport& report)
{
    const auto pages = RowsOfPages(report, IsolateMarks::Kept);
    // Numbered over all pages, so the same left edge has the same column index in every page's
    // table.
    const auto columns = ColumnsOf(pages);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n") +
                   "<title>" + report.title.toHtmlEscaped() + "</title>\n" +
                   "<style>body { font-family: '" + report.fontFamily.toHtmlEscaped() +
                   "', sans-serif; } td { padding: 1px 6px; vertical-align: top; }"
                   " hr { page-break-after: always; }</style>\n</head>\n<body>\n";
    for (size_t p = 0; p < pages.size(); ++p) {
        // The rule stands between pages only; the style above turns it into a page break when the
        // document is printed.
        if (p > 0)
            html += QStringLiteral("<hr>\n");
        html += "<table>\n" + TableRows(pages[p], columns) + "</table>\n";
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray ReportAsExcel(const PreparedReport& report)
{
    // Excel opens an HTML table saved as .xls as a worksheet.
    const auto pages = RowsOfPages(report, IsolateMarks::Dropped);
    const auto columns = ColumnsOf(pages);
    QString html =
        QStringLiteral(
            "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
            "xmlns=\"http://www.w3.org/TR/REC-html40\">\n<head>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n") +
        "<title>" + report.title.toHtmlEscaped() + "</title>\n</head>\n<body>\n<table>\n";
    // All pages go into one table, so the worksheet runs on without a gap where a page ends.
    for (const PageRows& rows : pages)
        html += TableRows(rows, columns);
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html.toUtf8();
}

// Fields are not aligned to columns: a row has as many fields as it has texts, and an empty cell
// of the report leaves no empty field.
QByteArray ReportAsCsv(const PreparedReport& report)
{
    QString csv;
    for (const PageRows& rows : RowsOfPages(report, IsolateMarks::Dropped)) {
        for (const Row& row : rows) {
            QStringList fields;
            for (const Cell& cell : row)
                fields << CsvField(cell.text);
            csv += fields.join(QLatin1Char(',')) + "\r\n";
        }
    }
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding instead of
    // assuming a local code page.
    return "\xEF\xBB\xBF" + csv.toUtf8();
}

QByteArray ReportAsText(const PreparedReport& report)
{
    // A character grid of about the width of a 10-point character.
    constexpr double CharacterWidth = 7.0;
    // Columns are counted from the band area, so the paper's margin does not become leading
    // spaces.
    const double left = report.setup.bandArea().left();
    QString text;
    const auto pages = RowsOfPages(report, IsolateMarks::Dropped);
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            text += QLatin1Char('\f');
        for (const Row& row : pages[p]) {
            QString line;
            for (const Cell& cell : row) {
                // A text 70 units right of the band area starts in column 10; one left of the area
                // is moved to column 0.
                const auto column =
                    std::max<qsizetype>(0, std::lround((cell.left - left) / CharacterWidth));
                // When the text before runs past this column, the next one follows after a single
                // space, so neither is overwritten or joined to the other. After 12 characters the
                // earliest start is 13.
                const qsizetype start = std::max(column, line.isEmpty() ? 0 : line.size() + 1);
                line = line.leftJustified(start, QLatin1Char(' ')) + cell.text;
            }
            text += line + "\n";
        }
    }
    return text.toUtf8();
}

QByteArray ReportAsRtf(const PreparedReport& report)
{
    const QSizeF page = report.setup.pageSize();
    const QRectF area = report.setup.bandArea();
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss " +
                     RtfText(report.fontFamily) + ";}}\n{\\info{\\title " + RtfText(report.title) +
                     "}}\n";
    // Margins are the distances from the band area to the paper's edges, so tab stops can later be
    // measured from the area's left side.
    rtf += "\\paperw" + QByteArray::number(Twips(page.width())) + "\\paperh" +
           QByteArray::number(Twips(page.height())) + "\\margl" +
           QByteArray::number(Twips(area.left())) + "\\margr" +
           QByteArray::number(Twips(page.width() - area.right())) + "\\margt" +
           QByteArray::number(Twips(area.top())) + "\\margb" +
           QByteArray::number(Twips(page.height() - area.bottom())) + "\n";
    const auto pages = RowsOfPages(report, IsolateMarks::Dropped);
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            rtf += "\\page\n";
        for (const Row& row : pages[p]) {
            QByteArray line = "\\pard\\plain\\f0";
            // The first cell starts at the margin and needs no stop; each later one gets a stop at
            // its own left edge, matched by one \tab below. \pard clears the stops of the row
            // before.
            for (size_t i = 1; i < row.size(); ++i)
                line += "\\tx" + QByteArray::number(std::max(0, Twips(row[i].left - area.left())));
            line += ' ';
            for (size_t i = 0; i < row.size(); ++i) {
                const Cell& cell = row[i];
                if (i > 0)
                    line += "\\tab ";
                // \fs counts half points, so 10 points are written as 20. The braces end the size
                // and the bold with the cell, and the space after the last control word is its
                // delimiter, not part of the text.
                line += "{\\fs" + QByteArray::number(std::lround(cell.points * 2)) +
                        (cell.bold ? "\\b " : " ") + RtfText(cell.text) + "}";
            }
            rtf += line + "\\par\n";
        }
    }
    rtf += "}\n";
    return rtf;
}

// The reason comes back without the path; ExportReport adds it.
QString ExportReportPdf(const PreparedReport& report, const QString& path)
{
    // Opened before anything is drawn, so a target that cannot be written is reported without the
    // work of laying down the pages.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Drawn into memory first, so its character maps are corrected before the file is written.
    QByteArray pdf;
    QString why;
    {
        // This block ends the writer and the buffer before the finished bytes are read and
        // corrected.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Quillmark"));
        why = PrintReportPages(report, writer);
    }
    // From here each step runs only while no reason has been set, so the first failure is the one
    // reported and the file is committed only when all succeeded.
    if (why.isEmpty())
        why = CorrectPdfTextMaps(pdf);
    if (why.isEmpty() && file.write(pdf) != pdf.size())
        why = file.errorString();
    if (!why.isEmpty()) {
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString ExportReport(const PreparedReport& report, ReportFormat format, const QString& path,
                     int pngDpi)
{
    switch (format) {
    case ReportFormat::Pdf: {
        const QString why = ExportReportPdf(report, path);
        // Only the PDF reason needs the path added; the PNG and text paths return complete
        // messages.
        return why.isEmpty() ? why : CannotSave(path, why);
    }
    case ReportFormat::Png:
        return ExportPng(report, path, pngDpi);
    case ReportFormat::Html:
        return WriteWhole(path, ReportAsHtml(report));
    case ReportFormat::Csv:
        return WriteWhole(path, ReportAsCsv(report));
    case ReportFormat::Text:
        return WriteWhole(path, ReportAsText(report));
    case ReportFormat::Excel:
        return WriteWhole(path, ReportAsExcel(report));
    case ReportFormat::Rtf:
        return WriteWhole(path, ReportAsRtf(report));
    }
    // Reached only by a value that is none of the enum's names.
    return CannotSave(path, QStringLiteral("the format is not known."));
}
