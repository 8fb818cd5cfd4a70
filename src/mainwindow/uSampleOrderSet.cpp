/*
 * Builds the sample data as plain values and carries the keys of its stored rows to and from the
 * settings. Rows refer to one another by position in the set's lists, not by database key: an item
 * names its order and product, an order its customer and chart, a memo its order. The enums below
 * give those positions names, so their order and the order of the lists in SampleOrderSet must
 * agree. The keys pass through tables of settings members, one table per list, which Read and
 * Write share so that a key comes back at the position it was stored from.
 */
#include "uSampleOrderSet.h"

#include "core/uSettings.h"
#include "uOrderData.h"

#include <array>

namespace {

// Positions in the set's lists.
enum TCustomerAt { Whitfield, Hayes, Carter };
// Each enumerator's value is an index into set.Charts: QuotationChart is 1, the entry built with
// DefaultStageRows(true). Moving a name without moving its entry would link orders and products to
// the wrong chart, and the compiler would not notice.
enum TChartAt { OrderChart1, QuotationChart, OrderChart2 };
// Indexes into set.Categories: ServiceRepairs is 3, the fourth caption.
enum TCategoryAt { Televisions, DvdPlayers, VideoRecorders, ServiceRepairs };
// Indexes into set.Products: SP700 is 3, so its Product row has to stay fourth in the list.
enum TProductAt { P400, T400, S550, SP700, Servicing };
// Indexes into set.Orders, used by items and memos alike: SampleQuotation is 1, the one order
// whose Quote is true.
enum TOrderAt { FirstOrder, SampleQuotation, SecondOrder };

// A field that isn't assigned in these customer builders keeps the default of TCustomerDetails, as
// Region does here.
TCustomerDetails WhitfieldCustomer()
{
    TCustomerDetails customer;
    customer.Title = "Mr.";
    customer.FirstName = "James";
    customer.LastName = "Whitfield";
    customer.FullName = "James Whitfield (sample)";
    customer.Salutation = "James";
    customer.CompanyName = "Whitfield Home Electrical Ltd";
    customer.AccountNumber = "SAMP01";
    customer.VATNumber = "GB 192034";
    customer.Address1 = "14 Harrow Lane";
    customer.City = "London";
    customer.PostalCode = "NW3 4QT";
    customer.Country = "United Kingdom";
    customer.WorkPhone = "020 7946 0321";
    customer.HomePhone = "020 7946 0321";
    customer.FaxNumber = "020 7946 0322";
    customer.Notes = "Finds small print hard to read, but found the setup guides easy to follow.";
    customer.EmailAddress = "james.whitfield@example.co.uk";
    customer.WebSite = "www.example.co.uk";
    return customer;
}

TCustomerDetails HayesCustomer()
{
    TCustomerDetails customer;
    customer.Title = "Mr.";
    customer.FirstName = "Robert";
    customer.LastName = "Hayes";
    customer.FullName = "Robert Hayes (sample)";
    customer.Salutation = "Robert";
    customer.CompanyName = "Lone Star Home Cinema Inc.";
    customer.AccountNumber = "SAMP02";
    customer.VATNumber = "TPS 123765459";
    customer.Address1 = "2200 Elm Street";
    customer.City = "Dallas";
    customer.Region = "Texas";
    customer.PostalCode = "75201";
    customer.Country = "USA";
    customer.WorkPhone = "214-555-0147";
    customer.FaxNumber = "214-555-0148";
    customer.Notes = "Is hardly ever available to contact via phone!";
    customer.EmailAddress = "r.hayes@example.com";
    customer.WebSite = "www.example.com";
    return customer;
}

// This customer leaves VATNumber, HomePhone and Notes at their defaults, so the set also has a
// record with gaps.
TCustomerDetails CarterCustomer()
{
    TCustomerDetails customer;
    customer.Title = "Mrs.";
    customer.FirstName = "Helen";
    customer.LastName = "Carter";
    customer.FullName = "Helen Carter (sample)";
    customer.Salutation = "Helen";
    customer.CompanyName = "Harbourside Audio Visual Pty Ltd";
    customer.AccountNumber = "SAMP03";
    customer.Address1 = "8 Wharf Road";
    customer.City = "Sydney";
    customer.Region = "NSW";
    customer.PostalCode = "2000";
    customer.Country = "Australia";
    customer.WorkPhone = "(02) 5550 1234";
    customer.FaxNumber = "(02) 5550 1235";
    customer.EmailAddress = "helen.carter@example.com.au";
    customer.WebSite = "www.example.com.au";
    return customer;
}

// Only one Price is given, but all three price currencies get the same symbol. Category and Chart
// are stored as list positions, to be turned into keys once those rows have them.
TSampleProduct Product(const char* Code, const char* Description, double Price,
                       TCategoryAt Category, TChartAt Chart, bool TrackStock, int StockLevel,
                       const QString& Currency)
{
    TSampleProduct product;
    product.Details.OrderCode = Code;
    product.Details.Description = Description;
    product.Details.Price = Price;
    product.Details.PriceCurrency1 = Currency;
    product.Details.PriceCurrency2 = Currency;
    product.Details.PriceCurrency3 = Currency;
    product.Details.TrackStock = TrackStock;
    product.Details.StockLevel = StockLevel;
    product.Category = Category;
    product.Chart = Chart;
    return product;
}

// The values of one order that differ between the samples. SampleOrderSet fills it by position
// from a braced list, so a field moved or inserted here shifts the values after it.
struct TOrderLine {
    bool Quote;
    const char* FirstNumber;
    const char* SecondNumber;
    TCustomerAt Customer;
    TChartAt Chart;
    int DateSet;
    const char* Delivery;
    double DeliveryCharge;
    bool DeliveryTaxed;
};

// The delivery tax rate is 17.5 on each order; whether it applies is told by DeliveryTax1Used
// alone, so an untaxed order still carries the rate.
TSampleOrder Order(const TOrderLine& Line, const QString& Currency)
{
    TSampleOrder order;
    order.Order.Quote = Line.Quote;
    order.Order.FirstNumber = Line.FirstNumber;
    order.Order.SecondNumber = Line.SecondNumber;
    order.Order.DateSet = Line.DateSet;
    order.Order.DeliveryPriceDescription = Line.Delivery;
    order.Order.DeliveryCost = Line.DeliveryCharge;
    order.Order.DeliveryTax1 = 17.5;
    order.Order.DeliveryTax1Used = Line.DeliveryTaxed;
    order.Order.DepartmentCode = "Office";
    order.Order.OrderCurrency = Currency;
    order.Customer = Line.Customer;
    order.Chart = Line.Chart;
    return order;
}

// The price is passed in rather than taken from the product, so that an item can depart from the
// list price: XY-SP700 is listed at 149 but quoted at 100.
TSampleItem Item(TOrderAt Order, TProductAt Product, double Price, int Quantity, bool Taxed)
{
    TSampleItem item;
    item.Item.Price = Price;
    item.Item.Quantity = Quantity;
    item.Item.Tax1Rate = 17.5;
    item.Item.Tax1Used = Taxed;
    item.Order = Order;
    item.Product = Product;
    return item;
}

// The members of one list of keys, in the set's order.
template <std::size_t N> using TKeyMembers = std::array<int TSettings::*, N>;

// Position n of a table holds the key of row n of the matching list, so DemoCustomerID1 belongs to
// the first customer, Whitfield.
const TKeyMembers<3> CustomerKeys = {&TSettings::DemoCustomerID1, &TSettings::DemoCustomerID2,
                                     &TSettings::DemoCustomerID3};
// The chart keys are held in the settings' DemoStateID members.
const TKeyMembers<3> ChartKeys = {&TSettings::DemoStateID1, &TSettings::DemoStateID2,
                                  &TSettings::DemoStateID3};
const TKeyMembers<4> CategoryKeys = {&TSettings::DemoCategoryID1, &TSettings::DemoCategoryID2,
                                     &TSettings::DemoCategoryID3, &TSettings::DemoCategoryID4};
const TKeyMembers<5> ProductKeys = {&TSettings::DemoProductID1, &TSettings::DemoProductID2,
                                    &TSettings::DemoProductID3, &TSettings::DemoProductID4,
                                    &TSettings::DemoProductID5};
const TKeyMembers<3> OrderKeys = {&TSettings::DemoOrderID1, &TSettings::DemoOrderID2,
                                  &TSettings::DemoOrderID3};
const TKeyMembers<6> ItemKeys = {&TSettings::DemoOrderItemID1, &TSettings::DemoOrderItemID2,
                                 &TSettings::DemoOrderItemID3, &TSettings::DemoOrderItemID4,
                                 &TSettings::DemoOrderItemID5, &TSettings::DemoOrderItemID6};
// One member per entry of set.Memos, seven in both. A further memo needs a further settings member
// here, since Write drops keys beyond the end of the table.
const TKeyMembers<7> MemoKeys = {&TSettings::DemoTaskItemID1, &TSettings::DemoTaskItemID2,
                                 &TSettings::DemoTaskItemID3, &TSettings::DemoTaskItemID4,
                                 &TSettings::DemoTaskItemID5, &TSettings::DemoTaskItemID6,
                                 &TSettings::DemoTaskItemID7};

// Gives exactly N keys in table order, including members to which no key was ever written; those
// come back with whatever value the settings hold.
template <std::size_t N>
std::vector<int> Read(const TSettings& Settings, const TKeyMembers<N>& Members)
{
    std::vector<int> keys;
    for (int TSettings::*member : Members)
        keys.push_back(Settings.*member);
    return keys;
}

// Stops at the shorter of the two lists: with three members and two keys the third member keeps
// its old value, and a fourth key would be ignored.
template <std::size_t N>
void Write(TSettings& Settings, const TKeyMembers<N>& Members, const std::vector<int>& Keys)
{
    for (std::size_t n = 0; n < N && n < Keys.size(); ++n)
        Settings.*Members[n] = Keys[n];
}

} // namespace

// Called for adding and again for removing, so nothing in it may vary from call to call except
// through the two arguments. A number, code or name changed here no longer equals the one in
// samples stored earlier.
TSampleSet SampleOrderSet(const QString& SellerName, const QString& Currency)
{
    TSampleSet set;
    set.Customers = {WhitfieldCustomer(), HayesCustomer(), CarterCustomer()};
    // One chart per order, in the order of TChartAt; the products share the first two of them.
    set.Charts = {DefaultStageRows(false), DefaultStageRows(true), DefaultStageRows(false)};
    set.Categories = {"Televisions", "DVD Players", "Video Recorders", "Service Repairs"};
    // In the order of TProductAt. The servicing entry is the one without stock tracking, so its
    // level is 0.
    set.Products = {
        Product("XY-P400", "Panasonic PKX-400", 399, Televisions, OrderChart1, true, 17, Currency),
        Product("XY-T400", "Thomson TTV-400", 369, Televisions, OrderChart1, true, 8, Currency),
        Product("XY-S550", "Sony DP-550", 199, DvdPlayers, QuotationChart, true, 22, Currency),
        Product("XY-SP700", "Sharp D-VCR-700", 149, VideoRecorders, QuotationChart, true, 3,
                Currency),
        Product("XZ-TVR", "TV Servicing - All models", 99.95, ServiceRepairs, QuotationChart, false,
                0, Currency),
    };
    set.SellerName = SellerName;
    // In the order of TOrderAt. Each inner list fills a TOrderLine: in the first, 28 is the
    // delivery charge and the last true makes it taxed.
    set.Orders = {
        Order(
            {false, "P-2004-345", "sample-W0-01", Whitfield, OrderChart1, 0, "Delivery", 28, true},
            Currency),
        Order({true, "QR-ELE-041234", "sample-Q0-01", Hayes, QuotationChart, 2, "Shipping Intl.",
               92, false},
              Currency),
        Order(
            {false, "110/9476-0738", "sample-W0-02", Carter, OrderChart2, 1, "Delivery", 0, false},
            Currency),
    };
    // Before tax, the first order's items come to 5 x 399 + 2 x 369 = 2733, and the quotation's to
    // 369 + 199 + 100 = 668, or 760 with its shipping of 92.
    set.Items = {
        Item(FirstOrder, P400, 399, 5, true),        Item(FirstOrder, T400, 369, 2, true),
        Item(SampleQuotation, T400, 369, 1, false),  Item(SampleQuotation, S550, 199, 1, false),
        Item(SampleQuotation, SP700, 100, 1, false), Item(SecondOrder, Servicing, 99.95, 1, false),
    };
    set.Memos = {
        {"New product graphics to be included on this order.", FirstOrder},
        {"Customer requests order is held until end of financial year.", FirstOrder},
        {"Call Peter Dunn to arrange the customs forms before shipment.", FirstOrder},
        {"Add this order to the totals for this month's Sales report.", SampleQuotation},
        {"Consider this customer for trial of new product.", SecondOrder},
        {"Ensure repaired units are clearly marked on outside of package.", SecondOrder},
        {"Fax customer prior to dispatch.", SecondOrder},
    };
    return set;
}

// The lists are all vectors of int and are matched to the fields of TSampleKeys by position, so
// two of them swapped here would still compile and return the wrong keys.
TSampleKeys RememberedSampleKeys(const TSettings& Settings)
{
    return {Read(Settings, CustomerKeys), Read(Settings, ChartKeys), Read(Settings, CategoryKeys),
            Read(Settings, ProductKeys),  Read(Settings, OrderKeys), Read(Settings, ItemKeys),
            Read(Settings, MemoKeys)};
}

// Changes the settings object in memory only; saving it is left to the caller.
void RememberSampleKeys(TSettings& Settings, const TSampleKeys& Keys)
{
    Write(Settings, CustomerKeys, Keys.Customers);
    Write(Settings, ChartKeys, Keys.Charts);
    Write(Settings, CategoryKeys, Keys.Categories);
    Write(Settings, ProductKeys, Keys.Products);
    Write(Settings, OrderKeys, Keys.Orders);
    Write(Settings, ItemKeys, Keys.Items);
    Write(Settings, MemoKeys, Keys.Memos);
}
