/*
 * Decides which update servers are asked: the built-in endpoints made from the configured hosts,
 * and a text file of further addresses. ReadServerList checks the file's version line before it
 * takes an address and then adds the built-in endpoints the file lacks, so editing the file cannot
 * remove them. WriteServerList produces the format that ReadServerList expects. Problems come back
 * as a status or a text; nothing is shown from here.
 */
#include "uWebUpdateServers.h"

#include "core/uTranslate.h"
#include "QuillmarkVersion.h"
#include "TextFile.h"

#include <QFileInfo>

namespace {

const char Endpoint1Path[] = "/tarnwell/WebUpdate/WebUpdate.aspx";
const char Endpoint2Path[] = "/WebUpdate/TarnwellWebUpdate.aspx";
const char VersionLine[] = "Version 1.0";
const char VersionPrefix[] = "Version ";

std::optional<TUpdateHosts>& HostsForTesting()
{
    // One static value behind both UpdateHosts and SetUpdateHostsForTesting; it starts empty, so
    // the build's hosts apply until others are set.
    static std::optional<TUpdateHosts> hosts;
    return hosts;
}

// The version line's digit at the 1-based Position, or nullopt when it is no digit.
std::optional<int> VersionDigit(const QString& Line, int Position)
{
    if (Line.size() < Position || !Line.at(Position - 1).isDigit())
        return std::nullopt;
    return Line.at(Position - 1).digitValue();
}

QString WithReason(const QString& Text, const QString& FileError)
{
    if (FileError.isEmpty())
        return Text;
    return Text + "\r\n\r\n" + TranslateText("Error") + " - " + FileError;
}

} // namespace

TUpdateHosts UpdateHosts()
{
    // Hosts set this way win even when both are empty, which stands for a build without web
    // update.
    if (HostsForTesting())
        return *HostsForTesting();
    return {QString::fromUtf8(ProgramUpdateHost1), QString::fromUtf8(ProgramUpdateHost2)};
}

void SetUpdateHostsForTesting(const std::optional<TUpdateHosts>& Hosts)
{
    HostsForTesting() = Hosts;
}

QStringList BuiltInUpdateEndpoints()
{
    const TUpdateHosts hosts = UpdateHosts();
    QStringList endpoints;
    // An empty host is left out, so the list has none, one or two entries; the path belongs to the
    // host and not to the position in the list.
    if (!hosts.Host1.isEmpty())
        endpoints << "http://" + hosts.Host1 + Endpoint1Path;
    if (!hosts.Host2.isEmpty())
        endpoints << "http://" + hosts.Host2 + Endpoint2Path;
    return endpoints;
}

bool WebUpdateServerConfigured()
{
    return !BuiltInUpdateEndpoints().isEmpty();
}

void AddMissingEndpoints(QStringList& Servers)
{
    for (const QString& endpoint : BuiltInUpdateEndpoints()) {
        const bool present =
            std::any_of(Servers.cbegin(), Servers.cend(), [&](const QString& Line) {
                // A line that holds the endpoint with more text around it counts as present.
                return Line.contains(endpoint, Qt::CaseInsensitive);
            });
        if (!present)
            Servers << endpoint;
    }
}

TServerListRead ReadServerList(const QString& Path)
{
    using TStatus = TServerListRead::TStatus;
    TServerListRead read;
    if (!QFileInfo::exists(Path))
        return read;
    QString text;
    QString error;
    if (!ReadTextFile(Path, &text, &error)) {
        read.Status = TStatus::Unreadable;
        read.FileError = error;
        return read;
    }
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        line.remove('\r');
    // The last line break ends a line; it does not start an empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    // The default status, UseDefaults, stands. A file of no bytes splits into one empty line,
    // which was removed above, and so ends here too.
    if (lines.isEmpty() || !lines.constFirst().startsWith(VersionPrefix))
        return read;

    // In "Version 1.0" the 1 is character 9 and the 0 is character 11. "Version 1" has no
    // character 11 and is Unreadable, with FileError left empty.
    const std::optional<int> major = VersionDigit(lines.constFirst(), 9);
    const std::optional<int> minor = VersionDigit(lines.constFirst(), 11);
    if (!major || !minor) {
        read.Status = TStatus::Unreadable;
        return read;
    }
    // "Version 1.1" and "Version 2.0" both end here.
    if (*major > 1 || *minor >= 1) {
        read.Status = TStatus::OtherVersion;
        return read;
    }
    read.Status = TStatus::Read;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines.at(i).contains("http://"))
            read.Servers << lines.at(i);
    AddMissingEndpoints(read.Servers);
    return read;
}

bool WriteServerList(const QString& Path, const QStringList& Servers, QString* Error)
{
    // With no Servers the file is the version line alone, which reads back as the built-in
    // endpoints.
    const QString text = (QStringList{VersionLine} + Servers).join("\r\n") + "\r\n";
    return WriteWholeFile(Path, text.toUtf8(), Error);
}

QString ServerListLoadErrorText(const QString& FileError)
{
    return WithReason(
        TranslateText("An error has occurred while loading the Web Update Information URLs' list."),
        FileError);
}

QString ServerListSaveErrorText(const QString& FileError)
{
    return WithReason(TranslateText("An error has occurred while saving the Web Update "
                                    "Information URLs' list.  Please ensure that you have write "
                                    "permissions for the Folder you are trying to save to."),
                      FileError);
}

QString ServerListVersionText()
{
    return TranslateText("The Web Update Information URLs' list was created with an different "
                         "version of PROGRAM_NAME.  Please upgrade to a newer version to open "
                         "this File.");
}
