#include "BackgroundWork.h"

#include <algorithm>
#include <mutex>
#include <QEventLoop>
#include <QTimer>
#include <thread>

// The calls it posts go to the owner's thread with the owner as their context: Qt drops those
// still queued when the owner is freed, and the owner joins the thread before that, so the
// runner outlives everything that uses it.
class BackgroundWork::Runner : public BackgroundWorkControl {
public:
    explicit Runner(BackgroundWork* owner)
        : owner_(owner)
    {
    }

    bool isCancelled() const override { return cancelled_.load(); }

    void reportProgress(qint64 done, qint64 total) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = done;
            total_ = total;
            if (progressPending_)
                return;
            progressPending_ = true;
        }
        QMetaObject::invokeMethod(
            owner_, [this] { deliverProgress(); }, Qt::QueuedConnection);
    }

    void run(Work work)
    {
        cancelled_ = false;
        running_ = true;
        thread_ = std::thread([this, work = std::move(work)] {
            work(*this);
            QMetaObject::invokeMethod(
                owner_, [this] { deliverFinished(); }, Qt::QueuedConnection);
        });
    }

    void cancel() { cancelled_ = true; }
    bool isRunning() const { return running_; }

    // The owner is going: the work is stopped and waited for, and nothing more is delivered.
    void stop()
    {
        cancelled_ = true;
        if (thread_.joinable())
            thread_.join();
        running_ = false;
    }

private:
    void deliverProgress()
    {
        qint64 done = 0;
        qint64 total = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done = done_;
            total = total_;
            progressPending_ = false;
        }
        emit owner_->progressed(done, total);
    }

    void deliverFinished()
    {
        if (thread_.joinable())
            thread_.join();
        running_ = false;
        emit owner_->finished();
    }

    BackgroundWork* owner_;
    std::atomic<bool> cancelled_{false};
    // Read and written on the owner's thread only.
    bool running_ = false;
    std::thread thread_;
    std::mutex mutex_;
    qint64 done_ = 0;
    qint64 total_ = -1;
    bool progressPending_ = false;
};

BackgroundWork::BackgroundWork(QObject* parent)
    : QObject(parent)
    , runner_(std::make_shared<Runner>(this))
{
}

BackgroundWork::~BackgroundWork()
{
    runner_->stop();
}

bool BackgroundWork::start(Work work)
{
    if (runner_->isRunning())
        return false;
    runner_->run(std::move(work));
    return true;
}

void BackgroundWork::cancel()
{
    runner_->cancel();
}

bool BackgroundWork::isRunning() const
{
    return runner_->isRunning();
}

bool BackgroundWork::waitForFinished(int timeoutMs)
{
    if (!isRunning())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &BackgroundWork::finished, &loop, &QEventLoop::quit);
    timer.start(std::max(0, timeoutMs));
    loop.exec();
    return !isRunning();
}
