#pragma once

#include <curl/curl.h>
#include <memory>
#include <QString>

// Owners of libcurl's handles, freed with the library's own functions.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
// CURLM is the same void as CURL, so it needs a deleter of its own.
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlDeleter>;

// A new transfer handle (null when the library cannot start one): no signals, so that it can
// run on a worker thread, and the library's reason for a failure written to errorText, which
// holds CURL_ERROR_SIZE bytes and must outlive the transfer.
CurlHandle newCurlHandle(char* errorText);

// scheme://host:port, the host checked by curl so that it cannot bring a path or a login;
// null when host is no host name or address.
CurlUrl curlHostUrl(const char* scheme, const QString& host, int port);

// The whole address of url as text; empty when it has none.
QByteArray curlUrlText(CURLU* url);

// Why code ended a transfer: the library's own words for this transfer when it gave them.
QString curlReason(CURLcode code, const char* errorText);
