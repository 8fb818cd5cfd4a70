#include "uQuickBooksExport.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uFileDialogs.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "TextFile.h"
#include "uMain.h"
#include "uOrderIif.h"
#include "uSelectedOrderGuard.h"

#include <optional>
#include <QDir>
#include <QFileDialog>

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
    const std::optional<QString> fileName =
        AskFileName(dialog, {.Kind = TFileKind::QuickBooksExport,
                             .FileName = MakeFileNameSafe(Order.InternalOrderNo) + ".iif"});
    if (!fileName || !ConfirmReplaceFile(*fileName, &Window))
        return std::nullopt;
    return fileName;
}

} // namespace

void tbiExportOrderQuickbooksClick(TfrmMainQML& Window)
{
    TSelectedOrderGuard guard(
        Window,
        [](const TOrder& Order) { return "Export Order to QuickBooks - " + Order.InternalOrderNo; },
        {}, TSelectedOrderUse::Read);
    // Colleagues are told to look again however the export ends once the lock is held.
    guard.MarkChanged();
    const TOrder* order = guard.Order();
    if (!order)
        return;
    const std::optional<QString> fileName = AskIifFile(Window, *order);
    if (!fileName)
        return;
    QString failure;
    if (!WriteWholeFile(*fileName, OrderIifFile(*order, IifSeparators(Window.DecimalSeparator)),
                        &failure)) {
        ShowMessageBox(TranslateText("PROGRAM_NAME was unable to export your Order to %1.")
                               .arg(QDir::toNativeSeparators(*fileName)) +
                           "\n\n" + failure,
                       &Window);
        return;
    }
    ShowMessageBox(TranslateText("Your Order has been exported to QuickBooks IIF Format."),
                   &Window);
}
