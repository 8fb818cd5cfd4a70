#include "MailProgramAccounts.h"

#include "QuillmarkTest.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {
QStringList Describe(const std::vector<MailProgramAccount>& accounts)
{
    QStringList lines;
    for (const MailProgramAccount& a : accounts)
        lines += QStringList{a.accountName, a.displayName, a.emailAddress, a.smtpServer,
                             QString::number(a.smtpPort)}
                     .join(u'|');
    return lines;
}
} // namespace

class MailProgramAccountsTest : public QuillmarkTest {};

TEST_F(MailProgramAccountsTest, ReadsTheUsableServersOfEveryProfileInOrder)
{
    const struct {
        const char* home;
        QStringList expected;
    } cases[] = {
        {"two-profiles",
         {
             // the profile profiles.ini lists first; port 0 is the default port
             u"Other – SSL|Bob O'Neil|bob@other.org|smtp.other.org|25"_s,
             // escapes, the identity naming the server
             u"Work\nOffice|Ann \"The Boss\" Smith|ann@example.com|mail.example.com|587"_s,
             // no description, no identity of its own: the default account's identity
             u"home.example.net|Renée \\ Home|renee@home.example.net|home.example.net|25"_s,
             // only the exact fax name is left out; a port that is no number
             u"symantec fax starter edition|Renée \\ Home|renee@home.example.net|"
             "relay.example.com|25"_s,
         }},
        {"no-profiles-ini", {}},
        {"no-such-home", {}},
    };
    for (const auto& c : cases) {
        const QString home = TestDataPath(u"thunderbird/"_s + QLatin1StringView(c.home));
        EXPECT_EQ(Describe(readThunderbirdAccounts(home)), c.expected) << c.home;
    }
}

TEST_F(MailProgramAccountsTest, FollowsAProfilePathThatIsNotRelative)
{
    const QString profile = TestDataPath(u"thunderbird/two-profiles/.thunderbird/7fq1.work"_s);
    WriteFile(TempPath("home/.thunderbird/profiles.ini"),
              "[Profile0]\nName=elsewhere\nIsRelative=0\nPath=" + profile.toUtf8() + "\n");
    EXPECT_EQ(Describe(readThunderbirdAccounts(TempPath("home"))),
              QStringList{u"Other – SSL|Bob O'Neil|bob@other.org|smtp.other.org|25"_s});
}
