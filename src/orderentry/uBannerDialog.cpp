/*
 * Builds the common frame of a small order dialog: the constructor creates the widgets as children
 * of the dialog and hands them to LayOutRecordDialog to be arranged. Body is still empty then, so
 * a derived constructor fills it afterwards.
 */
#include "uBannerDialog.h"

#include "catalogue/uCustomerDialog.h"
#include "catalogue/uReferenceDialog.h"
#include "core/uTarnwellShow.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TBannerDialog::TBannerDialog(QWidget* Owner, const char* Name, const char* Caption,
                             const char* FinishName)
    : QDialog(Owner, Qt::Tool)
    , lblFormCaption(new QLabel(this))
    , imgLogo(new QLabel(this))
    , btnHelp(new QPushButton("&Help", this))
    , btnCancel(new QPushButton("Cancel", this))
    , Body(new QVBoxLayout)
    , FinishButton(new QPushButton("Finish", this))
{
    setObjectName(Name);
    setWindowTitle(Caption);
    PaintFormWhite(this);
    lblFormCaption->setObjectName("lblFormCaption");
    // Some captions carry an order's number.
    lblFormCaption->setTextFormat(Qt::PlainText);
    lblFormCaption->setWordWrap(true);
    imgLogo->setObjectName("imgLogo");
    btnHelp->setObjectName("btnHelp");
    btnCancel->setObjectName("btnCancel");
    FinishButton->setObjectName(FinishName);

    auto* body = new QWidget(this);
    body->setLayout(Body);
    Body->setContentsMargins(0, 0, 0, 0);
    LayOutRecordDialog(this, lblFormCaption, imgLogo, body, btnHelp, btnCancel, FinishButton);
    // Push buttons in a dialog are auto-default, so without this Enter could press Help or Cancel
    // instead of the intended button.
    btnHelp->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TBannerDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpFile(this); });
}

void TBannerDialog::reject()
{
    // QDialog::reject would finish with 0, so the result is given explicitly.
    done(mrCancel);
}

void TBannerDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous events come from the window system, such as a restore after minimising, and do
    // not reload the logo.
    if (!Event->spontaneous())
        LoadSmallLogo(imgLogo);
}
