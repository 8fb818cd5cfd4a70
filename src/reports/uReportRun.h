#pragma once

#include "DateTimeUtils.h"
#include "ReportEngine.h"

#include <algorithm>
#include <QString>
#include <utility>
#include <vector>

struct TSettings;
class TOrder;

// What the report setup hands the period reports (the listing and the overview) for one run.
struct TReportRun {
    QString Title; // qrlblReportTitle
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    bool Quotations = false;
    // The listing shows each order's items (chkDisplayOrderItemInformation).
    bool ItemInformation = true;
    // The chosen customer or department code: "Customer:" with the customer's caption,
    // "Department Code:" with the code, or both empty. The caption in English: the report
    // translates it.
    QString SelectionCaption;
    QString SelectionValue;
};

// The reports' font where Tahoma is not installed: of the same widths as the faces the
// layouts were measured with.
inline constexpr const char* DocumentFallbackFontFamily = "Liberation Sans";

// The smallest size a report draws a text at to fit it in its box.
inline constexpr double SmallestTextPoints = 7;

// A text cell of a report (a value, a caption, a title, a head, a header or footer box): a
// text wider than its box is drawn smaller, down to SmallestTextPoints, then wrapped there,
// and its band opens so nothing below is covered. A reader never gets a text cut off.
ReportTextStyle WholeText(ReportTextStyle Style = {});
// An amount's cell: never wrapped, so it is never read as two numbers; drawn smaller still
// where it does not fit at the smallest size.
ReportTextStyle WholeAmount(ReportTextStyle Style = {});

// The paper the settings' PaperSize stands for: Letter for 1, else A4.
inline ReportPaper PaperForSize(int PaperSize)
{
    return PaperSize == 1 ? ReportPaper::Letter : ReportPaper::A4;
}

// What every report of the system keeps for its run start: its fonts, its blue separators
// and its fixed captions. It refers to bands by address: it lives beside the report it was
// made for, and a band's children are all added before it refers to any of them.
class TReportFrame {
public:
    explicit TReportFrame(Report& Document);

    // A thin blue rule drawn in the middle of an 8-unit strip at Top.
    void AddSeparator(ReportBand& Band, double Top, double Left, double Width);
    // The same from the band's left edge to its right edge on the paper of the run.
    void AddSeparator(ReportBand& Band, double Top);
    // Moves the element's right edge to the band's right edge at every run start.
    void AnchorRight(ReportBand& Band, int Element);
    // A text cell holding Caption, translated again at every run, then Suffix; its element id.
    int AddCaption(ReportBand& Band, const QRectF& Rect, const char* Caption,
                   const ReportTextStyle& Style = {}, const QString& Suffix = {});

    // The run start: margins from the settings, separators shown while the settings show
    // them, captions in the language in use, anchored elements out to the band's width.
    void Start(const TSettings& Settings);

private:
    struct TElementOf {
        ReportBand* Band;
        int Element;
    };
    struct TCaption {
        TElementOf Cell;
        const char* Text;
        QString Suffix;
    };
    Report& document_;
    std::vector<TElementOf> separators_;
    std::vector<TCaption> captions_;
    std::vector<TElementOf> rightAnchored_;
};

// A caption and its value, side by side on one line.
struct TCaptionedCell {
    int Caption = 0;
    int Value = 0;
};

// The top of the listing, the overview and the customer list: the title, the logo, and the
// lines "Name:", "Company:" and "Report Created:".
class TReportHeader {
public:
    struct TPlaces {
        double LogoLeft;
        double CaptionLeft;
        double ValueLeft;
        double ValueWidth;
        double NameTop;
        double CompanyTop;
        double CreatedTop;
        // Bold values beside plain captions, else bold captions beside plain values.
        bool BoldValues;
    };

    void Build(TReportFrame& Frame, ReportBand& Band, const TPlaces& Places);
    // A further line in the header's style; its cells. Without a caption the run fills it.
    TCaptionedCell AddLine(TReportFrame& Frame, const char* Caption, double Top, double CaptionLeft,
                           double ValueLeft, double ValueWidth) const;
    // The title, the logo (a logo that cannot be read is left out without a word), the user,
    // the company and today.
    void Fill(const TSettings& Settings, const QString& Title);

private:
    ReportBand* band_ = nullptr;
    TPlaces places_{};
    int title_ = 0;
    int logo_ = 0;
    TCaptionedCell name_;
    TCaptionedCell company_;
    TCaptionedCell created_;
};

// The page footer of the listings: a separator across the band and below it "Page n" in 8
// points, right-aligned to the band's right edge from NumberLeft.
void BuildPageNumberFooter(TReportFrame& Frame, ReportBand& Band, double Height, double NumberLeft);

// Orders' net and gross amounts added as their rows show them: each amount rounded once
// through the rows' mask, so that a total reads as the sum a reader makes of the rows.
struct TOrderSums {
    double Net = 0;
    double Gross = 0;

    void Add(const TOrder& Order, const QString& Mask);
};

// Accumulators per currency, in the order the currencies first appear.
template <typename T> class TPerCurrency {
public:
    // The currency's accumulator, added with T{} when the currency is new.
    T& operator[](const QString& Currency)
    {
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const auto& Entry) { return Entry.first == Currency; });
        if (found != entries_.end())
            return found->second;
        return entries_.emplace_back(Currency, T{}).second;
    }
    const std::vector<std::pair<QString, T>>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<QString, T>> entries_;
};
