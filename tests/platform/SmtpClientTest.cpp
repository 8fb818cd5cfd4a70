/*
 * Sends mails through sendMail to a local SmtpTestServer and compares what arrived, as raw bytes
 * and as a parsed JSON summary, with the message that was asked for. Each mail test starts from
 * the fixture's small Message() and changes the fields it is about. Where sending should fail, the
 * SmtpResult tells the stage and reason, and the server must have stored nothing. renderMail is
 * also checked without a server, for line lengths and line ends, and parseAddressList on plain
 * strings.
 */
#include "SmtpClient.h"

#include "QuillmarkTest.h"
#include "SmtpTestServer.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace {

QByteArray SomeBytes(qsizetype size, quint32 seed)
{
    // The same seed gives the same bytes on every run, so a failure can be repeated. The values
    // span 0 to 255, including zero bytes and line ends that a careless transfer would change.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList Strings(const QJsonValue& array)
{
    // A missing or non-array value yields an empty list, which then fails the comparison instead
    // of crashing.
    QStringList strings;
    for (const QJsonValue& value : array.toArray())
        strings << value.toString();
    return strings;
}

// The parts of a stored message that are not multiparts, in order.
std::vector<QJsonObject> LeafParts(const SmtpTestServer::Message& message)
{
    // Without the containers the list is flat, texts first and files after them, so tests can find
    // a part by its position.
    std::vector<QJsonObject> leaves;
    for (const QJsonValue& part : message.summary["parts"].toArray())
        if (!part["content_type"].toString().startsWith("multipart/"))
            leaves.push_back(part.toObject());
    return leaves;
}

} // namespace

class SmtpClientTest : public QuillmarkTest {
protected:
    MailMessage Message() const
    {
        MailMessage message;
        message.from = {"Orders Desk", "orders@firm.example"};
        message.to = {{"", "ann@example.com"}};
        message.subject = "Customer Order: 1042";
        message.plainText = "Your order has shipped.";
        return message;
    }

    // A file of size pseudo-random bytes in the test's folder.
    QString File(const QString& name, qsizetype size, quint32 seed = 1)
    {
        // The name on disk matters: a part without a file name of its own is sent under it.
        const QString path = TempPath("files/" + name);
        WriteFile(path, SomeBytes(size, seed));
        return path;
    }
};

TEST_F(SmtpClientTest, LaysOutTextsPicturesAndAttachmentsWithTheirBytes)
{
    // Gathers what quoted-printable has to get right: an equals sign, spaces before a line end,
    // letters outside ASCII, a line opening with a dot, and a run of 120 letters that needs soft
    // breaks. It also mixes all three kinds of line end.
    const QString text = u"Dear Ann,\n.5 litres at 20 = 10\u20ac  \r\nline\rend "_s +
                         QString(120, 'x') + u"\n\u00e9t\u00e9\n"_s;
    const QString html = u"<p>Caf\u00e9 <img src=\"cid:companylogo\"></p>"_s;
    // The content ID is the one the HTML names after cid:, which is how a mail reader finds the
    // picture.
    const MailFilePart logo{File("logo.jpg", 4000, 2), "", "image/jpeg", "companylogo", true};
    const MailFilePart pdf{File("1042.pdf", 150000, 3), "", "application/pdf", "", false};
    // 58 bytes are one more than the 57 that fill a 76-character base64 line, so a second, padded
    // line is needed. The type is left empty and must become application/octet-stream, in spite of
    // the .txt name.
    const MailFilePart notes{File("n.bin", 58, 4), u"Notizen M\u00e4rz.txt"_s, "", "file_attach_1",
                             false};
    // A file without any bytes must still arrive as a part of size 0.
    const MailFilePart empty{File("empty.dat", 0), "", "", "", false};

    // The nesting grows from the inside out: alternative joins the two texts, related adds the
    // pictures the HTML shows, and mixed goes around everything once there are attachments. A
    // level with nothing to add is left out, down to a bare text/plain.
    const struct {
        const char* what;
        QString html;
        std::vector<MailFilePart> inlineParts;
        std::vector<MailFilePart> attachments;
        QString layout;
    } cases[] = {
        {"plain text alone", "", {}, {}, "text/plain"},
        {"plain text with files",
         "",
         {},
         {pdf, notes, empty},
         "multipart/mixed(text/plain,application/pdf,application/octet-stream,"
         "application/octet-stream)"},
        {"HTML alone", html, {}, {}, "multipart/alternative(text/plain,text/html)"},
        {"HTML with a picture",
         html,
         {logo},
         {},
         "multipart/related(multipart/alternative(text/plain,text/html),image/jpeg)"},
        {"HTML with a picture and files",
         html,
         {logo},
         {pdf, notes},
         "multipart/mixed(multipart/related(multipart/alternative(text/plain,text/html),"
         "image/jpeg),application/pdf,application/octet-stream)"},
    };

    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    for (const auto& c : cases) {
        MailMessage message = Message();
        message.plainText = text;
        message.htmlText = c.html;
        message.inlineParts = c.inlineParts;
        message.attachments = c.attachments;
        const SmtpResult result = sendMail(server.server(), message);
        ASSERT_TRUE(result.accepted()) << c.what << ": " << result.detail.toStdString();
        // The server keeps the messages of all earlier cases, so the newest one is the last.
        const auto stored = server.messages();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.back().summary["layout"].toString(), c.layout) << c.what;

        // Inline parts before attachments, the order in which they appear in the message. The
        // pointers stay valid because the cases outlive the loop.
        std::vector<const MailFilePart*> files;
        for (const auto* list : {&c.inlineParts, &c.attachments})
            for (const MailFilePart& file : *list)
                files.push_back(&file);
        const std::vector<QJsonObject> leaves = LeafParts(stored.back());
        // One text without HTML, two with it. The picture-and-files case gives 2 + 3 = 5 leaves.
        // The index arithmetic below relies on this count, hence the assertion.
        ASSERT_EQ(leaves.size(), (c.html.isEmpty() ? 1 : 2) + files.size()) << c.what;
        for (std::size_t i = 0; i < leaves.size() - files.size(); ++i) {
            const QJsonObject& part = leaves[i];
            EXPECT_EQ(part["charset"].toString(), "utf-8") << c.what;
            EXPECT_EQ(part["transfer_encoding"].toString(), "quoted-printable") << c.what;
            QString expected = i == 0 ? text : c.html;
            // Mail text travels with CRLF line ends. The pairs are reduced first; replacing the
            // single \r before them would turn each pair into two line breaks.
            expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
            EXPECT_EQ(part["text"].toString().toStdString(), expected.toStdString()) << c.what;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const MailFilePart& file = *files[i];
            // Files are the last leaves: with 5 leaves and 3 files, file 0 is leaf 2.
            const QJsonObject& part = leaves[leaves.size() - files.size() + i];
            const QByteArray bytes = ReadFile(file.filePath);
            EXPECT_EQ(part["transfer_encoding"].toString(), "base64") << c.what;
            EXPECT_EQ(part["size"].toInt(), bytes.size()) << c.what;
            EXPECT_EQ(part["sha256"].toString(), Sha256(bytes)) << c.what;
            EXPECT_EQ(part["filename"].toString(),
                      file.fileName.isEmpty() ? QFileInfo(file.filePath).fileName() : file.fileName)
                << c.what;
            EXPECT_EQ(part["disposition"].toString(), file.isInline ? "inline" : "attachment")
                << c.what;
            // The header form puts the ID in angle brackets, while the cid: link in the HTML has
            // none.
            EXPECT_EQ(part["content_id"].toString(),
                      file.contentId.isEmpty() ? "" : "<" + file.contentId + ">")
                << c.what;
        }
    }
}

TEST_F(SmtpClientTest, WritesTheHeadersAndSendsToToAndCcOnly)
{
    // Forty u-umlauts alone take 80 bytes in UTF-8, more than one encoded word of at most 75
    // characters can hold. The subject must therefore be split, without cutting a character, and
    // still decode to the same text.
    const QString subject = u"Auftragsbest\u00e4tigung 1042 \u2013 "_s + QString(40, u'\u00fc') +
                            u" gr\u00fc\u00dfe \U0001F600 end"_s;
    MailMessage message = Message();
    message.from = {u"J\u00fcrgen M\u00fcller"_s, "orders@firm.example"};
    message.to = {{"Smith, Ann", "ann@example.com"}, {"", "bob@example.com"}};
    message.cc = {{u"Z\u00f6e"_s, "zoe@example.com"}};
    message.subject = subject;
    message.mailer = "Quillmark 4.0.0 Build 0179";

    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    for (const bool receipt : {true, false}) {
        // The message is reused, so the address set in the first round has to be removed for the
        // second.
        message.readReceiptTo.reset();
        if (receipt)
            message.readReceiptTo = message.from;
        ASSERT_TRUE(sendMail(server.server(), message).accepted());
        const SmtpTestServer::Message stored = server.messages().back();
        const QJsonObject headers = stored.summary["headers"].toObject();
        EXPECT_EQ(stored.summary["mail_from"].toString(), "orders@firm.example");
        // These are the envelope's recipients: the To addresses followed by the Cc ones, without
        // names.
        EXPECT_EQ(Strings(stored.summary["rcpt_tos"]),
                  QStringList({"ann@example.com", "bob@example.com", "zoe@example.com"}));
        EXPECT_EQ(headers["From"].toString(), u"J\u00fcrgen M\u00fcller <orders@firm.example>"_s);
        // A name containing a comma must be quoted, or it would read as two addresses. An address
        // without a name stands bare.
        EXPECT_EQ(headers["To"].toString(), "\"Smith, Ann\" <ann@example.com>, bob@example.com");
        EXPECT_EQ(headers["Cc"].toString(), u"Z\u00f6e <zoe@example.com>"_s);
        EXPECT_EQ(headers["Subject"].toString(), subject);
        EXPECT_EQ(headers["X-Mailer"].toString(), "Quillmark 4.0.0 Build 0179");
        EXPECT_EQ(headers["MIME-Version"].toString(), "1.0");
        // The mail date format carries whole seconds only, so this comparison needs a FixedNow()
        // without milliseconds.
        EXPECT_EQ(QDateTime::fromString(headers["Date"].toString(), Qt::RFC2822Date), FixedNow())
            << headers["Date"].toString().toStdString();
        // The part after the @ is the domain of the sender's address.
        EXPECT_TRUE(headers["Message-ID"].toString().endsWith("@firm.example>"));
        EXPECT_EQ(headers["Disposition-Notification-To"].toString(),
                  receipt ? u"J\u00fcrgen M\u00fcller <orders@firm.example>"_s : QString())
            << "receipt " << receipt;

        const QByteArray head = stored.raw.left(stored.raw.indexOf("\r\n\r\n"));
        EXPECT_TRUE(head.contains("\r\nSubject: =?UTF-8?B?")) << head.toStdString();
        EXPECT_FALSE(head.contains("Bcc")) << "never a blind copy";
        // Splitting at \n leaves the \r on the line, so 79 bytes allow the customary 78
        // characters.
        for (const QByteArray& line : head.split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString();
    }
}

TEST_F(SmtpClientTest, KeepsLineBreaksOfHeaderTextsOutOfTheHeaders)
{
    MailMessage message = Message();
    // Each \r and \n turns into one space, which is why two spaces stand before Bcc in the
    // expected subject. The words may stay as text; what must not happen is that they open a
    // header line or add a recipient.
    message.subject = "Order\r\nBcc: thief@example.com";
    message.from.name = "Desk\nX-Evil: 1";
    // A line break kept in the file name would start a second Content-Type header for the part, so
    // the part's type is checked as well.
    message.attachments = {{File("a.txt", 10), "a\r\nContent-Type: text/html.txt", "", "", false}};
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    ASSERT_TRUE(sendMail(server.server(), message).accepted());
    const SmtpTestServer::Message stored = server.messages().back();
    const QJsonObject headers = stored.summary["headers"].toObject();
    EXPECT_EQ(headers["Subject"].toString(), "Order  Bcc: thief@example.com");
    EXPECT_FALSE(stored.raw.contains("\nBcc:"));
    EXPECT_FALSE(stored.raw.contains("\nX-Evil:"));
    EXPECT_EQ(Strings(stored.summary["rcpt_tos"]), QStringList{"ann@example.com"});
    EXPECT_EQ(LeafParts(stored).back()["content_type"].toString(), "application/octet-stream");
}

TEST_F(SmtpClientTest, LogsInWithLoginOnlyWhenAskedAndOverStartTlsWhenOffered)
{
    const struct {
        SmtpTestServer::Mode mode;
        bool tls;
        bool login;
    } cases[] = {
        {SmtpTestServer::Mode::Accept, false, false},
        {SmtpTestServer::Mode::Login, false, true},
        {SmtpTestServer::Mode::StartTls, true, false},
        {SmtpTestServer::Mode::StartTlsLogin, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SmtpTestServer server(c.mode);
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        // The loop passes no TLS or login choice of its own; the connection settings come from the
        // test server started in that mode.
        const SmtpResult result = sendMail(server.server(), Message());
        ASSERT_TRUE(result.accepted()) << result.detail.toStdString();
        const QJsonObject summary = server.messages().back().summary;
        EXPECT_EQ(summary["tls"].toBool(), c.tls);
        EXPECT_EQ(summary["login"].toString(), c.login ? SmtpTestServer::User : QString());
        EXPECT_EQ(summary["login_mechanism"].toString(), c.login ? "LOGIN" : "");
    }
}

TEST_F(SmtpClientTest, TellsWhereASendFailed)
{
    // Listening briefly obtains a port that is free, and closing it again leaves nobody there. The
    // number has to be read in between, because serverPort() returns 0 once the server is closed.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    SmtpServer nobody;
    nobody.host = "127.0.0.1";
    nobody.port = closed.serverPort();
    closed.close();

    const struct {
        const char* what;
        SmtpTestServer::Mode mode;
        // Spoils the settings or the message for one case. It may be empty, and calling an empty
        // std::function throws, hence the test before the call.
        std::function<void(SmtpServer&, MailMessage&)> change;
        // Everything up to a trusted connection counts as Connect, including a missing greeting
        // and a refused certificate. With authentication switched off the client skips the login,
        // so the server's objection, 530, only comes up at Send.
        SmtpStage stage;
        bool timedOut;
        // A piece the detail must contain, such as the server's reply code or the name of the
        // missing file.
        const char* detail;
    } cases[] = {
        {"nobody listening", SmtpTestServer::Mode::Accept,
         [&](SmtpServer& s, MailMessage&) { s = nobody; }, SmtpStage::Connect, false, ""},
        {"no greeting", SmtpTestServer::Mode::Silent, {}, SmtpStage::Connect, true, ""},
        {"certificate not trusted", SmtpTestServer::Mode::StartTls,
         [](SmtpServer& s, MailMessage&) { s.caFile.clear(); }, SmtpStage::Connect, false, ""},
        {"host name that is no host", SmtpTestServer::Mode::Accept,
         [](SmtpServer& s, MailMessage&) { s.host = "user@127.0.0.1/x"; }, SmtpStage::Connect,
         false, ""},
        {"wrong password", SmtpTestServer::Mode::Login,
         [](SmtpServer& s, MailMessage&) { s.password = "guess"; }, SmtpStage::Authenticate, false,
         "535"},
        {"login required but not given", SmtpTestServer::Mode::Login,
         [](SmtpServer& s, MailMessage&) { s.authenticate = false; }, SmtpStage::Send, false,
         "530"},
        {"message refused", SmtpTestServer::Mode::RefuseMessage, {}, SmtpStage::Send, false, "550"},
        {"attached file missing", SmtpTestServer::Mode::Accept,
         [this](SmtpServer&, MailMessage& m) {
             m.attachments = {{TempPath("gone.pdf"), "", "", "", false}};
         },
         SmtpStage::Send, false, "gone.pdf"},
    };
    for (const auto& c : cases) {
        SmtpTestServer server(c.mode);
        ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
        SmtpServer where = server.server();
        MailMessage message = Message();
        if (c.change)
            c.change(where, message);
        QElapsedTimer elapsed;
        elapsed.start();
        const SmtpResult result = sendMail(where, message);
        EXPECT_EQ(result.failedAt, c.stage) << c.what << ": " << result.detail.toStdString();
        EXPECT_EQ(result.timedOut, c.timedOut) << c.what;
        EXPECT_FALSE(result.cancelled) << c.what;
        EXPECT_TRUE(result.detail.contains(c.detail))
            << c.what << ": " << result.detail.toStdString();
        // Holds for the silent server too, so the time-out in the test settings has to be shorter
        // than this.
        EXPECT_LT(elapsed.elapsed(), 5000) << c.what;
        EXPECT_TRUE(server.messages().empty()) << c.what;
    }
}

TEST_F(SmtpClientTest, ReportsProgressUpToTheWholeMessage)
{
    MailMessage message = Message();
    // Base64 turns 300000 bytes into 400000 characters before line breaks. Progress counts these
    // encoded bytes and not the file's own size.
    message.attachments = {{File("a.pdf", 300000, 5), "", "application/pdf", "", false}};
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    std::vector<std::pair<qint64, qint64>> reports;
    const SmtpResult result = sendMail(server.server(), message, [&](qint64 sent, qint64 total) {
        reports.emplace_back(sent, total);
    });
    ASSERT_TRUE(result.accepted()) << result.detail.toStdString();
    const qint64 size = server.messages().back().raw.size();
    // Rendering the message separately must give the size that was sent, which makes it a sound
    // total for progress.
    EXPECT_EQ(size, renderMail(message).size());
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().first, 0);
    EXPECT_EQ(reports.back().first, size);
    // The total stays the same from the first report on, and the sent count strictly rises, so no
    // value is reported twice.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].second, size);
        if (i > 0) {
            EXPECT_GT(reports[i].first, reports[i - 1].first);
        }
    }
}

TEST_F(SmtpClientTest, StopsWhenTheCancelCheckSaysSo)
{
    MailMessage message = Message();
    // Large enough that the transfer is still under way when the first progress report arrives.
    message.attachments = {{File("big.bin", 4000000, 6), "", "", "", false}};
    SmtpTestServer server;
    ASSERT_TRUE(server.isReady()) << server.errorString().toStdString();
    for (const bool atOnce : {true, false}) {
        // Links the two callbacks: progress writes it and the cancel check reads it. In the second
        // round the check therefore stays false until some bytes have gone out, and the send is
        // stopped midway.
        qint64 sent = 0;
        const SmtpResult result = sendMail(
            server.server(), message, [&](qint64 bytes, qint64) { sent = bytes; },
            [&] { return atOnce || sent > 0; });
        // Even a cancel that is wanted from the start is reported as a failure of the Send stage,
        // not of Connect.
        EXPECT_EQ(result.failedAt, SmtpStage::Send) << atOnce;
        EXPECT_TRUE(result.cancelled) << atOnce;
        EXPECT_FALSE(result.timedOut) << atOnce;
    }
    // Checked after both rounds: a message broken off midway must not count as delivered.
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(SmtpClientTest, RendersEveryLineShortWithCrLfEnds)
{
    MailMessage message = Message();
    // Every field is far longer than a line. In quoted-printable each equals sign takes three
    // characters, so the HTML grows to over 6000, and each euro sign takes nine, which a soft
    // break must not split within an escape.
    message.subject = QString(300, u'\u00e9');
    message.to = {{QString(100, 'n'), "ann@example.com"}};
    message.plainText = QString(1000, 'x') + "\n" + QString(500, u'\u20ac');
    message.htmlText = "<p>" + QString(2000, '=') + "</p>";
    message.attachments = {
        {File("long name " + QString(100, 'f') + ".pdf", 1000), "", "", "", false}};
    const QByteArray bytes = renderMail(message);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\r\n.")) << "a dot opening a line is encoded";
    // Equal counts mean no \n stands without its \r; the next line shows the reverse.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();

    // A file that cannot be read makes the whole result empty instead of leaving out the part.
    message.attachments = {{TempPath("missing.pdf"), "", "", "", false}};
    EXPECT_TRUE(renderMail(message).isEmpty());
}

TEST(ParseAddressListTest, SplitsAtCommasAndSemicolonsOutsideQuotesAndBrackets)
{
    // Quotes and angle brackets protect separators, so "Smith, Ann; Sales" stays one name, and a
    // backslash inside quotes keeps the next quote as text. Entries without an address are
    // dropped, whether blank or only a name with <>. A line break inside an address vanishes
    // without leaving a space, so its two halves join.
    const struct {
        QString text;
        std::vector<std::pair<QString, QString>> expected;
    } cases[] = {
        {"", {}},
        {" ,; ", {}},
        {"a@example.com", {{"", "a@example.com"}}},
        {" a@example.com ; b@example.com,c@example.com ",
         {{"", "a@example.com"}, {"", "b@example.com"}, {"", "c@example.com"}}},
        {"Ann Smith <ann@example.com>, b@example.com",
         {{"Ann Smith", "ann@example.com"}, {"", "b@example.com"}}},
        {"\"Smith, Ann; Sales\" <ann@example.com>", {{"Smith, Ann; Sales", "ann@example.com"}}},
        {"\"Ann \\\"A\\\" Smith\" <ann@example.com>", {{"Ann \"A\" Smith", "ann@example.com"}}},
        {"Odd <a,b@example.com>", {{"Odd", "a,b@example.com"}}},
        {"Nobody <>, x@example.com", {{"", "x@example.com"}}},
        {"a@exam\r\nple.com", {{"", "a@example.com"}}},
    };
    for (const auto& c : cases) {
        const std::vector<MailAddress> parsed = parseAddressList(c.text);
        // Copied into pairs so that whole lists can be compared at once, order and count included.
        std::vector<std::pair<QString, QString>> got;
        for (const MailAddress& address : parsed)
            got.emplace_back(address.name, address.address);
        EXPECT_EQ(got, c.expected) << c.text.toStdString();
    }
}
