/*
 * Builds a fixed-size notice window that stays on top, shows one plain text and closes with a
 * modal result. The constructor lays out the controls, connects the signals and translates the
 * captions; the caller then sets the text and may start the timer. A timeout goes through the OK
 * button, so closing by itself and closing by hand both end with mrOK.
 */
#include "uTarnwellShowForm.h"

#include "ModalHost.h"
#include "uTarnwellShow.h"
#include "uTranslate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

TfrmTarnwellShow* frmTarnwellShow = nullptr;

TfrmTarnwellShow::TfrmTarnwellShow(QWidget* Owner)
    : QDialog(Owner,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , imgLogo(new QLabel(this))
    , lblText(new QLabel(this))
    , btnHelp(new QPushButton("&Help"))
    , btnYes(new QPushButton("Yes"))
    , btnOK(new QPushButton("OK"))
    , tmrAutoClose(new QTimer(this))
{
    setObjectName("frmTarnwellShow");
    setWindowTitle(TranslateText("PROGRAM_NAME"));
    setFixedSize(514, 399);
    PaintFormWhite(this);

    auto* topPanel = new QWidget(this);
    topPanel->setGeometry(0, 0, 514, 57);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setParent(topPanel);
    imgLogo->setGeometry(8, 4, 48, 48);

    lblText->setObjectName("lblText");
    lblText->setGeometry(16, 72, 481, 273);
    lblText->setWordWrap(true);
    lblText->setTextFormat(Qt::PlainText);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont textFont("Tahoma");
    textFont.setPixelSize(15);
    lblText->setFont(textFont);

    auto* bottomPanel = new QWidget(this);
    bottomPanel->setGeometry(0, 399 - 39, 514, 39);
    auto* buttons = new QHBoxLayout(bottomPanel);
    buttons->setContentsMargins(8, 4, 8, 4);
    btnHelp->setObjectName("btnHelp");
    btnYes->setObjectName("btnYes");
    btnOK->setObjectName("btnOK");
    btnYes->hide();
    btnOK->setDefault(true);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnOK);

    tmrAutoClose->setObjectName("tmrAutoClose");
    tmrAutoClose->setSingleShot(true);

    connect(btnOK, &QPushButton::clicked, this, &TfrmTarnwellShow::btnOKClick);
    connect(btnYes, &QPushButton::clicked, this, &TfrmTarnwellShow::btnYesClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmTarnwellShow::btnHelpClick);
    connect(tmrAutoClose, &QTimer::timeout, this, &TfrmTarnwellShow::tmrAutoCloseTimer);
    // Runs last, when the captions are in place. lblText is still empty here, so the text given to
    // SetText later stays untranslated.
    TranslateForm(this);
}

void TfrmTarnwellShow::SetText(const QString& Text)
{
    lblText->setText(Text);
    setProperty(ModalHost::MessageTextProperty, Text);
}

void TfrmTarnwellShow::StartAutoClose(int Interval)
{
    // A second positive interval restarts the countdown; 0 or less does not stop a timer already
    // running.
    if (Interval > 0)
        tmrAutoClose->start(Interval);
}

void TfrmTarnwellShow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmTarnwellShow::FormShow()
{
    const QPixmap logo(":/pictures/logo_small.png");
    // Without the picture the label simply stays empty.
    if (!logo.isNull())
        imgLogo->setPixmap(logo);
}

void TfrmTarnwellShow::btnOKClick()
{
    // Stopped before closing, so that a pending timeout cannot click OK on a window already
    // closed.
    tmrAutoClose->stop();
    done(mrOK);
}

void TfrmTarnwellShow::btnYesClick()
{
    tmrAutoClose->stop();
    done(mrYes);
}

void TfrmTarnwellShow::tmrAutoCloseTimer()
{
    // click() does nothing on a disabled button, so disabling OK would also hold off the
    // self-closing.
    btnOK->click();
}

void TfrmTarnwellShow::btnHelpClick()
{
    ShowHelpFile(this);
}
