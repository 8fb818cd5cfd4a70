// Takes and releases the shared-database lock many times in one folder, adding one to a
// counter in a shared SQLite file while holding it. Started twice at once by the lock race
// test. Arguments: folder, user name, iterations, file of its lock identifier.
// Once ready it leaves "ready-USER" in the folder and starts only when "go" appears there,
// so that both racers run at the same time. Prints how often the lock was refused, and
// exits 0 when every round went through with the lock held by this process alone.

#include "core/uFileLock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "ModalHost.h"

#include <cstdio>
#include <QApplication>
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
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < iterations && Failures == 0; ++round) {
            while (!link.LockDatabase(false, "Race", true, false)) {
                ++refusals;
                if (clock.hasExpired(90000)) {
                    Fail("gave up waiting for the lock");
                    break;
                }
                QThread::usleep(QRandomGenerator::global()->bounded(200, 1000));
            }
            if (Failures)
                break;
            QFile holder(folder + "holder");
            if (!holder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                Fail("granted while another held the lock");
            if (!AddOne(db))
                Fail("counter: " + db.lastError().text());
            holder.close();
            holder.remove();
            if (link.UnlockDatabase(false) != rrReleased)
                Fail("release failed");
        }
        db.close();
        std::printf("refused %d\n", refusals);
        result = Failures == 0 ? 0 : 1;
    }
    QSqlDatabase::removeDatabase("race");
    return result;
}
