/*
 * Sends a mail through libcurl, renders one to bytes, and reads lists of addresses from text.
 * sendMail opens the message as a MailStream, sets up a curl handle and blocks in
 * curl_easy_perform. Meanwhile curl's callbacks share one Transfer, through which they supply the
 * bytes, pass progress on, ask whether to stop and note how far the dialogue got. resultOf then
 * joins curl's code with those notes to name the stage that failed. renderMail reads the same kind
 * of stream into memory without a connection.
 */
#include "SmtpClient.h"

#include "CurlSupport.h"
#include "MailStream.h"

#include <algorithm>

namespace {

SmtpResult failure(SmtpStage stage, const QString& detail)
{
    SmtpResult result;
    result.failedAt = stage;
    result.detail = detail;
    return result;
}

// Line breaks are among the characters removed; inside an address they would end the SMTP command
// it is put in.
QString withoutControls(QString text)
{
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

// "Ann Smith" from "\"Ann Smith\"", with its escapes undone.
QString unquoted(const QString& name)
{
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString plain;
    for (qsizetype i = 1; i < name.size() - 1; ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept as a
        // character.
        if (name[i] == QLatin1Char('\\') && i + 1 < name.size() - 1)
            ++i;
        plain += name[i];
    }
    return plain;
}

// Takes one entry of a list, either a bare address or a name followed by the address in angle
// brackets, and appends it to list.
void addEntry(const QString& entry, std::vector<MailAddress>& list)
{
    bool inQuotes = false;
    qsizetype open = -1;
    for (qsizetype i = 0; i < entry.size() && open < 0; ++i) {
        // Steps over the escaped character, so an escaped quote does not end the quoted name.
        if (entry[i] == QLatin1Char('\\') && inQuotes)
            ++i;
        else if (entry[i] == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (entry[i] == QLatin1Char('<') && !inQuotes)
            open = i;
    }
    MailAddress address;
    if (open < 0) {
        address.address = withoutControls(entry).trimmed();
    } else {
        // Without a closing bracket, the address runs to the end of the entry.
        const qsizetype close = entry.indexOf(QLatin1Char('>'), open);
        address.address =
            withoutControls(entry.mid(open + 1, close < 0 ? -1 : close - open - 1)).trimmed();
        address.name = unquoted(entry.left(open).trimmed());
    }
    // Entries without an address are dropped, so doubled or trailing separators add nothing to the
    // list.
    if (!address.address.isEmpty())
        list.push_back(address);
}

// What one send needs in curl's callbacks.
struct Transfer {
    Transfer(const SmtpProgress& progress, const SmtpCancelCheck& cancelCheck)
        : progress(progress)
        , cancelCheck(cancelCheck)
    {
    }

    MailStream stream;
    // Both references point at sendMail's parameters, so a Transfer must not outlive that call.
    const SmtpProgress& progress;
    const SmtpCancelCheck& cancelCheck;
    // Moves on only when followDialogue sees a command, so a failure before the login or the
    // sender counts as one of connecting.
    SmtpStage reached = SmtpStage::Connect;
    bool cancelled = false;
    bool readFailed = false;
    // Starts below any real count, so that the first report of 0 bytes gets through.
    qint64 reported = -1;
    QByteArray lastReply;

    // Once the check has said yes it is not asked again, and the answer stays for resultOf to
    // read.
    bool askedToStop()
    {
        if (!cancelled && cancelCheck && cancelCheck())
            cancelled = true;
        return cancelled;
    }

    void report(qint64 sent)
    {
        // Keeps the count within the message's size. Repeated counts are then dropped, as curl
        // calls back often without new bytes having gone out.
        sent = std::clamp<qint64>(sent, 0, stream.size());
        if (sent == reported || !progress)
            return;
        reported = sent;
        progress(sent, stream.size());
    }
};

size_t readMessage(char* buffer, size_t size, size_t count, void* data)
{
    auto* transfer = static_cast<Transfer*>(data);
    // Aborting here, after a read error or from reportProgress gives the same curl code, which is
    // why the reason is kept in the Transfer's flags.
    if (transfer->askedToStop())
        return CURL_READFUNC_ABORT;
    const qint64 read = transfer->stream.read(buffer, qint64(size * count));
    if (read < 0) {
        transfer->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    // A return of 0 tells curl that the message is complete.
    return size_t(read);
}

int reportProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(data);
    transfer->report(uploaded);
    // curl also calls this while no bytes move, so a cancel is noticed during a wait for the
    // server; a non-zero return ends the transfer.
    return transfer->askedToStop() ? 1 : 0;
}

// Follows the dialogue to learn how far it got: the commands sent, and the server's last
// answer for the failure's detail.
int followDialogue(CURL*, curl_infotype type, char* text, size_t size, void* data)
{
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    auto* transfer = static_cast<Transfer*>(data);
    // The text curl passes is not zero-terminated, so its size has to be used.
    const QByteArray line = QByteArray(text, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        // Without a login no AUTH command goes out, and the stage jumps from Connect straight to
        // Send.
        if (line.startsWith("AUTH "))
            transfer->reached = SmtpStage::Authenticate;
        else if (line.startsWith("MAIL FROM:"))
            transfer->reached = SmtpStage::Send;
    } else {
        // Each answer overwrites the one before, so the last remains when the transfer ends.
        transfer->lastReply = line;
    }
    return 0;
}

long wholeSeconds(int milliseconds)
{
    // Rounds up, as curl takes these limits in seconds: 1500 ms becomes 2 s. The minimum of 1
    // matters because a low speed time of 0 would turn that check off.
    return std::max(1L, (long(milliseconds) + 999) / 1000);
}

CurlList recipientList(const MailMessage& message)
{
    curl_slist* list = nullptr;
    for (const auto* addresses : {&message.to, &message.cc})
        for (const MailAddress& recipient : *addresses) {
            const QString address = withoutControls(recipient.address).trimmed();
            // curl_slist_append copies the string, so the temporary may go. With no usable address
            // the list stays null, which sendMail reports as a missing recipient.
            if (!address.isEmpty())
                list = curl_slist_append(list, ('<' + address + '>').toUtf8().constData());
        }
    return CurlList(list);
}

SmtpResult resultOf(CURLcode code, const Transfer& transfer, const char* errorText)
{
    SmtpResult result;
    // On success too, the detail holds the server's last answer.
    result.detail = QString::fromUtf8(transfer.lastReply);
    if (code == CURLE_OK) {
        result.failedAt = SmtpStage::None;
        return result;
    }
    // curl's reason comes first, then " / " and the server's last answer if there was one.
    result.detail = curlReason(code, errorText) +
                    (result.detail.isEmpty() ? QString() : QStringLiteral(" / ") + result.detail);
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    // Both conditions are needed: a read error also ends in this code, and a transfer may fail for
    // another reason after a cancel was asked for.
    result.cancelled = code == CURLE_ABORTED_BY_CALLBACK && transfer.cancelled;
    // Comes first because curl knows only that a callback aborted; the stream's own error replaces
    // the text built above.
    if (transfer.readFailed) {
        result.failedAt = SmtpStage::Send;
        result.detail = transfer.stream.errorString();
    } else if (result.cancelled) {
        // A cancelled send is given this stage whatever point it had reached.
        result.failedAt = SmtpStage::Send;
    } else if (code == CURLE_LOGIN_DENIED) {
        result.failedAt = SmtpStage::Authenticate;
    } else {
        result.failedAt = transfer.reached;
    }
    return result;
}

} // namespace

// Splits at commas and semicolons outside quotes and angle brackets, and leaves the parts to
// addEntry. A quoted name such as "Smith, Ann" therefore stays in one entry.
std::vector<MailAddress> parseAddressList(const QString& text)
{
    std::vector<MailAddress> list;
    QString entry;
    bool inQuotes = false;
    bool inAngles = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && inQuotes && i + 1 < text.size()) {
            // The backslash is kept along with its character, since addEntry and unquoted
            // interpret the escapes themselves.
            entry += c;
            entry += text[++i];
            continue;
        }
        // Quotes inside angle brackets and brackets inside quotes are ordinary characters.
        if (c == QLatin1Char('"') && !inAngles)
            inQuotes = !inQuotes;
        else if (c == QLatin1Char('<') && !inQuotes)
            inAngles = true;
        else if (c == QLatin1Char('>') && !inQuotes)
            inAngles = false;
        if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && !inQuotes && !inAngles) {
            addEntry(entry, list);
            entry.clear();
        } else {
            entry += c;
        }
    }
    // The last entry has no separator after it. For an empty text addEntry drops it, and the list
    // comes back empty.
    addEntry(entry, list);
    return list;
}

SmtpResult sendMail(const SmtpServer& server, const MailMessage& message,
                    const SmtpProgress& progress, const SmtpCancelCheck& cancelled)
{
    // Declared before the curl handle and so destroyed after it: the handle's cleanup still says
    // QUIT and may call followDialogue with this object.
    Transfer transfer(progress, cancelled);
    if (!transfer.stream.open(message))
        return failure(SmtpStage::Send, transfer.stream.errorString());
    const CurlList recipients = recipientList(message);
    if (!recipients)
        return failure(SmtpStage::Send, QStringLiteral("The message has no recipient."));
    const CurlUrl url = curlHostUrl("smtp", server.host, server.port);
    if (!url)
        return failure(SmtpStage::Connect, QStringLiteral("Not a server address: ") + server.host);
    // curl writes into this buffer for as long as the handle lives, so it too is declared first.
    char errorText[CURL_ERROR_SIZE] = {};
    const CurlHandle curl = newCurlHandle(errorText);
    if (!curl)
        return failure(SmtpStage::Connect, QStringLiteral("The mail library could not start."));
    CURL* handle = curl.get();

    curl_easy_setopt(handle, CURLOPT_CURLU, url.get());
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl copies string options, so the temporary byte arrays here and below need not outlive
    // their calls.
    if (!server.caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, server.caFile.toUtf8().constData());
    if (server.authenticate) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.username.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password.toUtf8().constData());
        // Holds curl to the LOGIN mechanism, whatever others the server offers.
        curl_easy_setopt(handle, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    // Until the greeting and the login the connection time-out bounds every wait; afterwards
    // a server that neither answers nor takes bytes for stallTimeoutMs ends the send.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, server.connectTimeoutMs)));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(server.stallTimeoutMs));
    // Less than one byte a second over the whole stall time ends the transfer as timed out, which
    // resultOf passes on in timedOut.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, wholeSeconds(server.stallTimeoutMs));

    const QByteArray sender = '<' + withoutControls(message.from.address).trimmed().toUtf8() + '>';
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.constData());
    // Unlike strings, the list is not copied; recipients has to live until the transfer is over.
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.stream.size()));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(handle, CURLOPT_READDATA, &transfer);
    // Progress is off by default, and reportProgress would not be called without this.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the debug function only in verbose mode; with the function set, the dialogue goes
    // there and not to stderr.
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, followDialogue);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &transfer);

    // Tells the caller the total size before the connection is tried.
    transfer.report(0);
    const CURLcode code = curl_easy_perform(handle);
    // The server has taken the message once perform succeeds; closing the connection later
    // (QUIT, at the handle's cleanup) cannot undo that.
    if (code == CURLE_OK)
        transfer.report(transfer.stream.size());
    return resultOf(code, transfer, errorText);
}

QByteArray renderMail(const MailMessage& message)
{
    MailStream stream;
    if (!stream.open(message))
        return {};
    QByteArray bytes(stream.size(), Qt::Uninitialized);
    // The buffer starts uninitialised, so a short or failed read gives an empty result and not
    // leftover memory.
    if (stream.read(bytes.data(), bytes.size()) != bytes.size())
        return {};
    return bytes;
}
