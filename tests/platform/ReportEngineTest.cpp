/*
 * Checks PrepareReport, which runs a report's bands and its nextRow callback and lays the result
 * out as pages of drawing operations. Elements are placed from the top of their band, while the
 * operations carry page coordinates, so the tests add the top of the band area before they
 * compare. Fonts are held once in the prepared report, and each text operation points to its font
 * by index. Text sizes come from real font measurements, so many checks use bounds or tolerances
 * instead of exact positions.
 */
#include "ReportEngine.h"

#include "ReportTestReports.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// The page index of the first text op equal to text; -1 when it is on no page.
int PageOf(const PreparedReport& prepared, const QString& text)
{
    // The whole text has to match, so "Page 1" is not found in "Page 10" and "Row 1" not in "Row
    // 12".
    for (int p = 0; p < prepared.pageCount(); ++p)
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (op.kind == ReportDrawOp::Kind::Text && op.text == text)
                return p;
    return -1;
}

// The pointer leads into the prepared report's own operations, so that report must outlive it. The
// result is null when no page has the text.
const ReportDrawOp* FindText(const PreparedReport& prepared, const QString& text)
{
    for (const ReportPage& page : prepared.pages)
        for (const ReportDrawOp& op : page.ops)
            if (op.kind == ReportDrawOp::Kind::Text && op.text == text)
                return &op;
    return nullptr;
}

} // namespace

TEST(ReportPageSetupTest, PapersInBothOrientations)
{
    // Units are 96 to the inch: A4 is 210 mm wide, and 210 / 25.4 * 96 is 793.7. Letter is 8.5 by
    // 11 inches, which gives 816 by 1056.
    const struct {
        ReportPaper paper;
        ReportOrientation orientation;
        QSizeF units;
    } cases[] = {
        {ReportPaper::A4, ReportOrientation::Portrait, {793.7, 1122.5}},
        {ReportPaper::A4, ReportOrientation::Landscape, {1122.5, 793.7}},
        {ReportPaper::Letter, ReportOrientation::Portrait, {816, 1056}},
        {ReportPaper::Letter, ReportOrientation::Landscape, {1056, 816}},
    };
    for (const auto& c : cases) {
        ReportPageSetup setup{.paper = c.paper, .orientation = c.orientation};
        EXPECT_NEAR(setup.pageSize().width(), c.units.width(), 0.5);
        EXPECT_NEAR(setup.pageSize().height(), c.units.height(), 0.5);
        // 10 mm margins put the bands 38 units in from the left edge.
        EXPECT_NEAR(setup.bandArea().left(), 37.8, 0.1);
        // Both side margins come off the width, twice 37.8.
        EXPECT_NEAR(setup.bandArea().width(), c.units.width() - 75.6, 0.5);
    }
}

TEST(ReportEngineTest, PaginatesSyntheticReports)
{
    struct Case {
        const char* what;
        TestListing::Options options;
        int pages;
        // Text and the page it must be on (0-based).
        std::vector<std::pair<QString, int>> placed;
    };
    // The row counts are chosen against the band heights of TestListing: 36 rows still fit on the
    // first page, but a summary of 300 units does not fit below them. "Page 1 of 2" on the first
    // page also shows that the total is right on pages laid out before the last one.
    const Case cases[] = {
        {"rows spill onto page 2", {.rows = 60}, 2, {{"Row 1", 0}, {"Row 60", 1}, {"Total", 1}}},
        {"footer on every page, the last included",
         {.rows = 60},
         2,
         {{"Page 1 of 2", 0}, {"Page 2 of 2", 1}}},
        {"no rows still gives one page",
         {.rows = 0},
         1,
         {{"Listing", 0}, {"Total", 0}, {"Page 1 of 1", 0}}},
        {"a summary that does not fit moves on",
         {.rows = 36, .summaryHeight = 300},
         2,
         {{"Row 36", 0}, {"Total", 1}, {"Page 2 of 2", 1}}},
        {"sub-rows follow their row",
         {.rows = 2, .subRows = 2},
         1,
         {{"Row 1", 0}, {"Sub 1.2", 0}, {"Sub 2.1", 0}}},
    };
    for (const Case& c : cases) {
        TestListing listing(c.options);
        const PreparedReport prepared = PrepareReport(listing.report);
        EXPECT_EQ(prepared.pageCount(), c.pages) << c.what;
        // A text that is on no page gives -1 and fails here as well.
        for (const auto& [text, page] : c.placed)
            EXPECT_EQ(PageOf(prepared, text), page) << c.what << ": " << text.toStdString();
    }
}

TEST(ReportEngineTest, RowsKeepTheirOrderAndEachPrintsOnce)
{
    TestListing listing({.rows = 2, .subRows = 2, .childHeights = {0, 20}});
    const PreparedReport prepared = PrepareReport(listing.report);
    QStringList texts;
    // The texts are taken in the order of the operations, not by position, so this checks the
    // order in which the bands print. The page footer is left out because only the listing's own
    // order matters here.
    for (const ReportDrawOp& op : prepared.pages[0].ops)
        if (op.kind == ReportDrawOp::Kind::Text && !op.text.startsWith("Page"))
            texts << op.text;
    // The child of height 0 prints nothing; the other follows its row before the sub-rows.
    EXPECT_EQ(texts, QStringList({"Listing", "Name", "Row 1", "Child 1 of 20", "Sub 1.1", "Sub 1.2",
                                  "Row 2", "Child 2 of 20", "Sub 2.1", "Sub 2.2", "Total"}));
}

TEST(ReportEngineTest, FooterSitsAtTheBottomOfEveryPage)
{
    // A hundred rows give a first, a middle and a last page, which may each treat the footer
    // differently.
    TestListing listing({.rows = 100});
    const PreparedReport prepared = PrepareReport(listing.report);
    ASSERT_EQ(prepared.pageCount(), 3);
    const double bottom = prepared.setup.bandArea().bottom();
    for (int p = 0; p < 3; ++p) {
        const QString number = QString("Page %1 of 3").arg(p + 1);
        // This has to stop the test: once the number is known to be on page p, the search below is
        // sure to find it and footer is not null.
        ASSERT_EQ(PageOf(prepared, number), p);
        double lowestRow = 0;
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (op.text.startsWith("Row "))
                lowestRow = std::max(lowestRow, op.rect.bottom());
        const ReportDrawOp* footer = nullptr;
        for (const ReportDrawOp& op : prepared.pages[p].ops)
            if (op.text == number)
                footer = &op;
        // The footer's text need not fill its band, so its lower edge may lie up to 20 units above
        // the area's end.
        EXPECT_NEAR(footer->rect.bottom(), bottom, 20) << p;
        EXPECT_LE(lowestRow, footer->rect.top()) << p;
    }
}

TEST(ReportEngineTest, GrowingCellGrowsItsBandAndFixedBoxCuts)
{
    TestListing listing({.rows = 2, .lines = 5});
    const PreparedReport prepared = PrepareReport(listing.report);
    const ReportDrawOp* first = FindText(prepared, "Row 1");
    const ReportDrawOp* second = FindText(prepared, "Row 2");
    // Both pointers are read below, so a missing row must end the test here.
    ASSERT_TRUE(first && second);
    // Five lines of about 13 units each against a declared height of 24.
    EXPECT_GT(second->rect.top() - first->rect.top(), 60);
    EXPECT_NE(FindText(prepared, "Line 5"), nullptr);

    // A fixed wrapped box keeps to its height whatever its text.
    Report report;
    // A box 30 units high has room for a few of the lines that 200 words need. The lines beyond it
    // are not drawn and the band stays at 40, so the summary starts 40 units below the top.
    report.titleBand.height = 40;
    const QString words = QString("word ").repeated(200);
    report.titleBand.addText(QRectF(0, 0, 100, 30), words,
                             {.align = ReportAlign::Centre, .wordWrap = true});
    report.summary.height = 20;
    report.summary.addText(QRectF(0, 0, 100, 20), "After");
    const PreparedReport boxed = PrepareReport(report);
    int lines = 0;
    for (const ReportDrawOp& op : boxed.pages[0].ops) {
        if (op.text.startsWith("word")) {
            ++lines;
            EXPECT_LE(op.rect.bottom(), boxed.setup.bandArea().top() + 30.01);
        }
    }
    // Without this, a box that drew nothing would pass the loop above.
    EXPECT_GE(lines, 1);
    EXPECT_NEAR(FindText(boxed, "After")->rect.top(), boxed.setup.bandArea().top() + 40, 0.01);
}

TEST(ReportEngineTest, GrownBandKeepsItsSpaceBelowAndRulesMarkedToGrowFollowIt)
{
    // The cell grows from 20 units to four lines. The two rules have the same length and differ
    // only in growsWithBand, so any difference in their ends comes from that mark.
    Report report;
    report.detail.height = 30;
    report.detail.addText(QRectF(0, 0, 100, 20), "one\ntwo\nthree\nfour", {.grows = true});
    // addLine returns an id, and element gives access to the stored line so that it can be changed
    // after it was added.
    report.detail.element(report.detail.addLine(QPointF(200, 0), QPointF(200, 30))).growsWithBand =
        true;
    report.detail.addLine(QPointF(300, 0), QPointF(300, 30));
    bool printed = false;
    // exchange returns the old value, so the first call gives true and later calls give false: one
    // row is printed.
    report.nextRow = [&] {
        return !std::exchange(printed, true);
    };
    const PreparedReport prepared = PrepareReport(report);
    std::vector<QRectF> lines;
    for (const ReportDrawOp& op : prepared.pages[0].ops)
        if (op.kind == ReportDrawOp::Kind::Line)
            lines.push_back(op.rect);
    ASSERT_EQ(lines.size(), 2u);
    const double top = prepared.setup.bandArea().top();
    // The band keeps the 10 units it has below the cell.
    EXPECT_NEAR(lines[0].bottom(), FindText(prepared, "four")->rect.bottom() + 10, 0.01);
    // Four lines of about 13 units and the 10 below them make roughly 62, well past the declared
    // 30.
    EXPECT_GT(lines[0].bottom() - top, 50);
    EXPECT_NEAR(lines[1].bottom() - top, 30, 0.01);
}

TEST(ReportEngineTest, AWholeTextShrinksThenWrapsAndOpensItsBandBelowIt)
{
    // The text is first drawn smaller, down to 7 points. If it is still too wide it wraps at 7,
    // and the added lines push down what lies below instead of being cut.
    const ReportTextStyle whole{.shrinkToPoints = 7, .opensBand = true};
    const QString slightlyWide = "A name a little wider than its box";
    // These 156 characters do not fit 180 units even at 7 points, so the cell has to wrap. The
    // other text is meant to fit somewhere between 10 and 7 points.
    const QString farTooWide = QString("far too wide ").repeated(12);
    Report report;
    report.fallbackFontFamily = "Liberation Sans";
    ReportBand& band = report.titleBand;
    band.height = 100;
    band.addFrame(QRectF(0, 0, 400, 60));
    // Two rows of two cells touch at 26: a long cell at the upper right and another at the lower
    // left. Each adds lines of its own, so the test can tell one cell's push from the sum of both.
    band.addText(QRectF(10, 10, 180, 16), slightlyWide, whole);
    band.addText(QRectF(200, 10, 180, 16), farTooWide, whole);
    band.addText(QRectF(10, 26, 180, 16), farTooWide.left(60), whole);
    band.addText(QRectF(200, 26, 180, 16), "Beside the second");
    band.addText(QRectF(10, 70, 180, 16), "Below the box");
    report.summary.height = 20;
    report.summary.addText(QRectF(0, 0, 100, 16), "After");
    const PreparedReport prepared = PrepareReport(report);
    const double top = prepared.setup.bandArea().top();

    const ReportDrawOp* shrunk = FindText(prepared, slightlyWide);
    ASSERT_NE(shrunk, nullptr);
    // A text that was made to fit needs no clipping; a clip would mean that it is still too wide.
    EXPECT_FALSE(shrunk->clip);
    const double points = prepared.fonts[shrunk->font].points;
    EXPECT_LT(points, 10);
    EXPECT_GT(points, 7);
    std::vector<const ReportDrawOp*> wrapped;
    double movedBy = 0;
    for (const ReportDrawOp& op : prepared.pages[0].ops) {
        // With the left margin of about 38, the left column starts near 48 and the right one near
        // 238, so this picks the right column. What remains after the exception are the lines of
        // the wrapped cell.
        if (op.kind == ReportDrawOp::Kind::Text && op.rect.left() > 190 &&
            op.text != "Beside the second") {
            wrapped.push_back(&op);
            EXPECT_EQ(prepared.fonts[op.font].points, 7);
            EXPECT_FALSE(op.clip);
        }
        // The frame was declared to end 60 units below the band's top, so whatever its lower edge
        // exceeds that by is the height the band has opened.
        if (op.kind == ReportDrawOp::Kind::Frame)
            movedBy = op.rect.bottom() - top - 60;
    }
    ASSERT_GE(wrapped.size(), 3u);
    // The first line keeps the baseline of the cell's own size beside it.
    EXPECT_LT(wrapped[0]->rect.top(), shrunk->rect.top() + 3);
    // The cell was declared to end at 10 + 16 below the top. Its last line ends this much lower.
    const double extraLines = wrapped.back()->rect.bottom() - (top + 10 + 16);
    // The wrapped cell at the lower left adds lines too, so the whole shift is larger than the
    // upper cell's share.
    EXPECT_GT(movedBy, extraLines);
    // Beside the second cell's first line nothing moves; the cell below it moves with it, and
    // so does what the box holds below, by the height of both cells' extra lines.
    EXPECT_NEAR(FindText(prepared, "Beside the second")->rect.top(), top + 26 + extraLines, 1);
    EXPECT_NEAR(FindText(prepared, "Below the box")->rect.top() - top - 70, movedBy, 0.01);
    EXPECT_NEAR(FindText(prepared, "After")->rect.top() - top, 100 + movedBy, 0.01);
}

TEST(ReportEngineTest, AWrappedBoxOfFixedHeightShrinksUntilItsLinesFitOrOpensItsBand)
{
    // Unlike a growing cell, this box has a height to respect: the size goes down from 14 until
    // all lines fit both ways, and only at 7 does the band open.
    const ReportTextStyle header{.font = {.points = 14, .bold = true},
                                 .align = ReportAlign::Centre,
                                 .wordWrap = true,
                                 .shrinkToPoints = 7,
                                 .opensBand = true};
    const QString address = "Mill Lane Joinery & Restoration Ltd\n"
                            "Unit 4, Mill Lane Workshops, Old Station Yard\n"
                            "Hebden Bridge, West Yorkshire, HX7 8AB, United Kingdom";
    // The cases fail at 14 points for different reasons: too many lines, one word too wide, and
    // too much text for any size down to 7.
    const struct {
        const char* what;
        QString text;
        QSizeF box;
        bool fitsWhenSmaller;
    } cases[] = {
        {"lines too many for the height at 14 points", address, {321, 89}, true},
        {"a word wider than the box",
         "Quill & Sons\nwww.millanejoineryandrestoration.example",
         {260, 89},
         true},
        {"more than the box holds at the smallest size",
         QString("Unit 4, Mill Lane ").repeated(20),
         {200, 40},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report report;
        report.fallbackFontFamily = "Liberation Sans";
        report.titleBand.height = c.box.height() + 20;
        report.titleBand.addText(QRectF(QPointF(0, 0), c.box), c.text, header);
        report.titleBand.addText(QRectF(0, c.box.height() + 4, 100, 16), "Below");
        const PreparedReport prepared = PrepareReport(report);
        const QRectF area = prepared.setup.bandArea();
        QString drawn;
        double bottom = 0;
        for (const ReportDrawOp& op : prepared.pages[0].ops) {
            if (op.kind != ReportDrawOp::Kind::Text || op.text == "Below")
                continue;
            // The lines are joined without the spaces and line breaks at which they were split, so
            // the comparison below drops both from the source text too.
            drawn += op.text;
            bottom = std::max(bottom, op.rect.bottom() - area.top());
            const double points = prepared.fonts[op.font].points;
            EXPECT_FALSE(op.clip);
            // Sizes go down in steps of a quarter point, so four times the size is a whole number.
            EXPECT_EQ(points * 4, std::floor(points * 4)) << points;
            // Reaching 7 is expected only where the text does not fit. A case that fits must stop
            // at a larger size.
            EXPECT_EQ(points == 7, !c.fitsWhenSmaller) << points;
            EXPECT_LT(points, 14);
        }
        // Every word is drawn whole, each on one line.
        EXPECT_EQ(drawn.remove(' '), QString(c.text).remove(' ').remove('\n'));
        // This text was placed 4 units under the box. It stays there when the lines fit and
        // otherwise has to start below the last line.
        const double below = FindText(prepared, "Below")->rect.top() - area.top();
        if (c.fitsWhenSmaller) {
            EXPECT_LE(bottom, c.box.height() + 0.01);
            EXPECT_NEAR(below, c.box.height() + 4, 0.01);
        } else {
            EXPECT_GE(below, bottom);
        }
    }
}

TEST(ReportEngineTest, AnAmountKeptOnOneLineIsDrawnSmallerUntilItFitsWhole)
{
    const QString amount = QString::fromUtf8("£11,999,878,800.01");
    Report report;
    report.fallbackFontFamily = "Liberation Sans";
    ReportBand& band = report.titleBand;
    band.height = 60;
    // The box is too narrow for the amount even at 7 points. An amount may not be split or cut, so
    // oneLine lets the size go below the smallest one the style names.
    band.addText(
        QRectF(0, 0, 57, 0), amount,
        {.font = {.points = 8}, .align = ReportAlign::Right, .shrinkToPoints = 7, .oneLine = true});
    // Never wrapped, even where the style asks for wrapping and gives no smallest size.
    band.addText(QRectF(100, 0, 40, 0), amount, {.wordWrap = true, .oneLine = true});
    band.addText(QRectF(200, 0, 200, 0), amount, {.font = {.points = 8}, .oneLine = true});
    const PreparedReport prepared = PrepareReport(report);
    std::vector<const ReportDrawOp*> drawn;
    for (const ReportDrawOp& op : prepared.pages[0].ops)
        if (op.kind == ReportDrawOp::Kind::Text)
            drawn.push_back(&op);
    // One operation for each cell proves that none was wrapped.
    ASSERT_EQ(drawn.size(), 3u);
    // The first two must end below 7. The third has room and keeps its 8 points, so its bound lies
    // just above.
    const double expectedBelow[] = {7, 7, 8.01};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i]->text, amount);
        EXPECT_FALSE(drawn[i]->clip);
        EXPECT_LT(prepared.fonts[drawn[i]->font].points, expectedBelow[i]);
    }
    EXPECT_EQ(prepared.fonts[drawn[2]->font].points, 8);
}

TEST(ReportEngineTest, AFooterThatOpensKeepsItsWholeHeightFreeOnEveryPage)
{
    TestListing listing({.rows = 80});
    // The text is far wider than 60 units, so it wraps and the footer becomes taller than
    // declared. Rows must stop above the opened height; with the declared one they would run into
    // the footer's first line.
    listing.report.pageFooter.addText(
        QRectF(0, 4, 60, 14), QString("a long file name ").repeated(6),
        {.font = {.points = 8}, .shrinkToPoints = 7, .opensBand = true});
    const PreparedReport prepared = PrepareReport(listing.report);
    ASSERT_GE(prepared.pageCount(), 2);
    for (const ReportPage& page : prepared.pages) {
        // The start values lie beyond any position on a page, so the first match replaces them. A
        // page without rows keeps 0 and passes.
        double footerTop = 1e9;
        double rowsBottom = 0;
        for (const ReportDrawOp& op : page.ops) {
            if (op.kind != ReportDrawOp::Kind::Text)
                continue;
            if (op.text.startsWith("a long"))
                footerTop = std::min(footerTop, op.rect.top());
            if (op.text.startsWith("Row "))
                rowsBottom = std::max(rowsBottom, op.rect.bottom());
        }
        EXPECT_LE(rowsBottom, footerTop);
    }
}

TEST(ReportEngineTest, BandsTallerThanAPageEnd)
{
    // A band declared taller than any page, with or without content, and headers that fill
    // the page: each prepares in a bounded number of pages.
    for (const double headerHeight : {0.0, 2000.0}) {
        Report report;
        // A header of 2000 units is taller than an A4 page of about 1122, so no room is left for
        // rows. The layout must still move on instead of starting page after page.
        report.pageHeader.height = headerHeight;
        report.pageFooter.height = 30;
        report.pageFooter.addText(QRectF(0, 0, 200, 20), "Page {page}", {.pageNumbers = true});
        int rows = 0;
        report.detail.height = 5000;
        // The text sits at 4800 of 5000 units, so finding it shows that the layout reached the end
        // of the band over several pages.
        const int id = report.detail.addText(QRectF(0, 4800, 100, 20));
        report.detail.addFrame(QRectF(0, 0, 700, 5000));
        report.nextRow = [&] {
            if (++rows > 3)
                return false;
            // The band is shared by all rows, so the text has to be set before true is returned
            // and the row is printed.
            report.detail.setText(id, QString("End %1").arg(rows));
            return true;
        };
        const PreparedReport prepared = PrepareReport(report);
        EXPECT_GE(prepared.pageCount(), 3) << headerHeight;
        // Three rows of 5000 units come to about 14 A4 heights, so 40 leaves ample room and still
        // catches a layout that adds pages without getting further.
        EXPECT_LE(prepared.pageCount(), 40) << headerHeight;
        EXPECT_NE(PageOf(prepared, "End 3"), -1) << headerHeight;
        EXPECT_EQ(PageOf(prepared, QString("Page %1").arg(prepared.pageCount())),
                  prepared.pageCount() - 1);
    }
}

TEST(ReportEngineTest, ARowOfManyLinesGoesOnOverFreshPagesWithoutCuttingALine)
{
    TestListing listing({.rows = 1, .lines = 300});
    const PreparedReport prepared = PrepareReport(listing.report);
    ASSERT_GE(prepared.pageCount(), 5);
    // The row is taller than a page, so it starts on a fresh one.
    EXPECT_EQ(PageOf(prepared, "Line 1"), 1);
    EXPECT_EQ(PageOf(prepared, "Total"), prepared.pageCount() - 1);
    int previousPage = 0;
    const QRectF area = prepared.setup.bandArea();
    for (int line = 1; line <= 300; ++line) {
        const QString text = QString("Line %1").arg(line);
        const int page = PageOf(prepared, text);
        // The page may stay or rise from one line to the next. A lost line gives -1 and fails as
        // well.
        ASSERT_GE(page, previousPage) << line;
        previousPage = page;
        const ReportDrawOp* op = FindText(prepared, text);
        EXPECT_GE(op->rect.top(), area.top()) << line;
        // The footer's height is taken off because the lines must end above it, not just inside
        // the band area.
        EXPECT_LE(op->rect.bottom(), area.bottom() - listing.report.pageFooter.height) << line;
    }
}

TEST(ReportEngineTest, GroupFooterFollowsTheLastRowOfEachGroup)
{
    // Five rows in groups of two leave a last group with one row, which must be closed at the end
    // of the data. Each footer names the row just printed, not the one that opens the next group.
    TestListing listing({.rows = 5, .groupSize = 2});
    const PreparedReport prepared = PrepareReport(listing.report);
    QStringList texts;
    for (const ReportDrawOp& op : prepared.pages[0].ops)
        if (op.text.startsWith("Row") || op.text.startsWith("Group"))
            texts << op.text;
    EXPECT_EQ(texts, QStringList({"Row 1", "Row 2", "Group of Row 2", "Row 3", "Row 4",
                                  "Group of Row 4", "Row 5", "Group of Row 5"}));
}

TEST(ReportEngineTest, TextsStayPlainAndPageFieldsAreOnlyWhereAsked)
{
    Report report;
    report.titleBand.height = 40;
    report.titleBand.addText(QRectF(0, 0, 300, 20), "Fish & <b>Chips</b> {page}");
    // Where page fields are asked for, only these are replaced. The ampersand stays, though Qt
    // widgets would take it for a shortcut mark.
    report.titleBand.addText(QRectF(0, 20, 300, 20), "&Save {page}/{pages}", {.pageNumbers = true});
    const PreparedReport prepared = PrepareReport(report);
    EXPECT_NE(FindText(prepared, "Fish & <b>Chips</b> {page}"), nullptr);
    EXPECT_NE(FindText(prepared, "&Save 1/1"), nullptr);
}

TEST(ReportEngineTest, FontFallsBackWhenThePreferredFamilyIsMissing)
{
    // DejaVu Sans has to be installed where this runs, first as the fallback and then as the
    // preferred family.
    const QString fallback = ResolveReportFontFamily("No Such Family Qx", "DejaVu Sans");
    EXPECT_EQ(fallback, "DejaVu Sans");
    EXPECT_EQ(ResolveReportFontFamily("DejaVu Sans", "Whatever"), "DejaVu Sans");
    // With neither family present some name still comes back, so a report has a font to be
    // measured with.
    EXPECT_FALSE(ResolveReportFontFamily("No Such Family Qx", "Nor This Qx").isEmpty());
}
