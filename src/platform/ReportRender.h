#pragma once

#include "ReportPage.h"

#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// Draws page `index` (0-based) of a prepared report scaled into target, a rectangle in the
// painter's coordinates; the page's aspect is the target's business. The one function
// behind the preview widget, the printer and the PDF writer.
void RenderReportPage(QPainter& painter, const PreparedReport& report, int index,
                      const QRectF& target);

// Prints pages first to last (1-based, inclusive; clamped to the report) on a printer or a
// PDF writer, each on a page of the report's paper with no margins of the device's own; a
// printer printing to a PDF file leaves it with its character maps corrected (PdfTextMaps).
// Returns why it could not, empty on success. Never asks for a printer of its own.
QString PrintReportPages(const PreparedReport& report, QPagedPaintDevice& device, int first = 1,
                         int last = -1);
