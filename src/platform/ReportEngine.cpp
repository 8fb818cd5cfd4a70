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

bool OpensBand(const ReportBand& band)
{
    return std::any_of(band.elements.cbegin(), band.elements.cend(),
                       [](const ReportElement& e) { return e.style.opensBand; });
}

// A text kept on one line is drawn no smaller than this, in points, however narrow its cell.
constexpr double OneLineSmallestPoints = 1;

// What starts less than this above the bottom of a cell's first line is below the cell: rows
// are set a little closer than a line's height.
constexpr double LineTolerance = 4;

// A cell whose lines open its band: what starts at or below `below` moves down by `grown`, and
// by as much as the cell itself moved.
struct Opening {
    double top;
    double below;
    double grown;
    double moved = 0;
};

// How far a point of the band moves down. Cells beside one another open the band once, by the
// most any of them needs; cells above one another add up.
double MovedBy(const std::vector<Opening>& openings, double y)
{
    double moved = 0;
    for (const Opening& o : openings)
        if (o.below <= y)
            moved = std::max(moved, o.moved + o.grown);
    return moved;
}

// Moves texts and pictures down with their cells' tops, and each end of a rule or frame with
// its place, so a box round an opened cell stretches; the band grows by the most moved.
void Open(LaidBand& laid, std::vector<Opening>& openings, const std::vector<double>& anchors)
{
    std::sort(openings.begin(), openings.end(),
              [](const Opening& a, const Opening& b) { return a.top < b.top; });
    for (Opening& o : openings)
        o.moved = MovedBy(openings, o.top);
    for (size_t i = 0; i < laid.ops.size(); ++i) {
        ReportDrawOp& op = laid.ops[i];
        if (op.kind == ReportDrawOp::Kind::Text || op.kind == ReportDrawOp::Kind::Image) {
            op.rect.translate(0, MovedBy(openings, anchors[i]));
            continue;
        }
        const QPointF from = op.rect.topLeft();
        const QPointF to = op.rect.bottomRight();
        op.rect = QRectF(from + QPointF(0, MovedBy(openings, from.y())),
                         to + QPointF(0, MovedBy(openings, to.y())));
    }
    laid.height += MovedBy(openings, laid.height);
}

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
        const bool opens = OpensBand(band);
        std::vector<Opening> openings;
        std::vector<double> anchors; // the top of each op's element, while the band may open
        for (const ReportElement& e : band.elements) {
            if (!e.visible)
                continue;
            switch (e.kind) {
            case ReportElement::Kind::Text: {
                const TextExtent extent = layoutText(e, laid);
                if (e.style.opensBand && extent.grown > 0)
                    openings.push_back({.top = e.rect.top(),
                                        .below = extent.firstLineBottom - LineTolerance,
                                        .grown = extent.grown});
                // A cell that grows pushes down what the band has below it.
                const double grown = e.style.grows ? extent.grown : 0;
                laid.height = std::max({laid.height, e.rect.bottom(), band.height + grown});
                break;
            }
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
            if (opens)
                anchors.resize(laid.ops.size(), e.rect.top());
        }
        for (const size_t index : growing)
            laid.ops[index].rect.setBottom(laid.ops[index].rect.bottom() + laid.height -
                                           band.height);
        if (!openings.empty())
            Open(laid, openings, anchors);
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

    struct FittedText {
        int font = 0;
        QStringList lines;
        double top = 0;           // of the first line
        double ownLineHeight = 0; // of the style's own font
    };

    double widestLine(int font, const QStringList& lines)
    {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, entries_[font].metrics.horizontalAdvance(line));
        return widest;
    }

    // The lines of text in a font: broken at the width where the cell wraps, else only at
    // its line ends.
    QStringList linesIn(int font, const QString& text, double width, bool wraps)
    {
        if (wraps)
            return wrappedLines(text, entries_[font].font, width);
        return text.split(QLatin1Char('\n'));
    }

    // Whether the lines show whole in the cell: none wider than it, no word broken by the
    // wrapping, and, unless the cell grows, all of them within its height (a cell of height
    // 0 holds one line). `lowered` is how far a smaller text's first line moves down.
    bool fitsCell(const ReportElement& e, const FittedText& fitted, const QString& text, bool wraps,
                  double lowered)
    {
        FontEntry& entry = entries_[fitted.font];
        const double width = e.rect.width();
        const QStringList& pieces =
            wraps ? text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts) : fitted.lines;
        if (std::any_of(pieces.cbegin(), pieces.cend(),
                        [&](const QString& piece) { return overruns(entry, piece, width); }))
            return false;
        if (e.style.grows || fitted.lines.size() <= 1)
            return true;
        const double lineHeight = entry.metrics.height();
        const auto holds =
            static_cast<qsizetype>(std::floor((e.rect.height() - lowered) / lineHeight + 0.01));
        return fitted.lines.size() <= std::max<qsizetype>(holds, 1);
    }

    // The lines of a cell's text and the font they are drawn in: the style's own, or, for a
    // cell that shrinks a text that does not fit it, the largest size in quarter points down
    // to the style's smallest at which it fits, wrapped at that smallest when none does (a
    // text kept on one line goes on shrinking instead). A smaller text keeps the baseline of
    // the cell's first line.
    FittedText fitText(const ReportElement& e, const QString& text)
    {
        FittedText fitted{fontIndex(e.style.font), {}, e.rect.top()};
        fitted.ownLineHeight = entries_[fitted.font].metrics.height();
        const double width = e.rect.width();
        const bool wraps = e.style.wordWrap && !e.style.oneLine && width > 0;
        fitted.lines = linesIn(fitted.font, text, width, wraps);
        const bool shrinks =
            (e.style.shrinkToPoints > 0 || e.style.oneLine) && !e.style.pageNumbers && width > 0;
        if (!shrinks || fitsCell(e, fitted, text, wraps, 0))
            return fitted;
        const double ownAscent = entries_[fitted.font].metrics.ascent();
        ReportFont font = e.style.font;
        const double smallest =
            e.style.oneLine ? OneLineSmallestPoints : std::min(e.style.shrinkToPoints, font.points);
        // Widths scale with the size, so for a text too wide the first guess mostly fits.
        const double widest = widestLine(fitted.font, fitted.lines);
        font.points =
            std::max(smallest, widest > width ? std::floor(font.points * width / widest * 4) / 4
                                              : font.points - 0.25);
        for (;;) {
            fitted.font = fontIndex(font);
            fitted.lines = linesIn(fitted.font, text, width, wraps);
            const double lowered = ownAscent - entries_[fitted.font].metrics.ascent();
            if (fitsCell(e, fitted, text, wraps, lowered))
                break;
            if (font.points <= smallest) {
                if (!e.style.oneLine)
                    fitted.lines = wrappedLines(text, entries_[fitted.font].font, width);
                break;
            }
            font.points = std::max(smallest, font.points - 0.25);
        }
        fitted.top += ownAscent - entries_[fitted.font].metrics.ascent();
        return fitted;
    }

    struct TextExtent {
        double grown = 0;           // how far the lines reach below the cell's first line
        double firstLineBottom = 0; // of the cell's own height, at least one line
    };

    TextExtent layoutText(const ReportElement& e, LaidBand& laid)
    {
        if (e.text.isEmpty())
            return {};
        QString text = e.text;
        if (text.contains(QLatin1Char('\r'))) {
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        const FittedText fitted = fitText(e, text);
        const QStringList& lines = fitted.lines;
        const FontEntry& entry = entries_[fitted.font];
        const double lineHeight = entry.metrics.height();
        const bool showsAll = e.style.grows || e.style.opensBand;
        qsizetype shown = lines.size();
        if (!showsAll) {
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
            op.font = static_cast<unsigned short>(fitted.font);
            op.rect =
                QRectF(e.rect.left(), fitted.top + i * lineHeight, e.rect.width(), lineHeight);
            op.text = lines[i];
            op.color = e.color;
            op.clip =
                !e.style.pageNumbers && entry.metrics.horizontalAdvance(op.text) > op.rect.width();
            if (e.style.pageNumbers)
                laid.pageNumbered.push_back(laid.ops.size());
            laid.ops.push_back(std::move(op));
        }
        const double firstLineBottom =
            e.rect.top() + std::max(e.rect.height(), fitted.ownLineHeight);
        if (!showsAll)
            return {0, firstLineBottom};
        return {std::max(0.0, fitted.top + shown * lineHeight - firstLineBottom), firstLineBottom};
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
        // The footer's height is kept free; it is laid out when the page is done.
        bottom_ = area_.bottom() - footerHeight();
        placeHeader(report_.pageHeader);
        if (!first)
            placeHeader(report_.columnHeader);
    }

    // The footer's declared height, or more where its cells open it.
    double footerHeight()
    {
        const ReportBand& footer = report_.pageFooter;
        const double declared = std::max(0.0, footer.height);
        if (declared == 0 || !OpensBand(footer))
            return declared;
        return std::max(declared, layouter_.layout(footer).height);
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
