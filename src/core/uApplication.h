#pragma once

#include <functional>
#include <QApplication>
#include <QString>

// The program's application object. An exception that escapes an event handler is caught
// where the event was delivered and handed to the exception handler, so the program carries
// on instead of ending. Every window keeps the program's window rules (WindowRules).
class TApplication : public QApplication {
public:
    // Reports the text of an error that reached the event loop.
    using TExceptionHandler = std::function<void(const QString& ErrorText)>;

    TApplication(int& argc, char** argv);

    bool notify(QObject* Receiver, QEvent* Event) override;

    // The report lives above this layer, so the program installs it (the problem report,
    // then the main window's). Without a handler the text goes to the log only.
    void SetExceptionHandler(TExceptionHandler Handler);

private:
    void ReportException(const QString& ErrorText) const;

    TExceptionHandler ExceptionHandler_;
};
