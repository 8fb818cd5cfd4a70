#pragma once

#include "DateTimeUtils.h"

#include <QString>
#include <QStringList>
#include <vector>

class TOrder;
struct TSettings;

// The PDF copies of an order's documents in the PDF folder, and the rules that number them.
//
// Names: base "-" title "-" N ".pdf", N counting from 1 in decimal. The base is number "-"
// date "-" company; every part is made safe for a file name (MakeFileNameSafe). The older
// name, still recognised for the quotation and order document 1, is base "-" N ".pdf".
// A name longer than 248 bytes has its company cut after a whole character until it fits,
// leaving room for the temporary name it is written under (7 bytes more, within the 255 of
// a file name); so a copy's name depends on how many digits its number has. Copies saved
// while a name could take the whole 255 bytes are still found.

// One document of an order, with the inputs it sets on the layout.
struct TOrderPdfDocument {
    QString Title;
    bool PrintPricesAndTotals = false;
    bool PrintInvoiceDate = false;
    // Numbered by the quotation's number and date, not the order's.
    bool QuotationDocument = false;
    // The quotation and order document 1 also answer to the older name.
    bool AcceptsOlderName = false;
};

// The quotation document: the one document of a quotation, whose copies an order made from
// it keeps showing.
TOrderPdfDocument QuotationPdfDocument(const TSettings& Settings);
// A quotation's one document, or an order's three, in that order.
std::vector<TOrderPdfDocument> OrderPdfDocuments(const TOrder& Order, const TSettings& Settings);
// The document of Order whose title is Title: one of OrderPdfDocuments, else a document of
// that title with the first document's other values.
TOrderPdfDocument OrderPdfDocumentTitled(const TOrder& Order, const TSettings& Settings,
                                         const QString& Title);

// The base name (no folder) from a number, a date and the company.
QString OrderPdfBaseName(const QString& Number, TDateTime Date, const QString& CompanyName,
                         const QString& FileDateFormat);
// The base name of a document as the saver names it: the quotation document by the
// quotation's number and date, the order documents by the internal order number and
// creation date.
QString OrderPdfBaseName(const TOrder& Order, const TOrderPdfDocument& Document,
                         const QString& FileDateFormat);
QString OrderPdfCopyName(const QString& BaseName, const QString& Title, int Number);
// What copy Number's name starts with, up to its number, as a save writes it and then, when
// a long company makes it differ, as a copy saved while a name could take the whole 255
// bytes; the same for every number of as many digits.
QStringList OrderPdfCopyPrefixes(const QString& BaseName, const QString& Title, int Number);
QString OlderOrderPdfCopyName(const QString& BaseName, int Number);

// The save rule: the number of a new copy, given the lower-cased names of the PDF files of
// the archive folder: 1 unless the archive holds copy 1, else the smallest number from 2 up
// that it does not hold.
int NewCopyNumber(const QStringList& ArchiveNamesLower, const QString& BaseName,
                  const QString& Title);
// The current-copy rule: the name (no folder) of the copy a preview or print of the document
// stands for, from the files of Folder: the highest copy from 1 to 999; else, for a document
// that accepts it, the last of the unbroken run of older names from 1; else copy 1.
QString CurrentCopyName(const QString& Folder, const QString& BaseName, const QString& Title,
                        bool AcceptsOlderName);

// The PDF files of a folder as they are written there, listed once so that several lookups
// (the summary's four documents) read the folder once. Links and folders are not copies.
struct TPdfFolderListing {
    QString Folder; // ends with "/"
    QStringList Names;
};
// Empty when the folder does not exist.
TPdfFolderListing ListPdfFolder(const QString& Folder);

// Adds the lower-cased names of the ".pdf" files (any letter case, no links, no folders) of
// Folder to List; returns how many. 0 when the folder does not exist.
int ListPdfFiles(const QString& Folder, QStringList& List);

// What FindLatestOrderPdf gives, and the summary shows, when a document has no copy.
inline constexpr char NoPdfCopyFound[] = "None Found";

// The newest-copy rule: the full path, as the name is written in the folder, of the highest
// copy from 1 to 999 of the document titled Title of Order, letter case ignored; "None Found"
// when there is none. The order documents are numbered by the internal order number and the
// creation date (the customer order date when Order is a quotation, as a converted quotation
// keeps it), the quotation document by the quotation number and date. An empty Title finds
// the copies saved under it (base "--" N ".pdf"), else the names without a title
// (base "-" N ".pdf").
QString FindLatestOrderPdf(const TOrder& Order, bool QuotationDocument, const QString& Title,
                           const QString& FileDateFormat, const TPdfFolderListing& Listing);
// The same on the folder as it is now.
QString FindLatestOrderPdf(const TOrder& Order, bool QuotationDocument, const QString& Title,
                           const QString& FileDateFormat, const QString& Folder);
