#pragma once

#include "uOrderDocumentLayout.h"

#include <array>
#include <vector>

class TOrderItem;
struct TCaptionedText;

// The classic layout of the order documents (OrderPrintoutTemplate other than 0): the three
// header boxes of the data files in place of the sender block and logo, boxed addresses,
// a ruled grid of items followed by one delivery row, and the signature lines.
class TfrmClassicOrderReport : public TOrderDocumentLayout {
public:
    explicit TfrmClassicOrderReport(const TSettings& Settings);

protected:
    // qrptClassicOrderReportBeforePrint
    void BeforePrint(const TOrder& Order) override;
    void RestartRows() override;
    // qrptClassicOrderReportNeedData: the items, then exactly one delivery row.
    bool NeedData() override;

private:
    // The cells of one row of the grid, copied from the order at the run start.
    struct TRow {
        QString Quantity;
        QString Description;
        QString Price;
        QString Tax1;
        QString Tax2;
        QString Total;
    };
    // Ids of a caption and its value in the title band.
    struct TCaptionedIds {
        int Caption = -1;
        int Value = -1;
    };
    // Ids of the title band's elements whose texts change from run to run.
    struct TTitleIds {
        int HeaderLeft = -1;
        int HeaderMiddle = -1;
        int HeaderRight = -1;
        int Title = -1;
        TCaptionedIds AccountNumber;
        TCaptionedIds DocumentNumber;
        TCaptionedIds Reference;
        TCaptionedIds OrderDate;
        TCaptionedIds DepartmentCode;
        TCaptionedIds InvoiceNumber;
        TCaptionedIds QuoteNumber;
        TCaptionedIds InvoiceDate;
        std::array<int, 7> InvoiceTo{};
        std::array<int, 7> DeliverTo{};
        int Fao = -1;
        int Notes = -1;
        int Tax1Head = -1;
        int Tax2Head = -1;
    };
    struct TRowIds {
        int Quantity = -1;
        int Description = -1;
        int Price = -1;
        int Tax1 = -1;
        int Tax2 = -1;
        int Total = -1;
    };
    struct TSummaryIds {
        int NetTotal = -1;
        int GrossTotal = -1;
        int Payment = -1;
        int Contact = -1;
        int OrderDate = -1;
        int AuthorisedBy = -1;
    };

    TCaptionedIds AddCaptioned(double Left, double Top, const QString& CaptionText, bool Bold);
    void BuildTitleBand();
    void BuildAddressBoxes();
    void BuildColumnHeads();
    void BuildDetailBand();
    void BuildSummaryBand();
    void BuildSignatureLines();
    void BuildPageFooter();

    void FillTitleBand(const TOrder& Order);
    void FillAddresses(const TOrder& Order);
    void FillSummaryBand(const TOrder& Order);
    void SetCaptioned(const TCaptionedIds& Ids, const TCaptionedText& Text);
    // The amount as money text while prices print, else empty.
    QString Money(const TOrder& Order, double Amount, const QString& Mask) const;
    TRow ItemRow(const TOrder& Order, const TOrderItem& Item) const;
    TRow DeliveryRow(const TOrder& Order) const;
    void ShowRow(const TRow& Row);

    // Captions chosen per run, translated when the layout is built.
    QString quotationNoCaption_;
    QString internalOrderNoCaption_;

    TTitleIds title_;
    TRowIds row_;
    TSummaryIds summary_;
    int footerFileName_ = -1;

    std::vector<TRow> itemRows_;
    TRow deliveryRow_;
    bool DeliveryLinePrinted = false;
};
