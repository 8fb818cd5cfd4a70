#pragma once

#include <memory>
#include <QString>
#include <vector>

class QWidget;
class TOrder;
class TOrderDocumentLayout;
class TOrderDocuments;
struct TOrderPdfDocument;
struct TSettings;

// What the user is told of a copy at Path that could not be written, or is missing or too
// small to be whole: Reason, why it could not be written, else its size or "File not Found".
QString PdfCopyFailureText(const QString& Path, const QString& Reason = {});

// Renders Document of Order with Layout into the PDF file Path (its inputs all set from
// Document). Empty when the export wrote the file and it is large enough to be a whole
// document; else the message that tells the user so, with why it could not be written or
// the file's size (a file left from before never passes for the copy).
QString WriteOrderPdfCopy(TOrderDocumentLayout& Layout, const TOrder& Order,
                          const TOrderPdfDocument& Document, const QString& Path);

// Writes a fresh numbered PDF copy of every document of Order (its totals computed) into
// PdfFolder, after moving the copies there of the same documents into its "Archive/"
// folder. Nothing is written while AutoSaveOrderPDF is off (true then). False, after its
// message, when a folder cannot be made; a copy that cannot be written is told and the
// other documents are still written (true). Leaves the layouts' inputs as the last document
// set them; the order is not kept.
bool SaveOrderPdf(const TSettings& Settings, TOrderDocuments& Documents, const TOrder& Order,
                  QWidget* Owner = nullptr);

// "Archive old Quotation and Customer Order PDFs...": keeps the newest copy of each document
// of the loaded Orders in PdfFolder and moves every other file there into "Archive/", except
// the program's own files when PdfFolder is also the data or database folder. Tells the
// user when done or why it stopped.
void ArchiveOrderPdfs(const TSettings& Settings, const std::vector<std::unique_ptr<TOrder>>& Orders,
                      QWidget* Owner = nullptr);
