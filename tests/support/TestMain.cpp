#include "core/uApplication.h"
#include "maintenance/uExceptionHandler.h"

#include <gtest/gtest.h>
#include <QtGlobal>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, so events are delivered as in the program.
    TApplication application(argc, argv);
    // An error that reaches the event loop is reported as the program reports it, so the
    // answerer sees it.
    application.SetExceptionHandler(ShowProblemReport);
    TApplication::setApplicationName("Quillmark");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
