#pragma once

#include "data/uStoreSupport.h"
#include "DateTimeUtils.h"

#include <QString>

class QSqlDatabase;

// One row of the log of sent mail (EmailStore).
struct TEmailLogRow {
    int EMailID = 0;
    QString To;
    QString From;
    QString CC;
    QString BCC;
    QString Title;
    QString Body;
    QString HTMLBody;
    TDateTime DateSent = 0;
    int OrderID = 0;
    int CustomerID = 0;
    int ProductID = 0;
    // The attached files' names without folder, joined by ",".
    QString FileAttachments;
};

// A logged mail as the all-orders views list it, with the number of its order.
struct TLoggedOrderEmail {
    TEmailLogRow Email;
    // The quotation number of a quotation, else the internal order number.
    QString OrderNumber;
};

// Writes Row as a new log row (its EMailID is ignored); To, From, CC, BCC and Title keep
// their first 255 characters, Body, HTMLBody and FileAttachments their whole text.
TKeyResult AddEmailLog(const QSqlDatabase& Database, const TEmailLogRow& Row);
// The mails logged for the order OrderID of the customer CustomerID, in the order they were
// written.
TListResult<TEmailLogRow> OrderEmailLog(const QSqlDatabase& Database, int CustomerID, int OrderID);
// Every logged mail whose order and customer both exist, newest first.
TListResult<TLoggedOrderEmail> AllOrderEmailLog(const QSqlDatabase& Database);
