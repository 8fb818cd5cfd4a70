#pragma once

#include "ReportPage.h"

#include <QString>

// The plain baseline of the report benchmarks: a prepared report's pages drawn straight onto
// a QPdfWriter (each text at its place in its font, each rule, frame and picture); its
// seconds.
double DrawPagesToPdf(const PreparedReport& Pages, const QString& Path);
