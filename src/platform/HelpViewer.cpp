#include "HelpViewer.h"

#include <algorithm>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace HelpViewer {
namespace {
constexpr QSize PreferredSize(760, 600);

QPointer<QWidget>& OpenWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The help is read beside the dialog that asked for it: the window is that dialog's
// transient, so the dialog's modality does not block it and the window manager stacks it
// with the dialog. It is not the dialog's child: it stays open when the dialog closes.
class THelpWindow : public QWidget {
public:
    THelpWindow()
        : QWidget(nullptr, Qt::Dialog)
    {
    }

    // Made before it shows, so the window manager maps it as the owner's transient at once.
    void KeepAbove(const QWidget* Owner)
    {
        create();
        if (Owner && Owner->window()->windowHandle())
            windowHandle()->setTransientParent(Owner->window()->windowHandle());
    }

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowBlocked && OwnerClosed())
            FollowModalWindow();
        return QWidget::event(Event);
    }

private:
    bool OwnerClosed() const
    {
        const QWindow* owner = windowHandle()->transientParent();
        return !owner || !owner->isVisible();
    }

    // The modal window that took its closed owner's place (a wizard's next step) takes the
    // help over. The window manager reads a window's owner when it is shown.
    void FollowModalWindow()
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal)
            return;
        windowHandle()->setTransientParent(modal);
        QMetaObject::invokeMethod(
            this,
            [this] {
                hide();
                show();
            },
            Qt::QueuedConnection);
    }
};

// The frame the window manager puts round a window, as it put one round Owner's window.
QMargins FrameOf(const QWidget* Owner)
{
    if (!Owner)
        return {};
    const QRect inner = Owner->window()->geometry();
    const QRect outer = Owner->window()->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Centred on Owner's window, else on the screen, and whole within the screen's free area.
void Place(QWidget& Window, const QWidget* Owner)
{
    const QScreen* screen = Owner ? Owner->window()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = FrameOf(Owner);
    const QSize room = available.size().shrunkBy(frame);
    Window.resize(PreferredSize.boundedTo(room));
    QRect outer = QRect(QPoint(), Window.size()).marginsAdded(frame);
    outer.moveCenter(Owner ? Owner->window()->frameGeometry().center() : available.center());
    outer.moveLeft(
        std::clamp(outer.left(), available.left(), available.right() - outer.width() + 1));
    outer.moveTop(
        std::clamp(outer.top(), available.top(), available.bottom() - outer.height() + 1));
    Window.move(outer.topLeft());
}
} // namespace

bool Show(const QString& pagePath, const QWidget* Owner)
{
    const QFileInfo page(pagePath);
    if (!page.isFile() || !page.isReadable())
        return false;
    CloseAll();
    auto* window = new THelpWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("HelpViewer");
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("HelpBrowser");
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                     [window, browser] { window->setWindowTitle(browser->documentTitle()); });
    window->setWindowTitle(browser->documentTitle());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    Place(*window, Owner);
    window->KeepAbove(Owner);
    window->show();
    window->raise();
    window->activateWindow();
    OpenWindow() = window;
    return true;
}

void CloseAll()
{
    delete OpenWindow().data();
    OpenWindow() = nullptr;
}

QWidget* Window()
{
    return OpenWindow();
}

} // namespace HelpViewer
