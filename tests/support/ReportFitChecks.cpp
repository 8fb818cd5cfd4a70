/*
 * Measures where a prepared report's text ops land and turns cut, covered or too small texts into
 * test failures. MetricsOf supplies the font's measures, Inked makes a rectangle of them for a
 * text, and ExpectNothingCutOrCovered compares those rectangles page by page. DrawnWhole compares
 * characters instead, joining the texts of one column to find a text that was wrapped.
 */
#include "ReportFitChecks.h"

#include "IsolatedText.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QImage>
#include <utility>
#include <vector>

namespace {

QString WithoutSpaces(QString Text)
{
    Text.remove(' ');
    return Text;
}

// The op's font measured as the report engine measures it, one unit a pixel.
QFontMetricsF MetricsOf(const PreparedReport& Prepared, const ReportDrawOp& Op)
{
    // Built on the first call and kept; its resolution must match ReportUnits::PerInch, or widths
    // would not come out in report units. At 100 units an inch it would be 3937 dots a metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(ReportUnits::PerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetricsF(
        ReportDeviceFont(Prepared.fontFamily, Prepared.fonts[Op.font], ReportUnits::PerInch),
        &device);
}

// Where a text is drawn, from the left of its first glyph to the right of its last.
QRectF Inked(const PreparedReport& Prepared, const ReportDrawOp& Op)
{
    const QFontMetricsF metrics = MetricsOf(Prepared, Op);
    const double width = metrics.horizontalAdvance(Op.text);
    double left = Op.rect.left();
    // A text wider than its box is not clamped, so what sticks out counts: in a box from 100 to
    // 150, a width of 60 gives 90 to 150 at the right and 95 to 155 centred.
    if (Op.align == ReportAlign::Right)
        left = Op.rect.right() - width;
    else if (Op.align == ReportAlign::Centre)
        left += (Op.rect.width() - width) / 2;
    return QRectF(left, Op.rect.top(), width, Op.rect.height());
}

} // namespace

QString DrawnText(const ReportDrawOp& Op)
{
    return WithoutIsolateMarks(Op.text);
}

double Baseline(const PreparedReport& Prepared, const ReportDrawOp& Op)
{
    return Op.rect.top() + MetricsOf(Prepared, Op).ascent();
}

QString RepeatedTo(const QString& Text, int Length)
{
    // Text must not be empty, as its size is the divisor. "abc" to length 7 is repeated 7 / 3 + 1
    // = 3 times and cut to "abcabca".
    return Text.repeated(Length / Text.size() + 1).left(Length);
}

bool DrawnWhole(const PreparedReport& Prepared, const QString& Text)
{
    std::vector<const ReportDrawOp*> texts;
    for (const ReportPage& page : Prepared.pages)
        for (const ReportDrawOp& op : page.ops)
            if (op.kind == ReportDrawOp::Kind::Text)
                texts.push_back(&op);
    // Spaces are left out on both sides, so one lost at a line break makes no difference: "Oak
    // Lane" and "12" still match "Oak Lane 12".
    const QString wanted = WithoutSpaces(WithoutIsolateMarks(Text));
    for (size_t first = 0; first < texts.size(); ++first) {
        QString run;
        // Starts at each text in turn and passes over other columns and fonts in between; what
        // follows the wanted text in the column does no harm, as only the start is compared.
        for (size_t i = first; i < texts.size(); ++i)
            if (texts[i]->rect.left() == texts[first]->rect.left() &&
                texts[i]->font == texts[first]->font)
                run += WithoutSpaces(DrawnText(*texts[i]));
        if (run.startsWith(wanted))
            return true;
    }
    return false;
}

void ExpectNothingCutOrCovered(const PreparedReport& Prepared, const QStringList& Amounts)
{
    for (const ReportPage& page : Prepared.pages) {
        std::vector<std::pair<const ReportDrawOp*, QRectF>> inked;
        for (const ReportDrawOp& op : page.ops) {
            if (op.kind != ReportDrawOp::Kind::Text)
                continue;
            EXPECT_FALSE(op.clip) << "cut: " << op.text.toStdString();
            if (!Amounts.contains(DrawnText(op))) {
                EXPECT_GE(Prepared.fonts[op.font].points, 7) << op.text.toStdString();
            }
            inked.emplace_back(&op, Inked(Prepared, op));
        }
        for (size_t a = 0; a < inked.size(); ++a)
            for (size_t b = a + 1; b < inked.size(); ++b) {
                // Boxes may touch or overlap by up to half a unit: an overlap 0.4 wide and 12 high
                // passes.
                const QRectF both = inked[a].second.intersected(inked[b].second);
                EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5)
                    << inked[a].first->text.toStdString() << " | "
                    << inked[b].first->text.toStdString();
            }
    }
}
