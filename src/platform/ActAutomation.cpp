/*
 * Supplies factories that fail when called, not when the structure is made; Value is then a null
 * pointer, so callers check Ok() first.
 */
#include "ActAutomation.h"

namespace {

// One template serves all three, as only the pointer's type differs.
template <typename TObject> TActResult<std::unique_ptr<TObject>> NotInstalled()
{
    TActResult<std::unique_ptr<TObject>> result;
    result.Status = {TActStatus::TFailure::NotInstalled,
                     QStringLiteral("ACT! is not installed on this computer.")};
    return result;
}

} // namespace

TActAutomation NotInstalledActAutomation()
{
    return {.CreateDatabase = [] { return NotInstalled<TActDatabase>(); },
            .CreateCommands = [] { return NotInstalled<TActCommands>(); },
            .CreateApplication =
                [] {
                    return NotInstalled<TActApplication>();
                }};
}
