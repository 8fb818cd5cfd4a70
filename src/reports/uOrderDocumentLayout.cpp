/*
 * Runs an order document: takes the order once, lets the derived layout fill it in, and feeds rows
 * to the report engine.
 */
#include "uOrderDocumentLayout.h"

#include "core/uSettings.h"

TOrderDocumentLayout::TOrderDocumentLayout(const TSettings& Settings)
    : Settings(Settings)
{
    // Each preparation starts again at the first row, so the preview can repeat it without another
    // Run.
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
