#pragma once

#include "uOrderDocumentLayout.h"

#include <array>
#include <QString>
#include <vector>

// The modern layout of the order documents (OrderPrintoutTemplate 0): the sender block and
// logo, the addresses side by side, the order's details, one row per item and the totals,
// with the extra information and the footer text on every page.
class TfrmReportOrderDetails : public TOrderDocumentLayout {
public:
    explicit TfrmReportOrderDetails(const TSettings& Settings);

protected:
    // qrptOrderDetailsBeforePrint
    void BeforePrint(const TOrder& Order) override;
    void RestartRows() override {}
    // qrptOrderDetailsNeedData: one item per call.
    bool NeedData() override;

private:
    // The cells of a detail row, left to right.
    enum TColumn { colItem, colDescription, colQuantity, colPrice, colTax1, colTax2, colTotal };
    static constexpr int ColumnCount = 7;
    using TRow = std::array<QString, ColumnCount>;

    // A caption in bold and its value, one line of the order's details.
    struct TDetailLine {
        int Caption;
        int Value;
    };

    void BuildTitleBand();
    void BuildDetailBand();
    void BuildSummaryBand();
    void BuildFooterBand();
    TDetailLine AddDetailLine(double Top, bool Right);

    void FillSender();
    void FillAddresses(const TOrder& Order);
    void FillOrderDetails(const TOrder& Order);
    void FillColumnHeads();
    void FillSummary(const TOrder& Order);
    void FillFooter(bool Quote);
    void TakeRows(const TOrder& Order);

    // Title band.
    int imgLogo = 0;
    std::array<int, 7> lblSender{};
    int qrlblReportTitle = 0;
    int lblNumber = 0;
    int lblInvoiceTo = 0;
    int lblDeliverTo = 0;
    std::array<int, 7> lblInvoiceToLines{};
    std::array<int, 7> lblDeliverToLines{};
    TDetailLine VatNumber{};
    // Left: fax, order number (or reference), date, due date, description, quotation
    // number, invoice number. Right: FAO, telephone, account, contact, authorised by,
    // department, invoice date.
    std::array<TDetailLine, 7> LeftDetails{};
    std::array<TDetailLine, 7> RightDetails{};
    TDetailLine Notes{};
    int lblDetail = 0;
    std::array<int, ColumnCount> ColumnHeads{};

    // Detail band.
    std::array<int, ColumnCount> Cells{};
    std::vector<TRow> Rows;

    // Summary band: captions and values of the five amounts, then the payment line.
    std::array<TDetailLine, 5> Totals{};
    int lblPayment = 0;

    // Page footer band.
    int lblExtraInformation = 0;
    int lblFooter = 0;
    int lblFileName = 0;
};
