/*
 * Builds a Report whose bands and callbacks follow Options, so a test chooses how much there is to
 * lay out. The constructor sets up the bands and keeps the index of each cell whose text changes.
 * The callbacks then count row_ and subRow_ up and write the current row's texts through those
 * indexes. Starting the report sets the row count back, so one listing can be run more than once.
 */
#pragma once

#include "ReportEngine.h"

#include <QStringList>
#include <vector>

// A synthetic listing: a title, column heads, a detail row per row with its child bands and
// sub-rows, group footers, a summary and a "Page n of m" footer on every page.
class TestListing {
public:
    struct Options {
        int rows = 0;
        int subRows = 0;
        std::vector<double> childHeights{};
        double summaryHeight = 30;
        int lines = 0;     // lines of a growing cell in every row
        int groupSize = 0; // rows of a group; 0 leaves out the group footer
    };

    explicit TestListing(const Options& options)
        : options_(options)
    {
        report.title = "Synthetic listing";
        report.fallbackFontFamily = "Liberation Sans";
        report.titleBand.height = 40;
        report.titleBand.addText(QRectF(0, 0, 400, 30), "Listing", {.font = {.points = 18}});
        report.columnHeader.height = 20;
        report.columnHeader.addText(QRectF(0, 2, 200, 16), "Name", {.font = {.bold = true}});

        report.detail.height = 24;
        rowCell_ = report.detail.addText(QRectF(0, 2, 200, 20));
        linesCell_ =
            report.detail.addText(QRectF(220, 2, 300, 20), {}, {.wordWrap = true, .grows = true});
        for (const double height : options.childHeights) {
            ReportBand child(height);
            const int cell = child.addText(QRectF(0, 0, 200, 18));
            // Writes to the band it is handed, because child itself is moved into the list below.
            // The cell index and height are copied, as the loop's variables are gone when this
            // runs.
            child.beforePrint = [this, cell, height](ReportBand& band) {
                band.setText(cell, QString("Child %1 of %2").arg(row_).arg(height));
            };
            report.detail.children.push_back(std::move(child));
        }
        report.subDetail.height = 18;
        subCell_ = report.subDetail.addText(QRectF(40, 0, 200, 18));
        report.groupFooter.height = 20;
        groupCell_ = report.groupFooter.addText(QRectF(0, 0, 200, 18));
        report.summary.height = options.summaryHeight;
        report.summary.addText(QRectF(0, 4, 200, 20), "Total");
        report.pageFooter.height = 40;
        report.pageFooter.addLine(QPointF(0, 2), QPointF(700, 2));
        report.pageFooter.addText(
            QRectF(400, 20, 300, 18), "Page {page} of {pages}",
            {.font = {.points = 8}, .align = ReportAlign::Right, .pageNumbers = true});

        report.onStart = [this] {
            row_ = 0;
        };
        // Counts before it writes, so rows are numbered from 1 and row_ stays on the last row once
        // the rows have run out.
        report.nextRow = [this] {
            if (row_ >= options_.rows)
                return false;
            ++row_;
            // Without this only the first row would get sub-rows, as the count would already be at
            // its limit for the next.
            subRow_ = 0;
            report.detail.setText(rowCell_, QString("Row %1").arg(row_));
            QStringList lines;
            for (int i = 1; i <= options_.lines; ++i)
                lines << QString("Line %1").arg(i);
            report.detail.setText(linesCell_, lines.join("\n"));
            return true;
        };
        report.nextSubRow = [this] {
            if (subRow_ >= options_.subRows)
                return false;
            ++subRow_;
            report.subDetail.setText(subCell_, QString("Sub %1.%2").arg(row_).arg(subRow_));
            return true;
        };
        // Without a group size the callback stays unset, which also keeps the remainder below from
        // dividing by 0.
        if (options.groupSize > 0) {
            // Judges the row fetched last: with groups of 3 in 7 rows it is true at rows 3, 6 and
            // 7, the last group being short. The footer's text is renewed at every call, whether
            // or not the group ends.
            report.groupEnds = [this] {
                report.groupFooter.setText(groupCell_, QString("Group of Row %1").arg(row_));
                return row_ % options_.groupSize == 0 || row_ == options_.rows;
            };
        }
    }
    // The callbacks hold this, so those of a copy would go on counting in the original and writing
    // to its bands.
    TestListing(const TestListing&) = delete;
    TestListing& operator=(const TestListing&) = delete;

    Report report;

private:
    // A copy of its own, since the callbacks read it after the constructor's argument may be gone.
    Options options_;
    int row_ = 0;
    int subRow_ = 0;
    int rowCell_ = 0;
    int linesCell_ = 0;
    int subCell_ = 0;
    int groupCell_ = 0;
};
