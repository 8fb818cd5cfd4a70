/*
 * Generates an order database of a chosen size and shape for the benchmarks. Fill prepares one
 * TInsert per table, then writes categories, products, customers and orders in that order, so rows
 * exist before others refer to them. One flag, ok, runs through all the loops: the first failed
 * insert stops them and the transaction is rolled back.
 */
#include "BenchOrderHistory.h"

#include "mainwindow/uMain.h"

#include <cstdio>
#include <QAction>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <random>

namespace {

// One prepared statement run with its values in order.
class TInsert {
public:
    TInsert(const QSqlDatabase& Db, const QString& Sql)
        : Query_(Db)
    {
        // A failed prepare is only remembered here; each later call then returns false, which
        // stops Fill.
        Prepared_ = Query_.prepare(Sql);
    }
    bool operator()(const QVariantList& Values)
    {
        if (!Prepared_)
            return false;
        // Values go in by position from 0, so a list must follow the order of the statement's
        // question marks.
        for (int i = 0; i < Values.size(); ++i)
            Query_.bindValue(i, Values[i]);
        if (Query_.exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(Query_.lastError().text()));
        return false;
    }
    // Has to be read before the next insert on the connection, which would change the last key.
    int LastKey() const { return Query_.lastInsertId().toInt(); }

private:
    QSqlQuery Query_;
    bool Prepared_ = false;
};

QString CurrencyOf(int Order, int Currencies)
{
    static const QString named[] = {"£", "$", "€"};
    // Currencies must be at least 1. With 1, every order is in "£"; with 5, order 3 gets "C3" and
    // order 5 is back at "£".
    const int index = Order % Currencies;
    return index < 3 ? named[index] : QString("C%1").arg(index);
}

} // namespace

namespace BenchOrderHistory {

TShape ScaleShape(int OrderCount)
{
    TShape shape;
    // Multiplied before dividing to keep the fraction: 10,000 orders give 3,000 customers. At
    // least 4 orders are needed for one customer, and Fill cannot pick from none.
    shape.Customers = OrderCount * 3 / 10;
    shape.Products = 2000;
    return shape;
}

bool Fill(QSqlDatabase& Db, int OrderCount, const TShape& Shape)
{
    // The fixed seed makes each run draw the same sequence. An added, removed or moved pick shifts
    // all the values drawn after it.
    std::mt19937 random(20260315);
    const auto pick = [&](int Most) {
        return std::uniform_int_distribution(1, Most)(random);
    };
    if (!Db.transaction())
        return false;
    // Frees the keys from 1 up, which the loop below assigns itself.
    bool ok = QSqlQuery(Db).exec("DELETE FROM Categories");
    TInsert category(Db, "INSERT INTO Categories (CategoryID, CategoryName) VALUES (?, ?)");
    TInsert product(Db, "INSERT INTO Products (ProductID, OrderCode, Description, Price, "
                        "CategoryID, TrackStock, StockLevel) VALUES (?, ?, ?, ?, ?, ?, ?)");
    TInsert customer(Db, "INSERT INTO Customers (CustomerID, FullName, CompanyName, "
                         "EmailAddress, Address1, City, PostalCode, Country, WorkPhone) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert chart(Db, "INSERT INTO States (State1Text, State2Text, State3Text, State1Completed, "
                      "State1CompletedDate) VALUES ('Ordered', 'Dispatched', 'Delivered', 1, "
                      "45000.5)");
    TInsert order(Db,
                  "INSERT INTO Quillmark (OrderID, CustomerID, OrderCreationDate, "
                  "OrderDueDate, CustomerOrderNo, InternalOrderNo, MasterStatesID, "
                  "OrderName, OrderCompleted, OrderPaid, Quote, QuoteNumber, OrderCurrency, "
                  "DeliveryCost, DeliveryTax1, DeliveryTax1Used, OrderDiscount, DepartmentCode) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert item(Db, "INSERT INTO OrderItems (QuillmarkID, ProductID, StatesID, Quantity, Price, "
                     "Tax1Rate, Tax1Used, Tax2Rate, Tax2Used) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsert memo(Db, "INSERT INTO Tasks (OrderID, TaskShort, Completed) VALUES (?, ?, ?)");

    for (int c = 1; c <= CategoryCount && ok; ++c)
        ok = category({c, QString("Category %1").arg(c)});
    for (int p = 1; p <= Shape.Products && ok; ++p)
        ok = product({p, QString("PRD-%1").arg(p, 5, 10, QChar('0')),
                      QString("Product number %1 of the catalogue").arg(p), pick(50000) / 100.0,
                      pick(CategoryCount), int(Shape.TrackHalf && p % 2 == 0), p % 100});
    for (int c = 1; c <= Shape.Customers && ok; ++c)
        ok = customer({c, QString("Customer Person %1").arg(c), QString("Company %1 Ltd").arg(c),
                       QString("buyer%1@example.com").arg(c), QString("%1 High Street").arg(c),
                       "Townsville", QString("TS%1 1AB").arg(c % 100), "United Kingdom",
                       "01234 567890"});
    for (int o = 1; o <= OrderCount && ok; ++o) {
        // The order's chart row comes first because its key is stored in MasterStatesID.
        ok = chart({});
        const bool quote = pick(5) == 1;
        ok = ok &&
             order({o, pick(Shape.Customers), 42000 + o * 0.4 + pick(100) / 1000.0, 42030 + o * 0.4,
                    QString("PO-%1").arg(o), QString("W-%1").arg(o, 5, 10, QChar('0')),
                    chart.LastKey(), QString("Order description %1").arg(o), int(pick(3) == 1),
                    int(pick(2) == 1), int(quote), quote ? QString("Q-%1").arg(o) : QString(""),
                    CurrencyOf(o, Shape.Currencies), pick(2000) / 100.0, 20, 1,
                    pick(3) == 1 ? 10 : 0,
                    Shape.Departments ? QString("DEPT-%1").arg(o % Shape.Departments) : ""});
        for (int i = 0; i < ItemsPerOrder && ok; ++i) {
            // Each item has a chart row of its own, so an order with five items takes six rows in
            // States. The key is read while the item's values are gathered, before its insert
            // runs.
            ok = chart({});
            ok = ok && item({o, pick(Shape.Products), chart.LastKey(), pick(20),
                             pick(50000) / 100.0, 20, 1, 5, int(pick(2) == 1)});
        }
        // Order 7 gets an open memo and order 14 a completed one.
        if (ok && o % 7 == 0)
            ok = memo({o, "Chase the delivery", int(o % 2 == 0)});
    }
    // The comma expression rolls back and still yields false; a failed commit is reported as false
    // too.
    return ok ? Db.commit() : (Db.rollback(), false);
}

void ListEveryOrder(TfrmMainQML& Window)
{
    // Goes through the window's own first sort action, so SortItems must already be filled.
    Window.SortItems[0]->setChecked(true);
    Window.ShowCompletedOrders = true;
    Window.ShowCancelledOrders = true;
}

} // namespace BenchOrderHistory
