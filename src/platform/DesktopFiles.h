#pragma once

#include <functional>
#include <QString>

class QUrl;

// Files and addresses handed to the desktop, which opens them in the user's viewer for their
// kind: one opener for both.
namespace DesktopFiles {

// Asks the desktop to open the file; false when no viewer could be started.
bool Open(const QString& Path);
// Asks the desktop to open a web site (http, https) or a new mail (mailto) in the user's
// browser or mail program. False for any other scheme, which could start a program, and
// when no handler could be started.
bool OpenUrl(const QUrl& Url);
// "mailto:" and Address with every character but letters, digits, "-._~" and "@"
// percent-encoded, so that the address names one recipient and adds nothing (subject,
// further recipients, attachments) to the mail.
QUrl MailToUrl(const QString& Address);

// Makes Open and OpenUrl call Opener (with the path, or the fully encoded address) instead
// of the desktop; an empty function gives the desktop back.
void SetOpenerForTesting(std::function<bool(const QString&)> Opener);

} // namespace DesktopFiles
