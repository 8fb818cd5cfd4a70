/*
 * Previews, prints or opens as PDF the documents of the selected order. The View and Print items
 * pick a document by number, hand its title and flags to the layouts and go on to
 * OutputOrderDocument, which checks the printer, opens the edit guard, fetches the order again and
 * runs the layout. PreviewOrderDocument and PrintOrderDocument enter that path by title and use
 * the flags the layouts already hold. The PDF buttons go to ShowNewestCopy instead, which looks
 * for a stored copy and writes the copies only when none is found and the user agrees.
 */
#include "uOrderDocumentCommands.h"

#include "core/uClasses.h"
#include "core/uEditGuard.h"
#include "core/uPaths.h"
#include "core/uPrinterCheck.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DesktopFiles.h"
#include "reports/uCustomQRPreview.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"
#include "uMain.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

namespace {

enum class TOutput { Preview, Print };

// Document 1 to 3 of the selected order: the quotation's only document, or the order's.
std::optional<TOrderPdfDocument> DocumentOfSelected(const TfrmMainQML& Window, int Document)
{
    const std::vector<TOrderPdfDocument> documents =
        OrderPdfDocuments(*Window.CurrentOrder, Window);
    // Document counts from 1 and the vector from 0. The limit is the size of the list just built,
    // so for a quotation with its single document 1 gives element 0, while 2 and 3 give nothing.
    if (Document < 1 || Document > static_cast<int>(documents.size()))
        return std::nullopt;
    return documents[Document - 1];
}

void RunDocumentItem(TfrmMainQML& Window, int Document, TOutput Output)
{
    // Must come first: DocumentOfSelected dereferences CurrentOrder without a test of its own.
    if (!Window.CheckOrderSelected())
        return;
    const std::optional<TOrderPdfDocument> document = DocumentOfSelected(Window, Document);
    if (!document)
        return;
    // The title and flags go in before the output starts, because OutputOrderDocument itself sets
    // only the order and the copy's file name on the layout.
    Window.OrderDocuments->SetInputs(document->Title, document->PrintPricesAndTotals,
                                     document->PrintInvoiceDate);
    if (Output == TOutput::Preview)
        PreviewOrderDocument(Window, document->Title);
    else
        PrintOrderDocument(Window, document->Title);
}

QString LockAction(const TOrder& Order, TOutput Output)
{
    const QString verb = Output == TOutput::Preview ? "View" : "Print";
    if (Order.Quote)
        return verb + " a Quotation - " + Order.QuoteNumber;
    return verb + " an Order - " + Order.InternalOrderNo;
}

// The name of the copy that a preview or print of the document stands for.
QString CurrentCopyOf(const TfrmMainQML& Window, const TOrder& Order, const QString& Title)
{
    // Only the title reaches this point, so the document's record is looked up again by it; the
    // record supplies the base name and tells whether an older name is accepted.
    const TOrderPdfDocument document = OrderPdfDocumentTitled(Order, Window, Title);
    return CurrentCopyName(PdfFolder, OrderPdfBaseName(Order, document, Window.FileDateFormat),
                           Title, document.AcceptsOlderName);
}

void OutputOrderDocument(TfrmMainQML& Window, const QString& Title, TOutput Output)
{
    // Checked before the guard is opened, so a printer problem ends the command without a lock
    // having been asked for.
    if (Output == TOutput::Print &&
        !CheckDefaultPrinter(Window.DisableDefaultPrinterCheck, &Window))
        return;
    if (!Window.CheckOrderSelected())
        return;
    // The action text reads CurrentOrder, which is why the selection is checked just before. The
    // guard stays in scope to the end of the function, so it covers the preview or the printing.
    TEditGuard guard(Window, {.Action = LockAction(*Window.CurrentOrder, Output)});
    // A reload ends the command even when the lock was granted; the user has to choose the
    // document again from the fresh list.
    if (guard.Reloaded() || !guard.Granted())
        return;
    // The selected node names the order again: the update check may have reloaded the list.
    const TOrder* order = Window.OrderOfCurrentNode();
    if (!order)
        return;
    // Tested on the order fetched after the guard, so the flag is the one in the list as it now
    // stands.
    if (order->OrderCancelled) {
        ShowMessageBox("You cannot Print Customer Orders/Quotations that have been Cancelled.  "
                       "Please restore this Customer Orders/Quotations first by selecting "
                       "'Restore...' from the menu.",
                       &Window);
        return;
    }
    // The printer is set up before the layout runs, so that the pages are laid out for the paper
    // chosen in the dialog. Cancel there ends the command with nothing printed.
    if (Output == TOutput::Print) {
        if (!PrinterSetupDialog1(Window))
            return;
        Window.ApplyPaperSize();
    }
    // Chosen gives a reference to a layout that outlives this call, so the order and the file name
    // are set anew before each Run; otherwise those of the previous document would still be there.
    TOrderDocumentLayout& layout = Window.OrderDocuments->Chosen();
    layout.Order = order;
    layout.PdfFileName = CurrentCopyOf(Window, *order, Title);
    Report* document = layout.Run();
    // The preview takes the report as Run returned it, while printing first prepares its pages and
    // then sends them to the printer set up above.
    if (Output == TOutput::Preview)
        PreviewReport(*document, {.DisableDefaultPrinterCheck = Window.DisableDefaultPrinterCheck},
                      &Window);
    else
        PrintPreparedReport(PrepareReport(*document), Window.SelectedPrinter(), &Window);
}

void OpenPdf(TfrmMainQML& Window, const QString& Path)
{
    if (!DesktopFiles::Open(Path))
        ShowMessageDialog("Unable to start the default PDF Viewer on your system. Please ensure it "
                          "is correctly setup.",
                          miWarning, mbOK, &Window);
}

// The texts of a View PDF button's messages, for an order document or the quotation.
struct TViewPdfTexts {
    QString Cancelled;
    QString WrongKind;  // a copy of this kind cannot be made for the selected record
    QString Offer;      // none found: make one?
    QString NotCreated; // still none after making the copies
};

// Opens the newest copy of the document of the selected order; with none, offers to write
// the copies when the selected record is of the document's kind.
void ShowNewestCopy(TfrmMainQML& Window, bool QuotationDocument, const QString& Title,
                    const TViewPdfTexts& Texts)
{
    if (!Window.CheckOrderSelected())
        return;
    const TOrder& order = *Window.CurrentOrder;
    // Refused before the search, so even a copy that already exists is not opened for a cancelled
    // order.
    if (order.OrderCancelled) {
        ShowMessageBox(Texts.Cancelled, &Window);
        return;
    }
    // The same search runs twice, before the offer and after the copies are written. It signals a
    // miss with the value NoPdfCopyFound, so its result is compared with that before it is used as
    // a path.
    const auto newest = [&] {
        return FindLatestOrderPdf(order, QuotationDocument, Title, Window.FileDateFormat,
                                  PdfFolder);
    };
    QString path = newest();
    if (path != NoPdfCopyFound) {
        OpenPdf(Window, path);
        return;
    }
    // The kind is checked only once the search has failed. A customer order for which a quotation
    // copy is found therefore still opens it; only making a new quotation copy is refused.
    if (order.Quote != QuotationDocument) {
        ShowMessageBox(Texts.WrongKind, &Window);
        return;
    }
    if (ShowMessageDialog(Texts.Offer, miQuestion, mbYesNo, &Window) != mrYes)
        return;
    // Success is judged by searching again, not by a result of the save, so a copy that was not
    // written leads to the NotCreated message.
    Window.SaveOrderPdf(order);
    path = newest();
    if (path != NoPdfCopyFound)
        OpenPdf(Window, path);
    else
        ShowMessageBox(Texts.NotCreated, &Window);
}

} // namespace

void tbiMenuViewOrderClick(TfrmMainQML& Window, int Document)
{
    RunDocumentItem(Window, Document, TOutput::Preview);
}

void tbiMenuPrintOrderClick(TfrmMainQML& Window, int Document)
{
    RunDocumentItem(Window, Document, TOutput::Print);
}

void PreviewOrderDocument(TfrmMainQML& Window, const QString& Title)
{
    OutputOrderDocument(Window, Title, TOutput::Preview);
}

void PrintOrderDocument(TfrmMainQML& Window, const QString& Title)
{
    OutputOrderDocument(Window, Title, TOutput::Print);
}

void btnShowOrderDocumentPDFClick(TfrmMainQML& Window, int Document)
{
    // The titles come from the window and not from the selected order's documents, so the button
    // also has a title while a quotation is selected, and the WrongKind message can name it.
    const QString titles[3] = {Window.CustomerOrderReportTitle1, Window.CustomerOrderReportTitle2,
                               Window.CustomerOrderReportTitle3};
    // Keeps the index below within the three titles; any other number does nothing.
    if (Document < 1 || Document > 3)
        return;
    const QString& t = titles[Document - 1];
    ShowNewestCopy(
        Window, false, t,
        {.Cancelled = "You cannot view the " + t +
                      " PDF for orders that have been Cancelled.  Please restore this order "
                      "first by selecting 'Restore this Order...' from the Orders menu.",
         .WrongKind = TranslateText("PROGRAM_NAME was unable to create a " + t +
                                    " PDF, as you have a Quotation selected.  Please select the "
                                    "appropriate Customer Order to allow you to create a " +
                                    t + " PDF."),
         .Offer = TranslateText("PROGRAM_NAME was unable to locate the " + t +
                                " PDF for this Order.  ") +
                  "\r\n\r\nWould you like to create and view a new " + t + " PDF for this Order?",
         .NotCreated = TranslateText("PROGRAM_NAME was unable to create a " + t +
                                     " PDF for this Order.  Please contact Support if this "
                                     "problem reoccurs.")});
}

void btnShowQuotePDFClick(TfrmMainQML& Window)
{
    ShowNewestCopy(
        Window, true, Window.QuoteRequestReportTitle,
        {.Cancelled = "You cannot view the Quotation PDF for Quotations/Customer Orders that have "
                      "been Cancelled.  Please restore this order first by selecting 'Restore "
                      "this Order...' from the Orders menu.",
         .WrongKind = TranslateText("PROGRAM_NAME was unable to create a Quotation PDF, as you "
                                    "have a Customer Order selected.  Please select the "
                                    "appropriate Quotation to allow you to create a Quotation "
                                    "PDF."),
         .Offer = TranslateText("PROGRAM_NAME was unable to locate a PDF for this Quotation.  ") +
                  "\r\n\r\nWould you like to create and view a new PDF for this Order?",
         .NotCreated = TranslateText("PROGRAM_NAME was unable to create a PDF for this "
                                     "Quotation.  Please contact Support if this problem "
                                     "reoccurs.")});
}

bool PrinterSetupDialog1(TfrmMainQML& Window)
{
    // The dialog works on the window's own printer, so accepted settings stay in it and the print
    // that follows uses them.
    QPrintDialog dialog(&Window.SelectedPrinter(), &Window);
    dialog.setObjectName("PrinterSetupDialog1");
    dialog.setWindowTitle(TranslateText("Print Setup"));
    // setOptions replaces the whole set, so choices not listed here, such as a page range, are not
    // offered.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog only sets the printer up, so its confirmation must not promise a print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
            confirm->setText(TranslateText("OK"));
    return ShowModalForm(&dialog) == QDialog::Accepted;
}

void tbiPrintSetupClick(TfrmMainQML& Window)
{
    // The result is not used: the paper is applied after Cancel as well.
    PrinterSetupDialog1(Window);
    Window.ApplyPaperSize();
}
