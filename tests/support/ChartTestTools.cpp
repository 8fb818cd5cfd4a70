/*
 * Turns a chart's stages into plain lists of names or mail texts, in the chart's own order, and an
 * image into the set of its distinct pixel colours, for tests to compare.
 */
#include "ChartTestTools.h"

#include "core/uStateCharts.h"

QStringList StageNames(const TGraphicalStateChart& Chart)
{
    QStringList names;
    for (const auto& stage : Chart.Stages)
        names << stage->Text;
    return names;
}

QStringList StageEmailTexts(const TGraphicalStateChart& Chart)
{
    QStringList texts;
    for (const auto& stage : Chart.Stages)
        texts << stage->EmailText;
    return texts;
}

QSet<QRgb> ImageColours(const QImage& Image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            colours.insert(Image.pixel(x, y));
    return colours;
}
