#pragma once

#include <QImage>
#include <QRgb>
#include <QSet>
#include <QStringList>

class TGraphicalStateChart;

// What tests read off a progress chart and its pictures.
QStringList StageNames(const TGraphicalStateChart& Chart);
QStringList StageEmailTexts(const TGraphicalStateChart& Chart);
// Every colour the image holds: one alone is a plain background.
QSet<QRgb> ImageColours(const QImage& Image);
