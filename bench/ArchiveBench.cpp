/*
 * Times the archive dialog's run against a hand-written equivalent on the same data. Prepare fills
 * the database, BM_ArchiveRun keeps a copy of it, and Restore puts that copy back before the
 * dialog runs and again before PlainArchive does, so both start from equal rows. The steps share
 * the global dmOrders connection: it must be open for the dialog and closed while the database
 * file is copied, replaced or handed to PlainArchive. A failed step ends the benchmark with an
 * error message.
 */
#include "BenchDatabase.h"
#include "BenchOrderHistory.h"
#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "maintenance/uArchiveDatabase.h"
#include "mainwindow/uMain.h"
#include "ModalHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <sqlite3.h>

// The archive run on the order list's database of 10,000 orders (a memo and a sent mail each)
// moving half of them, beside a plain file copy and set-based deletes of the same rows.
// Each iteration starts from the same database.
namespace {
constexpr int OrderCount = 10000;

// Every second order completed long before the archive date, the others after it; every order
// gets a memo and a sent mail.
bool Prepare(QSqlDatabase& Db)
{
    // Fill commits its own transaction, so the statements below see finished rows. They overwrite
    // its random completed flags and its dates: order 2 becomes completed with 40000, order 3 open
    // with 45000.
    if (!BenchOrderHistory::Fill(Db, OrderCount))
        return false;
    QSqlQuery query(Db);
    return query.exec("update Quillmark set OrderCompleted = (OrderID % 2 = 0), "
                      "OrderCreationDate = case when OrderID % 2 = 0 then 40000 else 45000 end") &&
           query.exec("insert into Tasks (OrderID, TaskShort) select OrderID, 'memo' from "
                      "Quillmark") &&
           query.exec("insert into EmailStore (OrderID, Title) select OrderID, 'mail' from "
                      "Quillmark");
}

bool Exec(sqlite3* Db, const char* Sql)
{
    return sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The rows of the orders Which selects, deleted set by set in one transaction.
bool PlainDelete(const QString& File, const char* Which)
{
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so that path closes it too; closing a
    // null handle does nothing.
    if (sqlite3_open(File.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const QString orders = QString("(select OrderID from Quillmark where %1)").arg(Which);
    // The order matters: the States rows are found through OrderItems and Quillmark, so they go
    // while those rows still exist, and Quillmark goes last because the other subqueries read it.
    const QStringList statements = {
        "begin immediate",
        "delete from States where StateID in (select StatesID from OrderItems where QuillmarkID "
        "in " +
            orders + ")",
        "delete from States where StateID in (select MasterStatesID from Quillmark where " +
            QString(Which) + ")",
        "delete from OrderItems where QuillmarkID in " + orders,
        "delete from EmailStore where OrderID in " + orders,
        "delete from Tasks where OrderID in " + orders,
        "delete from Quillmark where " + QString(Which),
        "commit",
    };
    bool ok = true;
    // After the first failure no further statement runs, "commit" included; closing the connection
    // then rolls the open transaction back.
    for (const QString& sql : statements)
        ok = ok && Exec(db, sql.toUtf8().constData());
    sqlite3_close(db);
    return ok;
}

// The archive starts as a full copy and loses the odd orders, while the working file loses the
// even ones, so each of the 10,000 orders ends up in exactly one of the two files. Returns the
// seconds taken, or -1 when a step fails.
double PlainArchive(const QString& Working, const QString& Archive)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // QFile::copy refuses to overwrite, so the archive the dialog has just written must go first.
    QFile::remove(Archive);
    if (!QFile::copy(Working, Archive) || !PlainDelete(Archive, "OrderID % 2 = 1") ||
        !PlainDelete(Working, "OrderID % 2 = 0"))
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The working database as the bench made it, the connection open on it again.
bool Restore(const QString& Template, const QString& Working)
{
    // The connection has to let go of the file before it is replaced. If the old file could not be
    // removed, the copy fails and Restore returns false.
    dmOrders->Disconnect();
    QFile::remove(Working);
    return QFile::copy(Template, Working) && dmOrders->Connect(Working);
}

void BM_ArchiveRun(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the window and the dialogs are gone before the
    // shared connection is deleted.
    const TBenchDatabase database(Prepare);
    if (!database.Ready) {
        state.SkipWithError("the database could not be made");
        return;
    }
    const QString original = database.Folder.filePath("original.mdb");
    dmOrders->Disconnect();
    if (!QFile::copy(database.Path, original) || !dmOrders->Connect(database.Path)) {
        state.SkipWithError("the database could not be kept");
        return;
    }
    TfrmMainQML window;
    // The window's settings name no database: the bench's is the working one.
    DatabaseLocation = database.Path;
    // Modal dialogs are answered with yes, since nobody is there to click and a waiting one would
    // stop the run.
    ModalHost::SetAnswerer([](QDialog&) { return std::optional<int>(mrYes); });
    const QString archive = DataFolder + "bench-archive.mdb";

    using Clock = std::chrono::steady_clock;
    double runTime = 0, plainTime = 0;
    int archived = 0;
    for (auto _ : state) {
        if (!Restore(original, database.Path)) {
            state.SkipWithError("the database could not be restored");
            break;
        }
        TfrmArchiveDatabase dialog({window, [&window](std::vector<std::unique_ptr<TOrder>>& List) {
                                        return window.LoadAllOrdersInto(List);
                                    }});
        dialog.FormShow();
        // Set after FormShow, so these values replace whatever it puts into the fields.
        dialog.dtpArchiveDate->setDate(QDate(2020, 1, 1));
        dialog.txtArchiveDatabaseLocation->setText(archive);
        const auto start = Clock::now();
        const bool done = dialog.btnArchiveClick();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        archived = dialog.ArchivedCount;
        // The dialog has moved half of the orders out by now, so the plain run needs the full
        // database back. This restore lies outside both timings.
        if (!done || !Restore(original, database.Path)) {
            state.SkipWithError("the archive run failed");
            break;
        }
        dmOrders->Disconnect();
        const double plainElapsed = PlainArchive(database.Path, archive);
        if (plainElapsed < 0 || !dmOrders->Connect(database.Path)) {
            state.SkipWithError("the plain archive failed");
            break;
        }
        runTime += elapsed;
        plainTime += plainElapsed;
        state.SetIterationTime(elapsed);
    }
    ModalHost::SetAnswerer({});
    DatabaseLocation.clear();
    // Guards the figures against a run that moved the wrong rows: with 10,000 orders, half even,
    // the dialog must report 5,000.
    if (archived != OrderCount / 2) {
        state.SkipWithError("not half of the orders were archived");
        return;
    }
    const double runs = double(state.iterations());
    state.counters["run_ms"] = runTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    // The number of runs cancels out here, so the two sums are divided directly; 2 would mean the
    // dialog takes twice as long as the plain way.
    state.counters["ratio"] = runTime / plainTime;
}
BENCHMARK(BM_ArchiveRun)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
