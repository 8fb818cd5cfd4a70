/*
 * Lays out and fills the classic order document. The constructor builds the bands once, with fixed
 * captions and empty places, and keeps the ids of the texts that vary. For each run BeforePrint
 * writes the order's texts through those ids and turns the items and the delivery into rows of
 * finished strings. NeedData then puts one row after another into the single detail band until the
 * delivery row has been given out. The tax flags set at the start of BeforePrint decide which tax
 * heads and cells hold text, so they must be known before anything is filled.
 */
#include "uClassicOrderReport.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "uOrderDocumentTexts.h"

#include <QFileInfo>

namespace {

// Every text of the document shows whole, and an amount on one line.
const ReportTextStyle Caption = WholeText({.font = {.points = 10, .bold = true}});
const ReportTextStyle Value = WholeText({.font = {.points = 10}});
const ReportTextStyle BoldValue = WholeText({.font = {.points = 10, .bold = true}});
const ReportTextStyle Small = WholeText({.font = {.points = 8}});
const ReportTextStyle ColumnHead =
    WholeText({.font = {.points = 8}, .align = ReportAlign::Centre, .wordWrap = true});
const ReportTextStyle RightTotal =
    WholeText({.font = {.points = 10, .bold = true}, .align = ReportAlign::Right});
const ReportTextStyle RowCell{
    .font = {.points = 8}, .grows = true, .shrinkToPoints = SmallestTextPoints};
const ReportTextStyle RowAmount{.font = {.points = 8},
                                .align = ReportAlign::Right,
                                .grows = true,
                                .shrinkToPoints = SmallestTextPoints,
                                .oneLine = true};

// Where the two columns of captions and values of the title band start.
constexpr double LeftCaptionX = 8;
constexpr double RightCaptionX = 368;
constexpr double CaptionWidth = 129;
// A value starts 136 units right of its caption and runs to the edge of its column.
constexpr double ValueOffset = 136;
// The left value starts at 8 + 136 = 144 and ends at 337, clear of the right captions at 368. The
// right value starts at 368 + 136 = 504 and ends at 713, where the address boxes and footer rule
// end too.
constexpr double LeftValueWidth = 193;
constexpr double RightValueWidth = 209;

// The grid's three boxes (quantities and description, price and tax 1, tax 2 and total) from
// left to right, and the rules between their columns. The heads, the rows and the totals
// share them, so the columns line up from top to bottom.
constexpr double GridRulePen = 3;
// Each pair holds a left and a right edge, not a width. A gap from 415 to 424 parts the
// description from the amounts, while the second and third boxes share the edge at 568.
constexpr std::array<std::pair<double, double>, 3> GridBoxes{{{7, 415}, {424, 568}, {568, 711}}};
// 72 and 136 split the first box into three columns, 496 splits the second and 640 the third,
// which makes seven columns for the seven heads. Moving a rule means moving the heads and cells
// beside it as well.
constexpr std::array<double, 4> GridColumnRules{72, 136, 496, 640};

// A single line of text: a cell of height 0 holds one line.
QRectF Line(double Left, double Top, double Width)
{
    return QRectF(Left, Top, Width, 0);
}

// The classic heads name a tax without a colon, but the fallback keeps one.
QString ClassicTaxHead(const QString& TaxName, const QString& Head)
{
    return TaxName.isEmpty() ? Head : TaxName;
}

} // namespace

// Runs once per report object, while BeforePrint can run again for another order. Anything that
// depends on the order therefore gets only an empty text and a stored id here.
TfrmClassicOrderReport::TfrmClassicOrderReport(const TSettings& Settings)
    : TOrderDocumentLayout(Settings)
    , quotationNoCaption_(TranslateText("Quotation No:"))
    , internalOrderNoCaption_(TranslateText("Internal Order No:"))
{
    BuildTitleBand();
    BuildAddressBoxes();
    BuildColumnHeads();
    BuildDetailBand();
    BuildSummaryBand();
    BuildSignatureLines();
    BuildPageFooter();
}

TfrmClassicOrderReport::TCaptionedIds
TfrmClassicOrderReport::AddCaptioned(double Left, double Top, const QString& CaptionText, bool Bold)
{
    ReportBand& band = Document.titleBand;
    // The exact comparison works because callers pass LeftCaptionX itself. Any other Left, even 9,
    // gets the right column's width of 209.
    const double width = Left == LeftCaptionX ? LeftValueWidth : RightValueWidth;
    TCaptionedIds ids;
    ids.Caption = band.addText(Line(Left, Top, CaptionWidth), CaptionText, Caption);
    ids.Value = band.addText(Line(Left + ValueOffset, Top, width), {}, Bold ? BoldValue : Value);
    return ids;
}

void TfrmClassicOrderReport::BuildTitleBand()
{
    ReportBand& band = Document.titleBand;
    // The column heads end at 495 + 41 = 536, slightly below this height. The first row's top edge
    // lies 1.5 into its own band, at 535.5, and so falls on the heads' bottom line. Another height
    // here would pull the two lines apart.
    band.height = 534;
    title_.HeaderLeft = band.addText(QRectF(8, 8, 185, 89), {}, Small);
    title_.HeaderMiddle = band.addText(QRectF(200, 8, 321, 89), {},
                                       WholeText({.font = {.points = 14, .bold = true},
                                                  .align = ReportAlign::Centre,
                                                  .wordWrap = true}));
    title_.HeaderRight = band.addText(QRectF(528, 8, 185, 89), {}, Small);
    title_.Title = band.addText(Line(8, 106, 705), {},
                                WholeText({.font = {.points = 20}, .align = ReportAlign::Centre}));

    // The four lines of this block are 24 units apart. A caption given here stays for good; an
    // empty one is chosen by FillTitleBand in each run, because it depends on the settings or on
    // whether the order is a quotation.
    title_.AccountNumber = AddCaptioned(LeftCaptionX, 160, TranslateText("Account Number:"), false);
    title_.DocumentNumber = AddCaptioned(RightCaptionX, 160, {}, true);
    title_.Reference = AddCaptioned(LeftCaptionX, 184, {}, false);
    title_.OrderDate = AddCaptioned(RightCaptionX, 184, TranslateText("Order Date:"), false);
    title_.DepartmentCode =
        AddCaptioned(LeftCaptionX, 208, TranslateText("Dept./Proj. Code:"), false);
    title_.InvoiceNumber = AddCaptioned(RightCaptionX, 208, {}, false);
    title_.QuoteNumber = AddCaptioned(LeftCaptionX, 232, {}, false);
    title_.InvoiceDate = AddCaptioned(RightCaptionX, 232, {}, false);
}

void TfrmClassicOrderReport::BuildAddressBoxes()
{
    ReportBand& band = Document.titleBand;
    band.addText(Line(LeftCaptionX, 256, 337), TranslateText("Invoice To:"), Caption);
    band.addText(Line(RightCaptionX, 256, 337), TranslateText("Deliver To:"), Caption);
    band.addFrame(QRectF(8, 280, 345, 145), 3);
    band.addFrame(QRectF(368, 280, 345, 145), 3);
    // Seven lines, 16 units apart, run from 288 to 384 inside boxes that reach from 280 to 425.
    // That leaves room at 400 for an eighth line, which only the delivery box uses.
    for (size_t line = 0; line < 7; ++line) {
        const double top = 288 + 16.0 * static_cast<double>(line);
        title_.InvoiceTo[line] = band.addText(Line(16, top, 329), {}, Value);
        title_.DeliverTo[line] = band.addText(Line(376, top, 329), {}, Value);
    }
    title_.Fao = band.addText(Line(376, 400, 329), {}, Value);

    band.addFrame(QRectF(40, 456, 641, 25));
    title_.Notes = band.addText(Line(48, 461, 625), {}, Value);
}

void TfrmClassicOrderReport::BuildColumnHeads()
{
    ReportBand& band = Document.titleBand;
    constexpr double top = 495;
    constexpr double height = 41;
    for (const auto& [left, right] : GridBoxes)
        band.addFrame(QRectF(left, top, right - left, height), GridRulePen);
    for (const double x : GridColumnRules)
        band.addLine(QPointF(x, top), QPointF(x, top + height), GridRulePen);

    // Two lines of 8 point fit above the boxes' bottom edge.
    const auto head = [&band](double Left, double Top, double Width, const QString& Text) {
        return band.addText(QRectF(Left, Top, Width, 26), Text, ColumnHead);
    };
    head(16, 503, 49, TranslateText("Quantity Ordered"));
    head(80, 503, 49, TranslateText("Quantity Received"));
    head(144, 509, 265, TranslateText("Description"));
    head(440, 503, 41, TranslateText("Unit Price"));
    // The tax heads start empty and get their text from FillTitleBand. Their boxes and rules are
    // drawn regardless, so a hidden tax leaves a blank column and the other columns keep their
    // places.
    title_.Tax1Head = head(503, 503, 63, {});
    title_.Tax2Head = head(574, 503, 63, {});
    head(656, 503, 49, TranslateText("Total Amount"));
}

void TfrmClassicOrderReport::BuildDetailBand()
{
    ReportBand& band = Document.detail;
    band.height = 33;
    // Each row draws its boxes whole, so a page that breaks the grid still closes it. Their
    // edges lie half a pen below the row's top, over the bottom edge of the row or heads
    // above, and they reach down as far as the row's tallest cell.
    constexpr double edge = GridRulePen / 2;
    // With a pen of 3 and a height of 33, a box runs from 1.5 to 34.5. The next row's box starts
    // at 33 + 1.5 = 34.5, so the two edges print as one line.
    for (const auto& [left, right] : GridBoxes)
        band.element(band.addFrame(QRectF(left, edge, right - left, band.height), GridRulePen))
            .growsWithBand = true;
    for (const double x : GridColumnRules)
        band.element(band.addLine(QPointF(x, edge), QPointF(x, edge + band.height), GridRulePen))
            .growsWithBand = true;
    // No cell is added between the rules at 72 and 136, so the "Quantity Received" column stays
    // blank in each row. Only the description wraps; the amounts are held to one line by
    // RowAmount.
    row_.Quantity = band.addText(Line(16, 10, 55), {}, RowCell);
    row_.Description = band.addText(Line(144, 10, 265), {},
                                    {.font = {.points = 8}, .wordWrap = true, .grows = true});
    row_.Price = band.addText(Line(432, 10, 57), {}, RowAmount);
    row_.Tax1 = band.addText(Line(504, 10, 57), {}, RowAmount);
    row_.Tax2 = band.addText(Line(576, 10, 57), {}, RowAmount);
    row_.Total = band.addText(Line(648, 10, 57), {}, RowAmount);
}

void TfrmClassicOrderReport::BuildSummaryBand()
{
    ReportBand& band = Document.summary;
    band.height = 188;
    // These lines close the grid. A pen of 4 centred at 2 covers 0 to 4 and so hides the last
    // row's bottom edge, which is centred at 1.5 and covers 0 to 3.
    constexpr double pen = 4;
    for (const auto& [left, right] : GridBoxes)
        band.addLine(QPointF(left, pen / 2), QPointF(right, pen / 2), pen);
    // Both captions are fixed text and print even when prices are switched off; only the amounts
    // beside them are then empty.
    band.addText(Line(16, 8, 473), TranslateText("Net Item(s) Subtotal:"), RightTotal);
    summary_.NetTotal = band.addText(Line(520, 8, 185), {}, WholeAmount(RightTotal));
    band.addText(Line(16, 32, 473), TranslateText("Order Total:"), RightTotal);
    summary_.GrossTotal = band.addText(Line(520, 32, 185), {}, WholeAmount(RightTotal));
    summary_.Payment = band.addText(Line(8, 58, 697), {}, Caption);
}

// Shares the summary band with the totals, whose last line is at 58, so the rows here start at 88.
// The rules to write on lie 13 units below the top of their row, for example at 101 for the row at
// 88 and at 149 for the row at 136.
void TfrmClassicOrderReport::BuildSignatureLines()
{
    ReportBand& band = Document.summary;
    constexpr double captionWidth = 137;
    constexpr double dateX = 456;
    constexpr double dateValueX = 504;
    constexpr double right = 713;

    band.addText(Line(8, 88, captionWidth), TranslateText("Order by:"), Caption);
    band.addFrame(QRectF(152, 88, 17, 17));
    band.addText(Line(176, 88, 44), TranslateText("Phone"), Value);
    band.addFrame(QRectF(224, 88, 17, 17));
    band.addText(Line(248, 88, 62), TranslateText("Salesman"), Value);
    band.addLine(QPointF(312, 101), QPointF(right, 101));

    const QString date = TranslateText("Date:");
    band.addText(Line(8, 112, captionWidth), TranslateText("Contact:"), Caption);
    summary_.Contact = band.addText(Line(152, 112, 297), {}, Value);
    band.addText(Line(dateX, 112, 45), date, Caption);
    summary_.OrderDate = band.addText(Line(dateValueX, 112, 209), {}, Value);

    band.addText(Line(8, 136, captionWidth), TranslateText("Authorised By:"), Caption);
    summary_.AuthorisedBy = band.addText(Line(152, 136, 297), {}, Value);
    band.addText(Line(dateX, 136, 45), date, Caption);
    band.addLine(QPointF(dateValueX, 149), QPointF(right, 149));

    band.addText(Line(8, 160, captionWidth), TranslateText("Dispatched By:"), Caption);
    band.addLine(QPointF(152, 173), QPointF(449, 173));
    band.addText(Line(dateX, 160, 45), date, Caption);
    band.addLine(QPointF(dateValueX, 173), QPointF(right, 173));
}

void TfrmClassicOrderReport::BuildPageFooter()
{
    ReportBand& band = Document.pageFooter;
    band.height = 47;
    band.addLine(QPointF(8, 3), QPointF(713, 3));
    footerFileName_ = band.addText(Line(8, 8, 345), {}, Small);
    // The placeholder is joined on after translation, so translators never see it and cannot lose
    // it. The pageNumbers flag marks the text as one that holds a page number.
    band.addText(Line(400, 8, 305), TranslateText("Page") + " {page}",
                 {.font = {.points = 8}, .align = ReportAlign::Right, .pageNumbers = true});
}

void TfrmClassicOrderReport::BeforePrint(const TOrder& Order)
{
    // Both flags come first because FillTitleBand, ItemRow and DeliveryRow read them. The leading
    // :: is needed: inside the class the member of the same name hides the function.
    Tax1Shown = PrintPricesAndTotals && ::Tax1Shown(Order);
    Tax2Shown = PrintPricesAndTotals && ::Tax2Shown(Order);
    FillTitleBand(Order);
    FillAddresses(Order);
    FillSummaryBand(Order);
    // Only the file's name is printed, without its folder.
    Document.pageFooter.setText(footerFileName_, QFileInfo(PdfFileName).fileName());

    // Rows of an earlier run must go first, or they would print again ahead of the new ones. After
    // this step NeedData works on strings alone and no longer needs the order.
    itemRows_.clear();
    itemRows_.reserve(Order.Items.size());
    for (const auto& item : Order.Items)
        itemRows_.push_back(ItemRow(Order, *item));
    deliveryRow_ = DeliveryRow(Order);
}

// Has to run before each pass over the rows. If the flag stayed true from an earlier pass,
// NeedData would stop after the last item and the delivery row would be missing.
void TfrmClassicOrderReport::RestartRows()
{
    DeliveryLinePrinted = false;
}

// Returns true when the detail band holds a row to print and false when there are no more. With
// two items the calls give true, true, true for the delivery, then false; with no items the first
// call already gives the delivery row.
bool TfrmClassicOrderReport::NeedData()
{
    if (ItemIndex < static_cast<int>(itemRows_.size())) {
        ShowRow(itemRows_[static_cast<size_t>(ItemIndex)]);
        ++ItemIndex;
        return true;
    }
    if (DeliveryLinePrinted)
        return false;
    ShowRow(deliveryRow_);
    DeliveryLinePrinted = true;
    return true;
}

// Writes both texts even when they are empty, which clears a caption or value left by an earlier
// run.
void TfrmClassicOrderReport::SetCaptioned(const TCaptionedIds& Ids, const TCaptionedText& Text)
{
    Document.titleBand.setText(Ids.Caption, Text.Caption);
    Document.titleBand.setText(Ids.Value, Text.Value);
}

void TfrmClassicOrderReport::FillTitleBand(const TOrder& Order)
{
    ReportBand& band = Document.titleBand;
    // Each header box is one text element, so the list of lines from the settings is joined with
    // line breaks.
    band.setText(title_.HeaderLeft, Settings.ClassicHeaderLeft.join(u'\n'));
    band.setText(title_.HeaderMiddle, Settings.ClassicHeaderMiddle.join(u'\n'));
    band.setText(title_.HeaderRight, Settings.ClassicHeaderRight.join(u'\n'));
    band.setText(title_.Title, ReportTitle);

    const bool quote = Order.Quote;
    // Account number, order date and department code have fixed captions, so only their values are
    // set. The other pairs go through SetCaptioned.
    band.setText(title_.AccountNumber.Value, Order.AccountNumber);
    SetCaptioned(title_.DocumentNumber,
                 quote ? TCaptionedText{quotationNoCaption_, Order.QuoteNumber}
                       : TCaptionedText{internalOrderNoCaption_, Order.InternalOrderNo});
    SetCaptioned(title_.Reference,
                 quote ? TCaptionedText{Settings.CustomerReferenceLabel, Order.CustomerReference}
                       : TCaptionedText{Settings.CustomerOrderNoLabel, Order.CustomerOrderNo});
    band.setText(title_.OrderDate.Value, DateText(Order.OrderCreationDate, Settings));
    band.setText(title_.DepartmentCode.Value, Order.DepartmentCode);
    SetCaptioned(title_.InvoiceNumber,
                 InvoiceNumberText(Order, Settings, ReportTitle, PdfFileName));
    // A quotation's number is already at the top right.
    SetCaptioned(title_.QuoteNumber,
                 quote ? TCaptionedText{} : TCaptionedText{quotationNoCaption_, Order.QuoteNumber});
    SetCaptioned(title_.InvoiceDate, InvoiceDateText(Settings, PrintInvoiceDate));

    // The name from the settings wins: a tax named "VAT" gives the head "VAT". Without a name the
    // head comes from Tax1Head, with its colon. A tax that is not shown gets an empty text, so a
    // head from an earlier run does not stay.
    band.setText(title_.Tax1Head,
                 Tax1Shown ? ClassicTaxHead(Settings.TaxRate1Name, Tax1Head(Settings, ":"))
                           : QString());
    band.setText(title_.Tax2Head,
                 Tax2Shown ? ClassicTaxHead(Settings.TaxRate2Name, Tax2Head(Settings, ":"))
                           : QString());
}

void TfrmClassicOrderReport::FillAddresses(const TOrder& Order)
{
    ReportBand& band = Document.titleBand;
    const std::array<QString, 7> invoiceTo = InvoiceToLines(Order);
    const std::array<QString, 7> deliverTo = DeliverToLines(Order);
    // All seven lines are written each time, so a short address also blanks the lines that a
    // longer one filled before. The count must match the arrays in TTitleIds.
    for (size_t line = 0; line < 7; ++line) {
        band.setText(title_.InvoiceTo[line], invoiceTo[line]);
        band.setText(title_.DeliverTo[line], deliverTo[line]);
    }
    // The prefix is left out together with the name, so an order without a name shows no lone
    // "FAO:".
    band.setText(title_.Fao, Order.FullName.isEmpty()
                                 ? QString()
                                 : TranslateText("FAO:") + " " + Order.FullName);
    band.setText(title_.Notes, Order.OrderNoteEntry);
}

void TfrmClassicOrderReport::FillSummaryBand(const TOrder& Order)
{
    ReportBand& band = Document.summary;
    // The delivery is a row of the grid, so its cost belongs to the net subtotal: items of 100 and
    // a delivery of 5 give 105. The gross total is taken from the order as it stands and is not
    // added up here.
    band.setText(summary_.NetTotal,
                 Money(Order, Order.ItemsNet + Order.DeliveryCost, Settings.TotalsFormat));
    band.setText(summary_.GrossTotal, Money(Order, Order.GrossTotal, Settings.TotalsFormat));
    band.setText(summary_.Payment, PaymentLine(Order, Settings, PrintPricesAndTotals));
    band.setText(summary_.Contact, Order.SellerName);
    band.setText(summary_.OrderDate, DateText(Order.OrderCreationDate, Settings));
    band.setText(summary_.AuthorisedBy, Order.AuthorisedBy);
}

// The row and total amounts pass through here, so one flag empties them all. PaymentLine does not
// use this method and is handed the flag itself.
QString TfrmClassicOrderReport::Money(const TOrder& Order, double Amount, const QString& Mask) const
{
    return PrintPricesAndTotals ? MoneyText(Order, Amount, Mask, Settings) : QString();
}

TfrmClassicOrderReport::TRow TfrmClassicOrderReport::ItemRow(const TOrder& Order,
                                                             const TOrderItem& Item) const
{
    // The values must follow the order of TRow's fields. All six are strings, so two swapped
    // columns would still compile.
    return {QString::number(Item.Quantity),
            ItemDescription(Item),
            Money(Order, Item.DiscountedPrice, Settings.PriceFormat),
            Tax1Shown ? Money(Order, Item.Tax1Amount, Settings.TaxFormat) : QString(),
            Tax2Shown ? Money(Order, Item.Tax2Amount, Settings.TaxFormat) : QString(),
            Money(Order, Item.ItemTotal, Settings.TotalsFormat)};
}

// Built for each order, even when the delivery costs nothing. The quantity is fixed at 1, and the
// price uses the totals format, where ItemRow uses the price format.
TfrmClassicOrderReport::TRow TfrmClassicOrderReport::DeliveryRow(const TOrder& Order) const
{
    return {QStringLiteral("1"),
            DeliveryDescription(Order),
            Money(Order, Order.DeliveryCost, Settings.TotalsFormat),
            Tax1Shown ? Money(Order, Order.DeliveryTax1Amount, Settings.TaxFormat) : QString(),
            Tax2Shown ? Money(Order, Order.DeliveryTax2Amount, Settings.TaxFormat) : QString(),
            Money(Order, Order.DeliveryTotal, Settings.TotalsFormat)};
}

// The one detail band serves all rows, so each cell is written every time; a skipped cell would
// repeat the text of the row before.
void TfrmClassicOrderReport::ShowRow(const TRow& Row)
{
    ReportBand& band = Document.detail;
    band.setText(row_.Quantity, Row.Quantity);
    band.setText(row_.Description, Row.Description);
    band.setText(row_.Price, Row.Price);
    band.setText(row_.Tax1, Row.Tax1);
    band.setText(row_.Tax2, Row.Tax2);
    band.setText(row_.Total, Row.Total);
}
