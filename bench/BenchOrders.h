#pragma once

#include <memory>
#include <QString>

class TOrder;
struct TSettings;

// What the order document benchmarks share.

// Order W-00012 of Oak & Elm Ltd with 50 items of long descriptions, both taxes on some,
// a delivery and an advance payment; totals computed.
std::unique_ptr<TOrder> FiftyItemOrder();
// A firm's details, tax names, a footer and the logo at LogoPath.
TSettings InvoiceSettings(const QString& LogoPath);
// A 400 x 200 logo written into Folder; its path.
QString WriteBenchLogo(const QString& Folder);
