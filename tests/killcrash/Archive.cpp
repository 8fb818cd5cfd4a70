#include "core/uClasses.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "data/uOrderListStore.h"
#include "data/uOrders.h"
#include "KillCommands.h"
#include "KillConnection.h"
#include "maintenance/uArchiveDatabase.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString CompleteMessage = "The Archive Database procedure is now complete!";

// Connected as the start connects, with the database's folder as the data folder.
bool Connect(const QString& Database, QString& Error)
{
    DataFolder = QFileInfo(Database).absolutePath() + "/";
    DatabaseLocation = Database;
    return ConnectOnce(Database, Error);
}

// Three finished orders, old enough to go to the archive, each whole (a chart, two items with
// charts, a memo and a mail), added in one transaction.
bool AddOrdersToArchive(QString& Error)
{
    QSqlDatabase database = SharedConnection();
    QSqlQuery query(database);
    const auto run = [&](const QString& Sql) {
        if (query.exec(Sql))
            return true;
        Error = query.lastError().text();
        return false;
    };
    const auto newState = [&] {
        return run("insert into States (EntryKey) values ('kill')");
    };
    const QString old = QString::number(Now() - 100, 'f', 6);
    bool added = database.transaction();
    for (int n = 0; added && n < 3; ++n) {
        added = newState() &&
                run("insert into Quillmark (CustomerID, InternalOrderNo, OrderCreationDate, "
                    "OrderCompleted, MasterStatesID) select (select min(CustomerID) from "
                    "Customers), 'KILL', " +
                    old + ", 1, last_insert_rowid()");
        const QString order = "(select max(OrderID) from Quillmark)";
        for (int item = 0; added && item < 2; ++item)
            added = newState() && run("insert into OrderItems (QuillmarkID, ProductID, StatesID) "
                                      "select " +
                                      order +
                                      ", (select min(ProductID) from Products), "
                                      "last_insert_rowid()");
        added = added &&
                run("insert into Tasks (OrderID, TaskShort) select " + order + ", 'memo'") &&
                run("insert into EmailStore (OrderID, Title) select " + order + ", 'mail'");
    }
    if (added && database.commit())
        return true;
    if (Error.isEmpty())
        Error = database.lastError().text();
    database.rollback();
    return false;
}

bool LoadAllOrders(std::vector<std::unique_ptr<TOrder>>& List)
{
    return OrderListStore::ReadAll(SharedConnection(),
                                   [&](const TReadOrder& Read) {
                                       List.push_back(std::make_unique<TOrder>());
                                       Read(*List.back());
                                   })
        .Ok();
}

} // namespace

// "Archive Database" clicked with the default date and folder, into an archive of a name of its
// own each run, after new orders to archive are added.
bool RunArchive(const QStringList& Args, QString& Error)
{
    if (!Connect(Args[0], Error) || !AddOrdersToArchive(Error))
        return false;
    static const TSettings settings;
    TfrmArchiveDatabase dialog({settings, LoadAllOrders});
    dialog.FormShow();
    dialog.txtArchiveDatabaseLocation->setText(ArchiveFolder(settings) + "Archive_" +
                                               QUuid::createUuid().toString(QUuid::Id128) + ".mdb");
    ShownMessage().clear();
    const bool archived = dialog.btnArchiveClick();
    // Every message but the one of a complete run is the reason of a failure.
    if (archived && (ShownMessage().isEmpty() || ShownMessage().startsWith(CompleteMessage)))
        return true;
    Error = ShownMessage();
    return false;
}
