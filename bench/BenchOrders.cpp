/*
 * Builds the in-memory orders, settings and logo that the document benchmarks print, without a
 * database. The values follow from loop counters, not random draws, so each run gets the same
 * content. Both order builders fill in an order and its items first and call CalculateOrderTotals
 * last, as the totals depend on those fields. WriteBenchLogo returns a path that fits
 * InvoiceSettings.
 */
#include "BenchOrders.h"

#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"

#include <QColor>
#include <QImage>

std::unique_ptr<TOrder> FiftyItemOrder()
{
    auto order = std::make_unique<TOrder>();
    TOrder& o = *order;
    o.InternalOrderNo = "W-00012";
    o.CustomerOrderNo = "PO-5521";
    o.OrderName = "Spring stock";
    o.OrderCreationDate = EncodeDate(2025, 3, 3);
    o.OrderDueDate = EncodeDate(2025, 3, 17);
    o.CompanyName = "Oak & Elm Ltd";
    o.FullName = "Ann Oak";
    o.Address1 = "12 High Street";
    o.City = "Leeds";
    o.PostalCode = "LS1 2AB";
    o.OrderCurrency = QString::fromUtf8("\u00a3");
    o.DeliveryPriceDescription = "Next day";
    o.DeliveryCost = 12.5;
    o.DeliveryTax1 = 20;
    o.DeliveryTax1Used = true;
    o.PaymentMethod = "Bank transfer";
    o.AdvancePayment = 50;
    for (int n = 1; n <= 50; ++n) {
        // The item is given the address of its order. That address is the heap object's, so it
        // stays valid when the unique_ptr is moved or returned.
        o.Items.push_back(std::make_unique<TOrderItem>(&o));
        TOrderItem& item = *o.Items.back();
        item.Quantity = n;
        // Item 50 is 50 pieces at 72.50. Quantity times price over all 50 items adds up to
        // 66,406.25 before taxes and delivery.
        item.Price = 10 + n * 1.25;
        item.CategoryName = "Paper";
        item.OrderCode = QString("P-%1").arg(n, 3, 10, QLatin1Char('0'));
        item.Description = QString("Ream of paper %1, acid-free, 100 gsm, bright white, for "
                                   "laser and inkjet printers alike")
                               .arg(n);
        item.Tax1Rate = 20;
        item.Tax1Used = true;
        item.Tax2Rate = 2;
        // The second tax applies to the 25 even items only, so items with one tax and with two
        // alternate.
        item.Tax2Used = n % 2 == 0;
    }
    CalculateOrderTotals(o);
    return order;
}

std::vector<std::unique_ptr<TOrder>> PeriodOrders(int Count, int ItemsPerOrder)
{
    const QString currencies[] = {QString::fromUtf8("\u00a3"), "$", QString::fromUtf8("\u20ac")};
    std::vector<std::unique_ptr<TOrder>> orders;
    orders.reserve(Count);
    for (int n = 0; n < Count; ++n) {
        auto order = std::make_unique<TOrder>();
        TOrder& o = *order;
        o.InternalOrderNo = QString("W-%1").arg(n + 1, 6, 10, QLatin1Char('0'));
        o.OrderName = QString("Stock for branch %1").arg(n % 37);
        // The cycles of 200 customers and 3 currencies share no factor, so a customer returns in
        // another currency: n = 0, 200 and 400 use the entries 0, 2 and 1.
        o.CompanyName = QString("Customer %1 Trading Ltd").arg(n % 200);
        // 200 orders move the creation date on by 1. The due date follows 30 to 89 later.
        o.OrderCreationDate = EncodeDate(2026, 1, 1) + n * 0.005;
        o.OrderDueDate = o.OrderCreationDate + 30 + n % 60;
        o.OrderCurrency = currencies[n % 3];
        // The three flags are set independently and can overlap: n = 0 is cancelled, completed and
        // on hold at once, n = 70 cancelled and completed.
        o.OrderCancelled = n % 10 == 0;
        o.OrderCompleted = n % 7 == 0;
        o.OrderOnHold = n % 11 == 0;
        o.DeliveryCost = 7.5;
        o.DeliveryTax1 = 20;
        o.DeliveryTax1Used = true;
        for (int i = 1; i <= ItemsPerOrder; ++i) {
            o.Items.push_back(std::make_unique<TOrderItem>(&o));
            TOrderItem& item = *o.Items.back();
            item.Quantity = 1 + (n + i) % 12;
            // The remainder is taken before the multiplication by 0.25, so prices run from 4.50 to
            // 79.25. For n = 43 and i = 1, 302 leaves 2 and the price is 5.00.
            item.Price = 4.5 + (n * 7 + i) % 300 * 0.25;
            item.CategoryName = i % 2 ? "Paper" : "Envelopes";
            item.OrderCode = QString("P-%1").arg((n + i) % 900, 3, 10, QLatin1Char('0'));
            item.Description = QString("Ream of paper %1, 100 gsm").arg(i);
            item.Tax1Rate = 20;
            item.Tax1Used = true;
        }
        CalculateOrderTotals(o);
        orders.push_back(std::move(order));
    }
    return orders;
}

TSettings InvoiceSettings(const QString& LogoPath)
{
    // Fields not set here keep the defaults of TSettings. The two tax names belong to the first
    // and second tax rate of the items.
    TSettings settings;
    settings.OrderPrintoutCompanyName = "Quill & Sons Ltd";
    settings.CompanyAddress1 = "4 Mill Lane";
    settings.CompanyCity = "Norwich";
    settings.CompanyTel = "01603 555 010";
    settings.TaxNumber1 = "GB 123 4567 89";
    settings.TaxRate1Name = "VAT";
    settings.TaxRate2Name = "Levy";
    settings.ReportFooterLines = {"Goods remain ours until paid in full."};
    settings.UseCustomCompanyLogo = true;
    settings.CustomCompanyLogoPath = LogoPath;
    return settings;
}

QString WriteBenchLogo(const QString& Folder)
{
    QImage logo(400, 200, QImage::Format_RGB32);
    logo.fill(QColor(0x2B, 0x57, 0x9A));
    const QString path = Folder + "/logo.png";
    logo.save(path);
    return path;
}
