#pragma once

#include <QImage>

struct TSettings;

// The logo the order documents print. The custom logo when the settings use one and its
// file exists, else "PelloryLogo.bmp" in the program's folder when it is there; otherwise a
// null image, which leaves the logo's space empty. A file that exists but cannot be read
// shows "An error occurred while accessing the Company Logo." and gives a null image.
QImage LoadCompanyLogo(const TSettings& Settings);
// Whether the documents stretch the logo to its box: only a custom logo that exists, and
// only when the settings ask for it.
bool StretchesCompanyLogo(const TSettings& Settings);
