#pragma once

#include <memory>
#include <QString>
#include <vector>

class TOrder;
struct TSettings;

// What the order document benchmarks share.

// Order W-00012 of Oak & Elm Ltd with 50 items of long descriptions, both taxes on some,
// a delivery and an advance payment; totals computed.
std::unique_ptr<TOrder> FiftyItemOrder();
// A period's orders for the listings: Count orders of 200 customers in three currencies,
// every tenth cancelled, every seventh completed, some overdue or on hold, each with
// ItemsPerOrder items; totals computed.
std::vector<std::unique_ptr<TOrder>> PeriodOrders(int Count, int ItemsPerOrder);
// A firm's details, tax names, a footer and the logo at LogoPath.
TSettings InvoiceSettings(const QString& LogoPath);
// A 400 x 200 logo written into Folder; its path.
QString WriteBenchLogo(const QString& Folder);
