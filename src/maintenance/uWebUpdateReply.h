#pragma once

#include "reports/uActivitiesFile.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QUrl;
struct TSettings;

// The version of the update protocol this program speaks.
inline constexpr char WebUpdateClientVersion[] = "1.0.0";

// What an update server answered. All fields start empty, false or 0.
struct TWebUpdateServerInformation {
    QString ServerVersion;
    bool UpdateAllowed = false;
    bool ForceUpdate = false;
    QString UpdateVersion;
    QString UpdateBuild;
    QString UpdateDate;
    QString UpdateURL;
    QString UpdateInfoMessage;    // HTML
    QString UpdateVersionChanges; // HTML
    qint64 UpdateFileSize = 0;    // bytes
    // As 32 bits: the server may send the CRC-32 as a signed or an unsigned decimal.
    quint32 UpdateFileCRC32 = 0;
    QStringList InfoURLs;
    bool ErrorOccurred = false;
    int WebUpdateCloseDelay = 0; // milliseconds, 0 to 30000
};

enum class TReplyVerdict {
    Accepted,
    Rejected, // ErrorText says why; the next server may be asked
    Malformed // a number that is no number: no further server is asked
};

// Reads a reply: the lines between "[WebUpdateServerDetails]" and
// "[EndWebUpdateServerDetails]", then the URLs between "[WebUpdateInfoURLs]" and
// "[EndWebUpdateInfoURLs]". ErrorText is translated.
TReplyVerdict ParseServerReply(const QString& Reply, TWebUpdateServerInformation& Info,
                               QString& ErrorText);

// What the user fills in the request with: every "%" becomes "_".
QString ReplacePercentSigns(const QString& Text);

// The fields a check sends, in order, from the settings at the time of the check; Activities
// is the activity list in use (nullptr when there is none).
std::vector<std::pair<QString, QString>> BuildRequestForm(const TSettings& Settings,
                                                          const TActivityList* Activities);

// The name the update file is saved under: the last segment of Url's path, percent-decoded,
// with the characters a file name cannot hold (separators and control characters among them)
// replaced by "-"; empty when that segment is empty, "." or "..".
QString UpdateFileNameOf(const QUrl& Url);

// The user agent of both transfers: the program's name, "4.0.0", " Build " and "0179".
QString WebUpdateUserAgent();
