#pragma once

#include <QString>

class TfrmMainQML;

// The documents of the selected order on screen, on paper and in the desktop's PDF viewer.

// The View and Print items of document 1, 2 or 3 (the quotation document for a quotation;
// 2 and 3 are hidden then): set the document's title and flags on both layouts, then preview
// or print it.
void tbiMenuViewOrderClick(TfrmMainQML& Window, int Document);
void tbiMenuPrintOrderClick(TfrmMainQML& Window, int Document);

// The document titled Title of the selected order, in the preview window or on the printer
// chosen in the printer set-up, under the lock "View an Order - " (or "Print a Quotation - "
// ...) and its number, held until the preview closes or the pages are printed. The footer
// and the invoice number are those of the copy the document stands for. Printing needs a
// default printer (unless the check is off); previewing does not. A cancelled order is
// refused with a message.
void PreviewOrderDocument(TfrmMainQML& Window, const QString& Title);
void PrintOrderDocument(TfrmMainQML& Window, const QString& Title);

// The View PDF buttons of documents 1 to 3 and of the quotation: open the newest copy in the
// desktop's viewer; when an order has none, offer to write the copies and open the new one.
void btnShowOrderDocumentPDFClick(TfrmMainQML& Window, int Document);
void btnShowQuotePDFClick(TfrmMainQML& Window);

// "Print Setup...": the printer set-up dialog, then the paper of the documents again.
void tbiPrintSetupClick(TfrmMainQML& Window);
// The printer set-up dialog on the program's printer; true when the user chose OK.
bool PrinterSetupDialog1(TfrmMainQML& Window);
