#pragma once

#include "ReportEngine.h"

// The test report (TfrmTestReport): one A4 portrait page with the title "Quillmark Test
// Report" in 24 points centred above a picture of 275 by 51 pixels. It proves that a PDF can
// be written to a folder; it prints nothing else.
class TfrmTestReport {
public:
    TfrmTestReport();

    Report qrptTestReport;
};
