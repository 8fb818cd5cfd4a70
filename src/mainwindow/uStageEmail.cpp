/*
 * Runs the e-mail window for a stage of an order's chart and refreshes the mail views afterwards.
 * The free function gets what it needs through TStageEmailHost; the main window's method picks the
 * order and fills in that host.
 */
#include "uStageEmail.h"

#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "reports/uEmailDisplay.h"
#include "uMain.h"

// Gives mrCancel when the account check fails, mrYes when the window closes with mrYes, and mrNo
// otherwise, including when no window could be created.
int SendStageEmail(const TStageEmailHost& Host, TOrder& Order, TGraphicalState& Stage,
                   bool TickFirstDocument, const QString& StageText)
{
    if (!CheckEmailAccount(Host.AccountMenu))
        return mrCancel;
    QDialog* created = CreateFormReported([&]() -> QDialog* {
        return new TfrmEmailDisplay({Host.Settings, Host.AccountMenu, Host.Documents}, Order,
                                    Host.Owner);
    });
    int result = mrNo;
    if (auto* window = static_cast<TfrmEmailDisplay*>(created)) {
        window->QuotationMode = Order.Quote;
        window->PrepareOrderEmail(StageText, Stage, TickFirstDocument);
        QDialog* shown = window;
        result = ShowModalAndFreeForm(shown) == mrYes ? mrYes : mrNo;
    }
    // Not tied to the result: the views are refreshed after mrNo as well.
    if (Host.RefreshMailViews)
        Host.RefreshMailViews();
    return result;
}

int TfrmMainQML::SendStageEmail(TGraphicalState& Stage, bool IsFirstStage, const QString& StageText)
{
    // The mail is about the order whose chart holds the stage.
    TOrder* order = Stage.Chart && Stage.Chart->Owner ? Stage.Chart->Owner : CurrentOrder;
    if (!order || !OrderDocuments)
        return mrCancel;
    const TStageEmailHost host{.Settings = *this,
                               .AccountMenu = EmailAccountMenu(),
                               .Documents = *OrderDocuments,
                               .Owner = this,
                               .RefreshMailViews = [this] {
                                   // The window's current order may be another than the mail's, so
                                   // its own memos and log are reloaded, and only if there is one.
                                   if (CurrentOrder) {
                                       LoadOrderMemos(CurrentOrder->OrderID);
                                       FillOrderEmailLog(*CurrentOrder);
                                   }
                                   FillAllEmailLog();
                               }};
    // The leading :: is needed because the method's name hides the free function.
    return ::SendStageEmail(host, *order, Stage, IsFirstStage, StageText);
}
