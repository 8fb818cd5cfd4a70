/*
 * Supplies order documents with fixed input and reads back what was drawn. FillDocumentSettings
 * and MakeDocumentOrder give the same firm and order on each run, so tests can look for exact
 * texts. The other functions search the drawing steps of a prepared report; they compare whole
 * texts as DrawnText returns them, so a part of a text does not match. None of them changes the
 * report.
 */
#include "DocumentTestOrders.h"

#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "OrderBuilders.h"
#include "ReportFitChecks.h"

#include <algorithm>
#include <utility>
#include <vector>

void FillDocumentSettings(TSettings& Settings)
{
    TSettings& s = Settings;
    s.OrderPrintoutCompanyName = "Quill & Sons Ltd";
    s.CompanyAddress1 = "4 Mill Lane";
    s.CompanyAddress2 = "Eastgate";
    s.CompanyCity = "Norwich";
    s.CompanyRegion = "Norfolk";
    s.CompanyPostcode = "NR1 4AB";
    s.CompanyCountry = "United Kingdom";
    s.CompanyTel = "01603 555 010";
    s.CompanyFax = "01603 555 011";
    s.CompanyEmail = "sales@quill.example";
    s.CompanyWeb = "www.quill.example";
    s.TaxRate1Name = "VAT";
    s.TaxRate2Name = "Levy";
    s.TaxNumber1 = "GB 123 4567 89";
    s.TaxNumber2 = "L-778";
    s.PrintCompanyDetailsOnReport = true;
    s.ReportFooterLines = {"Goods remain ours until paid in full.", "Thank you for your order."};
    s.QuoteFooterLines = {"Prices held for thirty days."};
    s.PrintReportFooter = true;
    s.PrintQuoteFooter = true;
    s.ExtraOrderInfo1 = "Order extra one";
    // This text is filled in while its print flag below is off, so a test can tell whether the
    // flag is obeyed: the text must not appear in a document.
    s.ExtraOrderInfo2 = "Order extra two";
    s.PrintExtraOrderInfo1 = true;
    s.PrintExtraOrderInfo2 = false;
    s.ExtraQuoteInfo1 = "Quote extra one";
    s.PrintExtraQuoteInfo1 = true;
    s.ClassicHeaderLeft = {"Quill & Sons Ltd", "4 Mill Lane", "Norwich"};
    s.ClassicHeaderMiddle = {"QUILL & SONS"};
    s.ClassicHeaderRight = {"Tel: 01603 555 010", "sales@quill.example"};
    s.PriceFormat = "#,##0.000";
    s.TaxFormat = "#,##0.000";
    s.TotalsFormat = "#,##0.00";
    s.DisplayDateFormat = "dd mmm yyyy";
}

std::unique_ptr<TOrder> MakeDocumentOrder(const TDocumentOrderOptions& Options)
{
    auto order = std::make_unique<TOrder>();
    TOrder& o = *order;
    o.OrderID = 12;
    o.Quote = Options.Quote;
    // A quotation has no order number yet keeps its quote number, while an order carries both.
    o.InternalOrderNo = Options.Quote ? QString() : "W-00012";
    o.QuoteNumber = "Q-00007";
    o.CustomerOrderNo = "PO-5521";
    o.CustomerReference = "REF-88";
    o.OrderName = "Spring stock";
    o.OrderNoteEntry = "Deliver to the side door.";
    o.OrderCreationDate = EncodeDate(2025, 3, 3);
    o.QuoteDate = EncodeDate(2025, 2, 20);
    o.OrderDueDate = EncodeDate(2025, 3, 17);
    o.CompanyName = "Oak & Elm Ltd";
    o.FullName = "Ann Oak";
    o.Address1 = "12 High Street";
    o.City = "Leeds";
    o.Region = "West Yorkshire";
    o.PostalCode = "LS1 2AB";
    o.Country = "United Kingdom";
    o.InvoiceAddress1 = "PO Box 7";
    o.InvoiceCity = "York";
    o.InvoicePostalCode = "YO1 9ZZ";
    o.WorkPhone = "0113 496 0000";
    o.FaxNumber = "0113 496 0001";
    o.AccountNumber = "ACC-42";
    o.VATNumber = "GB 987 6543 21";
    o.SellerName = "Bob Seller";
    o.AuthorisedBy = "Carol Boss";
    o.DepartmentCode = "DEP-3";
    o.OrderCurrency = QString::fromUtf8("\u00a3");
    o.DeliveryPriceDescription = "Next day";
    o.DeliveryCourier = "Road Runner";
    o.DeliveryCost = 12.5;
    o.DeliveryTax1 = 20;
    o.DeliveryTax1Used = true;
    o.DeliveryTax2 = 2;
    o.DeliveryTax2Used = Options.DeliveryUsesTax2;
    o.PaymentMethod = "Bank transfer";
    o.AdvancePayment = 50;
    for (int n = 1; n <= Options.Items; ++n) {
        TOrderItem& item = AddOrderItem(o);
        item.Quantity = n;
        // Prices rise by 1.25, so each item has a price and line amount of its own: items 1 to 3
        // cost 11.25, 12.50 and 13.75, which times their quantities gives 11.25, 25.00 and 41.25,
        // or 77.50 before tax and delivery.
        item.Price = 10 + n * 1.25;
        item.CategoryName = "Paper";
        // The number is padded to three digits, so item 7 becomes P-007.
        item.OrderCode = QString("P-%1").arg(n, 3, 10, QLatin1Char('0'));
        item.Description = QString("Ream of paper %1").arg(n);
        if (Options.LongDescriptions && n % 5 == 0)
            item.Description += ", acid-free, 100 gsm, bright white, for laser and inkjet "
                                "printers alike, boxed in fives";
        item.Tax1Rate = 20;
        item.Tax1Used = true;
        item.Tax2Rate = 2;
        item.Tax2Used = Options.ItemsUseTax2 && n % 3 == 0;
    }
    // The totals come last because they depend on the items, the delivery and the taxes set above;
    // an order changed afterwards needs them computed again.
    CalculateOrderTotals(o);
    return order;
}

// Page counts from 0 and must be a page the report has, as it is used directly as an index.
QStringList PageTexts(const PreparedReport& Prepared, int Page)
{
    QStringList texts;
    for (const ReportDrawOp& op : Prepared.pages[Page].ops)
        if (op.kind == ReportDrawOp::Kind::Text)
            texts << DrawnText(op);
    return texts;
}

// The pointer leads into Prepared itself, so it holds only as long as the report lives and its
// pages stay unchanged.
const ReportDrawOp* FindDrawnText(const PreparedReport& Prepared, const QString& Text)
{
    for (const ReportPage& page : Prepared.pages)
        for (const ReportDrawOp& op : page.ops)
            if (op.kind == ReportDrawOp::Kind::Text && DrawnText(op) == Text)
                return &op;
    return nullptr;
}

int CountDrawnText(const PreparedReport& Prepared, const QString& Text)
{
    int count = 0;
    for (const ReportPage& page : Prepared.pages)
        for (const ReportDrawOp& op : page.ops)
            count += op.kind == ReportDrawOp::Kind::Text && DrawnText(op) == Text;
    return count;
}

QStringList LineOf(const PreparedReport& Prepared, const QString& Text, int Nth)
{
    for (const ReportPage& page : Prepared.pages) {
        for (const ReportDrawOp& op : page.ops) {
            // Nth goes down only when the text matches, because the earlier tests end the
            // condition first. With Nth = 1 the first match is skipped and Nth becomes 0, so the
            // second match is used. The count runs on across pages.
            if (op.kind != ReportDrawOp::Kind::Text || DrawnText(op) != Text || Nth-- > 0)
                continue;
            std::vector<const ReportDrawOp*> line;
            // A text belongs to the line when its top or its baseline is less than 0.5 away; the
            // baseline catches cells in another font size, whose tops differ. Tops of 100.0 and
            // 100.4 match, 100.0 and 100.5 do not. Texts further left are left out, so the line
            // begins at the one asked for.
            for (const ReportDrawOp& other : page.ops)
                if (other.kind == ReportDrawOp::Kind::Text &&
                    (qAbs(other.rect.top() - op.rect.top()) < 0.5 ||
                     qAbs(Baseline(Prepared, other) - Baseline(Prepared, op)) < 0.5) &&
                    other.rect.left() >= op.rect.left())
                    line.push_back(&other);
            // Drawing order need not be left to right, so the cells are sorted by their left edge.
            std::sort(line.begin(), line.end(),
                      [](const auto* a, const auto* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const ReportDrawOp* cell : line)
                texts << DrawnText(*cell);
            return texts;
        }
    }
    return {};
}

QString FirstOutOfOrder(const PreparedReport& Prepared, const QStringList& Texts)
{
    // The first in drawing order is taken, which need not be the highest on the page.
    const auto firstDrawn = [&](const QString& Text) -> std::pair<int, const ReportDrawOp*> {
        for (int page = 0; page < Prepared.pageCount(); ++page)
            for (const ReportDrawOp& op : Prepared.pages[page].ops)
                if (op.kind == ReportDrawOp::Kind::Text && DrawnText(op) == Text)
                    return {page, &op};
        return {-1, nullptr};
    };
    int page = 0;
    double top = -1;
    for (const QString& text : Texts) {
        const auto [foundPage, found] = firstDrawn(text);
        // On the same page a text must be strictly lower than the one before, so two texts with
        // equal tops count as out of order. After page 0, top 80, a text on page 1, top 20 passes;
        // a further one on page 1, top 20 is returned.
        if (!found || foundPage < page || (foundPage == page && found->rect.top() <= top))
            return text;
        page = foundPage;
        top = found->rect.top();
    }
    return {};
}

QString DrawingList(const PreparedReport& Prepared)
{
    // The kind is used as an index here, so the names must follow the order of ReportDrawOp::Kind,
    // and a new kind needs its name added.
    static const char* const kinds[] = {"text", "line", "frame", "image"};
    QString list;
    for (int page = 0; page < Prepared.pageCount(); ++page) {
        for (const ReportDrawOp& op : Prepared.pages[page].ops) {
            const QRectF& r = op.rect;
            list += QString("%1 %2 %3,%4 %5x%6")
                        .arg(page + 1)
                        .arg(kinds[static_cast<int>(op.kind)])
                        .arg(r.left(), 0, 'f', 1)
                        .arg(r.top(), 0, 'f', 1)
                        .arg(r.width(), 0, 'f', 1)
                        .arg(r.height(), 0, 'f', 1);
            if (op.kind == ReportDrawOp::Kind::Text) {
                const ReportFont& font = Prepared.fonts[op.font];
                // The drawn text is put in last: each arg call replaces the lowest marker left in
                // the string, so a text that itself holds something like %5 would be altered by a
                // later call.
                list += QString(" %1pt%2 align%3 clip%4 %5")
                            .arg(font.points)
                            .arg(font.bold ? "b" : "")
                            .arg(static_cast<int>(op.align))
                            .arg(op.clip ? 1 : 0)
                            .arg(DrawnText(op));
            } else if (op.kind != ReportDrawOp::Kind::Image) {
                list += QString(" pen%1").arg(op.pen);
            }
            list += '\n';
        }
    }
    return list;
}
