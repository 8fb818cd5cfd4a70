#pragma once

#include <QString>
#include <QStringList>

class TOrder;

// The names of the PDF copies of an order's documents in PdfFolder:
//   BaseName + N + ".pdf", N counting from 1, where BaseName is
//   number "-" date "-" company "-" document title "-"
// each part made safe for a file name. An order's documents use its internal order number
// and creation date, the quotation document the quotation number and date.
QString OrderPdfBaseName(const TOrder& Order, bool Quotation, const QString& DocumentTitle,
                         const QString& FileDateFormat);

// The copies of one document among FileNames (names without a folder).
struct TPdfCopies {
    QString Newest; // the copy with the highest N, empty when there is none
    int NewestNumber = 0;
    QStringList Older; // every other copy
};

// Only names of the exact form BaseName + N + ".pdf" (N from 1 to 999, the extension in
// any letter case) count; a name that merely begins with BaseName is another document's.
TPdfCopies FindOrderPdfCopies(const QStringList& FileNames, const QString& BaseName);
