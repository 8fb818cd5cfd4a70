/*
 * Tests the parts of the web update that need no window and no network: reading a server's reply,
 * building the form a check sends, and naming the downloaded file. Replies are put together as
 * text lines and given to ParseServerReply, which returns a verdict and fills either the
 * information or an error text. The form is built from settings and an optional list of
 * activities. The file name is derived from the address alone.
 */
#include "core/uSettings.h"
#include "maintenance/uWebUpdateReply.h"
#include "QuillmarkTest.h"

#include <map>
#include <QUrl>

// What an update server's reply gives, what a check sends, and the name a download is saved
// under.
namespace {

// Expected for a server version later than 1.0.0, as with 1.0.1 below. Other rejected replies give
// the processing error instead.
const QString CompatibilityError =
    "The Web Update Server Information is not compatible with this version of Quillmark.  "
    "Please upgrade to a newer version to regain access to Web Update.";
const QString ProcessingError =
    "An error occurred while processing the Web Update information from the Server.";

// Puts CR LF between the lines but none after the last, so the parser must also accept a final
// line without an ending.
QString Reply(const QStringList& Lines)
{
    return Lines.join("\r\n");
}

using WebUpdateReplyTest = QuillmarkTest;

TEST_F(WebUpdateReplyTest, AFullReplyFillsEveryField)
{
    // Blank lines and a preamble before the details, a stray LF in a line, and a section of
    // URLs with a line that is no URL.
    const QString reply =
        "\r\n\r\nHTTP preamble\r\n" + Reply({"[WebUpdateServerDetails]",
                                             "WebUpdateServerVersion=1.0.0",
                                             "UpdateAllowed=1",
                                             "ForceUpdate=0",
                                             "UpdateVersion=4.1.0",
                                             "UpdateBuild=0200",
                                             "UpdateDate=01 May 2026",
                                             "UpdateURL=http://files.test/a/Setup%20Quillmark.exe",
                                             "UpdateInfoMessage=<b>New</b> in PROGRAM_NAME",
                                             "UpdateVersionChanges=<ul><li>Faster</li></ul>",
                                             "UpdateFileSize=10000\n",
                                             "UpdateFileCRC32=-1",
                                             "ErrorOccurred=0",
                                             "WebUpdateCloseDelay=2500",
                                             "[EndWebUpdateServerDetails]",
                                             "UpdateFileSize=1",
                                             "[WebUpdateInfoURLs]",
                                             "http://one.test/u.aspx",
                                             "not a url",
                                             "http://two.test/u.aspx",
                                             "[EndWebUpdateInfoURLs]",
                                             "http://three.test/u.aspx"});
    TWebUpdateServerInformation info;
    QString error;
    // Stops the test on a refusal, since the fields checked below would then say nothing about
    // parsing.
    ASSERT_EQ(ParseServerReply(reply, info, error), TReplyVerdict::Accepted) << error.toStdString();
    EXPECT_EQ(info.ServerVersion, "1.0.0");
    EXPECT_TRUE(info.UpdateAllowed);
    EXPECT_FALSE(info.ForceUpdate);
    EXPECT_EQ(info.UpdateVersion, "4.1.0");
    EXPECT_EQ(info.UpdateBuild, "0200");
    EXPECT_EQ(info.UpdateDate, "01 May 2026");
    // The address keeps its percent signs as sent. Decoding is left to the step that derives a
    // file name.
    EXPECT_EQ(info.UpdateURL, "http://files.test/a/Setup%20Quillmark.exe");
    // The parser passes the placeholder on unchanged, so whoever shows the message has to replace
    // it.
    EXPECT_EQ(info.UpdateInfoMessage, "<b>New</b> in PROGRAM_NAME");
    EXPECT_EQ(info.UpdateVersionChanges, "<ul><li>Faster</li></ul>");
    EXPECT_EQ(info.UpdateFileSize, 10000); // the line after the section's end is not read
    // The reply sends -1, which as an unsigned 32-bit number has every bit set.
    EXPECT_EQ(info.UpdateFileCRC32, 0xFFFFFFFFu);
    EXPECT_FALSE(info.ErrorOccurred);
    EXPECT_EQ(info.WebUpdateCloseDelay, 2500);
    // The line that is no URL is dropped without spoiling the reply, and the address after the
    // section's end is not taken.
    EXPECT_EQ(info.InfoURLs, QStringList({"http://one.test/u.aspx", "http://two.test/u.aspx"}));
}

TEST_F(WebUpdateReplyTest, RejectsRepliesItCannotTrust)
{
    // Two kinds of failure are kept apart: Rejected comes with a text to show, Malformed with an
    // empty one. A version standing before the section header does not count, so that reply is
    // treated like one without a version.
    const struct {
        const char* name;
        QString reply;
        TReplyVerdict verdict;
        QString error;
    } cases[] = {
        {"no details", Reply({"WebUpdateServerVersion=1.0.0", "UpdateAllowed=1"}),
         TReplyVerdict::Rejected, ProcessingError},
        {"no server version", Reply({"[WebUpdateServerDetails]", "UpdateAllowed=1"}),
         TReplyVerdict::Rejected, ProcessingError},
        {"server error", Reply({"[WebUpdateServerDetails]", "WebUpdateServerVersion=ERROR"}),
         TReplyVerdict::Rejected, ProcessingError},
        {"later server", Reply({"[WebUpdateServerDetails]", "WebUpdateServerVersion=1.0.1"}),
         TReplyVerdict::Rejected, CompatibilityError},
        {"version before the details",
         Reply({"WebUpdateServerVersion=1.0.0", "[WebUpdateServerDetails]", "UpdateAllowed=1"}),
         TReplyVerdict::Rejected, ProcessingError},
        {"a number that is none",
         Reply(
             {"[WebUpdateServerDetails]", "WebUpdateServerVersion=1.0.0", "UpdateFileSize=10 KB"}),
         TReplyVerdict::Malformed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so nothing from an earlier reply can show through.
        TWebUpdateServerInformation info;
        QString error;
        EXPECT_EQ(ParseServerReply(c.reply, info, error), c.verdict);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(WebUpdateReplyTest, NumbersAreRoundedAndBounded)
{
    // Each row sends a single extra line, so the other columns also check that absent fields stay
    // at false or 0.
    const struct {
        // A flag is read as a number, rounded, and true unless 0: 0.4 becomes 0, and 0,6 with a
        // decimal comma becomes 1. A size of 1234.5 rounds up to 1235. The closing delay is held
        // between 0 and 30000, so 45000 becomes 30000 and -5 becomes 0. The signed checksum
        // -1309412136 plus 4294967296 is 2985555160, which is 0xB1F3F4D8.
        const char* line;
        bool allowed;
        qint64 size;
        quint32 crc;
        int delay;
    } cases[] = {
        {"UpdateAllowed=", false, 0, 0, 0},
        {"UpdateAllowed=0.4", false, 0, 0, 0},
        {"UpdateAllowed=0,6", true, 0, 0, 0},
        {"UpdateAllowed=-1", true, 0, 0, 0},
        {"UpdateFileSize=1234.5", false, 1235, 0, 0},
        // A CRC-32 with every bit set, sent unsigned and signed.
        {"UpdateFileCRC32=4294967295", false, 0, 0xFFFFFFFFu, 0},
        {"UpdateFileCRC32=-1", false, 0, 0xFFFFFFFFu, 0},
        {"UpdateFileCRC32=-1309412136", false, 0, 0xB1F3F4D8u, 0},
        {"WebUpdateCloseDelay=45000", false, 0, 0, 30000},
        {"WebUpdateCloseDelay=-5", false, 0, 0, 0},
        // A key is read only at the start of its line.
        {"x UpdateFileSize=5", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TWebUpdateServerInformation info;
        QString error;
        // The header and version lines are needed for acceptance; without them the line under test
        // would be refused along with the reply.
        ASSERT_EQ(ParseServerReply(
                      Reply({"[WebUpdateServerDetails]", "WebUpdateServerVersion=1.0.0", c.line}),
                      info, error),
                  TReplyVerdict::Accepted);
        EXPECT_EQ(info.UpdateAllowed, c.allowed);
        EXPECT_EQ(info.UpdateFileSize, c.size);
        EXPECT_EQ(info.UpdateFileCRC32, c.crc);
        EXPECT_EQ(info.WebUpdateCloseDelay, c.delay);
    }
}

TEST_F(WebUpdateReplyTest, TheFormTellsWhoAsksWithoutPercentSigns)
{
    TSettings settings;
    settings.YourName = "Ann 100%";
    settings.YourCompany = "Smith & Co";
    // The address sent is that of the account marked as default, so the second one is expected
    // although the first is filled in as well.
    settings.AccountAsDefault1 = false;
    settings.YourEmail1 = "one@example.test";
    settings.AccountAsDefault2 = true;
    settings.YourEmail2 = "two%@example.test";
    const TDateTime now = Now();
    // Makes an activity with nothing set but its date, the one property this test varies.
    auto activity = [](TDateTime Allocated) {
        auto made = std::make_shared<TActivity>();
        made->AllocatedDate = Allocated;
        return made;
    };
    // Dates count in days, so subtracting 6.9 means just under a week ago. One such activity is
    // enough for "Yes", even beside an old one. At exactly 7 days, as in the next list, the answer
    // is already "No".
    const TActivityList recent = {activity(now - 30), activity(now - 6.9)};
    const TActivityList old = {activity(now - 7), activity(now - 30)};

    // Captures the settings by reference, so a later change to them shows in the next call. The
    // map allows looking up by name but loses the order of the fields.
    const auto fields = [&](const TActivityList* Activities) {
        std::map<QString, QString> named;
        for (const auto& [name, value] : BuildRequestForm(settings, Activities))
            named[name] = value;
        return named;
    };
    auto form = fields(&recent);
    EXPECT_EQ(form["UserName"], "Ann 100_");
    EXPECT_EQ(form["UserCompany"], "Smith & Co");
    EXPECT_EQ(form["UserEmail"], "two_@example.test");
    EXPECT_EQ(form["ActivitiesUsed"], "Yes");
    EXPECT_EQ(fields(&old)["ActivitiesUsed"], "No");
    // No list at all is allowed and counts as no activity.
    EXPECT_EQ(fields(nullptr)["ActivitiesUsed"], "No");

    settings.AccountAsDefault2 = false;
    // With neither account marked as default the address is sent empty, although both are filled
    // in.
    EXPECT_EQ(fields(nullptr)["UserEmail"], "");
}

TEST_F(WebUpdateReplyTest, TheSavedFileIsNamedByTheLastSegmentOnly)
{
    // The path is split before it is decoded, so an encoded slash stays inside the last segment
    // and becomes a dash: "..%2F..%2Fevil.exe" gives "..-..-evil.exe", which names no other
    // folder. An encoded backslash and line feed become dashes too, and the query is left out.
    // Segments that are empty or decode to "." or ".." give no name.
    const struct {
        const char* url;
        QString name; // empty: refused
    } cases[] = {
        {"http://files.test/a/Setup.exe", "Setup.exe"},
        {"http://files.test/a/Setup%20Quillmark.exe?v=2", "Setup Quillmark.exe"},
        {"http://files.test/a/..%2F..%2Fevil.exe", "..-..-evil.exe"},
        {"http://files.test/a/x%5Cy%0Az.exe", "x-y-z.exe"},
        {"http://files.test/a/", ""},
        {"http://files.test/a/%2E%2E", ""},
        {"http://files.test/a/.", ""},
        {"http://files.test", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UpdateFileNameOf(QUrl(c.url)), c.name);
    }
}

} // namespace
