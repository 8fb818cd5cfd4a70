/*
 * Lays out the customer list once and then refills a single detail band for each customer. The
 * constructor builds the bands and keeps the number of each changing text; Run translates the
 * title and copies the customers' texts. When the report is prepared, its onStart hook goes back
 * to the first customer and its nextRow hook puts the next one's texts into the band until none is
 * left. Run therefore has to come before preparing, and this object must live as long as its
 * Document is in use.
 */
#include "uCustomerReport.h"

#include "core/uNumberText.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "data/uCustomerStore.h"
#include "NumberMask.h"
#include "uOrderDocumentTexts.h"
#include "uReportRun.h"

#include <array>

namespace {

// The left column: a caption at x 16 and its value at x 152 on each line.
enum TLeftLine {
    // Each value is an index into LeftTops, LeftCaptions, LeftValues and the Left texts that Run
    // fills. A line added or moved here has to change in all of them, and in LeftLineCount.
    lineCompany,
    lineFullName,
    lineAccount,
    lineSalutation,
    lineEmail,
    lineDiscount,
    lineWorkPhone,
    lineWorkExtension,
    lineFax,
    lineMobile,
    lineHomePhone,
    lineNotes
};
constexpr int LeftLineCount = 12;
// The company line stands apart, 24 above the next; the rest follow in steps of 16, level with the
// address lines that also start at 32.
constexpr double LeftTops[LeftLineCount] = {8, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192};
constexpr const char* LeftCaptions[LeftLineCount] = {
    "Company:",         "Full Name:",         "Account Number:",    "Salutation:",
    "Email Address:",   "Discount:",          "Work Phone Number:", "Work Extension:",
    "Work Fax Number:", "Mobile Fax Number:", "Home Phone Number:", "Notes:"};

// The two address blocks: a head at y 8, then seven lines from y 32.
constexpr int AddressLineCount = 7;
constexpr double AddressTop = 32;
// The seventh address line starts at 32 + 6 * 16 = 128 and ends at 144, which leaves it clear of
// the web site line at 160.
constexpr double AddressStep = 16;
constexpr double DeliveryLeft = 408;
constexpr double InvoiceLeft = 680;

QRectF Line(double Left, double Top, double Width)
{
    return {Left, Top, Width, 16};
}

// A discount as the customer manager shows it: 5 is "05%", 12.5 is "12.5%".
QString DiscountText(double Percent, const TSettings& Settings)
{
    // The separators come from the settings: with a decimal comma, 12.5 becomes "12,5%".
    return FormatFloat("00.##", Percent,
                       SeparatorsOf(Settings.DecimalSeparator, Settings.ThousandSeparator)) +
           "%";
}

} // namespace

struct TfrmCustomerReport::TState {
    explicit TState(Report& Document)
        : Frame(Document)
    {
    }

    // What one customer's band prints.
    struct TCustomerTexts {
        std::array<QString, LeftLineCount> Left;
        std::array<QString, AddressLineCount> Delivery;
        std::array<QString, AddressLineCount> Invoice;
        QString WebSite;
        QString VATNumber;
    };

    TReportFrame Frame;
    TReportHeader Header;
    // The numbers that addText returned, which setText needs to reach the same texts again.
    // Captions keep none, since they are the same for every customer.
    std::array<int, LeftLineCount> LeftValues{};
    std::array<int, AddressLineCount> DeliveryLines{};
    std::array<int, AddressLineCount> InvoiceLines{};
    int WebSite = 0;
    int VATNumber = 0;

    // Copies of the texts, so the caller's customers need not outlive Run.
    std::vector<TCustomerTexts> Customers;
    size_t NextCustomer = 0;
};

// Document is declared before state_ in the class, so it already exists when the state's frame
// takes it. Settings is kept by reference and read again in Run, so it must still be there then.
TfrmCustomerReport::TfrmCustomerReport(const TSettings& Settings)
    : Settings(Settings)
    , state_(std::make_unique<TState>(Document))
{
    Document.setup.orientation = ReportOrientation::Landscape;
    SetPaper(Settings.PaperSize);
    BuildTitle();
    BuildCustomerBand();
    BuildPageNumberFooter(state_->Frame, Document.pageFooter, 32, 858);
    // Preparing again, as Print Setup does when the paper turns, has to begin at the first
    // customer; without this the second pass would find the list used up.
    Document.onStart = [this] {
        state_->NextCustomer = 0;
    };
    Document.nextRow = [this] {
        return NextCustomer();
    };
}

TfrmCustomerReport::~TfrmCustomerReport() = default;

void TfrmCustomerReport::BuildTitle()
{
    TState& s = *state_;
    ReportBand& band = Document.titleBand;
    band.height = 115;
    s.Header.Build(s.Frame, band,
                   {.LogoLeft = 728,
                    .CaptionLeft = 16,
                    .ValueLeft = 136,
                    .ValueWidth = 400,
                    .NameTop = 40,
                    .CompanyTop = 60,
                    .CreatedTop = 80,
                    .BoldValues = false});
    s.Frame.AddSeparator(band, 104);
}

void TfrmCustomerReport::BuildCustomerBand()
{
    TState& s = *state_;
    ReportBand& band = Document.detail;
    band.height = 224;
    const ReportTextStyle plain = WholeText();
    const ReportTextStyle bold = WholeText({.font = {.bold = true}});
    // Plain captions: in bold the longest would run into their values.
    for (int line = 0; line < LeftLineCount; ++line) {
        // The caption ends at 16 + 132 = 148, just short of the values at 152.
        s.Frame.AddCaption(band, Line(16, LeftTops[line], 132), LeftCaptions[line], plain);
        const bool notes = line == lineNotes;
        ReportTextStyle style = line == lineCompany ? bold : plain;
        // The notes wrap at their own size across the band's width.
        if (notes)
            style = {.wordWrap = true, .grows = true};
        // An ordinary value ends at 152 + 248 = 400, before the delivery block at 408. The notes
        // are the last line and lie below both address blocks, so they may run on to 937 and grow
        // downwards.
        s.LeftValues[line] = band.addText(Line(152, LeftTops[line], notes ? 785 : 248), {}, style);
    }
    s.Frame.AddCaption(band, Line(DeliveryLeft, 8, 264), "Delivery Address:", bold);
    s.Frame.AddCaption(band, Line(InvoiceLeft, 8, 290), "Invoice Address:", bold);
    for (int line = 0; line < AddressLineCount; ++line) {
        const double top = AddressTop + line * AddressStep;
        s.DeliveryLines[line] = band.addText(Line(DeliveryLeft, top, 264), {}, plain);
        s.InvoiceLines[line] = band.addText(Line(InvoiceLeft, top, 290), {}, plain);
    }
    // These two lines sit level with the mobile and home phone lines. Their values end at 544 +
    // 426 = 970, the same right edge as the invoice address.
    s.Frame.AddCaption(band, Line(DeliveryLeft, 160, 132), "Web Site:", plain);
    s.WebSite = band.addText(Line(544, 160, 426), {}, plain);
    s.Frame.AddCaption(band, Line(DeliveryLeft, 176, 132), "VAT/Tax Number:", plain);
    s.VATNumber = band.addText(Line(544, 176, 426), {}, plain);
}

// Can be called again: the earlier customers are dropped and the list starts over. The returned
// pointer is to this object's own Document, so the caller must not delete it.
Report* TfrmCustomerReport::Run(const std::vector<TCustomer>& Customers)
{
    TState& s = *state_;
    s.Frame.Start(Settings);
    Document.title = TranslateText("Customer List");
    // The title is translated first because the header prints it as well.
    s.Header.Fill(Settings, Document.title);
    s.Customers.clear();
    s.Customers.reserve(Customers.size());
    // The Left texts must stand in the order of TLeftLine. One left out would still compile, but
    // would move the later values up beside the wrong captions and leave the notes empty.
    for (const TCustomer& c : Customers)
        s.Customers.push_back({
            .Left = {c.CompanyName, c.FullName, c.AccountNumber, c.Salutation, c.EmailAddress,
                     DiscountText(c.Discount, Settings), c.WorkPhone, c.WorkExtension, c.FaxNumber,
                     c.MobilePhone, c.HomePhone, c.Notes},
            .Delivery = DeliverToLines(c),
            .Invoice = InvoiceToLines(c),
            .WebSite = c.WebSite,
            .VATNumber = c.VATNumber,
        });
    s.NextCustomer = 0;
    return &Document;
}

void TfrmCustomerReport::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperForSize(PaperSize);
}

// False ends the list, so with no customers no detail band is filled at all.
bool TfrmCustomerReport::NextCustomer()
{
    TState& s = *state_;
    if (s.NextCustomer >= s.Customers.size())
        return false;
    const TState::TCustomerTexts& texts = s.Customers[s.NextCustomer++];
    ReportBand& band = Document.detail;
    // Every text is set for every customer, empty ones too; otherwise a customer without a fax
    // number would show the previous customer's.
    for (int line = 0; line < LeftLineCount; ++line)
        band.setText(s.LeftValues[line], texts.Left[line]);
    for (int line = 0; line < AddressLineCount; ++line) {
        band.setText(s.DeliveryLines[line], texts.Delivery[line]);
        band.setText(s.InvoiceLines[line], texts.Invoice[line]);
    }
    band.setText(s.WebSite, texts.WebSite);
    band.setText(s.VATNumber, texts.VATNumber);
    return true;
}
