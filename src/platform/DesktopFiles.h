#pragma once

#include <functional>
#include <QString>

// Files handed to the desktop, which opens them in the user's viewer for their kind.
namespace DesktopFiles {

// Asks the desktop to open the file; false when no viewer could be started.
bool Open(const QString& Path);

// Makes Open call Opener instead of the desktop; an empty function gives the desktop back.
void SetOpenerForTesting(std::function<bool(const QString&)> Opener);

} // namespace DesktopFiles
