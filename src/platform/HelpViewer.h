#pragma once

class QString;
class QWidget;

// The help window: one per program, showing our HTML help pages.
namespace HelpViewer {

// Opens the page in the help window (made when needed) in front of Owner's window, whole on
// its screen; false when it cannot be read. Owner being modal does not block the help, nor
// does a wizard's next step that takes Owner's place.
bool Show(const QString& pagePath, const QWidget* Owner = nullptr);
// Closes the help window if one is open.
void CloseAll();
// The open help window, or nullptr.
QWidget* Window();

} // namespace HelpViewer
