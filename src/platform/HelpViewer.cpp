#include "HelpViewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace HelpViewer {
namespace {
QPointer<QWidget>& OpenWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

bool Show(const QString& pagePath)
{
    const QFileInfo page(pagePath);
    if (!page.isFile() || !page.isReadable())
        return false;
    CloseAll();
    auto* window = new QWidget(nullptr, Qt::Window);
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
    window->resize(760, 600);
    window->show();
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
