#include "HttpClient.h"

#include "CurlSupport.h"

#include <algorithm>
#include <QElapsedTimer>

namespace {

// How long the transfer waits on the network before it looks again at its cancel check and
// at how long the server has been silent.
constexpr int PollIntervalMs = 20;

HttpResult failure(HttpFailure why, const QString& detail)
{
    HttpResult result;
    result.failure = why;
    result.detail = detail;
    return result;
}

// What one request gathers while it runs: the answer as it comes, and when the server last
// did anything.
struct Transfer {
    Transfer(const HttpProgress& progress, const HttpCancelCheck& cancelCheck)
        : progress(progress)
        , cancelCheck(cancelCheck)
    {
    }

    const HttpProgress& progress;
    const HttpCancelCheck& cancelCheck;
    HttpResult result;
    bool connected = false;
    QElapsedTimer sinceActivity;
    qint64 uploaded = 0;
    qint64 reportedReceived = -1;
    qint64 reportedTotal = -1;

    void noteActivity() { sinceActivity.start(); }

    bool askedToStop() const { return cancelCheck && cancelCheck(); }

    bool stalledLongerThan(int milliseconds) const
    {
        return connected && sinceActivity.elapsed() > milliseconds;
    }

    // Bytes sent count as activity (a long form being posted); bytes received are reported.
    void follow(CURL* handle)
    {
        curl_off_t sent = 0;
        curl_off_t total = -1;
        curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (sent > uploaded) {
            uploaded = sent;
            noteActivity();
        }
        const qint64 received = result.body.size();
        if (!progress || (received == reportedReceived && total == reportedTotal))
            return;
        reportedReceived = received;
        reportedTotal = total;
        progress(received, total);
    }
};

size_t receiveBody(char* data, size_t size, size_t count, void* transfer)
{
    auto* into = static_cast<Transfer*>(transfer);
    into->result.body.append(data, qsizetype(size * count));
    into->noteActivity();
    return size * count;
}

// Keeps the status line of the last answer: an interim one ("100 Continue") is followed by
// the real one.
size_t receiveHeader(char* data, size_t size, size_t count, void* transfer)
{
    auto* into = static_cast<Transfer*>(transfer);
    into->noteActivity();
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const qsizetype codeStart = line.indexOf(' ') + 1;
        const qsizetype codeEnd = line.indexOf(' ', codeStart);
        into->result.status =
            codeStart > 0 ? line.mid(codeStart, codeEnd < 0 ? -1 : codeEnd - codeStart).toInt() : 0;
        into->result.statusText =
            codeEnd < 0 ? QString() : QString::fromLatin1(line.mid(codeEnd + 1)).trimmed();
    }
    return size * count;
}

// Called once the connection (to the server or the proxy) stands, before the request goes
// out: from here on the server's pauses are timed.
int connectionMade(void* transfer, char*, char*, int, int)
{
    auto* into = static_cast<Transfer*>(transfer);
    into->connected = true;
    into->noteActivity();
    return CURL_PREREQFUNC_OK;
}

// The request's address when it is an http:// one curl can parse.
CurlUrl httpUrl(const QString& text)
{
    CurlUrl url(curl_url());
    char* scheme = nullptr;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.toUtf8().constData(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
        return nullptr;
    const bool isHttp = qstrcmp(scheme, "http") == 0;
    curl_free(scheme);
    return isHttp ? std::move(url) : nullptr;
}

CurlMime formOf(CURL* handle, const std::vector<std::pair<QString, QString>>& fields)
{
    CurlMime form(curl_mime_init(handle));
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(form.get());
        const QByteArray bytes = value.toUtf8();
        curl_mime_name(part, name.toUtf8().constData());
        curl_mime_data(part, bytes.constData(), size_t(bytes.size()));
    }
    return form;
}

// Through proxy when it has a host, else straight to the server whatever the environment
// says; false when the proxy's host is no host.
bool useProxy(CURL* handle, const HttpProxy& proxy)
{
    if (proxy.host.trimmed().isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        return true;
    }
    const CurlUrl url = curlHostUrl("http", proxy.host, proxy.port);
    const QByteArray address = url ? curlUrlText(url.get()) : QByteArray();
    if (address.isEmpty())
        return false;
    curl_easy_setopt(handle, CURLOPT_PROXY, address.constData());
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
    if (!proxy.username.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, proxy.username.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
    }
    return true;
}

HttpFailure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpFailure::BadUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return HttpFailure::ConnectionLost;
    default:
        return HttpFailure::Protocol;
    }
}

// How the loop below ended a transfer.
enum class Ending { ByLibrary, Cancelled, Stalled };

// Drives the transfer in short steps, so that a cancel or a silent server ends it within
// moments even while no byte comes.
Ending run(CURLM* multi, CURL* handle, Transfer& transfer, int stallTimeoutMs)
{
    for (;;) {
        int running = 0;
        const CURLMcode code = curl_multi_perform(multi, &running);
        transfer.follow(handle);
        if (code != CURLM_OK || running == 0)
            return Ending::ByLibrary;
        if (transfer.askedToStop())
            return Ending::Cancelled;
        if (transfer.stalledLongerThan(stallTimeoutMs))
            return Ending::Stalled;
        curl_multi_poll(multi, nullptr, 0, PollIntervalMs, nullptr);
    }
}

// The library's verdict on a transfer it ended.
CURLcode outcome(CURLM* multi)
{
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    return CURLE_FAILED_INIT;
}

HttpResult perform(CURL* handle, Transfer& transfer, int stallTimeoutMs, const char* errorText)
{
    const CurlMulti multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        return failure(HttpFailure::Connect, QStringLiteral("The web library could not start."));
    const Ending ending = run(multi.get(), handle, transfer, stallTimeoutMs);
    const CURLcode code = ending == Ending::ByLibrary ? outcome(multi.get()) : CURLE_OK;
    curl_multi_remove_handle(multi.get(), handle);

    HttpResult result = std::move(transfer.result);
    switch (ending) {
    case Ending::Cancelled:
        result.failure = HttpFailure::Cancelled;
        result.detail = QStringLiteral("Cancelled");
        break;
    case Ending::Stalled:
        result.failure = HttpFailure::Timeout;
        result.detail = QStringLiteral("No answer for %1 ms").arg(stallTimeoutMs);
        break;
    case Ending::ByLibrary:
        result.failure = failureOf(code);
        if (code != CURLE_OK)
            result.detail = curlReason(code, errorText);
        break;
    }
    return result;
}

} // namespace

HttpResult httpRequest(const HttpRequest& request, const HttpProgress& progress,
                       const HttpCancelCheck& cancelled)
{
    const CurlUrl url = httpUrl(request.url);
    if (!url)
        return failure(HttpFailure::BadUrl,
                       QStringLiteral("Not an http:// address: ") + request.url);
    char errorText[CURL_ERROR_SIZE] = {};
    const CurlHandle curl = newCurlHandle(errorText);
    if (!curl)
        return failure(HttpFailure::Connect, QStringLiteral("The web library could not start."));
    CURL* handle = curl.get();
    if (!useProxy(handle, request.proxy))
        return failure(HttpFailure::Connect,
                       QStringLiteral("Not a proxy address: ") + request.proxy.host);

    curl_easy_setopt(handle, CURLOPT_CURLU, url.get());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     long(std::max(1, request.connectTimeoutMs)));
    // A server that ignores "Expect: 100-continue" would hold every larger form back a second.
    const CurlList headers(curl_slist_append(nullptr, "Expect:"));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    CurlMime form;
    if (request.post) {
        form = formOf(handle, request.formFields);
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, form.get());
    } else if (request.rangeFirst != 0 || request.rangeLast != 0) {
        const QByteArray range =
            QByteArray::number(request.rangeFirst) + '-' + QByteArray::number(request.rangeLast);
        curl_easy_setopt(handle, CURLOPT_RANGE, range.constData());
    }

    Transfer transfer(progress, cancelled);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, connectionMade);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, &transfer);
    return perform(handle, transfer, std::max(1, request.stallTimeoutMs), errorText);
}
