#pragma once

#include <functional>

class QSqlDatabase;
class QSqlQuery;
class QString;

// The data module's named queries: fixed SQL with named parameters (listed beside each),
// run by the stores of src/data. The stores hold the rest of the program's SQL.
enum TNamedQuery : int {
    // Orders, items and progress charts.
    qryOrderUpdate,           // :P_OrderID
    qryOrderDetailsByOrderID, // :P_OrderID; "Quillmark.CustomerID", "Customers.CustomerID"
    qryDeleteCustomerOrder,   // :P_OrderID
    qryDeleteOrderItem,       // :P_OrderItemID
    qryDeleteState,           // :P_StateID
    qryStateUpdate,           // :P_StateID
    qryUpdateOrderItemStockDecremented, // :P_OrderItemID
    qryFindExistingProductDetails,      // :P_ProductID
    qryDeleteTask,                      // :P_TaskID
    qryAllSentEmailsLog,                // "EmailStore.Title", "Customers.Title", ... (see .cpp)
    qrySentEmailLog,                    // :P_CustomerID, :P_OrderID
    qryNewEmail,
    // Customers, products and categories.
    qryLoadContactsList,
    qryContactsSupplierLookup, // :P_CustomerID
    qryIsCustomerUsed,         // :P_CustomerID
    qryDeleteCustomer,         // :P_CustomerID
    qryIsProductUsed,          // :P_ProductID
    qryDeleteProduct,          // :P_ProductID
    qryAddProductCategoryNames,
    qryEditProductCategoryNames,
    qryFindCategory, // :p_CategoryName
    qryAddNewCategory,
    qryIsCategoryUsed, // :P_CategoryID
    qryDeleteCategory, // :P_CategoryID
    qryProductImportSupplierNames,
    qryProductFieldLookup,
    qryCustomerFieldLookup,
    // Reference lists, audit log and version.
    qryAuthorisedBy,
    qryDeleteAuthoriser, // :P_AuthoriserID
    qryPaymentMethods,
    qryDeletePaymentMethod, // :P_PaymentMethodID
    qryDeliveryPrices,
    qryDeleteDeliveryPrice, // :P_PriceID
    qryIsCarrierUsed,       // :P_CarrierID
    qryDeleteCarrier,       // :P_CarrierID
    qryAuditLog,
    qryDetectDatabaseVersion,
    // Text export.
    qryArchive,
    qryArchiveOrderItems, // :P_QuillmarkID
    qryArchiveOrderTasks, // :P_OrderID
    qryArchiveCustomers,
    qryArchiveProducts,

    NamedQueryCount
};

// "qryOrderUpdate" and so on.
const char* NamedQueryName(TNamedQuery Query);
// The query's SQL (SQLite's dialect).
const char* NamedQuerySql(TNamedQuery Query);

// The data module: owns the one shared database connection and the named queries.
class TdmOrders {
public:
    static constexpr char ConnectionName[] = "dbTarnwell";
    static constexpr int BusyTimeoutMs = 5000;

    TdmOrders();
    ~TdmOrders();
    TdmOrders(const TdmOrders&) = delete;
    TdmOrders& operator=(const TdmOrders&) = delete;

    // The shared connection every reader and writer uses.
    QSqlDatabase dbTarnwell() const;

    // Opens the existing database file (closing any open one first). A missing file, a
    // folder that has gone or a file that is no database is an error: false with the
    // reason in Error, and no file is ever created. The caller shows the message.
    bool Connect(const QString& FileName, QString* Error = nullptr);
    void Disconnect();
    bool Connected() const;

    // The named query, prepared on the shared connection; bind its parameters and exec().
    // Before Connect its exec() fails.
    QSqlQuery Query(TNamedQuery Name) const;
    // An empty query on the shared connection, for SQL written at the call.
    QSqlQuery NewQuery() const;
};

// Opens the existing database file FileName on Database, a connection added by the caller
// (QSQLITE), as the shared connection is opened: no file is ever created, a rollback
// journal, full sync, the busy timeout and the folded matching of the searches
// (AddFoldedMatching). False with the reason in Error.
bool OpenExistingDatabase(QSqlDatabase& Database, const QString& FileName,
                          QString* Error = nullptr);

// How a connection is opened on an existing database file, as OpenExistingDatabase does.
using TOpenDatabase =
    std::function<bool(QSqlDatabase& Database, const QString& FileName, QString* Error)>;

// SQLite opens a file that cannot be written read-only, even when asked to write. Once the
// file can be written, Database (open, with no transaction) is closed and opened again by
// Open, so that it writes; only after a connection of its own opened the file for writing,
// and never while a statement on Database is reading its rows. True when it was opened again;
// false with an empty Error when there was nothing to do (it writes already, or the file
// still cannot be written). False with the reason in Error when it could not be opened again:
// the old connection reads on, opened again under its own settings when the file failed in
// the instant between that check and the new opening; only a file that no longer opens at
// all then leaves it closed, and Error says that too. Tests pass an Open that fails.
bool ReopenForWriting(QSqlDatabase& Database, QString* Error = nullptr,
                      const TOpenDatabase& Open = OpenExistingDatabase);

// The key of the row the query's connection inserted last, or -1 when there is none.
int LastInsertId(const QSqlQuery& Query);

extern TdmOrders* dmOrders;

// The shared connection of the data module; an invalid one before the module exists, on
// which every statement fails.
QSqlDatabase SharedConnection();
