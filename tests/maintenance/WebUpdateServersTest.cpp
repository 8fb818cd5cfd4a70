/*
 * Checks how the web update window loads its list of servers from a file and what it falls back
 * to. SetUp gives the build two made-up hosts through a process-wide override, and TearDown
 * withdraws it so that later tests are not affected. Each case writes a list file, lets the window
 * load it, then compares the list in memory, the messages shown and the file left behind. The last
 * test checks directly how host names turn into endpoints.
 */
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "maintenance/uWebUpdate.h"
#include "maintenance/uWebUpdateServers.h"
#include "QuillmarkTest.h"

#include <QDir>
#include <QFile>

// The list of update servers the web update window keeps in the settings folder.
namespace {

// The two hosts are not interchangeable: each has its own path, so the position of a name in
// TUpdateHosts decides the address built from it. A port in the host, as in the second, is carried
// over.
const QString Endpoint1 = "http://one.test/tarnwell/WebUpdate/WebUpdate.aspx";
const QString Endpoint2 = "http://two.test:8080/WebUpdate/TarnwellWebUpdate.aspx";
const QString LoadError =
    "An error has occurred while loading the Web Update Information URLs' list.";
const QString VersionMessage =
    "The Web Update Information URLs' list was created with an different version of "
    "Quillmark.  Please upgrade to a newer version to open this File.";

class WebUpdateServersTest : public QuillmarkTest {
protected:
    void SetUp() override
    {
        QuillmarkTest::SetUp();
        SetUpdateHostsForTesting(TUpdateHosts{"one.test", "two.test:8080"});
    }
    void TearDown() override
    {
        // An empty optional withdraws the override; a pair of empty hosts would instead mean a
        // build without servers.
        SetUpdateHostsForTesting(std::nullopt);
        QuillmarkTest::TearDown();
    }

    QString ListPath() const { return SettingsFolder + ServerListFileName; }

    TSettings settings_;
};

TEST_F(WebUpdateServersTest, LoadsTheFileOrFallsBackToTheBuiltInServers)
{
    // The exact bytes expected when the defaults are written: the version line, then one address
    // per line, each ended by CR LF.
    const QByteArray defaults =
        ("Version 1.0\r\n" + Endpoint1 + "\r\n" + Endpoint2 + "\r\n").toUtf8();
    const struct {
        const char* name;
        // A missing file and an empty one are different cases, which is why this is optional
        // rather than just empty bytes.
        std::optional<QByteArray> file; // nullopt: no file
        QStringList servers;
        QString message; // the start of the one message shown, or none
        // True where the file must end up holding the defaults. In the "servers" row it is false:
        // the second endpoint is recognised in capitals, the first is added at the end of the list
        // in memory, and yet the file keeps its old bytes.
        bool savedDefaults;
    } cases[] = {
        {"no file", std::nullopt, {Endpoint1, Endpoint2}, "", true},
        {"empty", QByteArray(), {Endpoint1, Endpoint2}, "", true},
        {"no version line", "http://a.test/u\r\n", {Endpoint1, Endpoint2}, "", true},
        {"later major",
         "Version 2.0\r\nhttp://a.test/u\r\n",
         {Endpoint1, Endpoint2},
         VersionMessage,
         true},
        {"later minor",
         "Version 1.1\r\nhttp://a.test/u\r\n",
         {Endpoint1, Endpoint2},
         VersionMessage,
         true},
        {"short version line",
         "Version 1\r\nhttp://a.test/u\r\n",
         {Endpoint1, Endpoint2},
         LoadError,
         true},
        {"letter for a digit",
         "Version 1.x\r\nhttp://a.test/u\r\n",
         {Endpoint1, Endpoint2},
         LoadError,
         true},
        // Lines without "http://" go; an endpoint already listed (in other letter case) is
        // not added again.
        {"servers",
         "Version 1.0\nhttp://a.test/u\r\nftp://b.test/u\r\n\r\n" +
             Endpoint2.toUpper().replace("HTTP://", "http://").toUtf8() + "\r\n",
         {"http://a.test/u", Endpoint2.toUpper().replace("HTTP://", "http://"), Endpoint1},
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, which the "no file" row and those after it depend on.
        QFile::remove(ListPath());
        if (c.file)
            WriteFile(ListPath(), *c.file);
        // The record of messages grows through the whole test, so only those from this position on
        // belong to the row.
        const int shownBefore = int(answerer_.Shown().size());
        // An answer is prepared just for rows that expect a message, and mid() then checks that
        // exactly that one was shown.
        if (!c.message.isEmpty())
            answerer_.Answer(mrOK);

        TfrmWebUpdate2 form(settings_, nullptr);
        form.LoadServerList();

        EXPECT_EQ(form.ServerList, c.servers);
        const QStringList shown = answerer_.Shown().mid(shownBefore);
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.message});
        // The file is written again only when the defaults replace it.
        EXPECT_EQ(ReadFile(ListPath()), c.savedDefaults ? defaults : c.file.value_or(""));
    }
}

TEST_F(WebUpdateServersTest, AListThatCannotBeReadOrSavedIsReported)
{
    // A folder in the file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(ListPath()));
    // Two messages are expected and each needs an answer: first the failed loading, then the
    // failed attempt to save the defaults.
    answerer_.Answer(mrOK);
    answerer_.Answer(mrOK);
    TfrmWebUpdate2 form(settings_, nullptr);
    form.LoadServerList();

    // Neither failure costs the window its servers, since the defaults are still held in memory.
    EXPECT_EQ(form.ServerList, QStringList({Endpoint1, Endpoint2}));
    ASSERT_EQ(answerer_.Shown().size(), 2);
    // Only the beginning is compared, because the rest is the reason given for the failed file
    // access.
    EXPECT_TRUE(answerer_.Shown()[0].startsWith(LoadError + "\r\n\r\nError - "));
    EXPECT_TRUE(answerer_.Shown()[1].startsWith(
        "An error has occurred while saving the Web Update Information URLs' list.  Please "
        "ensure that you have write permissions for the Folder you are trying to save to."
        "\r\n\r\nError - "));
}

TEST_F(WebUpdateServersTest, OnlyTheHostsTheBuildNamesAreBuiltIn)
{
    // An empty host leaves its endpoint out without moving the other. With both empty there is no
    // endpoint, and WebUpdateServerConfigured must then say false.
    const struct {
        TUpdateHosts hosts;
        QStringList endpoints;
    } cases[] = {
        {{"", ""}, {}},
        {{"one.test", ""}, {Endpoint1}},
        {{"", "two.test:8080"}, {Endpoint2}},
    };
    for (const auto& c : cases) {
        SetUpdateHostsForTesting(c.hosts);
        EXPECT_EQ(BuiltInUpdateEndpoints(), c.endpoints);
        EXPECT_EQ(WebUpdateServerConfigured(), !c.endpoints.isEmpty());
    }
}

} // namespace
