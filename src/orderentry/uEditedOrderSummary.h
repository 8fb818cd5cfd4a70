#pragma once

#include "uOrderSummaryFacts.h"

#include <QStringList>

class TOrder;
struct TOrderOriginals;
struct TSettings;

// What the summary step of an edit shows under "Impending Changes": the order's basics that
// differ from the values it was loaded with, and the numbers of items removed and added.
struct TEditedOrderSummary {
    // "Order Basics: Changed" with one child per difference, or "Order Basics: No changes".
    TSummaryNode Basics;
    // "Order Items: Changed" with the deletions and additions, or "Order Items: No changes".
    TSummaryNode Items;
};

// Compares Order with Originals: texts exactly, keys as integers, amounts and dates as
// numbers. The customer's and order's numbers are a quotation's (QuotationMode) or an
// order's. Items counts the lines of ItemChangeLog that start "Rem" and "Add"; a kept item's
// new price or quantity is no change here. Data values are HTML-escaped, amounts written with
// the settings' totals mask and separators.
TEditedOrderSummary EditedOrderSummary(const TOrder& Order, const TOrderOriginals& Originals,
                                       const QStringList& ItemChangeLog, bool QuotationMode,
                                       const TSettings& Settings);
