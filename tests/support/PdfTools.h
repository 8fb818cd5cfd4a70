#pragma once

#include <QString>
#include <QStringList>

// The poppler tools the tests read PDF files with (pdftotext, pdfinfo, pdffonts).

// Whether every one of them is installed.
bool HavePdfTools();
// What the tool prints for its arguments, in NFKC (Qt writes ligatures into the text
// layer); empty when it fails.
QString PdfToolOutput(const QString& Tool, const QStringList& Arguments);
// The text pdftotext reads from the file as its character maps give it, not normalized.
QString PdfTextAsMapped(const QString& Path);
// A field of pdfinfo's output for the file ("Pages", "Page size", "Title", ...).
QString PdfInfoField(const QString& Path, const QString& Field);
