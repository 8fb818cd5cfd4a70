#pragma once

#include "ReportPage.h"

#include <memory>
#include <QString>
#include <QStringList>

struct TSettings;
class TOrder;

// Orders and settings for the tests of the order documents.

// The settings of a firm that prints everything: its details with both tax numbers, tax
// names, footers and extra information for orders and quotations (alignment 2), the
// default document titles and masks of 3, 3 and 2 decimal places.
void FillDocumentSettings(TSettings& Settings);

struct TDocumentOrderOptions {
    int Items = 3;
    bool Quote = false;
    // Item n (from 1) uses tax 1 always and tax 2 on every third item; the delivery uses
    // both unless these say otherwise.
    bool ItemsUseTax2 = true;
    bool DeliveryUsesTax2 = true;
    // Every fifth item's description is long enough to wrap over several lines.
    bool LongDescriptions = false;
};

// Order W-00012 (or quotation Q-00007) of Oak & Elm Ltd with a delivery and an invoice
// address, "£" as its currency, a delivery of 12.5 by "Road Runner", an advance payment of
// 50 and the items the options ask for; totals computed.
std::unique_ptr<TOrder> MakeDocumentOrder(const TDocumentOrderOptions& Options = {});

// The text lines of a prepared report: each page's texts in drawing order.
QStringList PageTexts(const PreparedReport& Prepared, int Page);
// The first text op equal to Text on any page, else nullptr.
const ReportDrawOp* FindDrawnText(const PreparedReport& Prepared, const QString& Text);
// How many text ops on every page are equal to Text.
int CountDrawnText(const PreparedReport& Prepared, const QString& Text);
// The first of Texts that is not drawn, or not drawn after the one before it (on a later
// page, or lower on the same page); empty when all are drawn in that order. Each text counts
// where it is first drawn.
QString FirstOutOfOrder(const PreparedReport& Prepared, const QStringList& Texts);
// The texts of the line that Text (its Nth drawing) starts, left to right (those of its top or
// its baseline); empty when Text is not drawn.
QStringList LineOf(const PreparedReport& Prepared, const QString& Text, int Nth = 0);
// Every drawing step of every page, one line each: page, kind, rectangle to a tenth of a unit,
// font, alignment and text; for comparing a layout with one recorded before.
QString DrawingList(const PreparedReport& Prepared);
