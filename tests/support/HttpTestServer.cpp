/*
 * Drives a separate server process through two files in a temporary folder. The setters change
 * config_ in memory and write it out whole to config.json, while requests() reads back the log the
 * server keeps in requests.jsonl. A reply must be set with setReply before dropAfter or stall can
 * change it. File errors in the setters end the test program through qFatal, as a test could not
 * go on meaningfully.
 */
#include "HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

constexpr int ServerTimeoutMs = 15000;

// Headers and form fields come as arrays of two-element arrays, which keep their order and
// repeated names, as a JSON object would not. A value that is not an array gives an empty list.
std::vector<std::pair<QString, QString>> Pairs(const QJsonValue& array)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const QJsonValue& pair : array.toArray())
        pairs.emplace_back(pair[0].toString(), pair[1].toString());
    return pairs;
}

HttpTestServer::Request RequestOf(const QJsonObject& entry)
{
    HttpTestServer::Request request;
    request.method = entry["method"].toString();
    request.target = entry["target"].toString();
    request.path = entry["path"].toString();
    request.headers = Pairs(entry["headers"]);
    request.form = Pairs(entry["form"]);
    request.bodySize = entry["body_size"].toInteger();
    // Left null when the entry holds no string, so a request without a login differs from one with
    // an empty login.
    if (entry["proxy_login"].isString())
        request.proxyLogin = entry["proxy_login"].toString();
    return request;
}

} // namespace

// folder_ is declared before process_, so its path exists when the server starts, and the server
// is ended before the folder is removed.
HttpTestServer::HttpTestServer()
    : process_(QStringLiteral(QUILLMARK_HTTP_SERVER),
               {folder_.filePath("config.json"), folder_.filePath("requests.jsonl")})
{
}

// path is appended as it is, so it must begin with a slash.
QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port()) + path;
}

HttpRequest HttpTestServer::request(const QString& path) const
{
    HttpRequest request;
    request.url = url(path);
    request.connectTimeoutMs = ServerTimeoutMs;
    request.stallTimeoutMs = ServerTimeoutMs;
    return request;
}

void HttpTestServer::setReply(const QString& path, const QByteArray& body, int status,
                              const QString& reason)
{
    // A new number for each call, even for the same path: the second reply goes to body2 and
    // leaves body1 untouched for a response still being sent.
    const QString file = folder_.filePath(QStringLiteral("body%1").arg(++bodies_));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size())
        qFatal("The test server's reply could not be written to %s", qPrintable(file));
    QJsonObject reply{{"file", file}, {"status", status}};
    if (!reason.isEmpty())
        reply["reason"] = reason;
    // toObject gives a copy, so the changed object must be put back into config_. The new reply
    // replaces the old one whole, which also clears an earlier drop_after or stall_after.
    QJsonObject replies = config_["replies"].toObject();
    replies[path] = reply;
    config_["replies"] = replies;
    writeConfig();
}

void HttpTestServer::dropAfter(const QString& path, qint64 bytes)
{
    changeReply(path, "drop_after", bytes);
}

void HttpTestServer::stall(const QString& path, qint64 afterBytes)
{
    changeReply(path, "stall_after", afterBytes);
}

void HttpTestServer::ignoreRanges(bool ignore)
{
    config_["ignore_ranges"] = ignore;
    writeConfig();
}

void HttpTestServer::requireProxyLogin(const QString& user, const QString& password)
{
    config_["proxy_login"] = user + ':' + password;
    writeConfig();
}

// The credentials are those given here, not those of requireProxyLogin, so a test can also pass
// wrong ones.
HttpProxy HttpTestServer::proxy(const QString& user, const QString& password) const
{
    return {QStringLiteral("127.0.0.1"), port(), user, password};
}

QString HttpTestServer::Request::header(const QString& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::vector<Request> requests;
    QFile log(folder_.filePath("requests.jsonl"));
    // No log file yet counts as no requests.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine().trimmed();
        if (!line.isEmpty())
            requests.push_back(RequestOf(QJsonDocument::fromJson(line).object()));
    }
    return requests;
}

// Adds one setting to the reply at path and keeps its others, so the body and status set before
// stay.
void HttpTestServer::changeReply(const QString& path, const char* key, qint64 value)
{
    QJsonObject replies = config_["replies"].toObject();
    if (!replies.contains(path))
        qFatal("The test server has no reply at %s", qPrintable(path));
    QJsonObject reply = replies[path].toObject();
    reply[QLatin1String(key)] = value;
    replies[path] = reply;
    config_["replies"] = replies;
    writeConfig();
}

// Written whole under another name and renamed, so the server never reads half of it.
void HttpTestServer::writeConfig() const
{
    QSaveFile file(folder_.filePath("config.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config_).toJson()) < 0 ||
        !file.commit())
        qFatal("The test server's configuration could not be written");
}
