#include "uTips.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Tips[] = {
    "Press F1 at any time to open the PROGRAM_NAME Help.",
    "Each Customer Order has a Progress Chart: tick off its stages as the work goes on.",
    "A Quotation can be converted into a Customer Order once your customer accepts it.",
    "Use the Sort By menu to choose the order in which your Customer Orders are listed.",
    "Back up your Database regularly from the File menu.  PROGRAM_NAME also makes a copy "
    "automatically each day.",
};
} // namespace

TfrmTips::TfrmTips(TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , lblTip(new QLabel(this))
    , chkShowTips(new QCheckBox("Show Tips at Startup", this))
{
    setObjectName("frmTips");
    setWindowTitle("Tip of the Day");
    lblTip->setObjectName("lblTip");
    lblTip->setWordWrap(true);
    lblTip->setMinimumSize(360, 80);
    chkShowTips->setObjectName("chkShowTips");
    btnNextTip = new QPushButton("Next Tip", this);
    btnNextTip->setObjectName("btnNextTip");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkShowTips);
    buttons->addStretch(1);
    buttons->addWidget(btnNextTip);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTip, 1);
    layout->addLayout(buttons);

    connect(btnNextTip, &QPushButton::clicked, this, [this] { ShowTip(TipIndex_ + 1); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    chkShowTips->setChecked(Settings.ShowTips);
    connect(chkShowTips, &QCheckBox::toggled, this,
            [&Settings](bool Checked) { Settings.ShowTips = Checked; });
    TranslateForm(this);
    ShowTip(0);
}

int TfrmTips::TipCount()
{
    return int(std::size(Tips));
}

void TfrmTips::ShowTip(int Index)
{
    TipIndex_ = ((Index % TipCount()) + TipCount()) % TipCount();
    lblTip->setText(TranslateText(Tips[TipIndex_]));
}
