/*
 * Builds the frameless start window, a fixed-size framed panel with logo and product name in the
 * middle and the version and build texts at the lower right. The constructor does all the work: it
 * makes the labels, nests them in layouts and places the window, but does not show it.
 */
#include "uSplash.h"

#include "catalogue/uCustomerDialog.h"
#include "core/uTranslate.h"
#include "QuillmarkVersion.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int SplashWidth = 376;
constexpr int SplashHeight = 214;
} // namespace

QString VersionText()
{
    return "Version " + QString::fromLatin1(ProgramVersion);
}

QString BuildText()
{
    return "Build " + QString::fromLatin1(ProgramBuild);
}

TfrmSplash::TfrmSplash(QWidget* Owner)
    // A plain window rather than a splash screen, which some desktops keep above the
    // messages that the start may show meanwhile.
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint)
    , imgLogo(new QLabel)
    , lblVersion(new QLabel(VersionText()))
    , lblBuild(new QLabel(BuildText()))
{
    setObjectName("frmSplash");
    // Must precede the centring at the end, which reads the size from rect().
    setFixedSize(SplashWidth, SplashHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName("panSplash");
    panel->setFrameShape(QFrame::Box);
    imgLogo->setObjectName("imgLogo");
    LoadSmallLogo(imgLogo);
    auto* name = new QLabel(TranslateText("PROGRAM_NAME"), panel);
    name->setObjectName("lblProductName");
    QFont font = name->font();
    // Scales with the default font: 9 points become 27.
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    name->setFont(font);
    lblVersion->setObjectName("lblVersion");
    lblBuild->setObjectName("lblBuild");

    auto* title = new QHBoxLayout;
    title->addStretch(1);
    title->addWidget(imgLogo);
    title->addWidget(name);
    title->addStretch(1);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addStretch(1);
    // The labels made without a parent become children of the panel here and below, so Qt deletes
    // them with the window.
    panelLayout->addLayout(title);
    panelLayout->addStretch(1);
    panelLayout->addWidget(lblVersion, 0, Qt::AlignRight);
    panelLayout->addWidget(lblBuild, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    // Without margins the panel's frame runs along the window's edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    // The available area leaves out task bars. For 1920 by 1040 at the origin, (959, 519) less
    // (187, 106) puts the corner at (772, 413).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
