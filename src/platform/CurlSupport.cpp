/*
 * Wraps libcurl's set-up, address building and error texts, so that callers hold owning handles
 * and Qt strings.
 */
#include "CurlSupport.h"

#include <mutex>

CurlHandle newCurlHandle(char* errorText)
{
    static std::once_flag once;
    // Handles may be made on several threads, and the library's global set-up must run once,
    // before the first of them.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle handle(curl_easy_init());
    if (handle) {
        curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_ERRORBUFFER, errorText);
    }
    return handle;
}

CurlUrl curlHostUrl(const char* scheme, const QString& host, int port)
{
    QString name = host.trimmed();
    // A bare IPv6 address needs brackets to keep its colons apart from the port's: "::1" becomes
    // "[::1]".
    if (name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1Char('[')))
        name = QLatin1Char('[') + name + QLatin1Char(']');
    CurlUrl url(curl_url());
    // A port out of range, such as 70000, also ends in null.
    if (!url || name.isEmpty() ||
        curl_url_set(url.get(), CURLUPART_SCHEME, scheme, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, name.toUtf8().constData(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(port).constData(), 0) !=
            CURLUE_OK)
        return nullptr;
    return url;
}

QByteArray curlUrlText(CURLU* url)
{
    char* text = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &text, 0) != CURLUE_OK)
        return {};
    // Copied first, as curl_free releases the text.
    const QByteArray copy(text);
    curl_free(text);
    return copy;
}

QString curlReason(CURLcode code, const char* errorText)
{
    // errorText must not be null: its first byte decides.
    return QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(code));
}
