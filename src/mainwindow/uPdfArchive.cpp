/*
 * Tidies the PDF folder by moving superseded copies of order documents into an archive folder
 * below it. The folder is listed once, and each document name of each order is matched against
 * that list.
 */
#include "uPdfArchive.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "reports/uOrderPdf.h"

#include <QDir>
#include <QFileInfo>

void ArchiveOrderPdfCopies(const TSettings& Settings, const TOrderList& Orders,
                           const QString& FileDateFormat)
{
    if (Orders.empty() || !QFileInfo(PdfFolder).isDir())
        return;
    // The names are simply joined, so PdfFolder has to end with a separator.
    const QString archive = PdfFolder + "Archive/";
    const QStringList files = QDir(PdfFolder).entryList({"*.pdf", "*.PDF"}, QDir::Files);
    const QString orderTitles[3] = {Settings.CustomerOrderReportTitle1,
                                    Settings.CustomerOrderReportTitle2,
                                    Settings.CustomerOrderReportTitle3};
    const auto archiveOlderCopies = [&](const QString& BaseName) {
        const TPdfCopies copies = FindOrderPdfCopies(files, BaseName);
        // The archive folder is made only once there is something to move; mkpath also succeeds
        // when it exists already.
        if (copies.Older.isEmpty() || !QDir().mkpath(archive))
            return;
        for (const QString& name : copies.Older) {
            // A copy already in the archive under that name is left as it is.
            if (!QFileInfo::exists(archive + name))
                MoveFileTo(PdfFolder + name, archive + name);
        }
    };
    for (const auto& order : Orders) {
        if (!order)
            continue;
        // If two titles are equal, the same older copies are found twice in the list; those
        // already moved are then skipped because the archive holds them.
        for (const QString& title : orderTitles)
            archiveOlderCopies(OrderPdfBaseName(*order, false, title, FileDateFormat));
        if (!order->QuoteNumber.isEmpty())
            archiveOlderCopies(
                OrderPdfBaseName(*order, true, Settings.QuoteRequestReportTitle, FileDateFormat));
    }
}
