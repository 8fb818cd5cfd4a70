#include "uApplication.h"

#include "maintenance/uExceptionHandler.h"
#include "mainwindow/uMain.h"

#include <exception>

namespace {
void ReportException(const QString& ErrorText)
{
    // The main window also restores the cursor that the failed command may have left.
    if (frmMainQML)
        frmMainQML->ApplicationException(ErrorText);
    else
        ShowProblemReport(ErrorText);
}
} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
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
    return false;
}
