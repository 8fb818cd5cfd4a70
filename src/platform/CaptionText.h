#pragma once

#include <QString>

// Text a user typed or stored, made ready for a menu item, button, check box or tab: each "&"
// doubled, so the control shows it instead of taking it for a shortcut mark.
QString CaptionAsTyped(const QString& Text);
