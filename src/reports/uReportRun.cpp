/*
 * Lays out once the parts that reports share, then refreshes them at each run. Building adds
 * elements to a band and keeps the band's address and the element's index; Start and Fill later
 * write through these. So Build comes before Fill, and the bands must stay where they are in
 * memory. Start looks after captions, separators and widths, Fill after the header's values.
 */
#include "uReportRun.h"

#include "core/uClasses.h"
#include "core/uSettings.h"
#include "core/uTranslate.h"
#include "NumberMask.h"
#include "uCompanyLogo.h"
#include "uOrderDocumentTexts.h"

namespace {

const QColor SeparatorBlue(0x2B, 0x57, 0x9A);
constexpr QSizeF LogoBox(200, 100);
constexpr double LineHeight = 16;

ReportTextStyle Weighted(bool Bold)
{
    return WholeText({.font = {.bold = Bold}});
}

} // namespace

ReportTextStyle WholeText(ReportTextStyle Style)
{
    // Overwrites these two fields and leaves the rest of the given style, such as weight and
    // alignment, as it is.
    Style.shrinkToPoints = SmallestTextPoints;
    Style.opensBand = true;
    return Style;
}

ReportTextStyle WholeAmount(ReportTextStyle Style)
{
    Style = WholeText(Style);
    Style.oneLine = true;
    return Style;
}

TReportFrame::TReportFrame(Report& Document)
    : document_(Document)
{
    Document.fontFamily = QStringLiteral("Tahoma");
    Document.fallbackFontFamily = DocumentFallbackFontFamily;
}

void TReportFrame::AddSeparator(ReportBand& Band, double Top, double Left, double Width)
{
    const int element =
        Band.addLine(QPointF(Left, Top + 4), QPointF(Left + Width, Top + 4), 1.5, SeparatorBlue);
    separators_.push_back({&Band, element});
}

void TReportFrame::AddSeparator(ReportBand& Band, double Top)
{
    AddSeparator(Band, Top, 0, 0);
    // The line was appended just now, so the last index is its id. It has no length until Start
    // moves its right edge.
    AnchorRight(Band, static_cast<int>(Band.elements.size()) - 1);
}

void TReportFrame::AnchorRight(ReportBand& Band, int Element)
{
    rightAnchored_.push_back({&Band, Element});
}

int TReportFrame::AddCaption(ReportBand& Band, const QRectF& Rect, const char* Caption,
                             const ReportTextStyle& Style, const QString& Suffix)
{
    const int element = Band.addText(Rect, {}, Style);
    // Keeps the pointer, not a copy of the text: pass a string literal or text that outlives the
    // frame.
    captions_.push_back({{&Band, element}, Caption, Suffix});
    return element;
}

void TReportFrame::Start(const TSettings& Settings)
{
    document_.setup.marginsMm.setTop(Settings.TopReportMargin);
    document_.setup.marginsMm.setBottom(Settings.BottomReportMargin);
    for (const TElementOf& separator : separators_)
        separator.Band->element(separator.Element).visible = Settings.DisplayBlueLineSeparator;
    for (const TCaption& caption : captions_)
        caption.Cell.Band->setText(caption.Cell.Element,
                                   TranslateText(caption.Text) + caption.Suffix);
    // Read after the margins are set and for the paper chosen by then. setRight keeps the left
    // edge: an element from 600 to 700 on a band 1000 wide then runs from 600 to 1000.
    const double bandWidth = document_.setup.bandArea().width();
    for (const TElementOf& anchored : rightAnchored_)
        anchored.Band->element(anchored.Element).rect.setRight(bandWidth);
}

void TReportHeader::Build(TReportFrame& Frame, ReportBand& Band, const TPlaces& Places)
{
    band_ = &Band;
    places_ = Places;
    // Ends 8 units short of the logo: with CaptionLeft 10 and LogoLeft 500 the box is 482 wide and
    // stops at 492.
    title_ =
        Band.addText(QRectF(Places.CaptionLeft, 8, Places.LogoLeft - Places.CaptionLeft - 8, 30),
                     {}, WholeText({.font = {.points = 18}}));
    logo_ = Band.addImage(QRectF(QPointF(Places.LogoLeft, 4), LogoBox), {});
    const auto line = [&](const char* Caption, double Top) {
        return AddLine(Frame, Caption, Top, Places.CaptionLeft, Places.ValueLeft,
                       Places.ValueWidth);
    };
    name_ = line("Name:", Places.NameTop);
    company_ = line("Company:", Places.CompanyTop);
    created_ = line("Report Created:", Places.CreatedTop);
}

TCaptionedCell TReportHeader::AddLine(TReportFrame& Frame, const char* Caption, double Top,
                                      double CaptionLeft, double ValueLeft, double ValueWidth) const
{
    ReportBand& band = *band_;
    const QRectF captionRect(CaptionLeft, Top, ValueLeft - CaptionLeft - 4, LineHeight);
    const ReportTextStyle captionStyle = Weighted(!places_.BoldValues);
    // With a null Caption the cell is not registered with the frame, so Start does not overwrite
    // the text a run puts there.
    return {Caption ? Frame.AddCaption(band, captionRect, Caption, captionStyle)
                    : band.addText(captionRect, {}, captionStyle),
            band.addText(QRectF(ValueLeft, Top, ValueWidth, LineHeight), {},
                         Weighted(places_.BoldValues))};
}

void TReportHeader::Fill(const TSettings& Settings, const QString& Title)
{
    ReportBand& band = *band_;
    band.setText(title_, Title);
    ReportElement& logo = band.element(logo_);
    logo.image = LoadCompanyLogo(Settings, TLogoErrors::Ignored);
    logo.stretch = StretchesCompanyLogo(Settings);
    band.setText(name_.Value, Settings.YourName);
    band.setText(company_.Value, Settings.YourCompany);
    band.setText(created_.Value, DateText(Date(), Settings));
}

void BuildPageNumberFooter(TReportFrame& Frame, ReportBand& Band, double Height, double NumberLeft)
{
    Band.height = Height;
    Frame.AddSeparator(Band, 0);
    // The suffix is joined on after translation, so the {page} placeholder is never part of the
    // text to translate.
    const int number = Frame.AddCaption(
        Band, QRectF(NumberLeft, 9, 100, 14), "Page",
        {.font = {.points = 8}, .align = ReportAlign::Right, .pageNumbers = true}, " {page}");
    Frame.AnchorRight(Band, number);
}

// With a two-decimal mask, two nets of 10.004 add as 10.00 each and total 20.00, where the raw sum
// of 20.008 would show as 20.01.
void TOrderSums::Add(const TOrder& Order, const QString& Mask)
{
    Net += RoundAsShown(Mask, Order.NetTotal);
    Gross += RoundAsShown(Mask, Order.GrossTotal);
}
