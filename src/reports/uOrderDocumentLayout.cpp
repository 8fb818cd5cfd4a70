#include "uOrderDocumentLayout.h"

#include "core/uSettings.h"

namespace {

const QColor SeparatorBlue(0x2B, 0x57, 0x9A);

} // namespace

TOrderDocumentLayout::TOrderDocumentLayout(const TSettings& Settings)
    : Settings(Settings)
{
    Document.fontFamily = QStringLiteral("Tahoma");
    Document.fallbackFontFamily = DocumentFallbackFontFamily;
    Document.onStart = [this] {
        ItemIndex = 0;
        RestartRows();
    };
    Document.nextRow = [this] {
        return NeedData();
    };
}

TOrderDocumentLayout::~TOrderDocumentLayout() = default;

Report* TOrderDocumentLayout::Run()
{
    if (!Order)
        return nullptr;
    const TOrder& order = *Order;
    Order = nullptr;
    ItemIndex = 0;
    Document.title = ReportTitle;
    Document.setup.marginsMm.setTop(Settings.TopReportMargin);
    Document.setup.marginsMm.setBottom(Settings.BottomReportMargin);
    for (const TSeparator& separator : separators_)
        separator.Band->element(separator.Element).visible = Settings.DisplayBlueLineSeparator;
    BeforePrint(order);
    return &Document;
}

void TOrderDocumentLayout::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperSize == 1 ? ReportPaper::Letter : ReportPaper::A4;
}

void TOrderDocumentLayout::AddSeparator(ReportBand& Band, double Top, double Left, double Width)
{
    const int element =
        Band.addLine(QPointF(Left, Top + 4), QPointF(Left + Width, Top + 4), 1.5, SeparatorBlue);
    separators_.push_back({&Band, element});
}
