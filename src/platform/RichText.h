#pragma once

#include <QString>

class QColor;

// The small HTML that tree and grid cells show.

// Escapes & < > " and ' so a data value shows as itself inside an HTML cell.
QString HtmlEscape(const QString& text);

// The system's colour names (clNavy, clRed, clBtnFace, ...) without regard to case, or
// "#RRGGBB". An unknown name gives an invalid colour and sets ok (when given) to false.
QColor ColourByName(const QString& name, bool* ok = nullptr);

// Makes a cell's HTML ready for QTextDocument: color and bgcolor attributes naming a
// colour of the system (quoted or not) become "#RRGGBB", and a leading "<html>" marker
// (with its closing "</html>") is dropped. Everything else is left as it is.
QString ResolveColourNames(const QString& html);
