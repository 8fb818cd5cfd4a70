#include "core/uClasses.h"
#include "core/uOrderSession.h"
#include "core/uStateCharts.h"
#include "uMain.h"
#include "uStageTicking.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// The charts' messages belong to the window, and it sends their stages' e-mails.
class TMainChartHost : public TStateChartHost {
public:
    explicit TMainChartHost(TfrmMainQML& Window)
        : Window_(Window)
    {
    }
    QWidget* MessageOwner() const override { return &Window_; }
    int SendStageEmail(TGraphicalState& Stage, bool IsFirstStage, const QString& StageText) override
    {
        return Window_.SendStageEmail(Stage, IsFirstStage, StageText);
    }

private:
    TfrmMainQML& Window_;
};
} // namespace

void TfrmMainQML::InstallChartHost()
{
    ChartHost_ = std::make_unique<TMainChartHost>(*this);
    SetStateChartHost(ChartHost_.get());
}

bool TfrmMainQML::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != imgOrderProgress)
        return QMainWindow::eventFilter(Watched, Event);
    if (Event->type() == QEvent::MouseButtonPress)
        return imgOrderProgressMouseDown();
    if (Event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(Event)->position().toPoint();
        imgOrderProgressMouseMove(at.x(), at.y());
        return false;
    }
    if (Event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The picture sits at the label's top left, so label points are chart points.
        const QPoint at = mouse->position().toPoint();
        imgOrderProgressDblClick(at.x(), at.y());
        return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

bool TfrmMainQML::imgOrderProgressMouseDown()
{
    return CurrentOrder && RefuseStageChange(*CurrentOrder, this);
}

void TfrmMainQML::imgOrderProgressMouseMove(int X, int Y)
{
    if (!OrderChart || !OrderProgressImage_ || OrderChart->Canvas != OrderProgressImage_.get())
        return;
    // The chart redraws the box the pointer entered or left on its canvas; the picture
    // shows the canvas only when it is handed over again.
    if (OrderChart->HoverStage(X, Y) != 0)
        imgOrderProgress->setPixmap(QPixmap::fromImage(*OrderProgressImage_));
}

void TfrmMainQML::imgOrderProgressDblClick(int X, int Y)
{
    if (!CurrentOrder || OrderChart != CurrentOrder->Chart.get())
        return;
    TOrder& order = *CurrentOrder;
    // The press that began the double click has told the user already.
    if (order.OrderCancelled || order.OrderOnHold)
        return;
    // The status is written by the tick's default, which tells of a failure only once the
    // tick's transaction has rolled back.
    // The node's update shows the selected order's panes again.
    TStageTickingHooks hooks;
    hooks.OrderChanged = [this](TOrder& Changed) {
        Session->AnnounceOrderChanged(Changed, {.Figures = true});
    };
    hooks.MessageOwner = this;
    TickOrderStage(order, *this, X, Y, hooks);
    // The update check inside the tick may have reloaded the list: draw what is selected now.
    DrawOrderChart();
}
