#include "ReportEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

int ReportBand::addText(const QRectF& rect, const QString& text, const ReportTextStyle& style)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Text;
    e.rect = rect;
    e.text = text;
    e.style = style;
    elements.push_back(std::move(e));
    return static_cast<int>(elements.size()) - 1;
}

int ReportBand::addImage(const QRectF& rect, const QImage& image, bool stretch)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Image;
    e.rect = rect;
    e.image = image;
    e.stretch = stretch;
    elements.push_back(std::move(e));
    return static_cast<int>(elements.size()) - 1;
}

int ReportBand::addLine(QPointF from, QPointF to, double pen, const QColor& color)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Line;
    e.rect = QRectF(from, to);
    e.pen = pen;
    e.color = color;
    elements.push_back(std::move(e));
    return static_cast<int>(elements.size()) - 1;
}

int ReportBand::addFrame(const QRectF& rect, double pen, const QColor& color)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Frame;
    e.rect = rect;
    e.pen = pen;
    e.color = color;
    elements.push_back(std::move(e));
    return static_cast<int>(elements.size()) - 1;
}

QString ResolveReportFontFamily(const QString& preferred, const QString& fallback)
{
    if (QFontDatabase::hasFamily(preferred))
        return preferred;
    if (!fallback.isEmpty() && QFontDatabase::hasFamily(fallback))
        return fallback;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

namespace {

// A band laid out at its top: ops in units relative to the band area's left and the band's top.
struct LaidBand {
    double height = 0;
    std::vector<ReportDrawOp> ops;
    std::vector<size_t> pageNumbered; // ops whose text holds page placeholders
};

// Measures at 96 dots per inch, so one pixel is one unit.
class Layouter {
public:
    Layouter(PreparedReport& out)
        : out_(out)
        , device_(1, 1, QImage::Format_Mono)
    {
        const int dotsPerMeter = qRound(ReportUnits::PerInch / 0.0254);
        device_.setDotsPerMeterX(dotsPerMeter);
        device_.setDotsPerMeterY(dotsPerMeter);
    }

    LaidBand layout(const ReportBand& band)
    {
        LaidBand laid;
        laid.height = band.height;
        laid.ops.reserve(band.elements.size());
        std::vector<size_t> growing;
        for (const ReportElement& e : band.elements) {
            if (!e.visible)
                continue;
            switch (e.kind) {
            case ReportElement::Kind::Text:
                // A cell that grows pushes down what the band has below it.
                laid.height =
                    std::max({laid.height, e.rect.bottom(), band.height + layoutText(e, laid)});
                break;
            case ReportElement::Kind::Image:
                layoutImage(e, laid);
                break;
            case ReportElement::Kind::Line:
            case ReportElement::Kind::Frame: {
                ReportDrawOp op;
                op.kind = e.kind == ReportElement::Kind::Line ? ReportDrawOp::Kind::Line
                                                              : ReportDrawOp::Kind::Frame;
                op.rect = e.rect;
                op.pen = e.pen;
                op.color = e.color;
                if (e.growsWithBand)
                    growing.push_back(laid.ops.size());
                laid.ops.push_back(std::move(op));
                break;
            }
            }
        }
        for (const size_t index : growing)
            laid.ops[index].rect.setBottom(laid.ops[index].rect.bottom() + laid.height -
                                           band.height);
        return laid;
    }

private:
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
        std::array<double, 256> advances{}; // of Latin-1 characters, measured when first met
    };

    // Whether text overruns width. The sum of single advances decides most cells without
    // shaping the text; only those near the edge are measured whole.
    bool overruns(FontEntry& entry, const QString& text, double width)
    {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return entry.metrics.horizontalAdvance(text) > width;
            double& advance = entry.advances[c.unicode()];
            if (advance == 0)
                advance = std::max(entry.metrics.horizontalAdvance(c), 1e-6);
            sum += advance;
        }
        if (sum < width * 0.97)
            return false;
        return entry.metrics.horizontalAdvance(text) > width;
    }

    int fontIndex(const ReportFont& f)
    {
        for (size_t i = 0; i < out_.fonts.size(); ++i)
            if (out_.fonts[i] == f)
                return static_cast<int>(i);
        out_.fonts.push_back(f);
        QFont font = ReportDeviceFont(out_.fontFamily, f, ReportUnits::PerInch);
        entries_.push_back(FontEntry{font, QFontMetricsF(font, &device_)});
        return static_cast<int>(out_.fonts.size()) - 1;
    }

    QStringList wrappedLines(const QString& text, const QFont& font, double width)
    {
        QString laidText = text;
        laidText.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laidText, font, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = laidText.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() &&
                   (part.back().isSpace() || part.back() == QChar::LineSeparator))
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
        return lines;
    }

    // Returns how far the cell grew past its own height (at least one line).
    double layoutText(const ReportElement& e, LaidBand& laid)
    {
        if (e.text.isEmpty())
            return 0;
        const int index = fontIndex(e.style.font);
        FontEntry& entry = entries_[index];
        QString text = e.text;
        if (text.contains(QLatin1Char('\r'))) {
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        QStringList lines;
        if (e.style.wordWrap && e.rect.width() > 0)
            lines = wrappedLines(text, entry.font, e.rect.width());
        else
            lines = text.split(QLatin1Char('\n'));

        const double lineHeight = entry.metrics.height();
        qsizetype shown = lines.size();
        if (!e.style.grows) {
            const auto fitting =
                static_cast<qsizetype>(std::floor(e.rect.height() / lineHeight + 0.01));
            shown = std::min(shown, std::max<qsizetype>(fitting, 1));
        }
        for (qsizetype i = 0; i < shown; ++i) {
            if (lines[i].isEmpty())
                continue;
            ReportDrawOp op;
            op.kind = ReportDrawOp::Kind::Text;
            op.align = e.style.align;
            op.font = static_cast<unsigned short>(index);
            op.rect =
                QRectF(e.rect.left(), e.rect.top() + i * lineHeight, e.rect.width(), lineHeight);
            op.text = lines[i];
            op.color = e.color;
            op.clip =
                !e.style.pageNumbers && entry.metrics.horizontalAdvance(op.text) > op.rect.width();
            if (e.style.pageNumbers)
                laid.pageNumbered.push_back(laid.ops.size());
            laid.ops.push_back(std::move(op));
        }
        if (!e.style.grows)
            return 0;
        return std::max(0.0,
                        (shown - 1) * lineHeight - std::max(0.0, e.rect.height() - lineHeight));
    }

    void layoutImage(const ReportElement& e, LaidBand& laid)
    {
        if (e.image.isNull() || e.rect.isEmpty())
            return;
        QRectF rect = e.rect;
        if (!e.stretch) {
            // Drawn at its own size; a picture larger than its box shrinks to fit, in proportion.
            const double dpiX = e.image.dotsPerMeterX() > 0 ? e.image.dotsPerMeterX() * 0.0254 : 96;
            const double dpiY = e.image.dotsPerMeterY() > 0 ? e.image.dotsPerMeterY() * 0.0254 : 96;
            QSizeF size(e.image.width() * ReportUnits::PerInch / dpiX,
                        e.image.height() * ReportUnits::PerInch / dpiY);
            if (size.width() > rect.width() || size.height() > rect.height())
                size.scale(rect.size(), Qt::KeepAspectRatio);
            rect.setSize(size);
        }
        const qint64 key = e.image.cacheKey();
        auto found = imageIndex_.constFind(key);
        int index;
        if (found != imageIndex_.cend()) {
            index = *found;
        } else {
            index = static_cast<int>(out_.images.size());
            out_.images.push_back(e.image);
            imageIndex_.insert(key, index);
        }
        ReportDrawOp op;
        op.kind = ReportDrawOp::Kind::Image;
        op.rect = rect;
        op.image = index;
        laid.ops.push_back(std::move(op));
    }

    PreparedReport& out_;
    QImage device_;
    std::vector<FontEntry> entries_;
    QHash<qint64, int> imageIndex_;
};

// Fills pages band by band.
class Paginator {
public:
    Paginator(Report& report, PreparedReport& out)
        : report_(report)
        , out_(out)
        , layouter_(out)
        , area_(report.setup.bandArea())
    {
    }

    void run()
    {
        startPage(true);
        placeBody(report_.titleBand);
        placeHeader(report_.columnHeader);
        if (report_.nextRow) {
            while (report_.nextRow()) {
                placeBody(report_.detail);
                if (report_.nextSubRow)
                    while (report_.nextSubRow())
                        placeBody(report_.subDetail);
                if (report_.groupEnds && report_.groupEnds())
                    placeBody(report_.groupFooter);
            }
        }
        placeBody(report_.summary);
        finishPage();
        resolvePageNumbers();
    }

private:
    struct Numbered {
        size_t page;
        size_t op;
    };

    static bool Runs(ReportBand& band)
    {
        if (band.beforePrint)
            band.beforePrint(band);
        return band.height > 0;
    }

    ReportPage& page() { return out_.pages.back(); }

    void put(const LaidBand& laid, size_t index, double top)
    {
        ReportDrawOp op = laid.ops[index];
        op.rect.translate(area_.left(), top);
        if (std::binary_search(laid.pageNumbered.begin(), laid.pageNumbered.end(), index))
            numbered_.push_back({out_.pages.size() - 1, page().ops.size()});
        page().ops.push_back(std::move(op));
    }

    void putAll(const LaidBand& laid, double top)
    {
        for (size_t i = 0; i < laid.ops.size(); ++i)
            put(laid, i, top);
    }

    void startPage(bool first)
    {
        out_.pages.emplace_back();
        y_ = area_.top();
        bodyOnPage_ = false;
        // The footer's declared height is kept free; it is laid out when the page is done.
        bottom_ = area_.bottom() - std::max(0.0, report_.pageFooter.height);
        placeHeader(report_.pageHeader);
        if (!first)
            placeHeader(report_.columnHeader);
    }

    void finishPage()
    {
        ReportBand& footer = report_.pageFooter;
        if (!Runs(footer))
            return;
        const LaidBand laid = layouter_.layout(footer);
        putAll(laid, area_.bottom() - laid.height);
    }

    void newPage()
    {
        finishPage();
        startPage(false);
    }

    // Headers are never split: what does not fit is cut at the page's end.
    void placeHeader(ReportBand& band)
    {
        if (!Runs(band))
            return;
        const LaidBand laid = layouter_.layout(band);
        putAll(laid, y_);
        y_ += laid.height;
    }

    void placeBody(ReportBand& band)
    {
        if (!Runs(band))
            return;
        place(layouter_.layout(band));
        for (ReportBand& child : band.children)
            placeBody(child);
    }

    void place(const LaidBand& laid)
    {
        if (laid.height > bottom_ - y_ && bodyOnPage_)
            newPage();
        bodyOnPage_ = true;
        // A band taller than the free space of a fresh page goes on in slices over as many
        // pages as it needs; a text line is never cut between two pages.
        const double minimumSlice = std::max(8.0, (bottom_ - area_.top()) / 10);
        std::vector<bool> done(laid.ops.size(), false);
        double offset = 0;
        for (;;) {
            const double free = bottom_ - y_;
            const double rest = laid.height - offset;
            if (rest <= free || free < minimumSlice) {
                for (size_t i = 0; i < laid.ops.size(); ++i)
                    if (!done[i])
                        put(laid, i, y_ - offset);
                y_ += rest <= free ? rest : std::max(free, 0.0);
                return;
            }
            const double sliceEnd = offset + free;
            double next = sliceEnd;
            for (size_t i = 0; i < laid.ops.size(); ++i) {
                if (done[i])
                    continue;
                const ReportDrawOp& op = laid.ops[i];
                const double top = std::min(op.rect.top(), op.rect.bottom());
                if (top >= sliceEnd)
                    continue;
                if (op.kind == ReportDrawOp::Kind::Text && op.rect.bottom() > sliceEnd &&
                    top > offset + 0.5) {
                    next = std::min(next, top);
                    continue;
                }
                put(laid, i, y_ - offset);
                done[i] = true;
            }
            offset = next;
            newPage();
            bodyOnPage_ = true;
        }
    }

    void resolvePageNumbers()
    {
        const QString count = QString::number(out_.pages.size());
        for (const Numbered& n : numbered_) {
            QString& text = out_.pages[n.page].ops[n.op].text;
            text.replace(QLatin1String("{page}"), QString::number(n.page + 1));
            text.replace(QLatin1String("{pages}"), count);
        }
    }

    Report& report_;
    PreparedReport& out_;
    Layouter layouter_;
    QRectF area_;
    double y_ = 0;
    double bottom_ = 0;
    bool bodyOnPage_ = false;
    std::vector<Numbered> numbered_;
};

} // namespace

PreparedReport PrepareReport(Report& report)
{
    PreparedReport out;
    out.title = report.title;
    out.setup = report.setup;
    out.fontFamily = ResolveReportFontFamily(report.fontFamily, report.fallbackFontFamily);
    if (report.onStart)
        report.onStart();
    Paginator(report, out).run();
    return out;
}
