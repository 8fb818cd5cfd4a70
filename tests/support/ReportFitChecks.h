#pragma once

#include "ReportPage.h"

#include <QString>
#include <QStringList>

// Checks that a prepared report shows its texts whole.

// A text op's text as a reader copies it: without the marks that set a user's text off as a
// direction run of its own.
QString DrawnText(const ReportDrawOp& Op);
// Text repeated to the given length: the longest a window of the program takes.
QString RepeatedTo(const QString& Text, int Length);
// Where a text op's baseline lies: a text drawn smaller keeps the baseline of its line.
double Baseline(const PreparedReport& Prepared, const ReportDrawOp& Op);
// Whether Text is drawn whole: on one line, or on lines that follow one another in its column
// and font.
bool DrawnWhole(const PreparedReport& Prepared, const QString& Text);
// Nothing cut at its box, no text drawn over another, nothing under 7 points but the amounts
// kept on one line (test failures).
void ExpectNothingCutOrCovered(const PreparedReport& Prepared, const QStringList& Amounts = {});
