#pragma once

#include "DateTimeUtils.h"

#include <QString>

// The stored columns of an order (with its customer's, as the order list reads them) and
// of an order item. The model's TOrder and TOrderItem add what is computed or held in
// memory only. A key is -1 until its row is written.

// The customer's names, addresses, numbers and notes: what an order shows of its customer
// and what a new customer is written with. Texts are stored as their first 255 characters.
struct TCustomerContact {
    QString AccountNumber;
    QString FullName;
    QString Salutation;
    QString CompanyName;
    QString EmailAddress;
    QString Title;
    QString FirstName;
    QString LastName;
    QString Address1;
    QString Address2;
    QString Address3;
    QString City;
    QString Region;
    QString PostalCode;
    QString Country;
    QString InvoiceAddress1;
    QString InvoiceAddress2;
    QString InvoiceAddress3;
    QString InvoiceCity;
    QString InvoiceRegion;
    QString InvoicePostalCode;
    QString InvoiceCountry;
    QString WorkPhone;
    QString WorkExtension;
    QString HomePhone;
    QString MobilePhone;
    QString FaxNumber;
    QString WebSite;
    QString Notes;
    QString VATNumber;
};

struct TOrderRecord : TCustomerContact {
    int OrderID = -1;
    int CustomerID = 0;
    QString InternalOrderNo;
    QString CustomerOrderNo;
    QString OrderNoteEntry;
    int Valid = 0;
    TDateTime CreationDate = 0;
    TDateTime EditDate = 0;
    QString OrderName;
    QString AuthorisedBy;
    bool OrderCompleted = false;
    TDateTime OrderCreationDate = 0;
    TDateTime OrderCompletionDate = 0;
    bool OrderInvoiced = false;
    bool OrderPaid = false;
    TDateTime OrderInvoicedDate = 0;
    TDateTime OrderPaidDate = 0;
    TDateTime OrderDueDate = 0; // a quotation's valid-until date
    bool OrderCancelled = false;
    TDateTime OrderCancelledDate = 0;
    bool OrderCancelEmailSent = false;
    TDateTime OrderCancelEmailDate = 0;
    bool OrderOnHold = false;
    TDateTime OrderOnHoldDate = 0;
    QString DeliveryCourier;
    QString TrackingNumber;
    int MasterStatesID = 0;
    QString OrderCurrency;
    int CarrierID = 0;
    int DeliveryLabelID = 0;
    double DeliveryCost = 0; // before taxes
    QString DeliveryPriceDescription;
    double DeliveryTax1 = 0; // percent
    bool DeliveryTax1Used = false;
    double DeliveryTax2 = 0; // percent
    bool DeliveryTax2Used = false;
    bool DeliveryCompoundTax = false; // tax 2 is charged on the cost plus tax 1
    int PaymentMethodID = 0;
    QString PaymentMethod;
    double AdvancePayment = 0;
    double OrderDiscount = 0; // percent on every item; the wizard starts a new order at -1
    QString SellerName;
    int SellerID = 0;
    QString DepartmentCode;
    bool Quote = false;
    QString QuoteNumber;
    TDateTime QuoteDate = 0;
    QString CustomerReference;
    int QuoteProbability = 0; // percent
    TDateTime CustomerOrderDate = 0;
    bool HideReminder = false;
};

struct TOrderItemRecord {
    int OrderItemsID = -1; // 0 for an item added in the wizard and not yet stored
    int ProductID = 0;
    int Quantity = 0;
    int StatesID = 0;
    double Price = 0;
    int CategoryID = 0;
    QString OrderCode;
    QString Description;
    double Tax1Rate = 0; // percent
    bool Tax1Used = false;
    double Tax2Rate = 0; // percent
    bool Tax2Used = false;
    bool ItemCompoundTax = false; // tax 2 is charged on the net line plus tax 1
    QString CategoryName;
    bool StockDecremented = false;
};
