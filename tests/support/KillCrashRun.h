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

// What SQLite's "pragma integrity_check" says of the database File ("ok" when whole), or why
// it could not be opened. With Writable it is opened as the next start opens it, so a
// transaction cut short is rolled back first.
QString IntegrityOf(const QString& File, bool Writable = false);
