/*
 * Prints orders through both layouts and searches the prepared pages, comparing everyday documents
 * line by line with stored drawings and checking that long texts and large amounts appear whole. A
 * test builds an order, lets helpers lengthen its values or the settings, and passes it to Print,
 * which picks the layout, sets its inputs, runs it and prepares the pages. The helpers that
 * lengthen the firm's texts or the amounts also return the strings to look for. The layouts share
 * the fixture's settings_, so changes to it have to be made before Print.
 */
#include "core/uClasses.h"
#include "core/uOrderTotals.h"
#include "core/uSettings.h"
#include "DocumentTestOrders.h"
#include "QuillmarkTest.h"
#include "ReportFitChecks.h"
#include "reports/uClassicOrderReport.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderDocumentTexts.h"
#include "reports/uReportOrderDetails.h"

#include <functional>
#include <QStringList>

// The order documents of both layouts keep every value whole, and an everyday order's
// documents keep the drawing they had.
namespace {

// One document to print. Quote, Items and LongDescriptions shape the order that MakeDocumentOrder
// builds; the title, the prices, the file name and the invoice date go to the layout. The tables
// fill it by position, so a field added in the middle shifts the values: the closing true, 60,
// true of "long invoice" are InvoiceDate, Items and LongDescriptions.
struct TDocument {
    // Heads the document's section in the drawing list and names it in a failure; it is not handed
    // to the layout.
    QString Name;
    QString Title;
    bool Quote = false;
    bool Prices = true;
    QString PdfFileName;
    bool InvoiceDate = false;
    int Items = 3;
    bool LongDescriptions = false;
};

// Names and order go into the stored drawings, so an entry that is added, renamed or moved needs
// the same change in the expected text of both layouts. The long invoice brings sixty items with
// long descriptions, so that page breaks are compared too.
const TDocument EverydayDocuments[] = {
    {"order", "Customer Order", false, true,
     "W-00012-03-Mar-2025-Oak & Elm Ltd-Customer Order-1.pdf"},
    {"invoice", "Invoice", false, true, "W-00012-03-Mar-2025-Oak & Elm Ltd-Invoice-2.pdf", true},
    {"packing list", "Packing List", false, false,
     "W-00012-03-Mar-2025-Oak & Elm Ltd-Packing List-1.pdf"},
    {"quotation", "Quotation", true, true, "Q-00007-20-Feb-2025-Oak & Elm Ltd-Quotation-1.pdf"},
    {"long invoice", "Invoice", false, true, "W-00012-x-Invoice-1.pdf", true, 60, true},
};

// An order whose every printed value is as long as its window takes it.
void MakeValuesLong(TOrder& Order)
{
    TOrder& o = Order;
    // Accented letters and quotation marks are included, so the text checks more than plain ASCII.
    o.OrderName = RepeatedTo(QString::fromUtf8("Fête lights, \"Noël\" kit, phase 2 "), 40);
    o.AuthorisedBy = RepeatedTo("Carol Boss-Whitmore ", 40);
    o.OrderNoteEntry =
        RepeatedTo("Deliver to the side door before noon; ring the bell twice. ", 255);
    o.CompanyName = RepeatedTo("Oak & Elm Furniture Restoration ", 255);
    o.Address1 = RepeatedTo("Unit 4, Harbour Industrial Estate ", 255);
    o.City = RepeatedTo("Kingston upon Hull ", 255);
    o.InvoiceAddress1 = RepeatedTo("Accounts Payable, PO Box 7 ", 255);
    o.InvoiceCountry = RepeatedTo("United Kingdom of Great Britain ", 255);
    // This value and the other codes built from hyphens have no space in them, so a line can't be
    // broken at a word as it can in the address texts.
    o.CustomerOrderNo = RepeatedTo("PO-5521-2025-WINTER-", 255);
    o.CustomerReference = RepeatedTo("REF-88-WINTER-", 255);
    o.FullName = RepeatedTo("Annabel Oakley-Featherstonehaugh ", 255);
    o.WorkPhone = RepeatedTo("+44 113 496 0000 ", 255);
    o.FaxNumber = RepeatedTo("+44 113 496 0001 ", 255);
    o.AccountNumber = RepeatedTo("ACC-42-", 255);
    o.VATNumber = RepeatedTo("GB 987 6543 21 ", 255);
    o.DepartmentCode = RepeatedTo("DEPARTMENT-3-", 255);
    o.SellerName = RepeatedTo("Bob Seller-Worthington ", 50);
    o.PaymentMethod = RepeatedTo("Bank transfer within thirty days ", 50);
    o.DeliveryPriceDescription = RepeatedTo("Next day before noon, signed ", 50);
    o.DeliveryCourier = RepeatedTo("Road Runner Logistics ", 50);
}

// The middle header the options make from a firm's details, with three lines more, and
// side boxes with a line wider than they are.
QStringList UseSixLineFirmHeader(TSettings& Settings, TOrder&)
{
    Settings.ClassicHeaderMiddle = {"Mill Lane Joinery & Restoration Ltd",
                                    "Unit 4, Mill Lane Workshops, Old Station Yard",
                                    "Hebden Bridge, West Yorkshire, HX7 8AB, United Kingdom",
                                    "Tel: 01422 555 010, Fax: 01422 555 011",
                                    "accounts@millanejoinery.example",
                                    "Registered in England No. 01234567"};
    Settings.ClassicHeaderLeft = {"Main Office:", "Tel: 01422 555 010", "Fax: 01422 555 011",
                                  "Email: accounts-and-sales@millanejoinery.example",
                                  "Web: www.millanejoinery.example"};
    Settings.ClassicHeaderRight = {"Registered office:", "Unit 4, Mill Lane Workshops",
                                   "Old Station Yard, Hebden Bridge, HX7 8AB",
                                   "VAT No. GB 123 4567 89"};
    // All three boxes are returned, so each header line has to be found whole, not only the middle
    // ones.
    return Settings.ClassicHeaderMiddle + Settings.ClassicHeaderLeft + Settings.ClassicHeaderRight;
}

// Labels and tax names as long as the options take them.
QStringList UseLongLabels(TSettings& Settings, TOrder&)
{
    Settings.CustomerOrderNoLabel = "Customer Purchase Order Number:";
    Settings.TaxRate1Name = "Provincial Sales Tax (PST)";
    Settings.TaxRate2Name = "Harmonised Sales Tax (HST)";
    // The tax names are left out because the layouts write them differently; each caller adds the
    // form that its layout draws.
    return {Settings.CustomerOrderNoLabel};
}

// The classic layout is searched for the bare tax names, where UseLongModernTexts looks for the
// heads with a colon.
QStringList UseLongClassicLabels(TSettings& Settings, TOrder& Order)
{
    return UseLongLabels(Settings, Order) << Settings.TaxRate1Name << Settings.TaxRate2Name;
}

// Five lines of extra information and three of footer, each wider than its box.
QStringList UseLongModernTexts(TSettings& Settings, TOrder& Order)
{
    TSettings& s = Settings;
    const QString line =
        "ALL GOODS REMAIN THE PROPERTY OF MILL LANE JOINERY UNTIL PAID FOR IN FULL, LINE ";
    for (QString* info : {&s.ExtraOrderInfo1, &s.ExtraOrderInfo2, &s.ExtraOrderInfo3,
                          &s.ExtraOrderInfo4, &s.ExtraOrderInfo5})
        *info = line + QString::number(info - &s.ExtraOrderInfo1 + 1) + " OF 5 ";
    // An extra text prints only when its flag is set, so all five are ticked.
    for (bool* print : {&s.PrintExtraOrderInfo1, &s.PrintExtraOrderInfo2, &s.PrintExtraOrderInfo3,
                        &s.PrintExtraOrderInfo4, &s.PrintExtraOrderInfo5})
        *print = true;
    s.ReportFooterLines = {"PAYMENT IS DUE WITHIN THIRTY DAYS OF THE DATE OF THIS INVOICE BY BANK "
                           "TRANSFER",
                           "PLEASE QUOTE THE INVOICE NUMBER WITH EVERY PAYMENT AND EVERY QUERY "
                           "YOU SEND",
                           "MILL LANE JOINERY AND RESTORATION LIMITED, REGISTERED IN ENGLAND NO. "
                           "01234567"};
    // Tax1Head and Tax2Head are called after UseLongLabels has set the long tax names, so they
    // return the long heads.
    return UseLongLabels(Settings, Order)
           << Tax1Head(s, ":") << Tax2Head(s, ":")
           << QStringList{s.ExtraOrderInfo1, s.ExtraOrderInfo2, s.ExtraOrderInfo3,
                          s.ExtraOrderInfo4, s.ExtraOrderInfo5}
           << s.ReportFooterLines;
}

// Every item as large as the items step takes it: 99999 at 99999.99.
QStringList UseLargestAmounts(TSettings& Settings, TOrder& Order)
{
    // One item then comes to 99999 times 99999.99, which is 9999899000.01 before discount and tax.
    for (const auto& item : Order.Items) {
        item->Quantity = 99999;
        item->Price = 99999.99;
    }
    // Has to run before the texts are made, as they are read from the amounts it works out from
    // the new quantities and prices.
    CalculateOrderTotals(Order);
    const TSettings& s = Settings;
    QStringList amounts{MoneyText(Order, Order.GrossTotal, s.TotalsFormat, s)};
    for (const auto& item : Order.Items)
        amounts << MoneyText(Order, item->DiscountedPrice, s.PriceFormat, s)
                << MoneyText(Order, item->Tax1Amount, s.TaxFormat, s)
                << MoneyText(Order, item->ItemTotal, s.TotalsFormat, s);
    // Takes the last item, so the order must have at least one.
    amounts << MoneyText(Order, Order.Items.back()->Tax2Amount, s.TaxFormat, s);
    return amounts;
}

// Keeps one set of settings and both layouts for a test. The two Print methods differ only in
// where the order comes from: the caller's own, or one built from the document's fields.
class OrderDocumentFitTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        FillDocumentSettings(settings_);
    }

    PreparedReport Print(int LayoutTemplate, const TOrder& Order, const TDocument& Document)
    {
        // Set before Chosen is called, since this number decides which layout it returns: 0 the
        // modern one, 1 the classic one.
        settings_.OrderPrintoutTemplate = LayoutTemplate;
        TOrderDocumentLayout& layout = documents_.Chosen();
        // The same layout object serves one document after another, so each input is set on each
        // call; one left out would keep the value of the document before.
        layout.Order = &Order;
        layout.ReportTitle = Document.Title;
        layout.PrintPricesAndTotals = Document.Prices;
        layout.PdfFileName = Document.PdfFileName;
        layout.PrintInvoiceDate = Document.InvoiceDate;
        // Run gives back null when no order is set, so the order has to be in place before its
        // result is dereferenced.
        return PrepareReport(*layout.Run());
    }

    PreparedReport Print(int LayoutTemplate, const TDocument& Document)
    {
        // The order lives only until this method returns, so the prepared pages must not depend on
        // it afterwards.
        const auto order = MakeDocumentOrder({.Items = Document.Items,
                                              .Quote = Document.Quote,
                                              .LongDescriptions = Document.LongDescriptions});
        return Print(LayoutTemplate, *order, Document);
    }

    // Declared before documents_, which is built from it.
    TSettings settings_;
    TOrderDocuments documents_{settings_};
};

TEST_F(OrderDocumentFitTest, EverydayDocumentsKeepTheirDrawing)
{
    for (const auto& [layoutTemplate, name] :
         {std::pair{0, QString("modern")}, std::pair{1, QString("classic")}}) {
        QString drawn;
        // All documents of a layout form one text, each under its own "==" line, just as the
        // stored file holds them.
        for (const TDocument& document : EverydayDocuments)
            drawn += "== " + document.Name + "\n" + DrawingList(Print(layoutTemplate, document));
        const QStringList expected =
            QString::fromUtf8(ReadFile(TestDataPath("order-documents/everyday-" + name + ".txt")))
                .split('\n');
        const QStringList lines = drawn.split('\n');
        // Runs to the longer of the two lists. Past the end of the shorter one "(none)" stands in,
        // so a missing or an extra line shows up as a difference.
        for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i) {
            const QString line = lines.value(i, "(none)");
            const QString want = expected.value(i, "(none)");
            // Stops at the first difference, because one line more or less would make each line
            // after it differ as well.
            ASSERT_EQ(line, want) << name.toStdString() << " line " << i + 1;
        }
    }
}

TEST_F(OrderDocumentFitTest, LongValuesShowWholeAndCoverNothing)
{
    const TDocument documents[] = {
        {"order", "Customer Order", false, true, "W-00012-Customer Order-1.pdf"},
        {"invoice", "Invoice", false, true, "W-00012-Invoice-2.pdf", true},
        {"quotation", "Quotation", true, true, "Q-00007-Quotation-1.pdf"},
    };
    for (const int layoutTemplate : {0, 1}) {
        for (const TDocument& document : documents) {
            SCOPED_TRACE((QString::number(layoutTemplate) + " " + document.Name).toStdString());
            auto order = MakeDocumentOrder({.Items = 3, .Quote = document.Quote});
            // Lengthens the texts after the order is built and before it is printed; amounts and
            // items stay as they were.
            MakeValuesLong(*order);
            const TOrder& o = *order;
            const PreparedReport prepared = Print(layoutTemplate, o, document);
            ExpectNothingCutOrCovered(prepared);

            // A quotation prints the customer's reference where an order or invoice prints the
            // customer's order number.
            QStringList values{o.Quote ? o.CustomerReference : o.CustomerOrderNo,
                               o.AccountNumber,
                               o.AuthorisedBy,
                               o.SellerName,
                               o.OrderNoteEntry,
                               o.CompanyName,
                               o.Address1,
                               o.City,
                               o.InvoiceAddress1,
                               o.InvoiceCountry,
                               PaymentLine(o, settings_, true),
                               document.PdfFileName};
            // The classic quotation is not asked for the department code. The modern layout is
            // asked for it in the next branch whatever the document, so for an order it is merely
            // looked for twice.
            if (!o.Quote)
                values << o.DepartmentCode;
            // These values are looked for on their own in the modern layout only; in the classic
            // one the contact's name must follow "FAO: " in the same text.
            if (layoutTemplate == 0)
                values << o.OrderName << o.FaxNumber << o.WorkPhone << o.VATNumber << o.FullName
                       << o.DepartmentCode << DeliveryDescription(o);
            else
                values << "FAO: " + o.FullName;
            for (const QString& value : values)
                EXPECT_TRUE(DrawnWhole(prepared, value)) << value.toStdString();
        }
    }
}

TEST_F(OrderDocumentFitTest, TheFirmsOwnTextsAndTheLargestAmountsShowWhole)
{
    // One pair of layout and lengthening. Make changes the settings and the order in place and
    // returns what to search for.
    struct TCase {
        const char* What;
        int LayoutTemplate;
        QString Title;
        // Makes the firm's texts or the order's amounts long and names the texts that must
        // show whole.
        std::function<QStringList(TSettings&, TOrder&)> Make;
        // The texts are amounts, each drawn on one line.
        bool Amounts = false;
    };
    const TCase cases[] = {
        {"classic header made from a six-line firm address", 1, "Invoice", UseSixLineFirmHeader},
        {"classic long title, captions and tax names", 1,
         "Tax Invoice and Delivery Note for Goods Supplied on Account, Copy for the Customer",
         UseLongClassicLabels},
        {"modern long title, captions, tax heads, extra information and footer", 0,
         "Tax Invoice and Delivery Note", UseLongModernTexts},
        {"classic largest amounts", 1, "Invoice", UseLargestAmounts, true},
        {"modern largest amounts", 0, "Invoice", UseLargestAmounts, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from fresh settings, or the long texts of the case before would still
        // print. The object is assigned to, not replaced, because documents_ keeps using it.
        settings_ = TSettings();
        FillDocumentSettings(settings_);
        auto order = MakeDocumentOrder({.Items = 3});
        // Make has to run before Print so that the layout sees its changes. The title joins the
        // list and so must show whole as well.
        const QStringList texts = c.Make(settings_, *order) << c.Title;
        const PreparedReport prepared =
            Print(c.LayoutTemplate, *order,
                  {"invoice", c.Title, false, true, "W-00012-Invoice-2.pdf", true});
        ExpectNothingCutOrCovered(prepared, c.Amounts ? texts : QStringList());
        for (const QString& text : texts) {
            // An amount must be found as a single drawn text; other texts may be wrapped over
            // several lines as long as nothing is lost.
            if (c.Amounts)
                EXPECT_NE(FindDrawnText(prepared, text), nullptr) << text.toStdString();
            else
                EXPECT_TRUE(DrawnWhole(prepared, text)) << text.toStdString();
        }
    }
}

} // namespace
