#include "core/uApplication.h"
#include "core/uSettingsFile.h"
#include "core/uStartup.h"
#include "data/uOrders.h"
#include "HugePageHeap.h"
#include "maintenance/uExceptionHandler.h"
#include "maintenance/uSplash.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uOptionsCommand.h"
#include "SingleInstance.h"
#include "UserFolders.h"

#include <exception>
#include <memory>
#include <QStringList>

int main(int argc, char* argv[])
{
    UseHugePagesForHeap(argv);
    TApplication application(argc, argv);
    application.SetExceptionHandler(ShowProblemReport);
    QApplication::setApplicationName("Quillmark");
    QApplication::setOrganizationName("Quillmark");

    // Only one instance per user; a later start hands its command to the running one.
    SingleInstance instance(SingleInstance::DefaultServerName());
    if (!StartAsSingleInstance(QCoreApplication::arguments().value(1), instance))
        return 0;

    if (!PrepareUserFolders())
        return 1;
    // Only now is this the user's one instance, whose saves nothing else is making.
    RemoveUnfinishedSettingsSaves();
    PrepareFirstStart(UserFolders::ProgramFolder());

    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    splash->repaint();

    // The main window comes first, so nothing in its making may use the data module; it
    // also goes first, as closing it may still need the database. The problem report comes
    // second, so that it is there for any error of the database's opening.
    std::unique_ptr<TfrmMainQML> mainWindow;
    std::unique_ptr<TfrmExceptionHandler> problemReport;
    std::unique_ptr<TdmOrders> dataModule;
    try {
        mainWindow = std::make_unique<TfrmMainQML>();
        problemReport = std::make_unique<TfrmExceptionHandler>(
            *mainWindow, [window = mainWindow.get()] { tbiOptionsClick(*window); });
        frmExceptionHandler = problemReport.get();
        dataModule = std::make_unique<TdmOrders>();
    } catch (const std::exception& error) {
        ShowProblemReport(QString::fromUtf8(error.what()));
        frmExceptionHandler = nullptr;
        return 1;
    }
    splash.reset();
    dmOrders = dataModule.get();
    // The window also restores the cursor that the failed command may have left.
    application.SetExceptionHandler([window = mainWindow.get()](const QString& ErrorText) {
        window->ApplicationException(ErrorText);
    });
    QObject::connect(
        &instance, &SingleInstance::MessageReceived, mainWindow.get(),
        [window = mainWindow.get()](const QString& Text) { window->WMCopyData(Text); });

    mainWindow->ActAutomation = NotInstalledActAutomation();
    mainWindow->show();
    const int result = QApplication::exec();
    application.SetExceptionHandler(ShowProblemReport);
    frmExceptionHandler = nullptr;
    problemReport.reset();
    mainWindow.reset();
    dmOrders = nullptr;
    return result;
}
