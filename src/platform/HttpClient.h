#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// An HTTP proxy with basic authentication; none when host is empty.
struct HttpProxy {
    QString host;
    int port = 0;
    QString username;
    QString password;
};

// One HTTP request. Only http:// addresses are asked for.
struct HttpRequest {
    QString url;
    QString userAgent;
    // POST as multipart/form-data with these plain text fields in order; GET when post is
    // false.
    bool post = false;
    std::vector<std::pair<QString, QString>> formFields;
    // "Range: bytes=first-last" when either is not 0 (GET only).
    qint64 rangeFirst = 0;
    qint64 rangeLast = 0;
    HttpProxy proxy;
    // Connecting (and the proxy's answer) must end within connectTimeoutMs; afterwards any
    // pause of the server longer than stallTimeoutMs ends the transfer.
    int connectTimeoutMs = 20000;
    int stallTimeoutMs = 20000;
};

// Why a request ended without a whole answer.
enum class HttpFailure {
    None,           // an answer came whole (whatever its status)
    Cancelled,      // the cancel check said so
    BadUrl,         // not an http:// address that can be parsed
    Connect,        // no connection to the server or proxy
    Timeout,        // connecting or a pause took longer than allowed
    ConnectionLost, // the server closed or lost the connection before the answer was whole
    Protocol,       // the answer was not HTTP as expected
};

struct HttpResult {
    HttpFailure failure = HttpFailure::Connect;
    // The status of the answer and its reason phrase; 0 and empty when none came.
    int status = 0;
    QString statusText;
    // The library's reason, for logs and tests.
    QString detail;
    // The body's bytes as received; after a break, those that came before it.
    QByteArray body;

    bool complete() const { return failure == HttpFailure::None; }
};

// Bytes of the body received so far and the whole body's size (-1 while unknown).
using HttpProgress = std::function<void(qint64 received, qint64 total)>;
// Asked now and then during a transfer; true stops it (HttpFailure::Cancelled).
using HttpCancelCheck = std::function<bool()>;

// Sends request and waits for its answer. Blocks; safe to call on a worker thread (it
// touches no widget and no Qt object shared with the GUI).
HttpResult httpRequest(const HttpRequest& request, const HttpProgress& progress = {},
                       const HttpCancelCheck& cancelled = {});
