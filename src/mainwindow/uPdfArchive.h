#pragma once

#include <memory>
#include <QString>
#include <vector>

class TOrder;
struct TSettings;

// Moves the older PDF copies of the documents of Orders (each order's three documents and,
// with a quotation number, its quotation) in PdfFolder into PdfFolder's "Archive" folder,
// keeping the newest copy of each. The names are those OrderPdfBaseName gives with the
// document titles of Settings and FileDateFormat. Quiet: a copy that cannot be moved stays,
// and one whose name the archive holds already is left as it is.
void ArchiveOrderPdfCopies(const TSettings& Settings,
                           const std::vector<std::unique_ptr<TOrder>>& Orders,
                           const QString& FileDateFormat);
