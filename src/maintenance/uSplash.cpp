#include "uSplash.h"

#include "core/uTranslate.h"
#include "QuillmarkVersion.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int SplashWidth = 376;
constexpr int SplashHeight = 214;
} // namespace

TfrmSplash::TfrmSplash(QWidget* Owner)
    // A plain window rather than a splash screen, which some desktops keep above the
    // messages that the start may show meanwhile.
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint)
    , lblVersion(new QLabel("Version " + QString::fromLatin1(ProgramVersion)))
    , lblBuild(new QLabel("Build " + QString::fromLatin1(ProgramBuild)))
{
    setObjectName("frmSplash");
    setFixedSize(SplashWidth, SplashHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName("panSplash");
    panel->setFrameShape(QFrame::Box);
    auto* logo = new QLabel(TranslateText("PROGRAM_NAME"), panel);
    logo->setObjectName("imgLogo");
    QFont font = logo->font();
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    logo->setFont(font);
    lblVersion->setObjectName("lblVersion");
    lblBuild->setObjectName("lblBuild");

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addStretch(1);
    panelLayout->addWidget(logo, 0, Qt::AlignCenter);
    panelLayout->addStretch(1);
    panelLayout->addWidget(lblVersion, 0, Qt::AlignRight);
    panelLayout->addWidget(lblBuild, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
