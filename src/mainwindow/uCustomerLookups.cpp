#include "uCustomerLookups.h"

#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "data/uOrders.h"

#include <cmath>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Never a null text: the driver would bind NULL, which "=" never matches.
QString Cut(const QString& Text)
{
    const QString cut = Text.left(255);
    return cut.isNull() ? QStringLiteral("") : cut;
}

QSqlQuery NewQuery()
{
    return dmOrders ? dmOrders->NewQuery() : QSqlQuery();
}

void Report(const char* Text)
{
    ShowMessageBox(TranslateText(QString::fromUtf8(Text)));
}

} // namespace

double GetCustomerDiscount(int CustomerID)
{
    QSqlQuery query = NewQuery();
    query.prepare("select Discount from Customers where CustomerID=:p_CustomerID");
    query.bindValue(":p_CustomerID", CustomerID);
    if (!query.exec() || !query.next())
        return -1;
    // The default rounding mode rounds halves to even.
    return std::nearbyint(query.value(0).toDouble());
}

int FindCustomer(const QString& FullName, const QString& CompanyName, const QString& EmailAddress)
{
    QSqlQuery query = NewQuery();
    query.prepare("select CustomerID from Customers where FullName=:P_FullName and "
                  "CompanyName=:P_CompanyName and EmailAddress=:P_EmailAddress "
                  "order by CustomerID desc");
    query.bindValue(":P_FullName", Cut(FullName));
    query.bindValue(":P_CompanyName", Cut(CompanyName));
    query.bindValue(":P_EmailAddress", Cut(EmailAddress));
    if (!query.exec()) {
        query.finish();
        Report("An error occurred while checking for an Existing Customer Entry.");
        return -1;
    }
    return query.next() ? query.value(0).toInt() : -1;
}

int FindCustomerByCompany(const QString& CompanyName, QString& EmailAddress, QString& FullName)
{
    QSqlQuery query = NewQuery();
    query.prepare("select CustomerID, EmailAddress, FullName from Customers "
                  "where CompanyName=:P_CompanyName order by CustomerID desc");
    query.bindValue(":P_CompanyName", Cut(CompanyName));
    if (!query.exec()) {
        query.finish();
        Report("An error occurred while checking for an Existing Supplier Entry.");
        return -1;
    }
    if (!query.next())
        return -1;
    EmailAddress = query.value(1).toString();
    FullName = query.value(2).toString();
    return query.value(0).toInt();
}
