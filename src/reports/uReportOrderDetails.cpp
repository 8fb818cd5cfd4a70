/*
 * Lays out one order or quotation and fills it for printing. The constructor adds the boxes to the
 * four bands and keeps the number each box gets; BeforePrint later writes the texts of one order
 * through those numbers and copies its items into Rows. NeedData then moves one row at a time into
 * the detail band. Whether the order is a quotation, whether prices are printed and which taxes
 * are shown decide which texts are left empty. A box left empty keeps its place, so its neighbours
 * need not move.
 */
#include "uReportOrderDetails.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "IsolatedText.h"
#include "uCompanyLogo.h"
#include "uOrderDocumentTexts.h"

#include <QFileInfo>

namespace {

// Tops of the seven detail lines, shared by the left and right halves. Steps are 16, the height of
// a line, except for 24 between the second and third, which sets the first two lines apart.
constexpr double DetailTops[] = {368, 384, 408, 424, 440, 456, 472};
constexpr double AddressTop = 200;
constexpr double AddressLineStep = 16;

// The columns of the item rows: left edge, width and alignment of cell and head alike.
struct TColumnPlace {
    double Left;
    double Width;
    ReportAlign Align;
};
// In the order of TColumn, which indexes this table. Heads and cells both take their places from
// here, so a change moves the two together.
constexpr TColumnPlace ColumnPlaces[] = {
    {32, 41, ReportAlign::Left},   {80, 209, ReportAlign::Left},  {288, 57, ReportAlign::Right},
    {352, 81, ReportAlign::Right}, {440, 81, ReportAlign::Right}, {528, 81, ReportAlign::Right},
    {616, 89, ReportAlign::Right}};

ReportTextStyle Regular(double Points = 10)
{
    return {.font = {.points = Points}};
}

ReportTextStyle Bold(double Points = 10)
{
    return {.font = {.points = Points, .bold = true}};
}

// Keeps the alignment the box has for any value but 1 (left), 2 (centre) and 3 (right).
void ApplyAlignment(ReportElement& Box, int Alignment)
{
    switch (Alignment) {
    case 1:
        Box.style.align = ReportAlign::Left;
        break;
    case 2:
        Box.style.align = ReportAlign::Centre;
        break;
    case 3:
        Box.style.align = ReportAlign::Right;
        break;
    default:
        break;
    }
}

} // namespace

TfrmReportOrderDetails::TfrmReportOrderDetails(const TSettings& Settings)
    : TOrderDocumentLayout(Settings)
{
    BuildTitleBand();
    BuildDetailBand();
    BuildSummaryBand();
    BuildFooterBand();
}

// Adds a bold caption box and a regular value box at the given height, in the right half from 376
// or the left half from 32. The returned pair is in the order of TDetailLine, caption first.
TfrmReportOrderDetails::TDetailLine TfrmReportOrderDetails::AddDetailLine(double Top, bool Right)
{
    ReportBand& band = Document.titleBand;
    if (Right)
        return {band.addText(QRectF(376, Top, 135, 16), {}, WholeText(Bold())),
                band.addText(QRectF(512, Top, 193, 16), {}, WholeText(Regular()))};
    return {band.addText(QRectF(32, Top, 167, 16), {}, WholeText(Bold())),
            band.addText(QRectF(200, Top, 169, 16), {}, WholeText(Regular()))};
}

void TfrmReportOrderDetails::BuildTitleBand()
{
    ReportBand& band = Document.titleBand;
    band.height = 579;
    imgLogo = band.addImage(QRectF(504, 5, 200, 100), {});
    constexpr double senderTops[] = {40, 64, 80, 97, 113, 129, 145};
    for (int line = 0; line < 7; ++line)
        lblSender[line] = band.addText(QRectF(32, senderTops[line], 425, 16), {},
                                       WholeText(line == 0 ? Bold() : Regular()));
    qrlblReportTitle =
        band.addText(QRectF(456, 106, 249, 30), {},
                     WholeText({.font = {.points = 18}, .align = ReportAlign::Right}));
    lblNumber = band.addText(QRectF(464, 144, 241, 16), {},
                             WholeText({.font = {.bold = true}, .align = ReportAlign::Right}));
    Frame.AddSeparator(band, 162, 16, 689);

    lblInvoiceTo = band.addText(QRectF(32, 176, 337, 16), {}, WholeText(Bold()));
    lblDeliverTo = band.addText(QRectF(376, 176, 329, 16), {}, WholeText(Bold()));
    for (int line = 0; line < 7; ++line) {
        // The seventh line starts at 200 + 6 * 16 = 296 and ends at 312, which leaves the VAT line
        // at 328 free.
        const double top = AddressTop + line * AddressLineStep;
        lblInvoiceToLines[line] = band.addText(QRectF(32, top, 337, 16), {}, WholeText(Regular()));
        lblDeliverToLines[line] = band.addText(QRectF(376, top, 329, 16), {}, WholeText(Regular()));
    }
    VatNumber = {band.addText(QRectF(32, 328, 161, 16), {}, WholeText(Regular())),
                 band.addText(QRectF(200, 328, 185, 16), {}, WholeText(Regular()))};
    Frame.AddSeparator(band, 354, 16, 689);

    for (int line = 0; line < 7; ++line) {
        LeftDetails[line] = AddDetailLine(DetailTops[line], false);
        RightDetails[line] = AddDetailLine(DetailTops[line], true);
    }
    Notes = {band.addText(QRectF(32, 488, 167, 16), {}, WholeText(Bold())),
             band.addText(QRectF(200, 488, 505, 16), {}, WholeText(Regular()))};
    Frame.AddSeparator(band, 514, 16, 689);

    lblDetail = band.addText(QRectF(32, 526, 673, 20), {}, WholeText(Regular(12)));
    for (int column = 0; column < ColumnCount; ++column) {
        const TColumnPlace& place = ColumnPlaces[column];
        ColumnHeads[column] =
            band.addText(QRectF(place.Left, 552, place.Width, 14), {},
                         WholeText({.font = {.points = 8, .bold = true}, .align = place.Align}));
    }
    Frame.AddSeparator(band, 570, 16, 689);
}

void TfrmReportOrderDetails::BuildDetailBand()
{
    ReportBand& band = Document.detail;
    band.height = 24;
    for (int column = 0; column < ColumnCount; ++column) {
        const TColumnPlace& place = ColumnPlaces[column];
        // Only the description wraps. The price, tax and total cells are kept to one line, so an
        // amount is not split across lines; item number, description and quantity have no such
        // rule. Every cell may grow, and its text may shrink as far as SmallestTextPoints.
        Cells[column] = band.addText(QRectF(place.Left, 2, place.Width, 14), {},
                                     {.font = {.points = 8},
                                      .align = place.Align,
                                      .wordWrap = column == colDescription,
                                      .grows = true,
                                      .shrinkToPoints = SmallestTextPoints,
                                      .oneLine = column >= colPrice});
    }
}

void TfrmReportOrderDetails::BuildSummaryBand()
{
    ReportBand& band = Document.summary;
    band.height = 144;
    Frame.AddSeparator(band, 2, 8, 705);
    // The wider gaps group the lines: value and delivery, the two taxes, then the overall total.
    constexpr double tops[] = {8, 24, 48, 64, 88};
    const ReportTextStyle total{.font = {.bold = true}, .align = ReportAlign::Right};
    for (int line = 0; line < 5; ++line)
        Totals[line] = {band.addText(QRectF(32, tops[line], 449, 16), {}, WholeText(total)),
                        band.addText(QRectF(528, tops[line], 177, 16), {}, WholeAmount(total))};
    Frame.AddSeparator(band, 106, 16, 689);
    lblPayment = band.addText(QRectF(32, 114, 673, 16), {}, WholeText(Regular()));
    Frame.AddSeparator(band, 132, 16, 689);
}

void TfrmReportOrderDetails::BuildFooterBand()
{
    ReportBand& band = Document.pageFooter;
    band.height = 160;
    const ReportTextStyle boxed =
        WholeText({.font = {.points = 8}, .align = ReportAlign::Centre, .wordWrap = true});
    lblExtraInformation = band.addText(QRectF(32, 0, 673, 65), {}, boxed);
    Frame.AddSeparator(band, 66, 16, 689);
    lblFooter = band.addText(QRectF(32, 72, 673, 41), {}, boxed);
    Frame.AddSeparator(band, 114, 16, 689);
    lblFileName = band.addText(QRectF(32, 120, 337, 14), {}, WholeText(Regular(8)));
    // This text is set once and no Fill method touches it; pageNumbers marks the box as one whose
    // {page} is replaced while printing.
    band.addText(QRectF(400, 120, 305, 14), TranslateText("Page") + " {page}",
                 {.font = {.points = 8}, .align = ReportAlign::Right, .pageNumbers = true});
}

void TfrmReportOrderDetails::BeforePrint(const TOrder& Order)
{
    // These come first because the column heads, the totals and the rows all read them. The
    // leading :: is needed, since the members of the same name hide the free functions.
    Tax1Shown = ::Tax1Shown(Order);
    Tax2Shown = ::Tax2Shown(Order);
    ReportBand& band = Document.titleBand;
    ReportElement& logo = band.element(imgLogo);
    logo.image = LoadCompanyLogo(Settings);
    logo.stretch = StretchesCompanyLogo(Settings);
    FillSender();
    // ReportTitle, PdfFileName and PrintPricesAndTotals must be set before BeforePrint runs, since
    // the texts made from them are written into the boxes here and in the calls below.
    band.setText(qrlblReportTitle, ReportTitle);
    band.setText(lblNumber,
                 Order.Quote
                     ? Settings.QuoteRequestNumberLabel + " " + Isolated(Order.QuoteNumber)
                     : Settings.InternalOrderNoLabel + " " + Isolated(Order.InternalOrderNo));
    FillAddresses(Order);
    FillOrderDetails(Order);
    FillColumnHeads();
    FillSummary(Order);
    FillFooter(Order.Quote);
    TakeRows(Order);
}

void TfrmReportOrderDetails::FillSender()
{
    const std::array<QString, 7> lines = SenderLines(Settings);
    for (int line = 0; line < 7; ++line)
        Document.titleBand.setText(lblSender[line], lines[line]);
}

void TfrmReportOrderDetails::FillAddresses(const TOrder& Order)
{
    ReportBand& band = Document.titleBand;
    band.setText(lblInvoiceTo, Settings.InvoiceToLabel);
    band.setText(lblDeliverTo, Settings.DeliverToLabel);
    // Both functions return seven lines, one for each box, so every box is rewritten and no
    // address of the previous document remains.
    const std::array<QString, 7> invoiceTo = InvoiceToLines(Order);
    const std::array<QString, 7> deliverTo = DeliverToLines(Order);
    for (int line = 0; line < 7; ++line) {
        band.setText(lblInvoiceToLines[line], invoiceTo[line]);
        band.setText(lblDeliverToLines[line], deliverTo[line]);
    }
    band.setText(VatNumber.Caption, Settings.VATTaxNoLabel);
    band.setText(VatNumber.Value, Order.VATNumber);
}

void TfrmReportOrderDetails::FillOrderDetails(const TOrder& Order)
{
    const TSettings& s = Settings;
    const bool quote = Order.Quote;
    const TCaptionedText invoiceNumber = InvoiceNumberText(Order, s, ReportTitle, PdfFileName);
    const TCaptionedText invoiceDate = InvoiceDateText(s, PrintInvoiceDate);
    // Position in the list decides the printed line: entry 0 goes to the top at 368, entry 6 to
    // 472, next to the entry of the same position in the other list. A quotation swaps captions
    // and values within the lines, not the number of lines.
    const std::array<TCaptionedText, 7> left{{
        {s.FaxLabel, Order.FaxNumber},
        quote ? TCaptionedText{s.CustomerReferenceLabel, Order.CustomerReference}
              : TCaptionedText{s.CustomerOrderNoLabel, Order.CustomerOrderNo},
        quote ? TCaptionedText{s.QuoteRequestDateLabel, DateText(Order.QuoteDate, s)}
              : TCaptionedText{s.OrderDateLabel, DateText(Order.OrderCreationDate, s)},
        {quote ? s.ValidUntilLabel : s.RequiredDeliveryDateLabel, DateText(Order.OrderDueDate, s)},
        {quote ? s.QuoteDescriptionLabel : s.OrderDescriptionLabel, Order.OrderName},
        {s.QuoteRequestNumberLabel, Order.QuoteNumber},
        invoiceNumber,
    }};
    const std::array<TCaptionedText, 7> right{{
        {s.FAOLabel, Order.FullName},
        {s.TelephoneLabel, Order.WorkPhone},
        {s.AccountNumberLabel, Order.AccountNumber},
        {s.PurchaserLabel, Order.SellerName},
        {s.AuthorisedByLabel, Order.AuthorisedBy},
        {s.DepartmentCodeLabel, Order.DepartmentCode},
        invoiceDate,
    }};
    ReportBand& band = Document.titleBand;
    for (int line = 0; line < 7; ++line) {
        band.setText(LeftDetails[line].Caption, left[line].Caption);
        band.setText(LeftDetails[line].Value, left[line].Value);
        band.setText(RightDetails[line].Caption, right[line].Caption);
        band.setText(RightDetails[line].Value, right[line].Value);
    }
    band.setText(Notes.Caption, quote ? s.QuoteNotesLabel : s.OrderNotesLabel);
    band.setText(Notes.Value, Order.OrderNoteEntry);
    band.setText(lblDetail, quote ? s.QuoteDetailLabel : s.OrderDetailLabel);
}

void TfrmReportOrderDetails::FillColumnHeads()
{
    const TSettings& s = Settings;
    const bool prices = PrintPricesAndTotals;
    // Same order as TColumn. A hidden price or tax gives an empty head, and the columns after it
    // keep their places: without the second tax the item total still stands at 616.
    const std::array<QString, ColumnCount> heads{
        s.ItemLabel,
        s.DescriptionLabel,
        s.QuantityLabel,
        prices ? s.ValueLabel : QString(),
        prices && Tax1Shown ? Tax1Head(s, ":") : QString(),
        prices && Tax2Shown ? Tax2Head(s, ":") : QString(),
        prices ? s.ItemTotalLabel : QString(),
    };
    for (int column = 0; column < ColumnCount; ++column)
        Document.titleBand.setText(ColumnHeads[column], heads[column]);
}

void TfrmReportOrderDetails::FillSummary(const TOrder& Order)
{
    const TSettings& s = Settings;
    const auto money = [&](double Amount) {
        return MoneyText(Order, Amount, s.TotalsFormat, s);
    };
    const QString taxTotal = " " + s.TotalTaxLabel + ":";
    // The entries line up with the five Totals boxes. A tax that is not shown keeps its line as an
    // empty pair, so the overall total stays on the last one.
    std::array<TCaptionedText, 5> totals{{
        {s.TotalValueLabel, money(Order.ItemsNet)},
        {DeliveryDescription(Order), money(Order.DeliveryCost)},
        Tax1Shown ? TCaptionedText{Tax1Head(s, taxTotal), money(Order.Tax1Total)}
                  : TCaptionedText{},
        Tax2Shown ? TCaptionedText{Tax2Head(s, taxTotal), money(Order.Tax2Total)}
                  : TCaptionedText{},
        {s.OverallTotalLabel, money(Order.GrossTotal)},
    }};
    // Without prices only the delivery description remains. The empty first entry keeps it on the
    // second line, and the three entries not listed become empty too, which clears amounts from an
    // earlier document.
    if (!PrintPricesAndTotals)
        totals = {TCaptionedText{}, TCaptionedText{DeliveryDescription(Order), {}}};
    ReportBand& band = Document.summary;
    for (int line = 0; line < 5; ++line) {
        band.setText(Totals[line].Caption, totals[line].Caption);
        band.setText(Totals[line].Value, totals[line].Value);
    }
    band.setText(lblPayment, PrintPricesAndTotals ? PaymentLine(Order, s, true) : QString());
}

void TfrmReportOrderDetails::FillFooter(bool Quote)
{
    ReportBand& band = Document.pageFooter;
    band.setText(lblExtraInformation, ExtraInformationText(Settings, Quote));
    band.setText(lblFooter, FooterText(Settings, Quote));
    // A setting outside 1 to 3 leaves the box as it is, so it keeps the centring it was built with
    // or the alignment of an earlier document.
    ApplyAlignment(band.element(lblExtraInformation), Quote ? Settings.ExtraQuoteInfoTextAlignment
                                                            : Settings.ExtraOrderInfoTextAlignment);
    ApplyAlignment(band.element(lblFooter),
                   Quote ? Settings.QuoteFooterTextAlignment : Settings.ReportFooterTextAlignment);
    // Only the name is printed, without its folders: docs/Order12.pdf gives Order12.pdf.
    band.setText(lblFileName, QFileInfo(PdfFileName).fileName());
}

// Turns the items into finished cell texts, so that NeedData only has to copy them. The tax flags
// must be set already, and each item pointer must be non-null.
void TfrmReportOrderDetails::TakeRows(const TOrder& Order)
{
    const TSettings& s = Settings;
    const bool prices = PrintPricesAndTotals;
    Rows.clear();
    Rows.reserve(Order.Items.size());
    for (const auto& item : Order.Items) {
        const TOrderItem& i = *item;
        // Rows.size() is read before the row is added, so the first item gets 1 and the third,
        // with two rows present, gets 3.
        Rows.push_back({
            QString::number(Rows.size() + 1),
            ItemDescription(i),
            QString::number(i.Quantity) + " " + s.UnitsLabel,
            prices ? MoneyText(Order, i.DiscountedPrice, s.PriceFormat, s) : QString(),
            prices && Tax1Shown ? MoneyText(Order, i.Tax1Amount, s.TaxFormat, s) : QString(),
            prices && Tax2Shown ? MoneyText(Order, i.Tax2Amount, s.TaxFormat, s) : QString(),
            prices ? MoneyText(Order, i.ItemTotal, s.TotalsFormat, s) : QString(),
        });
    }
}

// Writes the row at ItemIndex into the detail band and moves on. With two rows it returns true,
// true, then false, which ends the items. ItemIndex is inherited and this class does nothing but
// advance it; it has to be back at 0 before a new print.
bool TfrmReportOrderDetails::NeedData()
{
    if (ItemIndex >= static_cast<int>(Rows.size()))
        return false;
    const TRow& row = Rows[ItemIndex++];
    for (int column = 0; column < ColumnCount; ++column)
        Document.detail.setText(Cells[column], row[column]);
    return true;
}
