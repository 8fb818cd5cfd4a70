#pragma once

#include "ReportPage.h"

#include <functional>
#include <QString>

namespace benchmark {
class State;
}

// The plain baseline of the report benchmarks: a prepared report's pages drawn straight onto
// a QPdfWriter (each text at its place in its font, each rule, frame and picture); its
// seconds.
double DrawPagesToPdf(const PreparedReport& Pages, const QString& Path);

// Runs RunEngine (which prepares its report into the pages it is given, writes it to the path
// and returns its seconds, or a negative number when it could not write) beside the plain
// baseline drawing the same pages, both warmed up once, and reports pages, engine_ms,
// plain_ms and ratio.
void CompareWithPlainPdf(benchmark::State& State, const QString& Folder,
                         const std::function<double(const QString&, PreparedReport*)>& RunEngine);
