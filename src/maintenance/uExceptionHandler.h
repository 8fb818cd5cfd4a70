#pragma once

#include <QString>

// The problem report: tells the user about an error that reached the event loop (or
// broke the start), with its text.
void ShowProblemReport(const QString& ErrorText);
