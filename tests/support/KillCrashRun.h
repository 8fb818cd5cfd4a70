#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// The kill crash program (tests/killcrash) started with Args, left to run its command for
// RunMs once it is ready (WhileRunning called again and again meanwhile, when given) and then
// killed with SIGKILL. Empty when it ran and was killed; else why not (it did not start, did
// not get ready, or stopped by itself).
QString RunAndKill(const QStringList& Args, int RunMs,
                   const std::function<void()>& WhileRunning = {});

// How many kills a kill test makes: Default, or QUILLMARK_KILLS for a long run.
int KillCount(int Default);

// How a kill test kills: how many times, and the window [MinRunMs, MaxRunMs) each kill's run
// time is drawn from.
struct TKillPlan {
    int Kills = 0;
    int MinRunMs = 0;
    int MaxRunMs = 0;
};

// Kills the program Plan.Kills times: each run started with Args(Kill) and killed after a
// random time of the plan, drawn from a seed that every failure reports with the kill's number
// and time; After(Kill) checks what each kill left. Stops at a run that was not killed or a
// check that failed fatally (both test failures). The number of kills made.
int KillRepeatedly(const TKillPlan& Plan, const std::function<QStringList(int Kill)>& Args,
                   const std::function<void(int Kill)>& After,
                   const std::function<void()>& WhileRunning = {});

// Fails the test naming the files a kill left behind (Left); how many there are.
int ExpectNoLeftovers(const QStringList& Left);

// What SQLite's "pragma integrity_check" says of the database File ("ok" when whole), or why
// it could not be opened. With Writable it is opened as the next start opens it, so a
// transaction cut short is rolled back first.
QString IntegrityOf(const QString& File, bool Writable = false);
