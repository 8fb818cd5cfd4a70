/*
 * Asks Qt for the default printer on each call unless a shared override is set.
 */
#include "Printers.h"

#include <QPrinterInfo>

namespace {
std::optional<QString>& NameForTesting()
{
    static std::optional<QString> name;
    return name;
}
} // namespace

namespace Printers {

QString DefaultPrinterName()
{
    // An empty override still counts; only nullopt falls through.
    if (NameForTesting())
        return *NameForTesting();
    return QPrinterInfo::defaultPrinterName();
}

void SetDefaultPrinterNameForTesting(std::optional<QString> Name)
{
    NameForTesting() = std::move(Name);
}

} // namespace Printers
