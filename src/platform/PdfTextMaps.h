#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

// Qt's PDF engine maps each glyph back to a character by a reverse lookup of the font's cmap,
// which picks the first character that shares the glyph: a Kangxi radical for its ideograph
// (山 copies as ⼭), a presentation form for an Arabic letter, a ligature for its letters.
// These routines replace such a character in the PDF's character maps (ToUnicode) by the
// characters it stands for, so text copied or searched is the text drawn.

// The character map's text with every such target replaced; nullopt when it needs no change.
// Mappings of a range that take one of them become one entry per code.
std::optional<QByteArray> CorrectedToUnicodeMap(const QByteArray& cmap);

// Corrects the character maps of every font of the document's pages; a document that needs
// no change keeps its bytes. Returns why it could not read or write the document, empty on
// success; on failure pdf is unchanged.
QString CorrectPdfTextMaps(QByteArray& pdf);

// The same for a PDF file written in place, as a printer printing to a file writes it: the
// file is replaced whole when its maps change. Returns why it could not, empty on success.
QString CorrectPdfFileTextMaps(const QString& path);
