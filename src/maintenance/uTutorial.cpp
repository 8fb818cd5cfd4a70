#include "uTutorial.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTutorial::TfrmTutorial(TSettings& Settings, QWidget* Owner)
    : QDialog(Owner)
    , lblTutorial(new QLabel(this))
    , chkShowTutorial(new QCheckBox("Show this Tutorial at Startup", this))
{
    setObjectName("frmTutorial");
    setWindowTitle("PROGRAM_NAME Tutorial");
    lblTutorial->setObjectName("lblTutorial");
    lblTutorial->setWordWrap(true);
    lblTutorial->setMinimumWidth(420);
    lblTutorial->setText(
        "Welcome to PROGRAM_NAME.\n\n"
        "PROGRAM_NAME keeps track of your Customer Orders and Quotations from the moment they "
        "are entered until they are completed.  Your orders are listed on the left of the main "
        "window; the menus above hold every command.\n\n"
        "The PROGRAM_NAME Help on the Help menu explains each command in detail.");
    chkShowTutorial->setObjectName("chkShowTutorial");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkShowTutorial);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTutorial, 1);
    layout->addLayout(buttons);

    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOK); });
    chkShowTutorial->setChecked(Settings.ShowTutorial);
    connect(chkShowTutorial, &QCheckBox::toggled, this,
            [&Settings](bool Checked) { Settings.ShowTutorial = Checked; });
    TranslateForm(this);
}
