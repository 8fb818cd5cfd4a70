#include "uOrderData.h"

#include "core/uClasses.h"
#include "core/uStateCharts.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"
#include "data/uWriteScope.h"
#include "DateTimeUtils.h"

#include <algorithm>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace {

constexpr int MaxTextLength = 255;

const char* const ProductFailure = "An Error occurred while adding the New Product.";

// Never a null text: the driver would store NULL, which no "=" finds again.
QString Whole(const QString& Text)
{
    return Text.isNull() ? QStringLiteral("") : Text;
}

QString Cut(const QString& Text)
{
    return Whole(Text.left(MaxTextLength));
}

QVariant Flag(bool Value)
{
    return Value ? 1 : 0;
}

QSqlDatabase SharedDatabase()
{
    return dmOrders ? dmOrders->dbTarnwell() : QSqlDatabase();
}

QSqlQuery Named(TNamedQuery Name)
{
    return dmOrders ? dmOrders->Query(Name) : QSqlQuery();
}

void Report(const char* Text)
{
    ShowMessageBox(TranslateText(QString::fromUtf8(Text)));
}

using TColumnValues = std::vector<std::pair<QString, QVariant>>;

// Inserts one row of the columns given and returns the insert's own key, -1 on failure.
int InsertRow(const char* Table, const TColumnValues& Values)
{
    QStringList columns;
    QStringList parameters;
    for (const auto& [column, value] : Values) {
        columns << column;
        parameters << ":p_" + column;
    }
    QSqlQuery query(SharedDatabase());
    if (!query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(QLatin1String(Table), columns.join(", "), parameters.join(", "))))
        return -1;
    for (const auto& [column, value] : Values)
        query.bindValue(":p_" + column, value);
    if (!query.exec())
        return -1;
    return LastInsertId(query);
}

// Runs a named query with its one key parameter; the number of rows it changed, -1 on error.
int RunWithKey(TNamedQuery Name, const char* Parameter, int Key)
{
    QSqlQuery query = Named(Name);
    query.bindValue(QLatin1String(Parameter), Key);
    if (!query.exec())
        return -1;
    return query.numRowsAffected();
}

// The check for a row that refers to the key and the delete share one transaction, so no
// reference can be added in between. Messages are shown after the transaction has ended, so
// the database is not held while the user reads them.
TDeleteResult DeleteUnlessUsed(TNamedQuery Check, TNamedQuery Delete, const char* Parameter,
                               int Key, const char* CheckMessage, const char* DeleteMessage)
{
    const char* failure = nullptr;
    TDeleteResult result = TDeleteResult::Failed;
    {
        TWriteScope scope(SharedDatabase());
        QSqlQuery check = Named(Check);
        check.bindValue(QLatin1String(Parameter), Key);
        if (!scope.Active() || !check.exec()) {
            // Unchecked is not unused.
            failure = CheckMessage;
        } else if (check.next()) {
            result = TDeleteResult::InUse;
        } else {
            check.finish();
            const int deleted = RunWithKey(Delete, Parameter, Key);
            if (deleted < 0 || !scope.Commit())
                failure = DeleteMessage;
            else
                result = deleted > 0 ? TDeleteResult::Deleted : TDeleteResult::NotFound;
        }
    }
    if (failure)
        Report(failure);
    return result;
}

// Creation and due dates of a sample order, counted back and forth from now.
std::pair<TDateTime, TDateTime> SampleDates(int DateSet)
{
    const TDateTime now = Now();
    switch (DateSet) {
    case 1:
        return {now - 5, now + 25};
    case 2:
        return {now - 60, now + 45};
    default:
        return {now - 40, now - 2};
    }
}

// The chart rows the database holds for the order and its items, then its item rows: the
// list knows only the items it could show (not those whose product or category has gone)
// as they were at its last load, and none of them may outlive the order.
bool DeleteStoredItemsAndCharts(int OrderID)
{
    const char* const statements[] = {
        "delete from States where StateID in (select MasterStatesID from Quillmark where "
        "OrderID=:p_OrderID union select StatesID from OrderItems where QuillmarkID=:p_OrderID)",
        "delete from OrderItems where QuillmarkID=:p_OrderID",
    };
    for (const char* sql : statements) {
        QSqlQuery query(SharedDatabase());
        if (!query.prepare(QLatin1String(sql)))
            return false;
        query.bindValue(":p_OrderID", OrderID);
        if (!query.exec())
            return false;
    }
    return true;
}

} // namespace

bool SaveOrderStatus(const TOrder& Order)
{
    QSqlQuery query(SharedDatabase());
    query.prepare("update Quillmark set OrderCreationDate=:p_OrderCreationDate, "
                  "OrderCompletionDate=:p_OrderCompletionDate, OrderInvoiced=:p_OrderInvoiced, "
                  "OrderPaid=:p_OrderPaid, OrderInvoicedDate=:p_OrderInvoicedDate, "
                  "OrderPaidDate=:p_OrderPaidDate, OrderCompleted=:p_OrderCompleted, "
                  "OrderCancelled=:p_OrderCancelled, OrderCancelledDate=:p_OrderCancelledDate, "
                  "OrderCancelEmailSent=:p_OrderCancelEmailSent, "
                  "OrderCancelEmailDate=:p_OrderCancelEmailDate, OrderOnHold=:p_OrderOnHold, "
                  "OrderOnHoldDate=:p_OrderOnHoldDate, HideReminder=:p_HideReminder "
                  "where OrderID=:p_OrderID");
    query.bindValue(":p_OrderCreationDate", Order.OrderCreationDate);
    query.bindValue(":p_OrderCompletionDate", Order.OrderCompletionDate);
    query.bindValue(":p_OrderInvoiced", Flag(Order.OrderInvoiced));
    query.bindValue(":p_OrderPaid", Flag(Order.OrderPaid));
    query.bindValue(":p_OrderInvoicedDate", Order.OrderInvoicedDate);
    query.bindValue(":p_OrderPaidDate", Order.OrderPaidDate);
    query.bindValue(":p_OrderCompleted", Flag(Order.OrderCompleted));
    query.bindValue(":p_OrderCancelled", Flag(Order.OrderCancelled));
    query.bindValue(":p_OrderCancelledDate", Order.OrderCancelledDate);
    query.bindValue(":p_OrderCancelEmailSent", Flag(Order.OrderCancelEmailSent));
    query.bindValue(":p_OrderCancelEmailDate", Order.OrderCancelEmailDate);
    query.bindValue(":p_OrderOnHold", Flag(Order.OrderOnHold));
    query.bindValue(":p_OrderOnHoldDate", Order.OrderOnHoldDate);
    query.bindValue(":p_HideReminder", Flag(Order.HideReminder));
    query.bindValue(":p_OrderID", Order.OrderID);
    // A row deleted by another user is a failure too: the caller must not act as if the
    // status were stored.
    if (query.exec() && query.numRowsAffected() == 1)
        return true;
    Report("Error updating Order Information");
    return false;
}

bool DeleteOrder(const TOrder& Order)
{
    bool deleted = false;
    {
        TWriteScope scope(SharedDatabase());
        deleted = scope.Active() && DeleteStoredItemsAndCharts(Order.OrderID) &&
                  RunWithKey(qryDeleteCustomerOrder, ":P_OrderID", Order.OrderID) >= 0 &&
                  RunWithKey(qryDeleteState, ":P_StateID", Order.MasterStatesID) >= 0;
        for (const auto& item : Order.Items) {
            if (!deleted)
                break;
            deleted = item &&
                      RunWithKey(qryDeleteOrderItem, ":P_OrderItemID", item->OrderItemsID) >= 0 &&
                      RunWithKey(qryDeleteState, ":P_StateID", item->StatesID) >= 0;
        }
        deleted = deleted && scope.Commit();
    }
    if (!deleted)
        Report("An error occurred while Deleting the Order.");
    return deleted;
}

std::unique_ptr<TOrder> TakeOrderFromList(std::vector<std::unique_ptr<TOrder>>& Orders, int OrderID)
{
    const auto found = std::find_if(Orders.begin(), Orders.end(), [OrderID](const auto& order) {
        return order && order->OrderID == OrderID;
    });
    if (found == Orders.end())
        return nullptr;
    std::unique_ptr<TOrder> taken = std::move(*found);
    const auto position = Orders.erase(found);
    for (auto it = position; it != Orders.end(); ++it) {
        if (*it)
            (*it)->ListIndex = int(it - Orders.begin());
    }
    return taken;
}

TDeleteResult DeleteCustomerIfUnused(int CustomerID)
{
    return DeleteUnlessUsed(
        qryIsCustomerUsed, qryDeleteCustomer, ":P_CustomerID", CustomerID,
        "An error occurred while attempting to check if the Customer was being used.",
        "An error occurred while deleting the Customer.");
}

TDeleteResult DeleteProductIfUnused(int ProductID)
{
    return DeleteUnlessUsed(qryIsProductUsed, qryDeleteProduct, ":P_ProductID", ProductID,
                            "An error occurred while attempting to check if the Product was in "
                            "use.",
                            "An error occurred while deleting the Product");
}

bool DeleteTask(int TaskID)
{
    if (RunWithKey(qryDeleteTask, ":P_TaskID", TaskID) >= 0)
        return true;
    Report("An error occurred while deleting the Task");
    return false;
}

int AddCustomer(const TCustomerDetails& Customer)
{
    const TDateTime now = Now();
    const TColumnValues values = {
        {"FullName", Cut(Customer.FullName)},
        {"Salutation", Cut(Customer.Salutation)},
        {"AccountNumber", Cut(Customer.AccountNumber)},
        {"CompanyName", Cut(Customer.CompanyName)},
        {"EmailAddress", Cut(Customer.EmailAddress)},
        {"Notes", Cut(Customer.Notes)},
        {"FaxNumber", Cut(Customer.FaxNumber)},
        {"MobilePhone", Cut(Customer.MobilePhone)},
        {"HomePhone", Cut(Customer.HomePhone)},
        {"WorkExtension", Cut(Customer.WorkExtension)},
        {"WorkPhone", Cut(Customer.WorkPhone)},
        {"Country", Cut(Customer.Country)},
        {"Region", Cut(Customer.Region)},
        {"PostalCode", Cut(Customer.PostalCode)},
        {"City", Cut(Customer.City)},
        {"Address1", Cut(Customer.Address1)},
        {"Address2", Cut(Customer.Address2)},
        {"Address3", Cut(Customer.Address3)},
        {"LastName", Cut(Customer.LastName)},
        {"FirstName", Cut(Customer.FirstName)},
        {"Title", Cut(Customer.Title)},
        {"SpouseName", Cut(Customer.SpouseName)},
        {"Hometown", Cut(Customer.Hometown)},
        {"CreationDate", now},
        {"EditDate", now},
        {"WebSite", Cut(Customer.WebSite)},
        {"VATNumber", Cut(Customer.VATNumber)},
        {"Discount", Customer.Discount},
        {"InvoiceAddress1", Cut(Customer.InvoiceAddress1)},
        {"InvoiceAddress2", Cut(Customer.InvoiceAddress2)},
        {"InvoiceAddress3", Cut(Customer.InvoiceAddress3)},
        {"InvoiceCountry", Cut(Customer.InvoiceCountry)},
        {"InvoiceRegion", Cut(Customer.InvoiceRegion)},
        {"InvoiceCity", Cut(Customer.InvoiceCity)},
        {"InvoicePostalCode", Cut(Customer.InvoicePostalCode)},
    };
    const int key = InsertRow("Customers", values);
    if (key <= 0)
        Report("An Error occurred while adding the New Customer.");
    return key > 0 ? key : -1;
}

int AddProduct(const TProductDetails& Product)
{
    const TColumnValues values = {
        {"Description", Cut(Product.Description)},
        {"OrderCode", Cut(Product.OrderCode)},
        {"Price", Product.Price},
        {"DefaultStateID", Product.DefaultStateID},
        {"CategoryID", Product.CategoryID},
        {"Price2", Product.Price2},
        {"Price3", Product.Price3},
        {"PriceLabel1", Cut(Product.PriceLabel1)},
        {"PriceLabel2", Cut(Product.PriceLabel2)},
        {"PriceLabel3", Cut(Product.PriceLabel3)},
        {"PriceCurrency1", Cut(Product.PriceCurrency1)},
        {"PriceCurrency2", Cut(Product.PriceCurrency2)},
        {"PriceCurrency3", Cut(Product.PriceCurrency3)},
        {"StockLevel", Product.StockLevel},
        {"TrackStock", Flag(Product.TrackStock)},
    };
    const int key = InsertRow("Products", values);
    if (key <= 0)
        Report(ProductFailure);
    return key > 0 ? key : -1;
}

int AddDefaultStatesRow(bool Quote)
{
    TGraphicalStateChart chart(nullptr, nullptr, 0);
    // No stage file: the built-in list.
    chart.LoadDefaultTemplate(QString(), Quote, false);
    const int key = chart.InsertStatesRow();
    if (key <= 0)
        Report("An Error occurred while adding the New State.");
    return key > 0 ? key : -1;
}

int FindOrAddProductForItem(const TOrderItem& Item)
{
    {
        QSqlQuery query(SharedDatabase());
        query.prepare("select ProductID from Products where OrderCode=:p_name and "
                      "Description=:p_model order by ProductID");
        query.bindValue(":p_name", Cut(Item.OrderCode));
        query.bindValue(":p_model", Cut(Item.Description));
        if (!query.exec()) {
            // Adding without knowing whether it exists would make a second one.
            query.finish();
            Report(ProductFailure);
            return -1;
        }
        if (query.next() && query.value(0).toInt() > 0)
            return query.value(0).toInt();
    }
    return AddProductFromItem(Item);
}

int AddProductFromItem(const TOrderItem& Item)
{
    // Cut as the look-up cuts, so that the next item of the same product finds this row.
    const TColumnValues values = {
        {"OrderCode", Cut(Item.OrderCode)},
        {"Description", Cut(Item.Description)},
        {"Price", Item.Price},
        {"CategoryID", Item.CategoryID},
        {"PriceCurrency1", Cut(GetDefaultCurrencySymbol(true))},
    };
    const int key = InsertRow("Products", values);
    if (key <= 0)
        Report(ProductFailure);
    return key > 0 ? key : -1;
}

int AddTask(const QString& TaskShort, bool Completed, int OrderID)
{
    const TColumnValues values = {
        {"OrderID", OrderID},
        {"TaskShort", Whole(TaskShort)},
        {"TaskLong", QStringLiteral("")},
        {"Completed", Flag(Completed)},
        {"CreatedDate", Now()},
    };
    const int key = InsertRow("Tasks", values);
    if (key <= 0)
        Report("An Error occurred while adding the New Task.");
    return key > 0 ? key : -1;
}

int AddOrder(const TNewOrder& Order)
{
    const auto [created, due] = SampleDates(Order.DateSet);
    const QString none = QStringLiteral("");
    const TColumnValues values = {
        {"CustomerID", Order.CustomerID},
        {"OrderCreationDate", created},
        {"OrderCompletionDate", 0.0},
        {"CustomerOrderNo", Order.Quote ? none : Whole(Order.FirstNumber)},
        {"InternalOrderNo", Order.Quote ? none : Whole(Order.SecondNumber)},
        {"OrderName", Whole(Order.OrderName)},
        {"MasterStatesID", Order.MasterStatesID},
        {"OrderCompleted", Flag(false)},
        {"OrderDueDate", due},
        {"OrderAckDate", 0.0},
        {"OrderAcknowledged", Flag(false)},
        {"ItemsCount", 1},
        {"OrderInvoiced", Flag(false)},
        {"OrderInvoicedDate", 0.0},
        {"OrderPaid", Flag(false)},
        {"OrderPaidDate", 0.0},
        {"DeliveryCourier", QStringLiteral("Normal Delivery")},
        {"TrackingNumber", none},
        {"DeliveryPriceDescription", Whole(Order.DeliveryPriceDescription)},
        {"DeliveryCost", Order.DeliveryCost},
        {"DeliveryTax1", Order.DeliveryTax1},
        {"DeliveryTax2", Order.DeliveryTax2},
        {"DeliveryTax1Used", Flag(Order.DeliveryTax1Used)},
        {"DeliveryTax2Used", Flag(Order.DeliveryTax2Used)},
        {"DeliveryCompoundTax", Flag(Order.DeliveryCompoundTax)},
        {"SellerName", Whole(Order.SellerName)},
        {"SellerID", Order.SellerID},
        {"AuthorisedBy", Whole(Order.SellerName)},
        {"CarrierID", FindCarrierID("Normal Delivery", QString()).Key},
        {"PaymentMethodID", FindPaymentMethodID("Invoice").Key},
        {"PaymentMethod", QStringLiteral("Invoice")},
        {"DepartmentCode", Whole(Order.DepartmentCode)},
        {"OrderCurrency", Whole(Order.OrderCurrency)},
        {"CustomerOrderDate", created},
        {"Quote", Flag(Order.Quote)},
        {"QuoteNumber", Order.Quote ? Whole(Order.SecondNumber) : none},
        {"QuoteDate", Now()},
        {"QuoteProbability", 100},
        {"CustomerReference", Order.Quote ? Whole(Order.FirstNumber) : none},
    };
    const int key = InsertRow("Quillmark", values);
    if (key <= 0)
        Report("An Error occurred while adding the New Order.");
    return key > 0 ? key : -1;
}

int AddOrderItemRow(int StatesID, int ProductID, int OrderID, double Price, int Quantity,
                    double Tax1Rate, double Tax2Rate, bool Tax1Used, bool Tax2Used,
                    bool ItemCompoundTax)
{
    if (ProductID <= 0)
        return -1;
    const TColumnValues values = {
        {"StatesID", StatesID},
        {"ProductID", ProductID},
        {"QuillmarkID", OrderID},
        {"Quantity", Quantity},
        {"Price", Price},
        {"Tax1Rate", Tax1Rate},
        {"Tax2Rate", Tax2Rate},
        {"Tax1Used", Flag(Tax1Used)},
        {"Tax2Used", Flag(Tax2Used)},
        {"ItemCompoundTax", Flag(ItemCompoundTax)},
    };
    const int key = InsertRow("OrderItems", values);
    if (key <= 0)
        Report("An Error occurred while adding the New Order Item.");
    return key > 0 ? key : -1;
}
