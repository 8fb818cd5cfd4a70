#pragma once

class QString;
class QWidget;

// The help window: one per program, showing our HTML help pages.
namespace HelpViewer {

// Opens the page in the help window (made when needed); false when it cannot be read.
bool Show(const QString& pagePath);
// Closes the help window if one is open.
void CloseAll();
// The open help window, or nullptr.
QWidget* Window();

} // namespace HelpViewer
