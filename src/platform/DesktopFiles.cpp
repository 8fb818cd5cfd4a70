/*
 * Passes files and addresses to the desktop, unless a replacement opener is set, which both
 * opening functions ask first.
 */
#include "DesktopFiles.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// Created on first use and empty until set, which means the desktop is used.
std::function<bool(const QString&)>& OpenerForTesting()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

namespace DesktopFiles {

bool Open(const QString& Path)
{
    if (OpenerForTesting())
        return OpenerForTesting()(Path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

bool OpenUrl(const QUrl& Url)
{
    const QString scheme = Url.scheme().toLower();
    if (!Url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto"))
        return false;
    if (OpenerForTesting())
        return OpenerForTesting()(Url.toString(QUrl::FullyEncoded));
    return QDesktopServices::openUrl(Url);
}

void SetOpenerForTesting(std::function<bool(const QString&)> Opener)
{
    OpenerForTesting() = std::move(Opener);
}

QUrl MailToUrl(const QString& Address)
{
    // "a?b@c" becomes "mailto:a%3Fb@c", so the question mark cannot begin a list of header fields.
    return QUrl(QString::fromLatin1("mailto:" + QUrl::toPercentEncoding(Address, "@")),
                QUrl::StrictMode);
}

} // namespace DesktopFiles
