// Takes and releases the shared-database lock many times in one folder, adding one to a
// counter in a shared SQLite file while holding it. Started several times at once by the
// lock race tests. Arguments: folder, user name, iterations, file of its lock identifier.
// Once ready it leaves "ready-USER" in the folder and starts only when "go" appears there,
// so that all racers run at the same time. Prints how often the lock was refused, and
// exits 0 when every round went through with the lock held by this process alone and no
// message window would have been shown.

#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "ModalHost.h"

#include <cstdio>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {
// How long one wait for the lock may last before the racer gives up: far longer than
// all the others' rounds together take.
constexpr int LockWaitMs = 60000;

int Failures = 0;

void Fail(const QString& What)
{
    ++Failures;
    std::fprintf(stderr, "%s\n", qPrintable(What));
}

// Waits for the test's start signal, so that neither racer is done before the other runs.
bool StartTogether(const QString& Folder, const QString& UserName)
{
    QFile ready(Folder + "ready-" + UserName);
    if (!ready.open(QIODevice::WriteOnly))
        return false;
    ready.close();
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(Folder + "go")) {
        if (waited.hasExpired(30000))
            return false;
        QThread::msleep(1);
    }
    return true;
}

bool AddOne(QSqlDatabase& Db)
{
    QSqlQuery query(Db);
    if (!query.exec("select n from Counter") || !query.next())
        return false;
    const qlonglong value = query.value(0).toLongLong();
    query.finish();
    // Widens the window in which an unguarded increment would be lost.
    QThread::usleep(300);
    query.prepare("update Counter set n = :p_Value");
    query.bindValue(":p_Value", value + 1);
    return query.exec();
}

// Waits for the lock; false after a failure (a message) or when this wait ran out.
bool WaitForLock(TDatabaseLink& Link, int& Refusals)
{
    const QDeadlineTimer deadline(LockWaitMs);
    while (!Link.LockDatabase(false, "Race", true, false)) {
        ++Refusals;
        if (Failures)
            return false;
        if (deadline.hasExpired()) {
            Fail("gave up waiting for the lock");
            return false;
        }
        QThread::usleep(QRandomGenerator::global()->bounded(200, 1000));
    }
    return true;
}

// Releases a granted lock on every way out of a round, so a failing racer never leaves
// the others waiting for a lock nobody will release.
class HeldLock {
public:
    explicit HeldLock(TDatabaseLink& Link)
        : Link_(Link)
    {
    }
    ~HeldLock()
    {
        if (Link_.UnlockDatabase(false) != rrReleased)
            Fail("release failed");
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    TDatabaseLink& Link_;
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: quillmark_lockrace FOLDER USER ITERATIONS IDFILE\n");
        return 2;
    }
    const QString folder = args[1] + "/";
    const int iterations = args[3].toInt();

    // A message window here is a failure: nobody is there to answer it.
    ModalHost::SetAnswerer([](QDialog& dialog) -> std::optional<int> {
        Fail("message: " + dialog.property(ModalHost::MessageTextProperty).toString());
        return 1;
    });

    DatabaseLocation = folder + "TarnwellQuillmark.mdb";
    TSettings settings;
    settings.SharedDatabase = true;
    settings.AutoRefreshSharedDB = false;
    settings.YourName = args[2];
    TDatabaseLink link(settings);
    link.LockIDFile = args[4];

    int result = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "race");
        db.setDatabaseName(folder + "counter.db");
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=20000");
        if (!db.open()) {
            Fail("counter database: " + db.lastError().text());
            return 1;
        }
        if (!StartTogether(folder, args[2]))
            Fail("no start signal");
        int refusals = 0;
        for (int round = 0; round < iterations && Failures == 0; ++round) {
            if (!WaitForLock(link, refusals))
                break;
            const HeldLock held(link);
            if (Failures)
                break; // granted, but a message would have been shown on the way
            QFile holder(folder + "holder");
            const bool alone = holder.open(QIODevice::WriteOnly | QIODevice::NewOnly);
            if (!alone)
                Fail("granted while another held the lock");
            if (!AddOne(db))
                Fail("counter: " + db.lastError().text());
            if (alone) // the other holder's mark stays for it to find
                holder.remove();
        }
        db.close();
        std::printf("refused %d\n", refusals);
        result = Failures == 0 ? 0 : 1;
    }
    QSqlDatabase::removeDatabase("race");
    return result;
}
