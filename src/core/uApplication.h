#pragma once

#include <QApplication>

// The program's application object. An exception that escapes an event handler is caught
// where the event was delivered and shown as a problem report, so the program carries on
// instead of ending.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* Receiver, QEvent* Event) override;
};
