/*
 * Runs httpRequest against a local HttpTestServer that can be told to drop, stall, ignore ranges
 * or ask for a proxy login, then compares the result with what is expected and with the requests
 * the server recorded. A test typically sets up replies, builds a request, calls httpRequest,
 * which returns once the transfer has ended, and checks failure, status and body separately. An
 * answer such as 404 or 407 counts as complete; a failure means that the exchange broke off or
 * could not start. Bytes received before a break stay in the result.
 */
#include "HttpClient.h"

#include "BackgroundWork.h"
#include "HttpTestServer.h"
#include "QuillmarkTest.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace {

// The fixed seed gives the same bytes in each run, so a failure can be repeated, and varied bytes
// let a body cut at the wrong offset show up.
QByteArray SomeBytes(qsizetype size)
{
    QRandomGenerator generator(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Sets an environment variable for the time of a test.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : name_(name)
    {
        // A null value leaves the variable alone, which lets a table row ask for no setting; an
        // empty but non-null one would still be set.
        if (!value.isNull())
            qputenv(name, value);
    }
    ~EnvironmentVariable() { qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* name_;
};

} // namespace

class HttpClientTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // A fatal failure here keeps the test body from running against a server that did not
        // start.
        ASSERT_TRUE(server_.isReady()) << server_.errorString().toStdString();
        server_.setReply("/update.exe", file_);
    }

    HttpTestServer server_;
    const QByteArray file_ = SomeBytes(12000);
};

TEST_F(HttpClientTest, PostsTheFormFieldsInOrderWithTheUserAgent)
{
    server_.setReply("/check.php", "[WebUpdateServerDetails]\r\nVersion=4.0.1\r\n");
    HttpRequest request = server_.request("/check.php");
    request.post = true;
    request.userAgent = "Quillmark 4.0.0 Build 0179";
    // Values that a multipart body has to carry unchanged: an empty one, letters beyond ASCII,
    // quotes, the separators of other form encodings and a line break.
    request.formFields = {{"Version", "4.0.0"},
                          {"Build", "0179"},
                          {"Empty", ""},
                          {"Company", u"Caf\u00e9 & \"S\u00f6hne\"; a=b"_s},
                          {"Notes", "line 1\r\nline 2"}};
    request.rangeFirst = 10;
    const HttpResult result = httpRequest(request);
    ASSERT_TRUE(result.complete()) << result.detail.toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.statusText, "OK");
    EXPECT_EQ(result.body, "[WebUpdateServerDetails]\r\nVersion=4.0.1\r\n");

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/check.php");
    EXPECT_EQ(requests[0].header("User-Agent"), "Quillmark 4.0.0 Build 0179");
    EXPECT_TRUE(requests[0].header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(requests[0].header("Range").isNull()) << "a range belongs to a GET only";
    EXPECT_EQ(requests[0].form, request.formFields);
}

TEST_F(HttpClientTest, GetsTheAnswerWithItsStatusAndTheRangeAskedFor)
{
    // Both range ends at 0 mean no Range header, which nullptr in rangeSent stands for. The ends
    // are inclusive: 0 to 99 gives 100 bytes. 3976 to 12000 reaches one past the last byte, at
    // 11999, and the answer is the 8024 bytes that exist. A server that ignores the range sends
    // 200 with the whole file, so the status tells where the body begins.
    const struct {
        const char* what;
        const char* path;
        qint64 rangeFirst;
        qint64 rangeLast;
        bool ignoreRanges;
        int status;
        const char* statusText;
        QByteArray body;
        const char* rangeSent;
    } cases[] = {
        {"whole file", "/update.exe", 0, 0, false, 200, "OK", file_, nullptr},
        {"missing file", "/gone.exe", 0, 0, false, 404, "Not Found", "Not Found", nullptr},
        {"own reason phrase", "/busy", 0, 0, false, 503, "Try Again Later", "later", nullptr},
        {"range to the file's size", "/update.exe", 3976, 12000, false, 206, "Partial Content",
         file_.mid(3976), "bytes=3976-12000"},
        {"range from the start", "/update.exe", 0, 99, false, 206, "Partial Content",
         file_.left(100), "bytes=0-99"},
        {"range ignored by the server", "/update.exe", 3976, 12000, true, 200, "OK", file_,
         "bytes=3976-12000"},
    };
    server_.setReply("/busy", "later", 503, "Try Again Later");
    for (const auto& c : cases) {
        server_.ignoreRanges(c.ignoreRanges);
        HttpRequest request = server_.request(c.path);
        request.rangeFirst = c.rangeFirst;
        request.rangeLast = c.rangeLast;
        const HttpResult result = httpRequest(request);
        EXPECT_TRUE(result.complete()) << c.what << ": " << result.detail.toStdString();
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.statusText, c.statusText) << c.what;
        EXPECT_EQ(result.body, c.body) << c.what;
        EXPECT_EQ(server_.requests().back().method, "GET") << c.what;
        EXPECT_EQ(server_.requests().back().header("Range"), c.rangeSent) << c.what;
    }
}

TEST_F(HttpClientTest, KeepsTheBytesThatCameBeforeABreakOrAPause)
{
    QTcpServer mute; // accepts connections (the system does) and never answers
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    server_.setReply("/dropped.exe", file_);
    // The count is of body bytes sent, so with a range from 3976 the 5000 bytes are 3976 to 8975
    // of the file.
    server_.dropAfter("/dropped.exe", 5000);
    server_.setReply("/dropped-at-once.exe", file_);
    server_.dropAfter("/dropped-at-once.exe", 0);
    server_.setReply("/paused.exe", file_);
    server_.stall("/paused.exe", 1000);
    server_.setReply("/silent.exe", file_);
    server_.stall("/silent.exe");

    const struct {
        const char* what;
        QString url;
        qint64 rangeFirst;
        HttpFailure failure;
        int status;
        QByteArray body;
    } cases[] = {
        {"dropped", server_.url("/dropped.exe"), 0, HttpFailure::ConnectionLost, 200,
         file_.left(5000)},
        {"dropped in a range", server_.url("/dropped.exe"), 3976, HttpFailure::ConnectionLost, 206,
         file_.mid(3976, 5000)},
        {"dropped after the headers", server_.url("/dropped-at-once.exe"), 0,
         HttpFailure::ConnectionLost, 200, ""},
        {"paused", server_.url("/paused.exe"), 0, HttpFailure::Timeout, 200, file_.left(1000)},
        {"paused after the headers", server_.url("/silent.exe"), 0, HttpFailure::Timeout, 200, ""},
        {"no answer at all", u"http://127.0.0.1:%1/x"_s.arg(mute.serverPort()), 0,
         HttpFailure::Timeout, 0, ""},
    };
    for (const auto& c : cases) {
        HttpRequest request = server_.request("/");
        // Replaces the server's own address, as one case goes to mute; the rest of the request
        // stays as server_ prepared it.
        request.url = c.url;
        request.rangeFirst = c.rangeFirst;
        request.rangeLast = c.rangeFirst != 0 ? file_.size() : 0;
        request.stallTimeoutMs = 200;
        QElapsedTimer elapsed;
        elapsed.start();
        const HttpResult result = httpRequest(request);
        EXPECT_EQ(result.failure, c.failure) << c.what << ": " << result.detail.toStdString();
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.body, c.body) << c.what;
        // A pause must end by the 200 ms limit and not sooner; 900 leaves room for a slow machine
        // while still catching a client that waits on.
        EXPECT_LT(elapsed.elapsed(), 900) << c.what;
        if (c.failure == HttpFailure::Timeout) {
            EXPECT_GE(elapsed.elapsed(), 200) << c.what;
        }
    }
}

TEST_F(HttpClientTest, RefusesWhatItCannotAskForWithoutSendingIt)
{
    const struct {
        const char* what;
        QString url;
        HttpProxy proxy;
        HttpFailure failure;
    } cases[] = {
        {"https",
         u"https://127.0.0.1:%1/update.exe"_s.arg(server_.port()),
         {},
         HttpFailure::BadUrl},
        {"ftp", u"ftp://127.0.0.1:%1/update.exe"_s.arg(server_.port()), {}, HttpFailure::BadUrl},
        {"no scheme", u"127.0.0.1:%1/update.exe"_s.arg(server_.port()), {}, HttpFailure::BadUrl},
        {"garbage", "http://exa mple.com:port/\x01", {}, HttpFailure::BadUrl},
        {"empty", "", {}, HttpFailure::BadUrl},
        {"nobody listening",
         u"http://127.0.0.1:%1/update.exe"_s.arg(LoopbackServerProcess::ClosedPort()),
         {},
         HttpFailure::Connect},
        {"proxy that is no host",
         server_.url("/update.exe"),
         {"user@127.0.0.1/x", 80, "", ""},
         HttpFailure::Connect},
        {"proxy nobody listens on",
         server_.url("/update.exe"),
         {"127.0.0.1", LoopbackServerProcess::ClosedPort(), "", ""},
         HttpFailure::Connect},
    };
    for (const auto& c : cases) {
        HttpRequest request = server_.request("/");
        request.url = c.url;
        request.proxy = c.proxy;
        const HttpResult result = httpRequest(request);
        EXPECT_EQ(result.failure, c.failure) << c.what << ": " << result.detail.toStdString();
        EXPECT_FALSE(result.detail.isEmpty()) << c.what;
        // Status 0 means that no answer came, as with the mute server above.
        EXPECT_EQ(result.status, 0) << c.what;
    }
    // The https, ftp and schemeless URLs carry this server's real port, so a request sent by
    // mistake would be recorded here. The proxy rows aim at it too, so going round a broken proxy
    // would show as well.
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpClientTest, GoesThroughTheProxyWithItsLogin)
{
    server_.requireProxyLogin("proxy user", u"pa:ss w\u00f6rd"_s);
    // Names under .invalid never resolve, so a 200 can come only by way of the proxy.
    const QString url = "http://updates.example.invalid/update.exe?x=1";
    const struct {
        const char* what;
        HttpProxy proxy;
        const char* variable;
        QByteArray environment;
        int status;
        QString loginSent;
    } cases[] = {
        {"right login",
         server_.proxy("proxy user", u"pa:ss w\u00f6rd"_s),
         nullptr,
         {},
         200,
         u"proxy user:pa:ss w\u00f6rd"_s},
        {"wrong password",
         server_.proxy("proxy user", "guess"),
         nullptr,
         {},
         407,
         "proxy user:guess"},
        {"no login", server_.proxy(), nullptr, {}, 407, {}},
        {"the environment's no_proxy", server_.proxy("proxy user", u"pa:ss w\u00f6rd"_s),
         "no_proxy", "*", 200, u"proxy user:pa:ss w\u00f6rd"_s},
    };
    for (const auto& c : cases) {
        // Rows without a variable get a name nobody sets: their environment is null, so nothing
        // changes. The no_proxy row shows that a proxy given in the request wins over the
        // environment, for bypassing it would mean looking up the .invalid host.
        const EnvironmentVariable variable(c.variable ? c.variable : "QUILLMARK_UNUSED",
                                           c.environment);
        HttpRequest request = server_.request("/");
        request.url = url;
        request.proxy = c.proxy;
        const HttpResult result = httpRequest(request);
        EXPECT_TRUE(result.complete()) << c.what << ": " << result.detail.toStdString();
        EXPECT_EQ(result.status, c.status) << c.what;
        if (c.status == 200) {
            EXPECT_EQ(result.body, file_) << c.what;
        } else {
            EXPECT_EQ(result.statusText, "Proxy Authentication Required") << c.what;
        }
        ASSERT_FALSE(server_.requests().empty());
        // A proxy gets the full URL as target, where a direct request sends just the path.
        EXPECT_EQ(server_.requests().back().target, url) << c.what;
        EXPECT_EQ(server_.requests().back().proxyLogin, c.loginSent) << c.what;
    }
}

TEST_F(HttpClientTest, GoesStraightToTheServerWhenNoProxyIsSet)
{
    // Points at a port where nobody listens, so the request would fail if the client took its
    // proxy from the environment.
    const EnvironmentVariable variable(
        "http_proxy", u"http://127.0.0.1:%1"_s.arg(LoopbackServerProcess::ClosedPort()).toUtf8());
    const HttpResult result = httpRequest(server_.request("/update.exe"));
    EXPECT_TRUE(result.complete()) << result.detail.toStdString();
    EXPECT_EQ(result.body, file_);
}

TEST_F(HttpClientTest, ReportsTheBytesReceivedOfTheWhole)
{
    // Large enough to arrive in several pieces, so that progress is reported more than once.
    const QByteArray big = SomeBytes(600000);
    server_.setReply("/big.exe", big);
    std::vector<std::pair<qint64, qint64>> reports;
    const HttpResult result =
        httpRequest(server_.request("/big.exe"),
                    [&](qint64 received, qint64 total) { reports.emplace_back(received, total); });
    ASSERT_TRUE(result.complete()) << result.detail.toStdString();
    EXPECT_EQ(result.body, big);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.back(), std::make_pair(qint64(big.size()), qint64(big.size())));
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].first, reports[i - 1].first);
        // The total may be -1 in place of the size, so whatever shows progress has to allow for
        // it.
        EXPECT_TRUE(reports[i].second == -1 || reports[i].second == big.size());
    }
}

TEST_F(HttpClientTest, StopsWhenTheCancelCheckSaysSo)
{
    server_.stall("/update.exe", 1000);
    for (const bool atOnce : {true, false}) {
        // Set at once, the cancel stops the transfer before any byte is kept. Otherwise the first
        // bytes set it and the server then pauses, so the check has to be asked during the silence
        // too.
        bool cancel = atOnce;
        QElapsedTimer elapsed;
        elapsed.start();
        const HttpResult result = httpRequest(
            server_.request("/update.exe"),
            [&](qint64 received, qint64) { cancel = cancel || received > 0; },
            [&] { return cancel; });
        EXPECT_EQ(result.failure, HttpFailure::Cancelled) << atOnce;
        EXPECT_EQ(result.body, atOnce ? QByteArray() : file_.left(1000)) << atOnce;
        EXPECT_LT(elapsed.elapsed(), 900) << atOnce;
    }
}

// As a window does it: the transfer on a worker, the events going on, and the cancel coming
// from the GUI thread while the server pauses.
TEST_F(HttpClientTest, IsCancelledFromAnotherThreadDuringAPause)
{
    server_.stall("/update.exe", 1000);
    BackgroundWork work;
    HttpResult result;
    qint64 shown = 0;
    QObject::connect(&work, &BackgroundWork::progressed, [&](qint64 received, qint64) {
        shown = received;
        // The server pauses after 1000 bytes, so the cancel comes while the client is waiting and
        // no further data can wake it.
        if (received == 1000)
            work.cancel();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(work.start([&](BackgroundWorkControl& control) {
        result = httpRequest(
            server_.request("/update.exe"),
            [&](qint64 received, qint64 total) { control.reportProgress(received, total); },
            [&] { return control.isCancelled(); });
    }));
    // The worker writes result through a reference, so it may be read only after the work has
    // finished.
    ASSERT_TRUE(work.waitForFinished(5000));
    EXPECT_EQ(result.failure, HttpFailure::Cancelled) << result.detail.toStdString();
    EXPECT_EQ(result.body, file_.left(1000));
    EXPECT_EQ(shown, 1000);
    EXPECT_LT(elapsed.elapsed(), 900);
}
