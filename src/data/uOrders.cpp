/*
 * Holds the fixed SQL of the named queries and opens, closes and reopens the SQLite connections
 * that run it. A TNamedQuery value serves as an index into one table, and TdmOrders::Query
 * prepares the text found there on the connection Qt keeps under ConnectionName. TdmOrders has no
 * database member: its methods fetch that connection by name, so Qt's register of connections is
 * the shared state, and a copy handed out sees each opening and closing. The module has to be
 * constructed before Connect, and Connect has to succeed before queries run. Connect and the probe
 * behind ReopenForWriting both go through OpenExistingDatabase, so they get the same journal, sync
 * and timeout settings.
 */
#include "uOrders.h"

#include "data/uDatabaseCheck.h"
#include "data/uFoldedMatch.h"
#include "data/uStoreSupport.h"

#include <climits>
#include <iterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <sqlite3.h>

// Stays null until a module is put here. SharedConnection tests it, so code that goes through that
// function need not.
TdmOrders* dmOrders = nullptr;

namespace {

// One row of the table below. The texts are pointers to string literals, which lets the table be
// built at compile time and keeps the pointers handed out valid for the whole run.
struct TNamedQueryText {
    // Repeats the row's own position, so that InEnumOrder can compare the two while compiling.
    TNamedQuery Id;
    const char* Name;
    // Placeholders have to be bound exactly as spelt here, case included: qryDeleteState has
    // :P_StateID, but qryFindCategory has :p_CategoryName.
    const char* Sql;
};

// Where a join returns one column name from two tables and callers read the qualified
// name, the qualified names are selected again under that name as alias.
constexpr TNamedQueryText NamedQueries[] = {
    {qryOrderUpdate, "qryOrderUpdate",
     "select * from Quillmark\n"
     "where OrderID=:P_OrderID"},
    {qryOrderDetailsByOrderID, "qryOrderDetailsByOrderID",
     "select Quillmark.*, Customers.*,\n"
     "Quillmark.CustomerID AS \"Quillmark.CustomerID\",\n"
     "Customers.CustomerID AS \"Customers.CustomerID\"\n"
     "from Quillmark,Customers\n"
     "where Quillmark.CustomerID = Customers.CustomerID\n"
     "and OrderID=:P_OrderID\n"
     "order by Quillmark.OrderCreationDate Desc"},
    {qryDeleteCustomerOrder, "qryDeleteCustomerOrder",
     "delete from Quillmark\n"
     "where OrderID=:P_OrderID"},
    {qryDeleteOrderItem, "qryDeleteOrderItem",
     "delete from OrderItems\n"
     "where OrderItemsID=:P_OrderItemID"},
    {qryDeleteState, "qryDeleteState",
     "delete from States\n"
     "where StateID=:P_StateID"},
    {qryStateUpdate, "qryStateUpdate",
     "select * from States\n"
     "where StateID = :P_StateID"},
    {qryUpdateOrderItemStockDecremented, "qryUpdateOrderItemStockDecremented",
     "select * from OrderItems\n"
     "where OrderItemsID=:P_OrderItemID"},
    {qryFindExistingProductDetails, "qryFindExistingProductDetails",
     "select * from Products where ProductID=:P_ProductID"},
    {qryDeleteTask, "qryDeleteTask", "delete from Tasks where TaskID=:P_TaskID"},
    {qryAllSentEmailsLog, "qryAllSentEmailsLog",
     "select EmailStore.*, Customers.*, Quillmark.*,\n"
     "EmailStore.Title AS \"EmailStore.Title\",\n"
     "Customers.Title AS \"Customers.Title\",\n"
     "EmailStore.OrderID AS \"EmailStore.OrderID\",\n"
     "Quillmark.OrderID AS \"Quillmark.OrderID\",\n"
     "EmailStore.CustomerID AS \"EmailStore.CustomerID\",\n"
     "Customers.CustomerID AS \"Customers.CustomerID\",\n"
     "Quillmark.CustomerID AS \"Quillmark.CustomerID\"\n"
     "from EmailStore, Customers, Quillmark\n"
     "where Customers.CustomerID=EmailStore.CustomerID\n"
     "and Quillmark.OrderID=EmailStore.OrderID\n"
     "order by EmailStore.DateSent Desc"},
    {qrySentEmailLog, "qrySentEmailLog",
     "select * from EmailStore\n"
     "where CustomerID=:P_CustomerID\n"
     "and OrderID=:P_OrderID"},
    {qryNewEmail, "qryNewEmail", "select * from EmailStore"},

    {qryLoadContactsList, "qryLoadContactsList",
     "select * from Customers\n"
     "order by CompanyName Desc"},
    {qryContactsSupplierLookup, "qryContactsSupplierLookup",
     "select * from Customers\n"
     "where CustomerID=:P_CustomerID\n"
     "order by CompanyName"},
    {qryIsCustomerUsed, "qryIsCustomerUsed",
     "SELECT OrderID from Quillmark\n"
     "where CustomerID=:P_CustomerID"},
    {qryDeleteCustomer, "qryDeleteCustomer",
     "delete from Customers where CustomerID=:P_CustomerID"},
    {qryIsProductUsed, "qryIsProductUsed",
     "SELECT OrderItemsID from OrderItems\n"
     "where ProductID=:P_ProductID"},
    {qryDeleteProduct, "qryDeleteProduct", "delete from Products where ProductID=:P_ProductID"},
    {qryAddProductCategoryNames, "qryAddProductCategoryNames",
     "select CategoryID, CategoryName from Categories order by CategoryName"},
    {qryEditProductCategoryNames, "qryEditProductCategoryNames",
     "select CategoryID, CategoryName from Categories order by CategoryName"},
    {qryFindCategory, "qryFindCategory",
     "select CategoryID from Categories\n"
     "where CategoryName =:p_CategoryName"},
    {qryAddNewCategory, "qryAddNewCategory", "select * from Categories"},
    {qryIsCategoryUsed, "qryIsCategoryUsed",
     "SELECT ProductID from Products\n"
     "where CategoryID=:P_CategoryID"},
    {qryDeleteCategory, "qryDeleteCategory",
     "delete from Categories where CategoryID=:P_CategoryID"},
    {qryProductImportSupplierNames, "qryProductImportSupplierNames",
     "select CustomerID, CompanyName from Customers order by CompanyName"},
    {qryProductFieldLookup, "qryProductFieldLookup",
     "SELECT OrderCode, Description, Price, PriceLabel1, Price2, PriceLabel2, Price3, "
     "PriceLabel3, TrackStock, StockLevel\n"
     "FROM Products"},
    {qryCustomerFieldLookup, "qryCustomerFieldLookup",
     "SELECT FullName, AccountNumber, CompanyName, EmailAddress, FirstName, LastName, "
     "Address1, Address2, Address3, City, PostalCode, Region, Country, InvoiceAddress1, "
     "InvoiceAddress2, InvoiceAddress3, InvoiceCity, InvoicePostalCode, InvoiceRegion, "
     "InvoiceCountry, Title, MaritalStatus, SpouseName, SpousesInterests, ChildrenNames, "
     "Hometown, ContactsInterests, Notes, CreationDate, EditDate, WebSite, VATNumber, Valid, "
     "WorkPhone, WorkExtension, HomePhone, MobilePhone, FaxNumber, Discount\n"
     "FROM Customers"},

    {qryAuthorisedBy, "qryAuthorisedBy",
     "select * from Authorisers\n"
     "order by AuthoriserName"},
    {qryDeleteAuthoriser, "qryDeleteAuthoriser",
     "delete from Authorisers where AuthoriserID=:P_AuthoriserID"},
    {qryPaymentMethods, "qryPaymentMethods", "select * from PaymentMethod"},
    {qryDeletePaymentMethod, "qryDeletePaymentMethod",
     "delete from PaymentMethod where PaymentMethodID=:P_PaymentMethodID"},
    {qryDeliveryPrices, "qryDeliveryPrices", "select * from DeliveryPrices"},
    {qryDeleteDeliveryPrice, "qryDeleteDeliveryPrice",
     "delete from DeliveryPrices where DeliveryPriceID=:P_PriceID"},
    {qryIsCarrierUsed, "qryIsCarrierUsed",
     "SELECT OrderID from Quillmark\n"
     "where CarrierID=:P_CarrierID"},
    {qryDeleteCarrier, "qryDeleteCarrier", "delete from Carriers where CarrierID=:P_CarrierID"},
    {qryAuditLog, "qryAuditLog",
     "select AuditDate, Name, Detail from Audit\n"
     "order by AuditDate"},
    {qryDetectDatabaseVersion, "qryDetectDatabaseVersion", "select * from Version"},

    {qryArchive, "qryArchive",
     "select\n"
     "Quillmark.OrderID,\n"
     "Quillmark.OrderCreationDate,\n"
     "Quillmark.OrderCompletionDate,\n"
     "Quillmark.CustomerOrderNo,\n"
     "Quillmark.InternalOrderNo,\n"
     "Quillmark.OrderCompleted,\n"
     "Quillmark.OrderDueDate,\n"
     "Quillmark.OrderAckDate,\n"
     "Quillmark.OrderAcknowledged,\n"
     "Quillmark.OrderInvoiced,\n"
     "Quillmark.OrderInvoicedDate,\n"
     "Quillmark.OrderPaid,\n"
     "Quillmark.OrderPaidDate,\n"
     "Quillmark.OrderCurrency,\n"
     "Quillmark.DeliveryCost,\n"
     "Quillmark.DeliveryPriceDescription,\n"
     "Quillmark.PaymentMethod,\n"
     "Quillmark.AdvancePayment,\n"
     "Quillmark.OrderNoteEntry,\n"
     "Quillmark.OrderDiscount,\n"
     "Quillmark.DeliveryTax1,\n"
     "Quillmark.DeliveryTax1Used,\n"
     "Quillmark.DeliveryTax2,\n"
     "Quillmark.DeliveryTax2Used,\n"
     "Quillmark.DeliveryCompoundTax,\n"
     "Quillmark.AuthorisedBy,\n"
     "Quillmark.DepartmentCode,\n"
     "Quillmark.Quote,\n"
     "Quillmark.QuoteNumber,\n"
     "Quillmark.QuoteDate,\n"
     "Quillmark.QuoteProbability,\n"
     "Quillmark.SellerName,\n"
     "Customers.FullName,\n"
     "Customers.AccountNumber,\n"
     "Customers.CompanyName,\n"
     "Customers.EmailAddress\n"
     "from Quillmark,Customers\n"
     "where Quillmark.CustomerID = Customers.CustomerID\n"
     "order by Quillmark.InternalOrderNo Desc"},
    {qryArchiveOrderItems, "qryArchiveOrderItems",
     "select\n"
     "Products.OrderCode,\n"
     "Products.Description,\n"
     "OrderItems.Price,\n"
     "OrderItems.Quantity,\n"
     "OrderItems.Tax1Rate,\n"
     "OrderItems.Tax1Used,\n"
     "OrderItems.Tax2Rate,\n"
     "OrderItems.Tax2Used,\n"
     "ItemCompoundTax\n"
     "from OrderItems,Products\n"
     "where OrderItems.QuillmarkID=:P_QuillmarkID\n"
     "and OrderItems.ProductID = Products.ProductID"},
    {qryArchiveOrderTasks, "qryArchiveOrderTasks",
     "select\n"
     "TaskShort,TaskLong,CreatedDate,Completed,CompletedDate\n"
     "from Tasks\n"
     "where OrderID=:P_OrderID"},
    {qryArchiveCustomers, "qryArchiveCustomers",
     "SELECT Customers.FullName, Customers.AccountNumber, Customers.CompanyName, "
     "Customers.EmailAddress, Customers.FirstName, Customers.LastName, Customers.Address1, "
     "Customers.Address2, Customers.Address3, Customers.City, Customers.PostalCode, "
     "Customers.Region, Customers.Country, Customers.InvoiceAddress1, "
     "Customers.InvoiceAddress2, Customers.InvoiceAddress3, Customers.InvoiceCity, "
     "Customers.InvoicePostalCode, Customers.InvoiceRegion, Customers.InvoiceCountry, "
     "Customers.Title, Customers.MaritalStatus, Customers.SpouseName, "
     "Customers.SpousesInterests, Customers.ChildrenNames, Customers.Hometown, "
     "Customers.ContactsInterests, Customers.Notes, Customers.CreationDate, "
     "Customers.EditDate, Customers.WebSite, Customers.Valid, Customers.WorkPhone, "
     "Customers.WorkExtension, Customers.HomePhone, Customers.MobilePhone, "
     "Customers.FaxNumber, Customers.ImportedType, Customers.ImportFile, Customers.Discount "
     "FROM Customers\n"
     "ORDER BY Customers.CompanyName"},
    {qryArchiveProducts, "qryArchiveProducts",
     "SELECT Products.OrderCode, Products.Description, Products.Price, "
     "Products.PriceCurrency1, Products.PriceLabel1,Products.Price2, Products.PriceCurrency2, "
     "Products.PriceLabel2, Products.Price3, Products.PriceCurrency3, Products.PriceLabel3\n"
     "FROM Products\n"
     "ORDER BY Products.OrderCode"},
};

// The array takes its size from its rows, so a forgotten row would compile and let Find read past
// the end. This check stops the build instead.
static_assert(std::size(NamedQueries) == NamedQueryCount, "one entry per named query");

// The count alone does not catch two swapped rows. If qryDeleteState (4) and qryStateUpdate (5)
// changed places, the size would still be right, but asking for the select would run the delete.
// Here the loop meets Id 5 at i = 4 and answers false, which fails the assertion below.
constexpr bool InEnumOrder()
{
    for (int i = 0; i < NamedQueryCount; ++i) {
        if (NamedQueries[i].Id != i)
            return false;
    }
    return true;
}
static_assert(InEnumOrder(), "the named queries are listed in the order of TNamedQuery");

// The enum value is used directly as the index, which the two assertions above make valid.
// NamedQueryCount itself, or a number cast to the enum from outside the range, gives null, and
// both callers turn that into a string that is never null.
const TNamedQueryText* Find(TNamedQuery Query)
{
    return Query >= 0 && Query < NamedQueryCount ? &NamedQueries[Query] : nullptr;
}

// "file:" URI that opens the file read-write without ever creating it. Every character
// that is special in a URI path ('%', '?', '#', blanks, non-ASCII) is percent-encoded.
QString OpenExistingUri(const QString& FileName)
{
    const QString absolute = QFileInfo(FileName).absoluteFilePath();
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded) + "?mode=rw";
}

// Lets a failing branch store its reason and return false in one statement. Error may be null, for
// callers that want only the outcome.
bool Fail(QString* Error, const QString& Message)
{
    if (Error)
        *Error = Message;
    return false;
}

// Whether a statement on the connection has begun reading its rows and not finished.
bool StatementReading(sqlite3* Handle)
{
    // Passing null asks SQLite for the first prepared statement of the connection, and each later
    // call gives the next one. The walk therefore covers statements held by any query object on
    // this connection, not just those the caller knows of.
    for (sqlite3_stmt* statement = sqlite3_next_stmt(Handle, nullptr); statement;
         statement = sqlite3_next_stmt(Handle, statement)) {
        // Busy means stepped at least once and neither run to its end nor reset. A statement that
        // is only prepared does not count, so idle prepared queries do not block a reopening.
        if (sqlite3_stmt_busy(statement))
            return true;
    }
    return false;
}

// Whether FileName opens for writing on a connection of its own, opened as OpenExistingDatabase
// opens it. False with an empty Error when SQLite opens it read-only all the same.
bool OpensForWriting(const QString& FileName, QString* Error)
{
    // Adding a connection under a name already in use would replace the one that has it, so each
    // probe gets a name of its own.
    const QString connection = "QuillmarkReopen-" + QUuid::createUuid().toString(QUuid::Id128);
    // Stays false both when the opening fails, with the reason in Error, and when it succeeds
    // read-only, with Error left alone. The caller tells the two apart by Error.
    bool writable = false;
    {
        // The block ends the life of this object before removeDatabase is called below. Qt expects
        // no copy of a connection to be in use when it is removed.
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", connection);
        if (OpenExistingDatabase(probe, FileName, Error)) {
            sqlite3* handle = Store::SqliteHandle(probe);
            // A successful opening does not prove write access, because SQLite falls back to
            // read-only on a protected file. The call gives 0 for writable, 1 for read-only and -1
            // for an unknown database name, so only 0 counts.
            writable = handle && sqlite3_db_readonly(handle, "main") == 0;
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return writable;
}

// What a connection was opened with, to open it again as it was.
struct TConnectionSettings {
    // After OpenExistingDatabase this is the whole "file:" URI with its mode, not a plain path.
    QString DatabaseName;
    // Belongs with the name above: it carries the option that makes the driver accept a URI, so
    // restoring one without the other would not reopen the same file.
    QString ConnectOptions;
};

// Has to be called before a new opening is tried, since OpenExistingDatabase overwrites both
// values on the same connection.
TConnectionSettings SettingsOf(const QSqlDatabase& Database)
{
    return {Database.databaseName(), Database.connectOptions()};
}

// Opens Database again under Settings, whatever a failed opening left it open with.
bool OpenAgain(QSqlDatabase& Database, const TConnectionSettings& Settings, QString* Error)
{
    // Name and options take effect only when set on a closed connection, so closing comes first
    // even if the failed attempt seems to have left it closed.
    Database.close();
    Database.setConnectOptions(Settings.ConnectOptions);
    Database.setDatabaseName(Settings.DatabaseName);
    if (!Database.open())
        return Fail(Error, Database.lastError().text());
    // Opening creates a new SQLite handle, which knows nothing of what was set up on the closed
    // one, so the matching has to be added again. An empty text means that it worked.
    const QString failure = AddFoldedMatching(Database);
    return failure.isEmpty() || Fail(Error, failure);
}

} // namespace

const char* NamedQueryName(TNamedQuery Query)
{
    const TNamedQueryText* entry = Find(Query);
    return entry ? entry->Name : "";
}

// The text returned belongs to the table and must not be freed. Callers either prepare it through
// TdmOrders::Query or hand it to the store helpers directly.
const char* NamedQuerySql(TNamedQuery Query)
{
    const TNamedQueryText* entry = Find(Query);
    return entry ? entry->Sql : "";
}

// Only registers the connection; no file is opened until Connect. The test keeps a connection
// already registered under this name, which adding another would replace.
TdmOrders::TdmOrders()
{
    if (!QSqlDatabase::contains(ConnectionName))
        QSqlDatabase::addDatabase("QSQLITE", ConnectionName);
}

TdmOrders::~TdmOrders()
{
    // The connection is closed before it is removed. Queries and connection copies obtained from
    // this module should be gone by now, because they cannot be used once the connection is
    // removed.
    Disconnect();
    QSqlDatabase::removeDatabase(ConnectionName);
}

// The false tells Qt not to open the connection as a side effect of fetching it. With the default,
// merely asking Connected() would try to open a closed one.
QSqlDatabase TdmOrders::dbTarnwell() const
{
    return QSqlDatabase::database(ConnectionName, false);
}

// The open file is closed first because its name and options cannot be changed while it is open. A
// failed Connect therefore leaves the module with no database, not with the previous one. The
// local db is a handle to the registered connection, so opening it here opens it for everyone.
bool TdmOrders::Connect(const QString& FileName, QString* Error)
{
    Disconnect();
    QSqlDatabase db = dbTarnwell();
    return OpenExistingDatabase(db, FileName, Error);
}

// May be called when nothing is open, as Connect and the destructor do.
void TdmOrders::Disconnect()
{
    QSqlDatabase db = dbTarnwell();
    if (db.isOpen())
        db.close();
}

bool TdmOrders::Connected() const
{
    return dbTarnwell().isOpen();
}

// Prepares a new statement at each call, so two callers can read the same named query at once
// without disturbing each other's rows or bound values.
QSqlQuery TdmOrders::Query(TNamedQuery Name) const
{
    QSqlQuery query(dbTarnwell());
    query.prepare(QString::fromUtf8(NamedQuerySql(Name)));
    return query;
}

QSqlQuery TdmOrders::NewQuery() const
{
    return QSqlQuery(dbTarnwell());
}

// Expects Database to be closed: Connect disconnects first, ReopenForWriting closes first, and the
// probe starts with a new connection. The file is checked before the connection is touched, and a
// failure after the opening closes it again, so a caller never gets one that is open but only half
// set up.
bool OpenExistingDatabase(QSqlDatabase& Database, const QString& FileName, QString* Error)
{
    if (FileName.isEmpty())
        return Fail(Error, "No database file was given.");
    // SQLite's mode=rw refuses a missing file as well; this gives the clearer message.
    if (!QFileInfo(FileName).isFile())
        return Fail(Error, "The database file " + FileName + " was not found.");

    // With BusyTimeoutMs at 5000 this gives "QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000". The
    // first option makes SQLite parse the "file:" name and its mode=rw; the second makes a
    // statement that meets a lock wait up to five seconds before it fails.
    Database.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(TdmOrders::BusyTimeoutMs));
    Database.setDatabaseName(OpenExistingUri(FileName));
    if (!Database.open())
        return Fail(Error, Database.lastError().text());

    // The file may sit in a shared folder: a rollback journal, never WAL, and every
    // commit on the disk before it returns. Reading the journal mode also proves the
    // file is a database.
    QString failure;
    {
        // The query lives in a block of its own so that its statement is finished before
        // Database.close() below.
        QSqlQuery query(Database);
        if (!query.exec("PRAGMA journal_mode=DELETE") || !query.next())
            failure = query.lastError().text();
        else if (query.value(0).toString().compare("delete", Qt::CaseInsensitive) != 0)
            failure = "The database journal mode could not be set.";
        else if (!query.exec("PRAGMA synchronous=FULL"))
            failure = query.lastError().text();
        else
            failure = AddFoldedMatching(Database);
    }
    if (failure.isEmpty())
        return true;
    Database.close();
    return Fail(Error, failure);
}

// Goes from checks that change nothing to the one step that does: state of the connection, access
// to the file, statements still reading, a trial opening, and only then the closing. The silent
// returns leave Error untouched, so a caller that takes an empty Error for "nothing to do" has to
// pass in an empty string.
bool ReopenForWriting(QSqlDatabase& Database, QString* Error, const TOpenDatabase& Open)
{
    sqlite3* handle = Database.isOpen() ? Store::SqliteHandle(Database) : nullptr;
    // Autocommit is 0 while a transaction is open, and closing the connection would roll that
    // transaction back. A connection that already writes gives 0 from the read-only test and
    // leaves here too.
    if (!handle || sqlite3_db_readonly(handle, "main") != 1 || sqlite3_get_autocommit(handle) == 0)
        return false;
    // The path is asked of SQLite because databaseName() may hold a URI. It is empty for an
    // in-memory or temporary database, which has no file to reopen. The pointer belongs to the
    // connection, so the text is copied into fileName before anything is closed.
    const char* file = sqlite3_db_filename(handle, "main");
    const QString fileName = file ? QFile::decodeName(file) : QString();
    if (fileName.isEmpty() || !CheckDatabaseAccess(fileName).FileWritable)
        return false;
    // Closing ends every statement on the connection, halfway through its rows or not.
    if (StatementReading(handle))
        return Fail(Error, "The database is being read, so it could not be opened again to write.");
    // The connection is closed only for one that is sure to open: a share that cannot be
    // reached or a file that is busy leaves the one that reads.
    if (!OpensForWriting(fileName, Error))
        return false;
    // Saved now because Open is given this same connection and may replace its name and options.
    const TConnectionSettings reading = SettingsOf(Database);
    // From here on handle and file point into a closed connection and must not be used; fileName
    // is a copy and remains valid.
    Database.close();
    QString failure;
    // The reason goes into a local string rather than Error, since a failed restoring may add a
    // second line to it.
    if (Open(Database, fileName, &failure))
        return true;
    // An empty Error with false means "nothing to do" to the caller, so a failure after the
    // closing must always carry a text, even if Open gave none.
    if (failure.isEmpty())
        failure = "The database could not be opened again to write.";
    // The file failed in the instant since the probe: the connection that read comes back.
    QString restoreError;
    // Success here only brings back the reading connection, so the function still reports failure.
    // If this fails as well, both reasons are passed on, one to a line.
    if (!OpenAgain(Database, reading, &restoreError))
        failure += "\n" + restoreError;
    return Fail(Error, failure);
}

// SQLite's row keys have 64 bits while the program keeps them as int. A key of 42 is returned as
// 42, but 2147483648 is one above INT_MAX and gives -1 instead of being cut to a wrong key. A
// driver value that is no number clears ok and gives -1 too.
int LastInsertId(const QSqlQuery& Query)
{
    bool ok = false;
    const qlonglong id = Query.lastInsertId().toLongLong(&ok);
    return ok && id > 0 && id <= INT_MAX ? static_cast<int>(id) : -1;
}

// Returns a handle by value, but it refers to the one registered connection, so closing it closes
// it for all users. Without a module, callers get failing statements instead of a null pointer to
// test for.
QSqlDatabase SharedConnection()
{
    return dmOrders ? dmOrders->dbTarnwell() : QSqlDatabase();
}
