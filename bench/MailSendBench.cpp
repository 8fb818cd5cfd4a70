#include "SmtpClient.h"
#include "SmtpTestServer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <curl/curl.h>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

// A mail with two PDF-like attachments of about 150 KB sent to a server on loopback with
// sendMail, against plain libcurl sending the same message's bytes (rendered beforehand) to
// the same server, measured in the same run. sendMail lays the message out, reads and
// encodes its files as it goes and follows the dialogue for its stages; it should cost
// little more than the bare transfer.
namespace {

constexpr qsizetype AttachmentBytes = 150 * 1024;

bool WriteAttachment(const QString& Path, quint32 Seed)
{
    QRandomGenerator generator(Seed);
    QByteArray bytes = "%PDF-1.4\n";
    while (bytes.size() < AttachmentBytes)
        bytes += char(generator.bounded(256));
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Upload {
    const QByteArray* bytes;
    qsizetype at = 0;
};

size_t ReadUpload(char* Buffer, size_t Size, size_t Count, void* Data)
{
    auto* upload = static_cast<Upload*>(Data);
    const size_t count = std::min(Size * Count, size_t(upload->bytes->size() - upload->at));
    std::memcpy(Buffer, upload->bytes->constData() + upload->at, count);
    upload->at += qsizetype(count);
    return count;
}

// The baseline: the rendered bytes handed to libcurl as they are.
bool SendPlainly(const SmtpTestServer& Server, const MailMessage& Message, const QByteArray& Bytes)
{
    CURL* curl = curl_easy_init();
    const QByteArray url =
        "smtp://" + Server.host().toLatin1() + ':' + QByteArray::number(Server.port());
    const QByteArray from = '<' + Message.from.address.toLatin1() + '>';
    curl_slist* recipients =
        curl_slist_append(nullptr, ('<' + Message.to.front().address + '>').toLatin1());
    Upload upload{&Bytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(Bytes.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return code == CURLE_OK;
}

void BM_MailSend(benchmark::State& state)
{
    QTemporaryDir folder;
    const SmtpTestServer server;
    MailMessage message;
    message.from = {"Orders Desk", "orders@firm.example"};
    message.to = {{"Ann Smith", "ann@example.com"}};
    message.subject = "Customer Order: 1042 - Shipped";
    message.mailer = "Quillmark 4.0.0 Build 0179";
    message.plainText = QString("Your order has shipped.\n").repeated(20);
    for (const char* name : {"order.pdf", "invoice.pdf"}) {
        const QString path = folder.filePath(name);
        if (!WriteAttachment(path, quint32(message.attachments.size() + 1))) {
            state.SkipWithError("the attachments could not be written");
            return;
        }
        message.attachments.push_back({path, "", "application/pdf", "", false});
    }
    if (!server.isReady()) {
        state.SkipWithError(server.errorString().toStdString().c_str());
        return;
    }
    const QByteArray rendered = renderMail(message);

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point Start) {
        return std::chrono::duration<double>(Clock::now() - Start).count();
    };
    // Both warm up once: the first connection pays for the server's first session.
    sendMail(server.server(), message);
    SendPlainly(server, message, rendered);
    double sendTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool sent = sendMail(server.server(), message).accepted();
        const double send = seconds(start);
        start = Clock::now();
        const bool plain = SendPlainly(server, message, rendered);
        const double baseline = seconds(start);
        if (!sent || !plain) {
            state.SkipWithError("the server did not take the message");
            return;
        }
        sendTime += send;
        plainTime += baseline;
        state.SetIterationTime(send);
    }
    const double runs = double(state.iterations());
    state.counters["send_ms"] = sendTime / runs * 1000;
    state.counters["plain_ms"] = plainTime / runs * 1000;
    state.counters["ratio"] = sendTime / plainTime;
    state.counters["message_kb"] = double(rendered.size()) / 1024;
}
BENCHMARK(BM_MailSend)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
