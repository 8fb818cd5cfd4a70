#pragma once

#include <optional>
#include <QString>

// The printers of the desktop, as the print system reports them.
namespace Printers {

// The name of the desktop's default printer; empty when none is set up.
QString DefaultPrinterName();

// Makes DefaultPrinterName() give Name (an empty text meaning "no default printer")
// instead of asking the print system; nullopt asks it again.
void SetDefaultPrinterNameForTesting(std::optional<QString> Name);

} // namespace Printers
