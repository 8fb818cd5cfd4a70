/*
 * Runs small lambdas through a background runner and checks which thread they run on, how their
 * progress comes back, and how they are stopped. The lambda writes plain locals on its own thread,
 * and the test reads them once waitForFinished has returned true. An Observed connected beforehand
 * collects the signals. Where timing matters, a promise tells the test thread how far the work has
 * got.
 */
#include "BackgroundWork.h"

#include <future>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <thread>

namespace {

constexpr int WaitMs = 10000;

// Progress as the GUI thread saw it, and the thread each signal came on.
struct Observed {
    std::vector<std::pair<qint64, qint64>> progress;
    int finished = 0;
    bool allOnGuiThread = true;

    // Connected without a context object, so each lambda runs directly on whichever thread emits
    // the signal; that is what the thread check measures. One signal from a wrong thread leaves
    // allOnGuiThread false for good. The lambdas hold this, so the Observed must stay in place
    // while signals can still come.
    void watch(BackgroundWork& work)
    {
        QObject::connect(&work, &BackgroundWork::progressed, [this](qint64 done, qint64 total) {
            progress.emplace_back(done, total);
            allOnGuiThread &= QThread::currentThread() == qApp->thread();
        });
        QObject::connect(&work, &BackgroundWork::finished, [this] {
            ++finished;
            allOnGuiThread &= QThread::currentThread() == qApp->thread();
        });
    }
};

} // namespace

TEST(BackgroundWorkTest, RunsOffTheGuiThreadAndDeliversOnIt)
{
    BackgroundWork work;
    Observed observed;
    observed.watch(work);
    std::thread::id workThread;
    int result = 0;
    ASSERT_TRUE(work.start([&](BackgroundWorkControl& control) {
        workThread = std::this_thread::get_id();
        control.reportProgress(5, 10);
        result = 42;
    }));
    // The short lambda may already have returned by now. The runner is still expected to count as
    // busy, and to refuse a second start, until waitForFinished has seen the end.
    EXPECT_TRUE(work.isRunning());
    EXPECT_FALSE(work.start([](BackgroundWorkControl&) {})) << "one piece of work at a time";
    ASSERT_TRUE(work.waitForFinished(WaitMs));

    EXPECT_FALSE(work.isRunning());
    EXPECT_TRUE(workThread != std::this_thread::get_id());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(observed.finished, 1);
    EXPECT_EQ(observed.progress, (std::vector<std::pair<qint64, qint64>>{{5, 10}}));
    EXPECT_TRUE(observed.allOnGuiThread);

    ASSERT_TRUE(work.start([&](BackgroundWorkControl&) { result = 7; })) << "free again";
    ASSERT_TRUE(work.waitForFinished(WaitMs));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(observed.finished, 2);
}

TEST(BackgroundWorkTest, CoalescesProgressToTheLatestFigures)
{
    BackgroundWork work;
    Observed observed;
    observed.watch(work);
    std::promise<void> reported;
    ASSERT_TRUE(work.start([&](BackgroundWorkControl& control) {
        for (qint64 done = 1; done <= 1000; ++done)
            control.reportProgress(done, 1000);
        reported.set_value();
    }));
    // No event is handled until every report is made: they must all fold into one.
    reported.get_future().wait();
    ASSERT_TRUE(work.waitForFinished(WaitMs));
    // The reports (1, 1000) to (999, 1000) are replaced before delivery, so one signal with the
    // last figures remains.
    EXPECT_EQ(observed.progress, (std::vector<std::pair<qint64, qint64>>{{1000, 1000}}));
}

TEST(BackgroundWorkTest, CancelStopsTheWorkAtItsNextCheck)
{
    BackgroundWork work;
    Observed observed;
    observed.watch(work);
    std::promise<void> started;
    bool sawCancel = false;
    ASSERT_TRUE(work.start([&](BackgroundWorkControl& control) {
        started.set_value();
        while (!control.isCancelled()) {
        }
        sawCancel = true;
    }));
    // Waiting here makes sure the loop has been entered, so the cancel stops running work and not
    // work yet to begin.
    started.get_future().wait();
    EXPECT_FALSE(work.waitForFinished(50)) << "bounded while the work runs";
    work.cancel();
    ASSERT_TRUE(work.waitForFinished(WaitMs));
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(observed.finished, 1);
}

TEST(BackgroundWorkTest, FreeingCancelsAndWaitsForTheWork)
{
    std::atomic<bool> ended = false;
    Observed observed;
    {
        BackgroundWork work;
        observed.watch(work);
        std::promise<void> started;
        ASSERT_TRUE(work.start([&](BackgroundWorkControl& control) {
            started.set_value();
            while (!control.isCancelled())
                control.reportProgress(1, 2);
            ended = true;
        }));
        started.get_future().wait();
    }
    // Read straight after the closing brace with no wait in between: only a destructor that
    // cancels the loop and waits for its end makes this true.
    EXPECT_TRUE(ended);
    QCoreApplication::processEvents();
    EXPECT_EQ(observed.finished, 0) << "nothing is delivered once the runner is gone";
    EXPECT_TRUE(observed.progress.empty());
}
