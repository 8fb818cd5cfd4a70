#include "uOrderDocumentLayout.h"

#include "core/uSettings.h"

ReportTextStyle WholeValue(ReportTextStyle Style)
{
    Style.shrinkToPoints = SmallestValuePoints;
    Style.opensBand = true;
    return Style;
}

ReportTextStyle WholeAmount(ReportTextStyle Style)
{
    Style = WholeValue(Style);
    Style.oneLine = true;
    return Style;
}

TOrderDocumentLayout::TOrderDocumentLayout(const TSettings& Settings)
    : Settings(Settings)
{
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
    Frame.Start(Settings);
    BeforePrint(order);
    return &Document;
}

void TOrderDocumentLayout::SetPaper(int PaperSize)
{
    Document.setup.paper = PaperForSize(PaperSize);
}
