/*
 * Measures a report engine against drawing the same pages directly with Qt. CompareWithPlainPdf
 * lets RunEngine fill a PreparedReport, then passes it to DrawPagesToPdf, so the plain side
 * depends on the engine having run first. Both write their own file in the same folder, and the
 * times are summed over the iterations.
 */
#include "BenchPdf.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

double DrawPagesToPdf(const PreparedReport& Pages, const QString& Path)
{
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(Path);
    writer.setTitle(Pages.title);
    writer.setCreator("Quillmark");
    // Set before the painter starts, so the first page already has this layout.
    writer.setPageLayout(Pages.setup.fullPageLayout());
    QPainter painter(&writer);
    const double dpi = writer.logicalDpiY();
    // Lets the drawing below use report units: one inch of them, ReportUnits::PerInch, covers dpi
    // device dots.
    painter.scale(dpi / ReportUnits::PerInch, dpi / ReportUnits::PerInch);
    std::vector<QFont> fonts;
    // Fonts are built once and kept in the order of Pages.fonts, because a text operation names
    // its font by index.
    for (const ReportFont& font : Pages.fonts)
        fonts.push_back(ReportDeviceFont(Pages.fontFamily, font, dpi));
    for (int page = 0; page < Pages.pageCount(); ++page) {
        // The writer starts out on its first page, so only the later ones need a new one.
        if (page > 0)
            writer.newPage();
        for (const ReportDrawOp& op : Pages.pages[page].ops) {
            switch (op.kind) {
            case ReportDrawOp::Kind::Text:
                painter.setFont(fonts[op.font]);
                painter.setPen(op.color);
                painter.drawText(op.rect,
                                 op.align == ReportAlign::Right    ? Qt::AlignRight
                                 : op.align == ReportAlign::Centre ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft,
                                 op.text);
                break;
            case ReportDrawOp::Kind::Line:
                painter.setPen(QPen(op.color, op.pen));
                // A rule is stored as a rectangle and drawn from its top left to its bottom right
                // corner; with no height it is horizontal.
                painter.drawLine(op.rect.topLeft(), op.rect.bottomRight());
                break;
            case ReportDrawOp::Kind::Frame:
                painter.setPen(QPen(op.color, op.pen));
                painter.drawRect(op.rect);
                break;
            case ReportDrawOp::Kind::Image:
                painter.drawImage(op.rect, Pages.images[op.image]);
                break;
            }
        }
    }
    // Ends the document before the clock is read, so finishing the PDF counts as part of the time.
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CompareWithPlainPdf(benchmark::State& State, const QString& Folder,
                         const std::function<double(const QString&, PreparedReport*)>& RunEngine)
{
    PreparedReport pages;
    const QString enginePath = Folder + "/engine.pdf";
    const QString plainPath = Folder + "/plain.pdf";
    // Both warm up once: whichever runs first pays for the fonts and the heap.
    RunEngine(enginePath, &pages);
    DrawPagesToPdf(pages, plainPath);
    double engineTime = 0, plainTime = 0;
    for (auto _ : State) {
        // The engine prepares its report afresh each time, and the baseline then draws exactly
        // that result.
        const double engine = RunEngine(enginePath, &pages);
        if (engine < 0) {
            State.SkipWithError("the report could not be written");
            return;
        }
        const double plain = DrawPagesToPdf(pages, plainPath);
        engineTime += engine;
        plainTime += plain;
        // Only the engine's time counts as the iteration's, so the benchmark has to be registered
        // with UseManualTime; the plain time shows up in the counters.
        State.SetIterationTime(engine);
    }
    const double runs = double(State.iterations());
    State.counters["pages"] = pages.pageCount();
    State.counters["engine_ms"] = engineTime / runs * 1000;
    State.counters["plain_ms"] = plainTime / runs * 1000;
    State.counters["ratio"] = engineTime / plainTime;
}
