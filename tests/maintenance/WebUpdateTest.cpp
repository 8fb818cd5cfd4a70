/*
 * Runs the real web update window against an HTTP server inside the test, from the first request
 * to starting the installer. SetUp serves one file, and a test adds a reply describing it, with
 * fields it can bend. NewForm writes the server list, shortens the time limits and replaces what
 * would end the program or pick at random; Check then starts the check and waits until the
 * transfers are over. Messages need an answer prepared beforehand through answerer_, so a test
 * queues them before the step that shows them. Afterwards the page shown, the buttons, the saved
 * file and the server's record of requests are compared.
 */
#include "Clock.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "HttpTestServer.h"
#include "maintenance/uWebUpdate.h"
#include "maintenance/uWebUpdateServers.h"
#include "QuillmarkTest.h"
#include "SmtpTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <zlib.h>

// The web update window against an update server on loopback: the check, the download with
// its breaks and resumption, the saved file's check, the installer and cancelling.
namespace {

const QString ReplyPath = "/WebUpdate.aspx";
const QString FilePath = "/files/Setup.exe";
constexpr qint64 FileSize = 10000;

// Uses zlib with a starting value of 0 and narrows the result to the 32 bits a reply carries.
quint32 Crc32Of(const QByteArray& Bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(Bytes.constData()), uInt(Bytes.size())));
}

// What the error page shows, as read: HTML runs of blanks as one.
QString ErrorText(const TfrmWebUpdate2& Form)
{
    return Form.memErrorHTML->toPlainText();
}

// 10000 bytes whose CRC-32 has its top bit set, so its signed and unsigned decimals differ.
QByteArray UpdateFile()
{
    // Tries one seed after another until the checksum suits, so the loop ends only through the
    // return inside it. The result is the same on every run.
    for (int seed = 0;; ++seed) {
        QByteArray bytes(FileSize, '\0');
        // The i / 251 term shifts the pattern as it goes. Without it the bytes would repeat every
        // 256, and a piece joined at the wrong place could look right. With seed 0, byte 0 is 0
        // while byte 256 is 1.
        for (qint64 i = 0; i < FileSize; ++i)
            bytes[i] = char((i * 7 + seed * 13 + i / 251) & 0xFF);
        if (Crc32Of(bytes) & 0x80000000u)
            return bytes;
    }
}

// The defaults describe an accepted reply that offers the update without forcing it, and a test
// names just the fields it changes. Named initializers must follow the order of declaration, so
// reordering these members would stop the tests from compiling.
struct TReplyFields {
    int Allowed = 1;
    int Force = 0;
    int ErrorOccurred = 0;
    int CloseDelay = 0;
    QString ServerVersion = "1.0.0";
    // Text rather than a number, so a test can send a signed checksum; Size is text for the same
    // reason and can carry "ten", which is no number.
    QString Crc = {};  // the file's CRC-32 as an unsigned decimal when empty
    QString Size = {}; // FileSize when empty
    QStringList InfoURLs = {};
};

class WebUpdateTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        // No built-in server, so only the test's list is asked.
        SetUpdateHostsForTesting(TUpdateHosts{});
        ASSERT_TRUE(server_.isReady()) << server_.errorString().toStdString();
        server_.setReply(FilePath, file_);
        // The server's address includes the port it was given, so the list can only be built once
        // it is ready.
        servers_ = {server_.url(ReplyPath)};
    }
    void TearDown() override
    {
        SetUpdateHostsForTesting(std::nullopt);
        QuillmarkTest::TearDown();
    }

    QByteArray ReplyText(const TReplyFields& Fields) const
    {
        // The blank first line and the section marks are part of what the parser has to cope with.
        // The address of the file points back to this same server, so an accepted update is
        // downloaded from it.
        const QStringList lines = {
            "",
            "[WebUpdateServerDetails]",
            "WebUpdateServerVersion=" + Fields.ServerVersion,
            "UpdateAllowed=" + QString::number(Fields.Allowed),
            "ForceUpdate=" + QString::number(Fields.Force),
            "UpdateVersion=4.1.0",
            "UpdateBuild=0200",
            "UpdateDate=01 May 2026",
            "UpdateURL=" + server_.url(FilePath),
            "UpdateInfoMessage=<p>PROGRAM_NAME 4.1.0 is ready</p>",
            "UpdateVersionChanges=<p>What changed in PROGRAM_NAME</p>",
            "UpdateFileSize=" + (Fields.Size.isEmpty() ? QString::number(FileSize) : Fields.Size),
            "UpdateFileCRC32=" +
                (Fields.Crc.isEmpty() ? QString::number(Crc32Of(file_)) : Fields.Crc),
            "ErrorOccurred=" + QString::number(Fields.ErrorOccurred),
            "WebUpdateCloseDelay=" + QString::number(Fields.CloseDelay),
            "[EndWebUpdateServerDetails]",
            "[WebUpdateInfoURLs]",
        };
        return (lines + Fields.InfoURLs + QStringList{"[EndWebUpdateInfoURLs]"})
            .join("\r\n")
            .toUtf8();
    }

    // The reply is turned into bytes at this moment. Later changes to the fields have no effect,
    // so call it before the check starts.
    void SetReply(const TReplyFields& Fields, const QString& Path = ReplyPath)
    {
        server_.setReply(Path, ReplyText(Fields));
    }

    // A window that asks servers_ (a reply replaces the list in the file).
    std::unique_ptr<TfrmWebUpdate2> NewForm()
    {
        // Written before the window is made, and again for each new one, because an accepted reply
        // replaces the list in this file.
        WriteFile(SettingsFolder + ServerListFileName,
                  ("Version 1.0\r\n" + servers_.join("\r\n") + "\r\n").toUtf8());
        auto form = std::make_unique<TfrmWebUpdate2>(settings_, nullptr);
        // One second is enough on loopback and keeps a test with a silent server short. Tests that
        // depend on a stall set their own limit before starting.
        form->ConnectTimeoutMs = 1000;
        form->StallTimeoutMs = 1000;
        // Reads firstServer_ when the window asks, not when the window is made. The function
        // refers to the fixture, as does the one for EndApplication.
        form->PickFirstServer = [this](qsizetype) {
            return firstServer_;
        };
        // The second choice for saving the file when the settings folder refuses it. It lies in
        // the test's temporary folder but is not created here.
        form->ProgramFolder = TempPath("program");
        // Counts the calls instead of ending the program, which would take the test run with it.
        form->EndApplication = [this] {
            ++ended_;
        };
        return form;
    }

    // Runs the check as the window's first showing does, and waits until no transfer runs.
    std::unique_ptr<TfrmWebUpdate2> Check()
    {
        auto form = NewForm();
        form->FormShow();
        // Calls the timer's handler directly rather than waiting for the timer to fire.
        form->tmrWebUpdateTimer();
        Settle(*form);
        return form;
    }

    // A function of its own because ASSERT_TRUE can stand only in one returning void, and Check
    // returns the window. A failure leaves just this helper: it is recorded, but the calling test
    // goes on.
    static void Settle(TfrmWebUpdate2& Form) { ASSERT_TRUE(Form.WaitForTransfer(20000)); }

    QStringList AskedPaths() const
    {
        QStringList paths;
        for (const auto& request : server_.requests())
            paths << request.method + " " + request.path;
        return paths;
    }

    // The Range headers of the file's requests from the request numbered First on.
    QStringList RangesFrom(size_t First) const
    {
        // First is usually the number of requests before the step under test, so ranges asked for
        // in earlier rows are left out. Requests for other paths are skipped, not counted.
        QStringList ranges;
        const auto requests = server_.requests();
        for (size_t i = First; i < requests.size(); ++i)
            if (requests[i].path == FilePath)
                ranges << requests[i].header("Range");
        return ranges;
    }

    // Waits, pumping events, until the server has had Count requests.
    void PumpUntilRequests(size_t Count, int* Ticks = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        // Gives up after ten seconds, and the assertion after the loop then reports the wrong
        // count. It also fails if more requests came than expected.
        while (server_.requests().size() < Count && clock.elapsed() < 10000) {
            // Each round posts a timer that is due at once, so the count grows only if events are
            // really handled. The timers write through the pointer, so the integer must live as
            // long as they may fire.
            if (Ticks)
                QTimer::singleShot(0, [Ticks] { ++*Ticks; });
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(server_.requests().size(), Count);
    }

    const QByteArray file_ = UpdateFile();
    HttpTestServer server_;
    TSettings settings_;
    QStringList servers_;
    qsizetype firstServer_ = 0;
    // How often the window asked to end the program. It is not reset within a test.
    int ended_ = 0;
};

const QString DownloadedMessage = "Your Quillmark Update is downloaded!  Please click on "
                                  "\"Install Update Now\" to install this new update.";
const QString ResumeMessage =
    "A problem occurred while downloading the Web Update.\r\n\r\nIf you would like to Resume "
    "the Web Update Download, select the 'Resume Update' button.  If you would like to update "
    "another time select the 'Cancel Update' button.";

TEST_F(WebUpdateTest, TheServerGetsTheFormAndUserAgentDirectOrThroughTheProxy)
{
    SetReply({.Allowed = 0});
    settings_.YourName = "Ann 100%";
    settings_.YourCompany = "Smith & Co";
    settings_.YourEmail1 = "ann@example.test";
    // The query must be dropped before sending, which the check on "ignored" below confirms.
    servers_ = {server_.url(ReplyPath) + "?ignored=1"};
    Check();

    settings_.UseProxyServer = true;
    settings_.ProxyServer = "127.0.0.1";
    // The test server plays the proxy as well, so both the direct and the proxied request end up
    // in one record.
    settings_.ProxyPort = server_.port();
    settings_.ProxyUsername = "proxy";
    settings_.ProxyPassword = "secret";
    server_.requireProxyLogin("proxy", "secret");
    Check();

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, ReplyPath);
        EXPECT_FALSE(request.target.contains("ignored"));
        EXPECT_EQ(request.header("User-Agent"), "Quillmark 4.0.0 Build 0179");
        // The first nine fields are compared by value and order, the remaining six by name and
        // order only.
        const std::vector<std::pair<QString, QString>> start(request.form.begin(),
                                                             request.form.begin() + 9);
        const std::vector<std::pair<QString, QString>> expected = {
            {"WebUpdateClientVersion", "1.0.0"},
            {"ProgramType", "Quillmark"},
            {"ProgramVersion", "4.0.0"},
            {"ProgramBuild", "0179"},
            {"ProgramSpecialBuildID", ""},
            {"ProgramDate", "07 Apr 2008"},
            {"UserName", "Ann 100_"},
            {"UserCompany", "Smith & Co"},
            {"UserEmail", "ann@example.test"},
        };
        EXPECT_EQ(start, expected);
        QStringList names;
        for (const auto& field : request.form)
            names << field.first;
        EXPECT_EQ(names.mid(9),
                  QStringList({"UserLanguage", "MultilizerLanguage", "MultilizerLanguageCode",
                               "QuickBooksEnabled", "ActivitiesUsed", "UnusedPaddingField"}));
    }
    // A null login means that none was sent, as is right for the direct request.
    EXPECT_TRUE(requests[0].proxyLogin.isNull());
    EXPECT_EQ(requests[1].proxyLogin, "proxy:secret");
    // Through a proxy the request line carries the full address, while a direct request carries
    // just the path.
    EXPECT_TRUE(requests[1].target.startsWith("http://127.0.0.1:"));
}

TEST_F(WebUpdateTest, TheReplyChoosesTheBranch)
{
    // An offer waits for the user, a forced update goes straight to the download, and a refusal
    // leaves just Update Later and may close by itself. A delay of 90000 is cut to 30000, and 0
    // leaves the window open. A server error stops the automatic closing even though a delay was
    // sent.
    const struct {
        const char* name;
        TReplyFields reply;
        QString page;
        bool updateEnabled;
        bool laterEnabled;
        int autoClose; // the auto-close interval running, 0 when it is stopped
        bool downloads;
    } cases[] = {
        {"offered", {.Allowed = 1}, "tabCheckForUpdate", true, false, 0, false},
        {"forced", {.Allowed = 1, .Force = 1}, "tabDownloadUpdate", false, true, 0, true},
        {"none", {.Allowed = 0, .CloseDelay = 2500}, "tabCheckForUpdate", false, true, 2500, false},
        {"none, stays",
         {.Allowed = 0, .CloseDelay = 0},
         "tabCheckForUpdate",
         false,
         true,
         0,
         false},
        {"none, long",
         {.Allowed = 0, .CloseDelay = 90000},
         "tabCheckForUpdate",
         false,
         true,
         30000,
         false},
        {"server error",
         {.Allowed = 0, .ErrorOccurred = 1, .CloseDelay = 2500},
         "tabCheckForUpdate",
         false,
         true,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetReply(c.reply);
        // Only the forced row downloads, and its closing message needs an answer.
        if (c.downloads)
            answerer_.Answer(mrOK);
        const auto form = Check();

        EXPECT_EQ(form->pgcMain->currentWidget()->objectName(), c.page);
        EXPECT_EQ(form->lblLatestVersion->text(), "4.1.0 Build 0200 - Released on 01 May 2026");
        // The label shows the scheme and host without the port or path, so it does not vary with
        // the port the server was given.
        EXPECT_EQ(form->lblWebUpdateServer->text(), "http://127.0.0.1");
        EXPECT_EQ(form->btnUpdate->isEnabled(), c.updateEnabled);
        EXPECT_EQ(form->btnUpdateLater->isEnabled(), c.laterEnabled);
        // The interval counts only while the timer runs, since a stopped timer still has one.
        EXPECT_EQ(form->tmrAutoClose->isActive() ? form->tmrAutoClose->interval() : 0, c.autoClose);
        EXPECT_EQ(form->btnInstallUpdate->isEnabled(), c.downloads);
        if (!c.downloads) {
            EXPECT_EQ(form->lblHTMLUpdate->text(), "<p>Quillmark 4.1.0 is ready</p>");
        }
        if (c.updateEnabled) {
            // Accepting an offer leads first to the page of changes, where the placeholder must
            // also be replaced.
            form->btnUpdate->click();
            EXPECT_EQ(form->pgcMain->currentWidget(), form->tabDownloadInformation);
            EXPECT_TRUE(form->txtDownloadInformationHTML->toPlainText().contains(
                "What changed in Quillmark"));
        }
        if (c.autoClose) {
            // Calls the handler directly, so the test need not wait the 2.5 or 30 seconds.
            form->tmrAutoCloseTimer();
            EXPECT_EQ(form->result(), mrCancel);
        }
    }
}

TEST_F(WebUpdateTest, AsksARandomServerFirstThenTheListInOrder)
{
    // Nothing listens on this port, so the connection fails and the server's record has no entry
    // for it.
    const QString closed =
        QString("http://127.0.0.1:%1/down.aspx").arg(SmtpTestServer::ClosedPort());
    server_.setReply("/missing.aspx", "gone", 404, "Not Found");
    // A version later than 1.0.0 is refused, and the search then moves on to the next server.
    SetReply({.ServerVersion = "1.0.1"}, "/later.aspx");
    SetReply({.Allowed = 0, .InfoURLs = {server_.url("/next.aspx"), "ftp://no.test/"}});

    // A random second entry, then every entry in order: the last server answers.
    servers_ = {closed, server_.url("/missing.aspx"), server_.url("/later.aspx"),
                server_.url(ReplyPath)};
    // Index 2 is /later.aspx, so it is asked first and refused. The list then runs from its start:
    // the closed port, which leaves no entry, /missing.aspx, /later.aspx a second time, and the
    // reply path, which answers. That makes four recorded requests.
    firstServer_ = 2;
    auto form = Check();
    EXPECT_EQ(AskedPaths(), QStringList({"POST /later.aspx", "POST /missing.aspx",
                                         "POST /later.aspx", "POST " + ReplyPath}));
    EXPECT_EQ(form->pgcMain->currentWidget(), form->tabCheckForUpdate);
    // The reply's list replaces the file's, with the built-in server added.
    SetUpdateHostsForTesting(TUpdateHosts{"one.test", ""});
    servers_ = {server_.url(ReplyPath)};
    // Index 0 is the test server. It answers at once, so the made-up built-in host is never
    // contacted.
    firstServer_ = 0;
    form = Check();
    EXPECT_EQ(ReadFile(SettingsFolder + ServerListFileName),
              "Version 1.0\r\n" + server_.url("/next.aspx").toUtf8() +
                  "\r\nhttp://one.test/tarnwell/WebUpdate/WebUpdate.aspx\r\n");
    // Takes the built-in host away again, or the failures below would try to reach it as well.
    SetUpdateHostsForTesting(TUpdateHosts{});

    // Nobody answers: the error page tells what the last server said.
    const struct {
        // With index 0 the first entry is asked twice and the last one decides the text. Swapping
        // the same two servers therefore swaps the error, and a port that refuses the connection
        // gives none.
        QStringList servers;
        QString error;
    } failures[] = {
        {{server_.url("/later.aspx"), server_.url("/missing.aspx")},
         "Transfer ended with code 404 - Not Found"},
        {{server_.url("/missing.aspx"), server_.url("/later.aspx")},
         "The Web Update Server Information is not compatible with this version of Quillmark.  "
         "Please upgrade to a newer version to regain access to Web Update."},
        {{closed}, ""},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.error.toStdString());
        servers_ = c.servers;
        form = Check();
        EXPECT_EQ(form->pgcMain->currentWidget(), form->tabDownloadError);
        EXPECT_EQ(ErrorText(*form), c.error.simplified());
    }

    // A reply with a number that is none ends the search at once, without a text.
    server_.setReply("/broken.aspx", ReplyText({.Size = "ten"}));
    servers_ = {server_.url("/broken.aspx"), server_.url(ReplyPath)};
    const size_t before = server_.requests().size();
    form = Check();
    // One request more, although a good server is next in the list. An unreadable number ends the
    // search, whereas a refused version lets it go on.
    EXPECT_EQ(server_.requests().size(), before + 1);
    EXPECT_EQ(form->pgcMain->currentWidget(), form->tabDownloadError);
    EXPECT_EQ(ErrorText(*form), "");
}

TEST_F(WebUpdateTest, ABrokenDownloadResumesWhereItCan)
{
    const struct {
        const char* name;
        qint64 dropAfter; // -1: the server stalls after 5000 bytes
        // A resumption goes back 1024 bytes from the break: 5000 less 1024 is 3976. After 600
        // bytes that would be below zero, so it starts at 0 but is still offered. With no byte
        // received there is nothing to resume.
        qint64 resumeAt;  // -1: no resumption is offered
        bool ignoreRangesOnResume;
    } cases[] = {
        {"after 5000 bytes", 5000, 3976, false},
        {"after 600 bytes", 600, 0, false},
        {"stalled after 5000 bytes", -1, 3976, false},
        {"resumed with the whole file", 5000, 3976, true},
        {"before any byte", 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.ignoreRanges(false);
        server_.setReply(FilePath, file_);
        if (c.dropAfter >= 0)
            server_.dropAfter(FilePath, c.dropAfter);
        else
            server_.stall(FilePath, 5000);
        SetReply({.Allowed = 1, .Force = 1});
        // Removes the file saved by the row before, so that finding it later proves this row's
        // download.
        QFile::remove(SettingsFolder + "Setup.exe");
        const size_t before = server_.requests().size();
        if (c.resumeAt >= 0)
            answerer_.Answer(mrOK);
        auto form = NewForm();
        // Shorter than usual so the stalled row ends soon. It must be set before the transfer
        // starts, which is why the steps of Check are written out here.
        form->StallTimeoutMs = 300;
        form->FormShow();
        form->tmrWebUpdateTimer();
        Settle(*form);

        if (c.resumeAt < 0) {
            EXPECT_EQ(form->pgcMain->currentWidget(), form->tabDownloadError);
            EXPECT_FALSE(form->btnResumeDownload->isEnabled());
            // Without a resumption the partial data must not be kept.
            EXPECT_FALSE(form->DownloadBuffer.has_value());
            continue;
        }
        EXPECT_EQ(answerer_.Shown().constLast(), ResumeMessage);
        EXPECT_EQ(form->ResumeOffset, c.resumeAt);
        ASSERT_TRUE(form->btnResumeDownload->isEnabled());

        // Puts the complete reply back in place of the broken one, so the second attempt can
        // finish.
        server_.setReply(FilePath, file_);
        // In one row the server answers the range request with the whole file. The window must
        // then start again from byte 0, since adding that to the 3976 bytes it kept would spoil
        // the file.
        server_.ignoreRanges(c.ignoreRangesOnResume);
        answerer_.Answer(mrOK);
        form->btnResumeDownload->click();
        EXPECT_FALSE(form->btnResumeDownload->isEnabled());
        Settle(*form);

        EXPECT_EQ(answerer_.Shown().constLast(), DownloadedMessage);
        // Exactly two requests for the file. The range ends at 10000, one past the last byte; HTTP
        // allows this and treats it as the end of the file.
        EXPECT_EQ(RangesFrom(before),
                  QStringList({"bytes=0-10000", QString("bytes=%1-10000").arg(c.resumeAt)}));
        EXPECT_EQ(form->lblBytesRemaining->text(), "Download Complete!");
        // The whole content is compared, which catches bytes doubled or lost where the two
        // attempts meet.
        EXPECT_EQ(ReadFile(SettingsFolder + "Setup.exe"), file_);
        EXPECT_EQ(form->UpdateFilePath, SettingsFolder + "Setup.exe");
        EXPECT_TRUE(form->btnInstallUpdate->isEnabled());
    }
}

TEST_F(WebUpdateTest, OnlyAFileWithTheRightCrcIsOffered)
{
    const quint32 crc = Crc32Of(file_);
    // The same checksum is sent unsigned and signed; the file was chosen so that the signed form
    // is negative. The last row flips one bit and must be refused.
    const struct {
        QString crc;
        bool offered;
    } cases[] = {
        {QString::number(crc), true},
        {QString::number(qint32(crc)), true},
        {QString::number(crc ^ 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crc.toStdString());
        SetReply({.Allowed = 1, .Force = 1, .Crc = c.crc});
        if (c.offered)
            answerer_.Answer(mrOK);
        const auto form = Check();
        EXPECT_EQ(form->btnInstallUpdate->isEnabled(), c.offered);
        // The refused row comes after two that saved a file of this name, and nothing in the test
        // removes it. Expecting no file therefore means the window must clear an older one too.
        EXPECT_EQ(QFile::exists(SettingsFolder + "Setup.exe"), c.offered);
        if (!c.offered) {
            EXPECT_EQ(form->pgcMain->currentWidget(), form->tabDownloadError);
            EXPECT_EQ(ErrorText(*form), QString("An error occurred while checking the contents of "
                                                "the Update.  Please try again.")
                                            .simplified());
        }
        // The downloaded bytes are let go in both outcomes, whether the file was saved or refused.
        EXPECT_FALSE(form->DownloadBuffer.has_value());
    }
}

TEST_F(WebUpdateTest, TheFileGoesToTheProgramFolderWhenTheSettingsFolderRefusesIt)
{
    SetReply({.Allowed = 1, .Force = 1});
    // A folder in the file's place cannot be replaced by it.
    ASSERT_TRUE(QDir().mkpath(SettingsFolder + "Setup.exe"));
    // The fallback folder must exist, because NewForm only names it.
    ASSERT_TRUE(QDir().mkpath(TempPath("program")));
    answerer_.Answer(mrOK);
    auto form = Check();
    EXPECT_EQ(form->UpdateFilePath, TempPath("program") + "/Setup.exe");
    EXPECT_EQ(ReadFile(form->UpdateFilePath), file_);
    EXPECT_TRUE(form->btnInstallUpdate->isEnabled());

    // Now a folder blocks the name in the second place as well, so neither can take the file. No
    // answer is queued, as this failure is told on the error page and not by a message.
    ASSERT_TRUE(QFile::remove(TempPath("program/Setup.exe")));
    ASSERT_TRUE(QDir().mkpath(TempPath("program/Setup.exe")));
    form = Check();
    EXPECT_EQ(ErrorText(*form), "An Error occurred while saving the Update File to your computer.");
    EXPECT_FALSE(form->btnInstallUpdate->isEnabled());
}

TEST_F(WebUpdateTest, CancelClosesOnceTheTransferHasStopped)
{
    // The stall outlasts the test: only the cancel can end the transfer.
    const struct {
        const char* name;
        bool download;
        bool closeBox;
    } cases[] = {
        {"Update Later while checking", false, false},
        {"the close box while checking", false, true},
        {"Cancel Update while downloading", true, false},
        {"the close box while downloading", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.setReply(FilePath, file_);
        if (c.download) {
            SetReply({.Allowed = 1, .Force = 1});
            // The server sends 3000 bytes and then falls silent, which holds the window in the
            // middle of the download. In the other branch it is the reply to the check that is
            // held back.
            server_.stall(FilePath, 3000);
        } else {
            SetReply({});
            server_.stall(ReplyPath);
        }
        const size_t before = server_.requests().size();
        auto form = NewForm();
        // Far longer than the two seconds allowed for the cancel below, so the window's own limit
        // cannot be what ends the transfer.
        form->StallTimeoutMs = 60000;
        form->show();
        form->tmrWebUpdateTimer();

        // The window goes on handling events while the server keeps it waiting.
        int ticks = 0;
        // The download is the second request, after the check, so those rows wait for two.
        // Cancelling earlier would hit the wrong phase.
        PumpUntilRequests(before + (c.download ? 2 : 1), &ticks);
        EXPECT_GT(ticks, 0);
        ASSERT_TRUE(form->IsTransferring());

        if (c.closeBox)
            form->close();
        else
            (c.download ? form->btnInstallUpdateLater : form->btnUpdateLater)->click();
        // Closing is put off while the transfer still runs: the click or close() only asks for it,
        // and the window goes once the transfer has ended.
        EXPECT_TRUE(form->isVisible()) << "closed before the transfer stopped";
        ASSERT_TRUE(form->WaitForTransfer(2000));
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), mrCancel);
        // A transfer the user cancelled must not be reported as a failed one.
        EXPECT_NE(form->pgcMain->currentWidget(), form->tabDownloadError);
        EXPECT_FALSE(form->DownloadBuffer.has_value());
        EXPECT_FALSE(QFile::exists(SettingsFolder + "Setup.exe"));
    }
}

TEST_F(WebUpdateTest, StatusAndRateLabelsFollowTheClock)
{
    auto form = NewForm();
    // Filled by hand so that the labels can be tested with known figures and without a server.
    form->ServerInfo = std::make_unique<TWebUpdateServerInformation>();
    form->ServerInfo->UpdateFileSize = 100 * 1024;
    // Stands for 10 KB kept from an earlier attempt. They count in the amount downloaded and on
    // the progress bar but not in the transfer rate.
    form->ResumeOffset = 10 * 1024;
    // Times are fractions of a day, so 1/24 is an hour. The label adds it to the time of the
    // present attempt.
    form->EarlierAttemptsTime = 1.0 / 24; // an hour spent on the attempts before
    form->AttemptStart = Now();
    form->httpUpdateWorkBegin();
    EXPECT_EQ(form->prgStatus->maximum(), 100 * 1024);
    EXPECT_EQ(form->lblBytesDownloaded->text(), "10 KB of 100 KB in 1:00:00");
    EXPECT_FALSE(form->tmrStatusUpdate->isActive());

    Clock::SetFixed(FixedNow().addSecs(5));
    // The argument counts the bytes of this attempt alone. With the 10 KB from before, the total
    // is 36 KB and 500 bytes, the value the progress bar must show.
    form->httpUpdateWork(26 * 1024 + 500);
    EXPECT_TRUE(form->tmrStatusUpdate->isActive());
    EXPECT_TRUE(form->tmrTransferRate->isActive());
    form->tmrStatusUpdateTimer();
    form->tmrTransferRateTimer();
    // 36.5 KB in 3605 s: 63.5 KB to go at that pace take 6274.9 s.
    EXPECT_EQ(form->lblBytesDownloaded->text(), "36 KB of 100 KB in 1:00:05");
    EXPECT_EQ(form->lblBytesRemaining->text(), "63 KB in 1:44:34");
    // This attempt's 27124 bytes in 5 seconds are 5424.8 bytes per second, or 5.3 KB/s.
    EXPECT_EQ(form->lblTransferRate->text(), "5.3 KB/s");
    EXPECT_EQ(form->prgStatus->value(), 36 * 1024 + 500);

    Clock::SetFixed(FixedNow().addSecs(10));
    // The rate covers the time since the last reading: 10 KB more in 5 seconds is 2.0 KB/s. An
    // average over the whole attempt would give 3.6.
    form->httpUpdateWork(36 * 1024 + 500);
    form->tmrTransferRateTimer();
    EXPECT_EQ(form->lblTransferRate->text(), "2.0 KB/s");

    // Written as the firm writes numbers.
    settings_.DecimalSeparator = ",";
    Clock::SetFixed(FixedNow().addSecs(15));
    // Adds 12812 bytes in 5 seconds, about 2.5 KB/s. The separator was changed after the window
    // was made, so it has to be read each time the label is written.
    form->httpUpdateWork(49 * 1024);
    form->tmrTransferRateTimer();
    EXPECT_EQ(form->lblTransferRate->text(), "2,5 KB/s");
}

TEST_F(WebUpdateTest, InstallingOpensTheFileAndEndsTheProgram)
{
    const QString installer = SettingsFolder + "Setup.exe";
    WriteFile(installer, file_);
    const QString installMessage =
        "The Update will now be installed.  Please ensure that all copies of Quillmark are "
        "closed before running the Update.  Once the Update has finished, please start "
        "Quillmark again as normal.";
    // The failing case comes first because ended_ is not reset: it must still be 0 there and
    // become 1 when the file opens.
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens);
        openerFails_ = !opens;
        opened_.clear();
        auto form = NewForm();
        form->UpdateFilePath = installer;
        // Enabled by hand, as no download took place and click() would do nothing on a disabled
        // button.
        form->btnInstallUpdate->setEnabled(true);
        answerer_.Answer(mrOK);
        // A file that fails to open brings a second message after the first, which needs its own
        // answer.
        if (!opens)
            answerer_.Answer(mrOK);
        form->btnInstallUpdate->click();

        EXPECT_EQ(opened_, QStringList{installer});
        EXPECT_EQ(ended_, opens ? 1 : 0);
        // The announcement is the last message if the file opened and the last but one if it did
        // not, hence the offset of 1 or 2.
        EXPECT_EQ(answerer_.Shown().mid(answerer_.Shown().size() - (opens ? 1 : 2), 1),
                  QStringList{installMessage});
        EXPECT_FALSE(form->btnResumeDownload->isEnabled());
        // After a failure the button comes back so the user can try again. Once the installer was
        // opened it stays off.
        EXPECT_EQ(form->btnInstallUpdate->isEnabled(), !opens);
    }

    // Leaving a downloaded update asks first.
    auto form = NewForm();
    form->btnInstallUpdate->setEnabled(true);
    answerer_.Answer(mrNo);
    form->btnInstallUpdateLater->click();
    // Answering No leaves the dialog unfinished, so its result is still the initial 0. Answering
    // Yes ends it as cancelled.
    EXPECT_EQ(form->result(), 0);
    answerer_.Answer(mrYes);
    form->btnInstallUpdateLater->click();
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_EQ(answerer_.Shown().constLast(), "Are you sure you wish to cancel without "
                                             "installing the Web Update you have downloaded?");
}

} // namespace
