#pragma once

#include <QString>

class IniFile;
class QWidget;
struct TSettings;

// The numbering file in use: the shared numbering folder's when shared numbering is on and
// the folder exists, else the data folder's.
QString OrderNumberingFileName(const TSettings& Settings);

// Reads the number series into Settings. A missing file gives the defaults. A file that
// exists but cannot be read (or holds no next number, or one that is not a number) is reported,
// leaves the members as they were and sets OrderNumberingUnreadable; false then.
bool LoadOrderNumbering(TSettings& Settings, QWidget* Owner = nullptr);

// Reads the six keys of the number series from the [Order Settings] section of Ini, with
// their defaults.
void ReadNumberSeries(const IniFile& Ini, TSettings& Settings);

// Writes the number series. With AskToKeep, an existing shared file is overwritten only
// when the user answers Yes; otherwise it is kept (the series is then loaded from it). Refuses
// while the file could not be read. A failure is reported to the user; false then.
bool SaveOrderNumbering(TSettings& Settings, bool AskToKeep, QWidget* Owner = nullptr);

// A generated order or quotation number: the prefix and at least five digits.
QString GeneratedNumber(const QString& Prefix, int NextNumber);

// The next generated order number (with Quotation, quotation number) that no stored order
// (quotation) holds, letter case ignored: the series' counter in Settings passes over the
// taken ones, as after a program stopped between storing an order and moving its counter on.
// A failed look-up proposes the number it was looking at.
QString ProposeFreeNumber(TSettings& Settings, bool Quotation);
