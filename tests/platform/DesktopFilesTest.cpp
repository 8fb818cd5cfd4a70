#include "DesktopFiles.h"

#include "QuillmarkTest.h"

#include <QUrl>

// Addresses handed to the desktop: web sites and new mails only, never a program or a file.
namespace {

class DesktopFilesTest : public QuillmarkTest {};

TEST_F(DesktopFilesTest, OnlyWebAndMailAddressesReachTheDesktop)
{
    const struct {
        const char* url;
        bool handed;
    } cases[] = {
        {"https://example.com/a?b=c", true}, {"HTTP://example.com", true},
        {"mailto:ann@example.com", true},    {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},           {"javascript:alert(1)", false},
        {"ftp://example.com", false},        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened_.clear();
        EXPECT_EQ(DesktopFiles::OpenUrl(QUrl(c.url)), c.handed);
        EXPECT_EQ(opened_.size(), c.handed ? 1 : 0);
    }

    // A desktop that cannot start the handler is told apart from a refused address.
    openerFails_ = true;
    EXPECT_FALSE(DesktopFiles::OpenUrl(QUrl("https://example.com")));
    EXPECT_EQ(opened_, QStringList("https://example.com"));
}

} // namespace
