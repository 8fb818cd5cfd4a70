#pragma once

#include <QString>

class QColor;
class QTextDocument;

// The small HTML that tree and grid cells show.

// Escapes & < > " and ' so a data value shows as itself inside an HTML cell.
QString HtmlEscape(const QString& text);

// The text an entity (the name between "&" and ";") stands for: the named ones the cells use
// and numeric ones; empty for any other.
QString HtmlEntityText(QStringView Name);

// The system's colour names (clNavy, clRed, clBtnFace, ...) without regard to case, or
// "#RRGGBB". An unknown name gives an invalid colour and sets ok (when given) to false.
QColor ColourByName(const QString& name, bool* ok = nullptr);

// Makes a cell's HTML ready for QTextDocument: color and bgcolor attributes naming a
// colour of the system (quoted or not) become "#RRGGBB", and a leading "<html>" marker
// (with its closing "</html>") is dropped. Everything else is left as it is.
QString ResolveColourNames(const QString& html);

// Fills Document with a cell's HTML as the cells show it: colour names resolved as above,
// "<font size=N>" in points (not HTML's sizes 1 to 7), and "<IND x=\"N\">" starting the
// text after it N pixels from the cell's left. A line (up to "<br>") with indents becomes a
// paragraph of its own whose tab stops are those indents, so each line keeps its columns.
void SetCellHtml(QTextDocument& Document, const QString& Html);
