#include "uUpdateExistingOrder.h"

#include "core/uClasses.h"
#include "core/uOrderCompletion.h"
#include "core/uStateCharts.h"
#include "core/uStoreMessages.h"
#include "data/uCustomerStore.h"
#include "data/uOrders.h"
#include "data/uOrderStore.h"
#include "data/uStageStore.h"
#include "data/uWriteScope.h"
#include "uEditedItems.h"

#include <QSqlDatabase>

namespace {

// What the commit wrote that memory takes over once it is committed.
struct TWritten {
    TEditedItemsResult Items;
    std::vector<int> TakenOffStock;
};

QString WriteCustomer(const QSqlDatabase& Database, const TOrder& Order)
{
    const TRowsResult updated = CustomerStore::UpdateColumns(
        Database, Order.CustomerID, Order,
        {QStringLiteral("FullName"), QStringLiteral("AccountNumber"), QStringLiteral("Salutation"),
         QStringLiteral("CompanyName"), QStringLiteral("EmailAddress")});
    if (!updated.Ok())
        return updated.Error;
    // The order would no longer be listed without it.
    return updated.Rows == 1 ? QString() : QStringLiteral("The customer no longer exists.");
}

// The chart's stages, then blank ones up to the last a row holds: a chart cut shorter leaves
// no stage of its old length behind.
TStageRows DefinitionsOf(const TGraphicalStateChart& Chart)
{
    TStageRows stages = Chart.StageRows();
    if (int(stages.size()) < StageStore::MaxStages)
        stages.resize(std::size_t(StageStore::MaxStages));
    return stages;
}

QString DeriveCompletion(const QSqlDatabase& Database, int OrderID, std::vector<int>& TakenOffStock)
{
    TStoredCompletion completion = DeriveStoredCompletion(Database, OrderID);
    if (!completion.Result.Ok())
        return completion.Result.Error;
    TakenOffStock = std::move(completion.TakenOffStock);
    return {};
}

// Every row of the edit, in the order they refer to each other. The reason of the first
// failure; empty when all are written.
QString WriteRows(const QSqlDatabase& Database, const TOrder& Order,
                  const QStringList& ItemChangeLog, int LoadedMasterStatesID, TWritten& Written)
{
    QString error = WriteCustomer(Database, Order);
    if (!error.isEmpty())
        return error;
    error = OrderStore::Update(Database, Order).Error;
    if (!error.isEmpty())
        return error;
    Written.Items = WriteEditedItems(Database, Order, ItemChangeLog);
    if (!Written.Items.Ok())
        return Written.Items.Error;

    if (LoadedMasterStatesID > 0 && !Order.Chart->Stages.empty())
        return WriteStageDefinitions(Database, LoadedMasterStatesID, *Order.Chart, Order.OrderID,
                                     Written.TakenOffStock);
    if (Written.Items.ItemsAdded)
        return DeriveCompletion(Database, Order.OrderID, Written.TakenOffStock);
    return {};
}

QString ScopeError(const TWriteScope& Scope)
{
    return Scope.Error().isEmpty() ? QStringLiteral("The database could not be changed.")
                                   : Scope.Error();
}

} // namespace

QString WriteStageDefinitions(const QSqlDatabase& Database, int StateID,
                              const TGraphicalStateChart& Chart, int OrderID,
                              std::vector<int>& TakenOffStock)
{
    // A chart that could not be loaded has no stages: it never blanks the stored one.
    if (Chart.Stages.empty())
        return {};
    const QString error =
        StageStore::SaveDefinitions(Database, StateID, DefinitionsOf(Chart)).Error;
    if (!error.isEmpty())
        return error;
    return DeriveCompletion(Database, OrderID, TakenOffStock);
}

bool UpdateExistingOrder(TOrder& Order, const QStringList& ItemChangeLog, int LoadedMasterStatesID)
{
    const QSqlDatabase database = SharedConnection();
    TWritten written;
    QString error;
    {
        TWriteScope scope(database);
        if (!scope.Active())
            error = ScopeError(scope);
        else
            error = WriteRows(database, Order, ItemChangeLog, LoadedMasterStatesID, written);
        if (error.isEmpty() && !scope.Commit())
            error = ScopeError(scope);
        // Leaving the scope rolls back whatever was written.
    }
    if (!error.isEmpty()) {
        ReportStoreFailure(Order.Quote
                               ? "The changes to the Quotation could not be saved, so none of "
                                 "them was stored. It is still open: select Finish to try again."
                               : "The changes to the Order could not be saved, so none of them "
                                 "was stored. It is still open: select Finish to try again.",
                           error);
        return false;
    }
    TakeEditedItemKeys(Order, written.Items);
    for (const auto& item : Order.Items) {
        for (const int taken : written.TakenOffStock) {
            if (item->OrderItemsID == taken)
                item->StockDecremented = true;
        }
    }
    return true;
}
