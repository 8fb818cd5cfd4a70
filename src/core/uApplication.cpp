/*
 * Runs each event delivery inside a try block, so an exception thrown by a handler becomes a text
 * for the installed exception handler, or for the log when none is installed.
 */
#include "uApplication.h"

#include "WindowRules.h"

#include <exception>
#include <QtGlobal>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    WindowRules::Install(*this);
}

void TApplication::SetExceptionHandler(TExceptionHandler Handler)
{
    ExceptionHandler_ = std::move(Handler);
}

void TApplication::ReportException(const QString& ErrorText) const
{
    if (ExceptionHandler_)
        ExceptionHandler_(ErrorText);
    else
        qCritical("%s", qPrintable(ErrorText));
}

bool TApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& error) {
        ReportException(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportException("An unknown error occurred.");
    }
    // An event whose handler threw is reported to Qt as not handled.
    return false;
}
