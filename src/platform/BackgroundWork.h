#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <QObject>
#include <QtGlobal>

// What a piece of background work sees of its runner: whether it was asked to stop, and
// where to report how far it has got. Both are safe to call from the worker thread.
class BackgroundWorkControl {
public:
    virtual ~BackgroundWorkControl() = default;
    virtual bool isCancelled() const = 0;
    // Done of Total units (bytes); Total is -1 when unknown. Reports are coalesced, so the
    // GUI sees the latest figures, never a queue of them.
    virtual void reportProgress(qint64 done, qint64 total) = 0;
};

// Runs one piece of work on a thread of its own, so that the window that started it keeps
// repainting. progressed() and finished() are emitted on the thread that called start()
// (the GUI thread); the work hands back its result through what its function captured, to
// be read once finished() has been emitted. The database connection is never used by the
// work: it stays on the GUI thread.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(BackgroundWorkControl&)>;

    explicit BackgroundWork(QObject* parent = nullptr);
    // Cancels work still running and waits for it to end.
    ~BackgroundWork() override;

    // Starts work; false (and nothing started) while earlier work is still running.
    bool start(Work work);
    // Asks the work to stop; it ends at its next check of isCancelled().
    void cancel();
    bool isRunning() const;
    // Waits, with the event loop running, until the work has finished and finished() has
    // been emitted; false when timeoutMs passed first.
    bool waitForFinished(int timeoutMs);

signals:
    void progressed(qint64 done, qint64 total);
    void finished();

private:
    class Runner;
    std::shared_ptr<Runner> runner_;
};
