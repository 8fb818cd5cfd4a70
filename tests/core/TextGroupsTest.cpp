#include "core/uTextGroups.h"

#include <gtest/gtest.h>

namespace {

// Spellings differing in letter case are one group, named by the first; a shared text is
// known again by where its characters are, and a text changed since it was met by its new
// spelling.
TEST(TextGroupsTest, GroupsSpellingsAndKnowsSharedTextsAgain)
{
    TTextGroups groups;
    const QString usd = "usd";
    const QString shared = usd;
    QString changing = QString::fromLatin1("gbp");
    EXPECT_EQ(groups.IndexOf(usd), 0u);
    EXPECT_EQ(groups.IndexOf(QString("USD")), 0u);
    EXPECT_EQ(groups.IndexOf(shared), 0u);
    EXPECT_EQ(groups.IndexOf(changing), 1u);
    changing[0] = QChar('e');
    EXPECT_EQ(groups.IndexOf(changing), 2u);
    EXPECT_EQ(groups.IndexOf(QString()), 3u);
    EXPECT_EQ(groups.IndexOf(QString("")), 3u);
    EXPECT_EQ(groups.Names, QStringList({"usd", "gbp", "ebp", QString()}));
}

} // namespace
