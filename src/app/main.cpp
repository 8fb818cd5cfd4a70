#include "mainwindow/uMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quillmark");
    QApplication::setOrganizationName("Quillmark");

    TfrmMainQML mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
