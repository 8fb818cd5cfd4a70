#include "uQuickBooksExport.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "uMain.h"
#include "uOrderIif.h"
#include "uSelectedOrderGuard.h"

#include <optional>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file chosen in the save dialog, its name preset from the order's number; nothing when
// the user cancels or declines to replace an existing file.
std::optional<QString> AskIifFile(TfrmMainQML& Window, const TOrder& Order)
{
    QFileDialog dialog(&Window, TranslateText("Export Order to QuickBooks IIF"));
    dialog.setObjectName("sdlgExportQuickBooks");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes from us, so it goes where every message goes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setSizeGripEnabled(true);
    dialog.setNameFilter(TranslateText("QuickBooks IIF (*.iif)"));
    dialog.setDefaultSuffix("iif");
    dialog.selectFile(MakeFileNameSafe(Order.InternalOrderNo) + ".iif");
    if (ShowModalForm(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (fileName.isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(fileName) &&
        ShowMessageDialog(TranslateText("%1 already exists.\n\nDo you want to replace it?")
                              .arg(QFileInfo(fileName).fileName()),
                          miQuestion, mbYesNo, &Window) != mrYes)
        return std::nullopt;
    return fileName;
}

// Writes the whole file or nothing; the reason of a failure, empty on success.
QString WriteWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    QSaveFile file(FileName);
    if (file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size() && file.commit())
        return {};
    return file.errorString();
}

} // namespace

void tbiExportOrderQuickbooksClick(TfrmMainQML& Window)
{
    TSelectedOrderGuard guard(Window, [](const TOrder& Order) {
        return "Export Order to QuickBooks - " + Order.InternalOrderNo;
    });
    // Colleagues are told to look again however the export ends once the lock is held.
    guard.MarkChanged();
    const TOrder* order = guard.Order();
    if (!order)
        return;
    const std::optional<QString> fileName = AskIifFile(Window, *order);
    if (!fileName)
        return;
    const QString failure =
        WriteWholeFile(*fileName, OrderIifFile(*order, IifSeparators(Window.DecimalSeparator)));
    if (!failure.isEmpty()) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to export your Order to %1.")
                               .arg(QDir::toNativeSeparators(*fileName)) +
                           "\n\n" + failure,
                       &Window);
        return;
    }
    ShowMessageBox(TranslateText("Your Order has been exported to QuickBooks IIF Format."),
                   &Window);
}
