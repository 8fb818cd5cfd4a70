/*
 * Picks the logo file, reads it and tells whether to stretch it. Both public functions ask
 * UsesCustomLogo, so the fallback image is not stretched even when that setting is on.
 */
#include "uCompanyLogo.h"

#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "UserFolders.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

bool UsesCustomLogo(const TSettings& Settings)
{
    return Settings.UseCustomCompanyLogo && !Settings.CustomCompanyLogoPath.isEmpty() &&
           QFileInfo(Settings.CustomCompanyLogoPath).isFile();
}

} // namespace

QImage LoadCompanyLogo(const TSettings& Settings, TLogoErrors Errors)
{
    QString path = UsesCustomLogo(Settings) ? Settings.CustomCompanyLogoPath : QString();
    if (path.isEmpty()) {
        const QString fallback = UserFolders::ProgramFolder() + "PelloryLogo.bmp";
        if (!QFileInfo(fallback).isFile())
            return {};
        path = fallback;
    }
    QImageReader reader(path);
    QImage logo = reader.read();
    // A custom file that cannot be read is not replaced by the fallback, which is tried only when
    // no custom file was chosen.
    if (logo.isNull() && Errors == TLogoErrors::Shown)
        ShowMessageBox("An error occurred while accessing the Company Logo.\r\n\r\n"
                       "Please contact Pellory Ltd for support.");
    return logo;
}

bool StretchesCompanyLogo(const TSettings& Settings)
{
    return UsesCustomLogo(Settings) && Settings.StretchCompanyLogo;
}
