#pragma once

#include "HttpClient.h"
#include "LoopbackServerProcess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// An HTTP/1.1 server on loopback (tests/http_server.py) for the time of a test. Replies are
// set per path and may be changed while it runs; every request it gets is logged, in order.
// Requests in absolute form ("GET http://host/path", as through a proxy) are answered from
// their path, so the server is also the proxy of a test.
class HttpTestServer {
public:
    HttpTestServer();

    // False, with errorString(), when the server did not start and tell its port in time.
    bool isReady() const { return process_.port() > 0; }
    QString errorString() const { return process_.errorString(); }
    int port() const { return process_.port(); }
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path) const;
    // A GET of url(path), with time-outs long enough for a loaded machine.
    HttpRequest request(const QString& path) const;

    // path (without host or query) answers body with status and reason (the usual phrase
    // when empty); any other path gets 404 Not Found. On a 200 reply "Range: bytes=a-b" gets
    // 206 with Content-Range, "a-b" past the end meaning up to the end; a first byte past the
    // end gets 416; a last byte before the first is ignored (200). Replaces what path had.
    void setReply(const QString& path, const QByteArray& body, int status = 200,
                  const QString& reason = {});
    // The reply set at path sends its headers (with the whole length) and the first bytes of
    // its body (of the range asked for), then closes the connection.
    void dropAfter(const QString& path, qint64 bytes);
    // The reply set at path sends its headers and the first bytes of its body, then nothing
    // until the client goes.
    void stall(const QString& path, qint64 afterBytes = 0);
    // Ranges are ignored: 200 and the whole body.
    void ignoreRanges(bool ignore = true);
    // Every request must carry these credentials in "Proxy-Authorization: Basic", else 407.
    void requireProxyLogin(const QString& user, const QString& password);
    // This server as an HTTP proxy with these credentials.
    HttpProxy proxy(const QString& user = {}, const QString& password = {}) const;

    struct Request {
        QString method;
        QString target; // as sent: "/path?query", or "http://host/path" through a proxy
        QString path;   // without host and query
        std::vector<std::pair<QString, QString>> headers; // in order, as sent
        std::vector<std::pair<QString, QString>> form;    // multipart/form-data fields in order
        qint64 bodySize = 0;
        QString proxyLogin; // "user:password" of Proxy-Authorization: Basic; null when none

        // The first header named name (any case); null when there is none.
        QString header(const QString& name) const;
    };
    // The requests received so far, in order; each is logged before it is answered.
    std::vector<Request> requests() const;

private:
    void changeReply(const QString& path, const char* key, qint64 value);
    void writeConfig() const;

    QTemporaryDir folder_;
    QJsonObject config_;
    int bodies_ = 0;
    LoopbackServerProcess process_;
};
