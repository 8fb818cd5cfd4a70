#pragma once

#include <QImage>

struct TSettings;

// Whether a logo file that exists but cannot be read is told to the user (the order
// documents) or passed over (the listings).
enum class TLogoErrors { Shown, Ignored };

// The logo the reports print. The custom logo when the settings use one and its file
// exists, else "PelloryLogo.bmp" in the program's folder when it is there; otherwise a null
// image, which leaves the logo's space empty. A file that exists but cannot be read gives a
// null image, after "An error occurred while accessing the Company Logo." when errors are
// shown.
QImage LoadCompanyLogo(const TSettings& Settings, TLogoErrors Errors = TLogoErrors::Shown);
// Whether the documents stretch the logo to its box: only a custom logo that exists, and
// only when the settings ask for it.
bool StretchesCompanyLogo(const TSettings& Settings);
